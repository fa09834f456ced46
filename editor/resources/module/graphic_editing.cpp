#include "editor/resources/module/graphic_editing.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_import.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace tk {

namespace {

// The size of a new picture when the box requires none.
constexpr int32_t NewPictureSide = 256;

std::optional<EditFileContent> Encoded(const QString& extension, FIBITMAP* bitmap, FREE_IMAGE_FORMAT format,
                                       int flags) {
    std::optional<Bytes> bytes = EncodeBitmap(bitmap, format, flags);
    if (!bytes) return std::nullopt;
    return EditFileContent{extension, std::move(*bytes)};
}

// A 32-bit PNG at the best compression. Written by Qt: FreeImage leaves
// out the alpha channel of a picture whose pixels are all opaque, and the
// designer is to get one to paint on.
std::optional<EditFileContent> AlphaPictureFile(Bitmap bitmap) {
    const QImage picture = BitmapToImage(bitmap.get());
    if (picture.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    constexpr int BestCompression = 0;  // Qt's PNG quality 0 is zlib level 9
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG", BestCompression)) return std::nullopt;
    return EditFileContent{QStringLiteral(".png"), Bytes(png.begin(), png.end())};
}

// A picture by the type of its stored bytes: handed over as it is where an
// editing program keeps it whole, a PNG without alpha as BMP.
std::optional<EditFileContent> PictureFile(const Bytes& stored, bool withAlpha) {
    if (withAlpha) return AlphaPictureFile(DecodePicture(stored.data(), stored.size()));
    switch (PictureFormatOf(stored.data(), stored.size())) {
    case FIF_BMP: return EditFileContent{QStringLiteral(".bmp"), stored};
    case FIF_JPEG: return EditFileContent{QStringLiteral(".jpg"), stored};
    case FIF_GIF: return EditFileContent{QStringLiteral(".gif"), stored};
    case FIF_TIFF: return EditFileContent{QStringLiteral(".tif"), stored};
    case FIF_PNG: {
        const Bitmap picture = DecodePicture(stored.data(), stored.size(), FIF_PNG);
        if (!picture) return std::nullopt;
        if (picture.BitsPerPixel() > 24) return EditFileContent{QStringLiteral(".png"), stored};
        return Encoded(QStringLiteral(".bmp"), picture.get(), FIF_BMP, BMP_DEFAULT);
    }
    default: return std::nullopt;
    }
}

// A new picture: magenta (the colour key) to paint on, or transparent.
std::optional<EditFileContent> NewPictureFile(bool withAlpha, int32_t requiredWidth, int32_t requiredHeight) {
    const bool sizeRequired = requiredWidth != 0 || requiredHeight != 0;
    const int32_t width = sizeRequired ? requiredWidth : NewPictureSide;
    const int32_t height = sizeRequired ? requiredHeight : NewPictureSide;
    if (withAlpha) return AlphaPictureFile(NewBitmap(width, height, 32, 0));
    return Encoded(QStringLiteral(".bmp"), NewBitmap(width, height, 24, ColorKey).get(), FIF_BMP, BMP_DEFAULT);
}

// Removes the edit file when the round trip ends, however it ends.
struct EditFile {
    QString path;
    EditFile() = default;
    EditFile(const EditFile&) = delete;
    EditFile& operator=(const EditFile&) = delete;
    ~EditFile() {
        if (!path.isEmpty()) QFile::remove(path);
    }
};

// A file of a name of its own in the user folder, so that two editors do
// not meet; false when it could not be written whole.
bool WriteEditFile(const EditFileContent& content, EditFile& editFile) {
    QTemporaryFile file(QDir(UserFolder).filePath(QStringLiteral("edit-XXXXXX") + content.extension));
    file.setAutoRemove(false);
    if (!file.open()) return false;
    editFile.path = file.fileName();
    const auto size = qint64(content.bytes.size());
    bool written = file.write(reinterpret_cast<const char*>(content.bytes.data()), size) == size && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

}  // namespace

std::optional<EditFileContent> EditFileFor(const Graphic& graphic, bool withAlpha, int32_t requiredWidth,
                                           int32_t requiredHeight) {
    switch (graphic.tgKind) {
    case calvix::GraphicNone: return NewPictureFile(withAlpha, requiredWidth, requiredHeight);
    case calvix::GraphicPicture: return PictureFile(graphic.tgPicture, withAlpha);
    case calvix::GraphicModel:
        // The stored .x data under its own extension, whatever the action.
        if (graphic.tgModel.empty()) return std::nullopt;
        return EditFileContent{QStringLiteral(".x"), graphic.tgModel};
    default: return std::nullopt;
    }
}

bool EditGraphic(ResourceActionWindows& windows, bool withAlpha, Graphic& graphic, int32_t requiredWidth,
                 int32_t requiredHeight, int32_t flags) {
    std::optional<EditFileContent> content;
    try {
        content = EditFileFor(graphic, withAlpha, requiredWidth, requiredHeight);
    } catch (const Error&) {
        // A picture beyond the decoder's limits cannot be handed over.
    }
    EditFile editFile;
    if (!content || !WriteEditFile(*content, editFile)) {
        windows.ShowMessage(MessageIcon::Error, QStringLiteral("Error"),
                            QStringLiteral("Could not create temporary image to edit."));
        return false;
    }
    // A model goes to the desktop's program for its type.
    const QString program = graphic.tgKind == calvix::GraphicModel ? QString() : GraphicEditorPath;
    for (;;) {
        windows.RunExternalEditor(program, editFile.path);
        if (ImportGraphicFile(windows, editFile.path, ImportedImageName, false, graphic, requiredWidth,
                              requiredHeight, flags))
            return true;
        // The file stays as the program left it for another go.
        if (!windows.AskYesNo(QStringLiteral("Edit?"),
                              QStringLiteral("Would you like to edit what you were working on?")))
            return false;
    }
}

}  // namespace tk
