// The editor's engine: started as the editor over a project folder with no
// port missing, refused while a provider is left out, put back when it
// ends, and the host's boxes and questions answered by the editor's windows
// through the engine code that asks them.

#include "editor/project/editor_session.h"

#include "editor/project/editor_paths.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/fields.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/ports.h"
#include "engine/load/load_order.h"
#include "engine/io/image_operations.h"
#include "engine/load/map_loading.h"
#include "engine/model/game_map.h"
#include "engine/model/script_state.h"
#include "engine/objects/start_engine.h"
#include "engine/render/direct3d.h"
#include "engine/session/globals.h"
#include "engine/world/editor_views.h"
#include "engine/world/game_loop.h"
#include "platform/gfx/opengl.h"
#include "support/system_script_run.h"
#include "support/headless_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tk {
namespace {

using test::HeadlessMedia;
using test::HeadlessViews;

// Windows that answer from a script and keep what they were asked, in order.
class ScriptedWindows final : public EditorWindows {
public:
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        calls.push_back(QStringLiteral("message"));
        messages.push_back({text, caption, icon});
    }
    bool AskYesNo(const QString& question) override {
        calls.push_back(QStringLiteral("yes/no"));
        questions.push_back(question);
        return yes;
    }
    SlowScriptAnswer AskSlowScript(const QString& text, const QString& caption) override {
        calls.push_back(QStringLiteral("slow script"));
        questions.push_back(caption + u'|' + text);
        return slowScript;
    }
    void ShowBusyPointer() override { calls.push_back(QStringLiteral("busy")); }
    void RestorePointer() override { calls.push_back(QStringLiteral("restore")); }
    void ResetPanelKind() override { calls.push_back(QStringLiteral("panel")); }

    struct Message {
        QString text;
        QString caption;
        MessageIcon icon;
    };
    bool yes = false;
    SlowScriptAnswer slowScript = SlowScriptAnswer::Ignore;
    std::vector<QString> calls;
    std::vector<QString> questions;
    std::vector<Message> messages;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class EditorSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
    }
    void TearDown() override {
        SetEditorShareFolder({});
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
    }

    // The session's own providers, views and a headless media platform.
    static EditorProviders Complete(EditorSession& session) {
        EditorProviders providers = session.OwnProviders();
        providers.views = &HeadlessViews();
        providers.media = &HeadlessMedia();
        return providers;
    }

    QTemporaryDir folder;
};

TEST_F(EditorSessionTest, StartsAsTheEditorOverTheProjectFolderWithNoPortMissing) {
    WriteFile(folder.filePath(QStringLiteral("Intro.qst")), QByteArrayLiteral("first project"));
    CurrentHost = HostProgram::Player;
    EditorSession session(folder.path());
    ASSERT_EQ(session.Start(Complete(session)), std::vector<QString>{});
    EXPECT_TRUE(session.Running());
    EXPECT_EQ(MissingPorts(), std::vector<QString>{});
    EXPECT_EQ(CurrentHost, HostProgram::Editor);
    EXPECT_EQ(GameFolder, folder.path());
    EXPECT_EQ(&Host(), &session.OwnHost());
    // The project's loose files, found in any letter case.
    const std::optional<Bytes> read = GameFiles().ReadFile(QStringLiteral("INTRO.QST"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(read->data()), qsizetype(read->size())),
              QByteArrayLiteral("first project"));
    // FreeImage's operations, not the form that only raises.
    ImageOperations* images = ReaderImageOperations();
    ASSERT_NE(images, nullptr);
    const ImagePtr image = images->NewBitmap(3, 5, 32, 0x11223344);
    ASSERT_NE(image, nullptr);
    int32_t width = 0, height = 0;
    images->GetBitmapSize(*image, width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 5);
}

TEST_F(EditorSessionTest, EndingPutsThePortsBackForTheNextSession) {
    QTemporaryDir second;
    ASSERT_TRUE(second.isValid());
    WriteFile(folder.filePath(QStringLiteral("only-first.txt")), QByteArrayLiteral("1"));
    WriteFile(second.filePath(QStringLiteral("only-second.txt")), QByteArrayLiteral("2"));
    {
        EditorSession first(folder.path());
        ASSERT_EQ(first.Start(Complete(first)), std::vector<QString>{});
        first.End();
        EXPECT_FALSE(first.Running());
        EXPECT_EQ(InstalledPorts().host, nullptr);
        EXPECT_EQ(InstalledPorts().gameFiles, nullptr);
        EXPECT_EQ(InstalledPorts().imageOperations, nullptr);
        EXPECT_EQ(InstalledPorts().media, nullptr);
        EXPECT_EQ(InstalledPorts().script, nullptr) << "the engine's own go too";
        // A second end does nothing.
        first.End();
        ASSERT_EQ(first.Start(Complete(first)), std::vector<QString>{});
    }
    // The destructor ended the running session.
    EXPECT_EQ(InstalledPorts().host, nullptr);

    EditorSession next(second.path());
    ASSERT_EQ(next.Start(Complete(next)), std::vector<QString>{});
    EXPECT_EQ(&Host(), &next.OwnHost());
    EXPECT_EQ(GameFolder, second.path());
    EXPECT_TRUE(GameFiles().ReadFile(QStringLiteral("only-second.txt")).has_value());
    EXPECT_FALSE(GameFiles().ReadFile(QStringLiteral("only-first.txt")).has_value());
}

TEST_F(EditorSessionTest, AProjectWithoutFontsGetsTheTemplateFontsOfTheInstallLayout) {
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    SetEditorShareFolder(share.path());
    const QString copy = share.filePath(QStringLiteral("Template/Base/Copy"));
    ASSERT_TRUE(QDir().mkpath(copy));
    const QString sourceFonts = QStringLiteral(TK_SHARE_FOLDER "/Template/Base/Copy/");
    for (const char* name : {"0.qfo", "1.qfo"})
        ASSERT_TRUE(QFile::copy(sourceFonts + QLatin1String(name), copy + QLatin1Char('/') + QLatin1String(name)));
    EditorSession session(folder.path());
    ASSERT_EQ(session.Start(Complete(session)), std::vector<QString>{});
    LoadFontSets();
    for (const char* name : {"0.qfo", "1.qfo"}) {
        QFile made(folder.filePath(QLatin1String(name)));
        QFile original(copy + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly)) << name;
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(made.readAll(), original.readAll()) << name;
    }
}

TEST_F(EditorSessionTest, ARefusedStartNamesEachProviderLeftOut) {
    const struct {
        const char* name;
        std::function<void(EditorProviders&)> leaveOut;
        std::vector<QString> missing;
    } cases[] = {
        {"host", [](EditorProviders& p) { p.host = nullptr; }, {"host"}},
        {"editor views", [](EditorProviders& p) { p.views = nullptr; }, {"editor views"}},
        {"image operations", [](EditorProviders& p) { p.imageOperations = nullptr; }, {"image operations"}},
        {"game files", [](EditorProviders& p) { p.gameFiles = nullptr; }, {"game files"}},
        {"media platform", [](EditorProviders& p) { p.media = nullptr; }, {"media platform"}},
        {"library graphics", [](EditorProviders& p) { p.libraryGraphics = nullptr; }, {"library graphics"}},
        // The table's order: the game files right after the host.
        {"host and game files",
         [](EditorProviders& p) {
             p.host = nullptr;
             p.gameFiles = nullptr;
             p.imageOperations = nullptr;
         },
         {"host", "game files", "image operations"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSession session(folder.path());
        EditorProviders providers = Complete(session);
        c.leaveOut(providers);
        const std::vector<QString> missing = session.Start(providers);
        EXPECT_EQ(missing, c.missing);
        EXPECT_FALSE(session.Running());
        // Nothing half started stays installed.
        EXPECT_EQ(InstalledPorts().host, nullptr);
        EXPECT_EQ(InstalledPorts().script, nullptr);
    }
    EditorSession session(folder.path());
    EditorProviders providers = Complete(session);
    providers.imageOperations = nullptr;
    EXPECT_EQ(StartRefusal(session.Start(providers)),
              QStringLiteral("The engine cannot start: no provider for image operations."));
    // The session's own providers lack only what the views give.
    EXPECT_EQ(session.Start(session.OwnProviders()), (std::vector<QString>{"editor views", "media platform"}));
}

// A started session whose host answers through scripted windows.
class EditorHostTest : public EditorSessionTest {
protected:
    void SetUp() override {
        EditorSessionTest::SetUp();
        session = std::make_unique<EditorSession>(folder.path());
        ASSERT_EQ(session->Start(Complete(*session)), std::vector<QString>{});
        session->OwnHost().SetWindows(&windows);
    }
    void TearDown() override {
        session.reset();
        EditorSessionTest::TearDown();
    }

    ScriptedWindows windows;
    std::unique_ptr<EditorSession> session;
};

// A map file as the editor writes it, stored with another version.
Bytes MapFileOfVersion(int32_t version) {
    GameMap map;
    map.DisplayName = QStringLiteral("Harbour of Vell");
    Bytes file = BuildMapFile(map);
    for (int i = 0; i < 4; ++i) file[size_t(i)] = uint8_t(uint32_t(version) >> (8 * i));
    return file;
}

TEST_F(EditorHostTest, AMapOfAnotherVersionIsReadWhenTheWindowsAnswerYes) {
    const QString newer = QStringLiteral(
        "Newer version of Tessark required to view and edit this map.\r\n  Current: 100711\r\n  Required: 100712"
        "\r\n\r\nWould you like Tessark to try to open the map anyway?  This could cause this program to stop "
        "responding.");
    const struct {
        const char* name;
        int32_t version;
        bool windowsSet;
        bool yes;
        bool read;
        std::vector<QString> calls;
    } cases[] = {
        {"CurrentIsNotAsked", FormatVersion, true, false, true, {"busy", "restore"}},
        {"FirstNewerAskedYes", 100712, true, true, true, {"busy", "yes/no", "restore"}},
        {"FirstNewerAskedNo", 100712, true, false, false, {"busy", "yes/no", "panel", "restore"}},
        {"LastOlderAskedNo", 100299, true, false, false, {"busy", "yes/no", "panel", "restore"}},
        {"NoWindowsAnswerNo", 100712, false, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows = ScriptedWindows();
        windows.yes = c.yes;
        session->OwnHost().SetWindows(c.windowsSet ? &windows : nullptr);
        QuitRequest = false;
        const int32_t before = Maps.UpperBound();
        ReadMap(MapFileOfVersion(c.version), QStringLiteral("harbour"), -1, false);
        EXPECT_EQ(windows.calls, c.calls);
        EXPECT_EQ(Maps.UpperBound(), c.read ? before + 1 : before);
        if (c.read) {
            EXPECT_EQ(Maps[Maps.UpperBound()].DisplayName, QStringLiteral("Harbour of Vell"));
        }
        EXPECT_EQ(QuitRequest, !c.read) << "a declined map ends the panel's loop";
    }
    // The oldest readable version is read without a question (a file of
    // today's layout fails as that version), and the pointer comes back.
    windows = ScriptedWindows();
    session->OwnHost().SetWindows(&windows);
    QuitRequest = false;
    EXPECT_THROW(ReadMap(MapFileOfVersion(100300), QStringLiteral("harbour"), -1, false), Error);
    EXPECT_EQ(windows.calls, (std::vector<QString>{"busy", "restore"}));
    EXPECT_FALSE(QuitRequest);
    // The question the first newer version asked.
    windows = ScriptedWindows();
    ReadMap(MapFileOfVersion(100712), QStringLiteral("harbour"), -1, false);
    ASSERT_EQ(windows.questions.size(), 1u);
    EXPECT_EQ(windows.questions[0], newer);
    windows = ScriptedWindows();
    ReadMap(MapFileOfVersion(100299), QStringLiteral("harbour"), -1, false);
    ASSERT_EQ(windows.questions.size(), 1u);
    EXPECT_TRUE(windows.questions[0].startsWith(QStringLiteral("Older version of Tessark required")));
    EXPECT_TRUE(windows.questions[0].contains(QStringLiteral("Required: 100299\r\n")));
}

TEST_F(EditorHostTest, TheLoopsErrorBoxesReachTheWindows) {
    ReportLoopError(453);
    ReportLoopError(91);
    ASSERT_EQ(windows.messages.size(), 2u);
    EXPECT_EQ(windows.messages[0].caption, QStringLiteral("DLL Error"));
    EXPECT_EQ(windows.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(windows.messages[0].text.startsWith(QStringLiteral("Your system contains an old version of a DLL.")));
    EXPECT_EQ(windows.messages[1].caption, QStringLiteral("Critical Error #91"));
    EXPECT_EQ(windows.messages[1].icon, MessageIcon::Error);
    EXPECT_EQ(windows.calls, (std::vector<QString>{"message", "message"}));

    // Without windows nothing is shown, and nothing fails.
    session->OwnHost().SetWindows(nullptr);
    ReportLoopError(91);
    EXPECT_EQ(windows.messages.size(), 2u);
}

TEST_F(EditorHostTest, TheLoopGuardAsksTheWindowsInTheEditor) {
    const struct {
        const char* name;
        bool windowsSet;
        SlowScriptAnswer answer;
        bool finished;
        bool quit;
    } cases[] = {
        {"AbortStopsAndQuits", true, SlowScriptAnswer::Abort, false, true},
        {"RetryRunsOnToTheEnd", true, SlowScriptAnswer::Retry, true, false},
        {"IgnoreStops", true, SlowScriptAnswer::Ignore, false, false},
        {"NoWindowsIgnore", false, SlowScriptAnswer::Retry, false, false},
    };
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    GameUserFolder = user.path();
    // The editor runs scripts only inside a play it hosts.
    PlayingFlag = true;
    SetTickCountOverride(50000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows = ScriptedWindows();
        windows.slowScript = c.answer;
        session->OwnHost().SetWindows(c.windowsSet ? &windows : nullptr);
        QuitRequest = false;
        GuardTripped = false;
        // The script began past the guard's limit.
        GuardStartTick = 50000 - 3001;
        testing::RunSystemScriptText(
            QStringLiteral("STATIC done|LOCAL i|:top|SET i = i + 1|IF i < 2000|GOTO top|ENDIF|SET done = 7"));
        const EventScript& script = GlobalScripts[testing::SpareSystemSlot];
        const bool finished = !script.StaticVariables.empty() && script.StaticVariables[0].Value.asLong() == 7;
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(QuitRequest, c.quit);
        if (c.windowsSet) {
            ASSERT_EQ(windows.questions.size(), 1u);
            EXPECT_EQ(windows.questions[0], QStringLiteral("Slow Script|A script seems to be running in an infinite "
                                                           "loop. Would you like to continue?"));
        } else {
            EXPECT_TRUE(windows.questions.empty());
        }
    }
}

TEST_F(EditorHostTest, PumpingRunsWhatIsPendingInQt) {
    // Without an application object there is nothing to pump.
    Host().PumpEvents();
    int argc = 1;
    char name[] = "tests_editor_core";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    int ran = 0;
    QMetaObject::invokeMethod(&application, [&ran] { ++ran; }, Qt::QueuedConnection);
    EXPECT_EQ(ran, 0);
    Host().PumpEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Host().IsDisplayWindowed()) << "the guard's question is asked in the editor";
}

}  // namespace
}  // namespace tk
