/*
 * Edits the route of one actor on the edited map at a cursor and keeps the side bar's state in
 * step. An edit checks the actor and the control's enabled flag, records the actor for undo,
 * changes the route and ends in MarkChanged, which refreshes the panel. A refresh works out the
 * buttons and node text first, then walks the route for the status and the view, and last calls
 * the show hook. RouteCursor runs from -1, the start, to the last step; RoutedActor brings it back
 * into that range, so it must be called before the cursor is used as an index.
 */
#include "editor/map/route_panel.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/undo_ring.h"
#include "engine/base/conversions.h"
#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"
#include "engine/model/game_map.h"
#include "engine/render/drawing_state.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>

namespace tk {

#define TK_ROUTE_PANEL_GLOBALS(X) \
    X(RouteBar, )                 \
    X(RouteBarHooks, )

TK_ROUTE_PANEL_GLOBALS(TK_DEFINE_GLOBAL)

void RoutePanelGlobals::Reset() { TK_ROUTE_PANEL_GLOBALS(TK_RESET_GLOBAL) }

namespace {

// This is the sign bit, so a wait is a negative number when its code is written as int32_t.
constexpr uint32_t WaitBit = 0x80000000u;
// Bits 2 to 9, one for each of the eight directions.
constexpr uint32_t DirectionBits = 0x3FC;
constexpr int64_t CellSize = 32;
constexpr int32_t RouteToolKind = object_kind::ActorRoute;

// One cell's step along x and y by direction, 0 west and clockwise (north is -y).
constexpr std::array<std::array<int64_t, 2>, 8> DirectionSteps{
    {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

// Gives -1 for an empty route, which is also the cursor's start position.
int32_t Last(const Actor& actor) { return int32_t(actor.Route.size()) - 1; }

// The actor the side bar shows, with the cursor held inside its route (a
// change made elsewhere, an undo say, may have shortened it); none without
// an actor at RouteActor.
Actor* RoutedActor() {
    // The result points into the map's actor list, so it must not be kept across a change of that
    // list.
    if (!Maps.Contains(EditedMapSlot)) return nullptr;
    std::vector<Actor>& actors = Maps[EditedMapSlot].Actors;
    if (RouteActor < 0 || size_t(RouteActor) >= actors.size()) return nullptr;
    Actor& actor = actors[size_t(RouteActor)];
    RouteCursor = std::clamp(RouteCursor, -1, Last(actor));
    return &actor;
}

void Show() {
    if (RouteBarHooks.show) RouteBarHooks.show();
}

int32_t ViewUnits(double mapUnits) { return ClampedRoundedLong(mapUnits * ViewZoom); }

// The actor as it is now goes into a new undo record.
void RecordActor() {
    UndoRecord& record = PushUndoRecord();
    record.kind = object_kind::Actor;
    record.index = RouteActor;
    // The slot is UndoPosition's remainder by the ring's capacity, read after the push: position
    // 12 in a ring of 10 is slot 2.
    const int32_t slot = UndoPosition % UndoCapacity();
    TransferMapObject(object_place::UndoRing, slot, object_area::Whole, {}, EditedMapSlot, RouteActor,
                      object_area::Whole, object_kind::Actor);
}

// Called after both the route and the cursor have their new values, since the refresh reads them.
void MarkChanged() {
    MapDirty = true;
    if (MapPanel.refreshObjectList) MapPanel.refreshObjectList();
    RefreshRoutePanel();
}

void ShowCursor(const Actor& actor) {
    const int32_t n = Last(actor), c = RouteCursor;
    RouteBar.nodeText = RouteNodeText(c, n);
    if (c != -1) {
        RouteBar.deleteEnabled = RouteBar.copyEnabled = true;
        RouteBar.forwardEnabled = RouteBar.backEnabled = true;
        RouteBar.replaceEnabled = true;
        return;
    }
    // At the start there is no step to delete or replace; copying and stepping need a route of at
    // least one step.
    RouteBar.deleteEnabled = false;
    RouteBar.copyEnabled = RouteBar.forwardEnabled = RouteBar.backEnabled = n >= 0;
    RouteBar.replaceEnabled = false;
    // Puts the mode back to Insert, as Replace would have nothing to write over.
    RouteBar.replaceSelected = false;
    // The actor's place stays in view only while the route is empty; otherwise ShowStatus moves
    // the view on to the route's end.
    MapScrollX = ViewUnits(actor.X);
    MapScrollY = SideView ? ViewUnits(-double(actor.Z)) : ViewUnits(actor.Y);
    UpdateEditorCamera();
}

void ShowStatus(const Actor& actor) {
    if (actor.Route.empty()) {
        RouteBar.status = RouteStatus::NoRoute;
        return;
    }
    // The walk starts from the rounded position, so the end is compared with
    // that too: an actor off the whole units can come back.
    const RoutePoint start{ClampedRoundedLong(actor.X), ClampedRoundedLong(actor.Y)};
    // Codes 7 (west) and 67 (east) cancel out, so that route is Connected; 7 alone ends 32 units
    // to the west and is Broken.
    const RoutePoint end = WalkRoute(start, actor.Route);
    MapScrollX = ViewUnits(double(end.x));
    // Moves change x and y only, so in side view, where the vertical scroll follows z, it is left
    // as it is.
    if (!SideView) MapScrollY = ViewUnits(double(end.y));
    UpdateEditorCamera();
    RouteBar.status = end == start ? RouteStatus::Connected : RouteStatus::Broken;
}

}  // namespace

// Direction 2 (north) gives 3 + 16 = 19. The mask wraps larger numbers, so 8 would come out as
// west.
int32_t MoveNodeCode(int32_t direction) { return 3 + (4 << (direction & 7)); }

int32_t WaitNodeCode(int64_t milliseconds) {
    // Held to 31 bits before the flag is added, so the time cannot run into bit 31: 500 becomes
    // 0x800001F4.
    return int32_t(uint32_t(std::clamp<int64_t>(milliseconds, 0, 0x7FFFFFFF)) | WaitBit);
}

QString RouteStatusText(RouteStatus status) {
    switch (status) {
        case RouteStatus::NoRoute: return QStringLiteral("No route.");
        case RouteStatus::Connected: return QStringLiteral("Connected!");
        case RouteStatus::Broken: return QStringLiteral("Broken.");
        case RouteStatus::None: break;
    }
    return {};
}

QString RouteNodeText(int32_t cursor, int32_t last) {
    if (cursor == -1) return QStringLiteral("-1 (Start)");
    // Widened before adding 1, so the largest cursor value cannot overflow.
    const QString step = QString::number(int64_t(cursor) + 1);
    return cursor == last ? step + QStringLiteral(" (End)") : step;
}

RoutePoint WalkRoute(RoutePoint start, const std::vector<int32_t>& route) {
    RoutePoint at = start;
    for (const int32_t code : route) {
        const uint32_t bits = uint32_t(code);
        // Waits, codes without bit 0 and codes with no direction or several are passed over
        // without moving.
        if ((bits & WaitBit) != 0 || (bits & 1) == 0 || std::popcount(bits & DirectionBits) != 1) continue;
        // The lowest direction bit is bit 2, hence the minus 2: code 19 leaves 16, which is bit 4,
        // so entry 2 is taken and y falls by 32.
        const auto& step = DirectionSteps[size_t(std::countr_zero(bits & DirectionBits) - 2)];
        at.x += step[0] * CellSize;
        at.y += step[1] * CellSize;
    }
    return at;
}

void SetCharRoute(int32_t actor) {
    const bool exists = Maps.Contains(EditedMapSlot) && actor >= 0 &&
                        size_t(actor) < Maps[EditedMapSlot].Actors.size();
    // Any index without an actor becomes -1, so there is one value for no actor.
    if (!exists) actor = -1;
    // Compared before RouteActor is overwritten; choosing the same actor again keeps the cursor.
    if (actor != RouteActor) RouteCursor = -1;
    RouteActor = actor;
    RouteBar.actorText = exists ? ObjectScriptingId(object_kind::Actor, actor) : QStringLiteral("(None)");
    RouteBar.enabled = RouteBar.backEnabled = RouteBar.forwardEnabled = exists;
    // With an actor everything is switched on for now; ShowCursor narrows it by cursor and route
    // at the next refresh.
    RouteBar.deleteEnabled = RouteBar.copyEnabled = RouteBar.replaceEnabled = exists;
    Show();
}

void RefreshRoutePanel() {
    if (const Actor* actor = RoutedActor()) {
        // The cursor goes first because both calls may scroll the view, and the route's end is to
        // have the last word.
        ShowCursor(*actor);
        ShowStatus(*actor);
    }
    Show();
}

void RoutePrevious() {
    const Actor* actor = RoutedActor();
    if (actor == nullptr || !RouteBar.backEnabled) return;
    const int64_t n = Last(*actor);
    // The n + 2 positions from -1 to n are shifted to start at 0 for the remainder. With n = 2,
    // going back from -1 gives (-1 + 4) % 4 - 1 = 2.
    RouteCursor = int32_t((RouteCursor + n + 2) % (n + 2) - 1);
    RefreshRoutePanel();
}

void RouteNext() {
    const Actor* actor = RoutedActor();
    if (actor == nullptr || !RouteBar.forwardEnabled) return;
    const int64_t n = Last(*actor);
    // With n = 2, going on from 2 gives 4 % 4 - 1 = -1, the start. An empty route has n = -1, so
    // the divisor is 1 and the cursor stays at -1.
    RouteCursor = int32_t((RouteCursor + 2) % (n + 2) - 1);
    RefreshRoutePanel();
}

void AddRouteNode(int32_t code) {
    if (RoutedActor() == nullptr || !RouteBar.enabled) return;
    RecordActor();
    Actor& actor = *RoutedActor();
    const int32_t c = RouteCursor;
    if (RouteBar.replaceSelected && c >= 0) {
        actor.Route[size_t(c)] = code;
    } else {
        // From the start, c + 1 is 0 and the step goes to the front. The cursor follows it, so
        // repeated moves are added in the order they are pressed.
        actor.Route.insert(actor.Route.begin() + (c + 1), code);
        RouteCursor = c + 1;
    }
    MarkChanged();
}

void AddRouteMove(int32_t direction) {
    // Needed because MoveNodeCode wraps its argument and would turn a wrong number into a valid
    // direction.
    if (direction < 0 || direction >= int32_t(DirectionSteps.size())) return;
    AddRouteNode(MoveNodeCode(direction));
}

void AddRouteWait(const QString& delayText) {
    // The box's leading number, as a whole number of milliseconds.
    AddRouteNode(WaitNodeCode(ClampedRoundedLong(ToNumber(ParseNumber(delayText)))));
}

void DeleteRouteNode() {
    if (RoutedActor() == nullptr || !RouteBar.deleteEnabled || RouteCursor < 0) return;
    RecordActor();
    Actor& actor = *RoutedActor();
    actor.Route.erase(actor.Route.begin() + RouteCursor);
    // The cursor now stands on the following step; after the last one was deleted it goes back by
    // one, and to -1 when the route is empty.
    if (RouteCursor > Last(actor)) --RouteCursor;
    MarkChanged();
}

QString RouteStatement(const QString& name, const std::vector<int32_t>& route) {
    QStringList codes;
    codes.reserve(qsizetype(route.size()));
    for (const int32_t code : route) codes << QString::number(code);
    return QStringLiteral("Actor(\"") + name + QStringLiteral("\").Move(") + codes.join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

void CopyRouteStatement() {
    const Actor* actor = RoutedActor();
    // The route is tested as well, since SetCharRoute enables Copy without looking at it.
    if (actor == nullptr || !RouteBar.copyEnabled || actor->Route.empty()) return;
    const QString text = RouteStatement(ObjectScriptingId(object_kind::Actor, RouteActor), actor->Route);
    if (RouteBarHooks.setClipboardText) RouteBarHooks.setClipboardText(text);
}

void SetRouteMode(bool replace) {
    if (replace && !RouteBar.replaceEnabled) return;
    RouteBar.replaceSelected = replace;
    Show();
}

bool RouteKeyDown(int32_t keyCode) {
    if (MapTool != RouteToolKind) return false;
    // Left, Up, Right, Down, then the numeric pad's 1 to 9 around its 5.
    switch (keyCode) {
        case 37: case 100: AddRouteMove(0); return true;
        case 103: AddRouteMove(1); return true;
        case 38: case 104: AddRouteMove(2); return true;
        case 105: AddRouteMove(3); return true;
        case 39: case 102: AddRouteMove(4); return true;
        case 99: AddRouteMove(5); return true;
        case 40: case 98: AddRouteMove(6); return true;
        case 97: AddRouteMove(7); return true;
        // Page Up goes forward along the route and Page Down back.
        case 33: RouteNext(); return true;
        case 34: RoutePrevious(); return true;
        case 36:
            if (RoutedActor() != nullptr) RouteCursor = -1;
            return true;
        case 35:
            if (const Actor* actor = RoutedActor()) RouteCursor = Last(*actor);
            return true;
        case 46: DeleteRouteNode(); return true;
        case 45:
            // SetRouteMode refuses Replace while it is disabled, so at the start this key leaves
            // Insert on.
            SetRouteMode(!RouteBar.replaceSelected);
            return true;
        default: return false;
    }
}

}  // namespace tk
