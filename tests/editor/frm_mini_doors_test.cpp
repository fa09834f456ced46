// The doors panel driven offscreen: the first door set added, named and
// saved; removing with the later files rewritten and the last one
// deleted; the three pictures through the graphic actions at 256 x 256;
// the tile grid's marker under the left button; a failed save; export.

#include "editor/resources/frm_mini_doors.h"

#include "editor_resources/scripted_action_windows.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "engine/base/settings.h"
#include "engine/formats/door_set_file.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Each test drives a real panel against a temporary game folder, so the files it saves can be read
// back and compared with bytes built from DoorSets. The panel gets scripted windows in place of
// real pop-ups and messages, and a counter that tells how often it cleared the object clipboard.
class FrmMiniDoorsTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
    }

    // The panel owns the scripted windows through its services, so windows_ is valid only while
    // the returned panel lives. The clipboard callback captures the fixture, so the panel must not
    // outlive the test.
    std::unique_ptr<frmMiniDoors> MakePanel() {
        frmMiniDoors::Services services;
        auto windows = std::make_unique<test::ScriptedActionWindows>();
        // Taken before the move, which leaves the local pointer null.
        windows_ = windows.get();
        services.windows = std::move(windows);
        services.clearObjectClipboard = [this] { ++cleared_; };
        auto panel = std::make_unique<frmMiniDoors>(std::move(services));
        panel->resize(700, 700);
        return panel;
    }
    // A file that cannot be opened gives empty bytes instead of an error, so in a comparison with
    // non-empty expected bytes it shows as a mismatch.
    Bytes FileBytes(int32_t index) const {
        QFile file(game_.filePath(QStringLiteral("%1.qdo").arg(index)));
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray all = file.readAll();
        return Bytes(all.begin(), all.end());
    }
    bool FileExists(int32_t index) const { return QFile::exists(game_.filePath(QStringLiteral("%1.qdo").arg(index))); }
    // The panel is never shown, so isVisible() would be false for every frame; isVisibleTo()
    // ignores the hidden parent. One hidden frame is enough for false, so a false result does not
    // prove that all three are hidden.
    static bool RecordShown(frmMiniDoors& panel) {
        for (QWidget* frame : {panel.frameGeneral, panel.frameVisual, panel.frameTiles})
            if (!frame->isVisibleTo(&panel)) return false;
        return true;
    }

    QTemporaryDir game_;
    test::ScriptedActionWindows* windows_ = nullptr;
    int cleared_ = 0;
};

TEST_F(FrmMiniDoorsTest, TheFirstDoorSetIsEmptyMarkedAndSavedAsFileZero) {
    auto panel = MakePanel();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Doors"));
    EXPECT_FALSE(RecordShown(*panel));
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    EXPECT_FALSE(panel->buttonExport->isEnabled());

    panel->buttonAdd->click();
    ASSERT_EQ(DoorSets.size(), 1u);
    const DoorSet& set = DoorSets[0];
    EXPECT_TRUE(set.Name.isEmpty());
    EXPECT_NE(set.Id, UniqueId{});
    for (const Graphic& picture : set.Pictures) EXPECT_TRUE(picture.tgPicture.empty());
    EXPECT_TRUE(set.Changed);
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(RecordShown(*panel));
    EXPECT_TRUE(panel->buttonRemove->isEnabled());
    EXPECT_TRUE(panel->buttonExport->isEnabled());
    // The tile grid starts on its first cell without a mouse press.
    EXPECT_EQ(panel->SelectedTileCell(), 0);

    test::SaveQuietly(*panel);
    // The save itself runs the clipboard callback, exactly once.
    EXPECT_EQ(cleared_, 1);
    EXPECT_EQ(FileBytes(0), BuildDoorSetFile(DoorSets[0]));
    EXPECT_FALSE(panel->Dirty());
    EXPECT_FALSE(DoorSets[0].Changed);

    // A saved set's name is a plain name: typing asks nothing and the list follows.
    {
        // The guard counts modal windows while it lives, so the typing has to happen inside this
        // scope.
        test::ModalGuard none;
        panel->txtboxName->setText(QStringLiteral("Oak"));
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_EQ(DoorSets[0].Name, QStringLiteral("Oak"));
    EXPECT_EQ(panel->listItems->item(0)->text(), QStringLiteral("Oak"));
    EXPECT_TRUE(DoorSets[0].Changed);
    EXPECT_TRUE(panel->Dirty());
    EXPECT_FALSE(panel->txtboxTitle->isVisibleTo(panel.get()));
}

TEST_F(FrmMiniDoorsTest, RemovingRewritesTheMovedFilesAndDeletesTheLast) {
    auto panel = MakePanel();
    // Add selects the new row, so the name typed next goes to the set just added. The save then
    // leaves 0.qdo to 3.qdo on disk.
    for (int i = 0; i < 4; ++i) {
        panel->buttonAdd->click();
        panel->txtboxName->setText(QStringLiteral("Door %1").arg(i));
    }
    test::SaveQuietly(*panel);
    ASSERT_TRUE(FileExists(3));

    panel->listItems->setCurrentRow(1);
    // The answer is prepared before the click because the question is modal and click() does not
    // return until it is closed.
    test::AnswerQuestion(QMessageBox::Cancel);
    panel->buttonRemove->click();
    EXPECT_EQ(DoorSets.size(), 4u);
    EXPECT_FALSE(panel->Dirty());

    test::AnswerQuestion(QMessageBox::Ok);
    panel->buttonRemove->click();
    ASSERT_EQ(DoorSets.size(), 3u);
    // The set at index 0 is marked too, although its file number does not change: a removal marks
    // all the remaining sets, not just those that moved down.
    for (const DoorSet& set : DoorSets) EXPECT_TRUE(set.Changed);
    // The selection stays on row 1, which now holds what was row 2, and the record shown must
    // follow it.
    EXPECT_EQ(panel->listItems->currentRow(), 1);
    EXPECT_EQ(panel->txtboxName->text(), QStringLiteral("Door 2"));
    EXPECT_EQ(panel->listItems->item(2)->text(), QStringLiteral("Door 3"));
    EXPECT_TRUE(panel->Dirty());
    test::SaveQuietly(*panel);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(FileBytes(i), BuildDoorSetFile(DoorSets[size_t(i)])) << i;
    // Three sets need only 0.qdo to 2.qdo, so a 3.qdo left behind would be a fourth door set that
    // no longer exists.
    EXPECT_FALSE(FileExists(3));

    // Down to none: the controls go and the next save deletes every file.
    for (int i = 0; i < 3; ++i) {
        // Each removal asks again, so each needs its own prepared answer.
        test::AnswerQuestion(QMessageBox::Ok);
        panel->buttonRemove->click();
    }
    EXPECT_TRUE(DoorSets.empty());
    EXPECT_EQ(panel->listItems->count(), 0);
    EXPECT_FALSE(RecordShown(*panel));
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    EXPECT_FALSE(panel->buttonExport->isEnabled());
    test::SaveQuietly(*panel);
    for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(FileExists(i)) << i;
}

TEST_F(FrmMiniDoorsTest, PicturesGoThroughTheGraphicActionsAt256By256) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    // This clears the Changed mark of the set as well as the panel's own flag. The checks after
    // the refused paste rely on that: Changed is true before the second SetDirty(false) and
    // expected false afterwards.
    panel->SetDirty(false);
    // The left button carries out whichever action this global holds; here it takes the image from
    // the scripted clipboard.
    GraphicAction = resource_action::Paste;

    windows_->clipboard = QImage(256, 256, QImage::Format_ARGB32);
    windows_->clipboard.fill(0xFF336699u);
    test::SendMouse(panel->picFull, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(DoorSets[0].Pictures[0].tgPicture.empty());
    EXPECT_TRUE(DoorSets[0].Changed);
    EXPECT_TRUE(panel->Dirty());
    EXPECT_FALSE(panel->picFull->pixmap().isNull());
    // The first picture feeds two labels, the full view and the tile grid. The frame label shows
    // the second picture, which is still empty.
    EXPECT_FALSE(panel->picTiles->pixmap().isNull());
    EXPECT_TRUE(panel->picFrame->pixmap().isNull());

    // Another size is refused and changes nothing.
    panel->SetDirty(false);
    windows_->clipboard = QImage(64, 64, QImage::Format_ARGB32);
    windows_->clipboard.fill(0xFF112233u);
    test::SendMouse(panel->picFrame, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(DoorSets[0].Pictures[1].tgPicture.empty());
    ASSERT_EQ(windows_->messages.size(), 1u);
    EXPECT_EQ(windows_->messages[0].title, QStringLiteral("Size Error"));
    EXPECT_FALSE(panel->Dirty());
    EXPECT_FALSE(DoorSets[0].Changed);

    // Any other button opens the pop-up; dismissed, nothing changes.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        test::SendMouse(panel->picEtc, QEvent::MouseButtonPress, {5, 5}, button, button);
        EXPECT_TRUE(DoorSets[0].Pictures[2].tgPicture.empty());
    }
    EXPECT_EQ(windows_->menus.size(), 2u);
    EXPECT_FALSE(panel->Dirty());
}

TEST_F(FrmMiniDoorsTest, TheMarkerFollowsTheLeftButtonOverTheTiles) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    panel->SetDirty(false);
    QLabel* tiles = panel->picTiles;
    // Cells are 32 wide and 64 high, eight to a row: x 40 is column 1, y 70 is row 1, so the cell
    // is 1 * 8 + 1 = 9.
    test::SendMouse(tiles, QEvent::MouseButtonPress, {40, 70}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(panel->SelectedTileCell(), 9);
    test::SendMouse(tiles, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(panel->SelectedTileCell(), 0);
    EXPECT_EQ(panel->squareTiles->pos(), QPoint(0, 0));
    // x 300 lies beyond the 256-pixel picture and is held at column 7; y 200 is row 3. That gives
    // 3 * 8 + 7 = 31, with the marker at 7 * 32 = 224 and 3 * 64 = 192.
    test::SendMouse(tiles, QEvent::MouseMove, {300, 200}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(panel->SelectedTileCell(), 31);
    EXPECT_EQ(panel->squareTiles->pos(), QPoint(224, 192));
    EXPECT_EQ(panel->squareTiles->size(), QSize(32, 64));
    // The right button, alone or with the left, moves nothing.
    test::SendMouse(tiles, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::RightButton);
    // The left button must be the only one held; testing just its bit would let this move through.
    test::SendMouse(tiles, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(panel->SelectedTileCell(), 31);
    // A press of another button clears the cell; the marker stays.
    test::SendMouse(tiles, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(panel->SelectedTileCell(), -1);
    EXPECT_EQ(panel->squareTiles->pos(), QPoint(224, 192));
    // Selecting the door set again starts at cell 0; none of this is an edit.
    panel->buttonAdd->click();
    // Adding a set has moved the selection to row 1, so this is a real change of row and fills the
    // panel anew.
    panel->listItems->setCurrentRow(0);
    EXPECT_EQ(panel->SelectedTileCell(), 0);
    EXPECT_EQ(panel->squareTiles->pos(), QPoint(0, 0));
    EXPECT_FALSE(DoorSets[0].Changed);
}

TEST_F(FrmMiniDoorsTest, AFailedWriteIsShownAndLeavesTheSetMarked) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    // A folder with the file's name makes opening it for writing fail, whatever rights the test
    // runs with.
    ASSERT_TRUE(QDir(game_.path()).mkdir(QStringLiteral("0.qdo")));
    QString shown;
    test::NoteMessageBox(shown);
    panel->Save();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel->Dirty());
    // Both marks have to survive the failure, or a later save would skip the set and the edit
    // would be lost.
    EXPECT_TRUE(DoorSets[0].Changed);
}

TEST_F(FrmMiniDoorsTest, ExportWritesTheSetAloneUnderItsExtension) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    panel->txtboxName->setText(QStringLiteral("Front"));
    QString title;
    QStringList filters;
    // Typed without an extension, so the .qdo of the file read below must have been added by the
    // export.
    const QString typed = game_.filePath(QStringLiteral("front"));
    // Registered before the click, since the dialog runs inside it. The captured references stay
    // valid because click() returns only after the dialog has closed.
    test::OnModal<QFileDialog>([&title, &filters, typed](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // This is the object name Qt gives the name field of its own file dialog; a native dialog
        // has no such child.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        // QFileDialog declares accept() protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    panel->buttonExport->click();
    EXPECT_EQ(title, QStringLiteral("Export Front"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Qel door (*.qdo)")});
    QFile file(typed + QStringLiteral(".qdo"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(Bytes(written.begin(), written.end()), BuildDoorSetFile(DoorSets[0]));
    // An export is not a save: the set keeps its mark and still has to be written to its numbered
    // file.
    EXPECT_TRUE(DoorSets[0].Changed);
    EXPECT_TRUE(panel->Dirty());
}

}  // namespace
}  // namespace tk
