#pragma once

// Entries of the game's data tables named by scripts: one table, one name
// field, the lowest index winning.

#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>

namespace tk {

int32_t FindTeamIndex(const QString& text, bool raise, bool allowEmpty);
ScriptValue ResolveStatisticId(const QString& text, bool raise);
int32_t FindSoundIndex(const QString& text, bool raise);
ScriptValue ResolveItemId(const QString& text, bool raise, bool allowEmpty);
ScriptValue ResolveInputSetId(const QString& text, bool raise);
ScriptValue ResolveControlId(const QString& text, bool raise);
ScriptValue ResolveEquipmentAreaId(const QString& text, bool raise);
ScriptValue ResolveActorTemplateId(const QString& text, bool raise);
// spriteType 0..11, layer 0..2 (the caller's to check).
int32_t FindSpriteIndex(const QString& text, int32_t spriteType, bool raise);
int32_t FindTileSetIndex(const QString& text, int32_t layer, bool allowEmpty, bool raise);
ScriptValue ResolveEffectId(const QString& text, bool raise, bool allowEmpty);

}  // namespace tk
