#pragma once

// The generated game of the load benchmarks: 200 maps, 2,000 items and 500
// sprite sets (20 of them bodies) at size 1, with every list scaled at the
// larger sizes except the bodies, so that the number of references grows
// with the size. Each map has five doors to other maps by name; items name
// sounds, ammunition and clothing sprites; templates form chains of five.
// The files are made by the writers, in memory, in the order a package
// holds them.

#include "engine/base/settings.h"
#include "engine/base/types.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline constexpr int32_t BaseMaps = 200;
inline constexpr int32_t BaseItems = 2000;
inline constexpr int32_t BaseSpriteSets = 500;
inline constexpr int32_t Bodies = 20;
inline constexpr int32_t Templates = 50;
inline constexpr int32_t SoundCount = 50;
inline constexpr int32_t ActorsPerMap = 10;
inline constexpr int32_t DoorsPerMap = 5;
// The categories of the other sprite sets (9 and 10 come with 0 and 8).
inline constexpr int32_t OtherCategories[] = {1, 2, 3, 4, 5, 6, 7, 8, 11};

inline tk::UniqueId IdOf(uint32_t kind, uint32_t n) {
    tk::UniqueId id;
    for (size_t i = 0; i < id.bytes.size(); ++i) id.bytes[i] = uint8_t((kind * 31 + n * 7 + i * 13 + (n >> 8) * i) & 0xFF);
    id.bytes[0] = uint8_t(kind);
    id.bytes[1] = uint8_t(n);
    id.bytes[2] = uint8_t(n >> 8);
    id.bytes[3] = uint8_t(n >> 16);
    return id;
}

inline QString MapName(int32_t m) { return QStringLiteral("Map%1").arg(m); }

// The door d of map n of a project of that many maps leads to this map.
inline int32_t DoorDestination(int32_t n, int32_t d, int32_t maps) { return (n + d * 37 + 1) % maps; }

struct GeneratedProject {
    std::vector<std::pair<QString, tk::Bytes>> files;
    int32_t maps = 0;
};

// The files of the project of that size. The writers write the editor's
// form and read the game data, which is empty again afterwards.
inline GeneratedProject GenerateProject(int32_t size) {
    using namespace tk;
    GeneratedProject project;
    const bool playing = PlayingFlag;
    PlayingFlag = false;
    const int32_t mapCount = BaseMaps * size, itemCount = BaseItems * size;
    const int32_t others = (BaseSpriteSets - Bodies) * size;
    project.maps = mapCount;
    auto write = [&](const QString& name, Bytes bytes) { project.files.emplace_back(name, std::move(bytes)); };
    GameDataGlobals::Reset();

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
            map.Doors[size_t(d)].Destination = MapReference{-2, MapName(DoorDestination(m, d, mapCount)), {}};
        write(MapName(m) + QStringLiteral(".qmp"), BuildMapFile(map));
    }
    GameMap menu;
    menu.Name = menu.FileName = QStringLiteral("Menu");
    menu.Id = IdOf(5, 0);
    menu.IsInterface = true;
    write(QStringLiteral("Menu.qui"), BuildMapFile(menu));

    GameDataGlobals::Reset();
    PlayingFlag = playing;
    return project;
}

// Times the iterations of a benchmark's loop, or parts of them.
class IterationClock {
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() { seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    double Seconds() const { return seconds_; }

private:
    std::chrono::steady_clock::time_point start_;
    double seconds_ = 0;
};

// The time per map of each step (told apart by its key) and size measured,
// and as "growth" its ratio to the size half as large: 1 for linear growth.
inline void ReportGrowth(benchmark::State& state, const std::string& step, double seconds, int32_t maps) {
    static std::map<std::pair<std::string, int64_t>, double> perMap;
    if (state.iterations() == 0) return;
    const double secondsPerMap = seconds / double(state.iterations()) / double(maps);
    perMap[{step, state.range(0)}] = secondsPerMap;
    const auto half = perMap.find({step, state.range(0) / 2});
    if (state.range(0) > 1 && half != perMap.end()) state.counters["growth"] = secondsPerMap / half->second;
}

}  // namespace bench
