#pragma once

// The demo game's art, every picture drawn by our own code from fixed seeds:
// the same bytes on every run and every machine. Pictures are the encoded
// bytes the resource files store (calvix::Graphic).

#include "engine/base/types.h"
#include "engine/model/resource_records.h"

#include <cstdint>

namespace tk::demo {

// Tile numbers of the ground set (tile k at column k mod 8, row k div 8).
inline constexpr uint8_t GrassTile = 0;
inline constexpr uint8_t PathTile = 1;
// The water tile; its auto-tile pieces follow it in the set.
inline constexpr uint8_t WaterTile = 8;
// Tile numbers of the wall set.
inline constexpr uint8_t WallTile = 0;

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
    // icons), as the package stores them.
    Bytes windowSkin;
    Bytes windowIcons;
    // The game's title picture and its window icon (an .ico file's bytes).
    Graphic logo;
    Bytes gameIcon;
};

// Draws all of it; deterministic.
DemoArt DrawDemoArt();

}  // namespace tk::demo
