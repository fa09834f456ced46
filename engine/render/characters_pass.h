#pragma once

// The characters pass draws every actor of a map as a stack of up to twelve
// sprite parts (DrawCharactersPass, declared with the other passes). What it
// chose for one actor is handed to the steps that draw what is fixed to the
// sprites (held items, overlays) and what belongs to the actor (shadows,
// effects).

#include "engine/model/actor.h"
#include "engine/model/resource_records.h"
#include "engine/render/map_drawing.h"
#include "engine/render/primitives.h"

#include <cstdint>

namespace tk {

// One actor while the pass draws it. The actor is held only for its own
// drawing, which runs no script and changes no list.
struct ActorDrawing {
    const MapView* View = nullptr;
    int32_t ActorIndex = -1;
    Actor* Subject = nullptr;
    int32_t Direction = 0;  // the drawing direction 0 to 7
    int32_t Light = -1;     // -1 unlit
    int32_t Tint = 0;       // colour bits the host clears
    float Turn = 0;         // the facing beyond the drawn direction, for a body with a picture per direction
    int32_t BodySprite = -1;
    const SpriteSet* Body = nullptr;
    bool FlatBody = false;
    bool SideView = false;
    int32_t CameraMode = 0;
    int32_t DepthLayer = 1;
    int32_t LastWidth = 0, LastHeight = 0;  // frame size of the part drawn last
};

// One source of a part: the sprite, its pose and frame, and its colours
// after light, tint and flash.
struct PartSprite {
    int32_t Part = 0;
    int32_t Sprite = -1;
    const SpriteSet* Set = nullptr;
    const SpritePose* Pose = nullptr;  // null when the set has no such pose
    int32_t PoseIndex = 0, Frame = 0;
    int32_t Colour = -1, LightColour = -1, Glow = 0;
};

// The pose's frames, at least 1 so that a pose saved without frames still
// maps its picture once.
int32_t FramesOf(const SpritePose& pose);
// The pose's picture of the direction drawn mirrored left-right: its mirror
// bit (never for north and south) against the actor's own mirroring.
bool MirroredFrame(const Actor& actor, const SpritePose& pose, int32_t direction);
// The depth layer one up, while it is 16 or less.
void RaiseDepthLayer(ActorDrawing& drawing);
// The depth layer at least `layer`.
void LiftDepthLayer(ActorDrawing& drawing, int32_t layer);

}  // namespace tk
