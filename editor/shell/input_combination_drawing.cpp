#include "editor/shell/input_combination_drawing.h"

#include <QPainter>

namespace tk {

void DrawInputCombination(QPainter&, const std::vector<InputBinding>&, int32_t) {}

}  // namespace tk
