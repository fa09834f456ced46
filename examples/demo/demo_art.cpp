/*
 * Gathers every picture and record of the demo into one DemoArt, calling the separate drawing
 * functions and encoding the canvases they return in the form each field needs. The steps share no
 * state.
 */
#include "examples/demo/demo_art.h"

#include "examples/demo/art_canvas.h"
#include "examples/demo/art_font.h"
#include "examples/demo/art_skin.h"
#include "examples/demo/art_sprites.h"
#include "examples/demo/art_tiles.h"

namespace tk::demo {

namespace {

// Colours in the order of FigureLook: skin, hair, shirt, trousers, shoes.
constexpr FigureLook HeroLook{Rgb(240, 196, 156), Rgb(92, 56, 30), Rgb(52, 92, 196), Rgb(110, 78, 50),
                              Rgb(60, 40, 28)};
constexpr FigureLook VillagerLook{Rgb(222, 172, 128), Rgb(200, 200, 204), Rgb(70, 140, 72), Rgb(96, 96, 110),
                                  Rgb(40, 36, 34)};

}  // namespace

DemoArt DrawDemoArt() {
    DemoArt art;
    art.ground = DrawGroundTiles();
    art.walls = DrawWallTiles();
    art.hero = DrawFigure(HeroLook, HeroSpriteSetId, QStringLiteral("Hero"));
    art.villager = DrawFigure(VillagerLook, VillagerSpriteSetId, QStringLiteral("Villager"));
    art.door = DrawDoorSet();
    art.pickupIcon = PictureOf(DrawCrystal(PickupIconSize));
    art.sparkle = DrawSparkle();
    art.font = DrawFont();
    art.windowSkin = EncodeBmp(DrawWindowSkin());
    art.windowIcons = EncodeBmp(DrawWindowIcons());
    art.logo = PictureOf(DrawLogo());
    // Each size is drawn afresh from scaled points, not shrunk from the larger picture.
    art.gameIcon = EncodeIcon({DrawCrystal(32), DrawCrystal(16)});
    // Must use the same drawing and size as the icon's first image to match it.
    art.gameIconPicture = PictureOf(DrawCrystal(32));
    return art;
}

}  // namespace tk::demo
