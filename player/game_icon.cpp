/*
 * Finds the game's icon file, decodes it from PNG data or plain pixels, and answers every failure
 * with a null image, so callers need no error handling.
 */
#include "player/game_icon.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/io/icon_file.h"
#include "engine/io/project_files.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <span>

namespace tk {

namespace {

// The largest icon file read: far above any icon of 256 x 256 images.
constexpr qint64 IconFileLimit = 4 * 1024 * 1024;

QImage DecodedIcon(const QByteArray& bytes) {
    const IconImage icon =
        DecodeIcon(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    if (!icon.png.empty()) {
        const QImage png = QImage::fromData(icon.png.data(), int(icon.png.size()), "PNG");
        // Data that cannot be decoded gives a 0 x 0 image, so this comparison turns it away along
        // with a PNG whose size differs from the icon's entry.
        if (png.width() != icon.width || png.height() != icon.height) return {};
        return png.convertToFormat(QImage::Format_ARGB32);
    }
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int32_t y = 0; y < icon.height; ++y)
        std::copy_n(icon.pixels.begin() + ptrdiff_t(y) * icon.width, icon.width,
                    reinterpret_cast<uint32_t*>(image.scanLine(y)));
    return image;
}

}  // namespace

QImage GameIconImage() {
    const QString path = FindProjectFile(GameFolder, QStringLiteral("icon.ico"));
    QFile file(path);
    // The size is tested before readAll, so an oversized file is never brought into memory.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > IconFileLimit) return {};
    try {
        return DecodedIcon(file.readAll());
    } catch (const Error&) {
        // A damaged icon makes the decoder throw Error; it counts as no icon.
        return {};
    }
}

}  // namespace tk
