#pragma once

// What the program says about the map views it shows: the editor draws one
// map in several views at a time (its panel, a dialog's preview inside it,
// the mini map), each with toggles of its own, so every question names the
// view it is asked for. The null form answers as the player does: lights
// and weather shown, nothing tinted, the camera clamped by the core, black
// frames, the loading screen drawn.

#include <array>
#include <cstdint>

namespace tk {

// The view a question is asked for. Target, Holder and Field name the view;
// Map and the rectangle say what it shows where, as the drawing was asked
// for (width and height -1: the whole screen). Outside one view's drawing
// (the frame's clear, the shown maps worked out, a map's lights or weather
// made, the loading screen) only Target and the map worked on are set.
struct ViewIdentity {
    int32_t Target = 0;   // which of the program's views is being drawn (ViewTarget)
    int32_t Map = -1;     // the map or interface drawn; -1 none
    int32_t Holder = -1;  // the interface holding the view field; -1 the global map
    int32_t Field = -1;   // the field in it; -1 none
    int32_t X = 0, Y = 0, Width = 0, Height = 0;  // the view in screen pixels

    friend bool operator==(const ViewIdentity&, const ViewIdentity&) = default;
};

// The program's view that frames are drawn into now: the editor numbers its
// panel's view and its previews and sets this before it runs the loop in
// one; 0 in the player and the test-play engine, which have one.
extern int32_t ViewTarget;

// The identity of the current target outside one view's drawing, for a map
// (-1 none).
ViewIdentity TargetView(int32_t map = -1);
// The identity of a view field of an interface (holder -1: the global map)
// outside its drawing: the current target, the field and the map it shows.
ViewIdentity FieldView(int32_t holder, int32_t field);

class EditorViews {
public:
    virtual ~EditorViews() = default;

    // Outside play: the lighting toggle for the view's map (the lights are
    // drawn).
    virtual bool IsLightingShown(const ViewIdentity& view) = 0;
    // Outside play: the weather toggle for the view's map.
    virtual bool IsWeatherShown(const ViewIdentity& view) = 0;
    // Before the shown maps are worked out: the program may take its view
    // size from the target.
    virtual void UpdateViewSize(const ViewIdentity& view) = 0;
    // The view's field took the camera of a view mode (0 to 2).
    virtual void SetSideView(const ViewIdentity& view, int32_t viewMode) = 0;
    // The program places the view itself (from its scroll bars); true skips
    // the core's clamp of the view to the map.
    virtual bool UpdateEditorCamera(const ViewIdentity& view) = 0;
    // Asked for every row of tiles and every actor the map drawer draws,
    // also while playing: the colour bits to clear from the tiles of cell
    // row (y, z) at column x (the editor fades the layers it is not editing).
    virtual int32_t GetLayerTint(const ViewIdentity& view, int32_t x, int32_t y, int32_t z) = 0;
    // The view's world, view and projection matrices (row-major), once its
    // set-up has worked them out: the editor keeps them for picking.
    virtual void StoreViewMatrices(const ViewIdentity& view, const std::array<float, 16>& world,
                                   const std::array<float, 16>& viewMatrix,
                                   const std::array<float, 16>& projection) = 0;
    // After the last pass of the view: the world rectangle it showed, over
    // which the editor draws its overlays.
    virtual void MapViewDrawn(const ViewIdentity& view, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // At the clear of each frame: the background toggle is on, so the frame
    // is cleared to white.
    virtual bool IsBackgroundShown(const ViewIdentity& view) = 0;
    // The loading screen neither draws nor advances its progress.
    virtual bool IsProgressHidden(const ViewIdentity& view) = 0;
};

// The answers of a program that draws no editing aids.
class NullEditorViews : public EditorViews {
public:
    bool IsLightingShown(const ViewIdentity&) override { return true; }
    bool IsWeatherShown(const ViewIdentity&) override { return true; }
    void UpdateViewSize(const ViewIdentity&) override {}
    void SetSideView(const ViewIdentity&, int32_t) override {}
    bool UpdateEditorCamera(const ViewIdentity&) override { return false; }
    int32_t GetLayerTint(const ViewIdentity&, int32_t, int32_t, int32_t) override { return 0; }
    void StoreViewMatrices(const ViewIdentity&, const std::array<float, 16>&, const std::array<float, 16>&,
                           const std::array<float, 16>&) override {}
    void MapViewDrawn(const ViewIdentity&, int32_t, int32_t, int32_t, int32_t) override {}
    bool IsBackgroundShown(const ViewIdentity&) override { return false; }
    bool IsProgressHidden(const ViewIdentity&) override { return false; }
};

// The views port in force; never null (the null form until StartEngine
// installs the program's).
EditorViews& Views();

}  // namespace tk
