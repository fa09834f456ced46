/*
 * Checks and converts the values of the map record under edit, and carries a map's new name into
 * whatever still refers to the old one. OfferMapNameUpdate drives the renaming: it collects the
 * uses in the folder's map files and the game settings, asks, and then rewrites them. Counting and
 * renaming both go through UsesIn, so the question and the update follow the same matching rule.
 * File errors travel as Error exceptions and are caught per file, so one bad map does not stop the
 * others.
 */
#include "editor/map/map_properties.h"

#include "editor/project/project_saving.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/io/project_files.h"
#include "engine/model/game_state.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tk {

#define TK_MAP_PROPERTIES_GLOBALS(X) X(CurrentMap, )

TK_MAP_PROPERTIES_GLOBALS(TK_DEFINE_GLOBAL)

void MapPropertiesGlobals::Reset() { TK_MAP_PROPERTIES_GLOBALS(TK_RESET_GLOBAL) }

namespace {

const QString MapExtension = QStringLiteral(".qmp");
const QString TestPrefix = QStringLiteral("test~");

QString Grouped(int64_t value) {
    QLocale locale;
    // Qt's C locale omits group separators unless this option is cleared.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(qlonglong(value));
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A reference stored by the name (not by identifier, not "*").
bool NamesMap(const MapReference& reference, const QString& name) {
    // Without the test for an empty name, an empty old name would match every reference left
    // blank.
    return reference.Kind != -3 && reference.Kind != -4 && !reference.Name.isEmpty() &&
           SameName(reference.Name, name);
}

// Counts, and with rename set renames, the references of the map to name.
MapNameUse UsesIn(GameMap& map, const QString& name, const QString* rename) {
    // The file name stays empty here; FindMapNameUses fills it in.
    MapNameUse use;
    auto visit = [&](MapReference& reference, int32_t& count) {
        if (!NamesMap(reference, name)) return;
        ++count;
        if (rename != nullptr) reference.Name = *rename;
    };
    for (Door& door : map.Doors) visit(door.Destination, use.doors);
    for (Zone& zone : map.Zones) visit(zone.Destination, use.zones);
    // The visitor counts in an integer while the parent is a flag, so a local count of 0 or 1 is
    // converted afterwards.
    int32_t parents = 0;
    visit(map.ParentMap, parents);
    use.parent = parents > 0;
    return use;
}

Bytes ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail(file.errorString());
    const QByteArray data = file.readAll();
    // readAll cannot report a failure itself and may return partial data, so the error state is
    // checked after it.
    if (file.error() != QFileDevice::NoError) Fail(file.errorString());
    return Bytes(data.begin(), data.end());
}

QString Plural(int32_t count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

QString UseText(const MapNameUse& use) {
    QStringList parts;
    if (use.doors > 0) parts << Plural(use.doors, "door", "doors");
    if (use.zones > 0) parts << Plural(use.zones, "zone", "zones");
    if (use.parent) parts << QStringLiteral("its parent map");
    // Relies on the name ending in the extension, which the search filter ensures. "Cave.qmp" with
    // two doors and a parent reads "Cave (2 doors, its parent map)".
    return use.fileName.left(use.fileName.size() - MapExtension.size()) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The file rewritten with the new name: the previous one kept as its backup.
void RewriteMapFile(const QString& path, const QString& oldName, const QString& newName) {
    // Reading, renaming and building happen in memory first, so a map that fails there leaves its
    // file and the earlier backup untouched.
    GameMap map = ReadMapFile(ReadWholeFile(path), QFileInfo(path).fileName());
    UsesIn(map, oldName, &newName);
    const Bytes bytes = BuildMapFile(map);
    const QString backup = path + QStringLiteral(".BAK");
    // QFile::copy does not overwrite, so an earlier backup has to go first.
    if (QFileInfo::exists(backup)) QFile::remove(backup);
    QFile::copy(path, backup);
    SaveFileAtomic(path, bytes);
}

}  // namespace

// Each factor is widened before multiplying, because 2000 x 2000 x 2000 already exceeds 32 bits. A
// map of 500 x 500 x 12 cells counts as 499 x 499 x 11 = 2,739,011.
int64_t MapVolume(const GameMap& map) { return int64_t(map.UpperX) * int64_t(map.UpperY) * int64_t(map.UpperZ); }

QString MapVolumeMessage(const GameMap& map) {
    const int64_t volume = MapVolume(map);
    // A volume of exactly the limit is accepted.
    if (volume <= MaxMapVolume) return {};
    return QStringLiteral("A map's volume may not exceed three million units (") + Grouped(MaxMapVolume) +
           QStringLiteral(").\nYou currently are attempting to have a volume of ") + Grouped(volume) +
           QStringLiteral(" units.\nAcceptable: 500x500x12, 140x140x140, 500x12x500, etc...");
}

bool DepthWarningApplies(const GameMap& map) {
    return !map.IsInterface && map.UpperZ > map.UpperY && map.ViewMode != 2;
}

bool NameCheckNeeded(const GameMap& map) { return map.FileName.isEmpty() || !SameName(map.Name, map.FileName); }

QString ScrollRectangleCaption(const CollisionRect& rect) {
    if (rect == CollisionRect{}) return QStringLiteral("None");
    return QStringLiteral("(%1, %2) - (%3, %4)").arg(rect.x1).arg(rect.y1).arg(rect.x2).arg(rect.y2);
}

// A speed of 0.01 with factor 500 shows as 5. The slider's minimum and maximum play no part here.
int32_t SliderPosition(float field, const WeatherSlider& slider) {
    return int32_t(std::nearbyint(double(field) * slider.factor));
}

float SliderField(int32_t position, const WeatherSlider& slider) { return float(position) / float(slider.factor); }

void SetSunColor(GameMap& map, int32_t argb) {
    map.SunColor = argb;
    const uint32_t v = uint32_t(argb);
    // The lowest byte comes first, so 0xFF8000 gives about 0, 0.502 and 1. The top byte stays in
    // SunColor only.
    for (size_t i = 0; i < 3; ++i) map.SunComponents[i] = float((v >> (8 * i)) & 255u) / 255.0f;
}

// Any group other than 0 selects the foregrounds.
std::vector<ImageLayer>& ParallaxLayers(GameMap& map, int32_t group) {
    return group == 0 ? map.Backgrounds : map.Foregrounds;
}

bool ResizeParallaxLayers(std::vector<ImageLayer>& layers, int32_t upperBound) {
    // An upper bound of -1 or less gives no layers; 2 gives three.
    const size_t count = size_t(std::max(upperBound, -1) + 1);
    if (count == layers.size()) return false;
    // A new layer shows nothing, pans not at all and does not tile.
    layers.resize(count);
    return true;
}

MapNameUses FindMapNameUses(const QString& folder, const QString& oldName, const QString& newName) {
    MapNameUses uses;
    // Sorting by name gives the question's lines a stable order; hidden files are searched too.
    const QStringList files =
        QDir(folder).entryList({QLatin1Char('*') + MapExtension}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& fileName : files) {
        const QString name = fileName.left(fileName.size() - MapExtension.size());
        if (fileName.startsWith(TestPrefix, Qt::CaseInsensitive) || SameName(name, oldName) ||
            SameName(name, newName))
            continue;
        try {
            GameMap map = ReadMapFile(ReadWholeFile(QDir(folder).filePath(fileName)), fileName);
            // The null pointer makes this a pure count; nothing in the map changes.
            MapNameUse use = UsesIn(map, oldName, nullptr);
            if (use.doors == 0 && use.zones == 0 && !use.parent) continue;
            use.fileName = fileName;
            uses.maps.push_back(use);
        } catch (const Error&) {
            // A map that cannot be read cannot be updated either.
        }
    }
    // The start map is checked in the loaded settings, not in a file.
    uses.startMap = NamesMap(GameSettings.StartMap, oldName);
    return uses;
}

QString MapNameUsesQuestion(const MapNameUses& uses, const QString& oldName, const QString& newName) {
    QStringList lines;
    for (const MapNameUse& use : uses.maps) lines << UseText(use);
    if (uses.startMap) lines << QStringLiteral("the game's start map");
    return QStringLiteral("These still refer to \"") + oldName + QStringLiteral("\" by its old name:\n\n") +
           lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nUpdate them to \"") + newName +
           QStringLiteral("\"?");
}

QStringList UpdateMapNameUses(const QString& folder, const MapNameUses& uses, const QString& oldName,
                              const QString& newName) {
    // Failures are gathered, not thrown, so the remaining files are still updated.
    QStringList failures;
    for (const MapNameUse& use : uses.maps) {
        try {
            // The map is read again here; of the collected use only the file name matters.
            RewriteMapFile(QDir(folder).filePath(use.fileName), oldName, newName);
        } catch (const Error& error) {
            failures << use.fileName + QStringLiteral(": ") + error.text;
        }
    }
    if (uses.startMap) {
        // The new name goes into the settings before the save. If the save fails, this copy puts
        // the old reference back, so the settings in memory do not keep a name that was not saved.
        const MapReference before = GameSettings.StartMap;
        GameSettings.StartMap.Name = newName;
        try {
            SaveProjectState();
        } catch (const Error& error) {
            GameSettings.StartMap = before;
            failures << GameStateFile + QStringLiteral(": ") + error.text;
        }
    }
    return failures;
}

bool OfferMapNameUpdate(const QString& folder, const QString& oldName, const QString& newName,
                        const std::function<bool(const QString& question)>& ask,
                        const std::function<void(const QStringList& failures)>& report) {
    // A change of letter case alone needs no update, because references are matched without regard
    // to case.
    if (SameName(oldName, newName)) return false;
    const MapNameUses uses = FindMapNameUses(folder, oldName, newName);
    // The question is asked only when something uses the old name; without an ask function the
    // answer counts as no.
    if (uses.empty() || !ask || !ask(MapNameUsesQuestion(uses, oldName, newName))) return false;
    const QStringList failures = UpdateMapNameUses(folder, uses, oldName, newName);
    if (!failures.isEmpty() && report) report(failures);
    // True means that the update was agreed to and run, even when some files ended up in the
    // failures.
    return true;
}

}  // namespace tk
