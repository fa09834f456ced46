#pragma once

// frmScript: the modal window in which one script, CurrentScript, is
// edited, as a graph on the canvas with the insert lists beside it, or as
// text. Save checks and compiles the graph, stores the text and accepts the
// window; the Mode menu switches between the views. A container's body is
// edited in a further frmScript on its cluster, over the same script.

#include "editor/script_editor/script_saving.h"

#include <QDialog>
#include <QPointF>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QTextEdit;

namespace tk {

class EditorMedia;
class InsertListPanel;
class ScriptTextView;
class ucScript;

// The media of UseScriptEditorMedia.
struct ScriptEditorWindowGlobals {
    static void Reset();
};

class frmScript : public QDialog {
    Q_OBJECT

public:
    // Without media the canvas draws nothing.
    explicit frmScript(EditorMedia* media, QWidget* owner = nullptr);
    ~frmScript() override;

    // Set by the opener: the kind of script (the caption and the value
    // lists) and which script of its owner it is.
    int32_t ScriptEditorKind = 0;
    int32_t ScriptEventIndex = -1;

    // The load of the window on the canvas's cluster (SetCluster first for
    // a sub window): the insert lists, the caption, the view, the template
    // for an empty graph and the first selection.
    void Form_Load();
    // The cluster the canvas shows; 0 is the script itself.
    void SetCluster(int32_t cluster);
    int32_t Cluster() const;

    // The commands.
    void Save();
    void mnuModeItem_Click(int32_t index);
    void buttonLocal_Click();
    void buttonCancel_Click();
    void mnuScriptTest_Click();
    void mnuHelp_Click();
    void checkInsert_Click();
    void InsertFromList(int32_t list);

    // The canvas's events.
    void ucsMain_EditNode(int32_t node, bool fromDoubleClick, bool fromEditMenu);
    void ucsMain_DblClick();
    void ucsMain_MouseMove(int button, int shift, float x, float y);

    ScriptView View() const;
    // Changes made outside the canvas since the load.
    bool Modified = false;
    bool Updating = false;
    // Where the next inserted node goes when InsertAtPoint is set.
    QPointF InsertPoint;
    bool InsertAtPoint = false;

    QMenuBar* menuBar;
    QMenu* mnuScript;
    QAction* mnuScriptTest;
    QMenu* mnuMode;
    std::array<QAction*, 2> mnuModeItem{};
    QAction* mnuHelp;
    QStackedWidget* views;
    ucScript* ucsMain;
    ScriptTextView* txtboxScript;
    InsertListPanel* insertList;
    QCheckBox* checkInsert;
    QPushButton* buttonLocal;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    // The exit tip over the canvas.
    QTextEdit* tip;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void ShowText(const QString& stored);
    void ShowView(ScriptView view);
    void LayOut();
    bool EscapeCloses() const;
    bool ScriptChanged() const;
    // Yes, No or Cancel (QMessageBox's buttons).
    int AskSaveBeforeClosing();
    ScriptSaveHost SaveHost();
    NodeCluster* ShownCluster() const;
    // Switches the expand toggle as a click on it would.
    void SetInsertExpanded(bool on);
    void EditSubCluster(int32_t node);
    bool WindowKey(QObject* watched, QKeyEvent* event);

    struct Private;
    std::unique_ptr<Private> d_;
};

// The opening protocol on CurrentScript as it stands: the window of the
// kind and event, modal over the owner; true when it was saved (the result
// in CurrentScript, DialogAccepted set).
bool EditCurrentScript(int32_t kind, int32_t event, QWidget* owner);
// The same on a copy of the live script, copied back only when saved.
bool EditScript(EventScript& live, int32_t kind, int32_t event, QWidget* owner);
// The media every script window's canvas draws with.
void UseScriptEditorMedia(EditorMedia* media);

}  // namespace tk
