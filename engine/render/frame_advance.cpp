#include "engine/render/frame_advance.h"

#include "engine/world/frame_stamp.h"

#include <algorithm>
#include <cstring>

namespace tk {

namespace {

bool SameDrawing(const AdvancedDrawing& a, const AdvancedDrawing& b) {
    return a.Map == b.Map && a.OwnerMap == b.OwnerMap && a.OwnerActor == b.OwnerActor;
}

// The record of this frame, emptied when the frame is a new one; the lists
// keep their room, so that a frame of the loop allocates nothing here.
FrameAdvances& ThisFrame() {
    FrameAdvances& frame = AdvancedThisFrame;
    if (frame.Stamp != FrameStamp) {
        frame.Stamp = FrameStamp;
        frame.Drawings.clear();
        frame.JumpTurns.clear();
        frame.Births.clear();
    }
    return frame;
}

// True the first time the drawing asks in a frame, and always outside one.
bool FirstInFrame(const AdvancedDrawing& drawing) {
    if (FrameStamp == 0) return true;
    std::vector<AdvancedDrawing>& drawn = ThisFrame().Drawings;
    if (std::any_of(drawn.begin(), drawn.end(), [&](const AdvancedDrawing& d) { return SameDrawing(d, drawing); }))
        return false;
    drawn.push_back(drawing);
    return true;
}

}  // namespace

MapDrawingTime::MapDrawingTime(const GameMap& map) : outer_(DrawingAdvances) {
    AdvancedDrawing drawing = CarriedCopies;
    CarriedCopies = {};
    drawing.Map = &map;
    DrawingAdvances = FirstInFrame(drawing);
}

MapDrawingTime::~MapDrawingTime() { DrawingAdvances = outer_; }

ScreenDrawingTime::ScreenDrawingTime() : outer_(DrawingAdvances) { DrawingAdvances = FirstInFrame({}); }

ScreenDrawingTime::~ScreenDrawingTime() { DrawingAdvances = outer_; }

float JumpTurnOf(const GameMap& map, int32_t actor, float (*draw)(), float unkept) {
    if (FrameStamp == 0) return DrawingAdvances ? draw() : unkept;
    std::vector<KeptDraw>& kept = ThisFrame().JumpTurns;
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const KeptDraw& k) { return k.Map == &map && k.Actor == actor; });
    if (!DrawingAdvances) return found != kept.end() ? found->Value : unkept;
    const float value = draw();
    if (found != kept.end())
        found->Value = value;
    else
        kept.push_back({&map, actor, value});
    return value;
}

void NoteBirth(const EffectParticle& particle) {
    if (FrameStamp != 0) ThisFrame().Births.push_back(particle);
}

bool BornThisFrame(const EffectParticle& particle) {
    if (FrameStamp == 0) return false;
    const std::vector<EffectParticle>& births = ThisFrame().Births;
    // The fields are 4-byte words without padding: alike bit for bit.
    static_assert(sizeof(EffectParticle) == 17 * 4);
    return std::any_of(births.begin(), births.end(), [&](const EffectParticle& born) {
        return std::memcmp(&born, &particle, sizeof particle) == 0;
    });
}

}  // namespace tk
