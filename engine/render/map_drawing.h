#pragma once

// DrawMap: one map or interface drawn through one view into the back
// buffer, in a fixed table of passes. The set-up works out the view once;
// every pass reads it and limits itself to its visible cells or rectangle.

#include "engine/render/primitives.h"
#include "engine/render/view_transform.h"
#include "engine/world/editor_views.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// One drawing of a map through a view, as the set-up left it.
struct MapView {
    // The view as DrawMap was asked for it, in every question to the views.
    ViewIdentity Identity;
    int32_t Map = -1;
    bool IsInterface = false;
    int32_t Holder = -1;  // the interface holding the view field; -1 the global map
    int32_t Field = -1;   // the field in it; -1 none
    int32_t X = 0, Y = 0, Width = 0, Height = 0;  // the view in screen pixels
    int32_t CameraMode = -1;                      // the field's, -1 without a field
    // The editor's blink: hidden objects show on the frames it is set.
    bool HighlightBlink = false;
    // The visible rectangle in world units.
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    // The visible cells.
    int32_t FirstCol = 0, Cols = 0, FirstRow = 0, Rows = 0, FirstLayer = 0, Layers = 0;
    ViewTransform Transform;
    // The ambient pixel constant the set-up uploaded, and whether it loaded
    // the shader constants at all (the lighting shaders in use and the
    // game's stable lighting off).
    std::array<float, 4> Ambient{1, 1, 1, 1};
    bool ShaderConstants = false;
};

// The system pictures loaded with the resources: 0 the message-box skin,
// 1 the jumping picture and the pick-ups' reward icons.
extern std::array<TextureRef, 2> SystemTextures;

// -1 while the editor's blinking highlights are lit this frame; always 0
// while playing.
extern bool HighlightBlink;
// The vertex shader (or vertex format) and pixel shader a pass puts back
// after drawing with others.
extern uint32_t CurrentVertexShader;
extern uint32_t CurrentPixelShader;
// The user's detail options: alpha blending, Gouraud shading, specular
// highlights.
extern bool DetailTranslucent;
extern bool DetailShade;
extern bool DetailSpecular;

// The maps and interfaces whose drawing is under way, outermost first: a
// camera view or an attached interface draws inside the drawing before it.
// DrawMap draws nothing for a map already here, so that views showing each
// other end, nor beyond MaxNestedDrawings.
extern std::vector<int32_t> MapsBeingDrawn;
// Each level is a whole drawing inside the rectangle of the one before:
// enough for an interface, its maps, their actors' interfaces and one more
// view in them, while a chain of distinct views stays cheap and shallow.
inline constexpr size_t MaxNestedDrawings = 8;

// Sets CurrentVertexShader and CurrentPixelShader on the device.
void ApplyCurrentShaders();
// Puts the pixel constants c0 to c2 back as the set-up left them, for a
// drawer that drew a model (which leaves its material there).
void RestoreViewPixelConstants(const MapView& view);

// map -1 draws nothing; holder -1 is the global map; width and height -1
// are the whole screen. Refused while a map pass is not installed.
void DrawMap(int32_t map, int32_t x, int32_t y, int32_t holder, int32_t field, int32_t width, int32_t height);
// The render-state baseline the frame drawer applies before any view.
void ApplyDefaultRenderStates();

// The passes, in the order DrawMap runs them.
void DrawFloorPass(const MapView& view);       // "Drawing Floor"
void DrawMediansPass(const MapView& view);     // "Drawing Medians"
void DrawPickUpsPass(const MapView& view);     // "Drawing Pick-Ups"
void DrawCharactersPass(const MapView& view);  // "Drawing Characters"
void DrawDoorsPass(const MapView& view);       // "Drawing Doors"
void DrawBulletsPass(const MapView& view);     // "Drawing Bullets"
void DrawShadowsPass(const MapView& view);     // "Drawing Shadows"

// The passes the frame drawer's modules fill (StartEngine installs them):
// empty as the program starts. DrawMap refuses to draw while any of them is
// empty, raising ObjectNotSet "The map cannot be drawn: its fields and
// overlays are not installed.", rather than draw a map without its fields
// and overlays. They belong to the renderer's group of globals
// (RenderGlobals), whose Reset empties them.
enum class MapPassSlot : int {
    Fields,        // "Drawing Fields": the fields and nested views
    PickingZones,  // zones in picking colours (PickingMode only)
    Overlays,      // after the foreground picture: clouds, rain, tops
    Count,
};
using MapPassStep = std::function<void(const MapView& view)>;
void InstallMapPass(MapPassSlot slot, MapPassStep step);

// Written only by InstallMapPass (declared here for RenderGlobals' list).
using MapPassTable = std::array<MapPassStep, size_t(MapPassSlot::Count)>;
extern MapPassTable InstalledMapPasses;

}  // namespace tk
