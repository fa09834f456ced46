#pragma once

// The tile-set panel's "Extractor" page: a source picture shown on a
// 32-pixel grid at a chosen tile scale, from which blocks are dragged into
// the tiles selected on the palette.

#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/tile_sheet.h"

#include <QWidget>

#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace tk {

class TileExtractorPage : public QWidget {
    Q_OBJECT

public:
    explicit TileExtractorPage(ResourceActionWindows& windows, QWidget* parent = nullptr);
    ~TileExtractorPage() override;

    // The set blocks are copied into, TileSets(type)(index) (index -1:
    // none), and the palette's selection, whose square a block fills.
    void SetTarget(int32_t type, int32_t index, const TileSelection& selection);
    // A selection made on the palette hides the copied block's outline.
    void HideSourceSquare();

    QLabel* picSourceImage = nullptr;     // "Source Image:"
    QLineEdit* txtboxSourceScale = nullptr;  // "Tile Scale:"
    QWidget* picHoldSource = nullptr;     // the viewport
    QLabel* picSourceTiles = nullptr;     // the source at the tile scale
    QFrame* squareSource = nullptr;
    QScrollBar* scrollSourceH = nullptr;
    QScrollBar* scrollSourceV = nullptr;

signals:
    // The set's picture changed: the panel repaints its palette and is dirty.
    void sheetChanged();

private:
    ResourceActionWindows& windows_;
    int32_t type_ = 0;
    int32_t index_ = -1;
    TileSelection selection_;
};

}  // namespace tk
