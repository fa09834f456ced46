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

// A scroll bar that pans a picture inside its viewport: the picture's left
// (horizontal bar) or top (vertical bar) becomes minus the bar's value, on
// each change and while the thumb is dragged. Place runs that once.
void PanWithScrollBar(QScrollBar* bar, QWidget* picture);
void PlaceByScrollBar(const QScrollBar* bar, QWidget* picture);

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

    // The source as chosen, and the tile scale the view was last built at.
    const Graphic& SourceGraphic() const { return source_; }
    int32_t TileScale() const { return scale_; }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void ChooseSource(int32_t action);
    void RebuildView();
    void UpdateScrollRange(QScrollBar* bar, int32_t extent, int32_t visible);
    void CopyAt(double x, double y, bool leftOnly);

    ResourceActionWindows& windows_;
    int32_t type_ = 0;
    int32_t index_ = -1;
    TileSelection selection_;
    Graphic source_;
    Bitmap sourceBitmap_;
    int32_t scale_ = 32;
    QLabel* sourceCaption_ = nullptr;
    QLabel* scaleCaption_ = nullptr;
    // The last square copied in the drag under way: a move within it pastes
    // the same block again, which changes nothing.
    QRect copied_;
    bool failed_ = false;
};

}  // namespace tk
