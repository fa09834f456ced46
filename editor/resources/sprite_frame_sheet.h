#pragma once

// The sprite panel's frame sheet: the strips of the selected pose's eight
// directions in a compass, a run of frames selected on one strip with the
// mouse, the selection box and the face box whose presses edit their
// pictures through the graphic actions, and the hand-over of the selected
// body frames to the collision-and-points dialog.

#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/sprite_frames.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;

namespace tk {

// What the sheet shows and edits: SpriteSets(Category)(Index), its pose and
// drawing layer. TabCategory is the panel's tab (bodies start flat bodies
// on Right).
struct FrameSheetTarget {
    int32_t TabCategory = 0;
    int32_t Category = 0;
    int32_t Index = -1;  // -1: nothing shown
    int32_t Pose = 0;
    int32_t Layer = 0;
};

class SpriteFrameSheet : public QWidget {
    Q_OBJECT

public:
    explicit SpriteFrameSheet(ResourceActionWindows& windows, QWidget* parent = nullptr);
    ~SpriteFrameSheet() override;

    // Paints the strips and the face box from the target's pose (the
    // selection is kept).
    void LoadFrameSheet(const FrameSheetTarget& target);
    // The selection a freshly shown pose starts with: a flat body's Right
    // strip, the one strip with a picture, Down when none has one, none
    // ("Preview All") when several have.
    void SelectDefaultFrames();
    // Whether the seven strips other than Right are shown.
    void SetAllDirectionsShown(bool shown);

    const FrameSheetTarget& Target() const { return target_; }
    const FrameRun& Selection() const { return selection_; }
    // 0 .. 7, or NoDirection.
    int32_t SelectedDirection() const { return selection_.Direction; }

    // Edit Collision and Points: refuses with a message box without a
    // selection or on a mirrored direction; else shows the registered
    // dialog over owner. True when the dialog changed anything (the body's
    // shape, extension and mirrored points taken back).
    bool EditCollisionAndPoints(QWidget* owner);
    // The dialog's call after each change of points: the selected frames of
    // the body take LogisticsFrames.
    void UpdatePoints();

    // Direction d's strip, and its caption.
    std::array<QLabel*, 8> picFrames{};
    std::array<QLabel*, 8> txtDirection{};
    // The selection rectangle, inside the selected strip.
    QFrame* squareTiles = nullptr;
    QLabel* picTile = nullptr;  // "Editable &Selection:"
    QLabel* picFace = nullptr;  // "Face:"

signals:
    // A gesture or the default selection turned "Preview All" on or off.
    void previewAllChanged(bool on);
    // The pictures of the pose or the face changed and the sheet was
    // painted again: the panel reloads its preview and marks itself dirty.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The shown pose, null when the target names none.
    SpritePose* ShownPose() const;
    void Layout();
    void PaintStrips();
    void PlaceRectangle();
    void UpdateSelectionPicture();
    void ClearSelection();
    void Press(int32_t direction, double x, int32_t button);
    void Move(int32_t direction, double x, int32_t buttons);
    void Release(int32_t button);
    void EditSelection(int32_t action);
    void EditFace(int32_t action);

    ResourceActionWindows& windows_;
    FrameSheetTarget target_;
    FrameRun selection_;
    int32_t heldButton_ = 0;
    int32_t hoverFrame_ = -1;
    int32_t anchorFrame_ = -1;
    // The selected frames cut out of their strip, and as a picture.
    Bitmap selectionBitmap_;
    Graphic selectionPicture_;
    QLabel* selectionCaption_ = nullptr;
    QLabel* faceCaption_ = nullptr;
};

}  // namespace tk
