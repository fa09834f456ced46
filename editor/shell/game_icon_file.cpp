/*
 * Brings the icon file in a folder in line with the given graphic, by removing it or by replacing
 * it with a newly encoded picture.
 */
#include "editor/shell/game_icon_file.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"
#include "engine/io/atomic_file.h"

#include <QDir>
#include <QFile>

namespace tk {

void WriteGameIconFile(const calvix::Graphic& icon, const QString& folder) {
    const QString path = QDir(folder).filePath(GameIconFile);
    if (icon.tgKind != calvix::GraphicPicture) {
        QFile::remove(path);
        return;
    }
    Bitmap bitmap = GraphicToBitmap(icon);
    if (!bitmap) Fail(QStringLiteral("The game icon is not a picture that can be read."));
    ReplaceBitmapColor(bitmap, ColorKey, 0x00000000u);
    // Decoding and encoding finish in memory before the target file is involved, so an unreadable
    // picture fails without touching it.
    const std::vector<uint8_t> bytes = EncodePicture(bitmap.get(), FIF_ICO, 0);
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}

}  // namespace tk
