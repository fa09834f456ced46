/*
 * Shows the eight direction strips of one sprite pose, the frames selected in one of them and the
 * face picture, and lets each be edited. Mouse events on a strip pass through Press, Move and
 * Release, which build selection_; from it come the yellow rectangle and the cut-out picture.
 * EditSelection puts a changed picture back into the strip, repaints and emits edited. The records
 * are looked up anew through target_ by ShownPose, which the painting and editing steps consult
 * before they index anything.
 */
#include "editor/resources/sprite_frame_sheet.h"

#include "editor/resources/graphic_box.h"
#include "editor/resources/module/graphic_logistics.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/sprite_poses.h"
#include "editor/resources/sprite_dialogs.h"
#include "engine/base/error.h"
#include "engine/model/actor.h"
#include "engine/model/resources.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace tk {

namespace {

constexpr int Margin = 4;
constexpr int CaptionHeight = 16;
constexpr int StripHeight = 48;
constexpr int BoxHeight = 96;
// Three columns of 160 and four margins make 496; Layout turns that back into (496 - 16) / 3 =
// 160.
constexpr int MinimumWidth = 3 * 160 + 4 * Margin;

// The compass cell (column, row) of each direction.
constexpr int Column[8] = {0, 0, 1, 2, 2, 2, 1, 0};
// The directions run clockwise from the middle of the left side: 0 is at (0, 1), 1 at the top
// left, 4 at the right middle and 7 at the bottom left. The centre cell (1, 1) stays empty.
constexpr int Row[8] = {1, 0, 0, 0, 1, 2, 2, 2};

constexpr int32_t LeftButton = 1;
constexpr int32_t RightButton = 2;
constexpr int32_t MiddleButton = 4;

int32_t ButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    default: return 0;
    }
}

// Buttons held together add up, so left and right give 3, which equals no single button's code;
// Move relies on this to ignore such a drag.
int32_t ButtonsCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? LeftButton : 0) | (buttons & Qt::RightButton ? RightButton : 0) |
           (buttons & Qt::MiddleButton ? MiddleButton : 0);
}

bool Selects(int32_t button) { return button == LeftButton || button == RightButton; }

int32_t ActionFor(Qt::MouseButton button) {
    return button == Qt::LeftButton ? resource_action::Default : resource_action::Popup;
}

}  // namespace

SpriteFrameSheet::SpriteFrameSheet(ResourceActionWindows& windows, QWidget* parent)
    : QWidget(parent), windows_(windows) {
    for (int d = 0; d < 8; ++d) {
        QLabel* strip = new QLabel(this);
        // With tracking on, moves arrive without a button too, and Move then just records the
        // frame under the pointer.
        strip->setMouseTracking(true);
        strip->installEventFilter(this);
        picFrames[size_t(d)] = strip;
        txtDirection[size_t(d)] = new QLabel(DirectionLabel(d), this);
        txtDirection[size_t(d)]->setBuddy(strip);
    }
    squareTiles = new QFrame(this);
    squareTiles->setFrameShape(QFrame::Box);
    squareTiles->setStyleSheet(QStringLiteral("color: yellow"));
    // The rectangle stands over the strip; the strip takes the pointer.
    squareTiles->setAttribute(Qt::WA_TransparentForMouseEvents);
    squareTiles->hide();
    selectionCaption_ = new QLabel(QStringLiteral("Editable &Selection:"), this);
    picTile = new QLabel(this);
    picTile->installEventFilter(this);
    selectionCaption_->setBuddy(picTile);
    faceCaption_ = new QLabel(QStringLiteral("Face:"), this);
    picFace = new QLabel(this);
    picFace->installEventFilter(this);
    // The height comes to 328: the rows are 68 each, so the lower captions start at 208 and the
    // boxes at 224, ending at 320.
    setMinimumSize(MinimumWidth, Margin + 4 * (CaptionHeight + Margin) + 3 * StripHeight + BoxHeight + Margin);
    resize(minimumSize());
    // A widget not yet shown gets its resize event later, so the children are placed here once.
    Layout();
}

SpriteFrameSheet::~SpriteFrameSheet() = default;

// Null unless category, index, pose and layer are all in range, so a caller holding a pose may
// index SpriteSets and the two-layer arrays by target_. The pointer leads into a vector and should
// not be kept across changes to the records.
SpritePose* SpriteFrameSheet::ShownPose() const {
    if (target_.Category < 0 || target_.Category >= SpriteCategoryCount || target_.Index < 0) return nullptr;
    std::vector<SpriteSet>& sets = SpriteSets[size_t(target_.Category)];
    if (size_t(target_.Index) >= sets.size()) return nullptr;
    SpriteSet& set = sets[size_t(target_.Index)];
    if (target_.Pose < 0 || size_t(target_.Pose) >= set.Poses.size()) return nullptr;
    if (target_.Layer != 0 && target_.Layer != 1) return nullptr;
    return &set.Poses[size_t(target_.Pose)];
}

void SpriteFrameSheet::Layout() {
    const int columnWidth = (width() - 4 * Margin) / 3;
    const int rowHeight = CaptionHeight + StripHeight + Margin;
    for (int d = 0; d < 8; ++d) {
        const int x = Margin + Column[d] * (columnWidth + Margin), y = Margin + Row[d] * rowHeight;
        txtDirection[size_t(d)]->setGeometry(x, y, columnWidth, CaptionHeight);
        picFrames[size_t(d)]->setGeometry(x, y + CaptionHeight, columnWidth, StripHeight);
    }
    const int boxes = Margin + 3 * rowHeight;
    selectionCaption_->setGeometry(Margin, boxes, 2 * columnWidth + Margin, CaptionHeight);
    picTile->setGeometry(Margin, boxes + CaptionHeight, 2 * columnWidth + Margin, BoxHeight);
    const int faceX = Margin + 2 * (columnWidth + Margin);
    faceCaption_->setGeometry(faceX, boxes, columnWidth, CaptionHeight);
    // Square where the column allows it: 96 by 96 in a column of 160.
    picFace->setGeometry(faceX, boxes + CaptionHeight, std::min(columnWidth, BoxHeight), BoxHeight);
}

void SpriteFrameSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
    PaintStrips();
    // The rectangle is measured from the strip's width, so it has to follow Layout.
    PlaceRectangle();
    if (selectionBitmap_) ShowGraphic(picTile, selectionPicture_);
}

// The selection survives a new target, but its picture is not cut again here. A caller that
// changes the frames follows with UpdateSelectionPicture or SelectDefaultFrames.
void SpriteFrameSheet::LoadFrameSheet(const FrameSheetTarget& target) {
    target_ = target;
    PaintStrips();
    PlaceRectangle();
}

void SpriteFrameSheet::PaintStrips() {
    const SpritePose* pose = ShownPose();
    const size_t layer = size_t(target_.Layer);
    for (int d = 0; d < 8; ++d) {
        if (pose)
            ShowGraphic(picFrames[size_t(d)], pose->Directions[size_t(d)].Graphics[layer], false);
        else
            picFrames[size_t(d)]->clear();
    }
    if (pose)
        ShowGraphic(picFace, SpriteSets[size_t(target_.Category)][size_t(target_.Index)].FaceGraphics[layer], true);
    else
        picFace->clear();
}

void SpriteFrameSheet::PlaceRectangle() {
    const SpritePose* pose = ShownPose();
    if (!pose || selection_.Direction == NoDirection || pose->FrameCount < 1) {
        squareTiles->hide();
        return;
    }
    const QLabel* strip = picFrames[size_t(selection_.Direction)];
    // The rectangle is a child of the sheet, not of the strip, so the strip's contents are moved
    // into the sheet's coordinates.
    const QRect inner = strip->contentsRect().translated(strip->pos());
    const CellSpan span = SelectionSpan(selection_, inner.width(), pose->FrameCount);
    // At least one pixel wide, so that a pose with more frames than the strip has pixels still
    // shows its selection.
    squareTiles->setGeometry(inner.x() + int(span.Left), inner.y(), std::max(1, int(span.Width)), inner.height());
    squareTiles->raise();
    squareTiles->show();
}

void SpriteFrameSheet::UpdateSelectionPicture() {
    // Both forms of the picture are emptied first, so a failed cut leaves no frames of an earlier
    // selection for EditSelection to pass on.
    selectionBitmap_.reset();
    ClearGraphic(selectionPicture_);
    if (const SpritePose* pose = ShownPose()) {
        try {
            selectionBitmap_ = CutSelectedFrames(*pose, target_.Layer, selection_);
        } catch (const Error&) {
            // A strip beyond what the editor decodes selects no picture.
        }
    }
    if (selectionBitmap_) selectionPicture_ = EncodeGraphicPicture(selectionBitmap_.get());
    if (selectionBitmap_)
        ShowGraphic(picTile, selectionPicture_);
    else
        picTile->clear();
}

void SpriteFrameSheet::ClearSelection() {
    selection_ = FrameRun{};
    squareTiles->hide();
    selectionBitmap_.reset();
    ClearGraphic(selectionPicture_);
    picTile->clear();
}

// Direction 4, the middle of the right side, is left as it is. It is also the one
// SelectDefaultFrames picks for a flat body.
void SpriteFrameSheet::SetAllDirectionsShown(bool shown) {
    for (int d = 0; d < 8; ++d) {
        if (d == 4) continue;
        picFrames[size_t(d)]->setVisible(shown);
        txtDirection[size_t(d)]->setVisible(shown);
    }
}

void SpriteFrameSheet::Press(int32_t direction, double x, int32_t button) {
    // A second button pressed during a drag is ignored, so the drag keeps its button and anchor.
    if (heldButton_ != 0) return;
    heldButton_ = button;
    hoverFrame_ = -1;
    if (Selects(button)) {
        // The -1 tells the Move below that a selection starts here. Resetting hoverFrame_ as well
        // makes that Move go through even when the pointer already hovered over the same frame.
        anchorFrame_ = -1;
        selection_.Direction = direction;
    }
    Move(direction, x, button);
}

void SpriteFrameSheet::Move(int32_t direction, double x, int32_t buttons) {
    if (buttons != heldButton_) return;
    const SpritePose* pose = ShownPose();
    if (!pose) return;
    const int32_t frame = FrameUnderPointer(x, picFrames[size_t(direction)]->contentsRect().width(), pose->FrameCount);
    // Movement within one frame ends here, which spares cutting and encoding the picture again for
    // every pixel.
    if (frame == hoverFrame_) return;
    hoverFrame_ = frame;
    if (!Selects(buttons)) return;
    if (anchorFrame_ == -1) {
        emit previewAllChanged(false);
        anchorFrame_ = frame;
    }
    // The anchor stays where the drag began: dragging back from frame 5 to frame 2 passes 5 and 2,
    // and the helper puts them in order.
    selection_ = NormalizeSelection(direction, anchorFrame_, hoverFrame_);
    PlaceRectangle();
    UpdateSelectionPicture();
}

void SpriteFrameSheet::Release(int32_t button) {
    const bool menu = button == heldButton_ && button == RightButton;
    // Any release ends the hold, whichever button it was. It is cleared before the popup action,
    // since Press refuses a new button as long as one is held.
    heldButton_ = 0;
    if (menu) EditSelection(resource_action::Popup);
}

bool SpriteFrameSheet::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == picTile || watched == picFace) {
        if (type != QEvent::MouseButtonPress) return false;
        if (watched == picTile)
            EditSelection(ActionFor(mouse->button()));
        else
            EditFace(ActionFor(mouse->button()));
        return true;
    }
    const auto strip = std::find(picFrames.begin(), picFrames.end(), watched);
    if (strip == picFrames.end()) return QWidget::eventFilter(watched, event);
    const int32_t direction = int32_t(strip - picFrames.begin());
    // Measured from the contents rectangle, the same origin as the width Move passes to
    // FrameUnderPointer.
    const double x = mouse->position().x() - (*strip)->contentsRect().left();
    switch (type) {
    case QEvent::MouseButtonPress: Press(direction, x, ButtonCode(mouse->button())); break;
    case QEvent::MouseMove: Move(direction, x, ButtonsCode(mouse->buttons())); break;
    case QEvent::MouseButtonRelease: Release(ButtonCode(mouse->button())); break;
    // A double click comes in place of the second press, so it acts on the selection the first
    // click made. The release after it finds no held button and opens no menu.
    default: EditSelection(resource_action::Default); break;
    }
    return true;
}

void SpriteFrameSheet::EditSelection(int32_t action) {
    const SpritePose* pose = ShownPose();
    if (!pose || selection_.Direction == NoDirection) return;
    // The size asked for is that of the whole run: 3 frames of 64 are 192 wide. The action works
    // on selectionPicture_, a copy, so the strip is unchanged until ReplaceFrames.
    if (!DoGraphicAction(windows_, action, selectionPicture_, selection_.Count() * pose->FrameWidth,
                         pose->FrameHeight, 0))
        return;
    Bitmap picked;
    try {
        picked = GraphicToBitmap(selectionPicture_);
    } catch (const Error&) {
        // Undecodable: treated as no change below.
    }
    // No bitmap has two meanings: with kind GraphicNone the picture was emptied, and the null goes
    // on to ReplaceFrames; with any other kind it could not be decoded, and the strip is left
    // alone.
    const bool undecoded = !picked && selectionPicture_.tgKind != calvix::GraphicNone;
    if (undecoded ||
        !ReplaceFrames(target_.Category, target_.Index, target_.Pose, target_.Layer, selection_, picked.get())) {
        // The action has altered the copy by now, so it is cut again from the unchanged strip.
        UpdateSelectionPicture();
        return;
    }
    LoadFrameSheet(target_);
    UpdateSelectionPicture();
    emit edited();
}

void SpriteFrameSheet::EditFace(int32_t action) {
    if (!ShownPose()) return;
    // A reference into the record, so the action edits the face in place and nothing is copied
    // back. The face belongs to the sprite set, not the pose, and is shared by all its poses.
    Graphic& face = SpriteSets[size_t(target_.Category)][size_t(target_.Index)].FaceGraphics[size_t(target_.Layer)];
    if (!DoGraphicAction(windows_, action, face, 128, 128, 0)) return;
    LoadFrameSheet(target_);
    emit edited();
}

void SpriteFrameSheet::SelectDefaultFrames() {
    // Without this a button still counted as held would make the Press below return at once.
    heldButton_ = 0;
    const SpritePose* pose = ShownPose();
    int32_t chosen = NoDirection;
    if (pose) {
        // A flat body is one whose record has option bit 4 set, looked up among the bodies by the
        // target's index. It takes direction 4 without asking DefaultDirection.
        const bool flatBody = target_.TabCategory == PartBody && size_t(target_.Index) < SpriteSets[PartBody].size() &&
                              (SpriteSets[PartBody][size_t(target_.Index)].Options & 4) != 0;
        chosen = flatBody ? 4
                          : DefaultDirection(SpriteSets[size_t(target_.Category)][size_t(target_.Index)], target_.Pose,
                                             target_.Layer, false);
    }
    if (chosen == NoDirection) {
        ClearSelection();
        emit previewAllChanged(true);
        return;
    }
    const QLabel* strip = picFrames[size_t(chosen)];
    // Plays a left-button drag from the left edge to the last pixel, 0 to 159 in a strip 160 wide,
    // so the default selection takes the same path as one made by hand. The first Move inside it
    // emits previewAllChanged(false).
    Press(chosen, 0, LeftButton);
    Move(chosen, strip->contentsRect().width() - 1, LeftButton);
    Release(LeftButton);
}

bool SpriteFrameSheet::EditCollisionAndPoints(QWidget* owner) {
    const GraphicLogisticsOpener* open = SpriteDialogs::GraphicLogistics();
    // The index and pose are checked against the bodies, whatever the target's category, because
    // the points being edited are those of a body.
    if (open == nullptr || target_.Index < 0 || size_t(target_.Index) >= SpriteSets[PartBody].size() ||
        target_.Pose < 0 || size_t(target_.Pose) >= SpriteSets[PartBody][size_t(target_.Index)].Poses.size())
        return false;
    const QString refusal = PointsEditRefusal(target_.Index, target_.Pose, selection_);
    if (!refusal.isEmpty()) {
        windows_.ShowMessage(MessageIcon::Information, QStringLiteral("Error"), refusal);
        return false;
    }
    GraphicLogisticsRequest request;
    try {
        request = BeginPointsEdit(target_.Index, target_.Pose, target_.Layer, selection_);
    } catch (const Error& error) {
        // Frames too large to put side by side: nothing is handed over.
        windows_.ShowMessage(MessageIcon::Information, QStringLiteral("Error"), error.text);
        return false;
    }
    (*open)(owner, request, [this] { UpdatePoints(); });
    if (!request.Changed) return false;
    ApplyPointsEdit(target_.Index);
    // The edited signal is not emitted here; the result tells the caller that the body changed.
    return true;
}

void SpriteFrameSheet::UpdatePoints() {
    if (target_.Index < 0 || selection_.Direction == NoDirection) return;
    // Qualified because this member hides the free function of the same name.
    tk::UpdatePoints(target_.Index, target_.Pose, selection_, LogisticsFrames);
}

}  // namespace tk
