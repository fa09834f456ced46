/*
 * Makes the files of a projects folder for tests that list projects, maps and sounds. Map heads
 * are written field by field, so they can take the form of any version, while game states, whole
 * maps and sounds come from the engine's writers in their current form. Those writers run inside
 * an editor-form scope, and the game state passes through the global GameSettings.
 * WriteProjectsFolder puts the results under fixed names, with fixed identifiers that tests can
 * compare against.
 */
#include "support/project_fixture.h"

#include "support/byte_builder.h"

#include "engine/base/error.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/sound_file.h"
#include "engine/io/byte_stream.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tk::test {

namespace {

// Steps by three from the first byte, so 0x10 gives 10, 13, 16 and so on in hex. No two bytes of
// an identifier are equal, so a wrong byte order shows, and different first bytes keep the
// fixture's identifiers apart.
UniqueId IdOf(uint8_t first) {
    UniqueId id;
    for (size_t i = 0; i < id.bytes.size(); ++i) id.bytes[i] = uint8_t(first + 3 * i);
    return id;
}

void MakeFolder(const QString& path) {
    if (!QDir().mkpath(path)) Fail(QStringLiteral("Could not make the folder \"%1\".").arg(path));
}

}  // namespace

UniqueId TownId() { return IdOf(0x10); }
UniqueId TownInnId() { return IdOf(0x20); }
UniqueId OldMapId() { return IdOf(0x30); }
UniqueId UnmatchedParentId() { return IdOf(0x40); }

// The version alone decides which fields are written; values set for others are ignored. Version
// 100460 gives just the version and the filler, 100500 adds the identifier and the parent's
// identifier, and 100700 holds every field, with the parent by name. The filler count must not be
// negative, as it is cast to an unsigned size.
Bytes MapHeadBytes(const MapHead& head, int32_t filler) {
    testing::ByteBuilder bytes;
    bytes.Long(head.version, "version");
    if (head.version >= 100469) bytes.Id(head.id, "identifier");
    // A head names its parent in one way only: by name from 100667, by identifier from 100471 to
    // 100666, and not at all before.
    if (head.version >= 100667)
        bytes.Text(head.parentName, "parent name");
    else if (head.version >= 100471)
        bytes.Id(head.parentId, "parent identifier");
    if (head.version >= 100633) bytes.Text(head.displayName, "display name");
    if (head.version >= 100676) bytes.Long(head.flags, "flags");
    bytes.Fill(0xA5, size_t(filler), "rest");
    return bytes.bytes();
}

Bytes StateFileBytes(const QString& genre) {
    const EditorFormScope editor(true);
    InitializeSymbols();
    GameSettings.GenreKey = genre;
    PrepareGameStateForSave();
    ByteStream stream;
    WriteGameState(stream, false);
    stream.Trim();
    return stream.buffer;
}

Bytes MapFileBytes(const QString& name, const QString& parentName, const QString& displayName) {
    const EditorFormScope editor(true);
    InitializeSymbols();
    GameMap map;
    map.Name = name;
    map.FileName = name;
    map.DisplayName = displayName.isEmpty() ? name : displayName;
    // The parent is given by name alone, its identifier left at the default; without a name the
    // map keeps its default parent.
    if (!parentName.isEmpty()) map.ParentMap = MapReference{-2, parentName, {}};
    PrepareMapForSave(map);
    return BuildMapFile(map);
}

Bytes SoundFileBytes(const QString& name) {
    const EditorFormScope editor(true);
    Sound sound;
    sound.Name = name;
    sound.DisplayName = name;
    sound.Data = {1, 2, 3, 4};
    return BuildSoundFile(sound);
}

Bytes CorruptSoundFileBytes() {
    Bytes bytes = SoundFileBytes(QStringLiteral("broken"));
    // Nine bytes must stay fewer than the whole file has, or resize would pad it instead of
    // cutting it.
    bytes.resize(9);
    return bytes;
}

void WriteFixtureFile(const QString& path, const Bytes& bytes) {
    MakeFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    // Comparing the count written with the size also catches a write that stops partway.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        Fail(QStringLiteral("Could not write \"%1\".").arg(path));
}

ProjectsFolder WriteProjectsFolder(const QString& folder) {
    ProjectsFolder made{folder, folder + QStringLiteral("/A"), folder + QStringLiteral("/B"),
                        folder + QStringLiteral("/X"), folder + QStringLiteral("/Y")};
    auto write = [](const QString& projectFolder, const QString& name, const Bytes& bytes) {
        WriteFixtureFile(projectFolder + QLatin1Char('/') + name, bytes);
    };
    write(made.a, QStringLiteral("INTRO.QST"), StateFileBytes());
    write(made.a, QStringLiteral("Town.qmp"),
          MapHeadBytes({100700, TownId(), {}, {}, QStringLiteral("Town of Ash"), 7}));
    // The parent is spelt "TOWN" while the file is Town.qmp, so the two match only when case is
    // ignored.
    write(made.a, QStringLiteral("Town Inn.qmp"),
          MapHeadBytes({100700, TownInnId(), QStringLiteral("TOWN"), {}, QStringLiteral("The Inn"), 0}));
    write(made.a, QStringLiteral("HUD.qmp"), MapHeadBytes({100460, {}, {}, {}, {}, 0}));
    write(made.a, QStringLiteral("Old.qmp"), MapHeadBytes({100500, OldMapId(), {}, UnmatchedParentId(), {}, 0}));
    // This file and the next repeat Town's identifier, so an identifier alone does not tell the
    // three apart.
    write(made.a, QStringLiteral("test~Town.qmp"), MapHeadBytes({100700, TownId(), {}, {}, QStringLiteral("copy"), 0}));
    write(made.a, QStringLiteral("Town~old.qmp"), MapHeadBytes({100700, TownId(), {}, {}, QStringLiteral("old"), 0}));
    write(made.a, QStringLiteral("Full Screen.qui"), MapFileBytes(QStringLiteral("Full Screen")));
    write(made.a, QStringLiteral("0.qso"), SoundFileBytes(QStringLiteral("Bell")));
    write(made.a, QStringLiteral("1.qso"), SoundFileBytes(QStringLiteral("Rain")));

    write(made.b, QStringLiteral("INTRO.qst"), StateFileBytes());
    // Seven readable sounds, 0 to 6, with the corrupt one following as number 7.
    for (int n = 0; n < 7; ++n)
        write(made.b, QStringLiteral("%1.qso").arg(n), SoundFileBytes(QStringLiteral("Sound %1").arg(n)));
    write(made.b, QStringLiteral("7.qso"), CorruptSoundFileBytes());

    MakeFolder(made.x);
    MakeFolder(made.y);
    return made;
}

}  // namespace tk::test
