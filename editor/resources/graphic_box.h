#pragma once

// What every picture box that shows a Graphic does: it shows the Graphic
// fitted over the checkerboard, and a mouse press performs the default
// graphic action (left button) or opens the resource pop-up (any other).

#include "editor/resources/module/graphic_actions.h"

#include <Qt>

class QLabel;

namespace tk {

// True when the action changed the Graphic: the caller shows it again and
// marks its record changed and its panel dirty.
bool GraphicBoxPressed(ResourceActionWindows& windows, Qt::MouseButton button, Graphic& graphic,
                       int32_t requiredWidth, int32_t requiredHeight, int32_t flags);

// The box shows the Graphic fitted into its contents rectangle, or nothing.
void ShowGraphic(QLabel* box, const Graphic& graphic, bool keepAspect = true);

}  // namespace tk
