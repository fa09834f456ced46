#pragma once

// A Graphic turned into pixels and back: the picture decoded or the model
// rendered into a bitmap, painted fitted into a picture box over a
// checkerboard, made into a picture for image lists and windows, and a
// bitmap stored back as a PNG picture. Pictures shown by windows are
// QImages; the pixels worked on are FreeImage bitmaps.

#include "editor/imaging/bitmap.h"

#include <calvix/records.h>

#include <QImage>

#include <cstdint>

namespace tk {

using calvix::Graphic;

// A new bitmap of the Graphic: the picture decoded (within the decoder's
// limits), the model rendered at 32 x 32 over the colour key; null for an
// empty Graphic, another kind, bytes that are no picture or no device to
// render with.
Bitmap GraphicToBitmap(const Graphic& graphic);

// What a picture box of the size shows of the Graphic: a 32-bit picture of
// exactly the box's size, the Graphic fitted into it over the checkerboard;
// a null image (the box stays empty) when the Graphic gives no bitmap.
QImage PaintGraphic(const Graphic& graphic, int32_t boxWidth, int32_t boxHeight, bool keepAspect);
// Fills the picture with the 16-pixel checkerboard of transparent areas.
void DrawCheckerboard(QImage& box);
// The two squares' colours (RGB): where the column's and the row's parities differ, and elsewhere.
inline constexpr uint32_t CheckerboardColor1 = 0xFF404080u;
inline constexpr uint32_t CheckerboardColor2 = 0xFF303060u;

// The Graphic as a picture; null for an empty Graphic or one that gives no bitmap.
QImage GraphicToPicture(const Graphic& graphic);
// The picture's size in pixels; 0 and 0 for a null picture.
void GetGraphicSize(const QImage& picture, int32_t& width, int32_t& height);

// A picture Graphic holding the bitmap as PNG at the best compression; an
// empty Graphic for a null bitmap. The first consumes the bitmap, the
// second leaves it to the caller.
Graphic EncodeGraphicPicture(Bitmap bitmap);
Graphic EncodeGraphicPicture(FIBITMAP* bitmap);
// A picture Graphic of the picture's pixels as 24-bit PNG, or with the
// colour key made fully transparent (32-bit) when asked; an empty Graphic
// for a null picture.
Graphic PictureToGraphic(const QImage& picture, bool keyTransparent);

// Empties the Graphic: no picture, no model, no textures, kind none; the
// library's mesh and the texture objects made for it are released.
void ClearGraphic(Graphic& graphic);

// The conversions between the two: a bitmap of any depth becomes a 32-bit
// ARGB picture, top line first; a picture becomes a 32-bit bitmap (null for
// a null picture).
QImage BitmapToImage(FIBITMAP* bitmap);
Bitmap ImageToBitmap(const QImage& image);

}  // namespace tk
