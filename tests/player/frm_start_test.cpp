// The start menu on the player's test game: the button layout of the
// project's captions, the migration of old user files, the command line,
// the media devices opened once, the Website button's addresses, the
// load-game dialog, and every file it writes kept in the user folder.

#include "player/frm_start.h"
#include "player/frm_start_load.h"
#include "player/player_host.h"
#include "player/player_start.h"

#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/hooks/ports.h"
#include "engine/io/data_package.h"
#include "engine/io/ini.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/session/speech.h"
#include "engine/session/user_settings.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "support/own_data_home.h"
#include "support/player_package.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <SDL.h>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace tk {
namespace {

using testing::BuildPlayerPackage;
using testing::PlayerPackage;
using testing::PlayerPackageOptions;

// The ASSERT macros return from this helper alone, so a failed write is recorded as a failure
// while the calling test runs on. They also need a function that returns void, which is why
// nothing is handed back.
void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that can't be opened gives the marker text instead of empty bytes, so a comparison can
// tell an absent file from an empty one.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each test gets a fresh fixture: a user folder and program folder of its own, and a run whose
// callbacks record into the fields below instead of opening a browser, ending the program or
// playing a session. A test may put the real session back or install other ports before it shows
// the menu.
class StartMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's user folder is the test's own.
        ASSERT_TRUE(dataHome.isValid());
        QString error;
        ASSERT_TRUE(StartSdl(error)) << error.toStdString();
        SessionGlobals::ResetAll();
        ASSERT_TRUE(StartPlayerEngine().empty());
        // Boxes are collected instead of shown, so no test waits for a person to press OK. The
        // lambda holds this fixture's address, which is why TearDown puts the real display
        // function back.
        ThePlayerHost().display = [this](const PlayerMessageBox& box) { boxes.push_back(box); };
        ASSERT_TRUE(programFolder.isValid());
        run.programFolder = programFolder.path();
        run.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        run.quit = [this] { ++quits; };
        // Stands in for a whole session. It notes the save file and whether a menu still existed
        // at that moment, then calls unloaded at once, which is the step that brings the menu
        // back.
        run.startSession = [this](QString& saveFile, const std::function<void()>& unloaded) {
            sessions.push_back(saveFile);
            menuDuringSession = run.menu != nullptr;
            unloaded();
        };
    }
    void TearDown() override {
        // Unloaded windows wait for their deletion; none outlives the run
        // it refers to.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<frmStart*>(window) || qobject_cast<frmStartLoad*>(window)) delete window;
        ThePlayerHost().display = ShowPlayerMessageBox;
        ReleaseAudio();
        SessionGlobals::ResetAll();
        // A test may have installed a port that points at this fixture's noMedia, so the ports are
        // emptied before the fixture goes.
        InstallPorts({});
    }

    // The game built and opened from its package path, as the command line
    // gives it.
    void OpenGame(const PlayerPackageOptions& options = {}) {
        // The tests that need files in the game's folder before Initialize runs call
        // BuildPlayerPackage themselves instead of using this helper.
        game = BuildPlayerPackage(options);
        ASSERT_TRUE(frmStart::Initialize(run, game->package));
    }

    // The EXPECT records a null menu but doesn't stop the test, so callers that go on to use the
    // pointer assert it again. The test that expects no menu calls frmStart::ShowMenu directly.
    frmStart* ShowMenu() {
        frmStart* menu = frmStart::ShowMenu(run);
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    // Declared first and so destroyed last: the test's own data home outlasts the package, the run
    // and the other members.
    testing::OwnDataHome dataHome;
    QTemporaryDir programFolder;
    // Left at its defaults and installed as the media port by the root object test, where creating
    // the devices has to fail. It is a member because the ports keep its address until TearDown.
    MediaPlatform noMedia;
    StartMenuRun run;
    std::unique_ptr<PlayerPackage> game;
    std::vector<PlayerMessageBox> boxes;
    std::vector<QUrl> opened;
    std::vector<QString> sessions;
    // Starts as true so that a test expecting false also fails when the session callback was never
    // called.
    bool menuDuringSession = true;
    int quits = 0;
};

// Tops of buttons 0 to 9, -1 for hidden.
using Tops = std::array<int, MenuButtonCount>;

// Every shown button is 33 high. Neighbours in a group are 4 apart, so tops step by 37 (4, 41),
// and a new group adds 4 more, a step of 41 (41, 82). A hidden button takes no room, and a group
// hidden as a whole leaves no double gap: with buttons 1 to 8 hidden, the last one sits at 4 + 41
// = 45.
TEST_F(StartMenuTest, ButtonsPlacedAndHiddenByTheGapRules) {
    const struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> captions;
        Tops tops;
    } cases[] = {
        {"every caption",
         {{"Video Options", "V"}, {"Detail Options", "D"}, {"Input Options", "I"}, {"Voice Options", "O"},
          {"Website", "W"}},
         {4, 41, -1, 82, 119, 156, 193, 230, 271, 312}},
        {"no options, Quit #",
         {{"Video Options", "#"}, {"Sound Options", "#"}, {"Website", "Site"}, {"Quit", "#"}},
         {4, 41, -1, -1, -1, -1, -1, -1, 82, 123}},
        {"only the first and the last", {{"Load Saved Game", "#"}, {"Video Options", "#"}, {"Sound Options", "#"}},
         {4, -1, -1, -1, -1, -1, -1, -1, -1, 45}},
        {"one option after a hidden load", {{"Load Saved Game", "#"}, {"Video Options", "#"}},
         {4, -1, -1, -1, -1, -1, 45, -1, -1, 86}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPackageOptions options;
        // Captions a case doesn't list keep the test package's defaults. Button 2 is hidden in all
        // four cases, and its default caption is "#".
        for (const auto& [key, value] : c.captions) options.Menu(QLatin1String(key), QLatin1String(value));
        OpenGame(options);
        frmStart* menu = ShowMenu();
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < MenuButtonCount; ++i) {
            QPushButton* button = menu->buttonAction[size_t(i)];
            SCOPED_TRACE(i);
            // isHidden reports the button's own state, whereas isVisible would also depend on
            // whether the menu window is on screen.
            EXPECT_EQ(button->isHidden(), c.tops[size_t(i)] < 0);
            if (c.tops[size_t(i)] < 0) continue;
            EXPECT_EQ(button->y(), c.tops[size_t(i)]);
            EXPECT_EQ(button->height(), 33);
        }
        // A "#" caption hides the other buttons, but the last one stays and shows the sign itself,
        // so the player can always leave the menu.
        if (QString(c.name).contains(QStringLiteral("Quit #"))) {
            EXPECT_EQ(menu->buttonAction[9]->text(), QStringLiteral("#"));
        }
        // The menu is deleted before the next case, so the next ShowMenu lays out a new window
        // from the new package's captions.
        delete menu;
    }
}

TEST_F(StartMenuTest, CaptionsTitleAndFooterFromThePackage) {
    OpenGame(PlayerPackageOptions().Menu(QStringLiteral("Website URL"), QStringLiteral("https://example.org/")));
    frmStart* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("frmStart"));
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Test Game"));
    EXPECT_EQ(menu->txtInfo->text(), QStringLiteral("Made for the tests"));
    EXPECT_EQ(menu->buttonAction[0]->text(), QStringLiteral("&Start New Game"));
    EXPECT_EQ(menu->buttonAction[2]->text(), QStringLiteral("#"));
    // The Website address travels in the button's "tag" property, and clicking button 8 reads it
    // from there.
    EXPECT_EQ(menu->buttonAction[8]->property("tag").toString(), QStringLiteral("https://example.org/"));
    EXPECT_FALSE(menu->windowIcon().isNull());
    // No server address: the panel stays empty, as offline.
    ASSERT_NE(menu->web, nullptr);
    EXPECT_EQ(menu->web->objectName(), QStringLiteral("web"));
    EXPECT_EQ(menu->web->geometry(), menu->picSite->geometry());
    EXPECT_TRUE(menu->web->source().isEmpty());
    delete menu;

    // For the title and the footer a "#" means empty text, unlike the last button, which shows it.
    PlayerPackageOptions hashes;
    hashes.Menu(QStringLiteral("Caption Title"), QStringLiteral("#")).Menu(QStringLiteral("Footer"), QStringLiteral("#"));
    OpenGame(hashes);
    menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->windowTitle().isEmpty());
    EXPECT_TRUE(menu->txtInfo->text().isEmpty());
}

// A local server stands in for the maker's: the page of the game's number
// is asked for and shown.
TEST_F(StartMenuTest, GamePageWithAServer) {
    // The local server is reached directly, whatever proxy the machine sets.
    struct DirectConnections {
        // The member initialiser runs before the constructor body, so the proxy in force is saved
        // before it is replaced. The destructor restores it even when an ASSERT leaves the test
        // early.
        QNetworkProxy kept = QNetworkProxy::applicationProxy();
        DirectConnections() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
        ~DirectConnections() { QNetworkProxy::setApplicationProxy(kept); }
    } direct;
    QTcpServer server;
    // No port is given, so the system picks a free one. It is read back with serverPort when the
    // address is built.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray request;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&request, socket] {
            request += socket->readAll();
            // TCP may deliver the request in pieces, so the bytes are gathered until the blank
            // line that ends the headers has come. Answering earlier could leave the check of the
            // request line with half a line.
            if (!request.contains("\r\n\r\n")) return;
            const QByteArray body = "<p>The game page</p>";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // disconnectFromHost closes after the pending bytes are written, so the reply isn't
            // cut short.
            socket->disconnectFromHost();
        });
    });
    // The id given here is the number expected in the request: id=7 becomes game.php?i=7. The file
    // and the server address are both set before the game is opened and the menu asks for its
    // page.
    PutFile(QDir(programFolder.path()).filePath(QStringLiteral("game.ini")), "[game]\r\nid=7\r\n");
    GameServerAddress = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    OpenGame();
    frmStart* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    // The local server and the browser panel share this thread, so neither moves unless events are
    // processed here. Each pass handles events for up to 20 ms. After ten seconds the loop gives
    // up, and the checks below fail instead of the test hanging.
    QDeadlineTimer deadline(10000);
    while (menu->web->toPlainText().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(request.startsWith("GET /client/game.php?i=7 HTTP/1.1\r\n")) << request.toStdString();
    EXPECT_EQ(menu->web->toPlainText(), QStringLiteral("The game page"));
    EXPECT_EQ(menu->web->width(), menu->picSite->width());
}

// The old files must lie beside the package before Initialize, so the game is built and opened in
// separate steps. SAVE0 exists only in the old place and is moved, while SAVE2 exists in both
// places and each copy stays as it was.
TEST_F(StartMenuTest, OldUserFilesMovedIntoTheGamesUserFolder) {
    game = BuildPlayerPackage();
    const QDir from(game->folder);
    PutFile(from.filePath(QStringLiteral("settings.ini")), "[Render]\r\nWidth=1024\r\n");
    PutFile(from.filePath(QStringLiteral("SAVE0.qSV")), "save zero");
    PutFile(from.filePath(QStringLiteral("SAVE2.qSV")), "save two");
    const QDir user(GetGameUserFolder(game->folder));
    PutFile(user.filePath(QStringLiteral("SAVE2.qSV")), "newer two");
    ASSERT_TRUE(frmStart::Initialize(run, game->package));
    ASSERT_NE(ShowMenu(), nullptr);

    // The old file's name is in lower case and the moved one is in capitals, so on a file system
    // that tells them apart the move has to find the one and write the other.
    EXPECT_EQ(FileBytes(user.filePath(QStringLiteral("SETTINGS.INI"))), QByteArray("[Render]\r\nWidth=1024\r\n"));
    EXPECT_EQ(FileBytes(user.filePath(QStringLiteral("SAVE0.qSV"))), QByteArray("save zero"));
    EXPECT_FALSE(from.exists(QStringLiteral("settings.ini")));
    EXPECT_FALSE(from.exists(QStringLiteral("SAVE0.qSV")));
    // A file the user folder has already is never overwritten.
    EXPECT_EQ(FileBytes(user.filePath(QStringLiteral("SAVE2.qSV"))), QByteArray("newer two"));
    EXPECT_EQ(FileBytes(from.filePath(QStringLiteral("SAVE2.qSV"))), QByteArray("save two"));
    // The moved settings are the ones read.
    EXPECT_EQ(ScreenWidth, 1024);
}

TEST_F(StartMenuTest, NothingMovedWithoutSettingsOrWhenTheFoldersAreOne) {
    game = BuildPlayerPackage();
    // A save without a settings file beside it doesn't count as old user files, so it stays where
    // it is.
    PutFile(QDir(game->folder).filePath(QStringLiteral("SAVE1.qSV")), "save one");
    ASSERT_TRUE(frmStart::Initialize(run, game->package));
    delete ShowMenu();
    EXPECT_TRUE(QDir(game->folder).exists(QStringLiteral("SAVE1.qSV")));
    EXPECT_FALSE(QDir(GameUserFolder).exists(QStringLiteral("SAVE1.qSV")));

    // The game's folder is its own user folder.
    const QString user = GetGameUserFolder(game->folder);
    // With the package copied into the user folder, source and target of the move are the same
    // folder. The settings must come through with their bytes unchanged, neither deleted nor
    // rewritten.
    ASSERT_TRUE(QFile::copy(game->package, QDir(user).filePath(QStringLiteral("DATA.qRC"))));
    PutFile(QDir(user).filePath(QStringLiteral("SETTINGS.INI")), "[Render]\r\n");
    ASSERT_TRUE(frmStart::Initialize(run, QDir(user).filePath(QStringLiteral("DATA.qRC"))));
    EXPECT_EQ(GameFolder, user);
    delete ShowMenu();
    EXPECT_EQ(FileBytes(QDir(user).filePath(QStringLiteral("SETTINGS.INI"))), QByteArray("[Render]\r\n"));
}

TEST_F(StartMenuTest, ThePackagePathMakesItsFolderTheGameFolder) {
    game = BuildPlayerPackage();
    QString backslashed = game->package;
    // Only the last separator is turned, because that is the one that divides the folder from the
    // package name. Both spellings must give the same game folder.
    backslashed[backslashed.lastIndexOf(QLatin1Char('/'))] = QLatin1Char('\\');
    for (const QString& path : {game->package, backslashed}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(frmStart::Initialize(run, path));
        EXPECT_EQ(GameFolder, game->folder);
        EXPECT_EQ(GameName, QStringLiteral("TestGame"));
        EXPECT_EQ(GameUserFolder, GetGameUserFolder(game->folder));
        // The backup of the running game too stays with its game.
        EXPECT_EQ(UserFolder, GameUserFolder);
        EXPECT_FALSE(PackageEntries.empty());
    }
    // A bare name is a package in the current folder.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(game->folder));
    // The result is kept and the current folder put back before anything is checked, so a failure
    // can't leave later tests in the game's folder. GameFolder must still come out as the full
    // path although the name had none.
    const bool bare = frmStart::Initialize(run, QStringLiteral("DATA.qRC"));
    QDir::setCurrent(current);
    EXPECT_TRUE(bare);
    EXPECT_EQ(GameFolder, game->folder);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StartMenuTest, AMissingPackageEndsTheStartWithItsBox) {
    EXPECT_FALSE(frmStart::Initialize(run, QDir(programFolder.path()).filePath(QStringLiteral("none/DATA.qRC"))));
    // An assertion, since boxes.back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Resource File Error"));
    EXPECT_EQ(boxes.back().text, QStringLiteral("Could not load resource file properly."));
    EXPECT_EQ(boxes.back().icon, MessageIcon::Error);

    // Without a path the text is a longer one that names the expected file and where it belongs.
    EXPECT_FALSE(frmStart::Initialize(run, QString()));
    EXPECT_EQ(boxes.back().text, QStringLiteral("Could not load resource file properly.  Make sure DATA.qRC is "
                                                "located in the same folder as pellmor."));
}

TEST_F(StartMenuTest, ASecondActivationRereadsTheVideoSettingsOnly) {
    OpenGame();
    frmStart* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    audio::Device* device = AudioDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(SpeechVoiceExists());
    EXPECT_EQ(ScreenWidth, 640);
    // A voice made again would check the index against its voices.
    VoiceIndex = 999;
    SpeechEnabled = false;
    ASSERT_TRUE(WriteIniString(UserSettingsPath(), QStringLiteral("Render"), QStringLiteral("Width"),
                               QStringLiteral("800")));
    ASSERT_TRUE(WriteIniString(UserSettingsPath(), QStringLiteral("Render"), QStringLiteral("Windowed"),
                               QStringLiteral("0")));
    // ShowMenu has already activated the menu once, so this is the second time. The same device
    // pointer afterwards shows that the audio wasn't opened anew, while the width goes from 640 to
    // the 800 just written.
    menu->Activate();
    EXPECT_EQ(AudioDevice(), device);
    EXPECT_EQ(VoiceIndex, 999);
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_FALSE(Windowed);
}

// The menu made again after a session or a dialog: its Load keeps the
// first Load's settings and root objects, its Activate reads the video
// settings again.
TEST_F(StartMenuTest, ALaterMenuKeepsTheFirstLoadsSettingsAndRootObjects) {
    OpenGame();
    delete ShowMenu();
    const gfx::Graphics* root = Direct3D.get();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(SoundVolume, 100);
    // All three values are changed in the file, yet only the width is taken up: the volume stays
    // at 100 and not 50, the text interval at 15 and not 40, and the width becomes 800.
    const struct {
        const char *section, *key, *value;
    } changes[] = {{"Sound2", "Volume", "50"}, {"Detail", "TextInterval", "40"}, {"Render", "Width", "800"}};
    for (const auto& c : changes)
        ASSERT_TRUE(WriteIniString(UserSettingsPath(), QLatin1String(c.section), QLatin1String(c.key),
                                   QLatin1String(c.value)));
    delete ShowMenu();
    EXPECT_EQ(Direct3D.get(), root);
    EXPECT_EQ(SoundVolume, 100);
    EXPECT_EQ(TextInterval, 15);
    EXPECT_EQ(ScreenWidth, 800);
}

// A voice index from the user's file beyond the installed voices, up to the
// largest whole number, falls back to the first voice; the last is kept.
TEST_F(StartMenuTest, AVoiceIndexPastTheVoicesFallsBackToTheFirst) {
    // A voice is made first so that the installed ones can be counted. The cases are built from
    // that count because it differs between machines.
    ASSERT_EQ(CreateSpeechVoice(), 0);
    const int32_t voices = ListVoices();
    ASSERT_GT(voices, 0);
    const struct {
        // With three voices the valid indexes are 0 to 2: 2 is kept, 3 falls back to 0, and so
        // does 2147483647. The last also catches a range check that adds one to the index, which
        // would overflow.
        int32_t index, want;
    } cases[] = {{voices - 1, voices - 1}, {voices, 0}, {std::numeric_limits<int32_t>::max(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ReleaseSpeech();
        // With the voice released and this flag cleared, the next ShowMenu makes the root objects
        // again and reads the voice settings. Otherwise the first pass's index would simply stay.
        run.rootObjectsCreated = false;
        OpenGame();
        // Written after OpenGame, since the path of the settings belongs to the opened game. The
        // value -1 must be read as true.
        ASSERT_TRUE(WriteIniString(UserSettingsPath(), QStringLiteral("Voice"), QStringLiteral("Enable"),
                                   QStringLiteral("-1")));
        ASSERT_TRUE(WriteIniString(UserSettingsPath(), QStringLiteral("Voice"), QStringLiteral("Index"),
                                   QString::number(c.index)));
        frmStart* menu = ShowMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(VoiceIndex, c.want);
        EXPECT_TRUE(SpeechEnabled);
        delete menu;
    }
}

TEST_F(StartMenuTest, WebsiteOpensOnlyWebAddresses) {
    OpenGame();
    frmStart* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.org/game", true},   {"HTTP://example.org/", true},   {"about:blank", false},
                 {"file:///etc/passwd", false},        {"javascript:alert(1)", false}, {"ftp://example.org/", false},
                 {"/usr/bin/xterm", false},            {"http://", false},             {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        // Setting the tag directly spares building a package for each address; the click reads the
        // property at that moment.
        menu->buttonAction[8]->setProperty("tag", QString::fromLatin1(c.url));
        menu->ClickAction(8);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(StartMenuTest, StartNewGameRunsTheSessionWithoutTheMenu) {
    OpenGame();
    // The QPointer turns null when the menu is deleted, which lets the test watch the deletion
    // without touching a dead object.
    QPointer<frmStart> first = ShowMenu();
    ASSERT_TRUE(first);
    first->ClickAction(0);
    ASSERT_EQ(sessions.size(), 1u);
    // An empty save name is how a new game is told from a loaded one.
    EXPECT_TRUE(sessions[0].isEmpty());
    EXPECT_FALSE(menuDuringSession);
    // A new menu is shown again; the old one is deleted once its click returns.
    ASSERT_TRUE(run.menu);
    EXPECT_NE(run.menu.data(), first.data());
    EXPECT_TRUE(run.menu->isVisible());
    // No event loop is running here, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}

// The real play window: the session runs inside the click, and its
// window's unloading brings the menu back before the log is closed.
TEST_F(StartMenuTest, StartNewGamePlaysASessionAndComesBack) {
    OpenGame();
    QPointer<frmStart> first = ShowMenu();
    ASSERT_TRUE(first);
    // A default StartMenuRun carries the real session function, which replaces the recording one
    // set up by the fixture.
    run.startSession = StartMenuRun().startSession;
    first->ClickAction(0);
    ASSERT_TRUE(run.menu);
    EXPECT_NE(run.menu.data(), first.data());
    QFile log(QDir(GameUserFolder).filePath(RunLogName));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    // The click returns after the session has ended, so the log is complete when it is read. Its
    // last two lines fix the order: the window's unloading first, then the closing of the log.
    EXPECT_TRUE(lines.contains("Starting game loop.\r\n"));
    EXPECT_TRUE(lines.endsWith("Unloading window finally.\r\nClosing log.\r\n"));
    EXPECT_TRUE(boxes.empty());
}

// Quit and the close box end alike.
TEST_F(StartMenuTest, QuitAndTheCloseBoxReleaseTheMediaDevicesAndEnd) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Quit");
        quits = 0;
        // The first pass ends by releasing the devices. Clearing the flag makes the second pass
        // create them again, so the close box also has something to release.
        run.rootObjectsCreated = false;
        OpenGame();
        frmStart* menu = ShowMenu();
        ASSERT_NE(menu, nullptr);
        // The devices must exist before the menu ends, or finding them null afterwards would prove
        // nothing.
        ASSERT_NE(AudioDevice(), nullptr);
        ASSERT_TRUE(Direct3D);
        if (closeBox)
            menu->close();
        else
            menu->ClickAction(9);
        // Exactly one: releasing and quitting must not run twice when a click on Quit also closes
        // the window.
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(AudioDevice(), nullptr);
        EXPECT_FALSE(Direct3D);
        EXPECT_FALSE(DirectXCreated);
        EXPECT_FALSE(run.menu);
    }
}

TEST_F(StartMenuTest, RootObjectFailureShowsItsBoxAndEnds) {
    // The installed ports are copied and only the media one is swapped, so the rest of the engine
    // keeps working and the failure comes from the media devices.
    EnginePorts ports = InstalledPorts();
    ports.media = &noMedia;
    InstallPorts(ports);
    for (const QString& address : {QString(), QStringLiteral("https://maker.example")}) {
        SCOPED_TRACE(address.toStdString());
        MakerWebAddress = address;
        MakerContactAddress = address.isEmpty() ? QString() : QStringLiteral("help@maker.example");
        run.rootObjectsCreated = false;
        boxes.clear();
        quits = 0;
        OpenGame();
        EXPECT_EQ(frmStart::ShowMenu(run), nullptr);
        EXPECT_EQ(quits, 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("DirectX 8 Initialization Error 91"));
        EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
        // The two sides are compared as truth values: the download sentence must be there when the
        // maker's address is set and absent when it isn't.
        EXPECT_EQ(boxes[0].text.contains(QStringLiteral("please goto https://maker.example to download")),
                  !address.isEmpty());
        EXPECT_EQ(boxes[0].text.endsWith(QStringLiteral("e-mailing me at help@maker.example")), !address.isEmpty());
        // A blank address dropped into the sentence would leave two spaces before "to"; this makes
        // sure the whole phrase is left out instead.
        EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("  to ")));
    }
}

TEST_F(StartMenuTest, LoadDialogEnablesTheSlotsThatExist) {
    OpenGame();
    frmStart* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    // Slots 1 and 3 get files but only slot 1 gets a caption, so the dialog must enable both and
    // fall back to "Slot 3" for the other. A slot's file, not its caption, decides whether it can
    // be played.
    PutFile(SlotFilePath(1), "one");
    PutFile(SlotFilePath(3), "three");
    ASSERT_TRUE(WriteSlotCaption(1, QStringLiteral("Before the boss")));
    menu->ClickAction(1);
    EXPECT_FALSE(run.menu);
    frmStartLoad* dialog = nullptr;
    // The dialog isn't returned by the click, so it is looked up among the top-level windows. The
    // visibility test skips windows that are unloaded and still waiting for deletion.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<frmStartLoad*>(window); found && found->isVisible()) dialog = found;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Load Saved Game"));
    const std::array<const char*, SaveSlotCount> captions = {"Slot 1", "Before the boss", "Slot 3", "Slot 4"};
    const std::array<bool, SaveSlotCount> enabled = {false, true, false, true};
    for (int i = 0; i < SaveSlotCount; ++i) {
        EXPECT_EQ(dialog->buttonSlot[size_t(i)]->text(), QLatin1String(captions[size_t(i)])) << i;
        EXPECT_EQ(dialog->buttonSlot[size_t(i)]->isEnabled(), enabled[size_t(i)]) << i;
    }
    // Called directly, the click reaches a slot whose button is disabled, and it must still start
    // nothing.
    dialog->ClickSlot(0);
    EXPECT_TRUE(sessions.empty());
    dialog->ClickSlot(3);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0], SlotFilePath(3));
    EXPECT_FALSE(menuDuringSession);
    EXPECT_TRUE(run.menu);
}

// Leaving the dialog without a choice must not strand the player: the menu was unloaded when the
// dialog opened, so closing it has to make one again.
TEST_F(StartMenuTest, ClosingTheLoadDialogShowsTheMenu) {
    OpenGame();
    ShowMenu()->ClickAction(1);
    ASSERT_FALSE(run.menu);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<frmStartLoad*>(window); dialog && dialog->isVisible()) dialog->close();
    EXPECT_TRUE(run.menu);
    EXPECT_TRUE(sessions.empty());
}

// Keys reach the slot that has the focus first, as typed keys do; the
// first slot that can be played has it when the dialog opens.
TEST_F(StartMenuTest, TheLoadDialogsKeysPressTheFocusedSlotOrCloseIt) {
    const struct {
        const char* name;
        int focus;  // -1: as the dialog opened
        Qt::Key key;
        // A third value, -2, stands for a key that does nothing: no session starts and the dialog
        // stays open.
        int played;  // -1: none, the menu back
    } cases[] = {
        {"Escape", -1, Qt::Key_Escape, -1},
        {"Return on the first playable slot", -1, Qt::Key_Return, 1},
        {"Enter on another slot", 3, Qt::Key_Enter, 3},
        {"a letter", -1, Qt::Key_A, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sessions.clear();
        OpenGame();
        PutFile(SlotFilePath(1), "one");
        PutFile(SlotFilePath(3), "three");
        ShowMenu()->ClickAction(1);
        ASSERT_FALSE(run.menu);
        frmStartLoad* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<frmStartLoad*>(window); found && found->isVisible()) dialog = found;
        ASSERT_NE(dialog, nullptr);
        // Slot 0 has no file, so the focus skips it and lands on slot 1.
        EXPECT_EQ(dialog->focusWidget(), dialog->buttonSlot[1]);
        if (c.focus >= 0) dialog->buttonSlot[size_t(c.focus)]->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // The event goes to the focused button, and Qt passes a key the button ignores up to its
        // parent. That is how Escape gets to the dialog, while Return and Enter have to act on the
        // slot itself.
        QCoreApplication::sendEvent(dialog->focusWidget(), &press);
        if (c.played == -2) {
            EXPECT_TRUE(dialog->isVisible()) << "other keys leave the dialog open";
            EXPECT_FALSE(run.menu);
            // Closed here so that the check after the branches, that the menu is back, holds for
            // this case too.
            dialog->close();
        } else if (c.played < 0) {
            EXPECT_TRUE(sessions.empty());
        } else {
            ASSERT_EQ(sessions.size(), 1u);
            EXPECT_EQ(sessions[0], SlotFilePath(c.played));
        }
        EXPECT_TRUE(run.menu);
        // The windows are removed after each pass, so the next search can't find an earlier dialog
        // and the next ShowMenu starts from none.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<frmStart*>(window) || qobject_cast<frmStartLoad*>(window)) delete window;
    }
}

// A damaged package: one box, the reader's reason after the failure.
TEST_F(StartMenuTest, ADamagedPackageEndsTheStartWithOneBoxGivingTheReason) {
    const QString path = QDir(programFolder.path()).filePath(QStringLiteral("DATA.qRC"));
    PutFile(path, "\xA1\x86\x01");
    EXPECT_FALSE(frmStart::Initialize(run, path));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Resource File Error"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Could not load resource file properly.\n\n")))
        << boxes[0].text.toStdString();
    // The text must be longer than its fixed beginning, so some reason follows, but its wording is
    // left open.
    EXPECT_GT(boxes[0].text.size(), QStringLiteral("Could not load resource file properly.\n\n").size());
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    EXPECT_TRUE(PackageEntries.empty());
}

// Every file of the folders, with its size and time.
std::map<QString, std::pair<qint64, QDateTime>> Files(const QStringList& roots) {
    // Keyed by absolute path, so a file reached through two overlapping roots is listed once.
    std::map<QString, std::pair<qint64, QDateTime>> files;
    for (const QString& root : roots) {
        // Hidden files are included because settings in a home folder often have names that start
        // with a dot. Folders themselves aren't listed, so a new empty folder goes unnoticed.
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            files[info.absoluteFilePath()] = {info.size(), info.lastModified()};
        }
    }
    return files;
}

TEST_F(StartMenuTest, WritesNothingOutsideTheUserAndTemporaryFolders) {
    game = BuildPlayerPackage();
    // A settings file beside the package makes Initialize move old files, so the migration's
    // writes are covered as well.
    PutFile(QDir(game->folder).filePath(QStringLiteral("SETTINGS.INI")), "[Sound2]\r\nVolume=50\r\n");
    // A current folder of its own in HOME, so that a relative write shows and
    // nothing else running on the machine is seen.
    struct CurrentFolder {
        // The old current folder is remembered before the constructor changes it and restored by
        // the destructor, even when an ASSERT ends the test early.
        QString kept = QDir::currentPath();
        explicit CurrentFolder(const QString& folder) {
            QDir().mkpath(folder);
            QDir::setCurrent(folder);
        }
        ~CurrentFolder() { QDir::setCurrent(kept); }
    } current(QDir::home().filePath(QStringLiteral("current")));
    const QStringList roots = {QDir::homePath(), game->folder, QCoreApplication::applicationDirPath()};
    // Taken after the package and the current folder are made but before Initialize, so the
    // preparations don't count and the migration does.
    const auto before = Files(roots);
    ASSERT_TRUE(frmStart::Initialize(run, game->package));
    frmStart* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    menu->ClickAction(5);
    menu->ClickAction(0);
    ASSERT_TRUE(run.menu);
    // Starting the session replaced the menu, so the old pointer must not be used again; the new
    // one is reached through run.menu.
    run.menu->ClickAction(9);
    const auto after = Files(roots);
    const QString user = QDir(GameUserFolder).absolutePath() + QLatin1Char('/');
    // A file with the same size and time as before counts as untouched. New or changed ones must
    // lie under an allowed folder. Files that vanished, such as the moved settings, aren't looked
    // at, because the loop goes over the later list.
    for (const auto& [path, stamp] : after) {
        const auto old = before.find(path);
        if (old != before.end() && old->second == stamp) continue;
        // Both prefixes end in a slash, so a neighbour such as "Game2" doesn't pass for a file
        // inside "Game".
        EXPECT_TRUE(path.startsWith(user) || path.startsWith(QDir::tempPath() + QLatin1Char('/')))
            << path.toStdString() << " written outside " << user.toStdString();
    }
    // Shows that the run did write where it may; without this, a start that wrote nothing at all
    // would pass.
    EXPECT_TRUE(QFile::exists(user + QStringLiteral("SETTINGS.INI")));
}

}  // namespace
}  // namespace tk
