/*
 * Drives the go-to dialog over global map state and checks where the view ends up. The fixture
 * resets those globals around a test, sets up a map panel and offers helpers that queue an action
 * for the modal dialog, edit a box or press a button. Scroll values are map units times the zoom,
 * while the boxes start out in tiles of 32 units. Some tests go through GotoLocation and read the
 * scroll globals; others build the form directly and read its boxes and Goto fields.
 */
#include "editor/map/windows/frm_goto.h"

#include "editor_test_support.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "engine/render/globals.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/world/view_clamp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace tk {
namespace {

// A 20 x 20 x 8 map in the map panel, its bars wide open.
class FrmGotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        PanelKind = MapPanelKind;
        ActiveWindow = EditorWindowKind::MapPanel;
        MapPanelScrollBars = {{-10000, 10000, 0}, {-10000, 10000, 0}};
        MapExtent = {20 * 32, 20 * 32, 8 * 32};
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        MapViewGlobals::Reset();
        EditorHookGlobals::Reset();
        EditorStateGlobals::Reset();
        RenderGlobals::ResetAll();
    }

    // The boxes' texts, x, y, z.
    static std::array<QString, 3> Shown(const FrmGoto& form) {
        return {form.PositionBox(0)->text(), form.PositionBox(1)->text(), form.PositionBox(2)->text()};
    }
    // QLineEdit's setText does not emit editingFinished, so the signal is sent by hand to stand
    // for the user leaving the box.
    static void Type(FrmGoto& form, int box, const QString& text) {
        form.PositionBox(box)->setText(text);
        Q_EMIT form.PositionBox(box)->editingFinished();
    }
    // Runs the go-to with the action inside the dialog; what it returned.
    static bool RunGoto(std::function<void(FrmGoto*)> action) {
        // The action has to be queued first, because GotoLocation does not return until the dialog
        // is closed.
        test::OnModal<FrmGoto>(std::move(action));
        return GotoLocation(nullptr);
    }
    static void Press(FrmGoto* form, const char* button) {
        form->findChild<QPushButton*>(QLatin1String(button))->click();
    }
};

TEST_F(FrmGotoTest, OpensInTilesAndReturnsMapUnitsAtEveryZoom) {
    struct Case {
        float zoom;
        int32_t scrollX, expectedX;
    };
    // The view's position is in view units: map x 100 at zoom 2 is 200.
    // The view is 0 wide, so the camera stands where the scroll bar does.
    ScreenWidth = 0;
    // In all three cases the map x is 100, which shows as tile 3 and comes back as 3 * 32 = 96,
    // then times the zoom: 96, 192 and 48. The y of 70 likewise becomes tile 2, or 64.
    for (const Case c : {Case{1, 100, 96}, Case{2, 200, 192}, Case{0.5f, 50, 48}}) {
        SCOPED_TRACE(c.zoom);
        ViewZoom = c.zoom;
        MapScrollX = c.scrollX;
        MapScrollY = int32_t(70 * c.zoom);
        std::array<QString, 3> shown;
        EXPECT_TRUE(RunGoto([&shown](FrmGoto* form) {
            shown = Shown(*form);
            Press(form, "buttonOK");
        }));
        EXPECT_EQ(shown, (std::array<QString, 3>{"3", "2", "0"}));
        EXPECT_EQ(MapScrollX, c.expectedX);
        EXPECT_EQ(MapScrollY, int32_t(64 * c.zoom));
        EXPECT_EQ(ViewOrigin.x, float(c.expectedX));
    }
}

TEST_F(FrmGotoTest, SideViewTakesTheHeightFromTheVerticalBar) {
    SideView = true;
    ViewZoom = 2;
    MapScrollX = 0;
    MapScrollY = -256;  // height 128
    std::array<QString, 3> shown;
    EXPECT_TRUE(RunGoto([&shown](FrmGoto* form) {
        shown = Shown(*form);
        Type(*form, 2, QStringLiteral("5"));
        Press(form, "buttonOK");
    }));
    EXPECT_EQ(shown, (std::array<QString, 3>{"0", "0", "4"}));
    // The bar runs negative as the height grows: -256 at zoom 2 is height 128, or tile 4, and the
    // typed 5 gives -(5 * 32 * 2) = -320.
    EXPECT_EQ(MapScrollY, -5 * 32 * 2);
}

TEST_F(FrmGotoTest, CancelLeavesTheView) {
    MapScrollX = 100;
    MapScrollY = 40;
    EXPECT_FALSE(RunGoto([](FrmGoto* form) {
        Type(*form, 0, QStringLiteral("10"));
        Press(form, "buttonCancel");
    }));
    EXPECT_EQ(MapScrollX, 100);
    EXPECT_EQ(MapScrollY, 40);
}

TEST_F(FrmGotoTest, ModesConvertBackAndForthAndShowingAgainKeepsThem) {
    FrmGoto form;
    form.GotoX = 100;
    form.show();
    EXPECT_EQ(form.PositionBox(0)->text(), "3");
    // Showing the form a second time must not convert again, or the 3 would be taken for map units
    // and become tile 0.
    form.hide();
    form.show();
    EXPECT_EQ(form.PositionBox(0)->text(), "3");
    form.PixelOption()->setChecked(true);
    EXPECT_EQ(form.PositionBox(0)->text(), "96");
    // GotoX is held in the unit of the chosen mode, so it changes along with the box. The
    // remainder of the first 100 is already lost: 3 tiles become 96.
    EXPECT_EQ(form.GotoX, 96);
    form.TileOption()->setChecked(true);
    EXPECT_EQ(form.PositionBox(0)->text(), "3");
    EXPECT_EQ(form.GotoX, 3);
}

TEST_F(FrmGotoTest, LeavingABoxHoldsEveryAxisInsideTheMap) {
    struct Case {
        bool pixels;
        QString typed;
        int box;
        QString shown;
    };
    // The upper limit is the extent itself, so tile 20 and pixel 640 are accepted although the
    // last tile starts at 19. Empty text and text that is no number count as 0.
    const Case cases[] = {
        {false, "999", 0, "20"}, {true, "999", 0, "640"}, {false, "-4", 1, "0"},
        {false, "999", 2, "8"},  {true, "", 2, "0"},      {true, "abc", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FrmGoto form;
        form.show();
        if (c.pixels) form.PixelOption()->setChecked(true);
        Type(form, c.box, c.typed);
        EXPECT_EQ(form.PositionBox(c.box)->text(), c.shown);
    }
}

TEST_F(FrmGotoTest, AnInterfaceHoldsNoHeight) {
    MapExtent = {800, 600, 0};
    FrmGoto form;
    form.show();
    Type(form, 2, QStringLiteral("5"));
    EXPECT_EQ(form.PositionBox(2)->text(), "0");
    EXPECT_EQ(form.GotoZ, 0);
}

}  // namespace
}  // namespace tk
