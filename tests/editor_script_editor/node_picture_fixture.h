#pragma once

// The node editor's fixture with commands of tile, colour and movement
// rows, and tile sets whose tiles each have a colour of their own.

#include "node_editor_fixture.h"

#include "editor/dialogs/movement_rules.h"
#include "editor_map/tile_sheets.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

namespace tk::test {

// Tile n of the sheets of this fixture is filled with one colour, tile n of
// set s: red = n * 4, green = s * 40, blue = 200.
inline QRgb TileColour(int32_t set, int32_t tile) { return qRgb(tile * 4, set * 40, 200); }

inline TileSet ColouredTileSet(const char* name, int32_t set) {
    return SheetTileSet(QString::fromLatin1(name), 0, TileSheet([set](int x, int y) {
                            return TileColour(set, y / 32 * 8 + x / 32);
                        }));
}

class NodePictureFixture : public NodeEditorFixture {
protected:
    void SetUp() override {
        NodeEditorFixture::SetUp();
        MovementGlobals::Reset();
        Command("SYSTEM._Tile", "Layer ENUM:TILESETTYPE Set ENUM:TILESET Tile TILE After NUMBER", 4);
        Command("SYSTEM._TileX", "Layer ENUM:TILESETTYPE Set ENUM:TILESETX Tile TILE", 3);
        Command("SYSTEM._TwoTiles",
                "Layer ENUM:TILESETTYPE Set ENUM:TILESET Tile TILE Other_Set ENUM:TILESET Other_Tile TILE", 5);
        Command("SYSTEM._BareTile", "Tile TILE After NUMBER", 2);
        Command("SYSTEM._Tint", "Tint COLOR:ARGB After NUMBER", 2);
        Command("SYSTEM._Paint", "Paint COLOR:RGB After NUMBER", 2);
        Command("SYSTEM._Glow", "Glow COLOR:WARGB", 1);
        Command("SYSTEM._Shade", "Shade COLOR", 1);
        Command("SYSTEM._Fade", "Tint COLOR:ARGB How OPERATOR Duration LERP", 3);
        Command("SYSTEM._Routes", "First COMPLEXFLAG:CHARMOVE Second COMPLEXFLAG:CHARMOVE", 2);
        Command("SYSTEM._Roam", "Roam COMPLEXFLAG:AUTOMOVE Other COMPLEXFLAG:AUTOMOVE Odd COMPLEXFLAG:OTHER", 3);
        // The expression check of a reference box parses "Return(" text ")".
        ObjectModel->Add(QStringLiteral("SYSTEM.Return"), QStringLiteral("Return"), ObjectModelStyle::Function,
                         QStringLiteral("Value VARIANT"), 1);
        TileSets[0] = {ColouredTileSet("Grass", 0), ColouredTileSet("Sand", 1)};
        TileSets[2] = {ColouredTileSet("Roofs", 2)};
    }
    void TearDown() override {
        MovementGlobals::Reset();
        NodeEditorFixture::TearDown();
    }

    // The pixel in the middle of the row's tile picture, 0 for none.
    QRgb TilePixel(int32_t row) {
        const QImage& picture = Row(row).tile.picture;
        return picture.isNull() ? 0 : picture.pixel(16, 16) | 0xFF000000u;
    }
    // How far the row's label stands above the next row's.
    int32_t RowHeight(int32_t row) { return Row(row + 1).label.top - Row(row).label.top; }
    // The list's entry whose tag is the text, -1 none.
    int32_t EntryIndex(int32_t row, const QString& tag) {
        const std::vector<ValueListEntry>& entries = Row(row).enums.entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].tag == tag) return int32_t(i);
        return -1;
    }
};

}  // namespace tk::test
