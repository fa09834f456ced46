// The editor's start-up to its shown main window (offscreen, OpenGL on EGL,
// the null audio output) beside the device creation and the audio start
// alone, in the same run. The time is the whole start-up's; the counter
// "ratio" is what the other steps add, divided by the devices' and the
// audio's time.

#include "editor/project/editor_audio.h"
#include "editor/project/editor_instance.h"
#include "editor/project/editor_paths.h"
#include "editor/project/spell_checker.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/editor_startup.h"
#include "engine/hooks/ports.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/session/session_provider.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace tk {
namespace {

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Everything start-up made, released as the editor's shut-down would.
void Release(QMainWindow& window) {
    window.hide();
    CloseLog();
    SpellingGlobals::Reset();
    EditorAudioGlobals::Reset();
    SessionGlobals::ResetAll();
}

void BM_StartupToShownWindow(benchmark::State& state) {
    QTemporaryDir home, layout;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    SetEditorShareFolder(layout.path());

    EditorMedia media;
    SessionProvider session;
    EnginePorts ports;
    ports.media = &media.Platform();
    ports.session = &session;
    InstallPorts(ports);

    QMainWindow window;
    window.resize(1024, 768);
    EditorInstance instance(home.path());
    const StartupSteps steps;
    StartupServices services = SystemStartupServices(&window, media, instance);
    int boxes = 0;
    services.showMessage = [&boxes](QMessageBox::Icon, const QString&, const QString&) { ++boxes; };

    // The start-up's result, checked once before anything is timed.
    if (!RunEditorStartup(&window, steps, services) || !window.isVisible() || RenderDevice == nullptr ||
        AudioDevice() == nullptr || !SpellChecker.IsOpen() || boxes != 0) {
        state.SkipWithError("the editor did not start to its shown window");
        Release(window);
        return;
    }
    Release(window);

    // The devices and the audio alone, as start-up makes them (the device
    // writing its lines to the start-up log, opened beforehand).
    const auto devicesAndAudio = [&] {
        Windowed = true;
        DeviceKind = 1;
        if (CreateDirectX() != 0 || CreateDirect3D() != 0 || CreateDirectInput() != 0 ||
            !InitDevices(media.HandleOf(&window), true))
            state.SkipWithError("no device");
        OpenEditorAudio(services.openAudio);
    };

    double whole = 0, reference = 0;
    for (auto _ : state) {
        const double once = Seconds([&] { benchmark::DoNotOptimize(RunEditorStartup(&window, steps, services)); });
        state.PauseTiming();
        Release(window);
        OpenLog(StartupLogPath());
        reference += Seconds(devicesAndAudio);
        Release(window);
        state.ResumeTiming();
        whole += once;
        state.SetIterationTime(once);
    }
    if (reference > 0) state.counters["ratio"] = (whole - reference) / reference;
    InstallPorts({});
    SetEditorShareFolder({});
}

BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

}  // namespace
}  // namespace tk

// Qt's application object, and the offscreen platform and null audio output
// unless the environment names others.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
