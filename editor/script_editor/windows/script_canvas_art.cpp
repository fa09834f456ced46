/*
 * Points the canvas painter's shared art slots at the editor's current textures and gives it a
 * function for duration text.
 */
#include "editor/script_editor/windows/script_canvas_art.h"

#include "editor/script_editor/script_canvas_paint.h"
#include "editor/script_editor/script_node_captions.h"
#include "editor/shell/canvas_resources.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/validation.h"

namespace tk {

void UseEditorCanvasArt() {
    CanvasArt.background = CanvasBackTexture;
    CanvasArt.border = CanvasBorderTexture;
    CanvasArt.nodeBox = NodeBoxTexture;
    CanvasArt.connectorTick = ConnectorTickTexture;
    // The key is looked up at each call, so a change to the icon table needs no new lambda.
    CanvasArt.icon = [](const QString& key) { return TextureRef(NodeIconTextures.value(key)); };
    NodeDurationText = [](int32_t milliseconds) { return FormatDuration(milliseconds); };
}

}  // namespace tk
