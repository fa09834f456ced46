#pragma once

// Actors named by scripts: their scripting IDs, the special IDs "main",
// "this", "relate" and "party", party numbers, map-qualified IDs; party
// members and teams.

#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>

namespace tk {

// The bare name that the resolver of the object type (Character 8, Vehicle
// 11, Turret 13, Actor 30) accepts for an actor's stored scripting ID.
QString StripActorIdPrefix(const QString& text, ObjectType type);

// The actor of the kind (Actor, Character, Vehicle or Turret) named by a
// plain name already folded (no special ID, no map part, no party number),
// searched over every map as the kind's resolver searches with map index
// -1; the kind's none value when none is, without an error.
ScriptValue FindActorByFoldedName(ObjectType type, const QString& folded);

ScriptValue ResolveActorId(const QString& text, int32_t mapIndex, bool raise, bool allowEmpty);
ScriptValue ResolveCharacterId(const QString& text, int32_t mapIndex, bool raise, bool allowEmpty);
ScriptValue ResolveVehicleId(const QString& text, int32_t mapIndex, bool raise);
ScriptValue ResolveTurretId(const QString& text, int32_t mapIndex, bool raise);
ScriptValue ResolveDynamicObjectId(const QString& text, bool raise);
ScriptValue ResolvePartyMemberId(const QString& text, int32_t player, bool raise);
ScriptValue ResolveTeamId(const QString& text, bool raise);

}  // namespace tk
