/*
 * Finds a picture by name in a fixed table and reads its file from the Qt resources compiled into
 * the program. Both public functions use the same lookup, so they agree on which names exist.
 */
#include "editor/shell/program_pictures.h"

#include <QFile>

#include <array>

namespace tk {

namespace {

struct PictureEntry {
    const char16_t* name;
    const char16_t* type;
    const char16_t* resource;
};

// The count must follow the rows: too small does not compile, too large leaves entries with null
// pointers at the end.
constexpr std::array<PictureEntry, 14> Pictures{{
    {u"NODE", u"CUSTOM", u":/tessark/NODE.bmp"},
    {u"SCRIPTBG", u"CUSTOM", u":/tessark/SCRIPTBG.bmp"},
    {u"SCRIPTBORDER", u"CUSTOM", u":/tessark/SCRIPTBORDER.bmp"},
    {u"TICK", u"BITMAP", u":/tessark/TICK.bmp"},
    {u"ROTATION", u"BITMAP", u":/tessark/ROTATION.png"},
    {u"RPG Pro", u"GENRE", u":/tessark/RPGPRO.png"},
    {u"RPG Indie", u"GENRE", u":/tessark/RPGINDIE.png"},
    {u"Platformer", u"GENRE", u":/tessark/PLATFORMER.png"},
    {u"Blank", u"GENRE", u":/tessark/BLANK.png"},
    {u"FOLDER", u"CUSTOM", u":/tessark/FOLDER.png"},
    {u"ARROW", u"BITMAP", u":/tessark/ARROW.bmp"},
    {u"LIGHT", u"BITMAP", u":/tessark/LIGHT.bmp"},
    {u"SOUND", u"BITMAP", u":/tessark/SOUND.bmp"},
    {u"SPAWN", u"BITMAP", u":/tessark/SPAWN.bmp"},
}};

const PictureEntry* FindPicture(const QString& name) {
    for (const PictureEntry& entry : Pictures)
        if (name == QStringView(entry.name)) return &entry;
    return nullptr;
}

}  // namespace

Bytes ProgramPicture(const QString& name) {
    const PictureEntry* entry = FindPicture(name);
    if (!entry) return {};
    QFile file(QString::fromUtf16(entry->resource));
    // A resource that cannot be opened gives the same empty result as an unknown name;
    // ProgramPictureType still returns the type in the first case.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

QString ProgramPictureType(const QString& name) {
    const PictureEntry* entry = FindPicture(name);
    return entry ? QString::fromUtf16(entry->type) : QString();
}

}  // namespace tk
