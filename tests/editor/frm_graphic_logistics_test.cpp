// The "Graphic Logistics" dialog over the strip of enlarged frames: what
// it shows for sprites, tiles and platformers, the boxes, the tools and the
// mouse on the frames, the clipboard's question, the extension graphic's
// actions and the pictures released when it closes.

#include "editor/resources/frm_graphic_logistics.h"

#include "editor_resources/bitmap_pixels.h"
#include "editor_resources/scripted_action_windows.h"
#include "editor_test_support.h"
#include "widget_driving.h"
#include "editor/project/editor_options.h"
#include "editor/project/genres.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/sprite_dialogs.h"
#include "editor/resources/sprite_preview_view.h"
#include "editor/shell/warning_dialog.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Holds one dialog together with the request it edits. The frames, shape, extension graphic and
// clipboard are globals, so the tests fill them before Open and read the results there. A test may
// call Sprite and Open repeatedly to follow one dialog with another, and what Sprite does not
// refill carries over.
class FrmGraphicLogisticsTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ResetAll();
    }
    void TearDown() override {
        // The dialog goes before the globals it works on are reset, and while the temporary home
        // still exists.
        dialog_.reset();
        ResetAll();
        TemporaryHome::TearDown();
    }
    static void ResetAll() {
        GameDataGlobals::Reset();
        GenreGlobals::Reset();
        GraphicLogisticsGlobals::Reset();
        LogisticsClipboardGlobals::Reset();
        GraphicActionGlobals::Reset();
        EditorOptionGlobals::Reset();
        SpriteDialogs::Reset();
    }
    // Registers a genre and makes it the game's own; both are needed for the game to count as a
    // platformer. It has to run before Open for the dialog to come up in that form.
    static void MakePlatformer() {
        AddGenre(QStringLiteral("Side"), QStringLiteral("Platformer"), QStringLiteral("Platformer"), {}, false);
        GameSettings.GenreKey = QStringLiteral("Platformer");
    }

    // frames sprite frames of 16 x 12 with their pictures.
    GraphicLogisticsRequest& Sprite(int32_t frames) {
        // Starting from an empty request also clears Changed, so an edit made in an earlier dialog
        // does not count for the next one. LogisticsShape and the clipboard are left as they are.
        request_ = {};
        request_.FrameWidth = request_.ReferenceWidth = 16;
        request_.FrameHeight = request_.ReferenceHeight = 12;
        request_.OriginX = 8;
        request_.OriginY = 6;
        request_.LastFrame = frames - 1;
        request_.ShowPoints = true;
        // Frames and pictures are kept at the same count, one picture to a frame, and LastFrame is
        // the last index, so 3 frames give 2.
        LogisticsFrames.assign(size_t(frames), SpriteFrame{});
        LogisticsFramePictures.clear();
        for (int32_t f = 0; f < frames; ++f) LogisticsFramePictures.push_back(test::DistinctBitmap(16, 12, 24));
        return request_;
    }
    frmGraphicLogistics& Open() {
        // The previous dialog is destroyed before its successor is built, so two of them never
        // exist side by side.
        dialog_.reset();
        auto windows = std::make_unique<test::ScriptedActionWindows>();
        // The dialog's services take ownership of the scripted windows. This plain pointer is kept
        // to read what they recorded and is valid only as long as the current dialog lives.
        windows_ = windows.get();
        frmGraphicLogistics::Services services;
        services.windows = std::move(windows);
        // The dialog works on request_ itself, which is how the tests see Changed. The callback
        // counts updates over the whole test, since Open does not set updates_ back to 0.
        dialog_ = std::make_unique<frmGraphicLogistics>(std::move(services), request_, [this] { ++updates_; });
        dialog_->show();
        return *dialog_;
    }
    // The release repeats the last position, and the move carries the held left button in its
    // button state, as a real drag does. Equal from and to points make it a plain click.
    static void Drag(QWidget* box, QPointF from, QPointF to) {
        test::SendMouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        test::SendMouse(box, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        test::SendMouse(box, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    GraphicLogisticsRequest request_;
    std::unique_ptr<frmGraphicLogistics> dialog_;
    test::ScriptedActionWindows* windows_ = nullptr;
    int32_t updates_ = 0;
};

TEST_F(FrmGraphicLogisticsTest, ShowsTheFramesEnlargedAndOnlyTheControlsOfTheOpener) {
    Sprite(3);
    LogisticsShape.polygonHeight = 5;
    LogisticsShape.z1 = 7;
    LogisticsExtensionGraphic.Kind = 3;
    frmGraphicLogistics& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Graphic Logistics"));
    ASSERT_EQ(d.Canvas().picPoint.size(), 3u);
    // Frames are enlarged four times: 16 x 12 becomes 64 x 48, and a border pixel on each side
    // makes 66 x 50. Boxes start 70 apart, which leaves a gap of 4.
    EXPECT_EQ(d.Canvas().picPoint[2]->geometry(), QRect(2 * (64 + 6), 0, 66, 50));
    // The last box has no gap after it, so three boxes take 3 * 70 - 4 = 206.
    EXPECT_EQ(d.Canvas().picPoints->width(), 3 * 70 - 4);
    EXPECT_EQ(d.txtDepth->text(), QStringLiteral("5"));
    EXPECT_EQ(d.txtBase->text(), QStringLiteral("7"));
    EXPECT_EQ(d.lstExtension->currentText(), QStringLiteral("Turret"));
    EXPECT_TRUE(d.fraPoints->isVisible());
    EXPECT_TRUE(d.optCollision[1]->isVisible());
    EXPECT_FALSE(d.chkRotate->isVisible());
    EXPECT_FALSE(d.lstPointLayer->isVisible());
    EXPECT_EQ(SpriteDialogs::LogisticsPreview(), static_cast<QWidget*>(d.picPreview));
    EXPECT_EQ(updates_, 3);  // each frame's points handed over as it is drawn
    EXPECT_FALSE(request_.Changed);

    // Tiles in a platformer: no points, no polygon; the depth is the y range.
    MakePlatformer();
    Sprite(1);
    request_.ShowPoints = false;
    request_.ShowRotate = true;
    // The polygon height 5 and z1 of 7 set above are still in the shape. A platformer ignores
    // both: its depth is y2 - y1 = 7 and its base is y2 = 9.
    LogisticsShape.y1 = 2;
    LogisticsShape.y2 = 9;
    frmGraphicLogistics& tiles = Open();
    EXPECT_FALSE(tiles.fraPoints->isVisible());
    EXPECT_FALSE(tiles.fraExtension->isVisible());
    EXPECT_FALSE(tiles.optCollision[1]->isVisible());
    EXPECT_TRUE(tiles.chkRotate->isVisible());
    EXPECT_EQ(tiles.txtDepth->text(), QStringLiteral("7"));
    EXPECT_EQ(tiles.txtBase->text(), QStringLiteral("9"));
    tiles.chkRotate->click();
    EXPECT_EQ(LogisticsShape.rotates, 1);
    EXPECT_TRUE(request_.Changed);
}

TEST_F(FrmGraphicLogisticsTest, DepthIsClampedAndShownOnLeaving) {
    Sprite(1);
    frmGraphicLogistics& d = Open();
    test::Retype(d.txtDepth, QStringLiteral("5000"));
    // The stored depth is limited to 2048 at once, while the box keeps the typed text until focus
    // leaves it. Rewriting it earlier would disturb the user in the middle of typing.
    EXPECT_EQ(LogisticsShape.polygonHeight, 2048);
    EXPECT_EQ(d.txtDepth->text(), QStringLiteral("5000"));
    EXPECT_TRUE(request_.Changed);
    d.txtDepth->setFocus();
    test::Focus(d.txtDepth, QEvent::FocusOut);
    EXPECT_EQ(d.txtDepth->text(), QStringLiteral("2048"));
    test::Retype(d.txtBase, QStringLiteral("x"));  // not a number: kept
    EXPECT_EQ(LogisticsShape.z1, 0);
    test::Retype(d.txtBase, QStringLiteral("12"));
    // The top follows from base and depth, so editing the base moves z2 as well: 12 + 2048 = 2060.
    EXPECT_EQ(LogisticsShape.z2, 12 + 2048);
}

TEST_F(FrmGraphicLogisticsTest, ClosingWithoutAnEditChangesNothingAndReleasesThePictures) {
    Sprite(2);
    int32_t updates = 0;
    // Queued before the call below, which runs the dialog modally and returns only after this
    // action has closed it.
    test::OnModal<frmGraphicLogistics>([](frmGraphicLogistics* d) {
        EXPECT_EQ(SpriteDialogs::LogisticsPreview(), static_cast<QWidget*>(d->picPreview));
        d->close();
    });
    OpenGraphicLogistics({}, nullptr, request_, [&updates] { ++updates; });
    EXPECT_FALSE(request_.Changed);
    EXPECT_TRUE(LogisticsFramePictures.empty());
    EXPECT_EQ(SpriteDialogs::LogisticsPreview(), nullptr);
    // One update for each of the two frames as it is first drawn. These come without an edit, so
    // they must not set Changed.
    EXPECT_EQ(updates, 2);
}

TEST_F(FrmGraphicLogisticsTest, ToolsActOnTheFramesUnderTheMouse) {
    Sprite(3);
    frmGraphicLogistics& d = Open();
    d.optCollision[0]->click();
    EXPECT_EQ(d.Model().EditMode, logistics_mode::Rectangle);
    EXPECT_TRUE(d.optCollision[0]->isChecked());
    // Box pixels (1 + 4 * column): columns 2 to 9, rows 1 to 4 of the frame.
    Drag(d.Canvas().picPoint[1], QPointF(1 + 8, 1 + 4), QPointF(1 + 36, 1 + 16));
    // The box position less the border, divided by 4, gives the frame pixel: (9 - 1) / 4 = 2 and
    // (37 - 1) / 4 = 9. The shape is stored relative to the origin (8, 6), and its far edges lie
    // one past the last pixel, so x runs from -6 to 2 and y from -5 to -1.
    EXPECT_EQ(LogisticsShape.x1, 2 - 8);
    EXPECT_EQ(LogisticsShape.x2, 9 - 8 + 1);
    EXPECT_EQ(LogisticsShape.y1, 1 - 6);
    EXPECT_EQ(LogisticsShape.y2, 4 - 6 + 1);
    EXPECT_TRUE(request_.Changed);
    // The shape is one for all frames: every box shows it.
    for (const LogisticsFrameBox* box : d.Canvas().picPoint) EXPECT_EQ(box->Overlay().size(), 12u);

    d.optPoints[2]->click();
    EXPECT_FALSE(d.optCollision[0]->isChecked());
    EXPECT_TRUE(d.lstPointLayer->isVisible());
    EXPECT_FALSE(d.buttonPaste->isEnabled());
    // Drawing the frames has already raised the count, so the layer change is measured from here.
    const int32_t before = updates_;
    d.lstPointLayer->setCurrentIndex(9);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the signal
    // is emitted by hand.
    emit d.lstPointLayer->activated(9);
    for (const SpriteFrame& frame : LogisticsFrames) EXPECT_EQ(frame.HoldingPoints[2].Layer, 9);
    // The layer is written to every frame but reported in a single update.
    EXPECT_EQ(updates_, before + 1);

    // Box position (22, 26) falls in frame pixel (5, 6). Unlike the shape, a holding point is
    // stored from the frame's corner without taking off the origin, and only the clicked frame
    // receives it.
    Drag(d.Canvas().picPoint[0], QPointF(1 + 21, 1 + 25), QPointF(1 + 21, 1 + 25));
    EXPECT_EQ(LogisticsFrames[0].HoldingPoints[2].X, 5);
    EXPECT_EQ(LogisticsFrames[0].HoldingPoints[2].Y, 6);
    EXPECT_EQ(LogisticsFrames[1].HoldingPoints[2].X, 0);

    d.optExtension->click();
    Drag(d.Canvas().picPoint[2], QPointF(1 + 4, 1 + 4), QPointF(1 + 4, 1 + 4));
    EXPECT_EQ(d.lstExtension->currentText(), QStringLiteral("Propeller"));
    // The extension point is relative to the origin again: pixel (1, 1) less (8, 6) gives -7 and
    // -5. The vertical part is kept in Side.
    EXPECT_EQ(LogisticsFrames[2].ExtensionPoint.X, 1 - 8);
    EXPECT_EQ(LogisticsFrames[2].ExtensionPoint.Side, 1 - 6);

    d.cmdClearCollision->click();
    EXPECT_EQ(LogisticsShape.x2, 0);
    EXPECT_EQ(LogisticsShape.y2, 0);
}

TEST_F(FrmGraphicLogisticsTest, PasteAsksAndNeedsAsManyFrames) {
    Sprite(5);
    LogisticsFrames[3].HoldingPoints[1] = {4, 0, 5, 1.0f, 2};
    frmGraphicLogistics& five = Open();
    five.optPoints[1]->click();
    five.buttonCopy->click();
    // Copying fills the clipboard and so enables pasting, but it leaves the frames alone and does
    // not count as an edit.
    EXPECT_TRUE(five.buttonPaste->isEnabled());
    EXPECT_FALSE(request_.Changed);

    Sprite(4);
    frmGraphicLogistics& four = Open();
    four.optPoints[0]->click();
    EXPECT_FALSE(four.buttonPaste->isEnabled());
    {
        // A click on a disabled button does nothing in Qt. The guard covers the case that a
        // question comes up all the same.
        test::ModalGuard guard;
        four.buttonPaste->click();
    }
    EXPECT_EQ(LogisticsFrames[3], SpriteFrame{});

    // Five fresh frames match the count in the clipboard, which has outlived both earlier dialogs.
    Sprite(5);
    frmGraphicLogistics& again = Open();
    again.optPoints[3]->click();
    EXPECT_TRUE(again.buttonPaste->isEnabled());
    // The answer is queued before the click, since the question blocks until it is closed.
    // Cancelling must leave the frames as they were.
    test::OnModal<frmWarning>([](frmWarning* w) { w->cmdCancel->click(); });
    again.buttonPaste->click();
    EXPECT_EQ(LogisticsFrames[3], SpriteFrame{});
    test::OnModal<frmWarning>([](frmWarning* w) {
        EXPECT_EQ(w->lblText->text(),
                  QStringLiteral("Are you sure you want to overwite your action points with those in the clipboard?"));
        w->cmdOK->click();
    });
    again.buttonPaste->click();
    // Point 1 is filled although point 3 was the chosen tool: a paste is not limited to the
    // selected point. Afterwards the dialog returns to its first point tool and edit mode 0.
    EXPECT_EQ(LogisticsFrames[3].HoldingPoints[1], (FramePoint{4, 0, 5, 1.0f, 2}));
    EXPECT_TRUE(again.optPoints[0]->isChecked());
    EXPECT_FALSE(again.optPoints[3]->isChecked());
    EXPECT_EQ(again.Model().EditMode, 0);
    EXPECT_TRUE(request_.Changed);
}

TEST_F(FrmGraphicLogisticsTest, ReplacingTheExtensionGraphicAloneMarksTheEdit) {
    Sprite(1);
    frmGraphicLogistics& d = Open();
    // The pop-up dismissed: nothing changes.
    test::SendMouse(d.picExtension, QEvent::MouseButtonPress, QPointF(3, 3), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(windows_->menus.size(), 1u);
    EXPECT_FALSE(request_.Changed);

    GraphicAction = resource_action::Paste;
    GraphicClipboard = EncodeGraphicPicture(test::DistinctBitmap(32, 16, 32).get());
    // The right button opens the pop-up, while the left one repeats the current GraphicAction.
    // That is why the action and its clipboard are set first; the graphic then takes its size from
    // the pasted picture.
    test::SendMouse(d.picExtension, QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(LogisticsExtensionGraphic.Picture.tgKind, calvix::GraphicPicture);
    EXPECT_EQ(LogisticsExtensionGraphic.Width, 32);
    EXPECT_EQ(LogisticsExtensionGraphic.Height, 16);
    EXPECT_FALSE(d.picExtension->pixmap().isNull());
    EXPECT_TRUE(request_.Changed);
}

TEST_F(FrmGraphicLogisticsTest, TheStripScrollsAfterARectangleDraggedPastTheView) {
    Sprite(12);
    frmGraphicLogistics& d = Open();
    d.resize(700, 400);
    LogisticsCanvas& canvas = d.Canvas();
    const QRect inner = canvas.picHoldPoints->contentsRect();
    // QRect's right() is the last column inside, so 1 is added to get the edge. The view stops 32
    // short of the dialog's right side and the bar sits 32 above its bottom.
    EXPECT_EQ(canvas.picHoldPoints->geometry().right() + 1, 700 - 32);
    EXPECT_EQ(canvas.scrollHPoints->geometry().top(), 400 - 32);
    ASSERT_TRUE(canvas.scrollHPoints->isEnabled());
    // Twelve frames make a strip of 12 * 70 - 4 = 836, wider than the view. The bar covers the
    // part that does not fit plus 2, while a box height of 50 needs no vertical bar.
    EXPECT_EQ(canvas.scrollHPoints->maximum(), canvas.picPoints->width() - inner.width() + 2);
    EXPECT_FALSE(canvas.scrollVPoints->isEnabled());

    d.optCollision[0]->click();
    QWidget* box = canvas.picPoint[0];
    test::SendMouse(box, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    int32_t moves = 0;
    // The pointer stays far past the right edge, and repeated moves bring the strip along step by
    // step. The limit of 50 ends the loop if the bar stops advancing before its maximum.
    while (canvas.scrollHPoints->value() < canvas.scrollHPoints->maximum() && moves < 50) {
        test::SendMouse(box, QEvent::MouseMove, QPointF(2000, 5), Qt::NoButton, Qt::LeftButton);
        ++moves;
    }
    test::SendMouse(box, QEvent::MouseButtonRelease, QPointF(2000, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas.scrollHPoints->value(), canvas.scrollHPoints->maximum());
    EXPECT_EQ(canvas.picPoints->x(), inner.left() - canvas.scrollHPoints->maximum());
    // The end must take more than one move, so the strip creeps along instead of jumping there.
    EXPECT_GT(moves, 1);

    // A strip narrower than the view: no bar, the strip at the left.
    Sprite(1);
    frmGraphicLogistics& small = Open();
    small.resize(700, 400);
    EXPECT_FALSE(small.Canvas().scrollHPoints->isEnabled());
    EXPECT_EQ(small.Canvas().picPoints->x(), small.Canvas().picHoldPoints->contentsRect().left());
}

}  // namespace
}  // namespace tk
