#pragma once

// The script canvas's picture: one node cluster drawn through RenderDevice
// as boxes with icons, titles and value lines, the connectors of every node,
// the links between them as curves, the feedback of a link being dragged and
// the rubber band. Every paint lays out each node anew and leaves its box
// size in the node for the canvas's hit tests. World units lie at depth 0,
// x to the right and y down; (ViewX, ViewY) is the centre of the view and a
// world unit is Zoom pixels.

#include "editor/script_editor/script_canvas_state.h"

#include "engine/language/script_records.h"
#include "engine/render/primitives.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

// The canvas's art, filled by the editor from its program pictures and its
// node image list: the background (repeated at one texel a pixel), the
// border's inner shadow, the node box, the connector wedge, and the icon of
// an icon key (empty or no answer: no icon). A missing border is left out;
// the background, the boxes and the wedges are drawn in their colours alone.
struct ScriptCanvasArt {
    TextureRef background;
    TextureRef border;
    TextureRef nodeBox;
    TextureRef connectorTick;
    std::function<TextureRef(const QString& iconKey)> icon;
};
extern ScriptCanvasArt CanvasArt;

struct ScriptCanvasPaintGlobals {
    static void Reset();
};

// The frame of a canvas of width x height pixels on the current device,
// from the render states to the end of the scene; the caller presents it.
// The nodes are laid out (their Width and Height set) even when nothing can
// be drawn: no device, a lost one, or a zoom that is not above 0.
void PaintScriptCanvas(const ScriptCanvasState& state, NodeCluster& cluster, int32_t width, int32_t height);

struct WorldPoint {
    float x;
    float y;
};
// The world point under the pixel (x, y), through the paint's own camera;
// the centre of the view for an empty canvas or a zoom not above 0.
WorldPoint CanvasScreenToWorld(const ScriptCanvasState& state, int32_t width, int32_t height, float x, float y);

}  // namespace tk
