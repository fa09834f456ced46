#pragma once

// The "Resources" panel of the resource manager node: files dropped on it or
// picked with "Browse" become rows of the import list, the action of
// selected rows is changed through the main window's "Resource Import"
// pop-up, and "Go" runs the import. The list itself is ImportList; the
// panel shows it.

#include "editor/resources/module/import_list.h"
#include "editor/resources/module/import_run.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/panel.h"

#include <QString>

#include <cstddef>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace tk {

class frmMiniResources : public Panel {
    Q_OBJECT

public:
    // "Go": the import run over the list with the services given, to which
    // the panel adds its own progress reports (showInfo, rowDone).
    using ImportRunner = std::function<void(ImportList& list, const ImportRunServices& services)>;

    frmMiniResources(ImportRunServices services, ImportRunner run, QWidget* parent = nullptr);
    ~frmMiniResources() override;

    // The main window's panel of the resource manager node: "Go" runs
    // RunImport through the main window.
    static Panel* Make(mdiMain& main, QWidget* parent);

    bool Dirty() const override { return list_.Dirty; }
    void SetDirty(bool dirty) override { list_.Dirty = dirty; }

    const ImportList& List() const { return list_; }
    // Where unpacked package entries go (tests); the user folder by default.
    void SetTemporaryFolder(const QString& folder) { list_.TemporaryFolder = folder; }

    // Shows the action menu, whose items store their index in ImportChoice;
    // by default it pops up at the pointer.
    using ActionMenuRun = std::function<void(QMenu* menu)>;
    void SetActionMenuRun(ActionMenuRun run) { actionMenuRun_ = std::move(run); }

    // The list's columns: the four shown, then the row's hidden codes.
    enum Column { ColumnFile, ColumnType, ColumnConflict, ColumnAction, ColumnActionId, ColumnConflictId,
                  ColumnFullFile, ColumnConflictResourceId, ColumnCount };

    // Lists one file (the handlers of a drop and of Browse call it per path).
    void AddFile(const QString& path);
    // A click at the point of the list's viewport: the action pop-up.
    void lvwResources_Click(const QPoint& at);
    void cmdPick_Click();
    void cmdOK_Click();

    QLabel* lblInfo;
    QTreeWidget* lvwResources;
    QPushButton* cmdPick;
    QPushButton* cmdOK;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    QMenu* ImportMenu();
    void ShowRows();
    void ShowRow(size_t row);
    void ShowInfo(const QString& text);
    void ApplyChoice(int32_t choice);

    ImportList list_;
    ImportRunServices services_;
    ImportRunner run_;
    ActionMenuRun actionMenuRun_;
    clsCommonDialog dialog_;
    QString instructionText_;  // the label's caption when the panel was loaded
    QMenu* ownImportMenu_ = nullptr;
};

}  // namespace tk
