#pragma once

// Builds the object-list section of a map or interface of an older file
// version value by value, by the layouts those versions store: which lists
// the version holds, in their order, and the legacy records (dynamic
// objects, vehicles, turrets, tile objects, walls) in their stored form.
// The current lists are written empty except the blocking boxes (six Longs
// each in every version). Event-script blocks are taken as given bytes.

#include "support/byte_builder.h"

#include "engine/base/types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk::testing {

struct LegacyVehicleRecord {
    QString Name;
    uint8_t LightingOff = 0;
    int32_t Color = 0, Glow = 0;
    float Direction = 0;
    uint8_t FlipHorizontal = 0, FlipVertical = 0;
    int32_t Health = 0, MaxHealth = 0;
    uint8_t GasFlag = 1;  // stored before 100352
    float Gas = 0, MaxGas = 0;
    float X = 0, Y = 0, Z = 0;
    uint8_t Shadow = 0;
    int32_t ShadowColor = 0, ShadowGlow = 0;
    int32_t SpriteIndex = -1;  // stored before 100355
    UniqueId SpriteId{};         // stored from 100355
    uint8_t Invisible = 0, Invincible = 0;
    uint8_t NonExistent = 0;  // from 100421
    UniqueId KeyItemId{};       // from 100361
    // Text of each script by its number; a script with text is stored in the
    // old block layout (compiled from its text on reading), one without as
    // the lists' empty block.
    std::array<QString, 9> ScriptTexts{};
};

struct LegacyTurretRecord {
    QString Name;
    uint8_t LightingOff = 0;
    int32_t Color = 0, Glow = 0;
    float Direction = 0;
    uint8_t FlipHorizontal = 0, FlipVertical = 0;
    int32_t Unused1 = 0, Unused2 = 0;
    float X = 0, Y = 0, Z = 0;  // whole numbers before 100523
    uint8_t Shadow = 0;
    int32_t ShadowColor = 0, ShadowGlow = 0;
    int32_t SpriteIndex = -1;  // before 100355
    UniqueId SpriteId{};
    float TurnSpeed = 0;
    int32_t WeaponIndex = -1;  // before 100355
    UniqueId WeaponId{};
    float ArcStart = -1, ArcEnd = -2;
    float HalfFieldOfView = 0;
    int16_t Turning = 0;       // from 100495
    uint8_t TurningCode = 0;   // before 100495
    uint8_t Invisible = 0, Invincible = 0;
    uint8_t AutomaticControl = 0, ManualControl = 0;
    int32_t TeamIndex = 0;
    int32_t VisualDistance = 0;  // from 100342
    std::array<QString, 10> ScriptTexts{};  // as for vehicles
};

struct LegacyDynamicObjectRecord {
    QString Name;
    int32_t EffectIndex = -1;  // before 100355
    UniqueId EffectId{};
    uint8_t DisableLighting = 0;
    int32_t Color = 0, Specular = 0;
    uint8_t FlipHorizontal = 0, FlipVertical = 0;
    float X = 0, Y = 0, Z = 0;  // Z a Long after the shadow before 100421
    float ScaleX = 1, ScaleY = 1, ScaleZ = 1;
    float Direction = 0;
    uint8_t Shadow = 0;
    int32_t ShadowColor = 0, ShadowSpecular = 0;
    uint8_t NoDraw = 0, Extra = 0;
    uint8_t Anchor = 0;      // from 100401
    int32_t EdgeFlags = 0;   // from 100445
};

struct LegacyTileObjectRecord {
    int32_t Tile = -1;  // before 100355
    UniqueId TileId{};
    int32_t X = 0, Y = 0;
};

struct LegacyWallRecord {
    int32_t X = 0, Y = 0;
    uint8_t Kind = 0, Variant = 0;
    int32_t Height = 0;
};

struct LegacyObjectLists {
    int32_t Version = 100600;
    bool Full = false;
    Bytes EmptyScript{};  // the stored block of a script without text
    std::vector<LegacyDynamicObjectRecord> DynamicObjects{};
    std::vector<std::array<int32_t, 6>> BlockingBoxes{};
    std::vector<LegacyVehicleRecord> Vehicles{};
    std::vector<LegacyTileObjectRecord> TileObjects{};
    std::vector<LegacyWallRecord> Walls{};
    std::vector<LegacyTurretRecord> Turrets{};
};

void AppendLegacyVehicle(ByteBuilder& out, const LegacyVehicleRecord& vehicle, const LegacyObjectLists& lists);
void AppendLegacyTurret(ByteBuilder& out, const LegacyTurretRecord& turret, const LegacyObjectLists& lists);
void AppendLegacyDynamicObject(ByteBuilder& out, const LegacyDynamicObjectRecord& object,
                               const LegacyObjectLists& lists);

// The whole section for lists.Version.
ByteBuilder BuildLegacyObjectLists(const LegacyObjectLists& lists);

}  // namespace tk::testing
