// The editor's start-up to its shown main window (offscreen, OpenGL on EGL,
// the null audio output), from the program's making to its maximised window,
// beside the device creation and the audio start alone, in the same run. The
// counter "ratio" is what everything else adds, divided by the devices' and
// the audio's time.

#include "bench/qt_benchmark_main.h"
#include "editor/project/editor_audio.h"
#include "editor/project/editor_instance.h"
#include "editor/project/editor_paths.h"
#include "editor/project/spell_checker.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/editor_startup.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/tessark_program.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace tk {
namespace {

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Everything start-up made, released, and the ports back at their null form.
void Release(std::unique_ptr<TessarkProgram>& program) {
    program.reset();
    TessarkGlobals::Reset();
    CloseLog();
    RenderGlobals::ResetAll();
    SessionGlobals::ResetAll();
    SettingsGlobals::Reset();
}

// The time from its making to the step after the window is shown and
// maximised, the crash question's, goes to shown.
std::unique_ptr<TessarkProgram> Program(int& boxes, std::chrono::steady_clock::time_point& shown) {
    auto program = std::make_unique<TessarkProgram>();
    program->adjustServices = [&boxes, &shown](StartupServices& services) {
        services.showMessage = [&boxes](QMessageBox::Icon, const QString&, const QString&) { ++boxes; };
        services.stepStarted = [&shown](const QString& name) {
            if (name == QStringLiteral("Bug")) shown = std::chrono::steady_clock::now();
        };
    };
    return program;
}

void BM_StartupToShownWindow(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    SetEditorShareFolder(QStringLiteral(TK_SHARE_FOLDER));

    // The start-up's result, checked once before anything is timed.
    int boxes = 0;
    std::chrono::steady_clock::time_point shown;
    std::unique_ptr<TessarkProgram> program = Program(boxes, shown);
    if (!program->Start() || !program->Window()->isVisible() || RenderDevice == nullptr ||
        AudioDevice() == nullptr || !SpellChecker.IsOpen() || boxes != 0) {
        state.SkipWithError("the editor did not start to its shown window");
        Release(program);
        return;
    }
    Release(program);

    // The devices and the audio alone, as start-up makes them, on a window
    // of the same size, with the engine started as the editor.
    const auto devicesAndAudio = [](EditorMedia& media, QWidget& window) {
        Windowed = true;
        DeviceKind = 1;
        const bool made = CreateDirectX() == 0 && CreateDirect3D() == 0 && CreateDirectInput() == 0 &&
                          InitDevices(media.HandleOf(&window), true);
        OpenEditorAudio(SystemAudioOpener());
        return made;
    };

    double whole = 0, reference = 0;
    for (auto _ : state) {
        program = Program(boxes, shown);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(program->Start());
        const double once = std::chrono::duration<double>(shown - start).count();
        state.PauseTiming();
        const QSize size = program->Window()->size();
        Release(program);

        EditorSession session{QString()};
        EditorMedia media;
        NullEditorViews views;
        EditorProviders providers = session.OwnProviders();
        providers.media = &media.Platform();
        providers.views = &views;
        session.Start(providers);
        QWidget window;
        window.resize(size);
        window.show();
        OpenLog(StartupLogPath());
        bool made = false;
        reference += Seconds([&] { made = devicesAndAudio(media, window); });
        if (!made) state.SkipWithError("no device");
        session.End();
        TessarkGlobals::Reset();
        CloseLog();
        RenderGlobals::ResetAll();
        SessionGlobals::ResetAll();
        SettingsGlobals::Reset();
        state.ResumeTiming();
        whole += once;
        state.SetIterationTime(once);
    }
    if (reference > 0) state.counters["ratio"] = (whole - reference) / reference;
    SetEditorShareFolder({});
}

BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

}  // namespace
}  // namespace tk

TK_QT_BENCHMARK_MAIN()
