#pragma once

// ucTriggerList: the event triggers of one zone or actor, drawn one per row
// of listEvents, over CurrentTriggers (and, read-only, InheritedTriggers).
// The host fills those lists and sets the path and style before it shows;
// the control adds, edits, copies, pastes and deletes by itself, through
// the main window's Edit menu while it is shown, its keys and its context
// menu. The script editor and the node dialog are reached through the
// TriggerEditors port.

#include "editor/shell/edit_menu_subscription.h"
#include "engine/language/script_records.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QMenu;
class QPainter;
class QPushButton;
class QTimer;

namespace tk {

class mdiMain;
class ucGraphicList;

// The editors a trigger list opens; each answers whether it was accepted
// and then holds the edited values in its arguments. Empty until the
// program installs them: "Edit Script" is then disabled and events that
// need their arguments edited are not offered.
struct TriggerEditors {
    // The script editor on a copy of the trigger's script, with the script
    // editor kind and the trigger's index.
    std::function<bool(EventScript& script, int32_t kind, int32_t event, QWidget* owner)> editScript;
    // The node dialog in trigger-argument mode on the command text and its
    // argument texts, under the script editor kind of the command.
    std::function<bool(const QString& command, std::vector<QString>& arguments, int32_t kind, QWidget* owner)>
        editArguments;
};
extern TriggerEditors InstalledTriggerEditors;

// Edits one event script of an object in the installed script editor: a
// copy goes in and comes back only when the editor accepted it. False,
// changing nothing, without an editor or when it was not accepted.
bool EditEventScript(EventScript& script, int32_t kind, int32_t event, QWidget* owner);

struct TriggerEditorGlobals {
    static void Reset();
};

class ucTriggerList : public QWidget {
    Q_OBJECT

public:
    explicit ucTriggerList(QWidget* parent = nullptr);
    ~ucTriggerList() override;

    // The main window whose Edit menu the shown lists follow; when none is
    // set, the first main window among the top-level windows.
    static void SetMainWindow(mdiMain* window);

    int32_t ListIndex() const;
    // Selects the row (-1 none); "Edit Script" is enabled on a row.
    void setListIndex(int32_t index);
    const QString& TriggerPath() const { return triggerPath_; }
    void setTriggerPath(const QString& path) { triggerPath_ = path; }
    int32_t TriggerStyle() const { return triggerStyle_; }
    void setTriggerStyle(int32_t style) { triggerStyle_ = style; }

    // The Edit menu's events.
    void MDIParent_mnuEdit();
    void MDIParent_mnuEditCopy();
    void MDIParent_mnuEditDelete();
    void MDIParent_mnuEditEdit();
    void MDIParent_mnuEditPaste();

    void buttonAddTrigger_Click();
    void buttonScript_Click();

    ucGraphicList* listEvents;
    QPushButton* buttonAddTrigger;
    QPushButton* buttonScript;
    QTimer* timerEditEdit;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    mdiMain* MainWindow() const;
    void Subscribe();
    void Unsubscribe();
    void SetRowCount();
    void SelectionChanged();
    void DrawTrigger(QPainter& surface, int32_t row, bool selected);
    void listEvents_KeyDown(int16_t keyCode, int16_t shift);
    void listEvents_MouseUp(int16_t button);
    void timerEditEdit_Timer();
    // Edits the arguments of the trigger in place; true when accepted.
    bool EditArguments(const QString& command, std::vector<QString>& arguments, QWidget* owner);
    QMenu* EventMenu();

    QString triggerPath_;
    int32_t triggerStyle_ = 0;
    EditMenuSubscription editMenu_;
    QMenu* ownEventMenu_ = nullptr;  // when no main window is there
};

}  // namespace tk
