/*
 * Draws the fields of one map in index order, so later fields land over earlier ones.
 * DrawFieldsPass sets the shared device state, and DrawField then decides whether a field shows,
 * computes its rectangle and hands a FieldDrawing to the routine for its kind. Text ends in a
 * glyph run, pictures in a screen quad or character layers, and effects in DrawFieldEffect, which
 * turns the field's settings into an on-screen EffectPlacement. PlayingFlag and PickingMode change
 * the path at several steps. A camera view draws a whole map from inside the pass, so the pass
 * state must be set again after it.
 */
#include "engine/render/field_drawing.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/render/character_layers.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/font_text.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/script/script_library.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/text_layout.h"
#include "engine/world/view_camera.h"
#include "engine/world/weather.h"

#include <calvix/calvix.h>

#include <cmath>

namespace tk {

namespace {

// The kinds of picture a field's array value shows (its element 0).
enum PictureKind : int32_t { PictureActor = 10, PictureItem = 20, PictureStatistic = 30, PictureArea = 40 };
// LastShownGlyph compares only with the typewriter value, so any other style shows the whole text.
enum DisplayStyleKind : uint8_t { DisplayInstant = 0, DisplayTypewriter = 1 };

constexpr int32_t White = -1;

// Arrays are turned away before the number test; callers check this before they use ToNumber.
bool Numeric(const Variant& value) { return !value.isArray() && IsStrictNumber(value); }

int32_t Rounded(double value) { return ClampedRoundedLong(value); }

// For text and pictures only. Effect colours must be passed on without it, because DrawFieldEffect
// applies SunColor itself and the tint would count twice.
int32_t Lit(const FieldDrawing& d, int32_t colour) { return calvix::ColorModulate(colour, d.Map.SunColor); }

// The centre of the field's rectangle, rounded to whole pixels.
float CentreX(const FieldRect& r) { return float(Rounded(r.Left + r.Width / 2.0)); }
float CentreY(const FieldRect& r) { return float(Rounded(r.Top + r.Height / 2.0)); }

void SetState(uint32_t state, uint32_t value) {
    CheckDevice(DrawingDevice().SetRenderState(state, value), "SetRenderState");
}

// Screen vertices, no pixel shader, no culling: what every field draws with.
void SetUpPass() {
    SetState(gfx::RsCullMode, gfx::CullNone);
    CheckDevice(DrawingDevice().SetVertexShader(ScreenVertexFormat), "SetVertexShader");
    CheckDevice(DrawingDevice().SetPixelShader(0), "SetPixelShader");
}

void DrawPlainQuad(const FieldRect& r) {
    DrawScreenQuad(nullptr, float(r.Left), float(r.Top), float(r.Width), float(r.Height), 0, 0, 1, 1, White, 0);
}

// Tests the field's own X and Y, not its rectangle. The right and bottom edges are exclusive: with
// x1 = 10 and x2 = 200, X = 10 is inside and X = 200 is outside. A default rectangle means the map
// does not clip.
bool OutsideClip(const GameMap& map, const InterfaceField& field) {
    const CollisionRect& clip = map.ScrollingRectangle;
    if (clip == CollisionRect{}) return false;
    return field.X < float(clip.x1) || field.X >= float(clip.x2) || field.Y < float(clip.y1) ||
           field.Y >= float(clip.y2);
}

// DrawField overrides this answer while the view's HighlightBlink is set, so even a NoDraw field
// can then appear.
bool Hidden(const MapView& view, const GameMap& map, int32_t index, const InterfaceField& field) {
    if (PlayingFlag && field.CurrentSelectable == 1 && OutsideClip(map, field)) return true;
    // The picking image of an interface shows the fields the player may pick:
    // those of the focused interface, not its selection cursor.
    if (PickingMode && field.Kind != uint8_t(FieldKind::CameraView) &&
        (view.Map != FocusedInterface || index == map.SelectorField))
        return true;
    return field.NoDraw != 0 || field.NonExistent != 0;
}

// The editor's preview runs a field with a value script from empty to full
// every second, while the root view shows the first map.
bool Previewed(const InterfaceField& field) {
    const auto kind = FieldKind(field.Kind);
    if (PlayingFlag || LastFrameTick == 0 || !Numeric(field.MaxValue)) return false;
    if (kind != FieldKind::Units && kind != FieldKind::Graph && kind != FieldKind::TransitionSingleEffect)
        return false;
    const EventScript& script = field.Scripts[FieldRetrieveValue];
    // A script counts as present if it is compiled or merely has text.
    if (!script.IsCompiled && script.Text.isEmpty()) return false;
    // The root view is map -1. Its presence and its first field are checked before either is
    // indexed.
    if (!Maps.Contains(-1) || Maps[-1].Fields.empty()) return false;
    return Maps[-1].Fields[0].FocusMap == 0;
}

Variant ShownValue(const InterfaceField& field) {
    if (!Previewed(field)) return field.Value;
    // The fraction runs from 0 to 0.999 and starts over each second: at clock 2250 it is 0.25, so
    // a MaxValue of 80 shows 20.
    const double t = double(AnimationClock(LastFrameTick) % 1000) / 1000;
    return Variant(t * ToNumber(field.MaxValue));
}

// Null also for an effect less than one unit wide or high, since Stretched divides by both sizes.
const Effect* SizedEffect(int32_t index) {
    if (index < 0 || size_t(index) >= Effects.size()) return nullptr;
    const Effect& effect = Effects[size_t(index)];
    return effect.Width >= 1 && effect.Height >= 1 ? &effect : nullptr;
}

// The effect stretched over the field's rectangle.
FieldEffect Stretched(const FieldDrawing& d, const Effect& effect) {
    // Scales are rectangle size over effect size: a 100 wide effect in a 250 wide field gets
    // ScaleX 2.5. Clock, colour and rotation keep their defaults until the caller sets them.
    FieldEffect e;
    e.Effect = d.Field.EffectIndex;
    e.X = CentreX(d.Rect), e.Y = CentreY(d.Rect);
    e.ScaleX = float(d.Rect.Width) / float(effect.Width);
    e.ScaleY = float(d.Rect.Height) / float(effect.Height);
    return e;
}

void DrawStaticEffect(const FieldDrawing& d) {
    const Effect* effect = SizedEffect(d.Field.EffectIndex);
    if (effect == nullptr) return;
    FieldEffect e = Stretched(d, *effect);
    e.Clock = d.Field.DisplayTime;
    e.Color = d.Field.Color1[0];
    e.Rotation = d.Field.Rotation;
    DrawFieldEffect(d, e);
}

// The value as a moment of the effect: empty at its start, full at its end.
void DrawTransition(const FieldDrawing& d) {
    const InterfaceField& field = d.Field;
    if (!Numeric(d.Value) || field.EffectIndex < 0 || !Numeric(field.MaxValue)) return;
    const double v = ToNumber(d.Value), maximum = ToNumber(field.MaxValue);
    // The larger of value and maximum is the full amount, so 150 of 100 gives 150 / 150, the end
    // of the effect, and not a moment past it.
    const double whole = std::floor(v <= maximum ? maximum : v);
    const Effect* effect = SizedEffect(field.EffectIndex);
    // A full amount below 1 has been floored to 0 and draws nothing, which also keeps the next
    // division from dividing by zero.
    if (whole <= 0 || effect == nullptr) return;
    const double f = v / whole;
    FieldEffect e = Stretched(d, *effect);
    // With value 30 and maximum 120, f is 0.25: an effect lasting 2000 is drawn at clock 500, and
    // the colour weight below is 0.75.
    e.Clock = Rounded(f * GetEffectDuration(field.EffectIndex));
    e.Color = calvix::ColorLerp(field.Color2[0], field.Color1[0], float(1 - f));
    DrawFieldEffect(d, e);
}

void DrawCameraView(const FieldDrawing& d) {
    const FieldRect& r = d.Rect;
    if (!PlayingFlag) {
        DrawPlainQuad(r);
        return;
    }
    DrawMap(GetViewFieldMap(d.Field), r.Left, r.Top, d.View.Map, d.FieldIndex, r.Width, r.Height);
    // The inner drawing leaves its own viewport, states and phase behind; an
    // error in a later field belongs to this pass.
    LoopPhase = QStringLiteral("Drawing Fields");
    CheckDevice(DrawingDevice().SetViewport(d.View.Transform.Viewport), "SetViewport");
    // A nested fields pass ends by turning culling back on and applying the current shaders, so
    // the remaining fields need this pass's states again.
    SetUpPass();
}

// Returns false for a missing or non-numeric element and leaves value untouched.
bool ElementLong(const std::vector<Variant>& elements, size_t at, int32_t& value) {
    if (at >= elements.size() || !Numeric(elements[at])) return false;
    value = Rounded(ToNumber(elements[at]));
    return true;
}

// The pointer refers into the list itself, so it holds only while the list is not resized.
template <typename Record>
const Graphic* IconOf(const std::vector<Record>& list, int32_t index) {
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)].Icon : nullptr;
}

void DrawPicture(const FieldDrawing& d) {
    // Read from the field, because DrawField branches here before it fills d.Value. Element 0 is
    // the kind and element 5 an index: 20 with 3 draws the icon of Items[3]. An actor takes its
    // map from element 5 and its place in that map's Actors from element 6.
    const std::vector<Variant> elements = ArrayElements(d.Field.Value);
    int32_t kind = 0, first = 0, second = 0;
    if (!ElementLong(elements, 0, kind) || !ElementLong(elements, 5, first)) return;
    const FieldRect& r = d.Rect;
    const int32_t colour = Lit(d, d.Field.Color1[0]);
    if (kind == PictureActor) {
        if (!ElementLong(elements, 6, second) || !Maps.Contains(first)) return;
        if (second < 0 || size_t(second) >= Maps[first].Actors.size()) return;
        DrawCharacterLayers(first, second, float(r.Left), float(r.Top), float(r.Width), float(r.Height), colour);
        return;
    }
    const Graphic* icon = kind == PictureItem        ? IconOf(Items, first)
                          : kind == PictureArea      ? IconOf(EquipmentAreas, first)
                          : kind == PictureStatistic ? IconOf(Statistics, first)
                                                     : nullptr;
    // Reached with null for an unknown kind as well as for an index outside its list.
    if (icon == nullptr) return;
    DrawScreenQuad(FindTexture(icon->tgTexture), float(r.Left), float(r.Top), float(r.Width), float(r.Height), 0, 0,
                   1, 1, colour, 0);
}

bool EmptyText(const Variant& value) {
    if (value.isText()) return value.asText().isEmpty();
    return value.isEmpty() || value.type() == Variant::Null;
}

// The index of the last glyph shown: all of them, but while playing a
// typewriter text one more every TextInterval ms of the field's clock.
int32_t LastShownGlyph(const InterfaceField& field) {
    // This is -1 when GlyphLines is empty.
    const int32_t upper = int32_t(field.GlyphLines.size()) - 1;
    // A zero interval types the whole text at once.
    if (!PlayingFlag || field.DisplayStyle != DisplayTypewriter || TextInterval <= 0) return upper;
    // The result is an index, not a count: 240 ms at an interval of 100 gives 2, which shows
    // glyphs 0 to 2, and at time 0 the first glyph already shows.
    const int32_t typed = Rounded(double(field.DisplayTime) / double(TextInterval));
    return typed < upper ? typed : upper;
}

TextAlignment AlignmentOf(uint8_t alignH) {
    switch (alignH) {
        case 1: return TextAlignment::Centred;
        case 2: return TextAlignment::Right;
        default: return TextAlignment::Left;
    }
}

void DrawFieldText(const FieldDrawing& d) {
    const InterfaceField& field = d.Field;
    const Font* font = FindFont(field.FontIndex);
    // Value only decides whether there is text at all; the glyphs drawn come from GlyphLines.
    if (field.FontIndex < 0 || font == nullptr || EmptyText(field.Value)) return;
    GlyphRunStyle style;
    style.topColor = Lit(d, field.Color1[0]);
    style.bottomColor = Lit(d, field.Color2[0]);
    style.shadowColor = field.Shadow != 0 ? Lit(d, field.ShadowColor[0]) : NoShadow;
    style.alignment = AlignmentOf(field.AlignH);
    if (PickingMode && field.PixelCursor == 0) {
        // Solid quads in the picking colour.
        CheckDevice(DrawingDevice().SetTexture(0, nullptr), "SetTexture");
        // Marks a texture as already bound, so that the glyph run keeps the null texture set
        // above.
        style.textureBound = true;
    }
    int32_t top = d.Rect.Top;
    style.lineHeight = font->LineHeight;
    if (field.LineSpacing != 0) {
        style.lineHeight = field.LineSpacing;
        // Half of the extra spacing goes above the first line: a font height of 20 with spacing 30
        // moves top from 100 to 105. A spacing below the font height moves it up instead.
        top = Rounded(d.Rect.Top + (double(field.LineSpacing) - font->LineHeight) / 2);
    }
    const int32_t x = Rounded(double(field.X) - d.Rect.OffsetX);
    DrawGlyphRun(field.FontIndex, field.GlyphLines, 0, LastShownGlyph(field), x, top, style);
}

void DrawRepresentation(const FieldDrawing& d) {
    switch (FieldKind(d.Field.Kind)) {
        case FieldKind::TransitionSingleEffect: DrawTransition(d); break;
        case FieldKind::StaticEffect: DrawStaticEffect(d); break;
        case FieldKind::CameraView: DrawCameraView(d); break;
        case FieldKind::Units: DrawUnitsField(d); break;
        case FieldKind::Graph: DrawGraphField(d); break;
        case FieldKind::Window: DrawWindowField(d); break;
        case FieldKind::TextGraphic: break;
    }
}

void DrawField(const MapView& view, int32_t index) {
    GameMap& map = Maps[view.Map];
    InterfaceField& field = map.Fields[size_t(index)];
    // Outside play the shared animation clock is written into the field itself, and the effect and
    // text routines read it from there. During play the field's own time is left alone.
    if (!PlayingFlag) field.DisplayTime = LastFrameTick == 0 ? 0 : AnimationClock(LastFrameTick);
    if (Hidden(view, map, index, field) && !view.HighlightBlink) return;
    // Set before anything is drawn, since the colour identifies this map and field in the picking
    // image.
    if (PickingMode) SetTextureFactor(nullptr, 0, MakePickingColor(view.Map, index));
    FieldDrawing d{view, map, index, field, {}, Variant()};
    GetFieldRect(view.Map, index, view.X, view.Y, view.Width, view.Height, d.Rect);
    if (field.Kind == uint8_t(FieldKind::TextGraphic)) {
        if (field.Value.isArray()) {
            DrawPicture(d);
        } else {
            DrawFieldText(d);
        }
        return;
    }
    // With PixelCursor 0 the whole rectangle picks the field; otherwise its normal drawing goes
    // into the picking image. Text has left by now and makes the same choice per glyph.
    if (PickingMode && field.PixelCursor == 0) {
        DrawPlainQuad(d.Rect);
        return;
    }
    d.Value = ShownValue(field);
    DrawRepresentation(d);
}

}  // namespace

void DrawFieldEffect(const FieldDrawing& field, const FieldEffect& effect) {
    if (effect.Effect < 0 || size_t(effect.Effect) >= Effects.size()) return;
    EffectPlacement p;
    p.X = effect.X, p.Y = effect.Y, p.Z = 0;
    p.ScaleX = effect.ScaleX, p.ScaleY = effect.ScaleY, p.ScaleZ = 1;
    p.Color = calvix::ColorModulate(effect.Color, field.Map.SunColor);
    p.Light = -1;
    p.Specular = field.Field.Specular;
    p.Angle = effect.Rotation;
    p.Space = EffectOnScreen;
    p.WindowU1 = effect.U1, p.WindowV1 = effect.V1, p.WindowU2 = effect.U2, p.WindowV2 = effect.V2;
    p.Advance = true;
    p.Upright = false;
    p.Projection = 0;
    // The emitter states belong to the field, so every effect drawn for one field through here
    // works on the same EffectPlayback.
    DrawEffect(Effects[size_t(effect.Effect)], effect.Clock, field.Field.EffectPlayback, field.View.Transform, p);
}

void DrawFieldsPass(const MapView& view) {
    if (!Maps.Contains(view.Map)) return;
    SetUpPass();
    // Fields are read again each time: a nested view runs whole drawings.
    for (int32_t i = 0; Maps.Contains(view.Map) && size_t(i) < Maps[view.Map].Fields.size(); ++i) DrawField(view, i);
    // Undoes SetUpPass for whatever is drawn next. The cull mode is set to a fixed value, not to
    // one saved at the start.
    SetState(gfx::RsCullMode, gfx::CullCounterClockwise);
    ApplyCurrentShaders();
}

}  // namespace tk
