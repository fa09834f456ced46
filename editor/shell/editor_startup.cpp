/*
 * Runs the editor's start-up as one fixed sequence and turns errors thrown in it into a message
 * box. RunEditorStartup builds a Sequence over the caller's steps and services, and Run goes
 * through them in order, storing each name in the global LoopPhase before the work. Failures take
 * two routes: graphics, input and device creation return false and end the run quietly, while a
 * thrown error is caught outside and reported with the name LoopPhase still holds. Missing
 * spelling or audio does not stop the run. StartupStepNames repeats the order as a list and has to
 * change together with Run.
 */
#include "editor/shell/editor_startup.h"

#include "editor/project/editor_addresses.h"
#include "editor/project/editor_instance.h"
#include "editor/project/spell_checker.h"
#include "editor/shell/editor_media.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/session/logs.h"

#include <calvix/calvix.h>

#include <QDir>
#include <QMainWindow>

#include <exception>

namespace tk {

namespace {

// The collision grid the editor's previews run with until a project sets its own.
constexpr int32_t StartCellSize = 16;
constexpr int32_t StartHeightLimit = 256;

// One run of start-up. It keeps references to the steps and services, so both must outlive it;
// RunEditorStartup uses it as a temporary within one expression.
class Sequence {
public:
    Sequence(QMainWindow* window, const StartupSteps& steps, const StartupServices& services)
        : window_(window), steps_(steps), services_(services) {}

    bool Run();

private:
    // The name is stored before the listener is told, so an error thrown by the listener is
    // already reported under the new step.
    void Step(const char* name) {
        LoopPhase = QString::fromLatin1(name);
        if (services_.stepStarted) services_.stepStarted(LoopPhase);
    }
    // An empty function still records its step, so the order of names is the same whichever steps
    // the caller supplied.
    void Step(const char* name, const std::function<void()>& work) {
        Step(name);
        if (work) work();
    }
    void Message(QMessageBox::Icon icon, const QString& title, const QString& text) const {
        if (services_.showMessage) services_.showMessage(icon, title, text);
    }
    // The graphics and input objects; false after a box.
    bool CreateObjects();
    bool CreateDevice();
    void CheckSpelling();
    void StartSound();
    void AskCrashQuestion();

    QMainWindow* window_;
    const StartupSteps& steps_;
    const StartupServices& services_;
};

// Makes the three objects in turn and stops at the first nonzero result, which goes into the box
// title as its number. The later texts say that the graphics system itself initialized, which
// holds only in this order.
bool Sequence::CreateObjects() {
    Step("DX");
    if (const int32_t result = CreateDirectX(); result != 0) {
        Message(QMessageBox::Critical, QStringLiteral("Graphics Initialization Error %1").arg(result),
                QStringLiteral("The graphics system couldn't initialize properly.  Tessark draws through OpenGL "
                               "3.3: please make sure that a graphics driver offering OpenGL 3.3, or Mesa's "
                               "software rasteriser, is installed."));
        return false;
    }
    Step("D3D");
    if (const int32_t result = CreateDirect3D(); result != 0) {
        Message(QMessageBox::Critical, QStringLiteral("OpenGL Initialization Error %1").arg(result),
                QStringLiteral("OpenGL 3.3 couldn't initialize properly, even though the graphics system itself "
                               "initialized perfectly.  Please make sure that your graphics driver offers OpenGL "
                               "3.3, or install Mesa's software rasteriser."));
        return false;
    }
    Step("DI");
    if (const int32_t result = CreateDirectInput(); result != 0) {
        Message(QMessageBox::Critical, QStringLiteral("Input Initialization Error %1").arg(result),
                QStringLiteral("The keyboard and mouse input couldn't initialize properly, even though the "
                               "graphics system itself initialized perfectly."));
        return false;
    }
    return true;
}

// Tries the same initialisation twice, with only DeviceKind changed between the calls: hardware
// first, then the reference kind, for which EditorMedia's context asks Mesa for software
// rendering. False means that both tries failed or that no initDevices service was given.
bool Sequence::CreateDevice() {
    Step("Init DirectX");
    Windowed = true;
    DeviceKind = gfx::DeviceHardware;
    // Asked for once and used by both tries; with SystemStartupServices this call also names the
    // window to the media platform.
    const gfx::WindowHandle handle = services_.windowHandle ? services_.windowHandle(window_) : 0;
    const auto init = [&] { return services_.initDevices && services_.initDevices(handle, true); };
    if (init()) return true;
    // The device reports its own failure; the software rasteriser is the
    // last resort.
    DeviceKind = gfx::DeviceReference;
    return init();
}

// A spelling library that fails costs one message; nothing is returned, and Run goes on.
void Sequence::CheckSpelling() {
    Step("Language");
    if (OpenSpellChecker()) return;
    Message(QMessageBox::Information, QStringLiteral("Error"),
            QStringLiteral("The spelling library doesn't seem to be working correctly. Try re-installing Tessark."));
}

void Sequence::StartSound() {
    Step("Sound");
    // Without an audio device the five BASS steps below are skipped, which is the soundEnabled ==
    // false case of StartupStepNames.
    if (!OpenEditorAudio(services_.openAudio)) return;
    Step("BASS GetInfo");
    // Asked right after opening but applied last, under its own step name.
    const bool threeD = EditorAudio3D();
    // The audio layer decodes WavPack itself: there is no plug-in to load.
    Step("BASS PluginLoad basswv.dll");
    // A font that cannot be read leaves MIDI sounds silent, nothing more.
    Step("BASS MIDI FontInit", [] { SetEditorSoundFont(); });
    // The device's font is every MIDI stream's.
    Step("BASS MIDI StreamSetFonts");
    Step("BASS 3D");
    if (threeD) ApplyEditorAudio3D();
}

// Offers a bug report on the project of the last crash. The step name is recorded even when no
// report can be opened, and the question itself depends on the crash mark and on whether another
// editor is running.
void Sequence::AskCrashQuestion() {
    Step("Bug");
    if (!steps_.openBugReport) return;
    const QString mark = ReadCrashMark();
    if (!ShouldAskCrashQuestion(mark, services_.anotherInstanceRunning)) return;
    // Done before the box opens, so the runs are cleared whatever the user answers, and the "Runs"
    // step counts this start afterwards.
    ClearEditorRuns();
    if (!services_.askYesNo || !services_.askYesNo(CrashQuestionTitle(), CrashQuestionText())) return;
    // Clears both globals when the function is left, also when openBugReport throws, so the
    // crashed project does not stay set as the open one.
    struct Restore {
        ~Restore() {
            GameFolder.clear();
            GameName.clear();
        }
    } restore;
    // Set before the report opens, because frmBug::Load selects the project whose path equals
    // GameFolder.
    GameFolder = mark;
    GameName = CrashGameName(mark);
    steps_.openBugReport(window_);
}

// The order matters: options load before anything else is set up, the objects exist before the
// device that needs them, and the window is shown only after the device, fonts and resources are
// ready.
bool Sequence::Run() {
    Step("Starting Log");
    CloseLog();
    OpenLog(StartupLogPath());  // a log that cannot be made leaves none
    Step("Loading Options", steps_.loadOptions);
    Step("XMLing Form", steps_.translateWindow);
    Step("Specials", steps_.specials);
    Step("Scripting", steps_.defaultRecords);
    // These two return without the "Critical Error : " box, since the failing part has reported
    // itself.
    if (!CreateObjects()) return false;
    if (!CreateDevice()) return false;
    Step("BASS Config", SetFullVolumes);
    CheckSpelling();
    Step("Math Init", [] {
        // The settings and the geometry library are given the same two values, so that both work
        // on one grid.
        GameSettings.GridCellSize = StartCellSize;
        GameSettings.MinimumCeiling = StartHeightLimit;
        calvix::MathInit(StartCellSize, StartHeightLimit);
    });
    Step("Fonts", steps_.fonts);
    Step("Resources", steps_.resources);
    StartSound();
    Step("Symbols", [] { InternSymbol(QStringView()); });
    Step("Juke", steps_.juke);
    Step("Genres", steps_.genres);
    Step("ScriptOnly");
    Step("ToolTip", steps_.toolTip);
    Step("Show", [this] { window_->show(); });
    // The maximized flag is added to the current state, which keeps the other flags of the window.
    Step("Window State", [this] { window_->setWindowState(window_->windowState() | Qt::WindowMaximized); });
    AskCrashQuestion();
    Step("Runs", [] { CountEditorRun(); });
    // Called without a step name, so StartupStepNames ends at "Runs".
    if (steps_.openProjectList) steps_.openProjectList();
    return true;
}

}  // namespace

// The functions keep the owner pointer and a reference to the media, so both must outlive the
// returned services. The answer about another instance is copied here once and does not change
// later.
StartupServices SystemStartupServices(QWidget* owner, EditorMedia& media, const EditorInstance& instance) {
    StartupServices services;
    services.showMessage = [owner](QMessageBox::Icon icon, const QString& title, const QString& text) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
        // Plain text keeps Qt from reading a message with angle brackets as rich text.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    services.askYesNo = [owner](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, owner);
        box.setTextFormat(Qt::PlainText);
        // Closing the box without a choice does not give Yes, so it counts as a refusal.
        return box.exec() == QMessageBox::Yes;
    };
    services.openAudio = SystemAudioOpener();
    services.initDevices = [](gfx::WindowHandle window, bool withInput) { return InitDevices(window, withInput); };
    services.windowHandle = [&media](QWidget* window) { return media.HandleOf(window); };
    services.anotherInstanceRunning = instance.AnotherInstanceRunning();
    return services;
}

// Gives 24 names without sound and 29 with it: 15 up to "Sound", the five of the audio device,
// then nine more.
QStringList StartupStepNames(bool soundEnabled) {
    QStringList names{QStringLiteral("Starting Log"), QStringLiteral("Loading Options"), QStringLiteral("XMLing Form"),
                      QStringLiteral("Specials"),     QStringLiteral("Scripting"),       QStringLiteral("DX"),
                      QStringLiteral("D3D"),          QStringLiteral("DI"),              QStringLiteral("Init DirectX"),
                      QStringLiteral("BASS Config"),  QStringLiteral("Language"),        QStringLiteral("Math Init"),
                      QStringLiteral("Fonts"),        QStringLiteral("Resources"),       QStringLiteral("Sound")};
    if (soundEnabled)
        names << QStringLiteral("BASS GetInfo") << QStringLiteral("BASS PluginLoad basswv.dll")
              << QStringLiteral("BASS MIDI FontInit") << QStringLiteral("BASS MIDI StreamSetFonts")
              << QStringLiteral("BASS 3D");
    names << QStringLiteral("Symbols") << QStringLiteral("Juke") << QStringLiteral("Genres")
          << QStringLiteral("ScriptOnly") << QStringLiteral("ToolTip") << QStringLiteral("Show")
          << QStringLiteral("Window State") << QStringLiteral("Bug") << QStringLiteral("Runs");
    return names;
}

QString StartupFailureTitle(int32_t number) { return QStringLiteral("Critical Error : %1").arg(number); }

// With phase "Fonts" the first line ends in "action: Fonts". An empty address closes the last
// sentence with a full stop; otherwise " at " and the address follow, with no full stop after the
// address.
QString StartupFailureText(const QString& phase, const QString& forumAddress) {
    const QString report = QStringLiteral("Please take a screenshot of this and report this problem on our forums");
    return QStringLiteral("Failed to initialize Tessark while performing action: ") + phase + QStringLiteral("\n\n") +
           report + (forumAddress.isEmpty() ? QStringLiteral(".") : QStringLiteral(" at ") + forumAddress);
}

QString StartupLogPath() { return QDir(GetUserFolder()).filePath(QStringLiteral("mapstartup.txt")); }

// The error box is built here rather than in Sequence, so one place covers a throw from any step.
bool RunEditorStartup(QMainWindow* window, const StartupSteps& steps, const StartupServices& services) {
    int32_t number = -1;
    try {
        return Sequence(window, steps, services).Run();
    } catch (const Error& error) {
        // Only the engine's own Error carries a number for the title; a standard exception is
        // shown as -1.
        number = error.number;
    } catch (const std::exception&) {
        number = -1;
    }
    if (services.showMessage)
        services.showMessage(QMessageBox::Critical, StartupFailureTitle(number),
                             StartupFailureText(LoopPhase, ReadAddress(EditorAddress::Forum)));
    return false;
}

}  // namespace tk
