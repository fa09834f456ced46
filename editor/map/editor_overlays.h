#pragma once

// The map editor's overlays, drawn over the shown map after the renderer
// has drawn it: zone and blocking boxes with the zones' trigger captions,
// the tool cursor (or the ghost of the tiles being placed) with its drop
// line, the actors' routes and the light, speaker and spawn markers. What
// the tool in use works on stands out; the rest is dimmed. Objects outside
// the drawn area are passed over before anything is drawn for them.

#include "engine/model/resource_records.h"

#include <calvix/records.h>

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tk {

// The font the overlays write with: the editor's own at -2 (the script
// canvas's node font); null while it has no glyphs, which leaves the
// captions and the waiting times out.
inline constexpr int32_t OverlayFontIndex = -2;
const Font* OverlayFont();
// A waiting time in milliseconds as the route shows it; none leaves the
// waiting times out.
extern std::function<QString(int32_t)> WaitTimeText;

struct EditorOverlayGlobals {
    static void Reset();
};

// Every overlay of ShownMap's map over the drawn area (map units).
void DrawOverlayPass(const CollisionRect& visible);

// Text glyph by glyph as world quads from (x, y, z): flat along x and y,
// or standing along x and z; a shadow colour of 0 draws no shadow.
void DrawTextInWorld(const Font& font, const QString& text, float x, float y, float z, int32_t topColor,
                     int32_t bottomColor, int32_t shadowColor, bool standing, float scale);

}  // namespace tk
