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

#include "engine/load/globals.h"
#include "engine/model/globals.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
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

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <memory>

namespace {

using namespace tk;

constexpr int32_t BaseMaps = 200;
constexpr int32_t BaseItems = 2000;
constexpr int32_t BaseSpriteSets = 500;
constexpr int32_t Bodies = 20;
constexpr int32_t Templates = 50;
constexpr int32_t SoundCount = 50;
constexpr int32_t ActorsPerMap = 10;
constexpr int32_t DoorsPerMap = 5;
// The categories of the other sprite sets (9 and 10 come with 0 and 8).
constexpr int32_t OtherCategories[] = {1, 2, 3, 4, 5, 6, 7, 8, 11};

UniqueId IdOf(uint32_t kind, uint32_t n) {
    UniqueId id;
    for (size_t i = 0; i < id.bytes.size(); ++i) id.bytes[i] = uint8_t((kind * 31 + n * 7 + i * 13 + (n >> 8) * i) & 0xFF);
    id.bytes[0] = uint8_t(kind);
    id.bytes[1] = uint8_t(n);
    id.bytes[2] = uint8_t(n >> 8);
    id.bytes[3] = uint8_t(n >> 16);
    return id;
}

// The game's data as the program starts.
void ClearAll() { GameDataGlobals::Reset(); }

QString MapName(int32_t m) { return QStringLiteral("Map%1").arg(m); }

// The project of one size packed into a package file.
struct Project {
    QTemporaryDir dir;
    QString package;
    int32_t maps = 0;
};

std::unique_ptr<Project> MakeProject(int32_t size) {
    auto project = std::make_unique<Project>();
    // The writers write the editor's form.
    PlayingFlag = false;
    PackageEntries.clear();
    const QString folder = project->dir.path();
    const int32_t mapCount = BaseMaps * size, itemCount = BaseItems * size;
    const int32_t others = (BaseSpriteSets - Bodies) * size;
    project->maps = mapCount;
    QStringList paths;
    auto write = [&](const QString& name, const Bytes& bytes) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        paths.push_back(path);
    };
    ClearAll();

    Sounds.resize(SoundCount);
    for (int32_t s = 0; s < SoundCount; ++s) {
        Sounds[size_t(s)].Id = IdOf(1, s);
        write(QStringLiteral("%1.qso").arg(s), BuildSoundFile(Sounds[size_t(s)]));
    }
    ActorTemplates.resize(Templates);
    for (int32_t t = 0; t < Templates; ++t) ActorTemplates[size_t(t)].Id = IdOf(2, t);
    for (int32_t t = 0; t < Templates; ++t) {
        // Chains of five templates.
        ActorTemplates[size_t(t)].BaseActor.TemplateIndex = t % 5 == 0 ? -1 : t - 1;
        write(QStringLiteral("%1.qat").arg(t), BuildActorTemplateFile(ActorTemplates[size_t(t)]));
    }

    // Bodies, then the other sets spread over the categories.
    std::map<int32_t, int32_t> perCategory;
    SpriteSets[0].resize(Bodies);
    SpriteSets[9].resize(Bodies);
    for (int32_t c : OtherCategories) perCategory[c] = 0;
    for (int32_t s = 0; s < others; ++s) ++perCategory[OtherCategories[s % std::size(OtherCategories)]];
    for (const auto& [c, count] : perCategory) SpriteSets[size_t(c)].resize(size_t(count));
    SpriteSets[10].resize(SpriteSets[8].size());
    for (int32_t c = 0; c < SpriteCategoryCount; ++c) {
        for (size_t s = 0; s < SpriteSets[size_t(c)].size(); ++s) SpriteSets[size_t(c)][s].Id = IdOf(10 + c, uint32_t(s));
    }
    for (int32_t b = 0; b < Bodies; ++b) {
        SpriteSet& body = SpriteSets[0][size_t(b)];
        for (int32_t c : OtherCategories) {
            if (!SpriteSets[size_t(c)].empty()) body.DefaultParts[size_t(c)] = b % int32_t(SpriteSets[size_t(c)].size());
        }
    }
    for (int32_t c = 0; c < SpriteCategoryCount; ++c) {
        if (c == 9 || c == 10) continue;
        for (size_t s = 0; s < SpriteSets[size_t(c)].size(); ++s) {
            const SpriteSet* partner = c == 0 ? &SpriteSets[9][s] : c == 8 ? &SpriteSets[10][s] : nullptr;
            write(QStringLiteral("%1.qc%2").arg(s).arg(c), BuildSpriteSetFile(SpriteSets[size_t(c)][s], partner, c));
        }
    }

    Items.resize(size_t(itemCount));
    for (int32_t i = 0; i < itemCount; ++i) Items[size_t(i)].Id = IdOf(3, i);
    for (int32_t i = 0; i < itemCount; ++i) {
        Item& item = Items[size_t(i)];
        item.UseSound = Reference{i % SoundCount, {}};
        item.AmmunitionItem = Reference{(i * 7 + 1) % itemCount, {}};
        item.ClothingSprites.resize(Bodies);
        for (int32_t b = 0; b < Bodies; ++b) {
            for (int32_t c : {1, 2, 3, 8}) {
                const int32_t n = int32_t(SpriteSets[size_t(c)].size());
                item.ClothingSprites[size_t(b)].Sprites[size_t(c)] = (i + b) % n;
            }
        }
        write(QStringLiteral("%1.qit").arg(i), BuildItemFile(item));
    }

    for (int32_t m = 0; m < mapCount; ++m) {
        GameMap map;
        map.Name = map.FileName = MapName(m);
        map.Id = IdOf(4, m);
        map.Actors.resize(ActorsPerMap);
        for (int32_t a = 0; a < ActorsPerMap; ++a) {
            map.Actors[size_t(a)].Name = QStringLiteral("Character A%1").arg(a);
            map.Actors[size_t(a)].TemplateIndex = (m + a) % Templates;
        }
        map.Doors.resize(DoorsPerMap);
        for (int32_t d = 0; d < DoorsPerMap; ++d)
            map.Doors[size_t(d)].Destination = MapReference{-2, MapName((m + d * 37 + 1) % mapCount), {}};
        write(MapName(m) + QStringLiteral(".qmp"), BuildMapFile(map));
    }
    GameMap menu;
    menu.Name = menu.FileName = QStringLiteral("Menu");
    menu.Id = IdOf(5, 0);
    menu.IsInterface = true;
    write(QStringLiteral("Menu.qui"), BuildMapFile(menu));

    ClearAll();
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
        if (map.Doors.size() != size_t(DoorsPerMap)) return "map " + std::to_string(n) + " lost doors";
        for (int32_t d = 0; d < DoorsPerMap; ++d) {
            const int32_t kind = map.Doors[size_t(d)].Destination.Kind;
            if (kind != indexOf[size_t((n + d * 37 + 1) % project.maps)])
                return "door " + std::to_string(d) + " of map " + std::to_string(n) + " leads elsewhere";
        }
    }
    return {};
}

// Times one iteration of the benchmark's loop.
class IterationClock {
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() { seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    double Seconds() const { return seconds_; }

private:
    std::chrono::steady_clock::time_point start_;
    double seconds_ = 0;
};

// The time per map of each step (by its procedure) and size measured, and
// its growth against the size half as large.
void ReportGrowth(benchmark::State& state, void (*step)(), double seconds, int32_t maps) {
    static std::map<std::pair<void (*)(), int64_t>, double> perMap;
    if (state.iterations() == 0) return;
    const double secondsPerMap = seconds / double(state.iterations()) / double(maps);
    perMap[{step, state.range(0)}] = secondsPerMap;
    const auto half = perMap.find({step, state.range(0) / 2});
    if (state.range(0) > 1 && half != perMap.end()) state.counters["growth"] = secondsPerMap / half->second;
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
    IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        LoadGame(project);
        clock.Stop();
        benchmark::DoNotOptimize(Maps.UpperBound());
    }
    ReportGrowth(state, nullptr, clock.Seconds(), project.maps);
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
    IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        Link();
        clock.Stop();
        benchmark::DoNotOptimize(Items.data());
    }
    ReportGrowth(state, Link, clock.Seconds(), project.maps);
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
