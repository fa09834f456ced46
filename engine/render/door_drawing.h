#pragma once

// A door drawn as one upright quad (two for the split styles) cut from its
// cell of the door set's sheets (8 columns by 4 rows of cells), shaped by
// its opening style and its opening: the affected picture in the door's
// colour, then the unaffected picture in the second colour; the shadow pass
// draws the full picture laid flat instead. Outside play a closed door opens
// and closes by itself once a second, so that the designer sees its style.

#include "engine/render/primitives.h"

#include <array>
#include <cstdint>

namespace tk {

enum DoorStyle : int32_t {
    DoorNone = 0,
    DoorRotateLeft = 1,
    DoorRotateRight = 2,
    DoorRotateLeftUp = 3,
    DoorRotateLeftDown = 4,
    DoorRotateRightUp = 5,
    DoorRotateRightDown = 6,
    DoorSqueezeLeft = 7,
    DoorSqueezeUp = 8,
    DoorSqueezeRight = 9,
    DoorSqueezeDown = 10,
    DoorHideLeft = 11,
    DoorHideUp = 12,
    DoorHideRight = 13,
    DoorHideDown = 14,
    DoorSlideLeft = 15,
    DoorSlideUp = 16,
    DoorSlideRight = 17,
    DoorHideSplitVertical = 18,
    DoorHideSplitHorizontal = 19,
    DoorSlideSplitHorizontal = 20,
    DoorStyleCount = 21,
};

struct DoorPlacement {
    // The closed door's left edge, the y it stands at, and its bottom.
    float X = 0, Y = 0, Z = 0;
    // Its cell of the sheet: column / 8, row / 4, column / 8 + 1/8, row / 4 + 1/4.
    float U1 = 0, V1 = 0, U2 = 0.125f, V2 = 0.25f;
    int32_t Color = -1;        // the affected picture's diffuse colour (ARGB)
    int32_t SecondColor = -1;  // the unaffected picture's
    int32_t Specular = 0;
    int32_t Style = DoorNone;
    // 0 closed, 1 open; swinging styles also -1, open the other way.
    float Opening = 0;
    bool FlipU = false, FlipV = false;
    // The shadow pass's form: the full picture laid onto the ground.
    bool Flattened = false;
    int32_t Width = 32;
    float Height = 64;
};

// Draws the door of that door set (nothing for an index outside DoorSets),
// binding each picture it draws to stage 0. The caller has set the world
// vertex format.
void DrawDoor(int32_t doorSet, const DoorPlacement& door);

}  // namespace tk
