#pragma once

// The effect panel's sequence design: what the panel and its design canvas
// share (the layers shown at the slider's key frame, the views' cameras,
// the tools and options, the picking target), and the canvas itself, which
// turns the mouse on a design view into layer edits and draws a view's
// contents in its two passes.

#include "editor/resources/module/effect_design_math.h"
#include "engine/model/resource_records.h"
#include "engine/render/primitives.h"
#include "platform/gfx/device.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tk {

// One layer as it stands at the shown key frame, and the key frames its
// position, colour, scale and rotation were last taken from.
struct EffectDisplayEntry {
    EffectKey Key;
    std::array<int32_t, 4> SourceFrames{-1, -1, -1, -1};

    bool operator==(const EffectDisplayEntry&) const = default;
};

struct EffectDesignState {
    int32_t Effect = -1;  // index into Effects; -1 none shown
    int32_t Frame = 0;    // the slider's key frame
    // Rebuilt before each view is drawn; entry + 1 is its pick number.
    std::vector<EffectDisplayEntry> DisplayList;
    int32_t HoveredLayer = -1;  // display-list index, -1 none
    int32_t InsertGraphic = 0;
    int32_t HighestLayerId = -1;
    int32_t ActiveView = 0;
    float DragX = 0, DragY = 0;
    int32_t GridStep = 1;
    int32_t PanX = 0, PanY = 0;
    float ViewScale = 1.0f;
    std::array<EffectViewTab, 2> ViewTabs{EffectViewTab::Standard45, EffectViewTab::Top};
    EffectTool Tool = EffectTool::Move;
    bool ShowGrid = true;
    bool SnapToGrid = true;
    bool BackgroundColor = false;
    // One per graphic of the shown effect.
    std::vector<TextureRef> GraphicTextures;
    // The picking pass's target; none when the card cannot make one.
    std::shared_ptr<gfx::Surface> PickSurface;
    int32_t PickFormat = 0;
    // The last matrices and viewport a view was drawn with.
    gfx::Matrix World{}, View{}, Projection{};
    gfx::Viewport Viewport{};
    // The design views' windows, which a visible pass presents into.
    std::array<gfx::WindowHandle, 2> ViewWindows{};
};

// What a mouse event asks of the panel.
struct EffectDesignOutcome {
    bool RedrawActive = false;  // the view under the mouse
    bool RedrawBoth = false;
    bool Dirty = false;
    bool OpenMenu = false;  // the main window's effect menu, at the pointer
    EffectPointer Pointer = EffectPointer::Unchanged;  // for the view under the mouse

    bool operator==(const EffectDesignOutcome&) const = default;
};

class EffectDesignCanvas {
public:
    // Repaints a view at once (the panel's RenderEffectView): a mouse
    // entering the other view must see that view's picking image before it
    // picks. Without it the outcome asks for the repaint instead, and the
    // pick of that move reads the image of the view left.
    using Repaint = std::function<void(int32_t view)>;

    explicit EffectDesignCanvas(EffectDesignState& state, Repaint repaint = {})
        : state_(state), repaint_(std::move(repaint)) {}

    // Buttons 1 left, 2 right, 4 middle (0 none); shift 1 Shift, 2 Ctrl;
    // x and y in pixels of the view's client area of the given size (both
    // views have the size of view 0).
    EffectDesignOutcome MouseDown(int32_t view, int32_t button, int32_t shift, float x, float y, int32_t width,
                                  int32_t height);
    EffectDesignOutcome MouseMove(int32_t view, int32_t button, int32_t shift, float x, float y, int32_t width,
                                  int32_t height);
    // The visible pass (grid and layers, presented into the view's window)
    // or, while the pick surface is the target, the picking pass (each
    // layer black with its pick number as specular colour), on
    // RenderDevice with the state's matrices. A failing device call ends
    // the scene and is raised.
    void DrawDesignView(bool visible, int32_t view);

private:
    Effect* ShownEffect() const;
    std::vector<EffectKey>* ShownKeyFrame() const;
    const EffectDisplayEntry* HoveredEntry() const;
    void Hover(float x, float y, EffectDesignOutcome& outcome);
    void Insert(int32_t view, float x, float y, int32_t width, int32_t height, EffectDesignOutcome& outcome);
    void Drag(int32_t view, int32_t shift, float x, float y, EffectDesignOutcome& outcome);
    void Pan(float x, float y, EffectDesignOutcome& outcome);
    void DrawGrid();
    void DrawStill(const Effect& effect);
    void DrawLayers(const Effect& effect, bool visible);

    EffectDesignState& state_;
    Repaint repaint_;
};

}  // namespace tk
