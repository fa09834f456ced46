#pragma once

// The demo game's art, every picture drawn by our own code from fixed seeds:
// the same bytes on every run and every machine. Pictures are the encoded
// bytes the resource files store (calvix::Graphic): PNG, and the two system
// pictures as 32-bit BMP with alpha.

#include "engine/base/types.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <cstdint>

namespace tk::demo {

// The identifiers of the art's records: every byte fixed, never a single
// byte repeated (that form marks records of old files).
constexpr UniqueId ArtId(uint8_t record) {
    return UniqueId{{0xD3, 0x30, 'a', 'r', 't', record, 0x44, 0x45, 0x4D, 0x4F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}};
}
inline constexpr UniqueId GroundTileSetId = ArtId(1);
inline constexpr UniqueId WallTileSetId = ArtId(2);
inline constexpr UniqueId HeroSpriteSetId = ArtId(3);
inline constexpr UniqueId VillagerSpriteSetId = ArtId(4);
inline constexpr UniqueId DoorSetId = ArtId(5);
inline constexpr UniqueId SparkleEffectId = ArtId(6);
inline constexpr UniqueId FontId = ArtId(7);

// Both tile sets are of type FloorsAndWalls.
// Tile numbers of the ground set (tile k at column k mod 8, row k div 8).
inline constexpr uint8_t GrassTile = 0;
inline constexpr uint8_t PathTile = 1;
// Grass with a few flowers, to break up large lawns.
inline constexpr uint8_t FlowerTile = 2;
// The water tile; its auto-tile pieces (one picture for any neighbour)
// draw a sandy bank wherever it meets another tile. It does not sink what
// stands in it (Submersion 0): the maps keep the player out with walls or
// blocking boxes.
inline constexpr uint8_t WaterTile = 8;
// Tile numbers of the wall set.
inline constexpr uint8_t WallTile = 0;
// A timber wall, for houses.
inline constexpr uint8_t TimberWallTile = 1;

// The figures' frames: 32 x 48 pixels, the feet at the bottom; the body
// collides as the box x -12..12, y -8..16, z 0..48 about the actor.
inline constexpr int32_t FigureWidth = 32;
inline constexpr int32_t FigureHeight = 48;
// The poses drawn: walking (0) has WalkFrames frames, idle (9) IdleFrames;
// every other standard pose shows the idle frames.
inline constexpr int32_t WalkPose = 0;
inline constexpr int32_t IdlePose = 9;
inline constexpr int32_t WalkFrames = 4;
inline constexpr int32_t IdleFrames = 2;

// The door set's cells (Door.TileX, Door.TileY): a closed wooden door and
// the open doorway (dark, the leaf folded back).
inline constexpr int32_t DoorClosedColumn = 0;
inline constexpr int32_t DoorOpenColumn = 1;
inline constexpr int32_t DoorRow = 0;

// The pick-up's icon: a red crystal, 48 x 48 (an item's PickUpSize).
inline constexpr int32_t PickupIconSize = 48;

struct DemoArt {
    // Grass, path, water with its auto-tile pieces.
    TileSet ground;
    // A wall set (Flags bit 0).
    TileSet walls;
    // One walking character: eight directions, an idle and a walk pose.
    SpriteSet hero;
    // The character who asks the question: the same figure, other colours.
    SpriteSet villager;
    DoorSet door;
    // The pick-up's icon (a picture of the item).
    Graphic pickupIcon;
    // A small effect shown when the pick-up is taken.
    Effect sparkle;
    // A bitmap font drawn from dot patterns: letters, digits, punctuation.
    Font font;
    // The system pictures the message boxes draw from (window skin and its
    // icons), as the package stores them: s0.bmp and s1.bmp.
    Bytes windowSkin;
    Bytes windowIcons;
    // The game's title picture (512 x 256) and its window icon (an .ico
    // file's bytes: 32 x 32 and 16 x 16, 32-bit).
    Graphic logo;
    Bytes gameIcon;
    // The same icon's 32 x 32 picture, as the game settings hold it.
    Graphic gameIconPicture;
};

// Draws all of it; deterministic.
DemoArt DrawDemoArt();

// True when the font has a glyph for every character of the text (the line
// break "¶" needs none).
bool FontCovers(const Font& font, const QString& text);

}  // namespace tk::demo
