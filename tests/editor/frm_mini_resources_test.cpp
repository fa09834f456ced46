// The resource import panel: files dropped or picked become rows, the
// action pop-up offers and applies what the selected rows allow, and "Go"
// hands the list to the import run with the panel's own progress reports.

#include "editor/resources/frm_mini_resources.h"

#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/warning_dialog.h"
#include "editor_test_support.h"
#include "program_support.h"
#include "engine/base/user_folders.h"
#include "engine/formats/fields.h"
#include "engine/formats/resource_package.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace tk {
namespace {

// The head of an item file: the version, the identifier, then a few bytes.
Bytes ItemFile(uint8_t idByte) {
    // Of the 23 bytes the first four are overwritten below, the next sixteen stay idByte and form
    // the identifier, and three are left over. ItemFile(1) therefore carries the same identifier
    // as AddProjectItem(1, ...), which is how the tests stage a conflict.
    Bytes bytes(23, idByte);
    // Low byte first: a version of 0x00000102 would be stored as 02 01 00 00.
    for (size_t b = 0; b < 4; ++b) bytes[b] = uint8_t(uint32_t(FormatVersion) >> (8 * b));
    return bytes;
}

// Holds one panel at a time and drives it as a user would, with synthetic drags, clicks and menu
// answers. Open has to come before the helpers that reach through panel_: DropFiles, Column,
// AnswerMenu and ClickRows.
class ResourceImportPanel : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ResetAll();
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override {
        // The panel goes first: its destruction deletes the files it unpacked into the user
        // folder, so that folder and the globals must still be in place.
        panel_.reset();
        ResetAll();
        TemporaryHome::TearDown();
    }
    // Runs both before and after a test, because AddProjectItem appends to the global Items, which
    // outlives the fixture object.
    static void ResetAll() {
        GameDataGlobals::Reset();
        PopupChoiceGlobals::Reset();
    }

    // A second call replaces panel_, so a reference from an earlier call dangles. Only the
    // clipboard service is supplied here; the import run also expects showInfo and rowDone, which
    // the panel adds itself.
    frmMiniResources& Open(frmMiniResources::ImportRunner run = {}) {
        ImportRunServices services;
        services.clearObjectClipboard = [this] { ++clipboardCleared_; };
        panel_ = std::make_unique<frmMiniResources>(std::move(services), std::move(run));
        // The layout test computes its expected rectangles from this 700 by 300 size, and
        // ClickRows needs a laid-out list to find its cells.
        panel_->resize(700, 300);
        panel_->show();
        return *panel_;
    }

    // Returns the full path, the form in which the rows show the file. The data is flushed when
    // the local QFile is destroyed on return, so the file is complete by the time the caller uses
    // the path.
    QString Write(const QString& name, const Bytes& bytes) const {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return file.fileName();
    }
    // An item of the project with the identifier of sixteen bytes idByte.
    static void AddProjectItem(uint8_t idByte, const QString& name) {
        Item item;
        item.Id.bytes.fill(idByte);
        item.Name = name;
        Items.push_back(item);
    }

    // Sends a drag of the data and answers whether the panel takes it, and how.
    static std::pair<bool, Qt::DropAction> DragOver(QWidget& target, QMimeData& data) {
        // Both copy and link are offered, so the drop action in the result shows which of the two
        // was settled on.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        return {enter.isAccepted(), enter.dropAction()};
    }
    // Straight to the panel: the application delivers a drop only during a drag it runs.
    static void Drop(QWidget& target, QMimeData& data) {
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        // event is protected in QWidget but public in QObject; the cast makes the call compile,
        // and virtual dispatch still reaches the panel's own handler.
        static_cast<QObject&>(target).event(&drop);
    }
    // The paths need not exist: they are only turned into URLs, and several tests drop names with
    // no file behind them.
    void DropFiles(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls.push_back(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        Drop(*panel_, data);
    }

    // Reads the texts from the widget, not from the panel's List(), so a row changed in the data
    // but not redrawn shows up as a mismatch.
    QStringList Column(int column) const {
        QStringList texts;
        for (int i = 0; i < panel_->lvwResources->topLevelItemCount(); ++i)
            texts << panel_->lvwResources->topLevelItem(i)->text(column);
        return texts;
    }

    // The menu answers with the choice (none: dismissed) and notes its state.
    void AnswerMenu(std::optional<int32_t> choice) {
        // The answer replaces the real pop-up, so nothing blocks. It stays installed until the
        // next AnswerMenu, and one call can serve several clicks.
        panel_->SetActionMenuRun([this, choice](QMenu* menu) {
            ++menuShown_;
            // Cleared at each showing, so checked_ describes the latest menu only, while
            // menuShown_ keeps counting through the whole test.
            checked_.clear();
            for (QAction* item : menu->actions()) {
                if (item->isChecked()) checked_.push_back(item->property(ControlIndexProperty).toInt());
                if (item->property(ControlIndexProperty).toInt() == ImportOverwrite)
                    overwriteEnabled_ = item->isEnabled();
            }
            if (!choice) return;
            // trigger has no effect on a disabled action, so choosing a greyed entry leaves the
            // rows as they are.
            for (QAction* item : menu->actions())
                if (item->property(ControlIndexProperty).toInt() == *choice) item->trigger();
        });
    }
    // Selects the rows (the first current) and releases the button over the
    // first one's cell in the column.
    void ClickRows(const std::vector<int>& rows, int column = frmMiniResources::ColumnAction) {
        QTreeWidget* list = panel_->lvwResources;
        list->clearSelection();
        // Making a row current can replace the selection in an extended-selection list, so it is
        // done before the rows are selected. rows must not be empty, as its first entry is used
        // unchecked.
        list->setCurrentItem(list->topLevelItem(rows[0]));
        for (int row : rows) list->topLevelItem(row)->setSelected(true);
        const QRect cell = list->visualItemRect(list->topLevelItem(rows[0]));
        // Five pixels inside the column's left edge, at the height of the first row's middle, in
        // viewport coordinates.
        const QPoint at(list->header()->sectionViewportPosition(column) + 5, cell.center().y());
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // Item views take mouse events through their viewport. Only the release is sent: a press
        // would let the list change the selection just prepared.
        QApplication::sendEvent(list->viewport(), &release);
    }

    QTemporaryDir folder_;
    std::unique_ptr<frmMiniResources> panel_;
    int clipboardCleared_ = 0;
    int menuShown_ = 0;
    std::vector<int32_t> checked_;
    bool overwriteEnabled_ = false;
};

TEST_F(ResourceImportPanel, ItsControlsColumnsAndLayout) {
    frmMiniResources& panel = Open();
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Resources"));
    EXPECT_EQ(panel.lblInfo->text(), QStringLiteral("Drag music/sound files or Qel resource files (NOT raw graphics) "
                                                    "into this area to import them."));
    EXPECT_EQ(panel.cmdPick->text(), QStringLiteral("Browse"));
    EXPECT_EQ(panel.cmdOK->text(), QStringLiteral("Go"));
    QTreeWidget* list = panel.lvwResources;
    ASSERT_EQ(list->columnCount(), 8);
    const char* captions[] = {"File",      "Type",        "Conflict",  "Action",
                              "Action ID", "Conflict ID", "Full File", "Conflict Resource ID"};
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(list->headerItem()->text(column), QString::fromUtf8(captions[column]));
        // Columns 0 to 3 are visible; 4 to 7 carry data for the row and stay hidden, though their
        // texts can still be read.
        EXPECT_EQ(list->isColumnHidden(column), column >= 4) << column;
    }
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(panel.lblInfo->geometry(), QRect(4, 4, 692, 29));
    // The width is 700 less a margin of 4 on both sides. The height comes to 235, so the list ends
    // at 271 and leaves a gap of 4 above the buttons at 275.
    EXPECT_EQ(list->geometry(), QRect(4, 36, 692, 300 - 36 - 4 - 21 - 4));
    EXPECT_EQ(panel.cmdOK->geometry(), QRect(700 - 69 - 4, 300 - 21 - 4, 69, 21));
    EXPECT_EQ(panel.cmdPick->geometry(), QRect(4, 300 - 21 - 4, 69, 21));
}

TEST_F(ResourceImportPanel, DroppedFilesBecomeRowsAndOtherDataIsRefused) {
    frmMiniResources& panel = Open();
    const QString item = Write(QStringLiteral("sword.qit"), ItemFile(1));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(item)});
    EXPECT_EQ(DragOver(panel, files), std::make_pair(true, Qt::LinkAction));
    // Over the label and the list alike.
    EXPECT_EQ(DragOver(*panel.lblInfo, files), std::make_pair(true, Qt::LinkAction));
    EXPECT_EQ(DragOver(*panel.lvwResources->viewport(), files), std::make_pair(true, Qt::LinkAction));
    QMimeData text;
    text.setText(QStringLiteral("sword.qit"));
    EXPECT_FALSE(DragOver(panel, text).first);
    // The drop is sent although the drag was refused, to show that the drop handler itself also
    // ignores data without files.
    Drop(panel, text);
    EXPECT_EQ(panel.lvwResources->topLevelItemCount(), 0);
    EXPECT_FALSE(panel.Dirty());

    // A picture does not make the panel dirty; a resource-set file does.
    DropFiles({folder_.filePath(QStringLiteral("tree.png"))});
    EXPECT_FALSE(panel.Dirty());
    DropFiles({item, QStringLiteral("/sfx/hit.wav")});
    EXPECT_TRUE(panel.Dirty());
    // Dropped again: one row, at the end.
    DropFiles({item});
    // The rows were tree.png, sword.qit, hit.wav; dropping sword.qit again removes its earlier row
    // and adds it after hit.wav, so there are still three.
    EXPECT_EQ(Column(frmMiniResources::ColumnFile),
              (QStringList{folder_.filePath(QStringLiteral("tree.png")), QStringLiteral("/sfx/hit.wav"), item}));
    EXPECT_EQ(Column(frmMiniResources::ColumnType),
              (QStringList{QStringLiteral("Effect"), QStringLiteral("Sound/Music"), QStringLiteral("Item/Magic")}));
    EXPECT_EQ(Column(frmMiniResources::ColumnAction), (QStringList(3, QStringLiteral("Import"))));
    EXPECT_EQ(Column(frmMiniResources::ColumnActionId), (QStringList(3, QStringLiteral("0"))));
    EXPECT_EQ(Column(frmMiniResources::ColumnConflictResourceId), (QStringList(3, QStringLiteral("-1"))));
    // The two columns differ only for entries unpacked from a package, and none was dropped here.
    EXPECT_EQ(Column(frmMiniResources::ColumnFullFile), Column(frmMiniResources::ColumnFile));
}

TEST_F(ResourceImportPanel, BrowseListsThePickedFilesInOrderAndOffersNoPicturesOrInputSets) {
    frmMiniResources& panel = Open();
    const QString first = Write(QStringLiteral("b.qit"), ItemFile(1));
    const QString second = Write(QStringLiteral("a.wav"), {});
    QStringList filters;
    // The answer is arranged before the click, since the dialog has to be closed from inside its
    // own modal run for click to return.
    test::OnModal<QFileDialog>([&](QFileDialog* shown) {
        filters = shown->nameFilters();
        shown->setDirectory(folder_.path());
        // A file still selected in a view could interfere with the names typed next.
        for (auto* view : shown->findChildren<QAbstractItemView*>()) view->clearSelection();
        // Quoted names separated by spaces are how the Qt dialog takes several files. b.qit is put
        // before a.wav so that the expected order differs from the alphabetical one.
        shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"b.qit\" \"a.wav\""));
        // accept is protected in QFileDialog and public in QDialog, so the call goes through the
        // base class.
        static_cast<QDialog*>(shown)->accept();
    });
    panel.cmdPick->click();
    EXPECT_EQ(Column(frmMiniResources::ColumnFile), (QStringList{first, second}));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.qrs"))) << filters[0].toStdString();
    EXPECT_TRUE(filters[1].contains(QStringLiteral("*.mo3"))) << filters[1].toStdString();
    for (const QString& filter : filters)
        for (const char* absent : {"*.qin", "*.png", "*.bmp", "*.jpg"})
            EXPECT_FALSE(filter.contains(QLatin1String(absent))) << absent;

    // Cancelling must leave the two rows from the first pick untouched.
    test::OnModal<QFileDialog>([](QFileDialog* shown) { shown->reject(); });
    panel.cmdPick->click();
    EXPECT_EQ(panel.lvwResources->topLevelItemCount(), 2);
}

TEST_F(ResourceImportPanel, TheMenuOpensOnlyOverTheActionOfAnImportableSelectedRow) {
    frmMiniResources& panel = Open();
    DropFiles({Write(QStringLiteral("a.qit"), ItemFile(1)), QStringLiteral("/x/readme.txt")});
    AnswerMenu(std::nullopt);
    ClickRows({0}, frmMiniResources::ColumnConflict);
    EXPECT_EQ(menuShown_, 0) << "left of the Action column";
    ClickRows({1});
    EXPECT_EQ(menuShown_, 0) << "a row that cannot be imported";
    panel.lvwResources->clearSelection();
    // The position lies in the list, but with nothing selected there is no row for the menu to act
    // on.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(600, 5), QPointF(600, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(panel.lvwResources->viewport(), &release);
    EXPECT_EQ(menuShown_, 0) << "no selected row";

    // One row without a conflict: its action checked, Overwrite greyed; dismissing changes nothing.
    ClickRows({0});
    EXPECT_EQ(menuShown_, 1);
    EXPECT_EQ(checked_, std::vector<int32_t>{ImportAsNew});
    EXPECT_FALSE(overwriteEnabled_);
    EXPECT_EQ(panel.List().Rows[0].ActionId, ImportAsNew);
    // Only the prepared answer changes; the second click on the same row now applies Skip, whose
    // identifier reads "2" in the hidden column.
    AnswerMenu(ImportSkip);
    ClickRows({0});
    EXPECT_EQ(panel.List().Rows[0].Action, QStringLiteral("Don't Import"));
    EXPECT_EQ(Column(frmMiniResources::ColumnActionId)[0], QStringLiteral("2"));
}

TEST_F(ResourceImportPanel, ImportingConflictingRowsAsksOnceAndOverwriteNeedsARecordToReplace) {
    AddProjectItem(1, QStringLiteral("Sword"));
    AddProjectItem(2, QStringLiteral("Shield"));
    frmMiniResources& panel = Open();
    // Identifiers 1 and 2 match the project's Sword and Shield. Identifier 3 is unknown to the
    // project, so c.qit is fine, but d.qit repeats it and conflicts with the row above.
    DropFiles({Write(QStringLiteral("a.qit"), ItemFile(1)), Write(QStringLiteral("b.qit"), ItemFile(2)),
               Write(QStringLiteral("c.qit"), ItemFile(3)), Write(QStringLiteral("d.qit"), ItemFile(3))});
    EXPECT_EQ(Column(frmMiniResources::ColumnConflict),
              (QStringList{QStringLiteral("\"Sword\" already exists."), QStringLiteral("\"Shield\" already exists."),
                           QStringLiteral("OK"), QStringLiteral("The same resource is listed above.")}));

    // Both rows conflict with a record: Overwrite is offered, each current action checked.
    AnswerMenu(ImportOverwrite);
    ClickRows({0, 1});
    EXPECT_TRUE(overwriteEnabled_);
    // Rows that conflict with a record start out as Skip. Both rows share that action, so a single
    // entry is checked, not one per row.
    EXPECT_EQ(checked_, std::vector<int32_t>{ImportSkip});
    EXPECT_EQ(Column(frmMiniResources::ColumnAction).mid(0, 2), (QStringList(2, QStringLiteral("Overwrite"))));

    int asked = 0;
    test::OnModal<frmWarning>([&asked](frmWarning* warning) {
        ++asked;
        EXPECT_TRUE(warning->lblText->text().startsWith(QStringLiteral("Are you sure you want to import anyway?")));
        warning->cmdCancel->click();
    });
    AnswerMenu(ImportAsNew);
    ClickRows({0, 1});
    EXPECT_EQ(asked, 1);
    // Cancelling the warning keeps the action set before, for both rows and not just the first.
    EXPECT_EQ(Column(frmMiniResources::ColumnAction).mid(0, 2), (QStringList(2, QStringLiteral("Overwrite"))));
    EXPECT_EQ(panel.List().Rows[1].ActionId, ImportOverwrite);

    test::OnModal<frmWarning>([&asked](frmWarning* warning) {
        ++asked;
        warning->cmdOK->click();
    });
    // The ImportAsNew answer from before is still installed; only the reply to the warning is new.
    ClickRows({0, 1});
    EXPECT_EQ(asked, 2) << "once for both rows";
    EXPECT_EQ(Column(frmMiniResources::ColumnAction).mid(0, 2), (QStringList(2, QStringLiteral("Import"))));
    EXPECT_EQ(Column(frmMiniResources::ColumnActionId).mid(0, 2), (QStringList(2, QStringLiteral("0"))));

    // A row without a conflict, or one whose twin is only listed, has nothing to overwrite.
    AnswerMenu(std::nullopt);
    // Row 0 has a record to replace and row 2 has none: one such row in the selection is enough to
    // grey Overwrite.
    ClickRows({0, 2});
    EXPECT_FALSE(overwriteEnabled_);
    ClickRows({3});
    EXPECT_FALSE(overwriteEnabled_);
}

TEST_F(ResourceImportPanel, GoRunsTheImportWithTheProgressShownInThePanel) {
    std::vector<QString> labels;
    size_t rowsSeen = 0;
    frmMiniResources* shown = nullptr;
    // The runner captures shown by reference because it is created before the panel exists. The
    // pointer is set after Open returns and is first used when Go is clicked.
    frmMiniResources& panel = Open([&](ImportList& list, const ImportRunServices& services) {
        // A failed ASSERT returns from this lambda only; the test body goes on and then fails on
        // the counts below.
        ASSERT_TRUE(services.clearObjectClipboard && services.showInfo && services.rowDone);
        services.clearObjectClipboard();
        for (size_t i = 0; i < list.Rows.size(); ++i) {
            services.showInfo(QStringLiteral("Importing ") + list.Rows[i].File + QStringLiteral("..."));
            labels.push_back(shown->lblInfo->text());
            list.Rows[i].Action = QStringLiteral("Imported!");
            // This is what closes the row for good: a row marked not importable no longer opens
            // the action menu, as the last click below confirms.
            list.Rows[i].ConflictId = ImportNotImportable;
            // Reported after the row's fields are changed, since this call is what brings the new
            // texts into the list and selects the row.
            services.rowDone(i);
            EXPECT_EQ(shown->lvwResources->topLevelItem(int(i))->text(frmMiniResources::ColumnAction),
                      QStringLiteral("Imported!"));
            EXPECT_TRUE(shown->lvwResources->topLevelItem(int(i))->isSelected());
            ++rowsSeen;
        }
        list.Dirty = false;
    });
    shown = &panel;
    DropFiles({Write(QStringLiteral("a.qit"), ItemFile(1)), QStringLiteral("/sfx/hit.wav")});
    panel.cmdOK->click();
    EXPECT_EQ(clipboardCleared_, 1);
    EXPECT_EQ(rowsSeen, 2u);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1], QStringLiteral("Importing /sfx/hit.wav..."));
    EXPECT_TRUE(panel.lblInfo->text().startsWith(QStringLiteral("Drag music/sound files"))) << "the instruction again";
    // The "-1" is ImportNotImportable as written by the runner, now shown in the hidden column.
    EXPECT_EQ(Column(frmMiniResources::ColumnConflictId), (QStringList(2, QStringLiteral("-1"))));
    EXPECT_FALSE(panel.Dirty());

    // Every row has run: none opens the menu any more.
    AnswerMenu(ImportAsNew);
    ClickRows({0});
    EXPECT_EQ(menuShown_, 0);
}

TEST_F(ResourceImportPanel, UnpackedEntriesLiveInTheUserFolderAsLongAsThePanel) {
    Open();
    const QString package =
        Write(QStringLiteral("pack.qrs"), BuildResourcePackage({{QStringLiteral(".qit"), ItemFile(7)}}));
    DropFiles({package});
    const QStringList full = Column(frmMiniResources::ColumnFullFile);
    ASSERT_EQ(full.size(), 1);
    // File keeps naming the package the user dropped, while Full File points to the unpacked
    // entry, which keeps its .qit extension.
    EXPECT_EQ(full[0], QDir(GetUserFolder()).filePath(QStringLiteral("TEMP-0-0.qit")));
    EXPECT_EQ(Column(frmMiniResources::ColumnFile), QStringList{package});
    EXPECT_TRUE(QFile::exists(full[0]));
    // full holds copies of the texts, so the path can still be checked once the panel and its list
    // are gone.
    panel_.reset();
    EXPECT_FALSE(QFile::exists(full[0]));
}

class ResourceImportProgram : public test::ProgramTest {};

TEST_F(ResourceImportProgram, TheProgramsPanelUsesTheMainWindowsMenuAndRunsTheImport) {
    std::vector<test::RecordedBox> boxes;
    program_ = test::RecordedProgram(boxes);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    const PanelFactory* factory = PanelFactories::Find(25);
    ASSERT_NE(factory, nullptr);
    // The unique_ptr takes ownership of the panel the factory returns. As a local it is destroyed
    // at the end of the test body, before the fixture's program_.
    std::unique_ptr<Panel> made((*factory)(*program_->Window(), nullptr));
    auto* panel = qobject_cast<frmMiniResources*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(700, 300);
    panel->show();
    panel->AddFile(QStringLiteral("/nowhere/readme.txt"));
    panel->AddFile(QStringLiteral("/nowhere/hit.wav"));
    EXPECT_TRUE(panel->Dirty());

    QMenu* offered = nullptr;
    // Only notes which menu is offered and triggers nothing, so both rows keep their actions for
    // the run below.
    panel->SetActionMenuRun([&offered](QMenu* menu) { offered = menu; });
    QTreeWidget* list = panel->lvwResources;
    list->setCurrentItem(list->topLevelItem(1));
    const QPoint at(list->header()->sectionViewportPosition(frmMiniResources::ColumnAction) + 5,
                    list->visualItemRect(list->topLevelItem(1)).center().y());
    panel->lvwResources_Click(at);
    EXPECT_EQ(offered, program_->Window()->mnuImport);

    panel->cmdOK->click();
    // Neither file exists. The text file is of no importable kind and is passed over, while the
    // sound gets as far as being read and fails there.
    EXPECT_EQ(panel->List().Rows[0].Action, QStringLiteral("Skipped."));
    EXPECT_EQ(panel->List().Rows[1].Action, QStringLiteral("Audio could not be properly read."));
    EXPECT_EQ(list->topLevelItem(1)->text(frmMiniResources::ColumnAction),
              QStringLiteral("Audio could not be properly read."));
    // The run clears the dirty state even though neither row was imported.
    EXPECT_FALSE(panel->Dirty());
}

}  // namespace
}  // namespace tk
