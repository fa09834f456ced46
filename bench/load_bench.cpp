// Loading and linking a generated game from its data package: 200 maps,
// 2,000 items and 500 sprite sets (20 of them bodies) at size 1, with every
// list scaled at sizes 2, 4 and 8 except the bodies, so that the number of
// references grows with the size. The load reads every map as the game does
// on first use (a map that another's door entered as a placeholder is read
// into its place), and checks that every map was read and every door leads
// to the map it names. Loading and linking should grow linearly: "growth"
// is the time per map against the size half as large (at most 1.3). The
// link steps are measured whole and apart: the sets as LoadSets links them,
// and every loaded map's actors and references.

#include "bench/generated_project.h"

#include "engine/load/globals.h"
#include "engine/model/globals.h"
#include "engine/base/settings.h"
#include "engine/objects/start_engine.h"
#include "engine/io/data_package.h"
#include "engine/io/data_package_writer.h"
#include "engine/io/game_files.h"
#include "engine/language/symbol_table.h"
#include "engine/load/actor_linking.h"
#include "engine/load/linking.h"
#include "engine/load/load_order.h"
#include "engine/load/map_file_loading.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <memory>

namespace {

using namespace tk;
using bench::MapName;

// The game's data as the program starts.
void ClearAll() { GameDataGlobals::Reset(); }

// The project of one size packed into a package file.
struct Project {
    QTemporaryDir dir;
    QString package;
    int32_t maps = 0;
};

std::unique_ptr<Project> MakeProject(int32_t size) {
    auto project = std::make_unique<Project>();
    PackageEntries.clear();
    const QString folder = project->dir.path();
    const bench::GeneratedProject generated = bench::GenerateProject(size);
    project->maps = generated.maps;
    QStringList paths;
    for (const auto& [name, bytes] : generated.files) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        paths.push_back(path);
    }
    project->package = QDir(folder).filePath(QStringLiteral("DATA.qRC"));
    WriteDataPackage(project->package, paths);
    for (const QString& path : paths) QFile::remove(path);
    return project;
}

Project& ProjectOfSize(int32_t size) {
    static std::map<int32_t, std::unique_ptr<Project>> projects;
    std::unique_ptr<Project>& project = projects[size];
    if (!project) project = MakeProject(size);
    return *project;
}

// The engine started once; the player as the host on every run (the reset
// of the loaded globals after each benchmark puts the host back).
void Prepare() {
    static bool started = false;
    if (!started) {
        started = true;
        InitializeSymbols();
        StartEngine({});
    }
    CurrentHost = HostProgram::Player;
}

// The start of a game: the package, every set, the interfaces, then every
// map read as the game reads it on first use, and the maps' references.
void LoadGame(const Project& project) {
    ClearAll();
    PlayingFlag = true;
    if (LoadDataPackage(project.package, true) != 0) std::abort();
    LoadFontSets();
    LoadSoundAndEffectSets();
    if (!LoadSets(false)) std::abort();
    LoadInterfaces();
    for (int32_t m = 0; m < project.maps; ++m) {
        MapReference reference{-2, MapName(m), {}};
        ResolveMapReference(reference, false, true);
        if (Maps.Contains(reference.Kind) && Maps[reference.Kind].NotLoaded)
            LoadMapFile(Maps[reference.Kind].Name, false, reference.Kind, false);
    }
    LinkAllMaps();
}

// Empty when every map of the project is read once and every door leads to
// the map it was written with; else what is wrong.
std::string LoadedWrongly(const Project& project) {
    std::vector<int32_t> indexOf(size_t(project.maps), -1);
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m) {
        const GameMap& map = Maps[m];
        if (map.IsInterface) continue;
        if (map.NotLoaded) return "map \"" + map.Name.toStdString() + "\" is a placeholder";
        const int32_t number = map.Name.mid(3).toInt();
        if (number < 0 || number >= project.maps || MapName(number) != map.Name || indexOf[size_t(number)] >= 0)
            return "map \"" + map.Name.toStdString() + "\" is not the project's or read twice";
        indexOf[size_t(number)] = m;
    }
    for (int32_t n = 0; n < project.maps; ++n) {
        if (indexOf[size_t(n)] < 0) return "map " + std::to_string(n) + " was not read";
        const GameMap& map = Maps[indexOf[size_t(n)]];
        if (map.Doors.size() != size_t(bench::DoorsPerMap)) return "map " + std::to_string(n) + " lost doors";
        for (int32_t d = 0; d < bench::DoorsPerMap; ++d) {
            const int32_t kind = map.Doors[size_t(d)].Destination.Kind;
            if (kind != indexOf[size_t(bench::DoorDestination(n, d, project.maps))])
                return "door " + std::to_string(d) + " of map " + std::to_string(n) + " leads elsewhere";
        }
    }
    return {};
}

// What LoadSets links.
void LinkSets() {
    const LinkingPass pass;
    ApplyTemplateInheritance();
    for (int32_t i = 0; i < int32_t(Items.size()); ++i) LinkItem(i);
    for (int32_t t = 0; t < TileSetTypeCount; ++t) {
        for (int32_t i = 0; i < int32_t(TileSets[size_t(t)].size()); ++i) LinkTileSet(t, i);
    }
    for (int32_t c = 0; c < SpriteCategoryCount; ++c) {
        for (int32_t i = 0; i < int32_t(SpriteSets[size_t(c)].size()); ++i) LinkSpriteSet(c, i);
    }
}

// The references of every loaded map, then the sets.
void LinkGame() {
    LinkSets();
    LinkAllMaps();
}

void BM_LoadAndLinkFromPackage(benchmark::State& state) {
    Prepare();
    const Project& project = ProjectOfSize(int32_t(state.range(0)));
    LoadGame(project);
    if (const std::string wrong = LoadedWrongly(project); !wrong.empty()) {
        state.SkipWithError(("the game loaded wrongly: " + wrong).c_str());
        LoadGlobals::ResetAll();
        return;
    }
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        LoadGame(project);
        clock.Stop();
        benchmark::DoNotOptimize(Maps.UpperBound());
    }
    bench::ReportGrowth(state, "load", clock.Seconds(), project.maps);
    if (const std::string wrong = LoadedWrongly(project); !wrong.empty())
        state.SkipWithError(("a timed load went wrong: " + wrong).c_str());
    state.counters["maps"] = double(project.maps);
    state.counters["items"] = double(Items.size());
    LoadGlobals::ResetAll();
}

// One of the link steps of a loaded game, per size.
template <void (*Link)()>
void BM_Link(benchmark::State& state) {
    Prepare();
    const Project& project = ProjectOfSize(int32_t(state.range(0)));
    LoadGame(project);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        Link();
        clock.Stop();
        benchmark::DoNotOptimize(Items.data());
    }
    // Each link step is told apart by its procedure.
    bench::ReportGrowth(state, std::to_string(reinterpret_cast<uintptr_t>(Link)), clock.Seconds(), project.maps);
    // Linking again changes nothing that was linked.
    if (const std::string wrong = LoadedWrongly(project); !wrong.empty())
        state.SkipWithError(("the linked game is wrong: " + wrong).c_str());
    state.counters["items"] = double(Items.size());
    state.counters["maps"] = double(Maps.UpperBound() + 1);
    LoadGlobals::ResetAll();
}

}  // namespace

BENCHMARK(BM_LoadAndLinkFromPackage)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Link<LinkGame>)->Name("BM_LinkLoadedGame")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Link<LinkSets>)->Name("BM_LinkSets")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Link<LinkAllMaps>)->Name("BM_LinkAllMaps")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
