#pragma once

// The small records shared across the map data model (maps, their objects,
// actors, the game state), and the rule by which a reference into one of the
// game's lists is stored.

#include "engine/base/error.h"
#include "engine/base/types.h"
#include "engine/base/variant.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// A map or interface named by another record.
struct MapReference {
    // >= 0 the index in Maps; -1 none; -2 named by Name, unresolved; -3 any
    // map ("*"); -4 named by Id, unresolved.
    int32_t Kind = -1;
    QString Name;
    UniqueId Id;
};

// One item held, equipped in one area, or given by a pick-up.
struct InventoryEntry {
    int32_t ItemIndex = -1;
    UniqueId ItemId;
    uint8_t DropChance = 100;  // percent
    int32_t Count = 1;
    int32_t LoadedAmmo = 0;
};

// An actor's entry for one equipment area: the stored entry plus what the
// world update keeps while a weapon is held.
struct EquipmentSlot : InventoryEntry {
    uint8_t TriggerHeld = 0;
    uint8_t Latched = 0;
    int32_t Cooldown = 0;
};

// An actor's value of one statistic of the game.
struct StatisticValue {
    int32_t Maximum = 0;
    int32_t Current = 0;
};

// One particle of an emitting effect layer.
struct EffectParticle {
    int32_t LifeLeft = 0;  // ms; dead below 1
    int32_t Lifetime = 0;
    float StartSize = 0, EndSize = 0;
    float StartAngle = 0, EndAngle = 0;
    float X = 0, Y = 0, Z = 0;
    float StartVelocityX = 0, StartVelocityY = 0, StartVelocityZ = 0;
    float EndVelocityX = 0, EndVelocityY = 0, EndVelocityZ = 0;
    int32_t StartColor = 0, EndColor = 0;
};

// The playback state of one layer of a playing effect.
struct EffectLayerState {
    std::vector<EffectParticle> Particles;
    int32_t NextParticleTime = 0;  // ms until the next particle
    int32_t EmittedCount = 0;
    int32_t ParticleLimit = -1;  // -1 none
};

// One effect shown on an actor.
struct EffectInstance {
    int32_t EffectIndex = -1;
    UniqueId EffectId;
    std::vector<EffectLayerState> LayerPlayback;  // not stored
    int32_t Elapsed = 0;                          // ms since the instance started
    int32_t Color = -1;
    int32_t Specular = 0;
    int32_t ShadowColor = 0;
    int32_t ShadowSpecular = 0;
    uint8_t Shadow = 0;
    uint8_t Looping = 0;
    uint8_t IsActorGraphic = 0;  // part of the appearance; turns with the actor
};

// A script variable of an actor or a map.
struct ObjectVariable {
    int32_t Symbol = 0;  // SymbolTable index of its name
    Variant Value;
    uint8_t Inherited = 0;   // taken from the actor template; stored with actors only
    uint8_t Overridden = 0;  // editor only, never stored
};

// One timed push of an actor; gravity waits while any push has a VelocityZ.
struct Push {
    float VelocityX = 0, VelocityY = 0, VelocityZ = 0;  // units/ms
    int32_t TimeLeft = 0;                               // ms
};

// The game's lists that map records refer to by index.
enum class ResourceList {
    TileSets,    // category: the tile-set type 0..2
    SpriteSets,  // category: the sprite category 0..11
    Effects,
    Sounds,
    DoorSets,
    Items,
    Fonts,
    Teams,
    ActorTemplates,
    Statistics,
    EquipmentAreas,
    InputSets,
};

// How a writer stores the reference (index, kept identifier) into a list:
// the target's own identifier for an index in range, the kept identifier
// for -2 (unresolved: written back unchanged), UniqueIdAny for -3 where the
// record can inherit, and UniqueIdNone for everything else, so that a
// stray value never shifts the bytes that follow.
enum class InheritRule { NoInherit, InheritAsAny };
// The rule itself, for a list of upperBound + 1 entries whose identifiers
// idOf(index) gives.
template <typename IdOf>
UniqueId StoredReferenceId(int32_t index, const UniqueId& keptId, int32_t upperBound, IdOf idOf,
                           InheritRule inherit = InheritRule::NoInherit) {
    if (index >= 0) return index <= upperBound ? idOf(index) : UniqueIdNone;
    if (index == -2) return keptId;
    if (index == -3 && inherit == InheritRule::InheritAsAny) return UniqueIdAny;
    return UniqueIdNone;
}

// A record's own entry for index i of a game list, or the default entry when
// the record's list is shorter.
template <typename T>
T EntryOrDefault(const std::vector<T>& list, int32_t index) {
    return size_t(index) < list.size() ? list[size_t(index)] : T{};
}

// The element a writer is asked for by index.
template <typename T>
T& ListElement(std::vector<T>& list, int32_t index) {
    if (index < 0 || size_t(index) >= list.size()) Fail(QStringLiteral("Object index out of range."));
    return list[size_t(index)];
}

}  // namespace tk
