#pragma once

// The route panel: the map panel's side bar for the actor-route tool. It
// shows one actor of the edited map (RouteActor), steps a cursor
// (RouteCursor) through its route, writes or inserts moves and waits at the
// cursor, deletes steps, copies the route as a script statement and tells
// whether the route brings the actor back to where it stands. Every change
// is recorded in the undo ring first and marks the map changed. The
// procedures keep the side bar's controls in RouteBar and the side bar
// widget shows them whenever they change.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// A move of one cell in direction d (0 west, clockwise): 3 + 2^(d + 2).
int32_t MoveNodeCode(int32_t direction);
// A wait of the milliseconds (held to 0 ... 0x7FFFFFFF) with bit 31 set.
int32_t WaitNodeCode(int64_t milliseconds);

// What the status box tells, and how: nothing yet, "No route." in the
// system's colours, "Connected!" white on dark green, "Broken." white on
// dark red.
enum class RouteStatus : int32_t { None, NoRoute, Connected, Broken };
QString RouteStatusText(RouteStatus status);
// The status box's colours (0xRRGGBB) for Connected and Broken; the others
// take the window text and button face colours.
inline constexpr uint32_t RouteStatusForeground = 0xFFFFFF;
inline constexpr uint32_t ConnectedBackground = 0x007F00;
inline constexpr uint32_t BrokenBackground = 0x7F0000;

// The node box's text for a cursor and a route's upper bound: "-1 (Start)",
// the step counted from 1, and " (End)" after the last.
QString RouteNodeText(int32_t cursor, int32_t last);

// The side bar's controls as the procedures leave them.
struct RouteBarState {
    QString actorText = QStringLiteral("(None)");  // txtboxChar
    QString nodeText;                                // txtboxNode
    RouteStatus status = RouteStatus::None;          // txtboxStatus
    // Every control of the side bar, as an actor is chosen or not; the
    // move buttons, the delay and Insert keep this state.
    bool enabled = false;
    bool backEnabled = false;     // buttonBack
    bool forwardEnabled = false;  // buttonForward
    bool deleteEnabled = false;   // buttonOperation(0)
    bool copyEnabled = false;     // buttonROperation(0)
    bool replaceEnabled = false;  // optionMode(0)
    bool replaceSelected = false;  // optionMode(0) chosen, else optionMode(1) "Insert"
};
extern RouteBarState RouteBar;

// What the procedures ask of the side bar widget: show RouteBar again, and
// put a text on the clipboard (cleared first, plain text). Empty hooks: no
// side bar.
struct RouteBarPort {
    std::function<void()> show;
    std::function<void(const QString& text)> setClipboardText;
};
extern RouteBarPort RouteBarHooks;

struct RoutePanelGlobals {
    static void Reset();
};

// Shows the actor's name, or "(None)" for a negative index (or one past the
// actors), and enables or disables every control with it. Choosing another
// actor puts the cursor at the start; the rest of the side bar waits for
// RefreshRoutePanel.
void SetCharRoute(int32_t actor);
// The node, the enabled buttons and the status again, and the view centred
// on where the route ends (on the actor while the route is empty).
void RefreshRoutePanel();

// The cursor one step back or forward, wrapping through the start.
void RoutePrevious();
void RouteNext();
// Writes the step at the cursor (Replace) or inserts it after the cursor
// and moves onto it (Insert, and always from the start).
void AddRouteNode(int32_t code);
// buttonMove(direction) and buttonMoveDelay with txtboxMoveDelay's text.
void AddRouteMove(int32_t direction);
void AddRouteWait(const QString& delayText);
// buttonOperation(0): deletes the step at the cursor.
void DeleteRouteNode();
// buttonROperation(0): the route as Actor("Name").Move(7, 7, 19) on the
// clipboard.
void CopyRouteStatement();
QString RouteStatement(const QString& name, const std::vector<int32_t>& route);
// optionMode clicked: Replace only while it is enabled.
void SetRouteMode(bool replace);

// The panel's key-down with the route tool: the arrows and the numeric pad
// move, Page Up and Down step, Home and End jump, Delete deletes and Insert
// switches the mode. True when the key was one of these (it is consumed).
bool RouteKeyDown(int32_t keyCode);

// Where a route ends from (x, y) in map units: each moving step (bit 31
// clear, bit 0 set, one direction bit of 0x3FC) goes one cell.
struct RoutePoint {
    int64_t x = 0, y = 0;
    bool operator==(const RoutePoint&) const = default;
};
RoutePoint WalkRoute(RoutePoint start, const std::vector<int32_t>& route);

}  // namespace tk
