// The "Optimize Resources" window over the real doors and items panels: the
// pictures re-encoded and saved, files that could not shrink left byte for
// byte, a close request cancelling the run, and a failed write that keeps
// the old file.

#include "editor/resources/frm_resources_optimize.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/resources/frm_mini_doors.h"
#include "editor/resources/frm_mini_items.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/module/resource_optimizer.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor/shell/warning_dialog.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/model/resources.h"
#include "program_support.h"
#include "settings_page_test_support.h"
#include "support/full_disk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tk {
namespace {

// A 64 x 64 picture whose pixels all differ, stored in the format.
Graphic Stored(FREE_IMAGE_FORMAT format, int flags = 0) {
    // A 24-bit picture of 64 x 64 takes over 12 KB as BMP, which leaves room for the PNG to be
    // smaller.
    Bitmap bitmap = NewBitmap(64, 64, 24, 0xFF000000u);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            // x * 4 and y * 4 go up to 252, so they fit a byte and already tell all pixels apart.
            RGBQUAD color{BYTE(x * 4), BYTE(y * 4), BYTE(x ^ y), 0};
            FreeImage_SetPixelColor(bitmap.get(), x, y, &color);
        }
    Graphic graphic;
    graphic.tgPicture = EncodePicture(bitmap.get(), format, flags);
    graphic.tgKind = calvix::GraphicPicture;
    return graphic;
}

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// Sets up a small project on disk and in the globals, with a main window whose panels the run can
// create. The tests compare the files before and after a run, so the records and files have to
// agree at the start.
class FrmResourcesOptimizeTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
        // The run works through hidden doors and items panels, which are made by the factories
        // registered here. Earlier registrations are dropped first, so a test does not depend on
        // the one before it.
        PanelFactories::Reset();
        PanelFactories::Register(15, frmMiniDoors::Make);
        PanelFactories::Register(19, frmMiniItems::Make);
        main_ = std::make_unique<mdiMain>();
        // Empty hooks let the panels be created and closed without loading or freeing real
        // resources.
        main_->Hooks().initResources = [](int32_t) {};
        main_->Hooks().terminateResources = [](int32_t) {};
        MakeProject();
    }
    void TearDown() override {
        // The main window goes first, while the factories still exist. Objects marked with
        // deleteLater are then deleted by hand, because no event loop runs here to do it.
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PanelFactories::Reset();
        SettingsPageTest::TearDown();
    }

    // Door "Gate" stored as BMP, "Hatch" as JPEG, "Arch" as PNG at the best
    // compression; item "Lamp" with a BMP icon, "Key" with that PNG icon.
    void MakeProject() {
        // A picture that has already been through EncodeGraphicPicture gains nothing from another
        // pass, so the files of "Arch" and "Key" must stay as they are.
        const Graphic best = EncodeGraphicPicture(DecodePicture(Stored(FIF_BMP).tgPicture.data(),
                                                                Stored(FIF_BMP).tgPicture.size()));
        DoorSets.resize(3);
        DoorSets[0].Name = QStringLiteral("Gate");
        // The third picture is an empty one, which the run has to pass over without failing.
        DoorSets[0].Pictures = {Stored(FIF_BMP), Stored(FIF_BMP), Graphic{}};
        DoorSets[1].Name = QStringLiteral("Hatch");
        // A JPEG of such a picture is smaller than its PNG would be, so re-encoding must not
        // replace it.
        DoorSets[1].Pictures = {Stored(FIF_JPEG, JPEG_QUALITYSUPERB), Graphic{}, Graphic{}};
        DoorSets[2].Name = QStringLiteral("Arch");
        DoorSets[2].Pictures = {best, Graphic{}, best};
        Items.resize(2);
        Items[0].Name = QStringLiteral("Lamp");
        Items[0].Icon = Stored(FIF_BMP);
        Items[1].Name = QStringLiteral("Key");
        Items[1].Icon = best;
        // The index is also the file name: door 0 is written as "0.qdo" and item 0 as "0.qit".
        for (int32_t i = 0; i < 3; ++i) WriteDoorSetFile(Door(i), i);
        for (int32_t i = 0; i < 2; ++i) WriteItemSetFile(Item(i), i);
    }
    QString Door(int32_t index) const { return game_.filePath(QStringLiteral("%1.qdo").arg(index)); }
    QString Item(int32_t index) const { return game_.filePath(QStringLiteral("%1.qit").arg(index)); }
    // Notes the end's message box as "title|text" and answers it.
    void NoteEnd() {
        // To be called before the run starts, since the box blocks until it is answered. The
        // handler serves one box.
        test::OnModal<QMessageBox>([this](QMessageBox* box) {
            end_ = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
    }
    // The hidden panels the run made are all gone.
    int HiddenPanels() const {
        // A panel closed with deleteLater remains a child of the main window until its deletion
        // event is handled, so these events are sent before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(main_->findChildren<Panel*>(Qt::FindDirectChildrenOnly).size());
    }

    QTemporaryDir game_;
    std::unique_ptr<mdiMain> main_;
    QString end_;
};

TEST_F(FrmResourcesOptimizeTest, BmpPicturesBecomePngAndFilesThatCannotShrinkKeepTheirBytes) {
    // The contents of the files that must not be rewritten, read before the run. For the two that
    // should shrink, the sizes are enough.
    const QByteArray hatch = Read(Door(1)), arch = Read(Door(2)), key = Read(Item(1));
    const qint64 gate = QFileInfo(Door(0)).size(), lamp = QFileInfo(Item(0)).size();
    frmResourcesOptimize window(*main_);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Optimize Resources"));
    NoteEnd();
    window.Run();

    EXPECT_EQ(end_, QStringLiteral("Complete|Done."));
    EXPECT_FALSE(window.Running());
    // The list names the records whose files became smaller, doors before items. The three others
    // are left out.
    EXPECT_EQ(Lines(window.lstResources), (QStringList{QStringLiteral("Door: Gate"), QStringLiteral("Item/Magic: Lamp")}));
    EXPECT_LT(QFileInfo(Door(0)).size(), gate);
    EXPECT_LT(QFileInfo(Item(0)).size(), lamp);
    EXPECT_EQ(Read(Door(1)), hatch);
    EXPECT_EQ(Read(Door(2)), arch);
    EXPECT_EQ(Read(Item(1)), key);
    // What was written is what the records now hold.
    EXPECT_EQ(Read(Door(0)), QByteArray(reinterpret_cast<const char*>(BuildDoorSetFile(DoorSets[0]).data()),
                                        qsizetype(BuildDoorSetFile(DoorSets[0]).size())));
    // Saving clears the mark, so the project does not ask to save the door again.
    EXPECT_FALSE(DoorSets[0].Changed);
    // Each size is cut to whole kilobytes before subtracting, and the order matters: 12400 and
    // 5000 bytes give 12 - 4 = 8, while the difference of 7400 bytes would give 7.
    const int32_t saved = int32_t(gate / 1024 - QFileInfo(Door(0)).size() / 1024 + lamp / 1024 -
                                  QFileInfo(Item(0)).size() / 1024);
    EXPECT_EQ(window.txtWasted->text(), QStringLiteral("Total Space Saved: ") + SavedMegabytesText(saved));
    EXPECT_FALSE(window.txtWasted->isHidden());
    EXPECT_TRUE(window.prgProgress->isHidden());
    EXPECT_EQ(HiddenPanels(), 0);
}

TEST_F(FrmResourcesOptimizeTest, ClosingTheWindowWhileItRunsCancelsBeforeTheKindIsSaved) {
    const QByteArray gate = Read(Door(0)), lamp = Read(Item(0));
    frmResourcesOptimize window(*main_);
    NoteEnd();
    // The close request arrives while the first door is done.
    window.show();
    // A timer of zero fires as soon as events are handled, so the request can come in while the
    // run lets events through between its steps.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    QElapsedTimer clock;
    // The limit of ten seconds makes the test fail instead of hanging if the final message does
    // not come.
    clock.start();
    while (end_.isEmpty() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    EXPECT_EQ(end_, QStringLiteral("Error|Cancelled."));
    EXPECT_TRUE(window.isVisible()) << "the window stays open while it runs";
    // A kind's files are written after its pictures have been worked through, so a cancel during
    // the doors leaves the door file untouched, and the items are not reached.
    EXPECT_EQ(Read(Door(0)), gate);
    EXPECT_EQ(Read(Item(0)), lamp);
    EXPECT_EQ(window.lstResources->count(), 0);
    EXPECT_EQ(window.txtWasted->text(), QStringLiteral("Total Space Saved: 0 MB"));
    EXPECT_EQ(HiddenPanels(), 0);
    // Finished, it closes.
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FrmResourcesOptimizeTest, AFailedWriteKeepsTheOldFile) {
    const QByteArray gate = Read(Door(0)), lamp = Read(Item(0));
    QStringList boxes;
    // The doors' and the items' save errors, then the end.
    std::function<void()> note = [&boxes, &note] {
        // A handler answers one box, so it sets the next one itself until three titles are noted.
        // It refers to note and boxes by reference, and both must outlive the run.
        test::OnModal<QMessageBox>([&boxes, &note](QMessageBox* box) {
            boxes << box->windowTitle();
            box->accept();
            if (boxes.size() < 3) note();
        });
    };
    note();
    {
        // Writes fail while this object lives. The block ends before the files are checked, so the
        // failure does not reach beyond the run.
        testing::FullDisk full(0);
        frmResourcesOptimize window(*main_);
        window.Run();
        // A record whose file could not be written counts as not optimized, even though its
        // picture did shrink.
        EXPECT_EQ(window.lstResources->count(), 0);
    }
    // One error for each of the two kinds. A failed save does not cancel the run, which still ends
    // with "Complete".
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Error"), QStringLiteral("Error"), QStringLiteral("Complete")}));
    EXPECT_EQ(Read(Door(0)), gate);
    EXPECT_EQ(Read(Item(0)), lamp);
    // Three doors and two items make five files.
    EXPECT_EQ(QDir(game_.path()).entryList(QDir::Files).size(), 5) << "no temporary file is left";
}

#ifdef TK_DEMO_PROJECT
// Runs the real program on a copy of the demo project, so the rewriting does not touch the
// original files. Message boxes of the program are collected in boxes_, which has to be empty at
// the end.
class OptimizeDemoGame : public test::ProgramTest {
protected:
    QTemporaryDir root_;
    std::vector<test::RecordedBox> boxes_;
};

TEST_F(OptimizeDemoGame, TheToolsItemRewritesNoFileLargerAndTheProjectReadsBackWhole) {
    ASSERT_TRUE(root_.isValid());
    program_ = test::RecordedProgram(boxes_);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    mdiMain& main = *program_->Window();
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoCopy(main, root_.path()));
    const QString folder = GameFolder;
    std::map<QString, QByteArray> before;
    // Keeps the whole content of the folder by file name, since any file could turn out to be
    // changed.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) before[name] = Read(folder + u'/' + name);
    const size_t doors = DoorSets.size(), items = Items.size();
    ASSERT_GT(doors, 0u);

    // The warning, the end's box, then the finished window closed by the user.
    QString end;
    QStringList listed;
    // The three windows appear one after the other, so each handler sets the next one. The list is
    // copied before the window is closed, because the form may not be used after that.
    test::OnModal<frmWarning>([&end, &listed](frmWarning* warning) {
        warning->cmdOK->click();
        test::OnModal<QMessageBox>([&end, &listed](QMessageBox* box) {
            end = box->text();
            box->accept();
            test::OnModal<frmResourcesOptimize>([&listed](frmResourcesOptimize* window) {
                listed = Lines(window->lstResources);
                window->close();
            });
        });
    });
    // The menu is not really opened, so its signal is sent by hand to let it decide which items
    // are visible before the test looks.
    emit main.mnuTools->aboutToShow();
    ASSERT_TRUE(main.mnuToolsOptimize->isVisible());
    main.mnuToolsOptimize->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(end, QStringLiteral("Done."));
    // The text after the check is built just on failure, so front is not called on an empty list.
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().title.toStdString();
    // A file is rewritten the same or smaller; none appears or goes. The
    // listed records are those whose files changed.
    QStringList changed;
    const QStringList after = QDir(folder).entryList(QDir::Files);
    for (const QString& name : after) {
        SCOPED_TRACE(name.toStdString());
        // A name that was not there before fails here. Together with the equal counts below, this
        // also shows that no file has gone.
        ASSERT_TRUE(before.contains(name));
        const QByteArray now = Read(folder + u'/' + name);
        if (now != before[name]) {
            EXPECT_LT(now.size(), before[name].size());
            changed << name;
        }
    }
    EXPECT_EQ(size_t(after.size()), before.size());
    // One record is stored in one file, so the two counts have to match.
    EXPECT_EQ(listed.size(), changed.size()) << listed.join(u',').toStdString() << " / " << changed.join(u',').toStdString();
    // Read again from disk by the menu: the records are all there.
    EXPECT_EQ(DoorSets.size(), doors);
    EXPECT_EQ(Items.size(), items);
    EXPECT_FALSE(DoorSets[0].Changed);
}
#endif

}  // namespace
}  // namespace tk
