// The camera table of a map view, row by row through AccessObjectProperty on
// the Menu's view of the Keep, then scripts that shake, pan and wait for the
// pan through the executor and the world's frames.

#include "objects/object_world.h"
#include "objects/property_table.h"

#include "engine/base/settings.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/render/direct3d.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/view_clamp.h"

#include <gtest/gtest.h>

#include <QString>

#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// The rows below are built before any fixture runs, so they need the Menu's index as a constant.
// Each SetUp asserts that AddMenuInterface really answers it.
constexpr int32_t MenuMap = 1;

// The field is looked up anew on each call, because a reference kept across adding a map could
// dangle when Maps grows. A missing map or field throws through at().
InterfaceField& View() { return Maps[MenuMap].Fields.at(ViewField); }
Actor& Guard() { return Maps[KeepMap].Actors.at(GuardActor); }

// The cast to unsigned makes a colour with its top bit set print as eight digits, ffff0000, and
// not as a negative number.
QString Hex(int32_t value) { return QString::number(uint32_t(value), 16); }

class ViewFieldTest : public ObjectWorldTest {
protected:
    // Only the view field table is registered here; the script tests at the end use the base's
    // default so that their scripts can reach actors too.
    ViewFieldTest() : ObjectWorldTest(RegisterViewFieldProperties) {}
    void SetUp() override {
        ObjectWorldTest::SetUp();
        ASSERT_EQ(AddMenuInterface(), MenuMap);
    }
};

// Every row accesses the one target of the test.
using Case = OneTargetCase;

using ViewFieldTable = PropertyTable<ViewFieldTest, Case>;

// A row names a setup, a property, its arguments and the mode. In GetMode the value is the
// expected answer, in SetMode it is the value assigned. Then come the expected error, empty for
// none, and a state function with the text it must answer afterwards.
TEST_P(ViewFieldTable, AnswersChangesOrRefuses) { CheckRow(ViewFieldOf(MenuMap)); }

// ---------------------------------------------------------------- flash and shake

// Colour, count, duration, elapsed and the continuous flag.
QString FlashState() {
    // Folding the fields into one text lets a row check in a single comparison both what changed
    // and what stayed.
    const InterfaceField& f = View();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(Hex(f.FlashColor))
        .arg(f.FlashCount)
        .arg(f.FlashPeriod)
        .arg(f.FlashTime)
        .arg(f.FlashRepeat);
}

void FlashUnderWay() {
    InterfaceField& f = View();
    // All five fields start with values other than zero, so a row shows which of them an action
    // overwrites: FlashStop turns "77 2 900 50 1" into "77 2 0 50 1", clearing the duration alone.
    f.FlashColor = 0x77, f.FlashCount = 2, f.FlashPeriod = 900, f.FlashTime = 50, f.FlashRepeat = 1;
}

// Angle, amplitude, count, duration, elapsed and the continuous flag.
QString ShakeState() {
    const InterfaceField& f = View();
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(f.ShakeStrength)
        .arg(f.ShakeValue1)
        .arg(f.ShakeValue2)
        .arg(f.ShakePeriod)
        .arg(f.ShakeTime)
        .arg(f.ShakeRepeat);
}

void ShakeUnderWay() {
    InterfaceField& f = View();
    // The angle 0.25 is exact in a float and so prints without stray digits in the expected text.
    f.ShakeStrength = 0.25f, f.ShakeValue1 = 9, f.ShakeValue2 = 4, f.ShakePeriod = 800, f.ShakeTime = 30;
    f.ShakeRepeat = 1;
}

QString Panning() { return QString::number(View().Panning); }

INSTANTIATE_TEST_SUITE_P(
    FlashAndShake, ViewFieldTable,
    ::testing::Values(
        Case{"Flash of one pulse", FlashUnderWay, "Flash", {V(int32_t(0xFFFF0000)), V(1), V(600)}, GetMode, None,
             "", FlashState, "ffff0000 1 600 0 0"},
        Case{"Flash rounds its numbers halves to even", {}, "Flash", {V(16.5), V(2.5), V(99.5)}, GetMode, None, "",
             FlashState, "10 2 100 0 0"},
        Case{"Flash of no pulse changes nothing", FlashUnderWay, "Flash", {V(int32_t(0xFFFF0000)), V(0), V(600)},
             GetMode, None, "You cannot have a flash count less than 1.", FlashState, "77 2 900 50 1"},
        Case{"FlashStart flashes until stopped", FlashUnderWay, "FlashStart", {V(0x88), V(400)}, SetMode, None, "",
             FlashState, "88 1 400 0 1"},
        Case{"FlashStop", FlashUnderWay, "FlashStop", {}, GetMode, None, "", FlashState, "77 2 0 50 1"},
        Case{"Shake", ShakeUnderWay, "Shake", {V(1.5), V(12), V(3), V(500)}, GetMode, None, "", ShakeState,
             "1.5 12 3 500 0 0"},
        Case{"Shake of one period", {}, "Shake", {V(0), V(0), V(1), V(100)}, GetMode, None, "", ShakeState,
             "0 0 1 100 0 0"},
        Case{"Shake of no period changes nothing", ShakeUnderWay, "Shake", {V(1.5), V(12), V(0), V(500)}, GetMode,
             None, "You cannot have a shake count less than 1.", ShakeState, "0.25 9 4 800 30 1"},
        Case{"ShakeStart shakes until stopped", ShakeUnderWay, "ShakeStart", {V(-1), V(7), V(250)}, GetMode, None, "",
             ShakeState, "-1 7 1 250 0 1"},
        Case{"ShakeStop", ShakeUnderWay, "ShakeStop", {}, GetMode, None, "", ShakeState, "0.25 9 4 0 30 1"},
        Case{"Disable sets the pan flag", {}, "Disable", {}, SetMode, Text("yes"), "", Panning, "1"},
        Case{"Disable reads it", [] { View().Panning = 1; }, "Disable", {}, GetMode, V(uint8_t(1)), "", {}, ""},
        Case{"Disable takes only a boolean", {}, "Disable", {}, SetMode, Text("sometimes"),
             "Boolean \"sometimes\" is invalid.", Panning, "0"},
        Case{"a name the table does not know reads empty", {}, "Zoom", {}, GetMode, None, "", {}, ""},
        Case{"and sets nothing", {}, "Zoom", {}, SetMode, V(3), "", FlashState, "0 0 0 0 0"}),
    CaseName);

// ---------------------------------------------------------------- hide and show

// Mode, elapsed / duration, transition and colour.
QString CoverState() {
    const InterfaceField& f = View();
    return QStringLiteral("%1 %2/%3 %4 %5")
        .arg(f.FadeState)
        .arg(f.FadeTime)
        .arg(f.FadeDuration)
        .arg(f.FadeValue)
        .arg(Hex(f.FadeColor));
}

// Builds the setup for a row. Mode 0 is no cover, 1 hiding and 2 showing. The values are captured
// by copy because the closure runs long after this call has returned.
std::function<void()> Cover(uint8_t mode, int32_t elapsed, int32_t duration) {
    return [=] {
        InterfaceField& f = View();
        f.FadeState = mode, f.FadeTime = elapsed, f.FadeDuration = duration;
        // Transition and colour get marker values, so a row can tell that "normal" stores -4 and
        // that Show leaves the colour 11 as it was.
        f.FadeValue = -3, f.FadeColor = 0x11;
    };
}

// The top byte is zero, so the expected texts separate Hide, which fills it and stores ff123456,
// from Hide2, which stores 123456.
constexpr int32_t ClearBlue = 0x00123456;

// A new cover takes over the share already done. In the same direction it is scaled: 250 of 1000
// becomes 500 of 2000. In the opposite direction the rest is scaled: a show at 0 of 1 gives a hide
// of 100/100. With mode 0 the elapsed time stays, which also avoids dividing by a duration of 0.
// Halves go to even: from 7, 5 and 3 of 8 to a duration of 4 come 0.5, 1.5 and 2.5, stored as 0, 2
// and 2.
INSTANTIATE_TEST_SUITE_P(
    HideAndShow, ViewFieldTable,
    ::testing::Values(
        Case{"Hide reverses a show half done", Cover(2, 500, 1000), "Hide", {Text("normal"), V(ClearBlue), V(1000)},
             GetMode, None, "", CoverState, "1 500/1000 -4 ff123456"},
        Case{"Hide2 keeps the colour's top byte", Cover(2, 500, 1000), "Hide2",
             {Text("instant"), V(ClearBlue), V(1000)}, GetMode, None, "", CoverState, "1 500/1000 -3 123456"},
        Case{"Show after a completed hide starts from full cover", Cover(1, 1000, 1000), "Show",
             {Text("normal"), V(2000)}, GetMode, None, "", CoverState, "2 0/2000 -4 11"},
        Case{"Hide while hiding keeps its share", Cover(1, 250, 1000), "Hide", {Text("normal"), V(ClearBlue), V(2000)},
             GetMode, None, "", CoverState, "1 500/2000 -4 ff123456"},
        Case{"Show while showing keeps its share", Cover(2, 300, 1000), "Show", {Text("instant"), V(500)}, GetMode,
             None, "", CoverState, "2 150/500 -3 11"},
        Case{"Show with no cover keeps the elapsed time", Cover(0, 40, 100), "Show", {Text("normal"), V(500)},
             GetMode, None, "", CoverState, "2 40/500 -4 11"},
        Case{"Hide after a show of 1 ms carries it", Cover(2, 0, 1), "Hide", {Text("normal"), V(ClearBlue), V(100)},
             GetMode, None, "", CoverState, "1 100/100 -4 ff123456"},
        Case{"Hide after none ran keeps the elapsed time", Cover(0, 0, 0), "Hide",
             {Text("normal"), V(ClearBlue), V(100)}, GetMode, None, "", CoverState, "1 0/100 -4 ff123456"},
        Case{"a carried half rounds down to even", Cover(2, 7, 8), "Hide", {Text("normal"), V(0), V(4)}, GetMode, None,
             "", CoverState, "1 0/4 -4 ff000000"},
        Case{"one and a half rounds up to even", Cover(2, 5, 8), "Hide", {Text("normal"), V(0), V(4)}, GetMode, None,
             "", CoverState, "1 2/4 -4 ff000000"},
        Case{"two and a half rounds down to even", Cover(2, 3, 8), "Hide", {Text("normal"), V(0), V(4)}, GetMode,
             None, "", CoverState, "1 2/4 -4 ff000000"},
        Case{"a transition that is none changes nothing", Cover(2, 500, 1000), "Show", {Text("slow"), V(500)},
             GetMode, None, "Screen transition type \"slow\" is invalid.", CoverState, "2 500/1000 -3 11"}),
    CaseName);

// ---------------------------------------------------------------- pans

// Panning, from, to, elapsed / duration, focus map and actor.
QString PanState() {
    // The default argument for a view that follows nobody prints as -1 after the colon, while 0:0
    // is the Guard on the Keep.
    const InterfaceField& f = View();
    return QStringLiteral("%1 (%2 %3 %4) (%5 %6 %7) %8/%9 %10:%11")
        .arg(f.Panning)
        .arg(f.PanFromX)
        .arg(f.PanFromY)
        .arg(f.PanFromZ)
        .arg(f.PanToX)
        .arg(f.PanToY)
        .arg(f.PanToZ)
        .arg(f.PanTime)
        .arg(f.PanDuration)
        .arg(f.FocusMap)
        .arg(f.FocusActor);
}

// The view follows the guard, standing at (32, 48, 5).
void FollowGuard() {
    // The height differs from the default 0, so a row can show that Pan, which takes no height,
    // keeps the 5 for its target while Pan2 replaces it with its own 30.
    Guard().Z = 5;
    View().FocusActor = GuardActor;
    // A leftover elapsed time shows that a new pan starts again at 0, and that a refused one
    // leaves the 77 alone.
    View().PanTime = 77;
}

// A pan a quarter of its way from (0, 0, 0) to (10, 14, 2).
void PanUnderWay() {
    InterfaceField& f = View();
    f.Panning = 1;
    f.PanFromX = f.PanFromY = f.PanFromZ = 0;
    // A quarter of the way is (2.5, 3.5, 0.5), which rounds with halves to even to (2, 4, 0), the
    // start that the row below expects for the new pan.
    f.PanToX = 10, f.PanToY = 14, f.PanToZ = 2;
    f.PanTime = 250, f.PanDuration = 1000;
}

const char* const PanBack = "-2147483647 -2147483647 -2147483647";

// A pan on the map already shown keeps map and actor, so its focus stays 0:0, and map names are
// matched without regard to case. PanReturn clears both to -1 and stores -2147483647 in all three
// target coordinates as a mark for the default focus, not a place. A duration of 0 still sets the
// panning flag. The map name is resolved before anything is written, so an unknown one leaves the
// state as it was.
INSTANTIATE_TEST_SUITE_P(
    Pans, ViewFieldTable,
    ::testing::Values(
        Case{"Pan across the shown map keeps the focus", FollowGuard, "Pan", {Text("keep"), V(100), V(200), V(400)},
             GetMode, None, "", PanState, "1 (32 48 5) (100 200 5) 0/400 0:0"},
        Case{"Pan2 takes a height", FollowGuard, "Pan2", {Text("Keep"), V(100), V(200), V(30), V(400)}, GetMode, None,
             "", PanState, "1 (32 48 5) (100 200 30) 0/400 0:0"},
        Case{"a pan starts where a pan under way looks, rounded halves to even", PanUnderWay, "Pan",
             {Text("Keep"), V(0), V(0), V(100)}, GetMode, None, "", PanState, "1 (2 4 0) (0 0 0) 0/100 0:-1"},
        Case{"Pan to a map not there changes nothing", FollowGuard, "Pan", {Text("Nowhere"), V(1), V(2), V(3)},
             GetMode, None, "Map file \"Nowhere.qmp\" cannot be found.", PanState, "0 (0 0 0) (0 0 0) 77/0 0:0"},
        Case{"PanReturn glides back to the default focus", FollowGuard, "PanReturn", {V(300)}, GetMode, None, "",
             PanState, "1 (32 48 5) (-2147483647 -2147483647 -2147483647) 0/300 -1:-1"},
        Case{"without a followed actor the view looks at the map's middle", {}, "PanReturn", {V(0)}, GetMode, None,
             "", PanState, "1 (256 256 0) (-2147483647 -2147483647 -2147483647) 0/0 -1:-1"}),
    CaseName);

// ---------------------------------------------------------------- focus

QString Focus() { return QStringLiteral("%1:%2 %3").arg(View().FocusMap).arg(View().FocusActor).arg(View().Panning); }

// Actor and pan are both set, so a row shows what an assignment clears: an accepted one ends at
// panning 0, a refused one keeps "0:0 1".
void FollowGuardPanning() {
    View().FocusActor = GuardActor;
    View().Panning = 1;
}

// A new focus replaces the old one as a whole. FocusMap sets the actor to -1, the actor forms
// write map and actor together, even from a map of -1, and an empty name clears both. When read,
// FocusActor answers the full ID and FocusChar the bare name, while FocusVehicle on a character is
// an error and not an empty text. Index 3 lies just past the Guard, the Scout and the Cart, 0 to
// 2, and is refused on reading.
INSTANTIATE_TEST_SUITE_P(
    Focus, ViewFieldTable,
    ::testing::Values(
        Case{"FocusMap leaves the actor and the pan", FollowGuardPanning, "FocusMap", {}, SetMode, Text("keep"), "",
             Focus, "0:-1 0"},
        Case{"FocusMap \"\" is none", FollowGuardPanning, "FocusMap", {}, SetMode, Text(""), "", Focus, "-1:-1 0"},
        Case{"FocusMap reads the map's name", {}, "FocusMap", {}, GetMode, Text("Keep"), "", {}, ""},
        Case{"FocusMap of none reads \"\"", [] { View().FocusMap = -1; }, "FocusMap", {}, GetMode, Text(""), "", {},
             ""},
        Case{"FocusMap of a map not there", FollowGuardPanning, "FocusMap", {}, SetMode, Text("Nowhere"),
             "Map file \"Nowhere.qmp\" cannot be found.", Focus, "0:0 1"},
        Case{"FocusActor follows an actor", [] { View().FocusMap = -1; }, "FocusActor", {}, SetMode,
             Text("|Keep:Vehicle Cart"), "", Focus, "0:2 0"},
        Case{"FocusChar follows a character", [] { View().Panning = 1; }, "FocusChar", {}, SetMode, Text("Scout"), "",
             Focus, "0:1 0"},
        Case{"FocusVehicle follows a vehicle", {}, "FocusVehicle", {}, SetMode, Text("Cart"), "", Focus, "0:2 0"},
        Case{"FocusChar \"\" follows nothing", FollowGuardPanning, "FocusChar", {}, SetMode, Text(""), "", Focus,
             "-1:-1 0"},
        Case{"FocusChar of no such character changes nothing", FollowGuardPanning, "FocusChar", {}, SetMode,
             Text("Nobody"), "Character \"Nobody\" is not valid.", Focus, "0:0 1"},
        Case{"FocusActor reads the full scripting ID", FollowGuardPanning, "FocusActor", {}, GetMode,
             Text("|Keep:Character Guard"), "", {}, ""},
        Case{"FocusChar reads the bare name", FollowGuardPanning, "FocusChar", {}, GetMode, Text("Guard"), "", {}, ""},
        Case{"FocusVehicle of a character", FollowGuardPanning, "FocusVehicle", {}, GetMode, None,
             "Cannot identify \"Character Guard\" as a vehicle, since the scripting ID does not begin with "
             "'Vehicle '.",
             {}, ""},
        Case{"FocusActor without one reads \"\"", {}, "FocusActor", {}, GetMode, Text(""), "", {}, ""},
        Case{"an actor no longer on the map", [] { View().FocusActor = 3; }, "FocusActor", {}, GetMode, None,
             "The index given to FocusActor is out of range.", {}, ""}),
    CaseName);

// ---------------------------------------------------------------- camera position

QString Origin() {
    // The position is read from the global ViewOriginRounded and not from the field, so the setups
    // below write that global too.
    return QStringLiteral("%1 %2 %3").arg(ViewOriginRounded[0]).arg(ViewOriginRounded[1]).arg(ViewOriginRounded[2]);
}

// The corner at (100, 200, 300) on a screen of 640 x 480.
void CornerOnScreen() {
    // Three different coordinates, and a width unlike the height, make a mixed-up axis visible in
    // the result.
    ViewOriginRounded = {100, 200, 300};
    ScreenWidth = 640;
    ScreenHeight = 480;
}

constexpr int32_t LongMax = std::numeric_limits<int32_t>::max();
constexpr int32_t LongMin = std::numeric_limits<int32_t>::min();

std::function<void()> CornerAtX(int32_t x) {
    return [x] {
        // The common corner must be set first, since it would overwrite the x placed on the next
        // line.
        CornerOnScreen();
        ViewOriginRounded[0] = x;
    };
}

// The far edge is computed from the corner: 100 + 640 = 740 for X2, 200 + 480 = 680 for Y2.
// Setting it moves the corner and leaves the screen size: X2 = 1000 gives X = 360. The limits are
// tried one step apart: LongMax - 640 plus 640 just fits, LongMax - 639 is one too many. Setting
// X2 to LongMin + 639 would need LongMin - 1, so it overflows before X is written.
INSTANTIATE_TEST_SUITE_P(
    CameraPosition, ViewFieldTable,
    ::testing::Values(
        Case{"X", CornerOnScreen, "X", {}, GetMode, V(100), "", {}, ""},
        Case{"Y set rounds halves to even", CornerOnScreen, "Y", {}, SetMode, V(12.5), "", Origin, "100 12 300"},
        Case{"Z set", CornerOnScreen, "Z", {}, SetMode, V(-7), "", Origin, "100 200 -7"},
        Case{"X2 is X plus the screen's width", CornerOnScreen, "X2", {}, GetMode, V(740), "", {}, ""},
        Case{"Y2 adds the height", CornerOnScreen, "Y2", {}, GetMode, V(680), "", {}, ""},
        Case{"Z2 adds the height too", CornerOnScreen, "Z2", {}, GetMode, V(780), "", {}, ""},
        Case{"X2 set moves X", CornerOnScreen, "X2", {}, SetMode, V(1000), "", Origin, "360 200 300"},
        Case{"Y2 set", CornerOnScreen, "Y2", {}, SetMode, V(0), "", Origin, "100 -480 300"},
        Case{"Z2 set", CornerOnScreen, "Z2", {}, SetMode, V(480), "", Origin, "100 200 0"},
        Case{"X2 beyond a Long overflows", CornerAtX(LongMax - 639), "X2", {}, GetMode, None, "Overflow", {}, ""},
        Case{"X2 at the Long's end", CornerAtX(LongMax - 640), "X2", {}, GetMode, V(LongMax), "", {}, ""},
        Case{"X2 set below a Long overflows and keeps X", CornerOnScreen, "X2", {}, SetMode, V(LongMin + 639),
             "Overflow", Origin, "100 200 300"}),
    CaseName);

// ---------------------------------------------------------------- waits and scripts

// Every table of the layer, for scripts that reach actors too.
class ViewFieldScriptTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        ASSERT_EQ(AddMenuInterface(), MenuMap);
    }
};

TEST_F(ViewFieldTest, WaitPanSignalsAWaitForThePanOfThisField) {
    // WaitPan does not wait by itself. It answers a Signal value that describes the wait, and the
    // executor then parks the script, as the script test below sees in CallBacks.
    const ScriptValue result = Access(ViewFieldOf(MenuMap), "WaitPan", false);
    EXPECT_EQ(result.ObjectType, ObjectType::Signal);
    std::vector<Variant> expected;
    // The interface's map index and the field index within the list tie the wait to this one view.
    // The cast gives all elements one type, which the braced list needs.
    for (int32_t element : {0, 1, 0, -1, 0, MenuMap, -1, -1, int32_t(ViewField)}) expected.emplace_back(element);
    EXPECT_EQ(result.Value, Variant(expected));
}

TEST_F(ViewFieldTest, AFieldNoLongerThereIsOutOfRange) {
    // A value can name a field that does not exist; the check happens on access, and alike for
    // reading, waiting and setting.
    const ScriptValue gone = ViewFieldOf(MenuMap, ViewField + 1);
    EXPECT_EQ(GetError(gone, "Disable"), QStringLiteral("Subscript out of range"));
    EXPECT_EQ(GetError(gone, "WaitPan"), QStringLiteral("Subscript out of range"));
    EXPECT_EQ(SetError(gone, "FocusMap", Text("Keep")), QStringLiteral("Subscript out of range"));
}

TEST_F(ViewFieldTest, PanToAnotherMapFollowsItAndBringsItIntoView) {
    const int32_t yard = AddYardWith("Character Sentry");
    // The Guard is on the Keep, so following him cannot go on once the view belongs to the Yard;
    // the pan must set the actor to -1.
    View().FocusActor = GuardActor;
    Access(ViewFieldOf(MenuMap), "Pan", false, {}, {Text("Yard"), V(10), V(20), V(100)});
    EXPECT_EQ(View().FocusMap, yard);
    EXPECT_EQ(View().FocusActor, -1);
    // The start has to be taken before the focus changes. The Guard stands at x = 32, and that
    // place is still the start although the map is now another.
    EXPECT_EQ(View().PanFromX, 32) << "from where the view looked before";
    EXPECT_EQ(Maps[yard].InView, 1);
}

TEST_F(ViewFieldTest, PanReturnFromAnotherMapBringsThePlayersMapIntoView) {
    const int32_t yard = AddYardWith("Character Sentry");
    // The view finds its player by index, so the entry must exist before Player is set to 0 below.
    Players.resize(1);
    Players[0].MapIndex = KeepMap;
    View().Player = 0;
    View().FocusMap = yard;
    // The flag is cleared first, so that the 1 checked at the end comes from PanReturn.
    Maps[KeepMap].InView = 0;
    Access(ViewFieldOf(MenuMap), "PanReturn", false, {}, {V(100)});
    EXPECT_EQ(View().FocusMap, -1);
    EXPECT_EQ(Maps[KeepMap].InView, 1);
}

TEST_F(ViewFieldTest, FollowingAnotherMapOrItsActorBringsItIntoView) {
    for (const char* name : {"FocusMap", "FocusChar"}) {
        SCOPED_TRACE(name);
        // The world is rebuilt for each name, so the second pass does not find a Yard that the
        // first one already brought into view. The framework's own SetUp and TearDown still pair
        // up with these calls.
        TearDown();
        SetUp();
        const int32_t yard = AddYardWith("Character Sentry");
        // Comparing through std::string compares the letters and not two pointers. In
        // "|Yard:Sentry" the bar begins a map-qualified name; this text goes straight to the
        // property and not through a script, where a bar ends a line.
        Set(ViewFieldOf(MenuMap), name, Text(name == std::string("FocusMap") ? "Yard" : "|Yard:Sentry"));
        EXPECT_EQ(View().FocusMap, yard);
        EXPECT_EQ(Maps[yard].InView, 1);
    }
}

// A script shakes the screen, pans and waits for the pan: it goes on in the
// first frame after the field system has brought the pan to its end, and
// the shake has run out by then.
TEST_F(ViewFieldScriptTest, AScriptWaitsUntilThePanEnds) {
    View().RealTime = 1;  // the field system advances the view every frame
    // Shake and Pan return at once, so both run side by side from the first frame. WaitPan holds
    // back the last statement alone, which makes the Guard's title the sign that the script went
    // on.
    RunScript("Screen.Shake(0, 4, 2, 200)|ViewField(\"View\").Pan(\"Keep\", 64, 64, 300)|"
              "ViewField(\"View\").WaitPan|SET Char(\"Guard\").Title = \"after\"");
    ASSERT_EQ(FirstErrorLine(), QString());
    // Exactly one run is waiting now; it leaves this list when it resumes, which is what ends the
    // loop below.
    ASSERT_EQ(CallBacks.size(), 1u);
    int frames = 0;
    int endedAt = -1;
    // The bound of 50 frames ends the loop even if the script is never resumed, and the assertion
    // after it then reports that.
    for (; !CallBacks.empty() && frames < 50; ++frames) {
        EXPECT_EQ(Guard().Title, QStringLiteral("Guard")) << "went on before the pan ended, frame " << frames;
        // Both times are set on each pass, so each frame advances the world by 50 ms whatever
        // UpdateFrame leaves in them.
        FrameElapsed = StepElapsed = 50;
        UpdateFrame();
        // Keeps the first frame in which the pan is complete; without the test for a negative
        // value, later frames would overwrite it.
        if (endedAt < 0 && View().PanTime == View().PanDuration) endedAt = frames;
    }
    EXPECT_EQ(FirstErrorLine(), QString());
    ASSERT_TRUE(CallBacks.empty()) << "resumed";
    EXPECT_EQ(Guard().Title, QStringLiteral("after"));
    EXPECT_EQ(endedAt, 5) << "six frames of 50 ms make the pan's 300";
    // The pan ends in frame 5, after that frame's waiting scripts have had their turn. Frame 6
    // resumes the script, and the loop's increment then leaves frames at 7.
    EXPECT_EQ(frames, endedAt + 2) << "resumed by the next frame's waiting scripts";
    // Seven frames are at most 350 ms, so the 200 must be the length of the whole shake; two
    // shakes of 200 ms each would still be under way.
    EXPECT_EQ(View().ShakePeriod, 0) << "the shake ran out";
}

// Following a map leaves the actor the script had the view follow.
TEST_F(ViewFieldScriptTest, AScriptFollowsAnActorThenTheMap) {
    // The followed actor is stored in the Scout's title before the map is set, because that
    // assignment clears it. The Return then reads the same property again and answers an empty
    // text, not an empty value.
    const Variant answer = RunScript(
        "SET ViewField(\"View\").FocusChar = \"Guard\"|SET Char(\"Scout\").Title = ViewField(\"View\").FocusActor|"
        "SET ViewField(\"View\").FocusMap = \"Keep\"|Return(ViewField(\"View\").FocusActor)");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(ActorAt(ScoutActor).Title, QStringLiteral("|Keep:Character Guard"));
    EXPECT_EQ(answer, Variant(QString()));
    EXPECT_EQ(View().FocusMap, KeepMap);
}

}  // namespace
}  // namespace tk::testing
