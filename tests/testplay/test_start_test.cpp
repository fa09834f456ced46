// The test-play engine's start-up and start window: the command line and
// the globals it sets, the refused lines' box, the providers the start-up
// installs, the host's hooks, and the start menu's differences from the
// player's (the loose DATA.INI, old user files copied, the test options and
// the sound switch, only Start and Quit working).

#include "testplay_fixture.h"

#include "engine/base/error.h"
#include "engine/io/game_files.h"
#include "engine/io/image_operations.h"
#include "engine/render/device_setup.h"
#include "engine/session/speech.h"
#include "engine/session/test_command_line.h"
#include "engine/session/user_settings.h"
#include "engine/world/editor_views.h"

#include <QLabel>
#include <QPushButton>

#include <span>

namespace tk {
namespace {

using testing::TestPlayTest;

void PutFile(const QString& path, const QByteArray& bytes) {
    // The size comes from the byte array, so a literal such as "save zero" is written as nine
    // bytes without its terminating null.
    SaveFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // The marker keeps an unreadable file apart from an empty one, which would give no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_F(TestPlayTest, TheCommandLineSetsTheTestAndTheFolders) {
    QString error;
    // The two blanks inside the map name must survive, so the name cannot be rebuilt from
    // blank-separated words. The folder's backslashes become slashes, and its last part, blank
    // included, becomes the game's name.
    ASSERT_TRUE(ApplyTestCommandLine(QStringLiteral("/MapTest 64 96 0 test~Cave  Level /test C:\\Projects\\My Game\\"),
                                     error));
    EXPECT_EQ(TestMode, 2);
    EXPECT_EQ(TestName, QStringLiteral("test~Cave  Level"));
    EXPECT_EQ(TestPositionX, 64);
    EXPECT_EQ(TestPositionY, 96);
    EXPECT_EQ(TestPositionZ, 0);
    EXPECT_EQ(GameFolder, QStringLiteral("C:/Projects/My Game/"));
    EXPECT_EQ(GameName, QStringLiteral("My Game"));
    EXPECT_EQ(GameUserFolder, GetGameUserFolder(GameFolder));
    EXPECT_TRUE(GameUserFolder.endsWith(QStringLiteral("/Qel/Games/My Game")));
    EXPECT_EQ(UserFolder, GameUserFolder);

    // A refused line sets nothing.
    EXPECT_FALSE(ApplyTestCommandLine(QStringLiteral("/interfacetest ../Menu /test /other/"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TestMode, 2);
    EXPECT_EQ(GameFolder, QStringLiteral("C:/Projects/My Game/"));

    // With no option at all, the whole line is the folder, blanks included, and the mode becomes
    // 1.
    ASSERT_TRUE(ApplyTestCommandLine(QStringLiteral("/home/me/My Game/"), error));
    EXPECT_EQ(TestMode, 1);
    EXPECT_EQ(GameFolder, QStringLiteral("/home/me/My Game/"));
    EXPECT_EQ(GameName, QStringLiteral("My Game"));
}

TEST_F(TestPlayTest, AnEmptyOrRefusedLineShowsItsBoxAndEnds) {
    const struct {
        const char* line;
        QString text;
    } cases[] = {
        {"", EmptyCommandLineText.toString()},
        {"/maptest 1 2 /test /p/", QStringLiteral("\"/maptest\" needs three whole numbers x, y and z before the map name.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The boxes pile up over the cases, and the check below expects exactly one from this
        // line.
        boxes.clear();
        EXPECT_EQ(RunTestPlay(QString::fromLatin1(c.line)), 2);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
        EXPECT_EQ(boxes[0].text, c.text);
        // Nothing else ran: the engine was not started.
        EXPECT_NE(CurrentHost, HostProgram::TestPlay);
        // Ports still missing show that the providers were not installed before the line was
        // refused.
        EXPECT_FALSE(MissingPorts().empty());
    }
}

TEST_F(TestPlayTest, TheStartUpInstallsTheTestEnginesProviders) {
    const struct {
        const char* line;
        int32_t mode;
    } cases[] = {{"/test %1", 0}, {"%1", 1}, {"/maptest 1 2 3 test~Start /test %1", 2}, {"/scripttest /test %1", 4}};
    // A line with /test but no test option gives mode 0, while the bare folder gives 1. Mode 0 is
    // the case that leaves both TestModeSet and the automatic run off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_NO_FATAL_FAILURE(Open(QLatin1String(c.line)));
        EXPECT_TRUE(MissingPorts().empty());
        EXPECT_EQ(CurrentHost, HostProgram::TestPlay);
        EXPECT_EQ(TestMode, c.mode);
        EXPECT_EQ(TestModeSet, c.mode != 0);
        // Both sides are compared as pointers to the port type, because a base part may lie at
        // another address than the object that contains it.
        EXPECT_EQ(&Host(), static_cast<HostPort*>(&TheTestPlayHost()));
        EXPECT_EQ(&Views(), static_cast<EditorViews*>(&TheTestPlayViews()));
        // The cast gives null when the source in force is not a folder, so it is checked before
        // Folder() is called on it.
        auto* files = dynamic_cast<FolderFileSource*>(&GameFiles());
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->Folder(), GameFolder);
        // The project holds the file as DATA.INI, so finding it under this name shows that the
        // lookup ignores case.
        EXPECT_TRUE(GameFiles().ReadFile(QStringLiteral("data.ini")).has_value());
        EXPECT_FALSE(LogoPicture.empty());
        EXPECT_FALSE(run.optionButtons);
        EXPECT_EQ(run.automaticRun, c.mode != 0);
    }
}

TEST_F(TestPlayTest, OldPicturesCannotBeRebuiltOutsideTheEditor) {
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/scripttest /test %1")));
    ImageOperations* images = ReaderImageOperations();
    ASSERT_NE(images, nullptr);
    // An image with no picture in it is enough, since each operation must raise before it needs
    // one.
    struct Blank : Image {};
    Blank image;
    int32_t width = 0, height = 0;
    // Each call is wrapped so that the loop can run them one by one; one that fails to raise is
    // reported and the rest are still tried.
    const std::function<void()> operations[] = {
        [&] { images->GraphicToBitmap(Graphic{}); },
        [&] { images->GetBitmapSize(image, width, height); },
        [&] { images->NewBitmap(128, 128, 32, 0); },
        [&] { images->PasteBitmapRect(image, image, 0, 0, 0, 0, 1, 1); },
        [&] { images->EncodeGraphicPicture(image); },
    };
    for (size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(i);
        try {
            // Only tk::Error is caught; an exception of another type leaves the loop and fails the
            // test.
            operations[i]();
            ADD_FAILURE() << "no error raised";
        } catch (const Error& error) {
            EXPECT_EQ(error.number, -1);
            EXPECT_EQ(error.text, QStringLiteral("Internal command only available in editor."));
        }
    }
}

// The editor's views are what the hooks serve; the test engine has none.
TEST_F(TestPlayTest, TheViewsAnswerNothing) {
    EditorViews& views = TheTestPlayViews();
    EXPECT_FALSE(views.IsLightingShown(TargetView(0)));
    EXPECT_FALSE(views.IsWeatherShown(TargetView(-1)));
    EXPECT_EQ(views.GetLayerTint(TargetView(0), 3, 4, 0), 0);
    EXPECT_FALSE(views.UpdateEditorCamera(TargetView(0)));
    EXPECT_FALSE(views.IsBackgroundShown(TargetView()));
    EXPECT_FALSE(views.IsProgressHidden(TargetView()));
}

TEST_F(TestPlayTest, TheMenuReadsTheProjectsLooseStartMenuFile) {
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/test %1")));
    frmStart* menu = frmStart::ShowMenu(run);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Test Game"));
    EXPECT_EQ(menu->txtInfo->text(), QStringLiteral("Made for the tests"));
    EXPECT_EQ(menu->buttonAction[0]->text(), QStringLiteral("&Start New Game"));
    // isHidden tells that the button itself was hidden, whereas a false isVisible could also come
    // from a parent not yet shown.
    EXPECT_TRUE(menu->buttonAction[5]->isHidden());
    EXPECT_EQ(DesignWidth, 640);
    EXPECT_EQ(ScreenHeight, 480);
    EXPECT_FALSE(menu->windowIcon().isNull());
}

TEST_F(TestPlayTest, OnlyStartAndQuitWork) {
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/test %1")));
    int dialogs = 0, pages = 0;
    run.showOptionDialog = [&dialogs](int, const std::function<void()>&) { ++dialogs; };
    // Returns true, as if the page had opened, so a click that got this far would be counted and
    // not taken for a failed opening.
    run.openUrl = [&pages](const QUrl&) { return ++pages > 0; };
    // The pointer turns null if a click deletes the menu, so the checks after the clicks do not
    // touch a dead window.
    QPointer<frmStart> menu = frmStart::ShowMenu(run);
    ASSERT_TRUE(menu);
    // Gives the button an address, so that its silence below is not merely due to having nothing
    // to open.
    menu->buttonAction[8]->setProperty("tag", QStringLiteral("https://example.org/"));
    // Starts at 1 because button 0 is Start, which would begin a session.
    for (int i = 1; i <= 8; ++i) menu->ClickAction(i);
    EXPECT_EQ(run.menu.data(), menu.data());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(pages, 0);
    // The menu is the one top-level window left, so no click opened another.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 1);
    EXPECT_EQ(sessions, 0);
    menu->ClickAction(9);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(Direct3D);
}

TEST_F(TestPlayTest, TheEditorsSoundOptionKeepsTheAudioDeviceClosed) {
    const struct {
        const char *sound, *controls;
        bool audio, listed;
    } cases[] = {{nullptr, nullptr, true, true}, {"0", "1", false, true}, {"1", "0", true, false}, {"-1", "2", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound ? c.sound : "no option");
        // Each case starts from a fresh fixture, so that options written by the case before do not
        // carry over into the one that sets none.
        TearDown();
        SetUp();
        if (c.sound) {
            ASSERT_NO_FATAL_FAILURE(SetEditorOption("Test Game Enable Sound", c.sound));
        }
        if (c.controls) {
            ASSERT_NO_FATAL_FAILURE(SetEditorOption("Test Game Show Controls", c.controls));
        }
        ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/test %1")));
        frmStart* menu = frmStart::ShowMenu(run);
        ASSERT_NE(menu, nullptr);
        // An option that is not set counts as on, and so do "-1" and "2"; of the values tried, "0"
        // alone turns its switch off.
        EXPECT_EQ(TestSoundEnabled, c.audio);
        EXPECT_EQ(TestShowControls, c.listed);
        EXPECT_EQ(AudioDevice() != nullptr, c.audio);
        // Whatever the user's own switch says.
        EXPECT_EQ(SoundEnabled, c.audio);
        // Turns the user's switch on by hand, so that in the "0" case the activation has to put it
        // back to off.
        SoundEnabled = true;
        // Every activation reads the editor's options afresh.
        ASSERT_NO_FATAL_FAILURE(SetEditorOption("Test Game Show Controls", c.listed ? "0" : "1"));
        // The controls option was just reversed while the sound option was left alone, so the
        // first must flip and the audio stay as it was.
        menu->Activate();
        EXPECT_EQ(TestShowControls, !c.listed);
        EXPECT_EQ(SoundEnabled, c.audio);
        EXPECT_EQ(AudioDevice() != nullptr, c.audio);
    }
}

TEST_F(TestPlayTest, OldUserFilesAreCopiedAndTheProjectKeepsThem) {
    const QString settings = QStringLiteral("[Render]\r\nWidth=1024\r\n[Debug]\r\nCrash=0\r\n");
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/test %1")));
    const QDir from(project->folder);
    PutFile(from.filePath(QStringLiteral("Settings.ini")), settings.toLatin1());
    PutFile(from.filePath(QStringLiteral("SAVE0.qSV")), "save zero");
    PutFile(from.filePath(QStringLiteral("SAVE2.qSV")), "save two");
    const QDir user(GameUserFolder);
    // SAVE2 now exists on both sides with different bytes, which shows whether the copy overwrites
    // the user's file.
    PutFile(user.filePath(QStringLiteral("SAVE2.qSV")), "newer two");
    // Showing the menu is what makes the copies, so the files must be in place before it.
    ASSERT_NE(frmStart::ShowMenu(run), nullptr);

    EXPECT_EQ(FileBytes(user.filePath(QStringLiteral("SETTINGS.INI"))), settings.toLatin1());
    EXPECT_EQ(FileBytes(user.filePath(QStringLiteral("SAVE0.qSV"))), QByteArray("save zero"));
    EXPECT_EQ(FileBytes(user.filePath(QStringLiteral("SAVE2.qSV"))), QByteArray("newer two"));
    // SAVE1 is in neither folder, and no empty file may appear for it.
    EXPECT_FALSE(user.exists(QStringLiteral("SAVE1.qSV")));
    // The copies are the ones read.
    EXPECT_EQ(ScreenWidth, 1024);
    // The originals must still be there: the files are copied, not moved.
    for (const char* name : {"Settings.ini", "SAVE0.qSV", "SAVE2.qSV"}) EXPECT_TRUE(from.exists(QLatin1String(name))) << name;
    EXPECT_EQ(FileBytes(from.filePath(QStringLiteral("SAVE2.qSV"))), QByteArray("save two"));

    // A user folder that has its settings already keeps them.
    PutFile(from.filePath(QStringLiteral("Settings.ini")), "[Render]\r\nWidth=800\r\n");
    // Clearing the flag and deleting the menu lets the second ShowMenu go through the start again
    // instead of meeting the state the first one left.
    run.rootObjectsCreated = false;
    delete run.menu.data();
    ASSERT_NE(frmStart::ShowMenu(run), nullptr);
    EXPECT_EQ(FileBytes(user.filePath(QStringLiteral("SETTINGS.INI"))), settings.toLatin1());
    // The project now says 800, so 1024 proves that the user's settings were read and not
    // replaced.
    EXPECT_EQ(ScreenWidth, 1024);
}

}  // namespace
}  // namespace tk
