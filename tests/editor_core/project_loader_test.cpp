// Opening a project folder in the editor's engine: the fixture's project A
// opens with its entries, crash mark and load log; project B's corrupt sound
// and every state that cannot be read end with a box and no project open;
// the "What's New?" gate, the genre of a new project and the facing of new
// actors.

#include "editor/project/project_loader.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_session.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/project/project_saving.h"
#include "editor/project/project_state.h"
#include "editor/project/state_file_peek.h"
#include "editor_core/user_home.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/formats/game_state_file.h"
#include "engine/hooks/ports.h"
#include "engine/io/ini.h"
#include "engine/load/map_references.h"
#include "engine/model/game_state.h"
#include "engine/render/direct3d.h"
#include "engine/model/resources.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "editor/script/object_model.h"
#include "engine/world/editor_views.h"
#include "platform/gfx/opengl.h"
#include "support/project_fixture.h"
#include "support/headless_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tk {
namespace {

using test::HeadlessMedia;
using test::HeadlessViews;

// The list window and the main window as the loader sees them: every call
// kept in order; closing the project clears the crash mark, as the main
// window's does.
class RecordingLoaderWindow final : public ProjectLoaderWindow {
public:
    // Answers with acceptWhatsNew, which is false unless a test sets it, so being asked means
    // declining.
    bool ShowWhatsNew() override {
        calls.push_back(QStringLiteral("what's new"));
        return acceptWhatsNew;
    }
    void HideTip() override { calls.push_back(QStringLiteral("hide tip")); }
    void PrepareRenderTarget() override { calls.push_back(QStringLiteral("render target")); }
    void BeginBusy() override { calls.push_back(QStringLiteral("busy")); }
    // Not recorded, so the expected call lists do not depend on how many progress steps a load
    // reports.
    void SetProgress(double, double) override {}
    void EndBusy() override { calls.push_back(QStringLiteral("end busy")); }
    void RestoreControls() override { calls.push_back(QStringLiteral("restore")); }
    // The call goes into calls for its place in the order, the contents into messages for the
    // tests that read the box.
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        calls.push_back(QStringLiteral("message"));
        messages.push_back({text, caption, icon});
    }
    bool CloseProject(const QString& action) override {
        calls.push_back(QStringLiteral("close ") + action);
        // Tests that expect an empty mark after a failed load rely on this write. Where no close
        // call is recorded, an empty mark shows instead that it was never set.
        WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), QString());
        return true;
    }
    void BuildProjectTree(bool newFromTemplate) override {
        calls.push_back(newFromTemplate ? QStringLiteral("tree, new") : QStringLiteral("tree"));
    }
    void Unload() override { calls.push_back(QStringLiteral("unload")); }

    struct Message {
        QString text;
        QString caption;
        MessageIcon icon;
    };
    bool acceptWhatsNew = false;
    std::vector<QString> calls;
    std::vector<Message> messages;
};

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
Bytes ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

// Overwrites the first four bytes, lowest byte first, in a copy of the state. Version 100656 is
// 0x18930 and becomes 30 89 01 00. The input must hold at least four bytes.
Bytes WithVersion(Bytes bytes, int32_t version) {
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(uint32_t(version) >> (8 * i));
    return bytes;
}

// Every file of the folder, by name, with its bytes.
std::map<QString, Bytes> FolderBytes(const QString& folder) {
    std::map<QString, Bytes> files;
    // Top-level files only, hidden ones included; subfolders are not compared.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = ReadAll(folder + QLatin1Char('/') + name);
    return files;
}


// Each test gets its own copy of the projects in a temporary folder, and an engine session started
// by Open. The loader reports to the recording window, whose call list is the main thing the tests
// compare.
class ProjectLoaderTest : public test::UserHome {
protected:
    void SetUp() override {
        UserHome::SetUp();
        ResetAll();
        ASSERT_TRUE(root.isValid());
        projects = test::WriteProjectsFolder(root.filePath(QStringLiteral("My Qel Games")));
        // A folder with an objects.xml.
        SetEditorShareFolder(QStringLiteral(TK_OBJECT_MODEL_FOLDER));
        // Has to follow ResetAll, which clears the genres.
        AddStandardGenres();
    }
    void TearDown() override {
        // The session ends first, while the globals it worked with are still in place.
        session.reset();
        SetEditorShareFolder(QString());
        ObjectModel.reset();
        ResetAll();
        UserHome::TearDown();
    }
    static void ResetAll() {
        // The log goes first, before the session globals are reset.
        CloseLog();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        ProjectStateGlobals::Reset();
        ProjectSavingGlobals::Reset();
        GenreGlobals::Reset();
        EditorStateGlobals::Reset();
    }
    // The engine started as the editor over the folder, as the list
    // window's Open leaves it before the load.
    void Open(const QString& folder, bool newFromTemplate = false, bool autoClose = true) {
        session = std::make_unique<EditorSession>(folder);
        // The session's own providers, with views and media replaced by headless ones so that no
        // window or sound device is needed.
        EditorProviders providers = session->OwnProviders();
        providers.views = &HeadlessViews();
        providers.media = &HeadlessMedia();
        // Start returns its problems as a list, which must be empty. A failure here leaves only
        // this helper, not the calling test, which then goes on to find the window without calls.
        ASSERT_EQ(session->Start(providers), std::vector<QString>{});
        // Set before the load, as the failing loads are expected to clear it again.
        GameName = QFileInfo(folder).fileName();
        LoadProject(newFromTemplate, autoClose, window);
    }
    // A key that was never written and one that was cleared both read as empty.
    static QString CrashMark() {
        return ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), QString());
    }
    // The calls of a load that failed once the state was read.
    static std::vector<QString> Abandoned() {
        // There is no "end busy" here: the box appears while the window is still busy, then the
        // controls are restored and the project is closed.
        return {"render target", "busy", "message", "restore", "close closing"};
    }

    // Declared before the session, so the folder is deleted after it.
    QTemporaryDir root;
    test::ProjectsFolder projects;
    // A pointer, so that a test can end one session and start another.
    std::unique_ptr<EditorSession> session;
    RecordingLoaderWindow window;
};

TEST_F(ProjectLoaderTest, ProjectAOpensWithItsEntriesCrashMarkAndLoadLog) {
    // Read before the load, to show afterwards that opening left the file alone.
    const Bytes state = ReadAll(projects.a + QStringLiteral("/INTRO.QST"));
    Open(projects.a);
    EXPECT_EQ(window.calls, (std::vector<QString>{"render target", "busy", "end busy", "tree", "unload"}));
    EXPECT_EQ(GameFolder, projects.a);
    EXPECT_EQ(PanelKind, 0);
    // The mark names the open project and stays after a successful load; closing the project is
    // what clears it.
    EXPECT_EQ(CrashMark(), projects.a);
    // The entries: "TOWN" resolved to Town, the unmatched identifier not
    // found, HUD's identifier from its name.
    ASSERT_EQ(MapEntries.size(), 4u);
    EXPECT_EQ(MapEntries[0].FileName, QStringLiteral("HUD"));
    EXPECT_EQ(MapEntries[0].Id, FilledUniqueId(1));
    // A parent identifier that matches no entry becomes kind -2 with an empty name.
    EXPECT_EQ(MapEntries[1].Parent.Kind, -2);
    EXPECT_EQ(MapEntries[1].Parent.Name, QString());
    EXPECT_EQ(MapEntries[3].FileName, QStringLiteral("Town Inn"));
    EXPECT_EQ(MapEntries[3].Parent.Kind, 2);
    EXPECT_EQ(MapEntries[3].Parent.Name, QStringLiteral("Town"));
    ASSERT_EQ(InterfaceEntries.size(), 1u);
    // The sets, the interface and the object model are loaded.
    EXPECT_NE(ObjectModel, nullptr);
    ASSERT_EQ(Sounds.size(), 2u);
    EXPECT_EQ(Sounds[1].Name, QStringLiteral("Rain"));
    // A current project's state is not written back.
    EXPECT_EQ(ReadAll(projects.a + QStringLiteral("/INTRO.QST")), state);
    EXPECT_FALSE(QFile::exists(projects.a + QStringLiteral("/INTRO.QST.BAK")));
    // The load log in the project's user folder, the readers' lines in
    // their steps' order.
    ASSERT_TRUE(IsLogOpen());
    CloseLog();
    // The log was closed first so that its lines are complete on disk before they are read.
    QFile log(GetGameUserFolder() + QStringLiteral("/maplog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"));
    const QStringList inOrder{"Loading font sets.",         "Loading miscellaneous sets...",
                              "Loading sound sets...",      "Loading actor templates...",
                              "Loading input sets...",      "Loading custom events...",
                              "Loading all interfaces."};
    // The search for each line starts after the one found before it, so the order counts while
    // other lines may stand between. A missing line leaves the position unchanged, and the rest
    // are still checked.
    qsizetype at = 0;
    for (const QString& expected : inOrder) {
        const qsizetype found = lines.indexOf(expected, at);
        EXPECT_GE(found, at) << expected.toStdString() << " in\n" << lines.join(u'\n').toStdString();
        if (found >= 0) at = found + 1;
    }
}

// The missing "unload" is the only difference from the same load with auto-close.
TEST_F(ProjectLoaderTest, WithoutAutoCloseTheListWindowStays) {
    Open(projects.a, false, false);
    EXPECT_EQ(window.calls, (std::vector<QString>{"render target", "busy", "end busy", "tree"}));
}

TEST_F(ProjectLoaderTest, ACorruptNumberedSetEndsTheLoadNamingTheFileInTheProjectFolder) {
    Open(projects.b);
    EXPECT_EQ(window.calls, Abandoned());
    // Fatal, because the checks below read the first message.
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              QStringLiteral("Could not load the following resource, as it is corrupt:\r\n\r\n") + projects.b +
                  QStringLiteral("/7.qso\r\n\r\nRemoving this file, and renaming other files appropriately, will "
                                 "resolve this issue."));
    // Only the start is compared; the reader's own description follows it.
    EXPECT_TRUE(window.messages[0].caption.startsWith(QStringLiteral("Error: "))) << window.messages[0].caption.toStdString();
    EXPECT_EQ(window.messages[0].icon, MessageIcon::Error);
    // Open had set the folder and the name, so these checks show that the failure path cleared
    // them.
    EXPECT_EQ(GameFolder, QString());
    EXPECT_EQ(GameName, QString());
    EXPECT_TRUE(MapEntries.empty());
    EXPECT_EQ(CrashMark(), QString());
    EXPECT_EQ(PanelKind, 0);
}

// The name has four digits, which puts it outside the numbered files, so its corrupt contents must
// not matter.
TEST_F(ProjectLoaderTest, ABrokenFileOutsideTheNumberingDoesNotStopTheLoad) {
    test::WriteFixtureFile(projects.a + QStringLiteral("/1234.qso"), test::CorruptSoundFileBytes());
    Open(projects.a);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.calls.back(), QStringLiteral("unload"));
}

// Where the load stops decides the calls. With fewer than four bytes there is no version, and the
// failure comes before the render target and the busy state. With a readable version both have
// been started by the time the settings fail.
TEST_F(ProjectLoaderTest, AStateThatCannotBeReadEndsWithABoxAndNoProjectOpen) {
    const Bytes state = test::StateFileBytes();
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<QString> calls;
    } cases[] = {
        // Nothing is prepared before the version is known.
        {"empty", {}, {"message", "restore", "close closing"}},
        {"cut in its version", Bytes{0x11, 0x22}, {"message", "restore", "close closing"}},
        {"cut in its settings", Bytes(state.begin(), state.begin() + std::ptrdiff_t(state.size() / 2)), Abandoned()},
        {"newer than the editor", WithVersion(state, 100712), Abandoned()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so calls of the previous pass do not count.
        window = RecordingLoaderWindow{};
        test::WriteFixtureFile(projects.a + QStringLiteral("/INTRO.QST"), c.bytes);
        Open(projects.a);
        EXPECT_EQ(window.calls, c.calls);
        ASSERT_EQ(window.messages.size(), 1u);
        // The reason after the folder differs from case to case and is not compared.
        EXPECT_TRUE(window.messages[0].text.startsWith(QStringLiteral("Could not open the project ") + projects.a))
            << window.messages[0].text.toStdString();
        EXPECT_EQ(window.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(GameFolder, QString());
        EXPECT_EQ(CrashMark(), QString());
    }
}

// A missing file ends earlier than an unreadable one: there is nothing to restore or close, only
// the message and the hidden tip, yet both project names are cleared.
TEST_F(ProjectLoaderTest, AMissingStateFileNamesTheFolderAndClearsTheProjectNames) {
    QFile::remove(projects.a + QStringLiteral("/INTRO.QST"));
    Open(projects.a);
    EXPECT_EQ(window.calls, (std::vector<QString>{"message", "hide tip"}));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              QStringLiteral("Could not load default state file properly.  Make sure INTRO.qst is located in ") +
                  projects.a + QStringLiteral("."));
    EXPECT_EQ(window.messages[0].caption, QStringLiteral("State File Error"));
    EXPECT_EQ(GameFolder, QString());
    EXPECT_EQ(GameName, QString());
    EXPECT_EQ(CrashMark(), QString()) << "no crash mark before the state is read";
}

TEST_F(ProjectLoaderTest, NoFolderIsAMissingStateFileEvenWhereTheWorkingFolderHasOne) {
    const QString working = QDir::currentPath();
    // Makes a plain relative INTRO.QST resolvable, so a loader that looked the name up without a
    // folder would find project A's state.
    ASSERT_TRUE(QDir::setCurrent(projects.a));
    session = std::make_unique<EditorSession>(QString());
    EditorProviders providers = session->OwnProviders();
    providers.views = &HeadlessViews();
    providers.media = &HeadlessMedia();
    ASSERT_EQ(session->Start(providers), std::vector<QString>{});
    LoadProject(false, true, window);
    // Put back before the checks, so later tests do not run inside the temporary folder.
    QDir::setCurrent(working);
    EXPECT_EQ(window.calls, (std::vector<QString>{"message", "hide tip"}));
    EXPECT_EQ(CrashMark(), QString());
}

// The two versions sit on either side of the limit: 100655 asks and 100656 does not.
TEST_F(ProjectLoaderTest, OnlyAStateOlderThanTheDialogsVersionAsksWhatsNew) {
    const Bytes state = test::StateFileBytes();
    const struct {
        int32_t version;
        bool asked;
    } cases[] = {{100655, true}, {100656, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        window = RecordingLoaderWindow{};
        test::WriteFixtureFile(projects.a + QStringLiteral("/INTRO.QST"), WithVersion(state, c.version));
        Open(projects.a);
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(window.calls.empty());
        // The question must be the first call of all, ahead of any preparation.
        EXPECT_EQ(window.calls.front() == QStringLiteral("what's new"), c.asked);
        if (c.asked) {
            // Declined: the tips panel hidden and nothing else done.
            EXPECT_EQ(window.calls, (std::vector<QString>{"what's new", "hide tip"}));
            // Declining does not close the project, so the folder set by the session remains,
            // unlike after a failed load.
            EXPECT_EQ(GameFolder, projects.a);
            EXPECT_EQ(CrashMark(), QString());
        }
    }
}

TEST_F(ProjectLoaderTest, AStateWrittenBackOpensAgainWithoutAByteChanged) {
    // A new project's state is always written back, at the current version.
    GameSettings.GenreKey = QStringLiteral("RPG Pro");
    Open(projects.a, true);
    ASSERT_EQ(window.calls, (std::vector<QString>{"render target", "busy", "end busy", "tree, new", "unload"}));
    // The version the editor writes; 100712 above is therefore the first one too new for it.
    EXPECT_EQ(PeekStateVersion(ReadAll(projects.a + QStringLiteral("/INTRO.QST"))), 100711);
    // Taken after the first load, so it includes the rewritten state and its backup.
    const std::map<QString, Bytes> first = FolderBytes(projects.a);

    // Ends the session and clears the globals, so the second open can only know what the files
    // tell it.
    session.reset();
    ResetAll();
    window = RecordingLoaderWindow{};
    Open(projects.a);
    EXPECT_EQ(window.calls, (std::vector<QString>{"render target", "busy", "end busy", "tree", "unload"}));
    // The genre chosen before the first open has to come from the written state now.
    EXPECT_EQ(GameSettings.GenreKey, QStringLiteral("RPG Pro"));
    // Compared as one truth value so that a failure does not print whole files. The map also holds
    // names, so an added or removed file counts as a difference.
    EXPECT_TRUE(FolderBytes(projects.a) == first) << "the second open wrote a file";
}

// The chosen genre must survive reading the template's state, which brings its own. The template's
// bytes move to the backup and the new state differs from them.
TEST_F(ProjectLoaderTest, ANewProjectKeepsItsChosenGenreAndWritesItsStateBack) {
    GameSettings.GenreKey = QStringLiteral("Platformer");
    const Bytes templateState = ReadAll(projects.a + QStringLiteral("/INTRO.QST"));
    Open(projects.a, true);
    EXPECT_EQ(window.calls, (std::vector<QString>{"render target", "busy", "end busy", "tree, new", "unload"}));
    EXPECT_EQ(GameSettings.GenreKey, QStringLiteral("Platformer"));
    // A platform game leaves the direction at 0, against a quarter turn in the other genres tested
    // here.
    EXPECT_EQ(ActorDefaults.Direction, 0.0f);
    EXPECT_EQ(ReadAll(projects.a + QStringLiteral("/INTRO.QST.BAK")), templateState);
    EXPECT_NE(ReadAll(projects.a + QStringLiteral("/INTRO.QST")), templateState);
}

TEST_F(ProjectLoaderTest, AFailureAfterTheSetsEndsWithABoxAndNoProjectOpen) {
    // The state of a new project cannot be written back.
    SetProjectFileWriter([](const QString&, std::span<const uint8_t>) { throw Error(-1, QStringLiteral("disk full")); });
    const Bytes state = ReadAll(projects.a + QStringLiteral("/INTRO.QST"));
    // Opened as new, because a current project that is merely opened is not written back and would
    // never reach the failing writer.
    Open(projects.a, true);
    // Even this late the failure gives the same calls as an unreadable state, since the write
    // happens before "end busy".
    EXPECT_EQ(window.calls, Abandoned());
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              QStringLiteral("Could not open the project ") + projects.a + QStringLiteral(":\r\n\r\ndisk full"));
    EXPECT_EQ(GameFolder, QString());
    EXPECT_EQ(CrashMark(), QString());
    // The failed write leaves the original state in place.
    EXPECT_EQ(ReadAll(projects.a + QStringLiteral("/INTRO.QST")), state);
}

TEST_F(ProjectLoaderTest, NewActorsFaceSouthOutsidePlatformGames) {
    // A leftover genre that would give direction 0. The project's own genre has to replace it
    // before the direction is chosen.
    GameSettings.GenreKey = QStringLiteral("Platformer");
    Open(projects.a);
    EXPECT_EQ(GameSettings.GenreKey, QStringLiteral("RPG Indie")) << "an opened project's own genre";
    // Half of pi, a quarter turn in radians.
    EXPECT_EQ(ActorDefaults.Direction, 1.5707964f);
}

// A name counts as numbered when it is one to three digits followed by a dot, even with nothing
// after the dot. Four digits, a leading letter or a plain word get the general text, which carries
// the description itself. For numbered files the description goes into the caption with number -1,
// while number 5 leaves a bare "Error".
TEST(SetLoadingFailureBox, NumberedFilesAreNamedAsCorruptAndOthersToldAsTheyAre) {
    // Set by hand, as this test has no session; it is cleared at the end because the variable is
    // global.
    GameFolder = QStringLiteral("/games/B");
    const QString corrupt = QStringLiteral(
        "Could not load the following resource, as it is corrupt:\r\n\r\n/games/B/%1\r\n\r\nRemoving this file, "
        "and renaming other files appropriately, will resolve this issue.");
    const struct {
        int32_t number;
        const char* file;
        QString text;
        QString caption;
    } cases[] = {
        {-1, "7.qso", corrupt.arg("7.qso"), "Error: bad length"},
        {5, "12.qit", corrupt.arg("12.qit"), "Error"},
        {-1, "999.", corrupt.arg("999."), "Error: bad length"},
        {-1, "1234.qso", "Could not load the resources of the project (1234.qso):\r\n\r\nbad length", "Error"},
        {-1, "Linking", "Could not load the resources of the project (Linking):\r\n\r\nbad length", "Error"},
        {-1, "a7.qso", "Could not load the resources of the project (a7.qso):\r\n\r\nbad length", "Error"},
        {-1, "", "Could not load the resources of the project:\r\n\r\nbad length", "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const LoadFailureBox box = SetLoadingFailureBox(c.number, QStringLiteral("bad length"), QString::fromLatin1(c.file));
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
    }
    GameFolder.clear();
}

TEST(PeekStateVersion, TheFirstLongOrAnErrorForFewerThanFourBytes) {
    // Lowest byte first: 0x0001896F is 100719. The fifth byte is ignored.
    EXPECT_EQ(PeekStateVersion(Bytes{0x6F, 0x89, 0x01, 0x00, 0xFF}), 100719);
    // The value is signed, so four bytes of 0xFF read as -1 and are not an error.
    EXPECT_EQ(PeekStateVersion(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), -1);
    // Sizes 0 to 3, each filled with ones, are too short to hold a version.
    for (size_t size = 0; size < 4; ++size) EXPECT_THROW(PeekStateVersion(Bytes(size, 1)), Error) << size;
}

}  // namespace
}  // namespace tk
