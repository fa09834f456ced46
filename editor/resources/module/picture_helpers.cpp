/*
 * Cuts, pads, scales, recolours and creates FreeImage bitmaps for the editor, and loads its
 * built-in pictures. Most functions hand back a new bitmap and leave their input alone;
 * ReplaceBitmapColor and PasteBitmapRect change a bitmap in place. An absent bitmap gives an empty
 * result in the functions that test for one, while a failed copy, enlargement or scaling ends in
 * Fail. FitBitmap builds on the others: it recolours, scales, then pads to the box.
 */
#include "editor/resources/module/picture_helpers.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/resources/module/graphic_previews.h"
#include "engine/base/error.h"
#include "engine/model/resources.h"
#include "engine/script/value_ops.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>

namespace tk {

namespace {

constexpr int32_t TileSide = 32;
constexpr int32_t TilesPerRow = 8;

// Takes 0xAARRGGBB, so 0x00FF00FF is magenta with an alpha of 0.
RGBQUAD QuadOf(uint32_t argb) {
    RGBQUAD quad;
    quad.rgbBlue = BYTE(argb);
    quad.rgbGreen = BYTE(argb >> 8);
    quad.rgbRed = BYTE(argb >> 16);
    quad.rgbReserved = BYTE(argb >> 24);
    return quad;
}

// The new area of a grown canvas: transparent black in a 32-bit bitmap,
// magenta at any other depth.
struct CanvasFill {
    RGBQUAD colour;
    // Tells FreeImage whether the colour's fourth byte is an alpha value or is to be ignored.
    int options;
};

CanvasFill FillFor(FIBITMAP* bitmap) {
    if (FreeImage_GetBPP(bitmap) == 32) return {QuadOf(0), FI_COLOR_IS_RGBA_COLOR};
    return {QuadOf(ColorKeyRgb), FI_COLOR_IS_RGB_COLOR};
}

Bitmap Copied(FIBITMAP* bitmap, int32_t width, int32_t height) {
    // FreeImage_Copy takes the right and bottom edges as the first pixel outside, so from (0, 0)
    // they equal the width and height.
    Bitmap copy(FreeImage_Copy(bitmap, 0, 0, width, height));
    if (!copy) Fail(QStringLiteral("Could not copy a part of an image."));
    return copy;
}

Bitmap Enlarged(FIBITMAP* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom, const CanvasFill& fill) {
    // Added up in 64 bits, so that large margins cannot overflow before the size is checked.
    CheckPictureSize(int64_t(FreeImage_GetWidth(bitmap)) + left + right,
                     int64_t(FreeImage_GetHeight(bitmap)) + top + bottom);
    Bitmap enlarged(FreeImage_EnlargeCanvas(bitmap, left, top, right, bottom, &fill.colour, fill.options));
    if (!enlarged) Fail(QStringLiteral("Could not enlarge an image."));
    return enlarged;
}

// The program's pictures by the type they are kept as; each is the file
// of its name in the program's resources.
struct ProgramResource {
    const char16_t* type;
    const char16_t* name;
};
// LoadResourceBitmap serves only these pairs. Name and type must both match, in the same case:
// TICK is found as BITMAP but not as CUSTOM.
constexpr std::array<ProgramResource, 14> ProgramResources{{
    {u"CUSTOM", u"FOLDER"},
    {u"CUSTOM", u"NODE"},
    {u"CUSTOM", u"SCRIPTBG"},
    {u"CUSTOM", u"SCRIPTBORDER"},
    {u"BITMAP", u"TICK"},
    {u"BITMAP", u"ROTATION"},
    {u"BITMAP", u"ARROW"},
    {u"BITMAP", u"LIGHT"},
    {u"BITMAP", u"SOUND"},
    {u"BITMAP", u"SPAWN"},
    {u"GENRE", u"BLANK"},
    {u"GENRE", u"PLATFORMER"},
    {u"GENRE", u"RPGINDIE"},
    {u"GENRE", u"RPGPRO"},
}};

bool IsProgramResource(const QString& name, const QString& type) {
    return std::any_of(ProgramResources.begin(), ProgramResources.end(), [&](const ProgramResource& entry) {
        return name == QStringView(entry.name) && type == QStringView(entry.type);
    });
}

}  // namespace

void GetBitmapSize(FIBITMAP* bitmap, int32_t& width, int32_t& height) {
    width = int32_t(FreeImage_GetWidth(bitmap));
    height = int32_t(FreeImage_GetHeight(bitmap));
}

Bitmap ExtractTile(int32_t tileSetType, int32_t tileSetIndex, uint8_t tile) {
    // Bad indexes raise the script error for a subscript, whereas a tile set without a picture
    // just gives an empty bitmap.
    if (tileSetType < 0 || tileSetType >= TileSetTypeCount) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    const std::vector<TileSet>& sets = TileSets[size_t(tileSetType)];
    if (tileSetIndex < 0 || size_t(tileSetIndex) >= sets.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    const Bitmap sheet = GraphicToBitmap(sets[size_t(tileSetIndex)].Picture);
    if (!sheet) return {};
    // Tiles run in rows of eight: tile 10 is column 2 of row 1, at (64, 32).
    const int left = tile % TilesPerRow * TileSide, top = tile / TilesPerRow * TileSide;
    // Null for a tile beyond the sheet.
    return Bitmap(FreeImage_Copy(sheet.get(), left, top, left + TileSide, top + TileSide));
}

Bitmap ConvertTo32Bits(FIBITMAP* bitmap) {
    if (bitmap == nullptr) return {};
    Bitmap converted(FreeImage_ConvertTo32Bits(bitmap));
    // An ordinary bitmap that fails gets no second try, since the step below only helps with other
    // pixel types.
    if (converted || FreeImage_GetImageType(bitmap) == FIT_BITMAP) return converted;
    // A picture of 16 bits of grey decodes to a pixel type the conversion does not take.
    const Bitmap standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
    return standard ? Bitmap(FreeImage_ConvertTo32Bits(standard.get())) : Bitmap();
}

void ReplaceBitmapColor(Bitmap& bitmap, uint32_t find, uint32_t put) {
    if (!bitmap) return;
    // Alpha takes part in the match below, so the pixels need four channels first. The caller's
    // bitmap is then replaced by the converted one.
    if (bitmap.BitsPerPixel() != 32 || FreeImage_GetImageType(bitmap.get()) != FIT_BITMAP) {
        bitmap = ConvertTo32Bits(bitmap.get());
        if (!bitmap) Fail(QStringLiteral("Could not convert an image to 32 bits per pixel."));
    }
    RGBQUAD from = QuadOf(find), to = QuadOf(put);
    // One pair of colours; the two FALSE arguments mean that alpha must match too and that the
    // colours are not also exchanged the other way.
    FreeImage_ApplyColorMapping(bitmap.get(), &from, &to, 1, FALSE, FALSE);
}

Bitmap LoadResourceBitmap(const QString& name, const QString& type) {
    // Checked before the name becomes part of a path, so a name outside the table opens no file.
    if (!IsProgramResource(name, type)) return {};
    // The first file that opens decides: the .bmp is tried only when there is no .png, not when
    // the .png fails to decode.
    for (const char* extension : {".png", ".bmp"}) {
        QFile file(QStringLiteral(":/tessark/") + name + QLatin1String(extension));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        return DecodePicture(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    return {};
}

Bitmap NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t fill) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        Fail(QStringLiteral("Images of %1 bits per pixel cannot be made.").arg(bitsPerPixel));
    CheckPictureSize(width, height);
    Bitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                     FI_RGBA_BLUE_MASK));
    if (!bitmap) Fail(QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(width).arg(height));
    const RGBQUAD colour = QuadOf(fill);
    // A pixel is the first 3 or 4 bytes of the quad, so 24 bits simply leave out the alpha.
    const unsigned bytes = unsigned(bitsPerPixel / 8);
    // Pixel by pixel: FreeImage's own fill blends or drops a 32-bit colour's alpha.
    for (int32_t y = 0; y < height; ++y) {
        // Fetched for each row, because rows are padded and do not follow each other directly.
        // FreeImage counts them from the bottom, which makes no difference to an even fill.
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), y);
        for (int32_t x = 0; x < width; ++x) std::copy_n(reinterpret_cast<const BYTE*>(&colour), bytes, line + x * bytes);
    }
    return bitmap;
}

void PasteBitmapRect(FIBITMAP* destination, FIBITMAP* source, int32_t x, int32_t y, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height) {
    // An empty rectangle is no error; one that reaches outside the source or the destination fails
    // below.
    if (width <= 0 || height <= 0) return;
    const Bitmap piece(FreeImage_Copy(source, sourceX, sourceY, int(int64_t(sourceX) + width),
                                      int(int64_t(sourceY) + height)));
    // 256: the pixels replace the destination's, alpha and all.
    if (!piece || !FreeImage_Paste(destination, piece.get(), x, y, 256))
        Fail(QStringLiteral("Could not copy a part of an image."));
}

Bitmap SetBitmapCanvas(FIBITMAP* bitmap, int32_t width, int32_t height) {
    if (bitmap == nullptr) return {};
    CheckPictureSize(width, height);
    int32_t imageWidth = 0, imageHeight = 0;
    GetBitmapSize(bitmap, imageWidth, imageHeight);
    // The same size also ends here, so the caller gets a bitmap of its own even when nothing
    // changes. The picture keeps its top-left corner in every case.
    if (width <= imageWidth && height <= imageHeight) return Copied(bitmap, width, height);
    if (width >= imageWidth && height >= imageHeight)
        return Enlarged(bitmap, 0, 0, width - imageWidth, height - imageHeight, FillFor(bitmap));
    // Cut in one direction, grown in the other: magenta whatever the depth.
    const CanvasFill magenta{QuadOf(ColorKeyRgb), FI_COLOR_IS_RGB_COLOR};
    // Cut first, then grown: 100 x 50 set to 60 x 80 becomes 60 x 50 and then gets 30 rows at the
    // bottom. The cut copy lives until the end of the statement, long enough for Enlarged to read
    // it.
    if (width < imageWidth)
        return Enlarged(Copied(bitmap, width, imageHeight).get(), 0, 0, 0, height - imageHeight, magenta);
    return Enlarged(Copied(bitmap, imageWidth, height).get(), 0, 0, width - imageWidth, 0, magenta);
}

Bitmap PadBitmap(FIBITMAP* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (bitmap == nullptr) return {};
    return Enlarged(bitmap, left, top, right, bottom, FillFor(bitmap));
}

Bitmap FitBitmap(Bitmap bitmap, int32_t boxWidth, int32_t boxHeight, bool keepAspect, uint32_t keyReplacement) {
    if (!bitmap) return {};
    CheckPictureSize(boxWidth, boxHeight);
    // Before scaling, since a smoothing filter would mix the key colour into its neighbours and it
    // would no longer match. This also makes the bitmap 32 bits deep, which the transparent border
    // at the end relies on.
    ReplaceBitmapColor(bitmap, ColorKey, keyReplacement);
    const int32_t imageWidth = bitmap.Width(), imageHeight = bitmap.Height();
    float width = float(boxWidth), height = float(boxHeight);
    if (keepAspect) {
        // The side that limits the scale fills the box and the other follows. A picture of 200 x
        // 100 in a box of 50 x 50 has 1 < 2, so the width stays 50 and the height becomes 25.
        if (float(boxWidth) / float(boxHeight) < float(imageWidth) / float(imageHeight))
            height = float(imageHeight) / float(imageWidth) * float(boxWidth);
        else
            width = float(imageWidth) / float(imageHeight) * float(boxHeight);
    }
    // Halves to even; a side of a very long picture keeps at least a pixel.
    const auto whole = [](float side) { return std::max<int32_t>(1, int32_t(std::nearbyint(side))); };
    const int32_t scaledWidth = whole(width), scaledHeight = whole(height);
    if (scaledWidth != imageWidth || scaledHeight != imageHeight) {
        // Enlarged pixels stay sharp.
        const FREE_IMAGE_FILTER filter =
            width >= float(imageWidth) || height >= float(imageHeight) ? FILTER_BOX : FILTER_BSPLINE;
        bitmap = Bitmap(FreeImage_Rescale(bitmap.get(), scaledWidth, scaledHeight, filter));
        if (!bitmap) Fail(QStringLiteral("Could not scale an image."));
    }
    if (scaledWidth == boxWidth && scaledHeight == boxHeight) return bitmap;
    // Centred, with an odd pixel going to the right or bottom: 25 rows in a box of 50 leave 12
    // above and 13 below.
    const int32_t left = (boxWidth - scaledWidth) / 2, top = (boxHeight - scaledHeight) / 2;
    return Enlarged(bitmap.get(), left, top, boxWidth - scaledWidth - left, boxHeight - scaledHeight - top,
                    {QuadOf(0), FI_COLOR_IS_RGBA_COLOR});
}

}  // namespace tk
