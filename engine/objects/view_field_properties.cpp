// The table of a map view's camera: what it follows, its pans, shakes,
// flashes and the cover it hides and shows the view with, and the camera
// position the renderer computed last. The names only set the field's
// camera state; the field system runs the timers and the renderer applies
// them.

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"
#include "engine/objects/object_properties.h"
#include "engine/render/direct3d.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/value_ops.h"
#include "engine/world/active_maps.h"
#include "engine/world/view_camera.h"
#include "engine/world/view_clamp.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tk {
namespace {

// FadeState; 0 no cover.
constexpr uint8_t Hiding = 1, Showing = 2;

// The target's field, looked up afresh; an index past the interface's
// fields raises the subscript error.
InterfaceField& TargetField(const PropertyCall& call) {
    std::vector<InterfaceField>& fields = call.TargetMap().Fields;
    if (call.Index < 0 || size_t(call.Index) >= fields.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return fields[size_t(call.Index)];
}

int32_t Checked(std::optional<int32_t> value) {
    if (!value) RaiseRuntimeError(ErrorOverflow);
    return *value;
}

int32_t RoundedLong(double value) { return Checked(RoundedLongIfFits(value)); }

// The map a text names, read in when it is not yet.
int32_t MapOf(const QString& text) { return ValueToLong(ResolveMapId(text, true, true).Value); }

// ---------------------------------------------------------------- flash and shake

// Disable is the field's Panning flag: set, the camera leaves its focus.
void DisableProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetField(call).Panning); }

void FlashProperty(PropertyCall& call) {
    const int32_t color = call.LongArgument(0);
    const int32_t count = call.LongArgument(1);
    if (count < 1) Fail(QStringLiteral("You cannot have a flash count less than 1."));
    const int32_t duration = call.LongArgument(2);
    InterfaceField& field = TargetField(call);
    field.FlashColor = color;
    field.FlashCount = count;
    field.FlashPeriod = duration;
    field.FlashTime = 0;
    field.FlashRepeat = 0;
}

void FlashStartProperty(PropertyCall& call) {
    const int32_t color = call.LongArgument(0);
    const int32_t duration = call.LongArgument(1);
    InterfaceField& field = TargetField(call);
    field.FlashColor = color;
    field.FlashCount = 1;
    field.FlashPeriod = duration;
    field.FlashTime = 0;
    field.FlashRepeat = 1;
}

void FlashStopProperty(PropertyCall& call) { TargetField(call).FlashPeriod = 0; }

// ShakeStrength holds the shake's angle, ShakeValue1 its amplitude and
// ShakeValue2 its count.
void StartShake(PropertyCall& call, float angle, int32_t amplitude, int32_t count, int32_t duration, uint8_t repeat) {
    InterfaceField& field = TargetField(call);
    field.ShakeStrength = angle;
    field.ShakeValue1 = amplitude;
    field.ShakeValue2 = count;
    field.ShakePeriod = duration;
    field.ShakeTime = 0;
    field.ShakeRepeat = repeat;
}

void ShakeProperty(PropertyCall& call) {
    const float angle = call.SingleArgument(0);
    const int32_t amplitude = call.LongArgument(1);
    const int32_t count = call.LongArgument(2);
    if (count < 1) Fail(QStringLiteral("You cannot have a shake count less than 1."));
    StartShake(call, angle, amplitude, count, call.LongArgument(3), 0);
}

void ShakeStartProperty(PropertyCall& call) {
    const float angle = call.SingleArgument(0);
    const int32_t amplitude = call.LongArgument(1);
    StartShake(call, angle, amplitude, 1, call.LongArgument(2), 1);
}

void ShakeStopProperty(PropertyCall& call) { TargetField(call).ShakePeriod = 0; }

// ---------------------------------------------------------------- hide and show

// The elapsed time of the new transition: a reversal starts from the cover
// shown now, a repeat from its share done; one that never ran keeps it.
int32_t CarriedFadeTime(const InterfaceField& field, uint8_t mode, int32_t duration) {
    if (field.FadeDuration < 1) return field.FadeTime;
    const double done = double(field.FadeTime) / field.FadeDuration;
    const double left = double(field.FadeDuration - int64_t(field.FadeTime)) / field.FadeDuration;
    if (mode == Hiding) return RoundedLong((field.FadeState == Hiding ? done : left) * duration);
    if (field.FadeState == Hiding) return RoundedLong(left * duration);
    if (field.FadeState == Showing) return RoundedLong(done * duration);
    return field.FadeTime;
}

InterfaceField& StartCover(PropertyCall& call, uint8_t mode, int32_t transition, int32_t duration) {
    InterfaceField& field = TargetField(call);
    const int32_t elapsed = CarriedFadeTime(field, mode, duration);
    field.FadeValue = transition;
    field.FadeTime = elapsed;
    field.FadeDuration = duration;
    field.FadeState = mode;
    return field;
}

void HideWith(PropertyCall& call, bool opaque) {
    const int32_t transition = ParseScreenTransition(call.TextArgument(0), true);
    int32_t color = call.LongArgument(1);
    const int32_t duration = call.LongArgument(2);
    if (opaque) color = int32_t(uint32_t(color) | 0xFF000000u);
    StartCover(call, Hiding, transition, duration).FadeColor = color;
}

void HideProperty(PropertyCall& call) { HideWith(call, true); }
void Hide2Property(PropertyCall& call) { HideWith(call, false); }

void ShowProperty(PropertyCall& call) {
    const int32_t transition = ParseScreenTransition(call.TextArgument(0), true);
    StartCover(call, Showing, transition, call.LongArgument(1));
}

// ---------------------------------------------------------------- pans

struct Point {
    int32_t x = 0, y = 0, z = 0;
};

// Where the camera looks now, its pan applied.
Point LookedAt(InterfaceField& field) {
    float x = 0, y = 0, z = 0;
    GetViewTarget(field, x, y, z);
    return {RoundedLong(x), RoundedLong(y), RoundedLong(z)};
}

void StartPan(InterfaceField& field, const Point& from, const Point& to, int32_t duration) {
    field.Panning = 1;
    field.PanFromX = from.x, field.PanFromY = from.y, field.PanFromZ = from.z;
    field.PanToX = to.x, field.PanToY = to.y, field.PanToZ = to.z;
    field.PanTime = 0;
    field.PanDuration = duration;
}

void PanReturnProperty(PropertyCall& call) {
    const int32_t duration = call.LongArgument(0);
    InterfaceField& field = TargetField(call);
    const Point from = LookedAt(field);
    const int32_t shown = GetViewFieldMap(field);
    field.FocusActor = -1;
    field.FocusMap = -1;
    const bool refocus = GetViewFieldMap(field) != shown;
    StartPan(field, from, {PanToFollowedTarget, PanToFollowedTarget, PanToFollowedTarget}, duration);
    // Back on the player's map, which is made ready as after a pan away.
    if (refocus) RefreshActiveMaps(0);
}

// Pan keeps the height it starts at; Pan2 takes one.
void PanTo(PropertyCall& call, bool withHeight) {
    const int32_t map = MapOf(call.TextArgument(0));
    const int32_t x = call.LongArgument(1), y = call.LongArgument(2);
    const int32_t z = withHeight ? call.LongArgument(3) : 0;
    const int32_t duration = call.LongArgument(withHeight ? 4 : 3);
    InterfaceField& field = TargetField(call);
    const Point from = LookedAt(field);
    const bool refocus = map != GetViewFieldMap(field);
    if (refocus) {
        field.FocusActor = -1;
        field.FocusMap = map;
    }
    StartPan(field, from, {x, y, withHeight ? z : from.z}, duration);
    // The map now in view is made ready as for any other change of focus.
    if (refocus) RefreshActiveMaps(0);
}

void PanLater(PropertyCall& later) { PanTo(later, false); }
void Pan2Later(PropertyCall& later) { PanTo(later, true); }

void WaitPanProperty(PropertyCall& call) {
    TargetField(call);
    call.Wait(1, 0, -1, 0, call.MapIndex, -1, -1, call.Index);
}

// ---------------------------------------------------------------- focus

// The actor the camera follows by its own focus, nullptr for none; one no
// longer in its map's list is an index out of range.
const Actor* FocusedActor(const PropertyCall& call, const InterfaceField& field) {
    if (field.FocusMap < 0 || field.FocusActor < 0) return nullptr;
    if (!Maps.Contains(field.FocusMap)) call.RaiseIndexOutOfRange();
    const std::vector<Actor>& actors = Maps[field.FocusMap].Actors;
    if (size_t(field.FocusActor) >= actors.size()) call.RaiseIndexOutOfRange();
    return &actors[size_t(field.FocusActor)];
}

void Refocus(PropertyCall& call, int32_t map, int32_t actor) {
    InterfaceField& field = TargetField(call);
    field.FocusMap = map;
    field.FocusActor = actor;
    field.Panning = 0;
    RefreshActiveMaps(0);
}

void FocusMapLater(PropertyCall& later) {
    if (later.IsSet) {
        const QString text = ValueText(later.NewValue);
        Refocus(later, text.isEmpty() ? -1 : MapOf(text), -1);
        return;
    }
    const int32_t map = TargetField(later).FocusMap;
    if (map < 0) {
        later.Get = Variant(QString());
        return;
    }
    if (!Maps.Contains(map)) later.RaiseIndexOutOfRange();
    later.Get = Variant(Maps[map].Name);
}

using FocusResolver = ScriptValue (*)(const QString& text);
ScriptValue AnyActor(const QString& text) { return ResolveActorId(text, -1, true, false); }
ScriptValue AnyCharacter(const QString& text) { return ResolveCharacterId(text, -1, true, false); }
ScriptValue AnyVehicle(const QString& text) { return ResolveVehicleId(text, -1, true); }

void SetFocusActor(PropertyCall& call, FocusResolver resolve) {
    const QString text = ValueText(call.NewValue);
    if (text.isEmpty()) return Refocus(call, -1, -1);
    const ScriptValue found = resolve(text);
    Refocus(call, found.Container, ValueToLong(found.Value));
}

void FocusActorLater(PropertyCall& later) {
    if (later.IsSet) return SetFocusActor(later, AnyActor);
    const InterfaceField& field = TargetField(later);
    const Actor* actor = FocusedActor(later, field);
    later.Get = Variant(actor == nullptr ? QString() : FullScriptingId(Maps[field.FocusMap].Name, actor->Name));
}

// The focus actor's name without its kind's prefix.
void FocusNamed(PropertyCall& later, FocusResolver resolve, ObjectType kind) {
    if (later.IsSet) return SetFocusActor(later, resolve);
    const Actor* actor = FocusedActor(later, TargetField(later));
    later.Get = Variant(actor == nullptr ? QString() : StripActorIdPrefix(actor->Name, kind));
}

void FocusCharLater(PropertyCall& later) { FocusNamed(later, AnyCharacter, ObjectType::Character); }
void FocusVehicleLater(PropertyCall& later) { FocusNamed(later, AnyVehicle, ObjectType::Vehicle); }

// These resolve maps and actors, which may read a map in: their work runs
// once the handler has let go of the field, and looks it up again.
template <void (*Work)(PropertyCall&)>
void SecondStage(PropertyCall& call) {
    call.Later = Work;
}

// ---------------------------------------------------------------- camera position

// The top-left corner of the view drawn last.
void OriginProperty(PropertyCall& call, size_t axis) { call.Binding = FieldBinding::Of(ViewOriginRounded[axis]); }
void XProperty(PropertyCall& call) { OriginProperty(call, 0); }
void YProperty(PropertyCall& call) { OriginProperty(call, 1); }
void ZProperty(PropertyCall& call) { OriginProperty(call, 2); }

// The far edge, one screen beyond the corner.
void FarEdgeProperty(PropertyCall& call, size_t axis, int32_t extent) {
    int32_t& origin = ViewOriginRounded[axis];
    if (call.IsSet)
        origin = Checked(LongDifference(ValueToLong(call.NewValue), extent));
    else
        call.Get = Variant(Checked(LongSum(origin, extent)));
}

void X2Property(PropertyCall& call) { FarEdgeProperty(call, 0, ScreenWidth); }
void Y2Property(PropertyCall& call) { FarEdgeProperty(call, 1, ScreenHeight); }
// Seen from the side, z runs up the screen.
void Z2Property(PropertyCall& call) { FarEdgeProperty(call, 2, ScreenHeight); }

}  // namespace

void RegisterViewFieldProperties() {
    const struct {
        const char* name;
        PropertyHandler handler;
    } table[] = {
        {"Disable", DisableProperty},
        {"Flash", FlashProperty},
        {"FlashStart", FlashStartProperty},
        {"FlashStop", FlashStopProperty},
        {"Hide", HideProperty},
        {"Hide2", Hide2Property},
        {"PanReturn", PanReturnProperty},
        {"Shake", ShakeProperty},
        {"ShakeStart", ShakeStartProperty},
        {"ShakeStop", ShakeStopProperty},
        {"Show", ShowProperty},
        {"WaitPan", WaitPanProperty},
        {"X", XProperty},
        {"Y", YProperty},
        {"Z", ZProperty},
        {"X2", X2Property},
        {"Y2", Y2Property},
        {"Z2", Z2Property},
        {"Pan", SecondStage<PanLater>},
        {"Pan2", SecondStage<Pan2Later>},
        {"FocusMap", SecondStage<FocusMapLater>},
        {"FocusActor", SecondStage<FocusActorLater>},
        {"FocusChar", SecondStage<FocusCharLater>},
        {"FocusVehicle", SecondStage<FocusVehicleLater>},
    };
    for (const auto& entry : table) RegisterProperty(ObjectType::ViewField, entry.name, entry.handler);
}

}  // namespace tk
