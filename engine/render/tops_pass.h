#pragma once

// "Drawing Tops": over each actor in view, its attached interface (drawn
// with the actor's own copy of the interface's fields, spawn points and
// tint) and its popup number.

#include "engine/render/map_drawing.h"

#include <QString>

#include <cstdint>

namespace tk {

// The text and the two colours of a popup number risen `height` units.
// The colours lighten as it rises, and their alpha byte is borrowed from
// once they pass white: a value of 0 or more vanishes above 2 x height
// 128, a negative one at 255.
struct PopupNumberLook {
    QString Text;
    int32_t TopColor = 0, BottomColor = 0;
};
PopupNumberLook PopupNumber(int32_t value, float height);

// The attached interfaces and popup numbers of the view's actors; draws
// nothing unless playing.
void DrawTopsPass(const MapView& view);

}  // namespace tk
