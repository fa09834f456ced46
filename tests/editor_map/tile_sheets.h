#pragma once

// Tile sets for the palette's and the picker's tests: a 256 x 256 picture
// of 8 x 8 tiles whose pixels a function of (x, y) gives, stored as the
// set's PNG picture, and every tile named "Tile n".

#include "editor/resources/module/graphic_previews.h"
#include "engine/model/resource_records.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace tk::test {

inline QImage TileSheet(const std::function<QRgb(int x, int y)>& pixel) {
    QImage sheet(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) sheet.setPixel(x, y, pixel(x, y));
    return sheet;
}

inline TileSet SheetTileSet(const QString& name, uint8_t flags, const QImage& sheet) {
    TileSet set;
    set.Name = name;
    set.Flags = flags;
    set.Picture = PictureToGraphic(sheet, false);
    for (size_t i = 0; i < set.Tiles.size(); ++i) set.Tiles[i].Name = QStringLiteral("Tile %1").arg(i);
    return set;
}

}  // namespace tk::test
