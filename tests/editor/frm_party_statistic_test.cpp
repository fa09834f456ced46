// The statistic progression dialog on a party of two: a member of five
// levels (no handles) and one of nine (four handles). The graph opens
// sized to whole columns with the axis at 200 for small values, the mouse
// paints and drags handles on the member's own table, the zoom turns bars
// grey without touching values, and only OK sets DialogAccepted.

#include "editor/shell/frm_party_statistic.h"

#include "editor/map/map_panel_state.h"
#include "editor_test_support.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "widget_driving.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

constexpr int32_t Border = StatisticGraphBox::Border;

PartyMemberRecord Member(int32_t first, int32_t last, std::vector<std::vector<int32_t>> table) {
    PartyMemberRecord member;
    member.StartLevel = member.Level = first;
    member.LastLevel = last;
    member.StatisticProgression = std::move(table);
    return member;
}

std::vector<int32_t>& Table(size_t member, size_t statistic) {
    return Players[0].Party[member].StatisticProgression[statistic];
}

// A point of the graph's inner area, in the box's own pixels.
QPointF Inner(double x, double y) { return {x + Border, y + Border}; }

void Mouse(frmPartyStatistic& dialog, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    test::SendMouse(dialog.picGraph, type, at, button, buttons);
}

QColor Pixel(frmPartyStatistic& dialog, int x, int y) {
    return dialog.picGraph->grab().toImage().pixelColor(x + Border, y + Border);
}

class PartyStatisticDialog : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        Players.resize(1);
        Players[0].Party.push_back(Member(1, 5, {{5, 60, 120, 180, 150}, {1, 2, 3, 4, 5}}));
        Players[0].Party.push_back(Member(3, 11, {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {10, 20, 30, 40, 50, 60, 70, 80, 90}}));
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        GameDataGlobals::ResetAll();
        MapPanelGlobals::Reset();
    }
    static void Open(frmPartyStatistic& dialog, int32_t member, int32_t statistic) {
        dialog.MemberIndex = member;
        dialog.StatisticIndex = statistic;
        dialog.show();
    }
};

TEST_F(PartyStatisticDialog, LaysOutItsControlsAndOpensTheGraphOnWholeColumns) {
    frmPartyStatistic dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Statistic Progression"));
    EXPECT_EQ(dialog.size(), QSize(617, 329));
    EXPECT_EQ(dialog.txtInfo[0]->text(), QStringLiteral("Zoom:"));
    EXPECT_EQ(dialog.txtInfo[1]->text(), QStringLiteral("Level"));
    EXPECT_EQ(dialog.txtInfo[2]->text(), QStringLiteral("Value"));
    EXPECT_EQ(dialog.sliderZoom->geometry(), QRect(4, 16, 25, 257));
    EXPECT_EQ(dialog.sliderZoom->minimum(), 1);
    EXPECT_EQ(dialog.sliderZoom->maximum(), 9794);
    EXPECT_EQ(dialog.sliderZoom->singleStep(), 20);
    EXPECT_EQ(dialog.sliderZoom->pageStep(), 40);
    EXPECT_EQ(dialog.sliderZoom->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(dialog.txtGraphY[16]->geometry(), QRect(72, 4, 21, 13));
    EXPECT_EQ(dialog.txtGraphY[1]->geometry(), QRect(72, 244, 21, 13));
    EXPECT_EQ(dialog.picGraph->geometry(), QRect(96, 8, 516, 262));
    EXPECT_EQ(dialog.buttonOK->geometry(), QRect(472, 304, 69, 21));
    EXPECT_TRUE(dialog.buttonOK->isDefault());
    EXPECT_EQ(dialog.buttonCancel->geometry(), QRect(544, 304, 69, 21));

    Open(dialog, 1, 1);
    const ProgressionGraph& graph = dialog.Graph();
    EXPECT_EQ(graph.ColumnWidth, 56);
    EXPECT_EQ(dialog.picGraph->width(), 56 * 9 + 4);
    EXPECT_EQ(dialog.picGraph->InnerHeight(), 258);
    std::vector<int32_t> levels;
    for (const ControlPoint& handle : graph.ControlPoints) levels.push_back(handle.Level);
    EXPECT_EQ(levels, (std::vector<int32_t>{3, 6, 8, 11}));
    // 200 lies above what the slider shows: the slider rests at its end
    // and the axis keeps 200 until the slider moves.
    EXPECT_EQ(graph.AxisMaximum, 200);
    EXPECT_EQ(dialog.sliderZoom->value(), 9794);
    EXPECT_EQ(dialog.txtGraphY[16]->text(), QStringLiteral("199"));
    EXPECT_EQ(dialog.txtGraphY[1]->text(), QStringLiteral("13"));
    EXPECT_EQ(dialog.txtGraphY[0]->text(), QStringLiteral("1"));
    dialog.sliderZoom->setValue(9000);
    EXPECT_EQ(graph.AxisMaximum, 1000);
    EXPECT_EQ(dialog.txtGraphY[16]->text(), QStringLiteral("996"));
    dialog.hide();

    // Five levels: no handles; an axis past the slider's top is kept too.
    Table(0, 0)[2] = 20000;
    frmPartyStatistic small;
    Open(small, 0, 0);
    EXPECT_TRUE(small.Graph().ControlPoints.empty());
    EXPECT_EQ(small.Graph().ColumnWidth, 102);
    EXPECT_EQ(small.Graph().AxisMaximum, 20000);
    EXPECT_EQ(small.sliderZoom->value(), 1);
    EXPECT_EQ(small.Graph().AxisMaximum, 20000);
}

TEST_F(PartyStatisticDialog, TheMousePaintsTheMembersTableWithinTheAxis) {
    frmPartyStatistic dialog;
    Open(dialog, 0, 0);  // levels 1..5, columns of 102, axis 200
    // Right-button presses do nothing.
    Mouse(dialog, QEvent::MouseButtonPress, Inner(51, 0), Qt::RightButton, Qt::RightButton);
    Mouse(dialog, QEvent::MouseButtonRelease, Inner(51, 0), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Table(0, 0), (std::vector<int32_t>{5, 60, 120, 180, 150}));
    // Press at the top of level 1, sweep down to the bottom of level 3 and past
    // the bottom edge, then release.
    Mouse(dialog, QEvent::MouseButtonPress, Inner(51, 0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Table(0, 0)[0], 200);
    Mouse(dialog, QEvent::MouseMove, Inner(255, 400), Qt::NoButton, Qt::LeftButton);
    Mouse(dialog, QEvent::MouseButtonRelease, Inner(255, 400), Qt::LeftButton, Qt::NoButton);
    const std::vector<int32_t>& painted = Table(0, 0);
    EXPECT_EQ(painted[2], 0);
    EXPECT_GT(painted[0], painted[1]);
    EXPECT_EQ(painted[3], 180);
    EXPECT_EQ(painted[4], 150);
    // Moves with no button change nothing; one above the graph while the
    // button is down paints the axis top, no more.
    Mouse(dialog, QEvent::MouseMove, Inner(400, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Table(0, 0)[3], 180);
    Mouse(dialog, QEvent::MouseButtonPress, Inner(480, 50), Qt::LeftButton, Qt::LeftButton);
    Mouse(dialog, QEvent::MouseMove, Inner(490, -300), Qt::NoButton, Qt::LeftButton);
    Mouse(dialog, QEvent::MouseMove, Inner(495, -300), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Table(0, 0)[4], 200);
    // A press on the border is no press on the graph.
    const std::vector<int32_t> before = Table(0, 0);
    Mouse(dialog, QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Table(0, 0), before);
}

TEST_F(PartyStatisticDialog, HandlesShowTheirPointerAndDragTheCurve) {
    frmPartyStatistic dialog;
    Open(dialog, 1, 1);  // levels 3..11 valued 10..90, handles at 3, 6, 8, 11
    const ProgressionGraph& graph = dialog.Graph();
    const auto centre = [&graph](int k) {
        const ControlPoint& handle = graph.ControlPoints[size_t(k)];
        return Inner(HandleCentreX(graph, handle), HeightOfValue(graph, handle.Value));
    };
    struct Case {
        int handle;
        Qt::CursorShape shape;
    };
    for (const Case& c : {Case{0, Qt::SizeVerCursor}, Case{1, Qt::SizeAllCursor}, Case{2, Qt::SizeAllCursor},
                          Case{3, Qt::SizeVerCursor}}) {
        Mouse(dialog, QEvent::MouseMove, centre(c.handle), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(dialog.picGraph->cursor().shape(), c.shape) << c.handle;
    }
    Mouse(dialog, QEvent::MouseMove, Inner(250, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(dialog.picGraph->cursor().shape(), Qt::ArrowCursor);

    // Take handle 1 and pull it up and far to the right: it stops at level 7.
    Mouse(dialog, QEvent::MouseButtonPress, centre(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(graph.DraggedPoint, 1);
    EXPECT_EQ(dialog.picGraph->cursor().shape(), Qt::SizeAllCursor);
    Mouse(dialog, QEvent::MouseMove, Inner(480, 0), Qt::NoButton, Qt::LeftButton);
    Mouse(dialog, QEvent::MouseButtonRelease, Inner(480, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(graph.DraggedPoint, -1);
    EXPECT_EQ(graph.ControlPoints[1].Level, 7);
    EXPECT_EQ(graph.ControlPoints[1].Value, 200);
    const std::vector<int32_t>& curve = Table(1, 1);
    EXPECT_EQ(curve[7 - 3], 200);
    EXPECT_EQ(curve[0], 10);
    EXPECT_EQ(curve[8 - 3], 60);
    EXPECT_EQ(curve[11 - 3], 90);
    for (int32_t value : curve) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 200);
    }
    // The other statistic and the other member are untouched.
    EXPECT_EQ(Table(1, 0), std::vector<int32_t>(9, 0));
    EXPECT_EQ(Table(0, 1), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(PartyStatisticDialog, ZoomingTurnsBarsGreyAndBackWithoutTouchingValues) {
    Table(0, 0)[3] = 380;
    frmPartyStatistic dialog;
    Open(dialog, 0, 0);  // 5, 60, 120, 380, 150 over columns of 102, axis 380
    const QColor top(127, 127, 255);
    const QColor grey(128, 128, 128);
    const QColor background(128, 128, 255);
    constexpr int level4 = 3 * 102 + 5;
    EXPECT_EQ(dialog.sliderZoom->value(), 10000 - 380);
    EXPECT_EQ(Pixel(dialog, level4, 250), top);
    EXPECT_EQ(Pixel(dialog, level4, 0), top);
    // The gap between two bars shows the background.
    EXPECT_EQ(Pixel(dialog, 3 * 102 + 101, 250), background);
    EXPECT_EQ(Pixel(dialog, 4 * 102 + 5, 20), background);
    const std::vector<int32_t> before = Table(0, 0);
    dialog.sliderZoom->setValue(10000 - 300);
    EXPECT_EQ(dialog.Graph().AxisMaximum, 300);
    EXPECT_EQ(Pixel(dialog, level4, 250), grey);
    EXPECT_EQ(Pixel(dialog, level4, 0), grey);
    EXPECT_NE(Pixel(dialog, 2 * 102 + 5, 250), grey);
    EXPECT_NE(Pixel(dialog, 4 * 102 + 5, 250), grey);
    dialog.sliderZoom->setValue(10000 - 380);
    EXPECT_EQ(Pixel(dialog, level4, 250), top);
    EXPECT_EQ(Table(0, 0), before);
}

TEST_F(PartyStatisticDialog, BecomingActiveAgainPreparesTheGraphAfresh) {
    frmPartyStatistic dialog;
    Open(dialog, 1, 1);
    ASSERT_TRUE(test::ActivateWindow(&dialog));
    Mouse(dialog, QEvent::MouseButtonPress, Inner(195, 206.4), Qt::LeftButton, Qt::LeftButton);
    Mouse(dialog, QEvent::MouseMove, Inner(250, 100), Qt::NoButton, Qt::LeftButton);
    Mouse(dialog, QEvent::MouseButtonRelease, Inner(250, 100), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(dialog.Graph().ControlPoints[1].Level, 7);
    dialog.sliderZoom->setValue(9000);
    // Activating the dialog again alone changes nothing.
    ASSERT_TRUE(test::ActivateWindow(&dialog));
    EXPECT_EQ(dialog.Graph().AxisMaximum, 1000);
    QWidget other;
    other.show();
    ASSERT_TRUE(test::ActivateWindow(&other));
    ASSERT_TRUE(test::ActivateWindow(&dialog));
    // Handles evenly spaced again, the axis from the values.
    EXPECT_EQ(dialog.Graph().ControlPoints[1].Level, 6);
    EXPECT_EQ(dialog.Graph().ControlPoints[1].Value, Table(1, 1)[6 - 3]);
    EXPECT_EQ(dialog.Graph().AxisMaximum, 200);
    EXPECT_EQ(dialog.sliderZoom->value(), 9794);
}

TEST_F(PartyStatisticDialog, OnlyOkSetsDialogAccepted) {
    struct Case {
        const char* how;
        bool accepted;
    };
    for (const Case& c : {Case{"buttonOK", true}, Case{"buttonCancel", false}, Case{"Escape", false}}) {
        DialogAccepted = false;
        Table(0, 0) = {5, 60, 120, 180, 150};
        frmPartyStatistic dialog;
        dialog.MemberIndex = 0;
        dialog.StatisticIndex = 0;
        test::OnModal<frmPartyStatistic>([&c](frmPartyStatistic* shown) {
            Mouse(*shown, QEvent::MouseButtonPress, Inner(51, 0), Qt::LeftButton, Qt::LeftButton);
            Mouse(*shown, QEvent::MouseButtonRelease, Inner(51, 0), Qt::LeftButton, Qt::NoButton);
            if (QString::fromUtf8(c.how) == QStringLiteral("Escape")) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(shown, &escape);
            } else {
                shown->findChild<QPushButton*>(QString::fromUtf8(c.how))->click();
            }
        });
        dialog.exec();
        EXPECT_EQ(DialogAccepted, c.accepted) << c.how;
        // The dialog edits in place: the opener puts its copy back on cancel.
        EXPECT_EQ(Table(0, 0)[0], 200) << c.how;
    }
}

}  // namespace
}  // namespace tk
