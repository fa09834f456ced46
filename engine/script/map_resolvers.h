#pragma once

// Map objects, maps and interfaces named by scripts. A map or interface a
// script names before its file was read is read here.

#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>

namespace tk {

ScriptValue ResolveZoneId(const QString& text, bool raise);
ScriptValue ResolveDoorId(const QString& text, bool raise);
ScriptValue ResolveLightId(const QString& text, bool raise);
ScriptValue ResolveSpeakerId(const QString& text, bool raise);
ScriptValue ResolveSpawnId(const QString& text, bool raise);
// interfaceIndex -1: any interface.
ScriptValue ResolveFieldId(const QString& text, int32_t interfaceIndex, bool raise);
ScriptValue ResolveMapId(const QString& text, bool load, bool raise);
ScriptValue ResolveInterfaceId(const QString& text, bool raise);
ScriptValue ResolveMapOrInterfaceId(const QString& text, bool load);

}  // namespace tk
