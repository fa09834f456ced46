// The sprite panel's frame sheet driven by the mouse: runs of frames
// selected on the strips, the selected frames and the face edited through
// the graphic actions, the selection a pose starts with, and the hand-over
// of the body's frames to a scripted collision-and-points dialog.

#include "editor/resources/sprite_frame_sheet.h"

#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/graphic_logistics.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/sprite_dialogs.h"
#include "editor_resources/bitmap_pixels.h"
#include "editor_resources/scripted_action_windows.h"
#include "editor_resources/sprite_fixture.h"
#include "editor_test_support.h"
#include "engine/model/actor.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

#include <numbers>

namespace tk {
namespace {

using namespace test;

// Drives a live SpriteFrameSheet with synthetic mouse events, then checks the selection, the
// signals, the windows asked for and the sprite records that result. A gesture travels from Drag
// or Send to a strip's label, becomes a direction with a first and last frame, and that run
// decides which cells of the strip an action rewrites or a dialog receives. The default action,
// the clipboard picture and the dialog's working copies live in globals shared by the whole
// process, so the fixture resets global groups around each test. Test pictures give pixels
// distinct colours, so reading one pixel back tells which source column landed there.
constexpr int32_t Left = 0, UpLeft = 1, Up = 2, UpRight = 3, Right = 4, Down = 6, DownLeft = 7;
constexpr uint32_t Magenta = 0xFFFF00FFu;

// Gives each test a shown sheet on pose 0 of the body, with no pictures and no mirrored directions
// for the body and the arms. A test therefore sees only the pictures and mirror bits it puts in
// itself.
class FrameSheet : public SpriteRecordsTest {
protected:
    void SetUp() override {
        SpriteRecordsTest::SetUp();
        // Resetting here as well as in TearDown keeps globals left by a test outside this fixture
        // from choosing the default action or the dialogs.
        Restore();
        // Must come before LoadFrameSheet, so that the sheet loads the emptied pose and not the
        // pictures of the base fixture's records.
        for (SpriteSet* set : {&Body(), &Arms()}) {
            set->Poses[0].MirrorMask = 0;
            for (SpriteDirection& direction : set->Poses[0].Directions) direction.Graphics = {};
        }
        sheet = std::make_unique<SpriteFrameSheet>(windows);
        // Qt reports a child as visible only when its ancestors are shown, so the isVisible checks
        // in the tests depend on this call.
        sheet->show();
        sheet->LoadFrameSheet(FrameSheetTarget{PartBody, PartBody, 0, 0, 0});
    }
    void TearDown() override {
        // The sheet goes first, while the globals and the records it was loaded from still exist.
        sheet.reset();
        Restore();
        SpriteRecordsTest::TearDown();
    }
    static void Restore() {
        GraphicActionGlobals::Reset();
        EditorOptionGlobals::Reset();
        GraphicLogisticsGlobals::Reset();
        SpriteDialogs::Reset();
    }

    QLabel* Strip(int32_t d) const { return sheet->picFrames[size_t(d)]; }
    // The x of the middle of frame f on a strip; frames are a strip's eighth.
    double At(int32_t d, double f) const { return (f + 0.5) * Strip(d)->width() / 8.0; }
    // The height is fixed at 10 because a run is chosen along x alone. As in Qt, button is the one
    // that caused the event and buttons are those held after it.
    void Send(int32_t d, QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        SendMouse(Strip(d), type, QPointF(x, 10), button, buttons);
    }
    // A press at one x, a move to another and the release, all with the button.
    void Drag(int32_t d, double from, double to, Qt::MouseButton button) {
        Send(d, QEvent::MouseButtonPress, from, button, button);
        // A move is caused by no button, so only the held set carries it; the release below is the
        // reverse, naming the button while the held set is already empty.
        Send(d, QEvent::MouseMove, to, Qt::NoButton, button);
        Send(d, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    void ExpectSelection(int32_t d, int32_t first, int32_t last) const {
        EXPECT_EQ(sheet->SelectedDirection(), d);
        EXPECT_EQ(sheet->Selection().First, first);
        EXPECT_EQ(sheet->Selection().Last, last);
    }
    // Returns the record's own graphic, so assigning to it changes the set behind the sheet's
    // back. Tests that need the sheet to take in such a picture call LoadFrameSheet afterwards.
    static Graphic& Picture(SpriteSet& set, int32_t d, int32_t layer = 0) {
        return set.Poses[0].Directions[size_t(d)].Graphics[size_t(layer)];
    }
    // The next paste offers this picture.
    static void Offer(FIBITMAP* picture) { GraphicClipboard = EncodeGraphicPicture(picture); }

    // What the sheet emits from now on.
    std::shared_ptr<std::vector<bool>> PreviewAll() const {
        // The connection keeps its own share of the vector, so it stays valid after the caller's
        // pointer goes out of scope and lasts as long as the sheet. Each call starts a new, empty
        // record; earlier ones go on listening.
        auto seen = std::make_shared<std::vector<bool>>();
        QObject::connect(sheet.get(), &SpriteFrameSheet::previewAllChanged, sheet.get(),
                         [seen](bool on) { seen->push_back(on); });
        return seen;
    }
    std::shared_ptr<int> Edits() const {
        auto seen = std::make_shared<int>(0);
        QObject::connect(sheet.get(), &SpriteFrameSheet::edited, sheet.get(), [seen] { ++*seen; });
        return seen;
    }

    // Declared before the sheet that is built on it, so it is also destroyed after it.
    ScriptedActionWindows windows;
    std::unique_ptr<SpriteFrameSheet> sheet;
};

TEST_F(FrameSheet, GesturesSelectARunOfTheStripTheyStartedOn) {
    struct Case {
        const char* name;
        int32_t direction;
        double from, to;  // in frames; beyond the strip on either side
        Qt::MouseButton button;
        int32_t first, last;
    };
    // A run is clamped to frames 0 to 7 and put in ascending order. From 5 to -3 the pointer ends
    // 2.5 cells left of the strip and gives 0 to 5; from 1 to 12 it ends past the right edge and
    // gives 1 to 7; from 6 to 2 gives 2 to 6.
    const Case cases[] = {
        {"off the left edge", Left, 5, -3, Qt::LeftButton, 0, 5},
        {"off the right edge", Up, 1, 12, Qt::LeftButton, 1, 7},
        {"right to left", Down, 6, 2, Qt::LeftButton, 2, 6},
        {"left to right", Down, 2, 6, Qt::LeftButton, 2, 6},
        {"right button, one frame", UpLeft, 3, 3, Qt::RightButton, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connected anew for each case, so the count below covers this gesture alone.
        const auto previewAll = PreviewAll();
        Drag(c.direction, At(c.direction, c.from), At(c.direction, c.to), c.button);
        ExpectSelection(c.direction, c.first, c.last);
        ASSERT_EQ(previewAll->size(), 1u) << "switched off once, on the gesture's first move";
        EXPECT_FALSE((*previewAll)[0]);
        const double cell = Strip(c.direction)->width() / 8.0;
        const QRect strip = Strip(c.direction)->geometry();
        // The offset and the width are each cut to whole pixels from the fractional cell. On a
        // strip 256 wide, the run 2 to 6 starts 64 in and is 5 * 32 = 160 wide.
        EXPECT_EQ(sheet->squareTiles->geometry(),
                  QRect(strip.x() + int(cell * c.first), strip.y(), int(cell * (c.last - c.first + 1)), strip.height()));
        EXPECT_TRUE(sheet->squareTiles->isVisible());
    }
    EXPECT_EQ(windows.menus.size(), 1u) << "the right button's release opens the menu";

    // Moves without a button, and a middle-button gesture, keep the selection.
    Drag(Down, At(Down, 2), At(Down, 6), Qt::LeftButton);
    // Attached after the drag on Down, so that drag's signal is not counted. The single signal
    // expected below belongs to the left press on Up; hovering and the middle button must add
    // none.
    const auto previewAll = PreviewAll();
    for (double f : {0.0, 4.0, 7.0}) Send(Left, QEvent::MouseMove, At(Left, f), Qt::NoButton, Qt::NoButton);
    Drag(Right, At(Right, 0), At(Right, 5), Qt::MiddleButton);
    // A press of another button during a gesture is ignored, and so are moves with both down.
    Send(Up, QEvent::MouseButtonPress, At(Up, 1), Qt::LeftButton, Qt::LeftButton);
    Send(Up, QEvent::MouseButtonPress, At(Up, 5), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Send(Up, QEvent::MouseMove, At(Up, 6), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    // The left button began the gesture, so its release ends it even though the right one is still
    // held.
    Send(Up, QEvent::MouseButtonRelease, At(Up, 6), Qt::LeftButton, Qt::RightButton);
    Send(Up, QEvent::MouseButtonRelease, At(Up, 6), Qt::RightButton, Qt::NoButton);
    // The press alone selects frame 1; had the second press or the move counted, the run would
    // reach frame 5 or 6.
    ExpectSelection(Up, 1, 1);
    EXPECT_EQ(previewAll->size(), 1u);
    EXPECT_EQ(windows.menus.size(), 1u) << "a release after the gesture ended opens no menu";
    // The press on Up replaced whatever the earlier hover and middle drag had left, so both are
    // repeated here where the selection itself can be compared.
    Send(Left, QEvent::MouseMove, At(Left, 3), Qt::NoButton, Qt::NoButton);
    Drag(Left, At(Left, 2), At(Left, 4), Qt::MiddleButton);
    ExpectSelection(Up, 1, 1);
}

TEST_F(FrameSheet, TheMenuAndTheDefaultActionEditTheSelectedFrames) {
    // Eight frames of 32 x 64 side by side, at 24 bits so that the paste of a picture with alpha
    // has to change the depth.
    const Bitmap strip = DistinctBitmap(256, 64, 24);
    Picture(Body(), Down) = EncodeGraphicPicture(strip.get());
    // The strip was written straight into the record, so the sheet has to load its target again.
    sheet->LoadFrameSheet(sheet->Target());
    const auto edited = Edits();
    // Right press and release: frame 5 alone, and the menu for it: Paste.
    const Bitmap frame = DistinctBitmap(32, 64, 32, 0x80);
    Offer(frame.get());
    // Queued in advance, because the release below opens the menu and acts on the answer before
    // Send returns.
    windows.menuAnswers = {resource_action::Paste};
    Send(Down, QEvent::MouseButtonPress, At(Down, 5), Qt::RightButton, Qt::RightButton);
    Send(Down, QEvent::MouseButtonRelease, At(Down, 5), Qt::RightButton, Qt::NoButton);
    ExpectSelection(Down, 5, 5);
    ASSERT_EQ(windows.menus.size(), 1u);
    ASSERT_EQ(*edited, 1);
    Bitmap stored = GraphicToBitmap(Picture(Body(), Down));
    ASSERT_EQ(stored.BitsPerPixel(), 32);
    // Column 3 of the pasted frame lands at 5 * 32 + 3 = 163 with its alpha kept, while the
    // neighbouring frame 4 still has the strip's own colours.
    EXPECT_EQ(PixelAt(stored.get(), 5 * 32 + 3, 9), DistinctColor(3, 9, 0x80));
    EXPECT_EQ(PixelAt(stored.get(), 4 * 32 + 3, 9), DistinctColor(4 * 32 + 3, 9));
    EXPECT_FALSE(sheet->picTile->pixmap().isNull()) << "the selection box shows the new frame";

    // A double-click runs the default action on the selection; a picture of
    // another size than two frames is refused with the sizes.
    GraphicAction = resource_action::Paste;
    Drag(Down, At(Down, 1), At(Down, 2), Qt::LeftButton);
    const Graphic before = Picture(Body(), Down);
    Offer(DistinctBitmap(32, 64, 24).get());
    // The double-click comes without a press before it and leaves the run 1 to 2 in place, which
    // is why two frames, 64 x 64, are required and not one.
    Send(Down, QEvent::MouseButtonDblClick, At(Down, 2), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, "Size Error");
    EXPECT_TRUE(windows.messages[0].text.contains("Required: 64x64")) << windows.messages[0].text.toStdString();
    EXPECT_EQ(Picture(Body(), Down).tgPicture, before.tgPicture);
    EXPECT_EQ(*edited, 1);
    Offer(DistinctBitmap(64, 64, 24).get());
    Send(Down, QEvent::MouseButtonDblClick, At(Down, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(*edited, 2);
    stored = GraphicToBitmap(Picture(Body(), Down));
    // The run starts at frame 1, so column 40 of the picture is stored at 32 + 40 = 72, inside
    // frame 2. This shows the picture spread across both frames.
    EXPECT_EQ(PixelAt(stored.get(), 32 + 40, 7), DistinctColor(40, 7));
    EXPECT_EQ(Body().Poses[0].MirrorMask, 0) << "Down has no mirror";

    // A press on the selection box with the left button does the same.
    Offer(DistinctBitmap(64, 64, 32, 0x40).get());
    SendMouse(sheet->picTile, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(*edited, 3);
    stored = GraphicToBitmap(Picture(Body(), Down));
    EXPECT_EQ(PixelAt(stored.get(), 32 + 40, 7), DistinctColor(40, 7, 0x40));
}

// Frames 0 to 3 of Left replaced while Right is empty: Right becomes
// Left's mirror, its points derived from Left's.
TEST_F(FrameSheet, ReplacingARunOfLeftMakesTheEmptyRightItsMirror) {
    // The point sits in frame 2, inside the run replaced below. Its X is 5, its Y 40 and its angle
    // 0.5.
    Body().Poses[0].Directions[Left].Frames[2].HoldingPoints[0] = FramePoint{5, 2, 40, 0.5f, 3};
    GraphicAction = resource_action::Paste;
    Drag(Left, At(Left, 0), At(Left, 3), Qt::LeftButton);
    const Bitmap picture = DistinctBitmap(128, 64, 32);
    Offer(picture.get());
    SendMouse(sheet->picTile, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    const SpritePose& pose = Body().Poses[0];
    EXPECT_EQ(pose.MirrorMask, 1 << Right);
    // A mirrored direction holds no picture of its own; the mask bit alone marks it.
    EXPECT_EQ(Picture(Body(), Right).tgKind, calvix::GraphicNone);
    const FramePoint& mirrored = pose.Directions[Right].Frames[2].HoldingPoints[0];
    // X is reflected within the frame's width of 32, so 5 becomes 27. Y stays, and the angle
    // becomes a full turn less 0.5, about 5.78.
    EXPECT_EQ(mirrored.X, 32 - 5);
    EXPECT_EQ(mirrored.Y, 40);
    EXPECT_FLOAT_EQ(mirrored.Angle, float(2 * std::numbers::pi) - 0.5f);
    const Bitmap stored = GraphicToBitmap(Picture(Body(), Left));
    // Left had no picture before, yet pasting four frames creates the whole strip of eight: 8 * 32
    // = 256.
    ASSERT_EQ(stored.Width(), 256);
    EXPECT_EQ(PixelAt(stored.get(), 100, 30), DistinctColor(100, 30));
    // An opaque picture is stored at 24 bits, where empty is magenta.
    EXPECT_EQ(PixelAt(stored.get(), 130, 30), stored.BitsPerPixel() == 32 ? 0u : Magenta)
        << "the cells past the run stay empty";
    // The selection still covers the run and shows its new frames.
    ExpectSelection(Left, 0, 3);
    EXPECT_FALSE(sheet->picTile->pixmap().isNull());
}

TEST_F(FrameSheet, TheFacePictureMeasuresExactly128By128) {
    GraphicAction = resource_action::Paste;
    const auto edited = Edits();
    // Each size has one side right and the other wrong, so neither the width nor the height can go
    // unchecked.
    for (const auto& [width, height] : {std::pair{128, 64}, std::pair{64, 128}}) {
        Offer(DistinctBitmap(width, height, 24).get());
        SendMouse(sheet->picFace, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    }
    ASSERT_EQ(windows.messages.size(), 2u);
    EXPECT_TRUE(windows.messages[1].text.contains("Required: 128x128"));
    EXPECT_EQ(Body().FaceGraphics[0].tgKind, calvix::GraphicNone);
    EXPECT_EQ(*edited, 0);
    Offer(DistinctBitmap(128, 128, 24).get());
    SendMouse(sheet->picFace, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Body().FaceGraphics[0].tgKind, calvix::GraphicPicture);
    EXPECT_EQ(Body().FaceGraphics[1].tgKind, calvix::GraphicNone) << "only the shown layer";
    EXPECT_EQ(*edited, 1);
    EXPECT_FALSE(sheet->picFace->pixmap().isNull());
}

TEST_F(FrameSheet, APoseStartsWithTheStripItsPicturesSuggest) {
    struct Case {
        const char* name;
        std::vector<int32_t> pictured;
        bool flat;
        int32_t tab;
        int32_t direction;  // NoDirection: "Preview All"
    };
    // No picture falls back to Down, a single one selects its own strip, and several mean "Preview
    // All". A flat body overrides this with Right, but only while the body's tab is shown.
    const Case cases[] = {
        {"no picture", {}, false, PartBody, Down},
        {"one picture", {UpRight}, false, PartBody, UpRight},
        {"two pictures", {Left, DownLeft}, false, PartBody, NoDirection},
        {"a flat body", {Left, DownLeft}, true, PartBody, Right},
        {"a flat body on another tab", {Left, DownLeft}, true, PartArms, NoDirection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (SpriteDirection& direction : Body().Poses[0].Directions) direction.Graphics = {};
        for (int32_t d : c.pictured) Picture(Body(), d) = EncodeGraphicPicture(DistinctBitmap(256, 64, 24).get());
        Body().Options = c.flat ? 4 : 0;
        // Leaves a selection on Up that no case expects, so SelectDefaultFrames has to replace it
        // for the case to pass.
        Drag(Up, At(Up, 2), At(Up, 3), Qt::LeftButton);
        sheet->LoadFrameSheet(FrameSheetTarget{c.tab, PartBody, 0, 0, 0});
        // Attached after the drag, whose own signal would otherwise make the count two.
        const auto previewAll = PreviewAll();
        sheet->SelectDefaultFrames();
        ASSERT_EQ(previewAll->size(), 1u);
        EXPECT_EQ((*previewAll)[0], c.direction == NoDirection);
        EXPECT_EQ(sheet->SelectedDirection(), c.direction);
        if (c.direction == NoDirection) {
            EXPECT_FALSE(sheet->squareTiles->isVisible());
            EXPECT_TRUE(sheet->picTile->pixmap().isNull());
            continue;
        }
        ExpectSelection(c.direction, 0, 7);
        EXPECT_EQ(sheet->squareTiles->geometry(), Strip(c.direction)->geometry());
        // The flat case selects Right although only Left and DownLeft have pictures, so its
        // selection box stays empty just as in the case with no picture.
        EXPECT_EQ(sheet->picTile->pixmap().isNull(), c.pictured.empty() || c.flat);
    }
    // The last case left the body flat and nothing selected, so the one strip that stays visible
    // is Right, not a selected one.
    sheet->SetAllDirectionsShown(false);
    for (int32_t d = 0; d < 8; ++d) {
        EXPECT_EQ(Strip(d)->isVisible(), d == Right) << d;
        EXPECT_EQ(sheet->txtDirection[size_t(d)]->isVisible(), d == Right) << d;
    }
    sheet->SetAllDirectionsShown(true);
    EXPECT_TRUE(Strip(Left)->isVisible());
}

// What the scripted dialog saw and does: it records the request and the
// frames handed over, then edits the first frame's points and the shape.
struct ScriptedLogistics {
    int32_t shown = 0;
    GraphicLogisticsRequest request;
    std::vector<Bitmap> pictures;
    std::vector<SpriteFrame> frames;
    bool change = true;

    void Register() {
        // The callback holds a pointer to this object, which therefore must stay in place for as
        // long as the sheet may open the dialog. TearDown resets the registration.
        SpriteDialogs::RegisterGraphicLogistics(
            [this](QWidget*, GraphicLogisticsRequest& asked, const std::function<void()>& updatePoints) {
                ++shown;
                // Copied before anything is edited, so the test sees the request as the sheet made
                // it.
                request = asked;
                frames = LogisticsFrames;
                pictures.clear();
                // Cloned so that the recorder owns its pictures and they can be read after the
                // dialog has returned. The clear above makes a second showing replace the first.
                for (const Bitmap& picture : LogisticsFramePictures)
                    pictures.emplace_back(FreeImage_Clone(picture.get()));
                if (!change) return;
                LogisticsFrames[0].HoldingPoints[2] = FramePoint{11, 0, 22, 1.5f, 4};
                // Writes the points back while the dialog is still open. The shape and the
                // extension are changed only after this call, so they can reach the record only
                // through the Changed flag.
                updatePoints();
                LogisticsShape.z2 = 77;
                LogisticsExtensionGraphic.Picture = EncodeGraphicPicture(DistinctBitmap(4, 4, 24).get());
                // Set on the sheet's own request, not on the recorded copy; this is what makes
                // EditCollisionAndPoints return true and take the shape and extension back.
                asked.Changed = true;
            });
    }
};

TEST_F(FrameSheet, EditCollisionAndPointsThroughTheRegisteredDialog) {
    // Nothing is selected here either, yet no message appears, so a missing dialog is noticed
    // before the selection is looked at.
    EXPECT_FALSE(sheet->EditCollisionAndPoints(nullptr)) << "no dialog registered";
    EXPECT_TRUE(windows.messages.empty());
    ScriptedLogistics dialog;
    dialog.Register();

    // Refusals: no selection, a direction mirrored from its partner.
    EXPECT_FALSE(sheet->EditCollisionAndPoints(nullptr));
    Body().Poses[0].MirrorMask = 1 << UpRight;
    Drag(UpRight, At(UpRight, 0), At(UpRight, 1), Qt::LeftButton);
    EXPECT_FALSE(sheet->EditCollisionAndPoints(nullptr));
    ASSERT_EQ(windows.messages.size(), 2u);
    for (const auto& [message, text] :
         {std::pair{windows.messages[0], "Select some frames to edit these."},
          std::pair{windows.messages[1], "This direction will automatically have its points flipped."}}) {
        EXPECT_EQ(message.icon, MessageIcon::Information);
        EXPECT_EQ(message.title, "Error");
        EXPECT_EQ(message.text, text);
    }
    EXPECT_EQ(dialog.shown, 0);

    // Left has no picture: Right's frames come flipped, with Left's points.
    Body().Poses[0].MirrorMask = 0;
    Picture(Body(), Right) = EncodeGraphicPicture(DistinctBitmap(256, 64, 24).get());
    // Y carries the frame's number, so frame 4 reads 54 and frame 6 reads 56 once handed over.
    for (int32_t f = 0; f < 8; ++f) Body().Poses[0].Directions[Left].Frames[size_t(f)].HoldingPoints[1].Y = 50 + f;
    sheet->LoadFrameSheet(sheet->Target());
    // Dragged backwards, yet the frames must arrive in ascending order: 4, 5, 6.
    Drag(Left, At(Left, 6), At(Left, 4), Qt::LeftButton);
    dialog.change = false;
    EXPECT_FALSE(sheet->EditCollisionAndPoints(nullptr));
    ASSERT_EQ(dialog.shown, 1);
    // Counted within the run, not the strip: three frames are numbered 0 to 2.
    EXPECT_EQ(dialog.request.LastFrame, 2);
    EXPECT_EQ(dialog.request.OriginY, 64 - 16);
    EXPECT_TRUE(dialog.request.ShowPoints);
    ASSERT_EQ(dialog.pictures.size(), 3u);
    for (int32_t k = 0; k < 3; ++k) {
        // Each frame is flipped within itself and keeps its place in the strip. For k = 0, the
        // left edge shows column 4 * 32 + 31 = 159 of Right and the right edge shows column 128.
        EXPECT_EQ(PixelAt(dialog.pictures[size_t(k)].get(), 0, 5), DistinctColor((4 + k) * 32 + 31, 5)) << k;
        EXPECT_EQ(PixelAt(dialog.pictures[size_t(k)].get(), 31, 5), DistinctColor((4 + k) * 32, 5)) << k;
    }
    ASSERT_EQ(dialog.frames.size(), 3u);
    EXPECT_EQ(dialog.frames[0].HoldingPoints[1].Y, 54);
    EXPECT_EQ(dialog.frames[2].HoldingPoints[1].Y, 56);
    EXPECT_NE(Body().Collision.z2, 77) << "unchanged: nothing taken back";

    // A change: the points were written while it was open, the shape and
    // extension come back, and Right, Left's mirror, follows its points.
    Picture(Body(), Right) = {};
    Picture(Body(), Left) = EncodeGraphicPicture(DistinctBitmap(256, 64, 24).get());
    Body().Poses[0].MirrorMask = 1 << Right;
    dialog.change = true;
    // The selection is still Left, 4 to 6, and the sheet was not loaded again, so the frames
    // handed over must follow the records as they are now.
    EXPECT_TRUE(sheet->EditCollisionAndPoints(nullptr));
    const SpritePose& pose = Body().Poses[0];
    // The dialog's frame 0 is the run's first frame, so its point returns to frame 4 of the pose.
    EXPECT_EQ(pose.Directions[Left].Frames[4].HoldingPoints[2], (FramePoint{11, 0, 22, 1.5f, 4}));
    EXPECT_EQ(pose.Directions[Left].Frames[5].HoldingPoints[1].Y, 55) << "other frames as they were";
    EXPECT_EQ(Body().Collision.z2, 77);
    EXPECT_EQ(Body().Extension.Picture.tgPicture, LogisticsExtensionGraphic.Picture.tgPicture);
    const FramePoint& mirrored = pose.Directions[Right].Frames[4].HoldingPoints[2];
    // Reflected in the frame's width of 32, X goes from 11 to 21, and the angle from 1.5 to about
    // 4.78.
    EXPECT_EQ(mirrored.X, 32 - 11);
    EXPECT_EQ(mirrored.Y, 22);
    EXPECT_FLOAT_EQ(mirrored.Angle, float(2 * std::numbers::pi) - 1.5f);
    EXPECT_EQ(PixelAt(dialog.pictures[0].get(), 3, 5), DistinctColor(4 * 32 + 3, 5)) << "Left's own frames";
}

}  // namespace
}  // namespace tk
