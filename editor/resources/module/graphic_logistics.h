#pragma once

// What the sprite and tile-set panels hand the collision-and-points dialog:
// the frames' points and pictures, the shape and the extension graphic it
// edits in place, and the dialog's public values the opener sets before the
// modal show and reads after it.

#include "editor/imaging/bitmap.h"
#include "engine/model/resource_records.h"

#include <cstdint>
#include <vector>

namespace tk {

// The points of each handed-over frame, in frame order.
extern std::vector<SpriteFrame> LogisticsFrames;
// One picture per handed-over frame (or tile).
extern std::vector<Bitmap> LogisticsFramePictures;
extern CollisionShape LogisticsShape;
// The sprite's extension: its graphic, kind and the graphic's size.
extern SpriteExtension LogisticsExtensionGraphic;

struct GraphicLogisticsGlobals {
    static void Reset();
};

// The dialog's public values.
struct GraphicLogisticsRequest {
    bool Changed = false;  // set by the dialog whenever it changes anything
    int32_t FrameWidth = 0;
    int32_t FrameHeight = 0;
    int32_t OriginX = 0;
    int32_t OriginY = 0;
    // The body pose's frame size.
    int32_t ReferenceWidth = 0;
    int32_t ReferenceHeight = 0;
    int32_t LastFrame = -1;   // frames handed over less one
    bool ShowRotate = false;  // offer "Rotate with direction/orientation change."
    bool ShowPoints = false;  // holding points, extension point and their preview
};

}  // namespace tk
