/*
 * Carries out one action on a Graphic and answers whether the Graphic changed. DoGraphicAction
 * settles the action code first, from the configured default and then the pop-up, keeps it in
 * ResourceMenuChoice and hands over to one function per action. Cut has no function of its own: it
 * goes through DoGraphicAction twice, as Copy and then Clear. GraphicClipboard outlives the calls,
 * which lets a picture copied from one box be pasted into another. All dialogs and messages go
 * through the windows object.
 */
#include "editor/resources/module/graphic_actions.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_editing.h"
#include "editor/resources/module/graphic_import.h"
#include "editor/resources/module/graphic_previews.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/io/atomic_file.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tk {

// Each global is listed once with its starting value, and the same list serves both the
// definitions and Reset, so the two cannot drift apart.
#define TK_GRAPHIC_ACTION_GLOBALS(X) \
    X(ResourceMenuChoice, 0)         \
    X(GraphicClipboard, )

TK_GRAPHIC_ACTION_GLOBALS(TK_DEFINE_GLOBAL)

void GraphicActionGlobals::Reset() { TK_GRAPHIC_ACTION_GLOBALS(TK_RESET_GLOBAL) }

namespace {

// The export formats in the order of the save dialog's filters.
struct ExportFormat {
    FREE_IMAGE_FORMAT format;
    QString extension;
};
// The dialog counts its filters from 1, so filter 3 is entry 2, JPEG. The entries must stay in
// step with PictureExportFilters.
const std::array<ExportFormat, 6>& ExportFormats() {
    static const std::array<ExportFormat, 6> formats{{
        {FIF_BMP, QStringLiteral(".bmp")},
        {FIF_PNG, QStringLiteral(".png")},
        {FIF_JPEG, QStringLiteral(".jpg")},
        {FIF_GIF, QStringLiteral(".gif")},
        {FIF_TIFF, QStringLiteral(".tif")},
        {FIF_TARGA, QStringLiteral(".tga")},
    }};
    return formats;
}

const QString PictureExportFilters = QStringLiteral(
    "Windows Bitmap (*.bmp)|*.bmp|Portable Network Graphic (*.png)|*.png|JPEG (*.jpg)|*.jpg|Graphics Interchange "
    "Format (*.gif)|*.gif|Tagged Image File Format (*.tif)|*.tif|Truevision TARGA (*.tga)|*.tga");
// Models are stored as .x data and leave as such.
const QString ModelExportFilters = QStringLiteral("3D Model (*.x)|*.x");

bool HasExtension(const QString& path, const QString& extension) {
    return path.endsWith(extension, Qt::CaseInsensitive);
}

int32_t ShowPopup(ResourceActionWindows& windows, const Graphic& graphic) {
    ResourceMenuItems items = DefaultResourceMenuItems();
    const bool empty = graphic.tgKind == calvix::GraphicNone;
    items[resource_action::EditWithAlpha].visible = true;
    // An empty Graphic keeps this item, since editing can start a new picture; a model has no
    // alpha channel to edit.
    items[resource_action::EditWithAlpha].enabled = graphic.tgKind != calvix::GraphicModel;
    for (const int32_t item : {resource_action::Preview, resource_action::Export, resource_action::Cut,
                               resource_action::Copy, resource_action::Clear})
        items[size_t(item)].enabled = !empty;
    // Either source that PasteSource can draw on is enough to offer Paste.
    items[resource_action::Paste].enabled =
        GraphicClipboard.tgKind != calvix::GraphicNone || !windows.ClipboardImage().isNull();
    items[resource_action::Replace].caption = empty ? QStringLiteral("&Insert") : QStringLiteral("&Replace");
    return windows.ShowResourceMenu(items, GraphicAction);
}

void Preview(ResourceActionWindows& windows, const Graphic& graphic) {
    QImage picture;
    try {
        picture = GraphicToPicture(graphic);
    } catch (const Error&) {
        // Beyond the decoder's limits: nothing to show.
    }
    // A failed decode and a Graphic that yields no picture both end here with a null image.
    if (picture.isNull()) {
        windows.ShowMessage(MessageIcon::Information, QStringLiteral("Access Error"),
                            QStringLiteral("Could not preview data."));
        return;
    }
    windows.ShowPicturePreview(picture);
}

// The picture in the format, at a depth the format saves: as it is, else
// at 24 bits, else quantized to 8 (GIF).
std::optional<Bytes> EncodeForExport(FIBITMAP* picture, FREE_IMAGE_FORMAT format) {
    // Declared outside the block because picture may point into it until the function returns.
    Bitmap full;
    // Pixels that are not standard bitmap data, such as 16 bits per channel or floating point, are
    // brought to 32 bits before any depth is tried.
    if (FreeImage_GetImageType(picture) != FIT_BITMAP) {
        full.reset(FreeImage_ConvertTo32Bits(picture));
        if (!full) return std::nullopt;
        picture = full.get();
    }
    // The picture's own depth comes first, so a 32-bit picture keeps its alpha in a PNG. JPEG
    // cannot store 32 bits and falls through to 24; GIF cannot store 24 either and ends at 8. A
    // failed encoding also moves on to the next depth.
    if (FreeImage_FIFSupportsExportBPP(format, int(FreeImage_GetBPP(picture))))
        if (std::optional<Bytes> bytes = EncodeBitmap(picture, format)) return bytes;
    const Bitmap rgb(FreeImage_ConvertTo24Bits(picture));
    if (!rgb) return std::nullopt;
    if (FreeImage_FIFSupportsExportBPP(format, 24))
        if (std::optional<Bytes> bytes = EncodeBitmap(rgb.get(), format)) return bytes;
    if (!FreeImage_FIFSupportsExportBPP(format, 8)) return std::nullopt;
    // The quantizer gets the 24-bit copy, whatever depth the picture came in.
    const Bitmap palette(FreeImage_ColorQuantize(rgb.get(), FIQ_WUQUANT));
    return EncodeBitmap(palette.get(), format);
}

std::optional<Bytes> ExportBytes(const Graphic& graphic, int32_t filterIndex) {
    // A model's bytes leave as stored; the filter index counts only for pictures, which are
    // decoded and encoded anew.
    if (graphic.tgKind == calvix::GraphicModel) return graphic.tgModel;
    const Bitmap picture = DecodePicture(graphic.tgPicture.data(), graphic.tgPicture.size());
    if (!picture) return std::nullopt;
    return EncodeForExport(picture.get(), ExportFormats()[size_t(filterIndex - 1)].format);
}

void Export(ResourceActionWindows& windows, const Graphic& graphic) {
    // Nothing to write for an empty Graphic.
    if (graphic.tgKind != calvix::GraphicPicture && graphic.tgKind != calvix::GraphicModel) return;
    const bool model = graphic.tgKind == calvix::GraphicModel;
    const FileChoice choice =
        windows.ShowSaveDialog(model ? ModelExportFilters : PictureExportFilters, 1, QStringLiteral("Export Graphic"));
    if (choice.path.isEmpty()) return;
    // Kept within 1 to 6, because both the extension and the format are looked up at filterIndex -
    // 1.
    const int32_t filterIndex = model ? 1 : std::clamp(choice.filterIndex, 1, int32_t(ExportFormats().size()));
    QString path = choice.path;
    const QString extension = model ? QStringLiteral(".x") : ExportFormats()[size_t(filterIndex - 1)].extension;
    // Under the JPEG filter "photo.JPEG" keeps its name, while "photo.png" becomes
    // "photo.png.jpg".
    const bool named = HasExtension(path, extension) ||
                       (!model && filterIndex == 3 && HasExtension(path, QStringLiteral(".jpeg")));
    if (!named) path += extension;
    try {
        // The bytes are made before the file is opened, so a picture that cannot be encoded never
        // reaches the writing.
        const std::optional<Bytes> bytes = ExportBytes(graphic, filterIndex);
        if (!bytes) Fail(QStringLiteral("The picture could not be encoded."));
        AtomicFile file(path);
        file.Write(*bytes);
        file.Commit();
    } catch (const Error&) {
        windows.ShowMessage(MessageIcon::Information, QStringLiteral("Write Error"),
                            path + QStringLiteral(" could not be saved to correctly."));
    }
}

// Only a picture is copied; anything else leaves both clipboards as they are.
bool Copy(ResourceActionWindows& windows, const Graphic& graphic, int32_t flags) {
    if (graphic.tgKind != calvix::GraphicPicture) return false;
    // Kept before the conversion for the desktop, so that a failure there does not lose the copy.
    GraphicClipboard = graphic;
    try {
        const QImage picture = GraphicToPicture(graphic);
        if (!picture.isNull()) windows.SetClipboardImage(picture);
    } catch (const Error&) {
        // The editor's own copy still holds the stored bytes.
    }
    // A plain copy changes nothing and answers false. With the flag the answer means "copied",
    // which Cut needs to know before it clears.
    return (flags & GraphicCopyForCut) != 0;
}

// The editor's own copy first, else the desktop clipboard's picture without alpha.
Bitmap PasteSource(ResourceActionWindows& windows) {
    try {
        // As long as this copy holds a picture, the desktop clipboard is not looked at.
        if (GraphicClipboard.tgKind == calvix::GraphicPicture) return GraphicToBitmap(GraphicClipboard);
        const QImage picture = windows.ClipboardImage();
        if (picture.isNull()) return {};
        const Bitmap full = ImageToBitmap(picture);
        return Bitmap(FreeImage_ConvertTo24Bits(full.get()));
    } catch (const Error&) {
        // A source that cannot be read gives the same empty bitmap as having nothing to paste.
        return {};
    }
}

// Cut asks this question too; after a "no" the picture stays in place but has already been copied.
bool Clear(ResourceActionWindows& windows, Graphic& graphic) {
    if (!windows.AskYesNo(QStringLiteral("Clear Image"), QStringLiteral("Are you sure you want to clear this image?")))
        return false;
    ClearGraphic(graphic);
    return true;
}

}  // namespace

bool DoGraphicAction(ResourceActionWindows& windows, int32_t action, Graphic& graphic, int32_t requiredWidth,
                     int32_t requiredHeight, int32_t flags) {
    // The default is replaced before the pop-up is tested, so a configured default of 11 opens the
    // menu, while one of 4 exports at once.
    ResourceMenuChoice = action == resource_action::Default ? GraphicAction : action;
    if (ResourceMenuChoice == resource_action::Popup) ResourceMenuChoice = ShowPopup(windows, graphic);
    switch (ResourceMenuChoice) {
    case resource_action::Replace: return ReplaceGraphic(windows, graphic, requiredWidth, requiredHeight, flags);
    case resource_action::Edit:
    case resource_action::EditWithAlpha:
        return EditGraphic(windows, ResourceMenuChoice == resource_action::EditWithAlpha, graphic, requiredWidth,
                           requiredHeight, flags);
    case resource_action::Preview: Preview(windows, graphic); return false;
    case resource_action::Export: Export(windows, graphic); return false;
    // The && keeps the Graphic when nothing was copied, so cutting a model does not clear it. The
    // nested calls overwrite ResourceMenuChoice, which ends as Clear, or as Copy when the copy
    // failed.
    case resource_action::Cut:
        return DoGraphicAction(windows, resource_action::Copy, graphic, requiredWidth, requiredHeight,
                               flags | GraphicCopyForCut) &&
               DoGraphicAction(windows, resource_action::Clear, graphic, requiredWidth, requiredHeight, flags);
    case resource_action::Copy: return Copy(windows, graphic, flags);
    case resource_action::Paste:
        return ImportPastedBitmap(windows, PasteSource(windows), graphic, requiredWidth, requiredHeight, flags);
    case resource_action::Clear: return Clear(windows, graphic);
    // Codes without a case, the separators 5 and 9 among them, do nothing.
    default: return false;
    }
}

}  // namespace tk
