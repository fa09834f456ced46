/*
 * Turns a tile selection into plain values for display, changing neither the set nor the sheet.
 * DescribeTileSelection feeds the selected tiles through Shown accumulators and reads those once
 * the walk is over. The scroll functions compare a strip with its holder, AnimationStrip and
 * CutSelection copy pixels out of the sheet, and SelectionGraphic falls back on the cut bitmap
 * when there is no own graphic to return.
 */
#include "editor/resources/module/tile_selection_display.h"

#include "editor/resources/module/graphic_previews.h"
#include "engine/formats/editor_map_helpers.h"

#include <QPainter>

namespace tk {
namespace {

// One control over the visit: the first tile's value, then mixed for good
// once a tile differs.
template <typename T>
struct Shown {
    T value{};
    bool set = false;
    bool mixed = false;

    // The first value stays stored after a mismatch and mixed never returns to false: 4, 7, 4 ends
    // mixed with value 4.
    void Visit(const T& v) {
        if (!set) {
            value = v;
            set = true;
        } else if (!mixed && !(v == value)) {
            mixed = true;
        }
    }
    T Or(const T& mixedState) const { return mixed ? mixedState : value; }
};

// Set and tile are compared together, so the same tile number in two roof sets counts as
// different.
struct Roof {
    int32_t set = -1;
    uint8_t tile = 0;
    bool operator==(const Roof&) const = default;
};

}  // namespace

TileSelectionView DescribeTileSelection(const TileSet& set, const TileSelection& selection,
                                        const std::function<QString(float)>& submersionText) {
    Shown<QString> name, shadow, distance, submersion;
    Shown<int32_t> shape, edge;
    Shown<Roof> roof;
    bool collision = true;
    bool ownGraphic = false;
    const CollisionShape* first = nullptr;
    const std::vector<int32_t> tiles = selection.Tiles();
    for (int32_t n : tiles) {
        const Tile& tile = set.Tiles[size_t(n)];
        name.Visit(tile.Name);
        shape.Visit(tile.Layer);
        shadow.Visit(QString::number(tile.ShadowDistance));
        distance.Visit(QString::number(tile.Distance));
        submersion.Visit(submersionText(tile.Submersion));
        roof.Visit(Roof{tile.RoofSet, tile.RoofTile});
        if (first == nullptr)
            first = &tile.Collision;
        else if (!CollisionShapesEqual(*first, tile.Collision))
            collision = false;
        ownGraphic = ownGraphic || tile.Graphic.tgKind != calvix::GraphicNone;
        // Only the lowest bit counts: 3 gives 1 and 2 gives 0.
        edge.Visit((tile.EdgeCountsAsOther & 1) != 0 ? 1 : 0);
    }
    TileSelectionView view;
    view.name = name.Or({});
    view.shape = shape.Or(-1);
    view.shadowDistance = shadow.Or({});
    view.distance = distance.Or({});
    view.submersion = submersion.Or({});
    view.roofShown = roof.set && !roof.mixed && roof.value.set >= 0;
    // Both fields carry the first tile's roof even when the tiles differ, so roofShown has to be
    // checked before they are used.
    view.roofSet = roof.value.set;
    view.roofTile = roof.value.tile;
    // A lone tile stays enabled although it has its own graphic; in a larger selection one such
    // tile is enough to disable it.
    view.collisionEnabled = first != nullptr && collision && !(tiles.size() > 1 && ownGraphic);
    view.mapEdge = edge.Or(2);
    return view;
}

QString SelectionCaption(const QString& base, const QRect& square, bool single, int32_t type) {
    constexpr int32_t lowerObjects = 1;
    if (single && type == lowerObjects) return base;
    // The last character is dropped and a colon added after the size: "Editable Selection:"
    // becomes "Editable Selection (64x32):". An empty base drops nothing, as chopped needs a
    // length within the string.
    return base.chopped(base.isEmpty() ? 0 : 1) +
           QStringLiteral(" (%1x%2):").arg(square.width()).arg(square.height());
}

StripScroll AnimationScroll(int32_t stripHeight, int32_t holderHeight) {
    // Five frames are 160 pixels high; in a holder of 100 the overflow is 60, giving steps of 32
    // and 100 and a maximum of 60.
    const int32_t overflow = stripHeight - holderHeight;
    if (overflow <= 0) return {};
    return {true, TileSide, holderHeight, overflow};
}

StripScroll TerraformationScroll(int32_t stripWidth, int32_t holderWidth) {
    const int32_t overflow = stripWidth - holderWidth;
    if (overflow < 1) return {};
    return {true, 1, holderWidth, overflow};
}

QImage AnimationStrip(FIBITMAP* sheet, const Tile& tile) {
    const auto frames = int32_t(tile.AnimationFrames.size());
    if (frames == 0) return {};
    QImage strip(TileSide, TileSide * frames, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    if (sheet == nullptr) return strip;
    QPainter painter(&strip);
    for (int32_t i = 0; i < frames; ++i) {
        const int32_t n = tile.AnimationFrames[size_t(i)];
        // Tile 10 is column 2, row 1, so its cell runs from (64, 32) to (96, 64), right and bottom
        // edges excluded.
        const int32_t left = (n % TileSheetColumns) * TileSide;
        const int32_t top = (n / TileSheetColumns) * TileSide;
        const Bitmap cell(FreeImage_Copy(sheet, left, top, left + TileSide, top + TileSide));
        // A frame whose cell cannot be cut stays transparent, and the frames after it keep their
        // places.
        if (cell) painter.drawImage(0, TileSide * i, BitmapToImage(cell.get()));
    }
    return strip;
}

Bitmap CutSelection(FIBITMAP* sheet, const QRect& square) {
    if (sheet == nullptr) return {};
    // FreeImage_Copy excludes the right and bottom edges, so x + width is passed; QRect::right()
    // would be one pixel short.
    return Bitmap(FreeImage_Copy(sheet, square.x(), square.y(), square.x() + square.width(),
                                 square.y() + square.height()));
}

Graphic SelectionGraphic(const TileSet& set, const TileSelection& selection, FIBITMAP* selectionBitmap) {
    const int32_t anchor = selection.Anchor;
    if (selection.Single() && anchor >= 0 && anchor < TilesPerSet &&
        set.Tiles[size_t(anchor)].Graphic.tgKind != calvix::GraphicNone)
        return set.Tiles[size_t(anchor)].Graphic;
    return EncodeGraphicPicture(selectionBitmap);
}

}  // namespace tk
