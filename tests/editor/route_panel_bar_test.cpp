// The route side bar offscreen: its buttons edit the chosen actor's route
// and it shows the node, the enabled buttons and the coloured status after
// each; and the vehicle-route window's node and status.

#include "editor/map/windows/route_panel_bar.h"
#include "editor/map/windows/frm_vehicle_route.h"

#include "editor_test_support.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_view_state.h"
#include "editor/map/route_panel.h"
#include "editor/project/editor_options.h"
#include "editor/shell/controls/control_events.h"
#include "editor/project/editor_state.h"
#include "editor/shell/translate_form.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/render/globals.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

// Each test starts with one map holding a single actor, Guard, who has no route yet, and a bar
// built once that data is in place. No actor is chosen at this point, so the tests call
// SetCharRoute(0) before they edit.
class RoutePanelBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // Resize takes the highest index rather than a count, so Resize(0) leaves Maps[0] to be
        // filled below.
        Maps.Resize(0);
        Actor guard;
        guard.Name = QStringLiteral("Guard");
        guard.X = 64, guard.Y = 96;
        Maps[0].Actors = {guard};
        MapTool = 5;
        bar = std::make_unique<RoutePanelBar>();
    }
    void TearDown() override {
        // The bar is destroyed before the maps and options it shows are reset.
        bar.reset();
        Reset();
    }
    static void Reset() {
        RenderGlobals::ResetAll();
        GameDataGlobals::ResetAll();
        EditorOptionGlobals::Reset();
        EditorStateGlobals::Reset();
        MapEditorGlobals::ResetAll();
    }

    template <typename Control = QPushButton>
    Control* Find(const char* name, int index = -1) {
        // Controls of one group share an object name and differ in their index property. A
        // negative index takes the first control of that name. A control without the property
        // reads as index 0, because toInt() of an empty QVariant is 0.
        for (Control* c : bar->findChildren<Control*>(QLatin1String(name)))
            if (index < 0 || c->property(ControlIndexProperty).toInt() == index) return c;
        ADD_FAILURE() << name << " " << index;
        return nullptr;
    }
    QString Text(const char* box) { return Find<QLineEdit>(box)->text(); }
    // rgb() sets the alpha byte to FF, so it is masked off to compare with colour constants that
    // hold just red, green and blue.
    static QRgb Back(QLineEdit* box) { return box->palette().color(QPalette::Base).rgb() & 0xFFFFFF; }
    // This is a reference to the live route, so each call sees the edits made by the clicks before
    // it.
    static const std::vector<int32_t>& Route() { return Maps[0].Actors[0].Route; }

    std::unique_ptr<RoutePanelBar> bar;
};

TEST_F(RoutePanelBarTest, TheButtonsEditTheRouteAndTheBarFollows) {
    EXPECT_EQ(Text("txtboxChar"), QStringLiteral("(None)"));
    EXPECT_FALSE(Find("buttonMove", 0)->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("txtboxMoveDelay")->isEnabled());

    SetCharRoute(0);
    RefreshRoutePanel();
    EXPECT_EQ(Text("txtboxChar"), QStringLiteral("Guard"));
    EXPECT_EQ(Text("txtboxNode"), QStringLiteral("-1 (Start)"));
    EXPECT_EQ(Text("txtboxStatus"), QStringLiteral("No route."));
    EXPECT_EQ(Back(Find<QLineEdit>("txtboxStatus")), QGuiApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF);
    EXPECT_FALSE(Find("buttonOperation", 0)->isEnabled());
    EXPECT_FALSE(Find("buttonROperation", 0)->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>("optionMode", 0)->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>("optionMode", 1)->isChecked());

    Find("buttonMove", 4)->click();  // east
    Find("buttonMove", 0)->click();  // west, inserted after it
    EXPECT_EQ(Route(), (std::vector<int32_t>{67, 7}));
    // The bar counts nodes from 1, so index 1 of two entries reads 2, and (End) marks the last
    // entry. East then west leads back to the start, hence the connected status.
    EXPECT_EQ(Text("txtboxNode"), QStringLiteral("2 (End)"));
    EXPECT_EQ(Text("txtboxStatus"), QStringLiteral("Connected!"));
    EXPECT_EQ(Back(Find<QLineEdit>("txtboxStatus")), ConnectedBackground);

    Find<QRadioButton>("optionMode", 0)->click();
    // Mode 0 overwrites the current entry: 7 at index 1 becomes 19 and the length stays 2. East
    // then north does not return to the start, so the status turns to broken.
    Find("buttonMove", 2)->click();  // north over west
    EXPECT_EQ(Route(), (std::vector<int32_t>{67, 19}));
    EXPECT_EQ(Text("txtboxStatus"), QStringLiteral("Broken."));
    EXPECT_EQ(Back(Find<QLineEdit>("txtboxStatus")), BrokenBackground);
    EXPECT_EQ(Find<QLineEdit>("txtboxStatus")->palette().color(QPalette::Text).rgb() & 0xFFFFFF,
              RouteStatusForeground);

    Find<QRadioButton>("optionMode", 1)->click();
    Find<QLineEdit>("txtboxMoveDelay")->setText(QStringLiteral("250"));
    Find("buttonMoveDelay")->click();
    // 250 is 0xFA. A delay is stored as that number with the top bit set, which makes the entry
    // negative as an int32_t.
    EXPECT_EQ(Route(), (std::vector<int32_t>{67, 19, int32_t(0x800000FAu)}));

    Find("buttonBack")->click();
    // Back moved from the delay to entry 2, the 19. Deleting it closes the gap, so the delay
    // slides to index 1 and the bar still reads 2, now as the end.
    Find("buttonOperation", 0)->click();  // deletes the north step
    EXPECT_EQ(Route(), (std::vector<int32_t>{67, int32_t(0x800000FAu)}));
    EXPECT_EQ(Text("txtboxNode"), QStringLiteral("2 (End)"));
    // Forward from the last entry wraps round to the start, before the first entry.
    Find("buttonForward")->click();
    EXPECT_EQ(Text("txtboxNode"), QStringLiteral("-1 (Start)"));

    Find("buttonROperation", 0)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Actor(\"Guard\").Move(67, -2147483398)"));

    SetCharRoute(-1);
    EXPECT_FALSE(Find("buttonForward")->isEnabled());
    // click() does nothing on a disabled button, so the route keeps its two entries once no actor
    // is chosen.
    Find("buttonMove", 4)->click();
    EXPECT_EQ(Route().size(), 2u);
}

// The panel's key-down hands the route keys over by their key codes: the
// numeric pad's digits have their own, apart from the digit keys'.
TEST_F(RoutePanelBarTest, TheNumericPadReachesTheRouteKeys) {
    SetCharRoute(0);
    RefreshRoutePanel();
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return RouteKeyDown(KeyCodeOf(&event));
    };
    EXPECT_TRUE(press(Qt::Key_7, Qt::KeypadModifier));
    EXPECT_TRUE(press(Qt::Key_3, Qt::KeypadModifier));
    // The left arrow adds 7, the same entry as the west button, and the bar follows these keys
    // without another RefreshRoutePanel().
    EXPECT_TRUE(press(Qt::Key_Left, Qt::NoModifier));
    EXPECT_FALSE(press(Qt::Key_7, Qt::NoModifier));
    EXPECT_EQ(Route(), (std::vector<int32_t>{11, 131, 7}));
    EXPECT_EQ(Text("txtboxNode"), QStringLiteral("3 (End)"));
}

TEST(FrmVehicleRouteTest, ShowsTheNodeAndWhetherThereIsARoute) {
    struct Case {
        int32_t node, last;
        const char* nodeText;
        const char* status;
        QRgb back;
    };
    FrmVehicleRoute form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vehicle Route"));
    const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF;
    // UpdateNode takes indexes from 0 and shows them from 1: node 2 of last 2 reads "3 (End)",
    // node 0 reads "1" with no suffix, and -1 is shown unchanged.
    for (const Case& c : {Case{-1, -1, "-1 (Start)", "No route.", face}, Case{2, 2, "3 (End)", "Broken.", BrokenBackground},
                          Case{0, 2, "1", "Broken.", BrokenBackground}}) {
        form.UpdateNode(c.node, c.last);
        auto* node = form.findChild<QLineEdit*>(QStringLiteral("txtboxNode"));
        auto* status = form.findChild<QLineEdit*>(QStringLiteral("txtboxStatus"));
        EXPECT_EQ(node->text(), QLatin1String(c.nodeText));
        EXPECT_EQ(status->text(), QLatin1String(c.status));
        EXPECT_EQ(status->palette().color(QPalette::Base).rgb() & 0xFFFFFF, c.back) << c.node;
    }
}

}  // namespace
}  // namespace tk
