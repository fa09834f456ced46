#pragma once

// Loading one map or interface file into Maps: the version question, the
// record read by the map reader, and the steps that make it ready: its
// parent looked up, its weather, door boxes and links, its drawing
// prepared, and while playing the start of play.

#include "engine/base/types.h"
#include "engine/formats/fields.h"

#include <QString>

#include <cstdint>

namespace tk {

// Reads the file's bytes into the record at index, or into a new record
// appended to Maps when index is -1, in the program's form as it stands
// (SessionReadContext). name is the file name without its extension. A file
// made for an older (100100-100299) or newer (100712-100999) version is
// reported while playing and skipped; in the editor the user is asked
// whether to read it anyway (No sets QuitRequest). Any other version
// outside 100300-100711 fails with "Corrupt/empty map.". On any failure the
// record is as it was before (an appended one is removed) and the host's
// finish hook has run; the error passes to the caller.
// The buffer is taken by value: a caller that passes its bytes on spares the copy.
void ReadMap(Bytes buffer, const QString& name, int32_t index, bool showProgress);
// The same in the context given.
void ReadMap(Bytes buffer, const QString& name, int32_t index, bool showProgress, const ReadContext& context);
// The editor's read of a map it only looks into (SkipMapPreparation): read
// and linked as in the editor, with its node graphs, but not prepared, no
// start event runs and nothing is shown.
void ReadMapSkippingPreparation(Bytes buffer, const QString& name, int32_t index);

// Outside a play session, the parent map of a map just read is looked up
// among the maps (or interfaces, as IsInterface stands) without loading
// anything; the linker may enter a placeholder for it.
void ResolveParentMap(int32_t mapIndex, const ReadContext& context);
// Door boxes at their opening, every actor linked from index 0 (full: as a
// saved game holds it), and without full the doors', zones' and fields' map
// references.
void FinishMapObjects(int32_t mapIndex, bool full);

// The play-mode steps, for a map read during a play session.
// Each spawn point takes the first actor standing on it (rounded x and y
// equal, z closer than 64), which then exists only through the spawn point.
void MatchSpawnPoints(int32_t mapIndex);
// Equipped weapons start with a full clip.
void FillClips(int32_t mapIndex);
// Lights that are on start at their full reach.
void StartLights(int32_t mapIndex);
// "Trigger.Actor.Loaded" on every actor, then "Trigger.Actor.ExistenceChanged"
// on each that exists.
void FireActorStartEvents(int32_t mapIndex);

}  // namespace tk
