#include "editor/resources/tile_extractor_page.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace tk {

TileExtractorPage::TileExtractorPage(ResourceActionWindows& windows, QWidget* parent)
    : QWidget(parent), windows_(windows) {
    picSourceImage = new QLabel(this);
    txtboxSourceScale = new QLineEdit(QStringLiteral("32"), this);
    picHoldSource = new QWidget(this);
    picSourceTiles = new QLabel(picHoldSource);
    squareSource = new QFrame(picSourceTiles);
    scrollSourceH = new QScrollBar(Qt::Horizontal, this);
    scrollSourceV = new QScrollBar(Qt::Vertical, this);
}

TileExtractorPage::~TileExtractorPage() = default;

void TileExtractorPage::SetTarget(int32_t type, int32_t index, const TileSelection& selection) {
    type_ = type;
    index_ = index;
    selection_ = selection;
}

void TileExtractorPage::HideSourceSquare() { squareSource->hide(); }

}  // namespace tk
