#pragma once

// An input combination drawn as a row of 32-pixel cells, one per step:
// the picture of its kind of input, a short label and the step's edge
// marker. The input triggers panel draws each of its lines with it, the
// control combination dialog its preview.

#include "engine/model/resource_records.h"

#include <cstdint>
#include <vector>

class QPainter;

namespace tk {

// Draws over what is there, from x 0 at the row's top y; the painter's pen
// colour on entry is the colour of the labels that have no colour of their own.
void DrawInputCombination(QPainter& painter, const std::vector<InputBinding>& steps, int32_t top);

}  // namespace tk
