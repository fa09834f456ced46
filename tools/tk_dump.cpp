// tk-dump FILE: prints a project file or a saved game as JSON, every stored field under its
// name in stored order (fixed arrays as arrays, each element at its index),
// a data package's entries with their sizes, or a resource package's
// entries each printed as a file of its kind. Fails with the reader's
// error on a bad file, naming the file as it was given.

#include "engine/base/error.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/fields.h"
#include "engine/formats/font_file.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/map_file.h"
#include "engine/formats/resource_package.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/saved_game_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/io/data_package.h"
#include "engine/language/symbol_table.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

using namespace tk;

const char* const Kinds =
    "maps .qmp, interfaces .qui, game states .qst, tile sets .qt0 to .qt2, sprite sets .qc0 to .qc8 and .qc11, door "
    "sets .qdo, effects .qdy, items .qit, fonts .qfo, sounds .qso, input sets .qin, custom events .qce, actor "
    "templates .qat, the legacy vehicle sets .qve, environment objects .qro and turret sets .qtu, data packages .qRC, "
    "resource packages .qrs, saved games .qSV";

// The text's words in lines of at most 78 characters, each after the indent.
QByteArray Wrapped(const QByteArray& text, const QByteArray& indent) {
    QByteArray out, line;
    for (const QByteArray& word : text.split(' ')) {
        if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > 78) {
            out += indent + line + '\n';
            line.clear();
        }
        line += (line.isEmpty() ? QByteArray() : QByteArray(" ")) + word;
    }
    if (!line.isEmpty()) out += indent + line + '\n';
    return out;
}

QByteArray Usage() {
    return QByteArrayLiteral("usage: tk-dump FILE\n"
                             "       tk-dump --help\n") +
           Wrapped("Prints a project file or a saved game as JSON, every stored field under its name, lists a "
                   "data package's entries, or prints a resource package's entries each as a file of its kind. "
                   "FILE is read by its extension:",
                   {}) +
           Wrapped(QByteArray(Kinds) + '.', "  ") +
           Wrapped("Exit status: 0 printed, 1 FILE cannot be read or is not a kind tk-dump reads, 2 wrong "
                   "arguments.",
                   {});
}

// A data package lists its entries; every one is inflated as the player's
// load would, so a damaged stream fails the dump.
QString PrintDataPackage(const Bytes& bytes, const QString& path) {
    PackageVersion version;
    int32_t marker = 0;
    std::vector<PackageEntryInfo> entries;
    try {
        entries = ListDataPackage(bytes, 50, &version, &marker);
        ParseDataPackage(bytes);
    } catch (const Error& error) {
        throw Error(error.number, path + QStringLiteral(": ") + error.text);
    }
    JsonWriter out;
    out.BeginObject();
    out.String("File", QFileInfo(path).fileName());
    out.Number("Marker", int64_t(marker));
    out.BeginObject("Version");
    out.Number("Major", int64_t(version.major));
    out.Number("Minor", int64_t(version.minor));
    out.Number("Revision", int64_t(version.revision));
    out.EndObject();
    out.BeginArray("Entries");
    for (const PackageEntryInfo& entry : entries) {
        out.BeginObject();
        out.String("Name", entry.name);
        out.Number("UncompressedLength", int64_t(entry.size));
        out.Number("PackedLength", int64_t(entry.packedSize));
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    return out.text();
}

// A resource file by its extension (lower case, without the dot), as the
// project's folders and resource packages name them; none for another kind.
// Errors name the file by the name given.
std::optional<QString> PrintResourceFile(const QString& suffix, const Bytes& bytes, const QString& name) {
    if (suffix == DoorSetExtension) return PrintDoorSetFile(bytes, name);
    if (suffix == EffectExtension) return PrintEffectFile(bytes, name);
    if (suffix == ItemExtension) return PrintItemFile(bytes, name);
    if (suffix == FontExtension) return PrintFontFile(bytes, name);
    if (suffix == SoundExtension) return PrintSoundFile(bytes, name);
    if (suffix == InputSetExtension) return PrintInputSetFile(bytes, name);
    if (suffix == CustomEventExtension) return PrintCustomEventFile(bytes, name);
    if (suffix == ActorTemplateExtension) return PrintActorTemplateFile(bytes, name);
    if (suffix == VehicleSetExtension) return PrintVehicleSetFile(bytes, name);
    if (suffix == EnvironmentObjectExtension) return PrintEnvironmentObjectFile(bytes, name);
    if (suffix == TurretSetExtension) return PrintTurretSetFile(bytes, name);
    // Tile sets .qt0 to .qt2 by type; sprite sets .qc0 to .qc11 by category
    // (arms and sleeves, 9 and 10, live in the files of bodies and shirts).
    for (int32_t type = 0; type < TileSetTypeCount; ++type)
        if (suffix == TileSetExtension(type)) return PrintTileSetFile(bytes, type, name);
    for (int32_t category = 0; category < SpriteCategoryCount; ++category)
        if (category != PartArms && category != PartSleeves && suffix == SpriteSetExtension(category))
            return PrintSpriteSetFile(bytes, category, name);
    return std::nullopt;
}

[[noreturn]] void FailUnknownKind(const QString& name) {
    Fail(QStringLiteral("%1: not a file kind tk-dump reads (%2).").arg(name, QLatin1String(Kinds)));
}

// A resource package: its version, then each entry's name and length and the
// entry printed as a file of its kind, so a damaged entry fails the dump.
QString PrintResourcePackage(const Bytes& bytes, const QString& path) {
    const ResourcePackage package = ReadResourcePackage(bytes, path);
    JsonWriter out;
    out.BeginObject();
    out.String("File", QFileInfo(path).fileName());
    out.Number("Version", int64_t(package.Version));
    out.BeginArray("Entries");
    for (size_t i = 0; i < package.Entries.size(); ++i) {
        const ResourcePackageEntry& entry = package.Entries[i];
        out.BeginObject();
        out.String("Name", entry.Name);
        out.Number("DataLength", int64_t(entry.Data.size()));
        const QString name = QStringLiteral("%1: entry %2 (%3)").arg(path).arg(i).arg(entry.Name);
        const std::optional<QString> json = PrintResourceFile(entry.Name.mid(1).toLower(), entry.Data, name);
        if (!json) FailUnknownKind(name);
        out.Document("Resource", *json);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    return out.text();
}

// The file kind goes by the extension, as the project's folders name them.
// Errors name the file by the path given.
QString Print(const Bytes& bytes, const QString& path) {
    const QString& name = path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("qmp") || suffix == QLatin1String("qui")) return PrintMapFile(bytes, name);
    if (suffix == QLatin1String("qst")) return PrintGameStateFile(bytes, name);
    if (suffix == QLatin1String("qrc")) return PrintDataPackage(bytes, name);
    if (suffix == QLatin1String("qsv")) return PrintSavedGameFile(bytes, name);
    if (suffix == ResourcePackageExtension) return PrintResourcePackage(bytes, name);
    if (std::optional<QString> json = PrintResourceFile(suffix, bytes, name)) return *std::move(json);
    FailUnknownKind(name);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 2 && (arguments[1] == QLatin1String("--help") || arguments[1] == QLatin1String("-h"))) {
        std::fputs(Usage().constData(), stdout);
        return 0;
    }
    // One file; anything else that looks like an option is none tk-dump has.
    if (arguments.size() != 2 || arguments[1].startsWith(QLatin1Char('-'))) {
        if (arguments.size() == 2) std::fprintf(stderr, "tk-dump: unknown option %s\n", qPrintable(arguments[1]));
        std::fputs(Usage().constData(), stderr);
        return 2;
    }
    const QString path = arguments[1];
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tk-dump: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    const QByteArray data = file.readAll();
    const Bytes bytes(data.begin(), data.end());
    try {
        InitializeSymbols();
        const QString json = Print(bytes, path);
        std::fputs(json.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
    } catch (const Error& error) {
        std::fprintf(stderr, "tk-dump: %s\n", error.what());
        return 1;
    }
    return 0;
}
