/*
 * Drives a scrolling list of host-drawn rows through its setters, mouse and wheel events and a
 * grabbed picture. The rows lie on a tall inner surface, picControls, which slides as
 * scrollWindow's value changes: its y is 1 minus that value. A press becomes a row through its
 * position on the surface, and selecting a row scrolls it into view. The fixture builds the list
 * and gathers its signals as text, so a test can compare their kind and order. Wheel input comes
 * from a direct call or through a hook that must first be installed on a window.
 */
#include "editor/shell/controls/uc_graphic_list.h"

#include "editor/shell/controls/wheel_hook.h"
#include "editor_test_support.h"

#include "engine/base/error.h"

#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace tk {
namespace {

class GraphicList : public ::testing::Test {
protected:
    // A list without a border, so its inner size is its size.
    ucGraphicList& Make(int width, int height, int32_t rows, int32_t rowHeight = 32) {
        // Destroys the list of an earlier call, so references to that one must not be used
        // afterwards. events_ is kept, which is why tests clear it.
        list_ = std::make_unique<ucGraphicList>();
        list_->setBorderStyle(0);
        // A new row height waits for the next layout, so it is set before the resize and the row
        // count.
        list_->setItemHeight(rowHeight);
        list_->resize(width, height);
        list_->show();
        list_->setListCount(rows);
        QObject::connect(list_.get(), &ucGraphicList::MouseDown, [this](int16_t b, int16_t, float, float) {
            events_ += QStringLiteral("down %1").arg(b);
        });
        QObject::connect(list_.get(), &ucGraphicList::MouseUp, [this](int16_t b, int16_t, float, float) {
            events_ += QStringLiteral("up %1").arg(b);
        });
        QObject::connect(list_.get(), &ucGraphicList::Click, [this] { events_ += QStringLiteral("click"); });
        QObject::connect(list_.get(), &ucGraphicList::DblClick, [this] { events_ += QStringLiteral("double"); });
        return *list_;
    }
    int Scroll() const { return list_->scrollWindow->value(); }
    // The position is in the coordinates of the widget given, so the same y on the list and on
    // picControls differs by the surface's offset.
    void Press(QWidget* on, float y, Qt::MouseButton button = Qt::LeftButton) {
        test::SendMouse(on, QEvent::MouseButtonPress, QPointF(10, y), button, button);
        test::SendMouse(on, QEvent::MouseButtonRelease, QPointF(10, y), button, Qt::NoButton);
    }

    std::unique_ptr<ucGraphicList> list_;
    QStringList events_;
};

TEST_F(GraphicList, TenRowsInTwoHundredPixels) {
    ucGraphicList& list = Make(200, 200, 10);
    EXPECT_EQ(list.picControls->geometry(), QRect(1, 1, 200, 321));
    EXPECT_TRUE(list.scrollWindow->isEnabled());
    // The surface is 10 * 32 + 1 = 321 pixels tall, and the range is that plus 2 minus the list's
    // height: 321 + 2 - 200 = 123.
    EXPECT_EQ(list.scrollWindow->maximum(), 123);
    EXPECT_EQ(list.scrollWindow->pageStep(), 198);
    EXPECT_EQ(list.scrollWindow->singleStep(), 32);
    EXPECT_EQ(list.scrollWindow->geometry(), QRect(183, 0, 17, 200));

    list.setListIndex(9);
    // Row 9 ends at 320 and a page is 198 pixels, so 320 - 198 = 122, one short of the maximum.
    EXPECT_EQ(Scroll(), 122) << "the row's bottom edge at the bottom";
    EXPECT_EQ(list.picControls->y(), 1 - 122);
    list.setListIndex(0);
    EXPECT_EQ(Scroll(), 0);
    // Row 5 spans 160 to 192, inside the 198 pixels shown from position 0.
    list.setListIndex(5);
    EXPECT_EQ(Scroll(), 0) << "a row in view does not scroll";

    // The current row again still scrolls it into view.
    list.setListIndex(9);
    list.scrollWindow->setValue(0);
    list.setListIndex(9);
    EXPECT_EQ(Scroll(), 122);

    // -1 is a valid index: it clears the selection and scrolls to the top.
    list.setListIndex(-1);
    EXPECT_EQ(Scroll(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(GraphicList, AnIndexOutsideTheListIsError5AndChangesNothing) {
    ucGraphicList& list = Make(200, 200, 10);
    list.setListIndex(9);
    // These are the nearest values outside the accepted range of -1 to 9.
    for (const int32_t index : {10, -2}) {
        try {
            list.setListIndex(index);
            // Reached when no error was thrown. It records a failure without leaving the test, so
            // the state checks below still run.
            ADD_FAILURE() << index << " was taken";
        } catch (const Error& error) {
            EXPECT_EQ(error.number, 5);
        }
        EXPECT_EQ(list.ListIndex(), 9);
        EXPECT_EQ(Scroll(), 122);
    }
    list.setListCount(4);
    EXPECT_EQ(list.ListIndex(), -1) << "a new count clears the selection";
    // Four rows need 129 + 2 pixels, which fit in 200.
    EXPECT_FALSE(list.scrollWindow->isEnabled());
}

TEST_F(GraphicList, TheScrollBarWidthAndAShorterRange) {
    const struct {
        int width;
        int barWidth;
    } cases[] = {{300, 17}, {301, 25}};
    for (const auto& c : cases) {
        ucGraphicList& list = Make(c.width, 200, 3);
        EXPECT_EQ(list.scrollWindow->width(), c.barWidth) << c.width;
        EXPECT_FALSE(list.scrollWindow->isEnabled()) << "three rows fit";
        EXPECT_EQ(list.scrollWindow->maximum(), 0);
    }
    // Fewer rows lower a scroll position beyond the new range.
    ucGraphicList& list = Make(200, 200, 20);
    list.setListIndex(19);
    // Row 19 ends at 640, so the position is 442, one below the maximum of 443.
    EXPECT_EQ(Scroll(), 640 - 198);
    list.setItemHeight(16);
    EXPECT_EQ(list.scrollWindow->maximum(), 643 - 200) << "the new height waits for the next layout";
    // One pixel less forces the layout that applies the height of 16: the surface becomes 20 * 16
    // + 1 = 321, the maximum 124, and the position of 442 is lowered to it.
    list.resize(200, 199);
    EXPECT_EQ(list.scrollWindow->maximum(), 321 + 2 - 199);
    EXPECT_EQ(Scroll(), 124);
    EXPECT_EQ(list.picControls->y(), 1 - 124);
    EXPECT_EQ(list.ListIndex(), 19);
}

TEST_F(GraphicList, PressesSelectTheRowUnderThePointer) {
    ucGraphicList& list = Make(200, 200, 10);
    const struct {
        float y;
        Qt::MouseButton button;
        // Positions act as if rounded to whole pixels: 31.4 falls in row 0, while 31.6 counts as
        // 32 and starts row 1. 200 lies in row 6, so the -1 there is due to the middle button.
        int32_t selected;
    } cases[] = {
        {0.0f, Qt::LeftButton, -1},  // the topmost pixel row selects nothing
        {31.4f, Qt::LeftButton, 0},  {31.6f, Qt::LeftButton, 1}, {100.0f, Qt::RightButton, 3},
        {200.0f, Qt::MiddleButton, -1},
    };
    for (const auto& c : cases) {
        list.setListIndex(-1);
        Press(list.picControls, c.y, c.button);
        EXPECT_EQ(list.ListIndex(), c.selected) << c.y;
    }
    // Outside the surface (below the last row) the position is taken on the surface.
    ucGraphicList& shortList = Make(200, 200, 2);
    events_.clear();
    Press(&shortList, 150);
    EXPECT_EQ(shortList.ListIndex(), -1);
    EXPECT_EQ(events_, (QStringList{QStringLiteral("down 1"), QStringLiteral("up 1")})) << "no Click off the rows";
    Press(&shortList, 40);
    EXPECT_EQ(shortList.ListIndex(), 1) << "40 on the control is 39 on the surface";
}

TEST_F(GraphicList, DraggingWithTheLeftButtonMovesTheSelection) {
    ucGraphicList& list = Make(200, 200, 10);
    test::SendMouse(list.picControls, QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton, Qt::RightButton);
    // 80 lies in row 2, so a drag honoured here would move the selection off row 0.
    test::SendMouse(list.picControls, QEvent::MouseMove, QPointF(10, 80), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(list.ListIndex(), 0) << "not with the right button";
    test::SendMouse(list.picControls, QEvent::MouseButtonRelease, QPointF(10, 80), Qt::RightButton, Qt::NoButton);
    test::SendMouse(list.picControls, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton);
    events_.clear();
    test::SendMouse(list.picControls, QEvent::MouseMove, QPointF(10, 80), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(events_, QStringList{QStringLiteral("down 1")}) << "each step is a press again";
}

TEST_F(GraphicList, AnEmptyListSelectsNothingAndRaisesNoDoubleClick) {
    ucGraphicList& list = Make(200, 200, 0);
    EXPECT_EQ(list.picControls->height(), 1);
    EXPECT_FALSE(list.scrollWindow->isEnabled());
    Press(list.picControls, 0.5f);
    test::SendMouse(list.picControls, QEvent::MouseButtonDblClick, QPointF(10, 0.5), Qt::LeftButton, Qt::LeftButton);
    Press(&list, 50);
    test::SendMouse(&list, QEvent::MouseButtonDblClick, QPointF(10, 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_FALSE(events_.contains(QStringLiteral("double")));
    // These two come from the Press calls; the double-click events add none.
    EXPECT_EQ(events_.count(QStringLiteral("down 1")), 2);

    ucGraphicList& full = Make(200, 200, 3);
    events_.clear();
    Press(full.picControls, 40);
    test::SendMouse(full.picControls, QEvent::MouseButtonDblClick, QPointF(10, 40), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(events_, (QStringList{QStringLiteral("down 1"), QStringLiteral("up 1"), QStringLiteral("click"),
                                    QStringLiteral("double")}));
}

TEST_F(GraphicList, TheWheelScrollsThirtyTwoPixelsPerSixty) {
    ucGraphicList& list = Make(200, 200, 10);
    const struct {
        int start, rotation, end;
    } cases[] = {{40, 120, 0}, {123, -120, 123}, {0, -120, 64}, {60, 59, 60}, {60, -59, 60}, {100, 240, 0}, {100, 60, 68}};
    for (const auto& c : cases) {
        list.scrollWindow->setValue(c.start);
        // Whole steps of 60 count, each worth 32 pixels, and positive rotation scrolls up: 120
        // from 40 gives 40 - 64, held at 0. 59 is less than a step and moves nothing.
        list.Form_MouseWheel(0, c.rotation, 0, 0);
        EXPECT_EQ(Scroll(), c.end) << c.start << " " << c.rotation;
    }
    ucGraphicList& fits = Make(200, 200, 3);
    fits.Form_MouseWheel(0, -120, 0, 0);
    EXPECT_EQ(Scroll(), 0) << "nothing to scroll";
}

TEST_F(GraphicList, TheWheelHookReachesTheListFromAnythingInside) {
    ucGraphicList& list = Make(200, 200, 10);
    EXPECT_FALSE(test::SendWheel(list.picControls, QPointF(10, 10), -120)) << "without the hook nothing takes it";
    EXPECT_EQ(Scroll(), 0);

    list.MouseWheel(true);
    EXPECT_EQ(WheelHookedWindow(), &list);
    EXPECT_FALSE(InstallWheelHook(&list, &list)) << "a second install on one window is refused";
    EXPECT_TRUE(test::SendWheel(list.picControls, QPointF(10, 10), -120));
    EXPECT_EQ(Scroll(), 64);
    // 64 + 64 is 128, held at the maximum of 123.
    EXPECT_TRUE(test::SendWheel(list.scrollWindow, QPointF(5, 5), -120));
    EXPECT_EQ(Scroll(), 123) << "the scroll bar does not add steps of its own";
    list.MouseWheel(false);
    EXPECT_EQ(WheelHookedWindow(), nullptr);
    test::SendWheel(list.picControls, QPointF(10, 10), 120);
    EXPECT_EQ(Scroll(), 123);

    // A destroyed list is never called.
    QWidget window;
    window.resize(50, 50);
    window.show();
    list.MouseWheel(true);
    // The hook now sits on another window but still has the list as its target, so the list can be
    // destroyed while the hook lives.
    ASSERT_TRUE(InstallWheelHook(&window, list_.get()));
    list_.reset();
    // The target must drop to null by itself; the hooked window still takes the wheel event but
    // has no list to call.
    EXPECT_EQ(WheelTarget.data(), nullptr);
    EXPECT_TRUE(test::SendWheel(&window, QPointF(5, 5), 120));
    // Removed while window still exists, so that no hook on it is left for later tests.
    RemoveWheelHook(&window);
}

TEST_F(GraphicList, TheHostDrawsEachShownRowOverItsBackground) {
    ucGraphicList& list = Make(200, 200, 10);
    list.setListIndex(2);
    std::set<int32_t> drawn;
    int32_t selectedRow = -1;
    QTransform origin;
    // grab() paints before it returns, so the handler can fill these locals by reference.
    QObject::connect(&list, &ucGraphicList::DrawItem, [&](QPainter& surface, int32_t item, bool selected) {
        drawn.insert(item);
        if (selected) selectedRow = item;
        if (item == 3) origin = surface.transform();
        surface.fillRect(QRect(40, 8, 10, 10), QColor(0, 200, 0));
    });
    const QImage image = list.grab().toImage();
    // 200 / 32 is 6.25, so rows 0 to 6 show, the last one in part.
    EXPECT_EQ(drawn, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6})) << "the rows in view";
    EXPECT_EQ(selectedRow, 2);
    EXPECT_EQ(origin.dy(), 96) << "a row draws from its own top";
    const QPalette palette = list.palette();
    EXPECT_EQ(image.pixelColor(5, 1 + 2 * 32 + 5), DisplayColor(SystemHighlight, palette));
    EXPECT_EQ(image.pixelColor(5, 1 + 1 * 32 + 5), DisplayColor(SystemWindowBackground, palette));
    // The host's square starts at (40, 8) within row 3, which is x 41 and y 1 + 96 + 8 = 105 in
    // the picture; the sample lies one pixel further in.
    EXPECT_EQ(image.pixelColor(41 + 1, 1 + 3 * 32 + 9), QColor(0, 200, 0));
}

}  // namespace
}  // namespace tk
