/*
 * Gives the canvas tests a live model wired to a script, a view state and a fake comment prompt,
 * and resets the editor globals around each test. Mouse helpers take world coordinates, turn them
 * into pixels and feed the model, whose own callback turns them back, both reading the same state.
 */
#pragma once

// A canvas over a small graph: 800 × 600 pixels whose centre shows the view
// point, Zoom pixels per world unit, with the node boxes sized as a paint
// would leave them.

#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/script_editor/script_canvas_commands.h"
#include "editor/script_editor/script_canvas_model.h"

#include <gtest/gtest.h>

#include <optional>

namespace tk {

// X and Y are the centre of the box. The number of outputs is the number of exits, with -1 for an
// unlinked one.
inline ScriptNode CanvasNode(const char* path, float x, float y, int32_t width, int32_t height,
                             std::vector<int32_t> outputs) {
    ScriptNode node;
    node.Path = QString::fromLatin1(path);
    node.X = x;
    node.Y = y;
    node.Width = width;
    node.Height = height;
    node.Outputs = std::move(outputs);
    return node;
}

class ScriptCanvasFixture : public ::testing::Test {
protected:
    static constexpr int32_t ViewWidth = 800, ViewHeight = 600;

    // Globals are reset before the history limit is set, so the 20 stands. A derived SetUp calls
    // this before it uses nodes().
    void SetUp() override {
        ResetGroups();
        UndoRedoCount = 20;
        script.HasClusterList = true;
        script.NodeClusters.resize(1);
        model.SetViewSize(ViewWidth, ViewHeight);
    }
    // Resetting again keeps a filled clipboard from reaching later tests.
    void TearDown() override { ResetGroups(); }
    static void ResetGroups() {
        ScriptClipboardGlobals::Reset();
        DefaultRecordGlobals::Reset();
        EditorOptionGlobals::Reset();
    }

    // Fetch this anew after clusters are added, since growing the list can move cluster 0 and
    // leave an old reference dangling.
    std::vector<ScriptNode>& nodes() { return script.NodeClusters[0].Nodes; }

    // The pixel showing a world point.
    float PixelX(float worldX) const { return (worldX - float(state.ViewX)) * state.Zoom + ViewWidth / 2.0f; }
    // With Zoom 2 and ViewY 10, world 20 shows at (20 - 10) * 2 + 300 = 320.
    float PixelY(float worldY) const { return (worldY - float(state.ViewY)) * state.Zoom + ViewHeight / 2.0f; }

    CanvasReaction MoveTo(float wx, float wy, int32_t button = 0, int32_t shift = 0) {
        return model.MouseMove(button, shift, PixelX(wx), PixelY(wy));
    }
    CanvasReaction PressAt(float wx, float wy, int32_t button = 1, int32_t shift = 0) {
        return model.MouseDown(button, shift, PixelX(wx), PixelY(wy));
    }
    CanvasReaction ReleaseAt(float wx, float wy, int32_t button = 1, int32_t shift = 0) {
        return model.MouseUp(button, shift, PixelX(wx), PixelY(wy));
    }

    EventScript script;
    ScriptCanvasState state;
    // No value stands for Cancel; an empty string is an accepted empty answer.
    std::optional<QString> commentAnswer;
    QString commentAsked;
    // Declared last because it is built from script and state, which must exist by then.
    ScriptCanvasModel model{script, state,
                            [this](float x, float y) {
                                // Inverse of PixelX and PixelY. It reads state at each call, so a
                                // test may change the zoom or view at any time.
                                return WorldPoint{(x - ViewWidth / 2.0f) / state.Zoom + float(state.ViewX),
                                                        (y - ViewHeight / 2.0f) / state.Zoom + float(state.ViewY)};
                            },
                            [this](const QString& prompt, const QString& title, const QString& value) {
                                commentAsked = prompt + QLatin1Char('|') + title + QLatin1Char('|') + value;
                                return commentAnswer;
                            }};
};

}  // namespace tk
