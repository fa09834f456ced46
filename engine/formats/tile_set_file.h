#pragma once

// Tile-set files (<n>.qt0, .qt1, .qt2 by TileSetType): one TileSet, the
// picture of its 64 tiles and the settings of each tile. The reader accepts
// every older layout and converts it; the editor's and the test-play
// engine's readers also rebuild the terraformation pictures of files older
// than 100557 through the image operations (engine/io/image_operations.h).

#include "engine/formats/fields.h"
#include "engine/io/image_operations.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

template <FieldWalker Io>
void DescribeTileSet(Io& io, Rec<Io, TileSet>& set, int32_t tileSetType);

// The bytes of the file of the set; references resolve against the tile
// sets of the same type.
Bytes BuildTileSetFile(const TileSet& set, int32_t tileSetType);

// Writes TileSets(tileSetType)(index) through a temporary file renamed over
// the old one: a failed save leaves the old file as it was.
void WriteTileSetFile(const QString& path, int32_t tileSetType, int32_t index);

// A tile-set file read as a value: the set, the file's version and the
// largest tile graphic the file stores (0 x 0 before 100591).
struct TileSetRead {
    TileSet set;
    int32_t version = 0;
    int32_t maxTileWidth = 0;
    int32_t maxTileHeight = 0;
};

// Reads a tile-set file over start (what an older file does not store keeps
// start's value), rebuilding the terraformation pictures of files older than
// 100557 with images when it is not null; touches no global list. Fails as
// ReadTileSet does, and for a tile-set type that does not exist.
TileSetRead ReadTileSetRecord(const Bytes& bytes, int32_t tileSetType, TileSet start = {},
                              const QString& fileName = {}, ImageOperations* images = ReaderImageOperations());

// Reads a tile-set file into TileSets(tileSetType)(position), which must
// exist, and raises MaxTileWidth and MaxTileHeight to its largest tile
// graphic. A file newer than FormatVersion is refused with "Resource is too
// new for this version of Tessark."; a tile number above 63 in the old
// tables fails. Every failure names the file, the record and the field and
// leaves the element (and the two maxima) as they were.
void ReadTileSet(const Bytes& bytes, int32_t tileSetType, int32_t position, const QString& fileName = {});

// The file as JSON, as the reader of the player sees it (no pictures are
// rebuilt); fails as ReadTileSet does.
QString PrintTileSetFile(const Bytes& bytes, int32_t tileSetType, const QString& fileName);

}  // namespace tk
