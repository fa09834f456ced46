#pragma once

// "Input Triggers": the project's input sets listed on the side bar, the
// selected set's display name and scripting ID, and its control
// combinations drawn one per line, added, edited in the Control Combination
// dialog, copied, pasted and deleted through the main window's Edit menu.
// Edits change InputSets at once; Save writes each changed set to its
// numbered file, Export one set to a chosen file.

#include "editor/shell/edit_menu_subscription.h"
#include "editor/shell/panel.h"

#include <QPointer>

#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QTimer;
class QToolButton;

namespace tk {

class ucGraphicList;

class frmMiniInput : public Panel {
    Q_OBJECT

public:
    // main: the window whose Edit menu the panel serves and which owns its
    // dialogs; null finds the program's main window.
    explicit frmMiniInput(mdiMain* main = nullptr, QWidget* parent = nullptr);
    ~frmMiniInput() override;
    // The main window's panel of the input-triggers node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    // Writes every changed set to its file and deletes the files past the
    // last set; a failed write is reported and leaves the panel dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    // True also marks the selected set changed; false clears every set's mark.
    void SetDirty(bool dirty) override;
    std::vector<QWidget*> SideBars() override { return {picSideBar}; }
    QWidget* ListItems() override;
    void FormResize() override { Form_Resize(); }

    // The Edit menu's events; the panel's keys run them too.
    void MDIParent_mnuEdit();
    void MDIParent_mnuEditCopy();
    void MDIParent_mnuEditDelete();
    void MDIParent_mnuEditEdit();
    void MDIParent_mnuEditPaste();

    QWidget* picSideBar = nullptr;
    QListWidget* listItems = nullptr;
    QToolButton* buttonAdd = nullptr;
    QToolButton* buttonRemove = nullptr;
    QToolButton* buttonExport = nullptr;
    QLabel* txtInfoTitle = nullptr;
    QLineEdit* txtboxTitle = nullptr;
    QLabel* txtInfoName = nullptr;
    QLineEdit* txtboxName = nullptr;
    ucGraphicList* uglControls = nullptr;
    QPushButton* buttonAddControl = nullptr;
    QPushButton* buttonEdit = nullptr;
    QTimer* timerEditEdit = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSideBar();
    void PlaceSideBar();
    void Form_Load();
    void Form_Resize();
    int32_t SetIndex() const;
    int32_t TriggerIndex() const;
    void SelectSet(int32_t index);
    void listItems_Click();
    void txtboxName_Change();
    void txtboxTitle_Change();
    void buttonAdd_Click();
    void buttonRemove_Click();
    void buttonExport_Click();
    void buttonAddControl_Click();
    void buttonEdit_Click();
    void timerEditEdit_Timer();
    void uglControls_DrawItem(QPainter& surface, int32_t item);
    void uglControls_KeyDown(int16_t keyCode, int16_t shift);
    void uglControls_MouseUp(int16_t button);
    void ShowTriggers(int32_t selected);
    void Subscribe();
    mdiMain* MainWindow() const;

    QPointer<mdiMain> main_;
    EditMenuSubscription editMenu_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
