// The extractor page driven offscreen: a 512 x 512 source chosen through the
// graphic actions, the view at the tile scale typed into its box, the two
// scroll bars panning it, and blocks dragged into the palette's selection
// of a 256 x 256 sheet.

#include "editor/resources/tile_extractor_page.h"

#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/tile_extractor.h"
#include "editor_resources/scripted_action_windows.h"
#include "editor_resources/tile_sheet_fixture.h"
#include "editor_test_support.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

using namespace test;

// Drives a real page with sent mouse events. The page works on global state (tile sets, the
// graphic action and its clipboard, the options), so that state is restored on both sides of each
// test.
class ExtractorPage : public ::testing::Test {
protected:
    void SetUp() override {
        Restore();
        // One set of type 0, so set index 0 is the only valid target; -1 and 1 serve as the
        // invalid ones further down.
        TileSets[0] = {SheetSet()};
        page = std::make_unique<TileExtractorPage>(windows);
        // Small enough that a 512 x 512 view does not fit its viewport, without which the scroll
        // bars would have no range to test.
        page->resize(240, 520);
        page->show();
        QObject::connect(page.get(), &TileExtractorPage::sheetChanged, page.get(), [this] { ++changes; });
    }
    void TearDown() override {
        // The page goes before the globals are emptied, so no live page is left looking at tile
        // sets that are gone.
        page.reset();
        Restore();
    }
    static void Restore() {
        GameDataGlobals::ResetAll();
        GraphicActionGlobals::Reset();
        EditorOptionGlobals::Reset();
    }

    // Pastes the picture as the source with a left press on the source box.
    void ChooseSource(Bitmap picture) {
        // The press acts according to the global action, so action and clipboard are both set
        // before the event is sent.
        GraphicAction = resource_action::Paste;
        GraphicClipboard = EncodeGraphicPicture(std::move(picture));
        SendMouse(page->picSourceImage, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    }
    void Press(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        SendMouse(page->picSourceTiles, QEvent::MouseButtonPress, QPointF(x, y), button, button);
    }
    // Follows Qt's convention: a move has no button of its own and reports the held ones, whereas
    // a press names its button in both places.
    void Move(double x, double y, Qt::MouseButtons buttons = Qt::LeftButton) {
        SendMouse(page->picSourceTiles, QEvent::MouseMove, QPointF(x, y), Qt::NoButton, buttons);
    }
    QSize View() const { return page->picSourceTiles->size(); }
    QRect Square() const { return page->squareSource->geometry(); }
    // Looks the set up afresh on each call, so it shows the sheet as the last copy left it.
    TileSet& Set() const { return TileSets[0][0]; }

    ScriptedActionWindows windows;
    std::unique_ptr<TileExtractorPage> page;
    int changes = 0;
};

TEST_F(ExtractorPage, AChosenSourceIsShownAtTheTileScaleWithItsScrollRanges) {
    EXPECT_EQ(View(), QSize(0, 0)) << "no source yet";
    EXPECT_FALSE(page->scrollSourceH->isEnabled());
    ChooseSource(SourcePicture(512, 512, 24));
    ASSERT_EQ(page->SourceGraphic().tgKind, calvix::GraphicPicture);
    EXPECT_FALSE(page->picSourceImage->pixmap().isNull()) << "the source box shows it";
    // At the default scale of 32 the view has the source's own size: 512 * 32 / 32 = 512.
    EXPECT_EQ(View(), QSize(512, 512));
    const int visibleWidth = page->picHoldSource->width(), visibleHeight = page->picHoldSource->height();
    ASSERT_LT(visibleWidth, 512);
    ASSERT_LT(visibleHeight, 512);
    EXPECT_TRUE(page->scrollSourceH->isEnabled());
    // The range is the part that does not fit, so at the maximum the view's far edge meets the
    // viewport's edge.
    EXPECT_EQ(page->scrollSourceH->maximum(), 512 - visibleWidth);
    EXPECT_TRUE(page->scrollSourceV->isEnabled());
    EXPECT_EQ(page->scrollSourceV->maximum(), 512 - visibleHeight);
    EXPECT_EQ(changes, 0) << "choosing a source changes no tile";

    // The bars pan the view inside its viewport.
    page->scrollSourceH->setValue(100);
    page->scrollSourceV->setValue(50);
    EXPECT_EQ(page->picSourceTiles->pos(), QPoint(-100, -50));

    struct Case {
        const char* text;
        int32_t scale;
    };
    // Numbers are held to 1 to 128: 500 becomes 128 and 0 becomes 1. Empty text counts as 1, but
    // text that is no number gives 32; as the case before it left 1, that 32 cannot be a value
    // merely kept. At 16 the view is 512 * 32 / 16 = 1024 pixels wide.
    for (const Case& c : {Case{"16", 16}, Case{"", 1}, Case{"abc", 32}, Case{"500", 128}, Case{"0", 1}}) {
        page->txtboxSourceScale->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(page->TileScale(), c.scale) << c.text;
        EXPECT_EQ(View(), SourceViewSize(512, 512, c.scale)) << c.text;
        EXPECT_EQ(page->txtboxSourceScale->text(), QString::fromLatin1(c.text)) << "the box is not rewritten";
    }
    // At 128 the view is 128 x 128, smaller than its viewport: both bars off, back at 0.
    page->txtboxSourceScale->setText(QStringLiteral("128"));
    for (const QScrollBar* bar : {page->scrollSourceH, page->scrollSourceV}) {
        EXPECT_FALSE(bar->isEnabled());
        EXPECT_EQ(bar->value(), 0);
    }
    EXPECT_EQ(page->picSourceTiles->pos(), QPoint(0, 0));
    // At 1 the view is 32 times the source: a range beyond 16 bits.
    page->txtboxSourceScale->setText(QStringLiteral("1"));
    // 2048 * 32 = 65536 and 40 * 32 = 1280. The width measured earlier still holds because the
    // page has not been resized.
    ChooseSource(SourcePicture(2048, 40, 24));
    EXPECT_EQ(View(), QSize(65536, 1280));
    EXPECT_EQ(page->scrollSourceH->maximum(), 65536 - visibleWidth);
    page->scrollSourceH->setValue(60000);
    EXPECT_EQ(page->picSourceTiles->x(), -60000);
}

TEST_F(ExtractorPage, TheViewShowsTheSourceStretchedByThirtyTwoOverTheScale) {
    ChooseSource(SourcePicture(512, 512, 24));
    page->txtboxSourceScale->setText(QStringLiteral("16"));
    page->scrollSourceH->setValue(150);
    // The rectangle counts from the view's own corner, so scrolling by 150 does not change the
    // expected colours; it only brings x = 200 to 50 in the viewport.
    const QImage shown = page->picSourceTiles->grab(QRect(200, 100, 8, 6)).toImage();
    ASSERT_EQ(shown.size(), QSize(8, 6));
    // Two view pixels per source pixel, without blending: x = 200 and 201 both show source column
    // 100, and 202 shows 101.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), SourceColor((200 + x) / 2, (100 + y) / 2)) << x << "," << y;
}

TEST_F(ExtractorPage, AnotherSourceHidesTheSquareAndKeepsTheScale) {
    ChooseSource(SourcePicture(512, 512, 24));
    page->SetTarget(0, 0, TileSelection{0, 0, 0, 0, 0});
    Press(40, 70);
    ASSERT_TRUE(page->squareSource->isVisible());
    page->txtboxSourceScale->setText(QStringLiteral("64"));
    EXPECT_FALSE(page->squareSource->isVisible()) << "a rebuilt view";
    // Brings the square back, so that it is the new source that has to hide it this time.
    Press(40, 70);
    ChooseSource(SourcePicture(100, 60, 24));
    EXPECT_FALSE(page->squareSource->isVisible());
    // 100 * 32 / 64 = 50 and 60 * 32 / 64 = 30; had the scale gone back to 32, the view would be
    // 100 x 60.
    EXPECT_EQ(View(), QSize(50, 30));
}

TEST_F(ExtractorPage, ALeftDragCopiesTheBlockUnderThePointerIntoTheSelection) {
    ChooseSource(SourcePicture(512, 512, 24));
    // Columns 1 to 2 and rows 2 to 3, ends included, on a sheet 8 tiles wide; the last number is
    // the first tile, 2 * 8 + 1 = 17.
    const TileSelection selection{1, 2, 2, 3, 17};  // 64 x 64 at (32, 64)
    page->SetTarget(0, 0, selection);
    // The position snaps down to the 32-pixel grid, 100 to 96 and 200 to 192, and the square takes
    // the size of the selection.
    Press(100, 200);
    EXPECT_TRUE(page->squareSource->isVisible());
    EXPECT_EQ(Square(), QRect(96, 192, 64, 64));
    EXPECT_EQ(changes, 1);
    ExpectCopied(Set(), selection, [](int32_t x, int32_t y) { return SourceColor(96 + x, 192 + y); });

    // The block follows the pointer cell by cell; the last one reached stays.
    Move(110, 210);
    EXPECT_EQ(changes, 1) << "the same cell: the same block";
    // Cell (4, 7) and then cell (5, 8): two new cells, two more copies, which makes three with the
    // press. The final block starts at 5 * 32 = 160 and 8 * 32 = 256.
    Move(140, 230);
    Move(170, 270);
    EXPECT_EQ(Square(), QRect(160, 256, 64, 64));
    EXPECT_EQ(changes, 3);
    ExpectCopied(Set(), selection, [](int32_t x, int32_t y) { return SourceColor(160 + x, 256 + y); });

    // Scrolling moves the view, not what a position of it copies.
    page->scrollSourceH->setValue(64);
    // The event's position is relative to the view, not to the viewport, so the same numbers give
    // the same block at any scroll position.
    Press(100, 200);
    ExpectCopied(Set(), selection, [](int32_t x, int32_t y) { return SourceColor(96 + x, 192 + y); });

    // Past the width the selection needs, nothing happens.
    const Graphic before = Set().Picture;
    // x = 480 is the last grid column, but a block 64 wide would end at 544, past 512. The last
    // column that can start this block is 448. Square and sheet both stay as they were.
    Press(512 - 64 + 32, 10);
    EXPECT_EQ(Square(), QRect(96, 192, 64, 64));
    EXPECT_EQ(Set().Picture.tgPicture, before.tgPicture);

    page->HideSourceSquare();
    EXPECT_FALSE(page->squareSource->isVisible());
}

TEST_F(ExtractorPage, AtScale16TheBlockComesFromHalfAsManySourcePixels) {
    ChooseSource(SourcePicture(512, 512, 24));
    page->txtboxSourceScale->setText(QStringLiteral("16"));
    const TileSelection selection{5, 6, 6, 7, 53};  // 64 x 64 at (160, 192)
    page->SetTarget(0, 0, selection);
    Press(300, 100);
    EXPECT_EQ(Square(), QRect(288, 96, 64, 64));
    // The grid applies to the view: 300 snaps to 288 and 100 to 96, which are source pixels 144
    // and 48 at double size. The 64 x 64 block thus covers 32 x 32 source pixels, each filling 2 x
    // 2.
    ExpectCopied(Set(), selection, [](int32_t x, int32_t y) { return SourceColor(144 + x / 2, 48 + y / 2); });
}

TEST_F(ExtractorPage, OnlyTheLeftButtonCopiesAndOnlyIntoAShownSet) {
    ChooseSource(SourcePicture(512, 512, 24));
    page->SetTarget(0, 0, TileSelection{0, 0, 0, 0, 0});
    const Graphic before = Set().Picture;
    Press(40, 70, Qt::RightButton);
    Move(80, 70, Qt::RightButton);
    // Left among the held buttons is not enough while the right one is down as well.
    Move(120, 70, Qt::LeftButton | Qt::RightButton);
    EXPECT_FALSE(page->squareSource->isVisible()) << "no square for the right button";
    EXPECT_EQ(changes, 0);

    page->SetTarget(0, -1, TileSelection{0, 0, 0, 0, 0});
    Press(40, 70);
    page->SetTarget(0, 1, TileSelection{0, 0, 0, 0, 0});
    Press(40, 70);
    EXPECT_EQ(changes, 0) << "no set shown";
    EXPECT_EQ(Set().Picture.tgPicture, before.tgPicture);
}

TEST(ScrollBarPanning, TheBarMovesItsPictureInsideTheHolder) {
    QWidget holder;
    auto* strip = new QWidget(&holder);
    strip->setGeometry(0, 10, 700, 60);
    QScrollBar horizontal(Qt::Horizontal);
    horizontal.setRange(0, 500);
    // This one stays connected and follows later changes, along x only: the strip's y remains 10.
    PanWithScrollBar(&horizontal, strip);
    horizontal.setValue(140);
    EXPECT_EQ(strip->pos(), QPoint(-140, 10));
    QScrollBar vertical(Qt::Vertical);
    vertical.setRange(0, 500);
    vertical.setValue(30);
    // Places the strip once from the bar's present value. Setting that value beforehand moved
    // nothing, since the vertical bar is not connected.
    PlaceByScrollBar(&vertical, strip);
    EXPECT_EQ(strip->pos(), QPoint(-140, -30));
    // Emitted by hand, so the bar's value is still 140; the strip has to follow the position
    // carried by the signal, not value().
    emit horizontal.sliderMoved(20);
    EXPECT_EQ(strip->pos(), QPoint(-20, -30)) << "while the thumb is dragged";
}

}  // namespace
}  // namespace tk
