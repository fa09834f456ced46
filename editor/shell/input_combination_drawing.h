#pragma once

// An input combination drawn as a row of 32-pixel cells, one per step:
// the picture of its kind of input, a short label and the step's edge
// marker. The input triggers panel draws each of its lines with it, the
// control combination dialog its preview.

#include "engine/model/resource_records.h"

#include <QImage>

#include <cstdint>
#include <vector>

class QPainter;

namespace tk {

// Draws over what is there, from x 0 at the row's top y; the painter's pen
// colour on entry is the colour of the labels that have no colour of their own.
// Leaves the painter's font at the size last used. Named controls are read
// from InputControls.
void DrawInputCombination(QPainter& painter, const std::vector<InputBinding>& steps, int32_t top);

// The pictures of the cells, drawn once: the hardware pictures 1 key, 2
// mouse, 3 joystick, 4 pause (32 x 32) and the action markers 1 on press
// alone, 2 on release alone (32 x 8); a null picture for another index.
const QImage& InputHardwarePicture(int32_t index);
const QImage& InputActionPicture(int32_t index);

}  // namespace tk
