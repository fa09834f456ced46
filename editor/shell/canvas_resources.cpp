/*
 * Fills and empties the global fonts and textures the script canvas draws with. Fonts come from
 * files in the share folder and canvas textures from the program's own pictures, and both become
 * textures through PictureTexture. A font holds its texture as an index into the texture table,
 * while the canvas textures are held directly, so the two kinds are released in different ways.
 */
#include "editor/shell/canvas_resources.h"

#include "editor/project/editor_paths.h"
#include "editor/shell/file_utilities.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/program_pictures.h"

#include "engine/base/globals_group.h"
#include "engine/formats/font_file.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/texture_table.h"

#include <QDir>

namespace tk {

// This one list yields both the definitions and Reset. A further texture also needs its extern in
// the header and its own lines in LoadCanvasTextures and ReleaseCanvasResources.
#define TK_CANVAS_RESOURCES(X) \
    X(NodeBoxTexture)          \
    X(ConnectorTickTexture)    \
    X(CanvasBackTexture)       \
    X(CanvasBorderTexture)

TK_CANVAS_RESOURCES(TK_DEFINE_GLOBAL)

void CanvasResourceGlobals::Reset() { TK_CANVAS_RESOURCES(TK_RESET_GLOBAL) }

namespace {

constexpr uint32_t Magenta = 0xFFFF00FFu;
constexpr int32_t ArgbFormat = 21;
constexpr int32_t PointFilter = 2;
const QString CustomType = QStringLiteral("CUSTOM");

TextureRef PictureTexture(std::span<const uint8_t> picture, int32_t width, int32_t height, uint32_t transparent,
                          int32_t format, int32_t filter) {
    // An empty picture yields a null texture instead of reaching the decoder.
    if (picture.empty()) return nullptr;
    return CreateTextureFromBytes(picture, width, height, transparent, format, filter, 1, filter);
}

void ReadCanvasFont(int32_t index, const QString& fileName) {
    const QString path = QDir(EditorShareFolder()).filePath(fileName);
    ReadFont(ReadFileBytes(path), index, path);
    Font& font = Fonts[index];
    // Must follow ReadFont, which supplies the picture. Sizes of 0 keep the picture's own
    // measurements.
    font.Texture = AddTexture(PictureTexture(font.Picture.tgPicture, 0, 0, Magenta, ArgbFormat, PointFilter));
}

void ReleaseFontTextures() {
    // Stops at -1, so the textures of fonts from 0 up are left alone.
    for (int32_t index = FontList::LowerBound; index <= -1; ++index) {
        DropTexture(Fonts[index].Texture);
        // Clearing the index keeps a second release from dropping the same table entry again.
        Fonts[index].Texture = 0;
    }
}

}  // namespace

TextureRef LoadResourceTexture(const QString& name, int32_t width, int32_t height, uint32_t transparent,
                               int32_t format, int32_t filter) {
    return LoadResourceTextureOfType(name, BitmapPictureType, width, height, transparent, format, filter);
}

TextureRef LoadResourceTextureOfType(const QString& name, const QString& type, int32_t width, int32_t height,
                                     uint32_t transparent, int32_t format, int32_t filter) {
    // The type must match as well as the name: a "CUSTOM" picture asked for as a bitmap gives
    // null, not a texture.
    if (ProgramPictureType(name).compare(type, Qt::CaseInsensitive) != 0) return nullptr;
    return PictureTexture(ProgramPicture(name), width, height, transparent, format, filter);
}

void LoadCanvasFonts() {
    // The fonts of an earlier start give their textures back first.
    ReleaseFontTextures();
    // Comes after the release because the texture indexes are stored in the very fonts being
    // reset.
    Fonts.Reset(-1);
    ReadCanvasFont(NodeFontIndex, NodeFontFile);
    ReadCanvasFont(NodeCommentFontIndex, NodeCommentFontFile);
}

void LoadCanvasTextures() {
    const auto custom = [](const char* name) {
        return LoadResourceTextureOfType(QLatin1String(name), CustomType, 0, 0, Magenta, ArgbFormat, PointFilter);
    };
    NodeBoxTexture = custom("NODE");
    // "TICK" is stored as a plain bitmap, unlike the other three, so it takes the bitmap loader.
    ConnectorTickTexture = LoadResourceTexture(QStringLiteral("TICK"), 0, 0, Magenta, ArgbFormat, PointFilter);
    CanvasBackTexture = custom("SCRIPTBG");
    CanvasBorderTexture = custom("SCRIPTBORDER");
}

void ReleaseCanvasResources() {
    NodeIconTextures.clear();
    NodeBoxTexture.reset();
    ConnectorTickTexture.reset();
    CanvasBackTexture.reset();
    CanvasBorderTexture.reset();
    ReleaseFontTextures();
}

}  // namespace tk
