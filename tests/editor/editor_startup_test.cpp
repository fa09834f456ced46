// The editor's start-up: its named steps in order, the steps of other
// modules run under their own names, the devices with the software retry,
// sound or none, spelling or none, the crash question and the count of
// starts, and the "Critical Error : " box of a failed step.

#include "editor/shell/editor_startup.h"

#include "editor/project/editor_addresses.h"
#include "editor/project/editor_audio.h"
#include "editor/project/editor_instance.h"
#include "editor/project/editor_paths.h"
#include "editor/project/spell_checker.h"
#include "editor/shell/editor_media.h"
#include "editor_test_support.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/io/ini.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/input/input_devices.h"
#include "platform/gfx/opengl.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/session/session_provider.h"

#include <QAbstractButton>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tk {
namespace {

// The expected order for a start with sound. Compared with the list below it has five more names,
// from "BASS GetInfo" to "BASS 3D", which gives 29 against 24.
const QStringList NamesWithSound{
    "Starting Log", "Loading Options", "XMLing Form", "Specials", "Scripting", "DX", "D3D", "DI", "Init DirectX",
    "BASS Config", "Language", "Math Init", "Fonts", "Resources", "Sound", "BASS GetInfo",
    "BASS PluginLoad basswv.dll", "BASS MIDI FontInit", "BASS MIDI StreamSetFonts", "BASS 3D", "Symbols", "Juke",
    "Genres", "ScriptOnly", "ToolTip", "Show", "Window State", "Bug", "Runs"};
// "BASS Config" and "Sound" stay in this list because they run before it is known whether a device
// opens.
const QStringList NamesWithoutSound{
    "Starting Log", "Loading Options", "XMLing Form", "Specials", "Scripting", "DX", "D3D", "DI", "Init DirectX",
    "BASS Config", "Language", "Math Init", "Fonts", "Resources", "Sound", "Symbols", "Juke", "Genres", "ScriptOnly",
    "ToolTip", "Show", "Window State", "Bug", "Runs"};

// One call of showMessage, kept so that a test can check icon, title and text after the start has
// returned.
struct Box {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Opens a loopback device for the attempt at `opensAt` (none: -1).
AudioOpener OpensAt(int opensAt, std::shared_ptr<int> attempts = std::make_shared<int>(0)) {
    // The count goes up on refused attempts too. With opensAt 1, attempt 0 gets null and attempt 1
    // gets the device. The count is shared, so copies of the opener continue the same numbering
    // and a test holding the pointer can read the total.
    return [opensAt, attempts](const audio::DeviceOptions& options) -> std::unique_ptr<audio::Device> {
        if ((*attempts)++ != opensAt) return nullptr;
        // Works on a copy because the options arrive as const; everything else the start-up asked
        // for is kept.
        audio::DeviceOptions loopback = options;
        loopback.loopback = true;
        return audio::Device::Open(loopback);
    };
}

// Runs the real start-up with its outside contacts replaced: boxes and questions are recorded
// instead of shown, audio comes from OpensAt, and the settings, log and dictionary lie in
// temporary folders. A test changes steps, services or the settings file first, calls Start, then
// reads the recorded members.
class EditorStartup : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ASSERT_TRUE(layout_.isValid() && system_.isValid());
        SetEditorShareFolder(layout_.path());
        // An empty folder, so a dictionary installed on the machine cannot stand in for the one
        // that RemoveDictionary deletes.
        SystemDictionaryFolder = system_.path();
        WriteDictionary();
        UseMedia(media_.Platform());

        services.showMessage = [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
            boxes.push_back({icon, title, text});
        };
        services.askYesNo = [this](const QString& title, const QString& text) {
            questions.push_back(title + u'|' + text);
            return answerYes;
        };
        // By default the first attempt succeeds, so tests that say nothing about audio run with
        // sound.
        services.openAudio = OpensAt(0);
        // Passes on to the real InitDevices, so the default start builds its render and input
        // devices through the installed media platform.
        services.initDevices = [](gfx::WindowHandle window, bool withInput) { return InitDevices(window, withInput); };
        services.windowHandle = [this](QWidget* window) { return media_.HandleOf(window); };
        services.stepStarted = [this](const QString& name) { phases.push_back(name); };
        // Copies the game's folder and name at the moment of the call, because the start-up has
        // emptied both globals by the time it returns.
        steps.openBugReport = [this](QWidget* owner) {
            reportOwner = owner;
            reportFolder = GameFolder;
            reportName = GameName;
        };
        // Reads the count while the start-up is still running, which shows whether it was already
        // written when the project list opens.
        steps.openProjectList = [this] { runsAtProjectList = Setting(QStringLiteral("Runs")); };
    }
    void TearDown() override {
        // A successful start leaves the log open, and its file lies in the temporary home, so it
        // is closed before anything else is undone. The base class comes last because it restores
        // the real HOME.
        CloseLog();
        SpellingGlobals::Reset();
        EditorAudioGlobals::Reset();
        SessionGlobals::ResetAll();
        // Takes the fixture's media platform and session out of the ports before those members are
        // destroyed.
        InstallPorts({});
        SetEditorShareFolder({});
        TemporaryHome::TearDown();
    }

    // The media platform in force, with the session's run log: what the
    // editor's engine has installed before its window loads.
    void UseMedia(const MediaPlatform& media) {
        EnginePorts ports;
        ports.media = &media;
        ports.session = &session_;
        InstallPorts(ports);
    }
    const MediaPlatform& Media() const { return media_.Platform(); }

    void WriteDictionary() {
        // The smallest dictionary that opens: an affix file naming the encoding, and a word list
        // whose first line is the number of words. Both files are flushed when their QFile objects
        // go out of scope.
        const QString folder = layout_.path() + QStringLiteral("/Dictionary");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile affix(folder + QStringLiteral("/en_US.aff"));
        ASSERT_TRUE(affix.open(QIODevice::WriteOnly));
        affix.write("SET UTF-8\n");
        QFile dic(folder + QStringLiteral("/en_US.dic"));
        ASSERT_TRUE(dic.open(QIODevice::WriteOnly));
        dic.write("1\nlantern\n");
    }
    void RemoveDictionary() { QDir(layout_.path() + QStringLiteral("/Dictionary")).removeRecursively(); }

    // The fallback text keeps a missing key apart from one that is present but empty.
    static QString Setting(const QString& key) {
        return ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), key, QStringLiteral("<none>"));
    }
    static void Set(const QString& key, const QString& value) {
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), key, value));
    }

    // Reads steps and services at the time of the call, so changes made in a test after SetUp take
    // effect.
    bool Start() { return RunEditorStartup(&window, steps, services); }

    QMainWindow window;
    StartupSteps steps;
    StartupServices services;
    std::vector<Box> boxes;
    QStringList questions;
    QStringList phases;
    bool answerYes = false;
    QWidget* reportOwner = nullptr;
    // A marker that no real folder equals, so a report opened with an empty folder would still be
    // noticed.
    QString reportFolder = QStringLiteral("<not opened>"), reportName;
    QString runsAtProjectList;

private:
    QTemporaryDir layout_, system_;
    EditorMedia media_;
    SessionProvider session_;
};

// A fresh home has neither a crash mark nor a count, so there is nothing to ask about and the
// count goes from missing to 1.
TEST_F(EditorStartup, AFirstStartOpensTheLogAsksNothingAndCountsOneRun) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(QFile::exists(GetUserFolder() + QStringLiteral("/mapstartup.txt")));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(reportFolder, QStringLiteral("<not opened>"));
    EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("1"));
    EXPECT_EQ(runsAtProjectList, QStringLiteral("1")) << "the project list comes last";
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(IsLogOpen()) << "the start-up log stays open for what follows";
}

TEST_F(EditorStartup, TheLogReceivesTheDevicesLines) {
    ASSERT_TRUE(Start());
    // The start-up keeps the log open, so it is closed here to have its lines on disk before the
    // file is read.
    CloseLog();
    QFile log(StartupLogPath());
    // Opened without text mode, so the line ends are compared byte for byte as CR LF.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("Preparing keyboard input.\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("Prepare device.\r\n"));
}

// Compares three views of the same order: the names reported through stepStarted, the list from
// StartupStepNames, and LoopPhase, which still holds the last name after the start.
TEST_F(EditorStartup, EveryStepStoresItsNameInOrder) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(phases, NamesWithSound);
    EXPECT_EQ(StartupStepNames(true), NamesWithSound);
    EXPECT_EQ(LoopPhase, QStringLiteral("Runs"));
}

TEST_F(EditorStartup, WithoutAnAudioDeviceTheAudioStepsAreLeftOut) {
    // With 2, two attempts fail and the third opens a device, yet sound stays off. With -1 nothing
    // opens at all. Both must skip the same five steps and still start.
    for (int opensAt : {2, -1}) {
        SCOPED_TRACE(opensAt);
        // A second start in one test needs the first one's state gone: session state and recorded
        // names here, render state at the end of the round.
        SessionGlobals::Reset();
        phases.clear();
        services.openAudio = OpensAt(opensAt);
        ASSERT_TRUE(Start());
        EXPECT_FALSE(SoundEnabled);
        EXPECT_EQ(phases, NamesWithoutSound);
        EXPECT_EQ(AudioDevice() != nullptr, opensAt == 2) << "the null output";
        RenderGlobals::ResetAll();
    }
    EXPECT_EQ(StartupStepNames(false), NamesWithoutSound);
}

// Sound survives one refusal, but 3D sound does not. The "BASS 3D" step is still passed through,
// so the names are those of a full start.
TEST_F(EditorStartup, TheSecondAudioAttemptStillEnablesSound) {
    auto attempts = std::make_shared<int>(0);
    services.openAudio = OpensAt(1, attempts);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(SoundEnabled);
    EXPECT_EQ(*attempts, 2);
    EXPECT_FALSE(Sound3D());
    EXPECT_EQ(phases, NamesWithSound);
}

TEST_F(EditorStartup, TheOtherModulesStepsRunUnderTheirOwnNames) {
    QStringList seen;
    // Builds a step that writes down its own label and the value of LoopPhase when it runs, not
    // when it is made. This shows that the name is stored before the step is called.
    const auto note = [&seen](const char* step) {
        return [&seen, step] { seen << QString::fromLatin1(step) + u'=' + LoopPhase; };
    };
    steps.loadOptions = note("options");
    steps.translateWindow = note("translate");
    steps.specials = note("specials");
    steps.defaultRecords = note("records");
    steps.fonts = note("fonts");
    steps.resources = note("resources");
    steps.juke = note("juke");
    steps.genres = note("genres");
    steps.toolTip = note("tooltip");
    steps.openProjectList = note("projects");
    ASSERT_TRUE(Start());
    // Labels and names differ where a step runs inside another's phase: the default records run
    // under "Scripting". The project list has no name of its own and still sees "Runs".
    EXPECT_EQ(seen, (QStringList{"options=Loading Options", "translate=XMLing Form", "specials=Specials",
                                 "records=Scripting", "fonts=Fonts", "resources=Resources", "juke=Juke",
                                 "genres=Genres", "tooltip=ToolTip", "projects=Runs"}));
}

TEST_F(EditorStartup, TheEnginesStateIsSetForTheEditor) {
    // These values all differ from the ones expected below, so the checks pass only if the
    // start-up writes them: the grid goes from 32 to 16, the minimum ceiling from 64 to 256, the
    // device kind from 2 to 1.
    EditorAudioVolumes = {0.25f, 0.5f, 0.75f};
    GameSettings.GridCellSize = 32;
    GameSettings.MinimumCeiling = 64;
    Windowed = false;
    DeviceKind = 2;
    ASSERT_TRUE(Start());
    EXPECT_EQ(EditorAudioVolumes, (EditorVolumes{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(GameSettings.GridCellSize, 16);
    EXPECT_EQ(GameSettings.MinimumCeiling, 256);
    EXPECT_TRUE(Windowed);
    EXPECT_EQ(DeviceKind, 1);
    EXPECT_NE(RenderDevice, nullptr);
    EXPECT_NE(DirectInput, nullptr);
    // Symbol 0 and the empty name belong together in both directions once the symbols step has
    // run.
    EXPECT_EQ(SymbolName(0), QString());
    EXPECT_EQ(InternSymbol(QStringView()), 0);
    EXPECT_TRUE(SoundEnabled);
    EXPECT_TRUE(Sound3D());
    // The word comes from the list that WriteDictionary made, so this shows that the start-up
    // opened the dictionary in the share folder.
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("lantern")));
}

// Device kind 1 is tried first and kind 2 only after a failure; a second failure ends the start
// without a box from the start-up itself.
TEST_F(EditorStartup, TheDeviceIsRetriedOnTheSoftwareRasteriser) {
    struct Case {
        std::vector<bool> answers;
        std::vector<int32_t> kinds;
        bool started;
    };
    // Each case gives the answers in turn, the kinds expected to be tried, and the result. For
    // {false, true}, kind 1 fails, kind 2 succeeds and the editor starts.
    const Case cases[] = {{{true}, {1}, true}, {{false, true}, {1, 2}, true}, {{false, false}, {1, 2}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds.size());
        std::vector<int32_t> kinds;
        std::vector<gfx::WindowHandle> handles;
        // Records DeviceKind as it stands during the call, then answers with the entry for this
        // attempt: after the first push the size is 1, so answers[0] is returned.
        services.initDevices = [&](gfx::WindowHandle window, bool withInput) {
            EXPECT_TRUE(withInput);
            handles.push_back(window);
            kinds.push_back(DeviceKind);
            return c.answers[kinds.size() - 1];
        };
        boxes.clear();
        // An earlier round may have shown the window, which would make the visibility check below
        // meaningless.
        window.hide();
        EXPECT_EQ(Start(), c.started);
        EXPECT_EQ(kinds, c.kinds);
        // The handle is the widget's own address, so both attempts must have been given the
        // editor's window.
        for (gfx::WindowHandle handle : handles) EXPECT_EQ(handle, reinterpret_cast<gfx::WindowHandle>(&window));
        EXPECT_TRUE(boxes.empty()) << "the device reports its own failure";
        EXPECT_EQ(window.isVisible(), c.started);
        SessionGlobals::ResetAll();
        // Installs the fixture's ports again after the reset, so the next round starts from the
        // same platform.
        UseMedia(Media());
    }
}

TEST_F(EditorStartup, MissingGraphicsOrInputObjectsShowTheirBoxAndEnd) {
    // Three platforms that fail one step later each time: no graphics factory at all, a factory
    // that returns null, and working headless graphics without an input factory.
    MediaPlatform noGraphics;
    MediaPlatform nullGraphics;
    nullGraphics.createGraphics = [] { return std::unique_ptr<gfx::Graphics>(); };
    MediaPlatform noInput;
    noInput.createGraphics = [] { return gfx::MakeOpenGlGraphics(std::make_shared<gfx::HeadlessPlatform>()); };
    struct Case {
        const MediaPlatform* media;
        QString title;
        QString phase;
    };
    const Case cases[] = {
        {&noGraphics, QStringLiteral("Graphics Initialization Error 91"), QStringLiteral("DX")},
        {&nullGraphics, QStringLiteral("OpenGL Initialization Error %1").arg(int32_t(gfx::ErrNotAvailable)),
         QStringLiteral("D3D")},
        {&noInput, QStringLiteral("Input Initialization Error 91"), QStringLiteral("DI")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase.toStdString());
        UseMedia(*c.media);
        boxes.clear();
        phases.clear();
        EXPECT_FALSE(Start());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes[0].title, c.title);
        // Only the two graphics failures have to mention the required OpenGL version; the input
        // case is let through by its phase.
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("OpenGL 3.3")) || c.phase == QStringLiteral("DI"));
        // A name is reported before its step runs, so the last one recorded is the step that
        // failed.
        EXPECT_EQ(phases.last(), c.phase);
        EXPECT_FALSE(window.isVisible());
        SessionGlobals::ResetAll();
    }
}

// An exception from a step ends the start. The box names the step and carries the error's number,
// or -1 for a standard exception without one; the exception's own message does not appear in the
// text.
TEST_F(EditorStartup, AFailedStepShowsTheCriticalErrorBoxNamingIt) {
    struct Case {
        // A pointer to member, so the table can say which step to replace and the loop can assign
        // to it.
        std::function<void()> StartupSteps::*step;
        std::function<void()> fail;
        QString phase;
        int32_t number;
        QString forum;
    };
    const Case cases[] = {
        {&StartupSteps::fonts, [] { throw Error(53, QStringLiteral("File not found")); }, QStringLiteral("Fonts"), 53,
         QString()},
        {&StartupSteps::genres, [] { throw std::runtime_error("out of room"); }, QStringLiteral("Genres"), -1,
         QStringLiteral("https://forum.example.org/tessark")},
        {&StartupSteps::loadOptions, [] { throw Error(-2, QStringLiteral("nested")); },
         QStringLiteral("Loading Options"), -2, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase.toStdString());
        // Written in every round, also when empty, so the forum address of the second case does
        // not carry over into the third.
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"), AddressKey(EditorAddress::Forum),
                                   c.forum));
        // A copy takes the failing step, which leaves the fixture's steps intact for the next
        // round.
        StartupSteps failing = steps;
        failing.*c.step = c.fail;
        bool laterRan = false;
        // The tool tip step comes after all three failing steps, so it must not run in any round.
        failing.toolTip = [&laterRan] { laterRan = true; };
        boxes.clear();
        EXPECT_FALSE(RunEditorStartup(&window, failing, services));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Critical Error : %1").arg(c.number));
        // The closing words depend on the forum setting: with no address the sentence ends at
        // "forums.", otherwise the address follows.
        const QString ending = c.forum.isEmpty() ? QStringLiteral("forums.") : QStringLiteral("forums at ") + c.forum;
        EXPECT_EQ(boxes[0].text, QStringLiteral("Failed to initialize Tessark while performing action: ") + c.phase +
                                     QStringLiteral("\n\nPlease take a screenshot of this and report this problem on "
                                                    "our ") +
                                     ending);
        EXPECT_FALSE(laterRan);
        EXPECT_FALSE(window.isVisible());
        // Counting is the last named step, so a start that fails earlier leaves the key unwritten.
        EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("<none>"));
        SessionGlobals::ResetAll();
        UseMedia(Media());
    }
}

// Unlike a step that throws, a missing dictionary is only reported: the checker stays closed, the
// window opens and the run is counted.
TEST_F(EditorStartup, AMissingDictionaryShowsItsBoxAndStartUpGoesOn) {
    RemoveDictionary();
    ASSERT_TRUE(Start());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("The spelling library doesn't seem to be working correctly. Try re-installing Tessark."));
    EXPECT_FALSE(SpellChecker.IsOpen());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("1"));
}

// The mark may belong to the editor that is still running, so it is no proof of a crash. No
// question is asked and the count simply goes from 5 to 6.
TEST_F(EditorStartup, ACrashMarkOfAnotherRunningEditorAsksNothing) {
    Set(QStringLiteral("Crash"), QStringLiteral("/home/ann/My Qel Games/Quest"));
    Set(QStringLiteral("Runs"), QStringLiteral("5"));
    // Has to exist before self, so that it holds the lock and self finds it taken.
    EditorInstance other;
    ASSERT_TRUE(other.HoldsLock());
    EditorInstance self;
    services.anotherInstanceRunning = self.AnotherInstanceRunning();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("6"));
}

TEST_F(EditorStartup, ACrashMarkOfThisEditorsPastAsksAndYesOpensTheReport) {
    Set(QStringLiteral("Crash"), QStringLiteral("/home/ann/My Qel Games/Quest"));
    Set(QStringLiteral("Runs"), QStringLiteral("5"));
    // A value from before the start, to show that the report gets the marked game and that the old
    // folder is not put back afterwards.
    GameFolder = QStringLiteral("/before");
    answerYes = true;
    ASSERT_TRUE(Start());
    EXPECT_EQ(questions, QStringList{CrashQuestionTitle() + u'|' + CrashQuestionText()});
    EXPECT_EQ(reportOwner, &window);
    EXPECT_EQ(reportFolder, QStringLiteral("/home/ann/My Qel Games/Quest"));
    // The name is the last part of the marked path.
    EXPECT_EQ(reportName, QStringLiteral("Quest"));
    EXPECT_EQ(GameFolder, QString());
    EXPECT_EQ(GameName, QString());
    EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("1")) << "cleared by the question, then counted";
    EXPECT_EQ(Setting(QStringLiteral("Crash")), QStringLiteral("/home/ann/My Qel Games/Quest"));
}

// The count is cleared by asking, not by the answer: No also takes it from 5 to 0 and then to 1.
// The mark itself stays in the settings.
TEST_F(EditorStartup, NoLeavesTheMarkAndOpensNothing) {
    Set(QStringLiteral("Crash"), QStringLiteral("/home/ann/Quest"));
    Set(QStringLiteral("Runs"), QStringLiteral("5"));
    answerYes = false;
    ASSERT_TRUE(Start());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(reportFolder, QStringLiteral("<not opened>"));
    EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("1"));
    EXPECT_EQ(Setting(QStringLiteral("Crash")), QStringLiteral("/home/ann/Quest"));
}

// With no report to open there is nothing to offer, so the question is not asked. The count is
// therefore not cleared either and goes from 5 to 6.
TEST_F(EditorStartup, WithoutABugReportTheQuestionWaitsAndRunsStillCount) {
    Set(QStringLiteral("Crash"), QStringLiteral("/home/ann/Quest"));
    Set(QStringLiteral("Runs"), QStringLiteral("5"));
    steps.openBugReport = nullptr;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("6"));
}

TEST_F(EditorStartup, TheSystemsBoxShowsTheFailure) {
    EditorMedia media;
    EditorInstance instance;
    UseMedia(media.Platform());
    // Uses the services of the running editor, so the box is a real modal one. Only the audio
    // opener is replaced, to keep the test off the machine's sound device.
    StartupServices system = SystemStartupServices(&window, media, instance);
    EXPECT_FALSE(system.anotherInstanceRunning);
    system.openAudio = OpensAt(-1);
    steps.fonts = [] { throw Error(53, QStringLiteral("File not found")); };
    QString title, text;
    // Armed before the start, because the box blocks inside RunEditorStartup until something
    // within its event loop closes it.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->accept();
    });
    EXPECT_FALSE(RunEditorStartup(&window, steps, system));
    EXPECT_EQ(title, QStringLiteral("Critical Error : 53"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Failed to initialize Tessark while performing action: Fonts\n\n")))
        << text.toStdString();
}

TEST_F(EditorStartup, TheSystemsCrashQuestionIsAWarningWithYesAndNo) {
    Set(QStringLiteral("Crash"), QStringLiteral("/home/ann/Quest"));
    EditorMedia media;
    EditorInstance instance;
    UseMedia(media.Platform());
    StartupServices system = SystemStartupServices(&window, media, instance);
    system.openAudio = OpensAt(-1);
    // Other messages go to the recorder, so the crash question is the only message box left for
    // the handler below to find.
    system.showMessage = services.showMessage;
    QString title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        icon = box->icon();
        // Clicks the real button, so the answer travels through the message box and back to the
        // start-up, which then opens the recorded report.
        box->button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(RunEditorStartup(&window, steps, system));
    EXPECT_EQ(title, QStringLiteral("Wow"));
    EXPECT_EQ(text, CrashQuestionText());
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(reportFolder, QStringLiteral("/home/ann/Quest")) << "Yes opens the report";
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace tk
