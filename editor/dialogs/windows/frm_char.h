#pragma once

// "Actor": one actor, edited in place in CurrentObject's actor so that the
// live preview follows each change, for the four uses of ActorDialogMode.
// The opener sets the mode, fills it with start and shows it modally;
// DialogAccepted tells whether OK closed it.

#include "editor/dialogs/windows/actor_dialog_state.h"
#include "editor/shell/common_dialog.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tk {

class ActorAppearancePage;
class ActorBehaviourPage;
class ActorRewardPages;
class EditorMedia;
class DialogLiveView;
class ucAngle;
class ucTriggerList;

class frmChar final : public QDialog {
    Q_OBJECT

public:
    // Without media the preview shows nothing.
    explicit frmChar(EditorMedia* media = nullptr, QWidget* owner = nullptr);
    ~frmChar() override;

    void setMode(ActorDialogMode mode) { state_.mode = mode; }
    ActorDialogMode mode() const { return state_.mode; }
    void start();

    QWidget* picRender;
    QTabWidget* tabsType;
    QWidget* generalPage;
    QWidget* behaviourPage;
    QLabel* labelName;
    QLineEdit* txtboxName;
    QLabel* labelTitle;
    QLineEdit* txtboxTitle;
    QLabel* labelPos;
    QLineEdit* txtboxPos;
    QLabel* labelDirection;
    ucAngle* angleDirection;
    QGroupBox* frameTriggers;
    ucTriggerList* utlTriggers;
    QGroupBox* frameVariables;
    QPushButton* buttonVariables;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

    std::unique_ptr<ActorAppearancePage> appearance;
    std::unique_ptr<ActorBehaviourPage> behaviour;
    std::unique_ptr<ActorRewardPages> rewards;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void Connect();
    void HideForMode();
    bool FrameShown(const char* name) const;
    void txtboxName_Change();
    void txtboxTitle_Change();
    void txtboxPos_Change();
    void txtboxPos_Validate();
    void picRender_Mouse(double x, double y, Qt::KeyboardModifiers modifiers);
    void buttonOK_Click();

    std::unique_ptr<DialogLiveView> liveView_;
    clsCommonDialog colors_;
    ActorDialogState state_;
    bool scriptingIdEditAllowed_ = false;
    bool locked_ = false;
};

// Shows the actor dialog for CurrentObject's actor in the given use, modally
// over owner; true when OK closed it (CurrentObject's actor then holds the
// edit, else the caller discards it).
bool EditActor(ActorDialogMode mode, QWidget* owner, EditorMedia* media = nullptr);

// Registers the dialog as the actor kind's, for actors of maps and
// interfaces (media as for frmChar).
void RegisterActorDialog(EditorMedia* media = nullptr);

}  // namespace tk
