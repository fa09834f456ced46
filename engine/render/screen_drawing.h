#pragma once

// What the frame drawer gives the map drawer's passes: the screen
// rectangle of an interface field for the current view size, the picking
// colour of an object, and the fade and cut overlays of a screen.

#include "engine/model/map_records.h"

#include <cstdint>
#include <vector>

namespace tk {

// A field placed on the screen: its left and top in screen pixels, the
// anchoring offsets subtracted from its anchor point, and its drawn size.
struct FieldRect {
    int32_t Left = 0, Top = 0;
    int32_t OffsetX = 0, OffsetY = 0;
    int32_t Width = 0, Height = 0;
};

// Places field `field` of map `map` for a view at (viewX, viewY) of
// viewWidth x viewHeight pixels (DrawMap's view arguments). An alignment
// outside 0 to 2 leaves that edge of `rect` as the caller gave it.
void GetFieldRect(int32_t map, int32_t field, int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight,
                  FieldRect& rect);

// map x 32768 + object + 1, wrapping in 32 bits.
int32_t MakePickingColor(int32_t map, int32_t object);

// The kinds of a screen overlay.
enum ScreenOverlayKind : int32_t { OverlayFade = -4, OverlayCut = -3 };
// Covers the screen (clipped by the caller's viewport): a fade from the
// colour's transparent form by `amount`, or a cut drawn from 0.5 on; any
// other kind draws nothing.
void DrawScreenOverlay(int32_t kind, int32_t color, float amount);

// The program's logo (LogoTexture), 512 x 256 in the middle of the screen,
// white at the opacity (held to 0 to 1) as alpha, linearly filtered; inside
// a scene the caller has begun.
void DrawLogo(float opacity);

// The frame drawer's state. LogoFadeTime: milliseconds of loading frames
// counted for the logo's fade-out (never reset while the program runs).
// SkipPresent: the frame is drawn but not presented (the editor's export of
// a map as a picture). CursorPlayback: the playback of the cursor's effect,
// made for CursorPlaybackEffect.
extern int32_t LogoFadeTime;
extern bool SkipPresent;
extern std::vector<EffectLayerState> CursorPlayback;
extern int32_t CursorPlaybackEffect;
// The test-play engine's debug switches "Show FPS" and "Hit Test View":
// no window sets them yet, so they stay off.
extern bool CheatShowFps;
extern bool CheatHitTestView;

}  // namespace tk
