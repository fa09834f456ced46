#include "engine/render/tops_pass.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/font_text.h"
#include "engine/render/frame_advance.h"
#include "engine/render/view_transform.h"
#include "engine/world/text_layout.h"
#include "engine/world/update_systems.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tk {

namespace {

struct DesignSize {
    float Width = 0, Height = 0;
};

// Whether the actor stands within a quarter of the design size of the view.
bool NearView(const Actor& actor, const MapView& view, const DesignSize& design) {
    const float w = design.Width / 4, h = design.Height / 4;
    return !(actor.X - w >= float(view.Right) || actor.Y - h >= float(view.Bottom) ||
             actor.X + w <= float(view.Left) || actor.Y + h <= float(view.Top));
}

// The interface the actor carries over its head, or -1: none while it rides
// or while that interface is on as a screen interface.
int32_t CarriedInterface(const Actor& actor) {
    const int32_t i = actor.Interface.Kind;
    if (i < 0 || !Maps.Contains(i) || !Maps[i].IsInterface) return -1;
    if (actor.InVehicle != -1 || actor.InTurret != -1 || Maps[i].Shown != 0) return -1;
    return i;
}

// The interface's own fields, spawn points and tint, set aside while an
// actor's copies are in it and put back however the drawing ends.
class CarriedState {
public:
    CarriedState(int32_t map, int32_t actor, int32_t interfaceIndex)
        : map_(map), actor_(actor), interface_(interfaceIndex) {
        GameMap& carried = Maps[interface_];
        const Actor& owner = Maps[map_].Actors[size_t(actor_)];
        ownFields_ = std::exchange(carried.Fields, owner.InterfaceFields);
        ownSpawns_ = std::exchange(carried.SpawnPoints, owner.InterfaceSpawnPoints);
        ownTint_ = std::exchange(carried.SunColor, owner.InterfaceState);
    }
    ~CarriedState() {
        GameMap& carried = Maps[interface_];
        // Scripts run in between: the actor is found again by its index.
        std::vector<Actor>& actors = Maps[map_].Actors;
        if (size_t(actor_) < actors.size()) {
            Actor& owner = actors[size_t(actor_)];
            owner.InterfaceFields = std::move(carried.Fields);
            owner.InterfaceSpawnPoints = std::move(carried.SpawnPoints);
            owner.InterfaceState = carried.SunColor;
        }
        carried.Fields = std::move(ownFields_);
        carried.SpawnPoints = std::move(ownSpawns_);
        carried.SunColor = ownTint_;
    }
    CarriedState(const CarriedState&) = delete;
    CarriedState& operator=(const CarriedState&) = delete;

private:
    int32_t map_, actor_, interface_;
    std::vector<InterfaceField> ownFields_;
    std::vector<SpawnPoint> ownSpawns_;
    int32_t ownTint_ = 0;
};

void DrawCarriedInterface(const MapView& view, int32_t actorIndex, int32_t carried, const DesignSize& design) {
    CarriedState swapped(view.Map, actorIndex, carried);
    // The copies' systems run in the frame's advancing drawing only.
    if (DrawingAdvances) UpdateMapSystems(carried, view.Map, actorIndex, false);
    const Actor& actor = Maps[view.Map].Actors[size_t(actorIndex)];
    const ScreenPoint p = ProjectToScreen(view.Transform, actor.X, actor.Y, actor.Z);
    // The interface's design centre lands on the actor.
    const double x = p.X - design.Width / 2 + std::floor((design.Width - view.Width) / 2);
    const double y = p.Y - design.Height / 2 + std::floor((design.Height - view.Height) / 2);
    // Each actor's copies are a drawing of their own; a drawing that does not
    // start leaves no carrier for the next one.
    struct Carrier {
        Carrier(const GameMap& map, int32_t actor) { CarriedCopies = {nullptr, &map, actor}; }
        ~Carrier() { CarriedCopies = {}; }
        Carrier(const Carrier&) = delete;
        Carrier& operator=(const Carrier&) = delete;
    } carrier(Maps[view.Map], actorIndex);
    DrawMap(carried, ClampedRoundedLong(x), ClampedRoundedLong(y), view.Holder, view.Field, view.Width, view.Height);
}

void DrawPopupNumber(const MapView& view, const Actor& actor) {
    const ScreenPoint p = ProjectToScreen(view.Transform, actor.X, actor.Y, actor.Z);
    const int32_t font = Fonts.UpperBound() >= 1 ? 1 : 0;
    const PopupNumberLook look = PopupNumber(actor.PopupValue, actor.HopHeight);
    const double top = double(p.Y) - actor.HopHeight - FontLineHeight(font) / 2;
    DrawTextCentered(font, look.Text, float(ClampedRoundedLong(p.X)), float(ClampedRoundedLong(top)), look.TopColor,
                     look.BottomColor, NoShadow);
}

}  // namespace

PopupNumberLook PopupNumber(int32_t value, float height) {
    const int32_t k = std::min(ClampedRoundedLong(2.0 * double(height)), 255);
    // Unsigned, so that the borrow out of the alpha byte wraps.
    const uint32_t g = uint32_t(k) * 0x10101u;
    PopupNumberLook look;
    if (value >= 0) {
        look.Text = QString::number(value);
        look.TopColor = int32_t(g - 0x80BBBCu);
        look.BottomColor = int32_t(g - 0x810000u);
    } else {
        look.Text = QString::number(-int64_t(value));
        look.TopColor = int32_t(g - 0xFFBA81u);
        look.BottomColor = int32_t(g - 0xFFFF81u);
    }
    return look;
}

void DrawTopsPass(const MapView& view) {
    if (!PlayingFlag || !Maps.Contains(view.Map)) return;
    const auto [designWidth, designHeight] = Session().DesignScreenSize();
    const DesignSize design{float(designWidth), float(designHeight)};
    // The list may grow while scripts run: its bound is read again each time.
    for (int32_t i = 0; size_t(i) < Maps[view.Map].Actors.size(); ++i) {
        LoopPhase = QStringLiteral("Drawing Tops");
        const Actor& actor = Maps[view.Map].Actors[size_t(i)];
        if (actor.NonExistent != 0 || !NearView(actor, view, design)) continue;
        const int32_t carried = CarriedInterface(actor);
        if (carried >= 0) DrawCarriedInterface(view, i, carried, design);
        const Actor& shown = Maps[view.Map].Actors[size_t(i)];
        if (GameSettings.ShowFloatingNumbers != 0 && shown.HopTime > 0) DrawPopupNumber(view, shown);
    }
}

}  // namespace tk
