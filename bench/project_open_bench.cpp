// Opening the generated project of the load benchmarks (200 maps, 2,000
// items, 500 sprite sets) in the editor, as its project list's Open does:
// the state, the heads of every map and interface, the fonts, every set,
// the interfaces, the object model and the project tree. Measured beside
// the load order alone (LoadSets then LoadInterfaces) in the same run; the
// heads, the tree and the object model should add at most 0.3 of it
// ("ratio" at most 1.3). The open is checked before it is timed: every map
// listed and in the tree, every item read, no box shown.

#include "bench/generated_project.h"
#include "bench/paired_timing.h"
#include "bench/qt_benchmark_main.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_session.h"
#include "editor/project/project_loader.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/project_tree.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/io/byte_stream.h"
#include "engine/language/symbol_table.h"
#include "engine/load/data_defaults.h"
#include "engine/load/load_order.h"
#include "engine/load/map_references.h"
#include "engine/model/globals.h"
#include "engine/render/direct3d.h"
#include "engine/session/logs.h"
#include "engine/world/editor_views.h"
#include "platform/gfx/opengl.h"
#include "tests/support/headless_media.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tk;
using test::HeadlessMedia;

// The list window does nothing; the tree is the main window's.
class BenchWindow final : public ProjectLoaderWindow {
public:
    explicit BenchWindow(mdiMain& main) : main_(main) {}
    bool ShowWhatsNew() override { return true; }
    void HideTip() override {}
    void PrepareRenderTarget() override {}
    void BeginBusy() override {}
    void SetProgress(double, double) override {}
    void EndBusy() override {}
    void RestoreControls() override {}
    void ShowMessage(const QString& text, const QString&, MessageIcon) override { message = text; }
    bool CloseProject(const QString&) override { return true; }
    void BuildProjectTree(bool newFromTemplate) override { tk::BuildProjectTree(main_, newFromTemplate); }
    void Unload() override {}

    QString message;

private:
    mdiMain& main_;
};

void WriteFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        std::abort();
}

Bytes StateFile() {
    const EditorFormScope editor(true);
    InitializeSymbols();
    GameSettings.GenreKey = QStringLiteral("RPG Indie");
    ByteStream stream;
    WriteGameState(stream, false);
    stream.Trim();
    return stream.buffer;
}

// The generated project as loose files in a folder, with a state file.
struct ProjectFolder {
    QTemporaryDir dir;
    int32_t maps = 0;
};

ProjectFolder& Project() {
    static ProjectFolder* project = [] {
        auto* made = new ProjectFolder;
        const bench::GeneratedProject generated = bench::GenerateProject(1);
        made->maps = generated.maps;
        for (const auto& [name, bytes] : generated.files) WriteFile(made->dir.filePath(name), bytes);
        WriteFile(made->dir.filePath(GameStateFile), StateFile());
        return made;
    }();
    return *project;
}

// Empty when the open listed and read the whole project; else what is wrong.
std::string OpenedWrongly(const ProjectFolder& project, const mdiMain& main, const BenchWindow& window) {
    if (!window.message.isEmpty()) return "a box was shown: " + window.message.toStdString();
    if (MapEntries.size() != size_t(project.maps)) return "not every map was listed";
    if (InterfaceEntries.size() != 1) return "the interface was not listed";
    const QTreeWidgetItem* maps = main.FindNode(QStringLiteral("maps"));
    if (maps == nullptr || maps->childCount() != project.maps) return "the tree does not show every map";
    if (Items.size() != size_t(bench::BaseItems)) return "not every item was read";
    return {};
}

void BM_OpenProject(benchmark::State& state) {
    ProjectFolder& project = Project();
    SetEditorShareFolder(QStringLiteral(TK_OBJECT_MODEL_FOLDER));
    EditorSession session(project.dir.path());
    NullEditorViews views;
    EditorProviders providers = session.OwnProviders();
    providers.views = &views;
    providers.media = &HeadlessMedia();
    if (!session.Start(providers).empty()) {
        state.SkipWithError("the editor's engine did not start");
        return;
    }
    mdiMain main;
    main.SetStartPage(new QWidget, [](bool) {});
    BenchWindow window(main);
    auto open = [&] {
        GameFolder = project.dir.path();
        GameName = QStringLiteral("Generated");
        LoadProject(false, false, window);
    };
    auto loadOrder = [] {
        InitializeData(true);
        LoadSets(false);
        LoadInterfaces();
    };
    open();
    if (const std::string wrong = OpenedWrongly(project, main, window); !wrong.empty()) {
        state.SkipWithError(("the project opened wrongly: " + wrong).c_str());
        return;
    }
    bench::PairedTiming timing;
    for (auto _ : state) {
        timing.Iterate(state, open, loadOrder);
        benchmark::DoNotOptimize(MapEntries.data());
    }
    timing.Report(state);
    open();
    if (const std::string wrong = OpenedWrongly(project, main, window); !wrong.empty())
        state.SkipWithError(("a timed open went wrong: " + wrong).c_str());
    state.counters["maps"] = double(project.maps);
    CloseLog();
    SetEditorShareFolder(QString());
}

BENCHMARK(BM_OpenProject)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

TK_QT_BENCHMARK_MAIN()
