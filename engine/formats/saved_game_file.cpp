/*
 * Writes the running game out as the uncompressed bytes of a save, and inflates, reads back and
 * prints saved games. One walk, DescribeMapEntry, serves writer, reader and printer, so the order
 * of a map's fields is set in one place. The writer takes its records straight from the globals,
 * while the reader asks a SavedGameSteps for each record; ScratchSteps is the one that fills a
 * SavedGameContents. The parts follow each other without markers (version, game state, maps,
 * waiting scripts, timed changes), so both directions must keep that order. WriteSavedGame does
 * not call PrepareSavedGame; a caller that needs its changes in the save runs it first.
 */
#include "engine/formats/saved_game_file.h"

#include "engine/base/error.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_file.h"
#include "engine/formats/saved_game_records.h"
#include "engine/io/compressed_file.h"
#include "engine/io/game_files.h"
#include "engine/io/project_files.h"

#include <cstring>
#include <utility>

namespace tk {

namespace {

FieldForm SavedForm(int32_t version) { return {version, StoredForm::Saved}; }

// The smallest stored map entry: a placeholder's flag and identifier.
constexpr int64_t MinMapEntryBytes = 2 + 16;

const QString MapFileExtension = QStringLiteral(".qmp");
const QString InterfaceFileExtension = QStringLiteral(".qui");

// The header and settings a save before 100469 did not hold, from the map's
// base file; saves before 100457 hold two of the settings' bytes instead of
// the settings.
template <typename MapAt>
void ReadFromBaseFile(FieldReader& io, MapAt mapAt, SavedGameSteps& steps) {
    // A copy, because the record is looked up anew for each walk below and a reference into it
    // might not last.
    const QString name = mapAt().Name;
    std::optional<Bytes> base = steps.BaseFile(name);
    if (!base) io.stream.Fail(QStringLiteral("the base file of map \"%1\" cannot be found").arg(name));
    ByteStream baseStream(std::move(*base));
    // Starts in the current version only to read the version Long. It carries the map's name, so
    // an error in here names the base file and not the save.
    FieldReader baseReader(baseStream, {FormatVersion, StoredForm::Saved, io.form.Context}, name);
    int32_t baseVersion = 0;
    baseReader.Long("Version", baseVersion);
    if (ClassifyMapVersion(baseVersion) != MapVersionClass::Readable)
        baseStream.Fail(QStringLiteral("Corrupt/empty map (version %1).").arg(baseVersion));
    baseReader.form.Version = baseVersion;
    DescribeMapHeader(baseReader, mapAt());
    // A save of version 100460 takes the header from the base file and the settings from its own
    // bytes. One of version 100450 takes both from the base file and then reads two bytes of its
    // own.
    if (io.From(SavedSettingsVersion)) {
        DescribeMapBody(io, mapAt());
        return;
    }
    // The base file's settings are read in their project form, although its header was read in the
    // saved form.
    baseReader.form.Form = StoredForm::Project;
    DescribeMapBody(baseReader, mapAt());
    // Read after the base file's settings, so that the values at the time of saving win over those
    // of the base file.
    io.Byte("Alarm", mapAt().Alarm);
    if (io.From(SavedSecondSettingsByte)) io.Byte("Shown", mapAt().Shown);
}

// One map entry: placeholder or loaded map; the global map (index -1) has
// its objects alone. mapAt gives the record, looked up anew each time.
template <FieldWalker Io, typename MapAt>
void DescribeMapEntry(Io& io, int32_t index, MapAt mapAt, SavedGameSteps* steps) {
    // Stays false when a reader meets a save before 100539, whose entries are all read as loaded
    // maps.
    bool notLoaded = false;
    if constexpr (!Io::Reads) notLoaded = mapAt().NotLoaded;
    if (io.From(SavedPlaceholdersVersion)) io.Boolean("NotLoaded", notLoaded);
    if (notLoaded) {
        UniqueId id;
        if constexpr (!Io::Reads) id = mapAt().Id;
        io.Id("Id", id);
        // The walk itself leaves the record alone here: what becomes of the identifier is up to
        // the steps.
        if constexpr (Io::Reads) steps->Placeholder(index, id);
        return;
    }
    if (index >= 0) {
        io.Text("Name", mapAt().Name);
        if (io.From(SavedHeadersVersion)) {
            io.Record("Header", [&] { DescribeMapHeader(io, mapAt()); });
            io.Record("Settings", [&] { DescribeMapBody(io, mapAt()); });
        } else if constexpr (Io::Reads) {
            // Only a reader can come here, since the writer and the printer walk in the current
            // version; they may therefore pass null for steps.
            ReadFromBaseFile(io, mapAt, *steps);
        }
    }
    io.Record("Objects", [&] { DescribeMapObjects(io, mapAt()); });
}

// The scratch records of SavedGameContents.
class ScratchSteps : public SavedGameSteps {
public:
    explicit ScratchSteps(SavedGameContents& contents) : contents_(contents) {}

    // Map i lives at i + 1. An upper bound of 3 gives five records, the global map at 0 and map 3
    // at 4; an upper bound of -1 gives the global map alone.
    void SizeMaps(int32_t upperBound) override { contents_.Maps.assign(size_t(upperBound + 2), GameMap{}); }
    GameMap& MapAt(int32_t index) override { return contents_.Maps.at(size_t(index + 1)); }
    void Placeholder(int32_t index, const UniqueId& id) override {
        GameMap& map = MapAt(index);
        map.NotLoaded = true;
        map.Id = id;
    }
    std::optional<Bytes> BaseFile(const QString& name) override { return SavedGameBaseFile(name); }
    std::vector<CallBack>& CallBackList() override { return contents_.CallBacks; }
    std::vector<Lerp>& LerpList() override { return contents_.Lerps; }

private:
    // Not owned: the contents must outlive the steps.
    SavedGameContents& contents_;
};

}  // namespace

void PrepareSavedGame() {
    // Starts at -1 because the global map has bullets too; having no stored header, it is left out
    // of the header step below.
    for (int32_t i = -1; i <= Maps.UpperBound(); ++i) {
        // A save from a script that a bullet's hit ran: the bullets spent
        // earlier in that walk are gone already.
        std::erase_if(Maps[i].Bullets, [](const Bullet& b) { return b.Mode == SpentBulletMode; });
        if (i >= 0 && !Maps[i].NotLoaded) PrepareMapHeaderForSave(Maps[i]);
    }
}

void WriteSavedGame(const std::function<void(const Bytes&)>& handOver) {
    ByteStream stream;
    stream.buffer.reserve(SavedGameBufferBytes);
    // A saved game is written only while playing.
    FieldWriter writer(stream, {FormatVersion, StoredForm::Saved, {.Playing = true}});
    // The buffer can be longer than what was written, since room is taken ahead of need, so it is
    // trimmed before it is handed over. The cursor then goes back to 0 and the next part
    // overwrites these bytes: a receiver must use or copy them before it returns.
    auto hand = [&] {
        stream.Trim();
        handOver(stream.buffer);
        stream.cursor = 0;
    };
    writer.Long("Version", FormatVersion);
    WriteGameState(stream, true, writer.form.Context);
    const int32_t upperBound = Maps.UpperBound();
    writer.Long("MapUpperBound", upperBound);
    for (int32_t i = -1; i <= upperBound; ++i) {
        // The return type is spelled out because a plain lambda would return a copy of the whole
        // map.
        DescribeMapEntry(writer, i, [i]() -> const GameMap& { return Maps[i]; }, nullptr);
        // A placeholder takes 18 bytes and waits for the next hand-over. The first hand-over holds
        // the version, the state, the upper bound and the maps up to the first loaded one.
        if (!Maps[i].NotLoaded) hand();
    }
    DescribeCallBacks(writer, "CallBacks", CallBacks);
    DescribeLerps(writer, "Lerps", Lerps);
    hand();
}

Bytes BuildSavedGameBytes() {
    Bytes all;
    // Each piece is appended at once, as the next one reuses the same buffer.
    WriteSavedGame([&](const Bytes& bytes) { all.insert(all.end(), bytes.begin(), bytes.end()); });
    return all;
}

Bytes InflateSavedGame(const Bytes& file, const QString& fileName) {
    if (file.size() < 4) Fail(QStringLiteral("%1: the file is too short to be a saved game.").arg(fileName));
    int32_t size = 0;
    std::memcpy(&size, file.data(), 4);
    Bytes bytes;
    try {
        InflateBytes(file.data() + 4, file.size() - 4, bytes, size);
    } catch (const Error& error) {
        // Keeps the error's number and adds the file's name, which InflateBytes is not given.
        throw Error(error.number, QStringLiteral("%1: the saved game is damaged (%2)").arg(fileName, error.text));
    }
    return bytes;
}

// Calls the steps in a fixed order: GameStateRead, SizeMaps, MapAt and MapRead for map after map,
// MapsRead, then the two lists. The game state reaches the globals before the maps are read, so a
// save that fails later has already changed them.
int32_t ReadSavedGame(const Bytes& bytes, const QString& fileName, SavedGameSteps& steps,
                      const ReadContext& context) {
    ByteStream stream(bytes);
    FieldReader reader(stream, {FormatVersion, StoredForm::Saved, context}, fileName);
    int32_t version = 0;
    reader.Long("Version", version);
    if (version < SavedGameOldestVersion || version > FormatVersion) {
        stream.Fail(QStringLiteral("Saved game version %1 cannot be read: this reader reads versions %2 to %3.")
                        .arg(version)
                        .arg(SavedGameOldestVersion)
                        .arg(FormatVersion));
    }
    // From here on every From test answers for the save's version, so this must come before any
    // field that depends on it.
    reader.form.Version = version;
    ReadGameState(stream, true, {}, false, context);
    steps.GameStateRead(version);
    int32_t upperBound = 0;
    reader.Long("MapUpperBound", upperBound);
    if (upperBound < -1) stream.Fail(QStringLiteral("invalid map upper bound %1").arg(upperBound));
    // Counted in 64 bits, so that the largest upper bound does not overflow. An upper bound of 9
    // means 11 maps, which need at least 198 bytes.
    const int64_t count = int64_t(upperBound) + 2;
    // Checked before SizeMaps, so that a damaged count fails here instead of asking for a huge
    // list.
    stream.RequireCount(count, MinMapEntryBytes, "Maps");
    steps.SizeMaps(upperBound);
    reader.Repeat("Maps", "map", size_t(count), [&](size_t k) {
        const int32_t i = int32_t(k) - 1;
        DescribeMapEntry(reader, i, [&]() -> GameMap& { return steps.MapAt(i); }, &steps);
        // Called for placeholders as well as for loaded maps.
        steps.MapRead(i);
    });
    steps.MapsRead();
    DescribeCallBacks(reader, "CallBacks", steps.CallBackList());
    if (version >= SavedLerpsVersion) {
        DescribeLerps(reader, "Lerps", steps.LerpList());
    } else {
        // The list belongs to the steps and may hold entries from before, which a save without
        // timed changes must not leave there.
        steps.LerpList().clear();
    }
    if (!stream.atEnd()) stream.Fail(QStringLiteral("%1 bytes follow the saved game").arg(stream.remaining()));
    return version;
}

std::optional<Bytes> SavedGameBaseFile(const QString& name) {
    // The name comes out of the save. One that is not a plain file name counts as having no base
    // file, on which ReadFromBaseFile fails.
    if (!IsPlainFileName(name + MapFileExtension)) return std::nullopt;
    if (std::optional<Bytes> map = GameFiles().ReadFile(name + MapFileExtension)) return map;
    return GameFiles().ReadFile(name + InterfaceFileExtension);
}

SavedGameContents ReadSavedGameFile(const Bytes& file, const QString& fileName, const ReadContext& context) {
    SavedGameContents contents;
    ScratchSteps steps(contents);
    contents.Version = ReadSavedGame(InflateSavedGame(file, fileName), fileName, steps, context);
    return contents;
}

QString PrintSavedGameFile(const Bytes& file, const QString& fileName) {
    const SavedGameContents contents = ReadSavedGameFile(file, fileName);
    JsonWriter out;
    // Older saves are printed in the current form too, with the defaults and base-file fields the
    // reader filled in.
    FieldPrinter printer(out, SavedForm(FormatVersion));
    out.BeginObject();
    // The file's own version; the fields follow in the current form.
    printer.Long("Version", contents.Version);
    // Prints the globals that ReadSavedGameFile has just filled, so nothing may change them in
    // between.
    printer.Record("GameState", [&] { DescribeGameState(printer); });
    printer.Repeat("Maps", "map", contents.Maps.size(), [&](size_t k) {
        DescribeMapEntry(printer, int32_t(k) - 1, [&]() -> const GameMap& { return contents.Maps[k]; }, nullptr);
    });
    DescribeCallBacks(printer, "CallBacks", contents.CallBacks);
    DescribeLerps(printer, "Lerps", contents.Lerps);
    out.EndObject();
    return out.text();
}

}  // namespace tk
