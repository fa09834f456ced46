#pragma once

// Drawing moves time on once per frame. The first drawing of a map in a frame
// ages its particles and lets them be born, turns its spinning overlays, runs
// its image layers' clocks and draws its random numbers, as a map drawn once
// always has. A later drawing of the same map in that frame (a second view, a
// preview, the mini map) shows the map as the first one left it: it moves no
// clock and leaves the random generator alone, and what the first drawing
// drew at random it shows again. Outside the game loop's frames (FrameStamp
// 0) every drawing is a frame of its own and advances.

#include "engine/model/game_map.h"

#include <cstdint>
#include <vector>

namespace tk {

// False while a later drawing of a map in the frame runs; true outside any
// drawing.
extern bool DrawingAdvances;

// One drawing that advanced: the map, and the actor (its map and index)
// whose interface copies it showed, or none for the map's own drawing; no
// map at all for the screen's own layers.
struct AdvancedDrawing {
    const GameMap* Map = nullptr;
    const GameMap* OwnerMap = nullptr;
    int32_t OwnerActor = -1;
};

// A value drawn at random for an actor by the frame's advancing drawing.
struct KeptDraw {
    const GameMap* Map = nullptr;
    int32_t Actor = -1;
    float Value = 0;
};

// What the frame numbered Stamp has advanced and drawn at random so far.
struct FrameAdvances {
    uint32_t Stamp = 0;
    std::vector<AdvancedDrawing> Drawings;
    std::vector<KeptDraw> JumpTurns;
    // Each particle as it was born, after its emitter had drawn the others.
    std::vector<EffectParticle> Births;
};
extern FrameAdvances AdvancedThisFrame;

// The carrier of the interface copies being drawn (the tops pass sets it
// around such a drawing); the next map drawing takes it.
extern AdvancedDrawing CarriedCopies;

// For as long as it lives, DrawingAdvances tells whether this drawing of the
// map moves time on; the drawing around it has its own back afterwards.
class MapDrawingTime {
public:
    explicit MapDrawingTime(const GameMap& map);
    ~MapDrawingTime();
    MapDrawingTime(const MapDrawingTime&) = delete;
    MapDrawingTime& operator=(const MapDrawingTime&) = delete;

private:
    bool outer_;
};

// The same for the screen's own layers over the maps: the message log, the
// message boxes, the loading logo and the cursor.
class ScreenDrawingTime {
public:
    ScreenDrawingTime();
    ~ScreenDrawingTime();
    ScreenDrawingTime(const ScreenDrawingTime&) = delete;
    ScreenDrawingTime& operator=(const ScreenDrawingTime&) = delete;

private:
    bool outer_;
};

// The jump picture's turn of the actor: a fresh random draw in an advancing
// drawing, kept for the frame; a later drawing shows the kept one, or
// `unkept` for an actor the advancing drawing did not draw.
float JumpTurnOf(const GameMap& map, int32_t actor, float (*draw)(), float unkept);

// A particle born in the frame, which a later drawing of the frame does not
// show where the advancing one did not; noted in a loop's frames only.
void NoteBirth(const EffectParticle& particle);
bool BornThisFrame(const EffectParticle& particle);

}  // namespace tk
