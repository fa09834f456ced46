#pragma once

// The editor's small picture procedures on FreeImage bitmaps: measuring,
// cutting a tile out of a tile sheet, replacing one colour, the pictures
// built into the program, making, pasting, cropping, padding and fitting a
// bitmap into a box. Colours are ARGB, alpha in the top byte (in memory
// FreeImage keeps blue, green, red, alpha). A procedure that takes a Bitmap
// by value consumes it; one that takes a FIBITMAP* leaves it to the caller.

#include "editor/imaging/bitmap.h"

#include <QString>

#include <cstdint>

namespace tk {

// Opaque magenta: the pixels to be transparent in the editor's pictures.
inline constexpr uint32_t ColorKey = 0xFFFF00FFu;
// Magenta as the RGB colour of a canvas grown at another depth than 32 bits.
inline constexpr uint32_t ColorKeyRgb = 0x00FF00FFu;

void GetBitmapSize(FIBITMAP* bitmap, int32_t& width, int32_t& height);

// Tile n (0 to 63) of the picture of TileSets[type][index], a new 32 x 32
// bitmap from (n mod 8, n \ 8) x 32; null when the sheet is no picture or
// the tile lies beyond it.
// Raises the subscript error for a type or index outside the lists.
Bitmap ExtractTile(int32_t tileSetType, int32_t tileSetIndex, uint8_t tile);

// The pixels as a new 32-bit bitmap, from any depth or pixel type FreeImage
// decodes (16 bits a channel included); null when it cannot convert them.
Bitmap ConvertTo32Bits(FIBITMAP* bitmap);

// Converts the bitmap to 32 bits when it has another depth, then every
// pixel whose four channels equal the colour to find becomes the colour to put.
void ReplaceBitmapColor(Bitmap& bitmap, uint32_t find, uint32_t put);

// A picture built into the program ("FOLDER" of type "CUSTOM", the genre
// pictures of type "GENRE"), decoded; null when there is none of that name
// and type. The pictures are linked into the editor's widget library.
Bitmap LoadResourceBitmap(const QString& name, const QString& type);

// A bitmap of the size and depth (24 or 32 bits) with every pixel the
// colour. Raises for another depth or a size beyond the decoder's limits.
Bitmap NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t fill);

// Copies the source rectangle to (x, y) of the destination, unblended.
void PasteBitmapRect(FIBITMAP* destination, FIBITMAP* source, int32_t x, int32_t y, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height);

// The top-left width x height of the bitmap, its canvas grown at the right
// and bottom where the size is larger: transparent black in a 32-bit bitmap
// grown in both directions, magenta otherwise. Raises for a size beyond the
// decoder's limits.
Bitmap SetBitmapCanvas(FIBITMAP* bitmap, int32_t width, int32_t height);
// The bitmap with the four margins added: transparent black in a 32-bit
// bitmap, magenta at another depth.
Bitmap PadBitmap(FIBITMAP* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom);
// A 32-bit bitmap of exactly the box's size: the colour key replaced, the
// picture scaled to the box (its aspect kept when asked; sharp when
// enlarged, smooth when shrunk) and centred on a transparent canvas.
Bitmap FitBitmap(Bitmap bitmap, int32_t boxWidth, int32_t boxHeight, bool keepAspect, uint32_t keyReplacement);

}  // namespace tk
