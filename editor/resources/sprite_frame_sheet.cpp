#include "editor/resources/sprite_frame_sheet.h"

#include <QFrame>
#include <QLabel>

namespace tk {

SpriteFrameSheet::SpriteFrameSheet(ResourceActionWindows& windows, QWidget* parent)
    : QWidget(parent), windows_(windows) {
    for (int d = 0; d < 8; ++d) {
        picFrames[size_t(d)] = new QLabel(this);
        txtDirection[size_t(d)] = new QLabel(DirectionLabel(d), this);
    }
    squareTiles = new QFrame(this);
    picTile = new QLabel(this);
    picFace = new QLabel(this);
}

SpriteFrameSheet::~SpriteFrameSheet() = default;

void SpriteFrameSheet::LoadFrameSheet(const FrameSheetTarget& target) { target_ = target; }

void SpriteFrameSheet::SelectDefaultFrames() {}

void SpriteFrameSheet::SetAllDirectionsShown(bool) {}

bool SpriteFrameSheet::EditCollisionAndPoints(QWidget*) { return false; }

void SpriteFrameSheet::UpdatePoints() {}

bool SpriteFrameSheet::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

void SpriteFrameSheet::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

}  // namespace tk
