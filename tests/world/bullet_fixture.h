#pragma once

// The bullet tests' fixture: map 0, 8 x 8 cells and 2 layers with ground
// on layer 0 (a floor at height 0), in play with the world tests' script
// library and a session that records the sounds played and the errors
// reported. Effect 0 is a projectile (frames 8 x 4, width 10), effect 1 a
// result of 5 frames of 100 ms (499 ms), effect 2 a long result (2999 ms).
// Item 0 fires effect 0. The library adds Fire(n), which appends n bullets
// far away in the running frame's map, Spawn(), which appends an actor
// (Spawn(x, y) a character there), and Save(), which collects the game for
// saving and logs the Markers of the map's bullets then, as "saved 0 1".

#include "world/world_test.h"

#include "engine/base/settings.h"
#include "engine/base/conversions.h"
#include "engine/formats/saved_game_file.h"
#include "engine/hooks/ports.h"
#include "engine/language/symbol_table.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/world/collision_grid.h"
#include "engine/world/shape_geometry.h"

#include <calvix/calvix.h>

#include <cstdint>
#include <vector>

namespace tk::testing {

class BulletSession : public NullSessionPort {
public:
    struct Played {
        uint32_t channel = 0;
        Vector3 at{};
        float nearest = 0, farthest = 0, inner = 0, outer = 0, direction = 0;
    };
    uint32_t NewSoundChannel(int32_t sound) override { return uint32_t(sound) + 100; }
    void PlayChannelAt(uint32_t channel, const Vector3& at, float nearest, float farthest, float inner, float outer,
                       float direction) override {
        played.push_back({channel, at, nearest, farthest, inner, outer, direction});
    }
    void ReportError(const QString& text) override { errors.push_back(text); }

    std::vector<Played> played;
    std::vector<QString> errors;
};

class BulletLibrary : public LoggingLibrary {
public:
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override {
        const int32_t map = TopFrame().MapIndex;
        if (symbol == InternSymbol(u"Fire")) {
            const int32_t n = lastArgument >= 0 ? int32_t(ToNumber(arguments[0].Value)) : 1;
            for (int32_t k = 0; k < n; ++k) {
                Bullet& b = Maps[map].Bullets.emplace_back();
                b.X = 200, b.Y = 200, b.Z = 40, b.Range = 1000, b.ItemValue1 = -1, b.ItemValue2 = -1;
            }
        } else if (symbol == InternSymbol(u"Save")) {
            PrepareSavedGame();
            QString text = QStringLiteral("saved");
            for (const Bullet& b : Maps[map].Bullets) text += QStringLiteral(" %1").arg(b.Marker);
            log.push_back({text, map, -1});
        } else if (symbol == InternSymbol(u"Spawn")) {
            // Spawn(): out of every test; Spawn(x, y): a character of team 3 there.
            Actor& a = Maps[map].Actors.emplace_back();
            a.X = 220, a.Y = 220, a.NoRect = 1;
            if (lastArgument >= 1) {
                a.X = float(ToNumber(arguments[0].Value)), a.Y = float(ToNumber(arguments[1].Value));
                a.NoRect = 0, a.TeamIndex = 3;
            }
        } else {
            LoggingLibrary::AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue,
                                                discardResult);
        }
    }
};

class BulletTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        TileSets[FloorsAndWalls].resize(1);
        GameSettings.GridCellSize = 16;
        calvix::MathInit(16, 256);
        UseGroundMap(7);

        Effects.resize(3);
        Effects[0].Graphics.resize(1);
        Effects[0].Graphics[0].Width = 8, Effects[0].Graphics[0].Height = 4;
        Effects[0].Graphics[0].FrameCount = 1, Effects[0].Graphics[0].FrameDuration = 100;
        Effects[0].Width = 10;
        Effects[1].Graphics.resize(1);
        Effects[1].Graphics[0].Width = 16, Effects[1].Graphics[0].Height = 16;
        Effects[1].Graphics[0].FrameCount = 5, Effects[1].Graphics[0].FrameDuration = 100;
        Effects[2] = Effects[1];
        Effects[2].Graphics[0].FrameCount = 30;
        Items.resize(2);
        Items[0].Name = QStringLiteral("Blaster");
        Items[0].ProjectileEffect.Index = 0;
        Items[1].Name = QStringLiteral("Cell");

        FrameElapsed = 20;
        EnginePorts ports;
        ports.library = &bulletLibrary;
        ports.session = &session;
        InstallPorts(ports);
    }
    // Map 0 alone: (upper + 1) x (upper + 1) cells and 2 layers, ground on
    // every cell of layer 0.
    static void UseGroundMap(int32_t upper) {
        GameMap map;
        map.UpperX = upper, map.UpperY = upper, map.UpperZ = 1;
        const size_t cells = size_t(MapCellCount(map));
        for (TileLayer& layer : map.TileLayers) {
            layer.Slots = {0};
            layer.SlotCount = 1;
            layer.SlotGrid.assign(cells, 0);
            layer.TileGrid.assign(cells, 0);
        }
        std::fill(map.TileLayers[FloorsAndWalls].SlotGrid.begin(),
                  map.TileLayers[FloorsAndWalls].SlotGrid.begin() + (upper + 1) * (upper + 1), 1);
        Maps = MapList();
        Maps.Append(std::move(map));
        RefreshTileCollision(0, -1, -1, -1, -1);
    }

    void TearDown() override {
        FrameElapsed = 0;
        calvix::MathInit(32, 256);
        WorldTest::TearDown();
    }

    // A character of the team standing at (x, y) on the floor.
    int32_t AddActor(float x, float y, int32_t team) {
        Actor& a = Maps[0].Actors.emplace_back();
        a.Name = QStringLiteral("Character %1").arg(Maps[0].Actors.size());
        a.X = x, a.Y = y, a.TeamIndex = team;
        a.BodyBox = GetActorBounds(a);
        BucketActor(Maps[0], int32_t(Maps[0].Actors.size()) - 1, a.BodyBox, false);
        return int32_t(Maps[0].Actors.size()) - 1;
    }

    // A projectile of effect 0 at (x, y, 20) flying along the angle.
    static Bullet Projectile(float x, float y, float angle, float speed, float range) {
        Bullet b;
        b.EffectIndex = 0;
        b.X = x, b.Y = y, b.Z = 20;
        b.Direction = angle;
        b.Speed = speed;
        b.Range = range;
        return b;
    }

    std::vector<Bullet>& Bullets() { return Maps[0].Bullets; }

    BulletLibrary bulletLibrary;
    BulletSession session;
};

}  // namespace tk::testing
