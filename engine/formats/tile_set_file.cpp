/*
 * One walk describes a tile set for the writer, the reader and the printer alike, so the order of
 * the calls in it is the byte order of the file. Under the reader the same walk also takes in
 * older layouts, each behind a version test, and converts them to the present fields. The tiles
 * come first, then the tables that the oldest files keep behind them, and last the rebuilding of
 * old pictures, which needs both. The entry points check the type, run the walk on a value of
 * their own and touch the global lists only once it has succeeded.
 */
#include "engine/formats/tile_set_file.h"

#include "engine/base/long_arithmetic.h"
#include "engine/formats/resource_set_file.h"
#include "engine/io/image_operations.h"
#include "engine/io/project_files.h"

#include <algorithm>
#include <cmath>

namespace tk {

using namespace resource_set;

namespace {


// Tile numbers name one of the 64 tiles.
constexpr int32_t LastTile = TilesPerSet - 1;

// Smallest stored terraformation entries: a Graphic and a style, and from
// 100559 the neighbour's identifier and tile.
constexpr int64_t MinTerraformationBytes = GraphicBytes + 1;
constexpr int64_t MinNeighbourTerraformationBytes = MinTerraformationBytes + IdBytes + 1;
// Old tables: an animation entry (duration, frame bound, tile) and a
// terraformation entry (byte count, tile, two unused values).
constexpr int64_t MinAnimationEntryBytes = 4 + 4 + 1;
// Ten bytes is the size of an entry whose byte count is 0; the bytes of a picture come on top, so
// this is a lower bound and not the size of an entry.
constexpr int64_t MinTerraformationEntryBytes = 4 + 1 + 4 + 1;

// One rectangle of an old terraformation sheet copied into a new picture:
// the destination, the source relative to the block's corner, the size.
struct PieceCopy {
    // The source block is 32 x 128 pixels and the new picture 128 x 128; x and y are absolute in
    // the new picture, while sourceX and sourceY still need the corner of the frame's block added.
    int32_t x, y, sourceX, sourceY, width, height;
};
// The twelve sources cover the 32 x 128 block exactly once. The first eight pieces form a 64 x 64
// frame from (16, 48) to (80, 112) whose 32 x 32 centre is not copied, and the last four are
// separate 16 x 16 pieces.
constexpr PieceCopy TerraformationPieces[12] = {
    {16, 64, 0, 0, 16, 32},    {16, 48, 0, 96, 16, 16},   {32, 48, 0, 32, 32, 16},  {64, 48, 16, 96, 16, 16},
    {64, 64, 16, 0, 16, 32},   {64, 96, 16, 112, 16, 16}, {32, 96, 0, 48, 32, 16},  {16, 96, 0, 112, 16, 16},
    {112, 16, 0, 64, 16, 16},  {96, 48, 16, 64, 16, 16},  {112, 64, 0, 80, 16, 16}, {96, 96, 16, 80, 16, 16},
};
// Background of the rebuilt pictures, which shows wherever no piece is pasted. The cast is needed
// because the unsigned value lies above the range of int32_t.
constexpr int32_t Magenta = int32_t(0xFFFF00FFu);

int32_t RoundHalfEven(double value) { return ClampedRoundedLong(value); }

// The layer and 3-D distance of a tile older than 100570 from its mode
// byte w, its shadow distance m and its old collision height h.
void ConvertTileMode(Tile& tile, uint8_t w, int32_t tileSetType) {
    // Both values must already have been read into the tile, which is why DescribeTile calls this
    // only after the shadow distance and not where it reads the mode.
    const int32_t m = tile.ShadowDistance;
    const int32_t h = tile.OldCollisionHeight;
    const bool low = h >= 1 && h <= 16;
    switch (w) {
        case 0:
            tile.Layer = 0;
            tile.Distance = 0;
            break;
        case 1:
            // Examples for types other than 2: m = 0 and h = 16 give layer 4, m = 10 and h = 48
            // give layer 2, both with distance 0. m = 0 and h = 48 fail all three tests and go to
            // the other branch.
            if (tileSetType == 2 || (m == 0 && low) || (m >= 1 && m <= 32 && h >= 1)) {
                tile.Layer = low ? 4 : 2;
                tile.Distance = 0;
            } else {
                tile.Layer = 1;
                // The whole "or" is the condition of the first choice. So h = 0 gives 0 whatever m
                // is, m = 40 with h = 48 gives 16, and m = 0 with h = 48 gives 32.
                tile.Distance = (m >= 1 && m <= 15) || h == 0 ? 0 : m != 0 ? 16 : 32;
            }
            break;
        case 3:
            if (tileSetType == 2) {
                tile.Layer = 3;
            } else {
                // By m: 1 to 31 gives layer 2 at 16, 0 and 32 to 48 give layer 1 at 32, 49 to 71
                // give layer 2 at 16, and from 72 on layer 2 at 32.
                const int32_t b = m > 71 ? 32 : 16;
                if (m >= 1 && m <= 31) {
                    tile.Layer = 2;
                    tile.Distance = b;
                } else if (m < 49) {
                    tile.Layer = 1;
                    tile.Distance = 32;
                } else {
                    tile.Layer = 2;
                    tile.Distance = b;
                }
            }
            break;
        case 4:
        case 5:
            tile.Layer = 1;
            tile.Distance = 320;
            break;
        // Mode 2 and modes above 5 leave the layer and the distance the tile started with.
        default: break;
    }
}

// The description of a tile set over one walker. The reader's walk holds
// the steps of older files behind their version tests.
template <FieldWalker Io>
class TileSetWalk {
public:
    TileSetWalk(Io& io, int32_t tileSetType, ImageOperations* images = nullptr)
        : io(io), type_(tileSetType), images_(images) {}

    // The steps for old files depend on their order. The animation table may move tiles and tests
    // the stored Flags, so it comes before Flags is cleared and before the terraformation table,
    // which fills tiles by number. The rebuilding comes last because it uses the pictures and the
    // animation frames that the earlier steps put in place.
    void Describe(Rec<Io, TileSet>& set) {
        DescribeIdentity(io, set);
        io.Picture("Picture", set.Picture);
        DescribeNames(io, set);
        io.Byte("Flags", set.Flags);
        io.Repeat("Tiles", "tile", TilesPerSet, [&](size_t k) { DescribeTile(set.Tiles[k]); });
        if constexpr (Io::Reads) {
            if (!io.From(100446)) ReadAnimationTable(set);
            // Files before 100559 lose their flags for every type; those from 100559 to 100611
            // keep them only for FloorsAndWalls.
            if (!io.From(100559) || (!io.From(100612) && type_ != FloorsAndWalls)) set.Flags = 0;
            if (!io.From(100689) && set.WallSet())
                for (Tile& tile : set.Tiles) tile.EdgeCountsAsOther = 1;
            if (!io.From(100356)) ReadTerraformationTable(set);
            if (!io.From(100557) && images_ != nullptr) RebuildTerraformationPictures(set);
        }
    }

    // The largest tile graphic read.
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;

private:
    template <typename T>
    using R = Rec<Io, T>;

    // Sets the field before failing, so that the failure is reported against the field that holds
    // the bad value rather than the last one walked.
    [[noreturn]] void Refuse(const char* field, const QString& text) {
        io.place.SetField(QString::fromLatin1(field));
        io.stream.Fail(text);
    }

    // The old tables use the result directly as an index into set.Tiles, so a byte from 64 to 255
    // has to be refused here.
    uint8_t TileNumber(const char* field) {
        uint8_t tile = 0;
        io.Byte(field, tile);
        if (tile > LastTile) Refuse(field, QStringLiteral("Tile number %1 is not one of the 64 tiles.").arg(tile));
        return tile;
    }

    void DescribeTile(R<Tile>& tile) {
        io.Text("Name", tile.Name);
        // Kept aside until the collision height and the shadow distance, which follow it in the
        // file, are known; only then can ConvertTileMode turn it into a layer and a distance.
        uint8_t mode = 0;
        if (io.From(100570)) {
            io.Byte("Layer", tile.Layer);
            io.Long("Distance", tile.Distance);
        } else if constexpr (Io::Reads) {
            io.Byte("Mode", mode);
        }
        if (io.From(100689)) io.Byte("EdgeCountsAsOther", tile.EdgeCountsAsOther);
        if constexpr (Io::Reads) {
            // Three layouts: before 100564 a byte counting steps of 16, so 3 becomes 48; up to
            // 100608 a Long with the height itself; from 100609 on the field is not in the file.
            if (!io.From(100564)) {
                uint8_t steps = 0;
                io.Byte("OldCollisionHeight", steps);
                tile.OldCollisionHeight = 16 * int32_t(steps);
            } else if (!io.From(100609)) {
                io.Long("OldCollisionHeight", tile.OldCollisionHeight);
            }
        }
        if (io.From(100592)) {
            io.Long("ShadowDistance", tile.ShadowDistance);
        } else if constexpr (Io::Reads) {
            uint8_t shadow = 0;
            io.Byte("ShadowDistance", shadow);
            tile.ShadowDistance = shadow;
        }
        if constexpr (Io::Reads) {
            if (!io.From(100570)) ConvertTileMode(tile, mode, type_);
        }
        io.Single("Submersion", tile.Submersion);
        DescribeTerraformations(tile);
        DescribeAnimation(tile);
        if (io.From(100563)) {
            io.Reference("RoofSet", ResourceList::TileSets, type_, tile.RoofSet, tile.RoofSetId);
            io.Byte("RoofTile", tile.RoofTile);
        } else {
            // Index 0 would name a real tile set, so a file without the field gets -1 for no roof.
            io.Default(tile.RoofSet, -1);
        }
        if (io.From(100448)) io.Picture("Graphic", tile.Graphic);
        if (io.From(100591)) {
            io.Long("GraphicWidth", tile.GraphicWidth);
            io.Long("GraphicHeight", tile.GraphicHeight);
            maxWidth = std::max(maxWidth, tile.GraphicWidth);
            maxHeight = std::max(maxHeight, tile.GraphicHeight);
        }
        if (io.From(100653)) io.Id("LegacyObjectId", tile.LegacyObjectId);
        if (io.From(100654)) {
            io.Box("LegacyObjectBox", tile.LegacyObjectBox);
            io.Long("LegacyObjectHeight", tile.LegacyObjectHeight);
        }
        // Stays last because, for old files, it derives the shape from the graphic size and the
        // old collision height read above.
        DescribeCollision(tile);
    }

    void DescribeTerraformations(R<Tile>& tile) {
        // A list from 100558 on, a single picture from 100356 to 100557, and before that nothing
        // here, since ReadTerraformationTable supplies the pictures after the tiles.
        if (io.From(100558)) {
            const int64_t minBytes = io.From(100559) ? MinNeighbourTerraformationBytes : MinTerraformationBytes;
            io.List("TerraformationGraphics", "terraformation graphic", tile.TerraformationGraphics, minBytes,
                    [&](R<TerraformationGraphic>& graphic) { DescribeTerraformation(graphic); });
        } else if constexpr (Io::Reads) {
            // Drops the pictures of the set the read started from, which would otherwise remain on
            // tiles for which an old file has none.
            tile.TerraformationGraphics.clear();
            if (io.From(100356)) {
                TerraformationGraphic graphic;
                io.Picture("TerraformationGraphics", graphic.Graphic);
                graphic.Style = 2;
                graphic.NeighbourSet = -1;
                // A tile without a picture gets no entry at all; RebuildTerraformationPictures
                // relies on an empty list to pass over it.
                if (graphic.Graphic.tgKind != calvix::GraphicNone)
                    tile.TerraformationGraphics.push_back(std::move(graphic));
            }
        }
    }

    void DescribeTerraformation(R<TerraformationGraphic>& graphic) {
        io.Picture("Graphic", graphic.Graphic);
        io.Byte("Style", graphic.Style);
        if constexpr (Io::Reads) {
            // Older files number the styles one lower: a stored 1 becomes 2, the style that
            // entries built from the still older layouts are given directly.
            if (!io.From(100571)) ++graphic.Style;
        }
        if (io.From(100559)) {
            io.Reference("NeighbourSet", ResourceList::TileSets, type_, graphic.NeighbourSet, graphic.NeighbourSetId);
            io.Byte("NeighbourTile", graphic.NeighbourTile);
        } else {
            io.Default(graphic.NeighbourSet, -1);
        }
    }

    void DescribeAnimation(R<Tile>& tile) {
        if (io.From(100446)) {
            io.Byte("Relocation", tile.Relocation);
            io.Long("AnimationDuration", tile.AnimationDuration);
            if (io.From(100449)) {
                io.ByteList("AnimationFrames", tile.AnimationFrames);
            } else if constexpr (Io::Reads) {
                // One Long per frame, of which the low byte is the tile.
                std::vector<int32_t> frames;
                io.LongList("AnimationFrames", frames);
                tile.AnimationFrames.assign(frames.begin(), frames.end());
                for (size_t i = 0; i < frames.size(); ++i) tile.AnimationFrames[i] = uint8_t(frames[i] & 0xFF);
            }
        } else {
            // These values last only if the animation table is empty; otherwise ReadAnimationTable
            // replaces them for every tile, listed or not.
            io.Default(tile.AnimationFrames, {});
            io.Default(tile.AnimationDuration, 100);
        }
    }

    void DescribeCollision(R<Tile>& tile) {
        auto& shape = tile.Collision;
        if (io.From(100607)) {
            io.Shape("Collision", tile.Collision);
        } else if constexpr (Io::Reads) {
            // Neither older layout has polygon points, so those of the starting set must not
            // survive beside the new box.
            shape.points.clear();
            if (io.From(100593)) {
                io.Record("Collision", [&] {
                    io.Long("x1", shape.x1);
                    io.Long("y1", shape.y1);
                    io.Long("x2", shape.x2);
                    io.Long("y2", shape.y2);
                    io.Long("z1", shape.z1);
                    io.Long("z2", shape.z2);
                });
            }
        }
        if constexpr (Io::Reads) {
            if (!io.From(100610)) {
                // A tile with no graphic size gets one full 32 x 32 cell as its box, as high as
                // its old collision height: 3 stored steps make z2 = 48, and polygonHeight below
                // follows with 48.
                if (tile.GraphicWidth == 0 && tile.GraphicHeight == 0) {
                    shape.x1 = 0;
                    shape.y1 = 0;
                    shape.x2 = 32;
                    shape.y2 = 32;
                    shape.z2 = tile.OldCollisionHeight;
                }
                shape.polygonHeight = shape.z2;
            }
        }
    }

    // Before 100446 the animations followed the tiles as a table that
    // could also move tiles to other numbers.
    void ReadAnimationTable(TileSet& set) {
        // The stored number is the index of the last entry, so -1 means an empty table and 63 is
        // the largest that fits.
        int32_t upperBound = 0;
        io.Long("AnimationTable", upperBound);
        if (upperBound < 0) return;
        if (upperBound > LastTile)
            Refuse("AnimationTable",
                   QStringLiteral("Animation table of %1 entries is longer than the 64 tiles.").arg(upperBound + 1));
        io.stream.RequireCount(int64_t(upperBound) + 1, MinAnimationEntryBytes, "animation entries");
        // Entry e moves tile e to number p, so the sources must come from a copy: set.Tiles is
        // emptied below and refilled in the order of the entries.
        std::array<Tile, TilesPerSet> copy = set.Tiles;
        // A tile the table does not name is left empty: not animated and
        // with no duration (no roof either, rather than tile set 0's).
        Tile empty;
        empty.AnimationDuration = 0;
        set.Tiles.fill(empty);
        io.Repeat("AnimationTable", "animation entry", size_t(upperBound) + 1, [&](size_t e) {
            int32_t duration = 0;
            int32_t frameBound = 0;
            io.Long("AnimationDuration", duration);
            io.Long("AnimationFrames", frameBound);
            const uint8_t p = TileNumber("Tile");
            if (frameBound < 0)
                Refuse("AnimationFrames", QStringLiteral("invalid upper bound %1").arg(frameBound));
            io.stream.RequireCount(frameBound, 1, "animation frames");
            // Stored as the new number plus one, so that a move to tile 0 gives 1 and differs from
            // 0. Entry 0 naming tile 5 sets copy[0].Relocation to 6.
            if (size_t(p) != e) copy[e].Relocation = uint8_t(p + 1);
            Tile& tile = set.Tiles[p];
            tile = copy[e];
            tile.Relocation = copy[p].Relocation;
            tile.AnimationDuration = duration;
            tile.AnimationFrames.clear();
            // The file leaves out the first frame, which is the tile itself. With p = 10, a bound
            // of 3 and the bytes 11, 12, 13 the list becomes 10, 11, 12, 13; a bound of 0 leaves
            // the tile without animation.
            if (frameBound > 0) {
                tile.AnimationFrames.assign(size_t(frameBound) + 1, p);
                for (int32_t i = 1; i <= frameBound; ++i) io.Byte("AnimationFrames", tile.AnimationFrames[size_t(i)]);
            }
        });
        // With Flags 0 the tiles keep their stored places and take from the table only the
        // Relocation noted in the copy. The entries still had to be read, because more of the file
        // follows them.
        if (set.Flags == 0) set.Tiles = copy;
    }

    // Before 100356 the terraformation pictures followed as a table.
    void ReadTerraformationTable(TileSet& set) {
        int32_t upperBound = 0;
        io.Long("TerraformationTable", upperBound);
        // Only -1 stands for an empty table here, while the animation table takes any negative
        // number as empty.
        if (upperBound < -1) Refuse("TerraformationTable", QStringLiteral("invalid upper bound %1").arg(upperBound));
        io.stream.RequireCount(int64_t(upperBound) + 1, MinTerraformationEntryBytes, "terraformation entries");
        io.Repeat("TerraformationTable", "terraformation entry", size_t(upperBound + 1), [&](size_t) {
            int32_t byteCount = 0;
            io.Long("Picture", byteCount);
            TerraformationGraphic graphic;
            // An entry without a picture still carries its tile number and unused values, so these
            // are read below in either case to stay in step with the file.
            if (byteCount != 0) {
                io.stream.ReadArray(graphic.Graphic.tgPicture, byteCount, "picture bytes");
                graphic.Graphic.tgKind = calvix::GraphicPicture;
            }
            const uint8_t p = TileNumber("Tile");
            io.Skip("Unused", 4 + 1);
            if (byteCount != 0) {
                graphic.Style = 2;
                graphic.NeighbourSet = -1;
                // Replaces the list instead of adding to it, so if two entries name the same tile
                // the later one wins.
                set.Tiles[p].TerraformationGraphics.assign(1, std::move(graphic));
            }
        });
    }

    // The editor's and the test-play engine's step for files older than
    // 100557: each 256-pixel terraformation sheet becomes 128 x 128 pictures
    // in the present arrangement, one per animation frame.
    void RebuildTerraformationPictures(TileSet& set) {
        io.Repeat("Tiles", "tile", TilesPerSet, [&](size_t k) {
            Tile& tile = set.Tiles[k];
            if (tile.TerraformationGraphics.empty() ||
                tile.TerraformationGraphics[0].Graphic.tgKind != calvix::GraphicPicture)
                return;
            set.Changed = true;
            const ImagePtr sheet = images_->GraphicToBitmap(tile.TerraformationGraphics[0].Graphic);
            if (!sheet) return;
            int32_t width = 0;
            int32_t height = 0;
            images_->GetBitmapSize(*sheet, width, height);
            // One side of 256 is enough to go on. The test also passes over pictures that this
            // loop has already put on a later tile, since those are 128 x 128.
            if (width != 256 && height != 256) return;
            // The index of the last frame, or -1 for a tile that is not animated.
            const int32_t a = UpperBoundOf(tile.AnimationFrames);
            for (int32_t f = 0; f <= 7; ++f) {
                // Frame 0 is built even without an animation; the others only as far as the list
                // goes, and never beyond eight.
                if (f >= 1 && f > a) continue;
                // Spreads the frames over the 16 blocks of the sheet, which stand in two rows of
                // eight, each block 32 wide and 128 high. With four frames (a = 3) n is 0, 4, 8
                // and 12: frame 1 starts at (128, 0) and frame 2 at (0, 128).
                const int32_t n = a >= 0 ? RoundHalfEven(double(f) / double(a + 1) * 16) : 0;
                const int32_t x0 = (n % 8) * 32;
                const int32_t y0 = (n / 8) * 128;
                const ImagePtr piece = images_->NewBitmap(128, 128, 24, Magenta);
                for (const PieceCopy& copy : TerraformationPieces)
                    images_->PasteBitmapRect(*piece, *sheet, copy.x, copy.y, x0 + copy.sourceX, y0 + copy.sourceY,
                                             copy.width, copy.height);
                TerraformationGraphic rebuilt;
                rebuilt.Graphic = images_->EncodeGraphicPicture(*piece);
                rebuilt.Style = 2;
                rebuilt.NeighbourSet = -1;
                // Without animation the new picture replaces the sheet in its own entry. With
                // animation each frame's picture goes to the tile shown in that frame; the sheet
                // is already decoded, so overwriting the list of tile k itself does no harm.
                if (a < 0) {
                    TerraformationGraphic& first = tile.TerraformationGraphics[0];
                    first.Graphic = std::move(rebuilt.Graphic);
                    first.Style = 2;
                    first.NeighbourSet = -1;
                } else {
                    const uint8_t target = tile.AnimationFrames[size_t(f)];
                    // Frame numbers are read as plain bytes without a range check, so they are
                    // tested here before one is used as an index.
                    if (target > LastTile)
                        Refuse("AnimationFrames",
                               QStringLiteral("Tile number %1 is not one of the 64 tiles.").arg(target));
                    set.Tiles[target].TerraformationGraphics.assign(1, std::move(rebuilt));
                }
            }
        });
    }

    Io& io;
    int32_t type_;
    ImageOperations* images_;
};

// The callers index TileSets with the type cast to size_t, where a negative type would become a
// huge index, so this has to run first.
void CheckType(int32_t tileSetType) {
    if (tileSetType < 0 || tileSetType >= TileSetTypeCount)
        Fail(QStringLiteral("Tile-set type %1 does not exist.").arg(tileSetType));
}

}  // namespace

template <FieldWalker Io>
void DescribeTileSet(Io& io, Rec<Io, TileSet>& set, int32_t tileSetType) {
    // Passes no image operations, so a reader used through this function leaves old terraformation
    // sheets as they are stored.
    TileSetWalk<Io>(io, tileSetType).Describe(set);
}

// The template is defined in this source file, so other sources can link only to the walkers
// instantiated here; a new walker needs a line of its own.
template void DescribeTileSet<FieldWriter>(FieldWriter&, const TileSet&, int32_t);
template void DescribeTileSet<FieldReader>(FieldReader&, TileSet&, int32_t);
template void DescribeTileSet<FieldPrinter>(FieldPrinter&, const TileSet&, int32_t);

TileSetRead ReadTileSetRecord(const Bytes& bytes, int32_t tileSetType, TileSet start, const QString& fileName,
                              ImageOperations* images) {
    CheckType(tileSetType);
    FileReader file(bytes, fileName);
    TileSetWalk<FieldReader> walk(file.reader, tileSetType, images);
    // start is the function's own value and is filled in place: fields that an old file neither
    // stores nor has a default for keep what the caller passed in.
    file.reader.Record("tile set", [&] { walk.Describe(start); });
    return {std::move(start), file.Version(), walk.maxWidth, walk.maxHeight};
}

Bytes BuildTileSetFile(const TileSet& set, int32_t tileSetType) {
    CheckType(tileSetType);
    return BuildFile(65536, [&](FieldWriter& io) { DescribeTileSet(io, set, tileSetType); });
}

void WriteTileSetFile(const QString& path, int32_t tileSetType, int32_t index) {
    CheckType(tileSetType);
    // The bytes are complete before SaveFileAtomic is called, so a set that fails to build never
    // reaches the file.
    SaveFileAtomic(path, BuildTileSetFile(Element(TileSets[size_t(tileSetType)], index), tileSetType));
}

void ReadTileSet(const Bytes& bytes, int32_t tileSetType, int32_t position, const QString& fileName) {
    CheckType(tileSetType);
    TileSet& element = Element(TileSets[size_t(tileSetType)], position);
    // Read into a copy, so that a failed read leaves the element as it was.
    TileSetRead read = ReadTileSetRecord(bytes, tileSetType, element, fileName);
    element = std::move(read.set);
    // The maxima only ever rise, and only after the read has succeeded; replacing a set by one
    // with smaller graphics does not lower them.
    MaxTileWidth = std::max(MaxTileWidth, read.maxTileWidth);
    MaxTileHeight = std::max(MaxTileHeight, read.maxTileHeight);
}

QString PrintTileSetFile(const Bytes& bytes, int32_t tileSetType, const QString& fileName) {
    // Starts from a default set and passes no image operations, so the output shows the pictures
    // as stored. Values from older layouts still appear in their converted form, because the
    // printer walks the finished set and not the bytes.
    const TileSetRead read = ReadTileSetRecord(bytes, tileSetType, TileSet{}, fileName, nullptr);
    return PrintFile(read.version, [&](FieldPrinter& io) { DescribeTileSet(io, read.set, tileSetType); });
}

}  // namespace tk
