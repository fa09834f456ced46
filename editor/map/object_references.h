#pragma once

// The procedures around the map-object engine that keep map 0 in step when
// the map panel changes, inserts or deletes an object: the bucket grid, the
// light grid and the cell lights, the speakers; and the drag box and the
// dialog of an object kind.

#include "calvix/records.h"
#include "editor/map/map_panel_port.h"
#include "engine/model/map_objects.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace tk {

struct ObjectReferenceGlobals {
    static void Reset();
};

// The object name of the property dialog of a kind (-1 the current
// MapTool); empty for the kinds without one. "No form for blocking." for
// blocking boxes.
QString GetObjectDialog(int32_t kind);

// The box a zone or blocking box drag covers: at least one step (16 for the
// zone and blocking tools, else 32) on every axis, whichever way it went.
CollisionBox MakeDragBox(std::array<float, 3> start, std::array<float, 3> finish);

// Before a door or light of map 0 changes (delta 0) or is deleted (-1), or
// after one is inserted (+1) at index: takes it out of its buckets and
// lights, renumbers the later ones in the buckets and the cell lights, and
// relights what it reached. Other kinds change nothing; kind -1 is MapTool.
void ShiftObjectReferences(int32_t index, int32_t delta, int32_t kind);

// After an object of map 0 was written (kind 0 or 3: the whole map changed):
// enters it in the buckets and relights what it reaches.
void RefreshMapObject(int32_t kind, int32_t index);

// Starts the edited map's music and speakers while the speaker preview is
// on; otherwise stops every sound unless the music player plays.
void RefreshSpeakers();

}  // namespace tk
