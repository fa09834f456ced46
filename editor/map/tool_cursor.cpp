#include "editor/map/tool_cursor.h"

#include "editor/map/map_view_state.h"
#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tk {

namespace {

constexpr int32_t Argb(uint32_t colour) { return static_cast<int32_t>(colour); }

struct Colours {
    int32_t fill = 0, border = 0;
};

// A flat box is size wide and size deep across the view; a standing one is
// 32 wide and 64 up along z in every view.
struct ToolStyle {
    float shiftX = 0, shiftY = 0;
    bool standing = false;
    int32_t size = 32;
    std::optional<Colours> colours;  // none keeps the box's colours
};

// By tool number, 0 (none, for dialogs) to 16; the dimension tool's fill
// is worked out apart.
const std::array<ToolStyle, 17> ToolStyles{{
    {0, 0, false, 32, Colours{Argb(0x7F0000FF), Argb(0xFF0000FF)}},    // none
    {-16, -16, false, 32, Colours{Argb(0x5000FF00), Argb(0xFFFF0000)}},  // interface field
    {0, 0, false, 32, Colours{Argb(0x7FFFFFFF), Argb(0xFF0000FF)}},    // draw tiles
    {0, 0, false, 32, Colours{0, Argb(0xFF0000FF)}},                   // map dimensions
    {-16, 16, true, 32, Colours{Argb(0x5000FF00), Argb(0xFF0000FF)}},  // actor
    {-16, 16, true, 32, Colours{Argb(0x5000FF00), Argb(0xFF0000FF)}},  // actor route
    {-16, -16, false, 32, Colours{Argb(0x507F7FFF), Argb(0xFF7F7FFF)}},  // timer or spawn point
    {0, 64, true, 32, Colours{Argb(0x50FFFFFE), Argb(0xFFFEFFFF)}},    // door
    {-16, -16, false, 32, Colours{Argb(0x50000000), Argb(0xFFFFFFFE)}},  // vehicle route
    {-24, -24, false, 48, Colours{Argb(0x50FF0000), Argb(0xFFFF4000)}},  // item pick-up
    {-8, -8, false, 16, Colours{Argb(0x50000000), Argb(0xFFFFFFFE)}},  // light
    {-8, -8, false, 16, Colours{Argb(0x500000FF), Argb(0xFFFFFFFE)}},  // speaker
    {0, 0, false, 16, Colours{Argb(0x5000FFFF), Argb(0xFF000000)}},    // zone
    {0, 0, false, 16, Colours{Argb(0x50FFFF00), Argb(0xFF00FFFF)}},    // blocking box
    {-16, -16, false, 32, Colours{0, Argb(0xFF00FF00)}},               // test map
    {0, 0, false, 32, std::nullopt},                                   // test interface
    {0, 0, false, 32, Colours{0, Argb(0xFFFFFFFE)}},                   // selector
}};
constexpr int32_t DimensionTool = 3;

const ToolStyle& StyleOf(int32_t tool) {
    static const ToolStyle other{0, 0, false, 32, std::nullopt};
    return tool >= 0 && size_t(tool) < ToolStyles.size() ? ToolStyles[size_t(tool)] : other;
}

// Green when the release will remove, red when it will insert: a removing
// option, or an inserting one with the right button held.
int32_t DimensionFill(bool invert) {
    const bool removing = MapDimensionOption == DimensionOption::RemoveLayers ||
                          MapDimensionOption == DimensionOption::RemoveRows ||
                          MapDimensionOption == DimensionOption::RemoveColumns;
    return removing != invert ? Argb(0x7F00FF00) : Argb(0x7FFF0000);
}

// The layer the position lies in (rows from the bottom in side view), held
// between 0 and the highest layer of the map; a map without layers along
// that axis leaves -1.
void MoveLayerTo(const gfx::Vector3& position) {
    int32_t layer = 0, highest = 0;
    if (SideView) {
        highest = MapExtent.height / 32 - 1;
        layer = highest - ClampedRoundedLong(position.y) / 32;
    } else {
        highest = MapExtent.depth / 32 - 1;
        layer = ClampedRoundedLong(position.z) / 32;
    }
    EditorLayer = std::min(std::max(layer, 0), highest);
}

}  // namespace

void SetToolCursor(const gfx::Vector3& position, int32_t width, int32_t height, int32_t depth, int32_t tool,
                   bool setLayer, bool invert) {
    if (tool == -1) tool = MapTool;
    const ToolStyle& style = StyleOf(tool);
    ToolCursorRecord& box = ToolCursor;
    box.x = position.x + style.shiftX;
    box.y = position.y + style.shiftY;
    box.z = position.z;
    if (style.standing) {
        box.width = 32, box.height = 0, box.depth = 64;
    } else {
        box.width = style.size;
        box.height = SideView ? 0 : style.size;
        box.depth = SideView ? style.size : 0;
    }
    if (style.colours) box.fill = style.colours->fill, box.border = style.colours->border;
    if (tool == DimensionTool) box.fill = DimensionFill(invert);

    if (width != -1 && height != -1) box.width = width, box.height = height;
    if (depth != -1) box.depth = depth;
    if (box.depth >= 1 && box.height >= 1) (SideView ? box.height : box.depth) = 0;

    if (setLayer) MoveLayerTo(position);
}

namespace {

float SnapDown(float value, int32_t step, int32_t offset) {
    if (step == 0) return value;
    return static_cast<float>(std::floor((double(value) - offset) / step) * step + offset);
}

}  // namespace

void SetGridCursor(float x, float y, int32_t step, int32_t offset, int32_t width, int32_t height, int32_t depth,
                   int32_t fill, int32_t border) {
    ToolCursorRecord& box = ToolCursor;
    box.x = SnapDown(x, step, offset);
    box.y = SnapDown(y, step, offset);
    box.width = width;
    box.height = height;
    if (depth != -1) box.depth = depth;
    if (fill != -1) box.fill = fill;
    if (border != -1) box.border = border;
}

}  // namespace tk
