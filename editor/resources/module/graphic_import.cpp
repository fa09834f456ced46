/*
 * Turns a picture file, a model file or a pasted bitmap into a Graphic, building the result in a
 * local object and moving it into the caller's as the last step. ReplaceGraphic asks for a file
 * and passes it to ImportGraphicFile, which takes either the model path, without a size check, or
 * the picture path. Pictures are decoded first, because the size rules need their width and
 * height, and encoded for storage after the rules have passed. An Error thrown on the way is
 * caught here and becomes a message and a false result.
 */
#include "editor/resources/module/graphic_import.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/project/editor_options.h"
#include "editor/project/file_copies.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/graphic_previews.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"

#include <calvix/calvix.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <array>

namespace tk {

namespace {

// Serves both as the hard limit and as the top of the power-of-two range; the message texts below
// spell out 2048 themselves and must change with it.
constexpr int32_t MaxSide = 2048;

void ShowNotLoaded(ResourceActionWindows& windows, const QString& sourceName) {
    windows.ShowMessage(MessageIcon::Information, QStringLiteral("Read Error"),
                        sourceName + QStringLiteral(" provided could not be properly opened."));
}

QString SizeText(int32_t width, int32_t height) { return QStringLiteral("%1x%2").arg(width).arg(height); }

// A power of two has a single bit set, so 256 & 255 is 0, while 96 & 95 is 64. The lower bound of
// 2 keeps out 1, which would pass the bit test, as well as 0 and negative sides.
bool IsPowerOfTwoSide(int32_t side) { return side >= 2 && side <= MaxSide && (side & (side - 1)) == 0; }

// The box's size rules for a picture of the size; false (after the message
// or a No to the question) when it is not to be stored.
bool PassesSizeRules(ResourceActionWindows& windows, const QString& sourceName, int32_t width, int32_t height,
                     int32_t requiredWidth, int32_t requiredHeight, int32_t flags) {
    // One non-zero side is enough to demand an exact match of both, so callers give both sides or
    // leave both at 0.
    const bool sizeRequired = requiredWidth != 0 || requiredHeight != 0;
    if (sizeRequired && (width != requiredWidth || height != requiredHeight)) {
        windows.ShowMessage(MessageIcon::Information, QStringLiteral("Size Error"),
                            sourceName + QStringLiteral(" has the wrong dimensions.\r\n\r\nCurrent: ") +
                                SizeText(width, height) + QStringLiteral("\r\nRequired: ") +
                                SizeText(requiredWidth, requiredHeight));
        return false;
    }
    // Stands after the required size and before the limits: the flag lifts the 2048 ceiling and
    // the power-of-two question, but a wrong required size is still refused.
    if ((flags & GraphicNoSizeLimits) != 0) return true;
    if (width > MaxSide || height > MaxSide) {
        windows.ShowMessage(MessageIcon::Information, QStringLiteral("Size Error"),
                            sourceName +
                                QStringLiteral(" has dimensions that is too large for most video cards.\r\n\r\n"
                                               "Current: ") +
                                SizeText(width, height) + QStringLiteral("\r\nMaximum: 2048x2048"));
        return false;
    }
    // A required size has already been matched here, so a box that demands 100 x 100 gets it
    // without the question. Otherwise a single unsuitable side, as in 256 x 100, is enough to ask,
    // and the answer becomes the result.
    if (!sizeRequired && (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height)))
        return windows.AskYesNo(
            QStringLiteral("Size Warning"),
            sourceName +
                QStringLiteral(" provided has dimensions that are not an exponent of 2, which often result in "
                               "distorted images within the engine. We encourage one to use graphics with "
                               "dimensions from the following numbers: 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, "
                               "2048. Would you like to proceed anyway?"));
    return true;
}

// The model file read by the model library and written back as .x data,
// with its textures and no run-time object of the library; none when
// either step failed.
std::optional<Graphic> ImportModel(const QString& path) {
    Graphic working;
    // Both model library calls in this function count as successful when they return -1, so their
    // results must not be tested as booleans.
    if (calvix::ModelImport(QFile::encodeName(path).constData(), working) != -1) {
        calvix::ModelUnload(working);
        return std::nullopt;
    }
    // A name of its own, so that two editors importing at once do not meet.
    QTemporaryFile stored(QDir(UserFolder).filePath(QStringLiteral("model-XXXXXX.x")));
    // Opening creates the file and settles its unique name; it is closed again so that the library
    // can write to it by name. QTemporaryFile deletes the file when stored goes out of scope, so
    // its bytes are read before the return.
    bool exported = stored.open();
    if (exported) {
        stored.close();
        exported = calvix::ModelExport(QFile::encodeName(stored.fileName()).constData(), working) == -1;
    }
    // Comes after the export, which needs the loaded model, and before the failure return, so that
    // both outcomes release it.
    calvix::ModelUnload(working);
    if (!exported) return std::nullopt;
    try {
        working.tgModel = ReadFileBytes(stored.fileName());
    } catch (const Error&) {
        return std::nullopt;
    }
    // An export that reports success but leaves an empty file counts as a failure, or the caller's
    // Graphic would be replaced by a model without data.
    if (working.tgModel.empty()) return std::nullopt;
    working.tgPicture.clear();
    working.tgKind = calvix::GraphicModel;
    return working;
}

struct LoadedPicture {
    Bytes bytes;
    Bitmap bitmap;
};

// The file decoded as the type its extension names; none for a file too
// large, unreadable, of no type FreeImage reads, or whose content is not
// of that type or beyond the decoder's limits.
std::optional<LoadedPicture> LoadPictureFile(const QString& path) {
    const QFileInfo info(path);
    // Checked before reading, so that an oversized file is turned away without being loaded into
    // memory; exactly 256 MiB still passes.
    if (!info.isFile() || info.size() > MaxImportFileSize) return std::nullopt;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(QFile::encodeName(path).constData());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return std::nullopt;
    LoadedPicture picture;
    try {
        picture.bytes = ReadFileBytes(path);
        picture.bitmap = DecodePicture(picture.bytes.data(), picture.bytes.size(), format);
    } catch (const Error&) {
        return std::nullopt;
    }
    if (!picture.bitmap) return std::nullopt;
    return picture;
}

// JPEG and PNG files are kept as they are; any other picture becomes PNG.
Graphic StoredPicture(const LoadedPicture& picture) {
    // The type is taken from the content, not the file name, because these bytes may be stored as
    // they stand. Passing get() picks the overload that leaves the bitmap with its owner.
    const FREE_IMAGE_FORMAT content = PictureFormatOf(picture.bytes.data(), picture.bytes.size());
    if (content != FIF_JPEG && content != FIF_PNG) return EncodeGraphicPicture(picture.bitmap.get());
    Graphic graphic;
    graphic.tgPicture = picture.bytes;
    graphic.tgKind = calvix::GraphicPicture;
    return graphic;
}

}  // namespace

bool IsModelFileName(const QString& path) {
    static const std::array<QString, 6> extensions{QStringLiteral(".fbx"), QStringLiteral(".dxf"),
                                                   QStringLiteral(".3ds"), QStringLiteral(".obj"),
                                                   QStringLiteral(".dae"), QStringLiteral(".x")};
    for (const QString& extension : extensions)
        if (path.endsWith(extension, Qt::CaseInsensitive)) return true;
    return false;
}

bool ReplaceGraphic(ResourceActionWindows& windows, Graphic& graphic, int32_t requiredWidth, int32_t requiredHeight,
                    int32_t flags) {
    QString filters = ImageImportFilter;
    if (ModelImportEnabled && (flags & GraphicModelsAllowed) != 0) filters += QLatin1Char('|') + ModelImportFilter;
    const FileChoice choice = windows.ShowOpenDialog(filters, 0, QStringLiteral("Replace Graphic"));
    if (choice.path.isEmpty()) return false;
    // Choosing the model filter forces the model path whatever the extension is; the comparison
    // relies on choice.filter holding the bare pattern without its label.
    return ImportGraphicFile(windows, choice.path, choice.path, choice.filter == ModelImportPattern, graphic,
                             requiredWidth, requiredHeight, flags);
}

bool ImportGraphicFile(ResourceActionWindows& windows, const QString& path, const QString& sourceName,
                       bool modelFilter, Graphic& graphic, int32_t requiredWidth, int32_t requiredHeight,
                       int32_t flags) {
    if (modelFilter || IsModelFileName(path)) {
        // A model has no pixel size: no size rule applies.
        std::optional<Graphic> model = ImportModel(path);
        if (!model) {
            ShowNotLoaded(windows, sourceName);
            return false;
        }
        graphic = std::move(*model);
        return true;
    }
    const std::optional<LoadedPicture> picture = LoadPictureFile(path);
    if (!picture) {
        ShowNotLoaded(windows, sourceName);
        return false;
    }
    if (!PassesSizeRules(windows, sourceName, picture->bitmap.Width(), picture->bitmap.Height(), requiredWidth,
                         requiredHeight, flags))
        return false;
    Graphic stored;
    try {
        stored = StoredPicture(*picture);
    } catch (const Error&) {
        ShowNotLoaded(windows, sourceName);
        return false;
    }
    graphic = std::move(stored);
    return true;
}

bool ImportPastedBitmap(ResourceActionWindows& windows, Bitmap bitmap, Graphic& graphic, int32_t requiredWidth,
                        int32_t requiredHeight, int32_t flags) {
    if (!bitmap) {
        ShowNotLoaded(windows, ImportedImageName);
        return false;
    }
    if (!PassesSizeRules(windows, ImportedImageName, bitmap.Width(), bitmap.Height(), requiredWidth, requiredHeight,
                         flags))
        return false;
    Graphic stored;
    try {
        stored = EncodeGraphicPicture(std::move(bitmap));
    } catch (const Error&) {
        ShowNotLoaded(windows, ImportedImageName);
        return false;
    }
    graphic = std::move(stored);
    return true;
}

std::optional<Bytes> EncodeBitmap(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags) {
    if (bitmap == nullptr) return std::nullopt;
    FIMEMORY* memory = FreeImage_OpenMemory();
    if (memory == nullptr) return std::nullopt;
    std::optional<Bytes> bytes;
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired data belongs to the FreeImage memory stream, so it is copied into bytes before
    // the stream is closed. A failed save skips the second call and leaves bytes without a value.
    if (FreeImage_SaveToMemory(format, bitmap, memory, flags) && FreeImage_AcquireMemory(memory, &data, &size))
        bytes.emplace(data, data + size);
    FreeImage_CloseMemory(memory);
    return bytes;
}

}  // namespace tk
