// The "Build Game" window over a project folder and a stand-in engine folder.

#include "editor/shell/frm_build.h"

#include "editor/project/game_build.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/io/data_package.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "support/resource_files.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

const auto WriteAll = &test::WriteTestFile;

// Every message box shown while it lives, title and text, answered at once.
class MessageBoxes {
public:
    // A message box runs its own event loop, in which this timer keeps firing. Polling every 5 ms
    // therefore finds the box while the code that opened it is still blocked.
    MessageBoxes() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast lets other modal windows alone, such as the progress dialog, so nothing but
            // message boxes is recorded and closed.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->accept();
            }
        });
        timer_.start();
    }
    // One entry for each box, "title: text", in the order they were shown.
    QStringList shown;

private:
    QTimer timer_;
};

class BuildWindow : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        Restore();
        ASSERT_TRUE(QDir(Home()).mkpath(QStringLiteral("Dungeon")));
        ASSERT_TRUE(QDir(Home()).mkpath(QStringLiteral("engine/geometry")));
        for (const char* name : {"engine/pellmor-setup", "engine/pellmor", "engine/geometry/libcalvix.so"})
            WriteAll(Home() + QLatin1Char('/') + QLatin1String(name), name);
        SetEngineFolder(Home() + QStringLiteral("/engine"));
        GameFolder = Home() + QStringLiteral("/Dungeon");
        GameName = QStringLiteral("Dungeon");
    }
    void TearDown() override {
        // The window goes first, because its pack function refers to the fixture and to the
        // globals reset below.
        window_.reset();
        Restore();
        test::TemporaryHome::TearDown();
    }
    static void Restore() {
        SettingsGlobals::Reset();
        GameDataGlobals::ResetAll();
        SetEngineFolder(QString());
    }

    // The window shown, building into the output folder, with a pack
    // of three files that writes the package and looks at the window while
    // it packs.
    frmBuild& Open(const QString& output) {
        window_ = std::make_unique<frmBuild>(nullptr, [this](const PackageReport& report, PackRequest& request) {
            // The pointer is looked up when packing starts. While the window is still being
            // constructed, window_ does not yet hold it.
            frmBuild* window = window_.get();
            EXPECT_EQ(request.Folder, GameFolder);
            EXPECT_FALSE(request.IncludeUserFiles);
            EXPECT_FALSE(request.KeepTestCopies);
            // The maximum set through the request must arrive at the visible progress dialog, as
            // checked below.
            request.SetProgressMaximum(3);
            EXPECT_FALSE(window->cmdBuild->isEnabled());
            EXPECT_FALSE(window->cmdCancel->isEnabled());
            EXPECT_TRUE(window->progress->isVisible());
            EXPECT_EQ(window->progress->maximum(), 3);
            for (int i = 0; i < 3; ++i) {
                // Cancelling comes before the progress report and the event pump, so the step that
                // sees it is the one numbered cancelAt.
                if (cancelAt == i) window->progress->cancel();
                report.progress(static_cast<float>(i));
                report.pumpEvents();
            }
            if (failPack) throw Error(75, QStringLiteral("Path/File access error"));
            // The package is written into the project folder, from where the window has to take it
            // away again.
            WriteAll(GameFolder + QStringLiteral("/DATA.qRC"), "package");
            // Reached just by a pack that ran to its end; a cancelled or failed one leaves the
            // count as it was.
            ++packs;
        });
        window_->show();
        window_->txtOutput->setText(output);
        return *window_;
    }

    // Shared by all outcomes: the buttons work again, the progress dialog is gone, and no package
    // is left in the project.
    void ExpectIdle(frmBuild& window) {
        EXPECT_TRUE(window.cmdBuild->isEnabled());
        EXPECT_TRUE(window.cmdCancel->isEnabled());
        EXPECT_FALSE(window.progress->isVisible());
        EXPECT_FALSE(QFile::exists(GameFolder + QStringLiteral("/DATA.qRC")));
    }

    std::unique_ptr<frmBuild> window_;
    // The step at which to cancel, 0 to 2. The default of -1 matches no step.
    int cancelAt = -1;
    bool failPack = false;
    int packs = 0;
};

TEST_F(BuildWindow, OpensWithTheDesktopFolderAndTheInstaller) {
    frmBuild window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Build Game"));
    // The default output is a folder on the desktop named after GameName, here "Dungeon Setup".
    EXPECT_EQ(window.txtOutput->text(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                                            QStringLiteral("/Dungeon Setup/"));
    EXPECT_TRUE(window.optType[0]->isChecked());
    EXPECT_FALSE(window.optType[1]->isChecked());
    EXPECT_EQ(window.cmdCancel->text(), QStringLiteral("Close"));
    EXPECT_TRUE(window.cmdBuild->isDefault());
    window.show();
    EXPECT_FALSE(window.progress->isVisible());
}

// Kind 0 gives a single installer file, kind 1 the program with its package beside it. The window
// stays open after either.
TEST_F(BuildWindow, BuildsEitherKindAndStaysOpen) {
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        frmBuild& window = Open(Home() + QStringLiteral("/out") + QString::number(kind));
        window.optType[kind]->setChecked(true);
        // This must exist before the click, which does not return until the box has been answered.
        MessageBoxes boxes;
        window.cmdBuild->click();
        EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Build Game: Finished.")});
        EXPECT_TRUE(window.isVisible());
        ExpectIdle(window);
        const QString out = Home() + QStringLiteral("/out") + QString::number(kind);
        if (kind == 0) {
            EXPECT_TRUE(QFile::exists(out + QStringLiteral("/Dungeon Setup")));
        } else {
            EXPECT_TRUE(QFile::exists(out + QStringLiteral("/Dungeon")));
            EXPECT_TRUE(QFile::exists(out + QStringLiteral("/DATA.qRC")));
        }
    }
    // The count belongs to the fixture, so it adds up over both windows.
    EXPECT_EQ(packs, 2);
}

TEST_F(BuildWindow, AFailedPackShowsBothBoxes) {
    failPack = true;
    frmBuild& window = Open(Home() + QStringLiteral("/out"));
    MessageBoxes boxes;
    window.cmdBuild->click();
    // The pack error is shown first with its number, then the build's own message. The second box
    // does not replace the first.
    EXPECT_EQ(boxes.shown, (QStringList{QStringLiteral("Compression Error: Error: (75) Path/File access error"),
                                        QStringLiteral("Error: Failed to create installation.\r\n\r\nCould not "
                                                       "properly compress data.")}));
    ExpectIdle(window);
    EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/out")));
}

TEST_F(BuildWindow, ACancelWhilePackingLeavesNoOutputAndNoBox) {
    // Step 0 completes and the cancel falls in step 1 of 3.
    cancelAt = 1;
    frmBuild& window = Open(Home() + QStringLiteral("/out"));
    MessageBoxes boxes;
    window.cmdBuild->click();
    EXPECT_EQ(boxes.shown, QStringList());
    EXPECT_EQ(packs, 0);
    ExpectIdle(window);
    EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/out")));
    // The next build is not cancelled by the last one.
    cancelAt = -1;
    // QProgressDialog remembers a cancel until it is reset, so a second build in the same window
    // would stop at once if that state were kept.
    window.cmdBuild->click();
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Build Game: Finished.")});
    EXPECT_TRUE(QFile::exists(Home() + QStringLiteral("/out/Dungeon Setup")));
}

TEST_F(BuildWindow, AGameIconPictureIsTakenFromTheProjectsIconFile) {
    GameSettings.GameIcon.tgKind = calvix::GraphicPicture;
    frmBuild& window = Open(Home() + QStringLiteral("/out"));
    MessageBoxes boxes;
    window.cmdBuild->click();
    // The picture kind requires icon.ico in the project folder, which does not exist yet.
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Error: Failed to create installation.\r\n\r\nCould not read "
                                                      "generated icon. Please report this problem.")});
    ExpectIdle(window);
    WriteAll(GameFolder + QStringLiteral("/icon.ico"), "icon");
    window.cmdBuild->click();
    QFile bundle(Home() + QStringLiteral("/out/Dungeon Setup"));
    ASSERT_TRUE(bundle.open(QIODevice::ReadOnly));
    // The installer ends in two blocks, each led by a four-byte length, lowest byte first: 4 and
    // "icon", then 0x15, which is 21, and the 21 characters of the settings. The size of 33
    // (4+4+4+21) is given because the literal contains zero bytes.
    EXPECT_TRUE(bundle.readAll().endsWith(QByteArray("\4\0\0\0icon\x15\0\0\0[game]\r\ntitle=Dungeon", 33)));
}

TEST_F(BuildWindow, TheProjectFolderIsRefusedBeforeAnythingIsPacked) {
    // The blanks and the trailing slash make the text differ from GameFolder, so the comparison
    // has to look past them to recognise the project's own folder.
    frmBuild& window = Open(QStringLiteral(" ") + GameFolder + QStringLiteral("/ "));
    MessageBoxes boxes;
    window.cmdBuild->click();
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Error: Failed to create installation.\r\n\r\nYou cannot build "
                                                      "game at the location of the project itself.")});
    EXPECT_EQ(packs, 0);
    ExpectIdle(window);
}

}  // namespace
}  // namespace tk
