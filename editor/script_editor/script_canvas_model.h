#pragma once

// The script canvas without its widget: hit tests on the node boxes and
// their connectors, the reactions to the pointer, the wheel and the
// double-click, the rubber band, dragging nodes and links, panning and
// zooming, over the shown cluster of an EventScript and a
// ScriptCanvasState. Pixels map to world units through an injected
// function (the paint's camera in the widget, a plain scale in tests).
// Each reaction answers what the widget must do afterwards.

#include "editor/script_editor/script_canvas_commands.h"
#include "editor/script_editor/script_canvas_paint.h"
#include "editor/script_editor/script_canvas_state.h"
#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

// Pixels of the control to world units, as the last paint left the camera.
using ScreenToWorldFunction = std::function<WorldPoint(float x, float y)>;
// Asks for a text with a prompt, a title and a default; nothing on Cancel.
using CanvasInputBox = std::function<std::optional<QString>(const QString& prompt, const QString& title,
                                                            const QString& value)>;

// Zoom is held to these pixels per world unit.
inline constexpr float MinimumCanvasZoom = 0.05f;
inline constexpr float MaximumCanvasZoom = 8.0f;

// Pointer shapes: the default arrow, the up arrow over a connector and the
// four-way arrow over a node body.
enum class CanvasPointer { Unchanged = -1, Default = 0, UpArrow = 10, SizeAll = 15 };

struct CanvasMouseMove {
    int32_t button = 0;
    int32_t shift = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct CanvasEditRequest {
    int32_t node = -1;
    bool deep = false;
    bool force = false;
};

// What a reaction asks of the widget, in this order: set the pointer,
// repaint, raise MouseMove once per entry, pop up the Edit menu with Edit as
// its default item, raise EditNode between a Hide and a Show, raise DblClick.
struct CanvasReaction {
    CanvasPointer pointer = CanvasPointer::Unchanged;
    bool repaint = false;
    std::vector<CanvasMouseMove> mouseMoves;
    bool popUpEditMenu = false;
    std::optional<CanvasEditRequest> editNode;
    bool dblClick = false;
};

class ScriptCanvasModel {
public:
    ScriptCanvasModel(EventScript& script, ScriptCanvasState& state, ScreenToWorldFunction screenToWorld,
                      CanvasInputBox inputBox = {});

    ScriptCanvasState& State() { return state_; }
    const ScriptCanvasHistory& History() const { return history_; }
    // The control's inner size in pixels.
    void SetViewSize(int32_t width, int32_t height);
    void SetInputBox(CanvasInputBox inputBox) { inputBox_ = std::move(inputBox); }

    // Buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
    CanvasReaction MouseMove(int32_t button, int32_t shift, float x, float y);
    CanvasReaction MouseDown(int32_t button, int32_t shift, float x, float y);
    CanvasReaction MouseUp(int32_t button, int32_t shift, float x, float y);
    // The wheel's signed delta (120 a notch, positive away from the user)
    // with the pointer's pixel position in the control.
    CanvasReaction MouseWheel(int32_t rotation, float pointerX, float pointerY);
    CanvasReaction DoubleClick();
    // The delayed Edit command: the lowest selected node, if any.
    CanvasReaction EditEditTick();

    void SelectNode(int32_t node, bool exclusive);
    void TransformPoint(int32_t& x, int32_t& y) const;
    // Fits the shown cluster's node centres into the view.
    void ZoomContents();
    // The connector and link-drag state a newly shown canvas starts from.
    void ClearConnectorState();

    // Takes a freshly loaded graph as the host does: fits and selects it and
    // records it as the first history position, Changed cleared. A graph
    // whose clusters do not form a tree is refused (false, with the fault)
    // and nothing changes.
    bool LoadGraph(QString& fault);

    // The edit commands on the shown cluster.
    void AddHistory();
    bool Undo();
    bool Redo();
    void Copy();
    void Paste();
    void Delete();
    void DeleteNode(int32_t node);
    EditMenuState MenuState() const;

private:
    NodeCluster* Shown() const { return ShownCluster(script_, state_); }
    WorldPoint ToWorld(float x, float y) const;
    float Margin() const;
    // Pointer move without the repaint and the event.
    void Track(int32_t button, float x, float y, CanvasReaction& reaction);
    void Hover(const WorldPoint& cur, CanvasReaction& reaction);
    void DragRubberBand(const WorldPoint& press, const WorldPoint& cur);
    void DragLinkFromInput(const WorldPoint& cur);
    void DragLinkFromExit(const WorldPoint& cur);
    void PressNodeBody(int32_t shift);
    void RemoveLinksAtConnector();
    void EditComment();
    // The highest node whose test box holds the point, skipping one node
    // and, when asked, "_Start" nodes; -1 none.
    int32_t NodeAt(const WorldPoint& point, int32_t skip, bool skipStart) const;
    void MoveAndNotify(int32_t button, int32_t shift, float x, float y, CanvasReaction& reaction);

    EventScript& script_;
    ScriptCanvasState& state_;
    ScreenToWorldFunction screenToWorld_;
    CanvasInputBox inputBox_;
    ScriptCanvasHistory history_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace tk
