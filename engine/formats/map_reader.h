#pragma once

// Reading one map or interface file into Maps: the version classes, the
// three sections, and the steps that make a map read during a play session
// ready to be played.

#include "engine/base/types.h"
#include "engine/model/script_state.h"

#include <QString>

#include <cstdint>

namespace tk {

// The name of the map being read ("Loading.Map" to scripts); empty otherwise.
extern QString LoadingMapName;
// Set by the editor while it reads maps only to look into them: nothing is
// prepared for drawing.
extern bool InspectOnly;

// Reads the file's bytes into the record at index, or into a new record
// appended to Maps when index is -1. name is the file name without its
// extension. A file made for an older (100100-100299) or newer
// (100712-100999) version is reported while playing and skipped; in the
// editor the user is asked whether to read it anyway (No sets QuitRequest).
// Any other version outside 100300-100711 fails with "Corrupt/empty map.".
// On any failure the record is as it was before (an appended one is removed)
// and the host's finish hook has run; the error passes to the caller.
void ReadMap(const Bytes& buffer, const QString& name, int32_t index, bool showProgress);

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
