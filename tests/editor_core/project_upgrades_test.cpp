// An older project brought up to date once its state and sets are read:
// each step runs below its version and not at it, writes what it changed
// through the set writers with its log line, and the steps after it see
// what it made.

#include "editor/project/project_upgrades.h"

#include "picture_fixtures.h"
#include "platform_audio/sound_fixtures.h"
#include "support/headless_media.h"
#include "support/legacy_map_builder.h"
#include "user_home.h"

#include "editor/project/default_records.h"
#include "editor/project/editor_session.h"
#include "editor/project/project_loader.h"
#include "editor/project/project_state.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/hooks/ports.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/session/user_settings.h"

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tk {
namespace {

// frames frames of a 16-bit mono tone at 8000 Hz.
Bytes MonoWav(int frames) { return testing::SineWav(frames, 8000, {0.5}); }

using testing::Blue;
using testing::DecodedPicture;
using testing::MidiFile;
using testing::Red;

// Colours are 0xAARRGGBB, all fully opaque. OldWallPicture takes them apart from the lowest byte
// up: blue, green, red.
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Magenta = 0xFFFF00FFu;
// The version that saved maps carry. Running the upgrades at this version leaves just the steps
// that do not depend on a version.
constexpr int32_t Current = 100711;

// The list window as the upgrades see it: its progress bar and its boxes.
class RecordingWindow final : public ProjectLoaderWindow {
public:
    bool ShowWhatsNew() override { return false; }
    void HideTip() override {}
    void PrepareRenderTarget() override {}
    void BeginBusy() override {}
    void SetProgress(double value, double maximum) override { progress.push_back({value, maximum}); }
    void EndBusy() override {}
    void RestoreControls() override {}
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    bool CloseProject(const QString&) override { return true; }
    void BuildProjectTree(bool) override {}
    void Unload() override {}

    struct Message {
        QString text, caption;
        MessageIcon icon;
    };
    std::vector<std::pair<double, double>> progress;
    std::vector<Message> messages;
};

// The host's windows: every question answered alike, Yes unless told.
class YesWindows final : public EditorWindows {
public:
    void ShowMessage(const QString& text, const QString&, MessageIcon) override { shown.push_back(text); }
    // Kept before answering, so a test can count the questions whichever way they are answered.
    bool AskYesNo(const QString& question) override {
        asked.push_back(question);
        return yes;
    }
    SlowScriptAnswer AskSlowScript(const QString&, const QString&) override { return SlowScriptAnswer::Ignore; }
    void ShowBusyPointer() override {}
    void RestorePointer() override {}
    void ResetPanelKind() override {}
    std::vector<QString> shown;
    std::vector<QString> asked;
    bool yes = true;
};

// Fills an id with one byte and replaces the first: IdOf(4, 3) is a 4 followed by 3s, and IdOf(3,
// 3) equals FilledUniqueId(3).
UniqueId IdOf(uint8_t first, uint8_t rest) {
    UniqueId id = FilledUniqueId(rest);
    id.bytes[0] = first;
    return id;
}

// Puts a small script through the same preparation a save uses, and calls it compiled if that
// produced statements. The value goes into the text, so scripts made from different values can be
// told apart.
EventScript CompiledScript(int32_t value) {
    EventScript script;
    script.Text = QStringLiteral("LOCAL n\r\nSET n = %1").arg(value);
    script.NodeClusters = {NodeCluster{{}, true}};
    script.NeedsCompile = true;
    PrepareEventScriptForSave(script);
    script.IsCompiled = !script.Statements.empty();
    EXPECT_TRUE(script.IsCompiled);
    return script;
}

// A 256 x 256 BMP whose quarters are red, green (top) and blue, white (bottom).
Bytes OldWallPicture() {
    FIBITMAP* bitmap = FreeImage_Allocate(256, 256, 24);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint32_t c = y < 128 ? (x < 128 ? Red : Green) : (x < 128 ? Blue : White);
            // FreeImage counts rows from the bottom, so row y of the picture goes to scanline 255
            // - y; without that the roofs and walls would swap halves.
            RGBQUAD q{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0xFF};
            FreeImage_SetPixelColor(bitmap, unsigned(x), unsigned(255 - y), &q);
        }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_BMP, bitmap, memory, 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    // Copied before the stream is closed, because the acquired pointer belongs to the stream.
    Bytes bytes(data, data + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return bytes;
}

// Calls RunProjectUpgrades directly, without loading a project. A test writes files and fills the
// globals as a loaded project would have them, calls Run with the project's version, then looks at
// the globals, the folder and the log. LogLines closes the log, so it comes after Run.
class ProjectUpgradesTest : public ::testing::Test {
protected:
    // A new empty project folder with the editor's engine started over it.
    void SetUp() override {
        // Held by pointer so that Fresh can swap in a new, empty folder within one test.
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        // The log has a folder of its own, so it does not turn up in Files().
        ASSERT_TRUE(logFolder.isValid());
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        DefaultRecordGlobals::Reset();
        ProjectStateGlobals::Reset();
        // The default records are built after the resets, because the tests copy their sets and
        // templates from them.
        BuildDefaultRecords();
        session = std::make_unique<EditorSession>(folder->path());
        // The session's own providers are used except for views and media, which are headless so
        // that no display or sound device is needed.
        EditorProviders providers = session->OwnProviders();
        providers.views = &test::HeadlessViews();
        providers.media = &test::HeadlessMedia();
        // Start returns a list of strings; an empty one means the engine came up.
        ASSERT_EQ(session->Start(providers), std::vector<QString>{});
        windows = YesWindows();
        session->OwnHost().SetWindows(&windows);
        window = RecordingWindow();
        ASSERT_TRUE(OpenLog(LogPath()));
    }
    void TearDown() override {
        CloseLog();
        // The session ends before the globals it ran on are reset.
        session.reset();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        DefaultRecordGlobals::Reset();
        ProjectStateGlobals::Reset();
    }
    // The next case of a table starts afresh.
    void Fresh() {
        // Everything a test put into the globals is gone after this, so each round of a loop has
        // to fill them again.
        TearDown();
        SetUp();
    }

    QString LogPath() const { return logFolder.filePath(QStringLiteral("maplog.txt")); }
    QString PathOf(const QString& name) const { return folder->filePath(name); }

    void Write(const QString& name, const Bytes& bytes) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
    }
    std::optional<Bytes> Read(const QString& name) const {
        QFile file(PathOf(name));
        // An absent file gives nullopt, which differs from an empty file, so a test can tell "not
        // written" from "written empty".
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray data = file.readAll();
        return Bytes(data.begin(), data.end());
    }
    // The project folder's files, in name order.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const QString& name : QDir(folder->path()).entryList(QDir::Files, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }
    bool Exists(const char* name) const { return QFile::exists(PathOf(QString::fromLatin1(name))); }

    std::vector<std::string> LogLines() {
        // Closed before reading, so what a later Run logs is not in the result unless Fresh came
        // in between.
        CloseLog();
        QFile file(LogPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<std::string> lines;
        const QString text = QString::fromLatin1(file.readAll());
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    }

    ProjectUpgradeResult Run(int32_t version) { return RunProjectUpgrades(version, window); }

    std::unique_ptr<QTemporaryDir> folder;
    QTemporaryDir logFolder;
    std::unique_ptr<EditorSession> session;
    YesWindows windows;
    RecordingWindow window;
};

using Names = std::vector<std::string>;

TEST_F(ProjectUpgradesTest, ACurrentProjectIsLeftAsItIs) {
    Write(QStringLiteral("a.wav"), MonoWav(800));
    // A loose wav and a project without a wall set are what the older steps act on, so both must
    // come through unchanged at the current version.
    TileSets[FloorsAndWalls].push_back(DefaultTileSet);
    const ProjectUpgradeResult result = Run(Current);
    EXPECT_FALSE(result.oldMapsNoticeShown);
    EXPECT_FALSE(StateNeedsSaving);
    EXPECT_TRUE(Sounds.empty());
    EXPECT_EQ(TileSets[FloorsAndWalls].size(), 1u);
    EXPECT_EQ(Files(), Names{"a.wav"});
    EXPECT_EQ(LogLines(), Names{});
    // The progress bar belongs to the scan for old maps, which does not run at this version.
    EXPECT_TRUE(window.progress.empty());
}

TEST_F(ProjectUpgradesTest, LooseAudioFilesBecomeSoundSets) {
    const Bytes wav = MonoWav(8000);
    const Bytes text{'n', 'o', 't', 'e', 's', '\n'};
    Write(QStringLiteral("a.wav"), wav);
    Write(QStringLiteral("b.txt"), text);
    // The last version at which the sounds step runs; the next test shows it off at 100405. It is
    // also below the walls step's limit of 100563, which is why two tile sets appear.
    Run(100404);
    ASSERT_EQ(Sounds.size(), 1u);
    // Beside the two tile sets of the walls step.
    EXPECT_EQ(Files(), (Names{"0.qso", "0.qt0", "1.qt0", "a.wav", "b.txt"}));
    EXPECT_EQ(Read(QStringLiteral("b.txt")), text);
    EXPECT_EQ(Read(QStringLiteral("a.wav")), wav) << "the audio file stays";
    const std::optional<Bytes> stored = Read(QStringLiteral("0.qso"));
    ASSERT_TRUE(stored);
    const Sound sound = ReadSoundRecord(*stored);
    // The name keeps its extension, and the file's bytes are stored whole in the record.
    EXPECT_EQ(sound.Name, QStringLiteral("a.wav"));
    EXPECT_EQ(sound.DisplayName, QStringLiteral("Sound"));
    EXPECT_EQ(sound.Id, Sounds[0].Id);
    EXPECT_NE(sound.Id, UniqueId{});
    EXPECT_EQ(sound.Data, wav);
    EXPECT_FALSE(Sounds[0].NoData);
    EXPECT_TRUE(StateNeedsSaving);
    // The sounds step comes before the walls step, so its line is the first one.
    EXPECT_EQ(LogLines().at(0), "Upgrading sounds.");
}

TEST_F(ProjectUpgradesTest, SoundsAreMadeOnlyForAnOldProjectWithoutAny) {
    // The first pair has the right conditions at one version too late, the second has the right
    // version but a sound already present. Either alone must stop the step.
    for (const auto& [version, soundsBefore] : {std::pair{100405, 0}, std::pair{100404, 1}}) {
        SCOPED_TRACE(version);
        Fresh();
        Write(QStringLiteral("a.wav"), MonoWav(800));
        Sounds.resize(size_t(soundsBefore));
        Run(version);
        EXPECT_EQ(Sounds.size(), size_t(soundsBefore));
        EXPECT_FALSE(Exists("0.qso"));
        // The walls step runs at both versions and logs its own line, so there is a first line to
        // compare.
        EXPECT_NE(LogLines().at(0), "Upgrading sounds.");
    }
}

TEST_F(ProjectUpgradesTest, SamplesAndMusicGetTheirOwnPlaybackSettings) {
    // In the order of the patterns, each pattern's files by name.
    Write(QStringLiteral("b.wav"), MonoWav(8 * 11000));
    Write(QStringLiteral("a.wav"), MonoWav(8000));
    Write(QStringLiteral("C.WAV"), MonoWav(4000));
    Write(QStringLiteral("d.mid"), MidiFile());
    Write(QStringLiteral("e.midi"), MidiFile());
    // Starts like an Ogg file but holds no stream, so no sound is made from it.
    Write(QStringLiteral("f.ogg"), Bytes{'O', 'g', 'g', 'S', 0, 0});
    // b.wav has 88000 frames at 8000 Hz, which is 11 seconds, and becomes a looping stream. a.wav
    // lasts one second and C.WAV half a second, so both stay samples that may overlap three times.
    // Both MIDI files loop like the stream.
    const struct {
        const char* name;
        uint8_t kind;
        int32_t overlap;
        uint8_t loop, positional;
    } expected[] = {
        {"a.wav", SoundSample, 3, 0, 1}, {"b.wav", SoundStream, 1, 1, 0}, {"C.WAV", SoundSample, 3, 0, 1},
        {"d.mid", SoundMidi, 1, 1, 0},   {"e.midi", SoundMidi, 1, 1, 0},
    };
    Run(100000);
    ASSERT_EQ(Sounds.size(), std::size(expected)) << "the broken ogg is refused, the midi file taken once";
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        // The numbers run from 0 to 4 without a gap: a refused file uses up no number.
        const std::optional<Bytes> stored = Read(QStringLiteral("%1.qso").arg(i));
        ASSERT_TRUE(stored);
        const Sound sound = ReadSoundRecord(*stored);
        EXPECT_EQ(sound.Name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(sound.Kind, expected[i].kind);
        EXPECT_EQ(sound.MaxOverlap, expected[i].overlap);
        EXPECT_EQ(sound.Loop, expected[i].loop);
        EXPECT_EQ(sound.Positional, expected[i].positional);
        EXPECT_EQ(sound.Data, Read(sound.Name));
    }
}

TEST_F(ProjectUpgradesTest, TheOldWallPictureBecomesRoofsAndWalls) {
    Write(QStringLiteral("TH0.BMP"), OldWallPicture());
    // A set already in place takes number 0, so the roofs must land at 1 and the walls at 2.
    TileSet floor = DefaultTileSet;
    floor.Name = QStringLiteral("Floor");
    TileSets[FloorsAndWalls].push_back(floor);
    // The last version at which the walls step runs, and too new for the sounds step.
    Run(100562);
    ASSERT_EQ(TileSets[FloorsAndWalls].size(), 3u);
    const TileSet& roofs = TileSets[FloorsAndWalls][1];
    const TileSet& walls = TileSets[FloorsAndWalls][2];
    EXPECT_EQ(roofs.Name, QStringLiteral("Roofs"));
    EXPECT_EQ(roofs.Id, FilledUniqueId(1));
    EXPECT_FALSE(roofs.WallSet());
    EXPECT_EQ(walls.Name, QStringLiteral("Walls"));
    EXPECT_EQ(walls.Id, FilledUniqueId(2));
    EXPECT_TRUE(walls.WallSet());
    // Each wall tile points at the roof tile of the same number, in set 1, where the roofs are.
    for (int32_t i = 0; i < TilesPerSet; ++i) {
        EXPECT_EQ(walls.Tiles[size_t(i)].RoofSet, 1) << i;
        EXPECT_EQ(walls.Tiles[size_t(i)].RoofTile, i);
    }
    // The roofs from the old picture's lower half, the walls from its upper.
    const struct {
        const TileSet* set;
        uint32_t top, bottom;
    } pictures[] = {{&roofs, Blue, White}, {&walls, Red, Green}};
    // Each half of the old picture is 256 x 128. Its left square becomes the top left of the new
    // sheet and its right square goes underneath, so the walls are red over green and the roofs
    // blue over white. The right half of the new sheet stays magenta.
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.set->Name.toStdString());
        DecodedPicture picture(p.set->Picture);
        ASSERT_TRUE(picture.Valid());
        ASSERT_EQ(picture.Width(), 256);
        ASSERT_EQ(picture.Height(), 256);
        // The sampled points are the corners of the squares, so an offset of one pixel shows.
        EXPECT_EQ(picture.Pixel(0, 0), p.top);
        EXPECT_EQ(picture.Pixel(127, 127), p.top);
        EXPECT_EQ(picture.Pixel(0, 128), p.bottom);
        EXPECT_EQ(picture.Pixel(127, 255), p.bottom);
        EXPECT_EQ(picture.Pixel(128, 0), Magenta);
        EXPECT_EQ(picture.Pixel(255, 255), Magenta);
    }
    // Both written as they are, the floor left alone.
    EXPECT_EQ(Files(), (Names{"1.qt0", "2.qt0", "TH0.BMP"}));
    const std::optional<Bytes> stored = Read(QStringLiteral("2.qt0"));
    ASSERT_TRUE(stored);
    // In the written record the roofs are also named by their id, so the link can be checked
    // without the set's number.
    const TileSet read = ReadTileSetRecord(*stored, FloorsAndWalls).set;
    EXPECT_EQ(read.Name, QStringLiteral("Walls"));
    EXPECT_TRUE(read.WallSet());
    EXPECT_EQ(read.Tiles[5].RoofSetId, FilledUniqueId(1));
    EXPECT_EQ(read.Tiles[5].RoofTile, 5);
    // Saving clears the mark, so the same set is not written a second time by the final re-saving.
    EXPECT_FALSE(walls.Changed) << "saved";
    EXPECT_TRUE(StateNeedsSaving);
    EXPECT_EQ(LogLines(), (Names{"Upgrading walls.", "Re-saving tile-set: Roofs.", "Re-saving tile-set: Walls."}))
        << "the floor is not written";
}

TEST_F(ProjectUpgradesTest, WithoutTheOldPictureTheNewSheetsAreMagenta) {
    Run(100000);
    // Both sets are made even when there is no picture to cut them from.
    ASSERT_EQ(TileSets[FloorsAndWalls].size(), 2u);
    for (const TileSet& set : TileSets[FloorsAndWalls]) {
        DecodedPicture picture(set.Picture);
        ASSERT_TRUE(picture.Valid());
        EXPECT_EQ(picture.Pixel(0, 0), Magenta);
        EXPECT_EQ(picture.Pixel(100, 200), Magenta);
    }
    Fresh();
    Write(QStringLiteral("Th0.bmp"), OldWallPicture());
    // One version past the limit: the picture is there, but nothing is made from it.
    Run(100563);
    EXPECT_TRUE(TileSets[FloorsAndWalls].empty());
}

class EnvironmentUpgradeTest : public ProjectUpgradesTest {
protected:
    // Each object has its own id, height and box, so a tile that took its data from the wrong
    // object is noticed. The number goes into one id byte, so count must stay at or below 256.
    void AddObjects(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            EnvironmentObject object;
            object.Id = IdOf(uint8_t(i), 0xE0);
            object.Name = QStringLiteral("Rock %1").arg(i);
            object.Height = 10 + i;
            object.Box = {i, i + 1, i + 2, i + 3, 0, 10 + i};
            EnvironmentObjects.push_back(object);
        }
    }
};

TEST_F(EnvironmentUpgradeTest, ObjectsOfAVeryOldProjectAreConvertedIntoTileSets) {
    // A set holds 64 tiles, so 130 objects need three sets: 64, 64 and 2. Object 129 is 2 * 64 +
    // 1, which puts it in set 2 at tile 1.
    AddObjects(130);
    Run(100589);
    ASSERT_EQ(TileSets[LowerObjects].size(), 3u);
    // The ids follow a fixed pattern by group: the first byte is 3, 4 or 5 and the rest are 3s.
    // The next test relies on it to recognise sets converted earlier.
    for (uint8_t g = 0; g < 3; ++g) EXPECT_EQ(TileSets[LowerObjects][g].Id, IdOf(uint8_t(3 + g), 3));
    EXPECT_EQ(TileSets[LowerObjects][2].Tiles[1].LegacyObjectId, EnvironmentObjects[129].Id);
    EXPECT_EQ(Files(), (Names{"0.qt1", "1.qt1", "2.qt1"}));
    EXPECT_TRUE(StateNeedsSaving);
    EXPECT_EQ(LogLines(), (Names{"Re-saving tile-set: Environment.", "Re-saving tile-set: Environment 2.",
                                 "Re-saving tile-set: Environment 3."}));
}

TEST_F(EnvironmentUpgradeTest, TilesConvertedEarlierLearnTheirObjects) {
    AddObjects(130);
    TileSet other = DefaultTileSet;
    other.Name = QStringLiteral("Other");
    other.Id = IdOf(6, 3);  // a fourth group's id: no object of its own
    // The unrelated set takes index 0, so the groups sit at 1 to 3 and must be found by id and not
    // by position.
    TileSets[LowerObjects].push_back(other);
    for (uint8_t g = 0; g < 3; ++g) {
        TileSet set = DefaultTileSet;
        set.Name = QStringLiteral("Group %1").arg(g);
        set.Id = IdOf(uint8_t(3 + g), 3);
        TileSets[LowerObjects].push_back(set);
    }
    // Too new for the conversion itself, but old enough for converted tiles to be given their
    // objects' data.
    Run(100600);
    ASSERT_EQ(TileSets[LowerObjects].size(), 4u) << "nothing converted again";
    for (int32_t i = 0; i < 130; ++i) {
        // Object 70, for example, belongs to the set at 1 + 70 / 64 = 2 and to its tile 70 % 64 =
        // 6.
        const Tile& tile = TileSets[LowerObjects][size_t(1 + i / 64)].Tiles[size_t(i % 64)];
        const EnvironmentObject& object = EnvironmentObjects[size_t(i)];
        EXPECT_EQ(tile.LegacyObjectId, object.Id) << i;
        EXPECT_EQ(tile.LegacyObjectBox, object.Box) << i;
        EXPECT_EQ(tile.LegacyObjectHeight, object.Height) << i;
    }
    // The set at index 3 is the last group. Objects 128 and 129 fill its tiles 0 and 1, so tile 2
    // has no object and keeps an empty id.
    EXPECT_EQ(TileSets[LowerObjects][3].Tiles[2].LegacyObjectId, UniqueId{});
    // The set at index 0 received nothing, so 0.qt1 is not written.
    EXPECT_EQ(Files(), (Names{"1.qt1", "2.qt1", "3.qt1"}));
    EXPECT_EQ(LogLines(), (Names{"Re-saving tile-set: Group 0.", "Re-saving tile-set: Group 1.",
                                 "Re-saving tile-set: Group 2."}));
    EXPECT_TRUE(StateNeedsSaving);
}

TEST_F(EnvironmentUpgradeTest, ObjectsOfANewerProjectAreLeftAlone) {
    AddObjects(3);
    TileSet set = DefaultTileSet;
    // This id matches the first group, so the version alone keeps the objects' data out of the
    // set.
    set.Id = IdOf(3, 3);
    TileSets[LowerObjects].push_back(set);
    Run(100654);
    EXPECT_EQ(TileSets[LowerObjects][0].Tiles[0].LegacyObjectId, UniqueId{});
    EXPECT_EQ(TileSets[LowerObjects].size(), 1u);
    EXPECT_EQ(Files(), Names{});
}

class SpriteUpgradeTest : public ProjectUpgradesTest {
protected:
    // One body with its arms and one part of each other category, none changed.
    void AddSprites() {
        SpriteSet body = DefaultSpriteSet;
        body.Name = QStringLiteral("Hero");
        SpriteSets[PartBody].push_back(body);
        // Arms go with bodies by number, so the one body gets the one set of arms and the loop
        // below skips that category.
        SpriteSets[PartArms].push_back(DefaultSpriteSet);
        for (int32_t category = 1; category < SpriteCategoryCount; ++category) {
            if (category == PartArms) continue;
            SpriteSet part = DefaultSpriteSet;
            part.Name = QStringLiteral("Part %1").arg(category);
            // One entry per body; 0 says that the part does not fit body 0.
            part.FittingBodies = {0};
            SpriteSets[size_t(category)].push_back(part);
        }
    }
};

TEST_F(SpriteUpgradeTest, VehiclesAndTurretsAreConvertedBelowTheirVersions) {
    // Vehicles are converted below 100600 and turrets below 100603. With one body at the start,
    // 100599 gives 1 + 2 = 3 bodies, 100600 to 100602 give 2, and 100603 leaves 1.
    const struct {
        int32_t version;
        size_t bodies;
    } cases[] = {{100599, 3}, {100600, 2}, {100602, 2}, {100603, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Fresh();
        AddSprites();
        VehicleSet vehicle;
        vehicle.Name = QStringLiteral("Cart");
        VehicleSets.push_back(vehicle);
        TurretSet turret;
        turret.Name = QStringLiteral("Cannon");
        TurretSets.push_back(turret);
        Run(c.version);
        ASSERT_EQ(SpriteSets[PartBody].size(), c.bodies);
        EXPECT_EQ(SpriteSets[PartArms].size(), c.bodies);
        if (c.bodies == 1) {
            EXPECT_EQ(Files(), Names{});
        } else {
            // The new bodies and every part but the arms and sleeves are written.
            Names expected{"0.qc1", "0.qc11", "0.qc2", "0.qc3", "0.qc4", "0.qc5", "0.qc6", "0.qc7", "0.qc8", "1.qc0"};
            // The converted vehicle takes number 1 and the turret follows as 2. The original body
            // did not change, so 0.qc0 is in neither list.
            if (c.bodies == 3) expected.push_back("2.qc0");
            EXPECT_EQ(Files(), expected);
            // Turrets come after vehicles, so the last body is the cannon whether or not the cart
            // was converted.
            EXPECT_EQ(SpriteSets[PartBody].back().Name, QStringLiteral("Cannon"));
        }
    }
}

TEST_F(SpriteUpgradeTest, AnOldAutomaticPartBecomesNoneOrTheFirstPartThatFits) {
    AddSprites();
    const auto makePart = [](const char* name, uint8_t id, std::vector<uint8_t> fits) {
        SpriteSet made = DefaultSpriteSet;
        made.Name = QString::fromLatin1(name);
        made.Id = FilledUniqueId(id);
        made.FittingBodies = std::move(fits);
        return made;
    };
    SpriteSets[2][0].FittingBodies = {0};  // does not fit the body
    SpriteSets[2].push_back(makePart("Fitting hat", 0x4A, {1}));
    SpriteSets[3][0].FittingBodies.clear();  // a list too short does not fit
    SpriteSets[3].push_back(makePart("Fitting coat", 0x4B, {1}));
    SpriteSets[4][0].FittingBodies = {0};  // nothing fits
    SpriteSet& body = SpriteSets[PartBody][0];
    // -4 is the old value for an automatic part. Parts 2, 3 and 4 have sets to search; 0, 9 and 10
    // are expected to become none.
    for (int32_t part : {0, 2, 3, 4, 9, 10}) body.DefaultParts[size_t(part)] = -4;
    body.DefaultParts[5] = 0;
    // This step has no version limit: it runs even on a current project.
    Run(Current);
    const SpriteSet& after = SpriteSets[PartBody][0];
    // In category 2, set 0 does not fit and set 1 does, so the result is index 1 with that set's
    // id. In category 3 the empty list rules out set 0. In category 4 nothing fits, so the part
    // becomes -1 with an empty id. Part 5 was not automatic and keeps its 0.
    const struct {
        int32_t part;
        int32_t index;
        UniqueId id;
    } expected[] = {{0, -1, {}}, {2, 1, FilledUniqueId(0x4A)}, {3, 1, FilledUniqueId(0x4B)},
                    {4, -1, {}}, {5, 0, {}},                   {9, -1, {}},
                    {10, -1, {}}};
    for (const auto& e : expected) {
        EXPECT_EQ(after.DefaultParts[size_t(e.part)], e.index) << e.part;
        EXPECT_EQ(after.DefaultPartIds[size_t(e.part)], e.id) << e.part;
    }
    EXPECT_EQ(Files(), Names{"0.qc0"});
    EXPECT_EQ(LogLines(), Names{"Re-saving sprite: Hero."});
    const std::optional<Bytes> stored = Read(QStringLiteral("0.qc0"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(ReadSpriteSetRecord(*stored, PartBody).set.DefaultParts[9], -1);
}

TEST_F(SpriteUpgradeTest, ChangedArmsAndSleevesAreNotWrittenOnTheirOwn) {
    AddSprites();
    // Marked as changed, yet no file of their own is expected for them.
    SpriteSets[PartArms][0].Changed = true;
    SpriteSets[PartSleeves][0].Changed = true;
    Item item;
    item.Name = QStringLiteral("Lamp");
    item.Changed = true;
    // The first item is unchanged and is skipped; the second is written under its own index, as
    // 1.qit.
    Items = {Item{}, item};
    Run(Current);
    EXPECT_EQ(Files(), Names{"1.qit"});
    EXPECT_EQ(LogLines(), Names{"Re-saving item: Lamp."});
    EXPECT_FALSE(StateNeedsSaving) << "re-saving records is no upgrade of the state";
}

class ActorTemplateUpgradeTest : public ProjectUpgradesTest {
protected:
    // Makes templates with ids 1 to 3 and icon numbers 41 to 43 and 51 to 53, so any replaced
    // value is visible. Scripts 3, 4, 6 and 7 each get their own text, so a script attached to the
    // wrong event can be seen.
    void AddTemplates() {
        for (uint8_t t = 1; t <= 3; ++t) {
            ActorTemplate actorTemplate = DefaultActorTemplate;
            actorTemplate.Name = QStringLiteral("Template %1").arg(t);
            actorTemplate.Id = FilledUniqueId(t);
            actorTemplate.DefaultActor.ActionIconIndex = 40 + t;
            actorTemplate.DefaultActor.ActionIconId = FilledUniqueId(uint8_t(0x40 + t));
            actorTemplate.DefaultActor.DeadActionIconIndex = 50 + t;
            ActorTemplates.push_back(actorTemplate);
        }
        // With this one in front, the template with id t stands at index t and is written as
        // t.qat.
        ActorTemplates.insert(ActorTemplates.begin(), DefaultActorTemplate);  // an unrelated one first
        for (size_t s : {3, 4, 6, 7}) GlobalScripts[s] = CompiledScript(int32_t(s));
        GameSettings.CharacterHudInterface = {-2, QStringLiteral("CharHud"), {}};
        GameSettings.VehicleHudInterface = {-2, QStringLiteral("CarHud"), {}};
    }
};

TEST_F(ActorTemplateUpgradeTest, TheCharacterAndVehicleTemplatesRunTheOldSystemScripts) {
    AddTemplates();
    // The last version at which the scripts step runs; at 100624, further down, the triggers stay
    // empty.
    Run(100623);
    // Scripts 3 and 6 go to the first template and 4 and 7 to the second, as damaged and killed,
    // and each template gets its own HUD.
    const struct {
        size_t index;
        QString damaged, killed, hud;
    } expected[] = {{1, GlobalScripts[3].Text, GlobalScripts[6].Text, "CharHud"},
                    {2, GlobalScripts[4].Text, GlobalScripts[7].Text, "CarHud"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        const Actor& actor = ActorTemplates[e.index].DefaultActor;
        ASSERT_EQ(actor.Triggers.size(), 2u);
        EXPECT_EQ(actor.Triggers[0].Event, BuiltInSymbols.TriggerActorDamaged);
        EXPECT_EQ(actor.Triggers[0].Script.Text, e.damaged);
        EXPECT_EQ(actor.Triggers[1].Event, BuiltInSymbols.TriggerActorKilled);
        EXPECT_EQ(actor.Triggers[1].Script.Text, e.killed);
        EXPECT_TRUE(actor.Triggers[0].Arguments.empty());
        EXPECT_EQ(actor.Interface.Kind, -2);
        EXPECT_EQ(actor.Interface.Name, e.hud);
    }
    EXPECT_TRUE(ActorTemplates[3].DefaultActor.Triggers.empty()) << "the turret template has none";
    // The two templates are written; the effects step (no genre) changes none.
    EXPECT_EQ(Files(), (Names{"1.qat", "2.qat"}));
    EXPECT_EQ(LogLines(), (Names{"Re-saving actor template: Template 1.", "Re-saving actor template: Template 2."}));
    // Read back from disk to show that the triggers reached the file and not just the globals.
    const std::optional<Bytes> stored = Read(QStringLiteral("1.qat"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(ReadActorTemplateRecord(*stored).DefaultActor.Triggers.size(), 2u);

    Fresh();
    AddTemplates();
    Run(100624);
    EXPECT_TRUE(ActorTemplates[1].DefaultActor.Triggers.empty());
}

TEST_F(ActorTemplateUpgradeTest, TheTemplatesOfTheTwoRolePlayingGenresGetTheirStandardEffects) {
    for (const char* genre : {"RPG Pro", "RPG Indie"}) {
        SCOPED_TRACE(genre);
        Fresh();
        AddTemplates();
        GameSettings.GenreKey = QString::fromLatin1(genre);
        // Only the third effect of "RPG Pro" is in the project.
        Effect third;
        third.Id.bytes = {0xb1, 0xd3, 0xeb, 0x9b, 0x55, 0xb6, 0x12, 0xf3,
                          0x22, 0x12, 0xfd, 0x7a, 0xf7, 0x94, 0xb0, 0xf0};
        // The known effect is put second, so finding it gives index 1 and not a 0 that could also
        // be a default.
        Effects = {Effect{}, third};
        Effects[0].Id = FilledUniqueId(9);
        Run(100656);
        const Actor& a = ActorTemplates[1].DefaultActor;
        const Actor& b = ActorTemplates[2].DefaultActor;
        const Actor& c = ActorTemplates[3].DefaultActor;
        const bool pro = QLatin1String(genre) == QLatin1String("RPG Pro");
        // One byte is enough to tell which of the two genres' ids was assigned.
        EXPECT_EQ(a.ActionIconId.bytes[0], pro ? 0x2e : 0x24);
        EXPECT_EQ(a.ActionIconIndex, -2);
        EXPECT_EQ(a.DeadActionIconId.bytes[0], pro ? 0xd9 : 0xde);
        EXPECT_EQ(a.DeadActionIconIndex, -2);
        EXPECT_EQ(b.ActionIconId.bytes[15], pro ? 0xf0 : 0x31);
        // With the first genre the effect is in the project at index 1. With the second it is not,
        // so the id is set and the index is -2.
        EXPECT_EQ(b.ActionIconIndex, pro ? 1 : -2);
        EXPECT_EQ(b.DeadActionIconIndex, 52) << "left as it was";
        // The third template's icon is the same effect as the first one's dead icon, in both
        // genres.
        EXPECT_EQ(c.ActionIconId, a.DeadActionIconId);
        EXPECT_TRUE(StateNeedsSaving);
        EXPECT_EQ(Files(), (Names{"1.qat", "2.qat", "3.qat"}));
    }
}

TEST_F(ActorTemplateUpgradeTest, TemplatesOfOtherGenresKeepTheirEffects) {
    // A very old project whose environment objects made tile sets first.
    AddTemplates();
    EnvironmentObjects.resize(3);
    GameSettings.GenreKey = QStringLiteral("Platformer");
    Run(100625);
    for (uint8_t t = 1; t <= 3; ++t) {
        const Actor& actor = ActorTemplates[t].DefaultActor;
        EXPECT_EQ(actor.ActionIconIndex, 40 + t);
        EXPECT_EQ(actor.ActionIconId, FilledUniqueId(uint8_t(0x40 + t)));
        EXPECT_EQ(actor.DeadActionIconIndex, 50 + t);
        EXPECT_FALSE(ActorTemplates[t].Changed);
    }
    EXPECT_FALSE(Exists("1.qat"));
    EXPECT_TRUE(StateNeedsSaving);
    Fresh();
    AddTemplates();
    EnvironmentObjects.resize(3);
    GameSettings.GenreKey = QStringLiteral("Platformer");
    // Old enough for the objects to become tile sets and for the scripts step to run as well; the
    // template still keeps its own icon id, 0x41.
    Run(100589);
    EXPECT_EQ(ActorTemplates[1].DefaultActor.ActionIconId, FilledUniqueId(0x41));
}

TEST_F(ProjectUpgradesTest, TheHudStepReadsTheDesignSizeAndAlwaysRewritesTheState) {
    // The text gives a width of 1024 and no height, so the height expected below is the default of
    // 600.
    Write(QStringLiteral("data.ini"), Bytes{'[', 'M', 'a', 'i', 'n', ' ', 'M', 'e', 'n', 'u', ']', '\r', '\n', 'V', 'i',
                                          'd', 'e', 'o', ' ', 'W', 'i', 'd', 't', 'h', '=', '1', '0', '2', '4', '\r',
                                          '\n'});
    GameSettings.HudInterface = {-2, QStringLiteral("Hud"), {}};
    // The last version at which the HUD step runs. No Hud.qui exists in the folder, but the state
    // is marked for saving all the same.
    Run(100674);
    EXPECT_EQ(DesignWidth, 1024);
    EXPECT_EQ(DesignHeight, 600);
    EXPECT_TRUE(StateNeedsSaving) << "a missing interface file too";

    Fresh();
    GameSettings.HudInterface = {-2, QStringLiteral("Hud"), {}};
    Run(100675);
    EXPECT_FALSE(StateNeedsSaving);
    EXPECT_EQ(DesignWidth, 800);
    Fresh();
    // Same version, but without a HUD name the step has nothing to do and the state stays clean.
    Run(100674);
    EXPECT_FALSE(StateNeedsSaving) << "no HUD named";
}

TEST_F(ProjectUpgradesTest, OldMapsAreAnnouncedOnceAndTheProgressShown) {
    // Makes 16 bytes that start with the version, lowest byte first, and are otherwise zero.
    // 100470 is 0x18876, so they begin 76 88 01 00. That is enough for the check on old maps,
    // though not a map that can be read.
    const auto versioned = [](int32_t version) {
        Bytes bytes(16, 0);
        for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(uint32_t(version) >> (8 * i));
        return bytes;
    };
    Write(QStringLiteral("a.qmp"), versioned(100470));
    Write(QStringLiteral("b.qmp"), versioned(100600));
    Write(QStringLiteral("test~c.QMP"), versioned(100300));
    Write(QStringLiteral(".hidden.qui"), versioned(100400));
    Write(QStringLiteral("short.qui"), Bytes{1, 2});
    // The last project version that leads to the check on old maps; with 100471, at the end of
    // this test, it does not run.
    const ProjectUpgradeResult result = Run(100470);
    EXPECT_TRUE(result.oldMapsNoticeShown);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              QStringLiteral("Major changes have been made concerning resources.  After you press OK, all your maps "
                             "will be re-saved.  This could take long.  After which, you will then be able to deal "
                             "with resources much easier.\r\n\r\nSorry for the inconvenience."));
    EXPECT_EQ(window.messages[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(window.messages[0].icon, MessageIcon::Information);
    // The maximum counts all five files, including the test copy, the hidden one and the one too
    // short to hold a version. A starting 0 comes first, then one value for each file, 0 to 4.
    EXPECT_EQ(window.progress,
              (std::vector<std::pair<double, double>>{{0, 5}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
    const Names log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Dealing with fairly old project."), log.end());

    Fresh();
    Write(QStringLiteral("a.qmp"), versioned(100600));
    // The project's version is old enough, but its one map is newer, so there is nothing to
    // announce.
    const ProjectUpgradeResult none = Run(100470);
    EXPECT_FALSE(none.oldMapsNoticeShown);
    EXPECT_TRUE(window.messages.empty()) << "no older map";
    Fresh();
    Write(QStringLiteral("a.qmp"), versioned(100470));
    EXPECT_FALSE(Run(100471).oldMapsNoticeShown);
    EXPECT_TRUE(window.progress.empty());
}

// The version a map file begins with.
int32_t VersionOf(const Bytes& file) {
    // Joined as unsigned values so that no shift reaches a sign bit. A file of fewer than four
    // bytes makes at() throw, which fails the test.
    return int32_t(uint32_t(file.at(0)) | uint32_t(file.at(1)) << 8 | uint32_t(file.at(2)) << 16 |
                   uint32_t(file.at(3)) << 24);
}

TEST_F(ProjectUpgradesTest, TheHudIsSavedBelowTheInterfacesShownWithIt) {
    GameMap hud;
    hud.IsInterface = true;
    hud.DisplayName = QStringLiteral("Heads-up");
    hud.Priority = 7;
    const Bytes original = BuildMapFile(hud);
    // The file is HUD.qui while the settings say Hud, so the step has to find it in another letter
    // case and write back to that same name.
    Write(QStringLiteral("HUD.qui"), original);
    GameSettings.HudInterface = {-2, QStringLiteral("Hud"), {}};
    Run(100674);
    const std::optional<Bytes> saved = Read(QStringLiteral("HUD.qui"));
    ASSERT_TRUE(saved);
    GameMap read;
    ReadMapRecord(*saved, QStringLiteral("HUD"), read, ReadContext{});
    // The priority goes from 7 to -50 and the display name stays: the map is read, changed in this
    // one value and saved.
    EXPECT_EQ(read.Priority, -50);
    EXPECT_EQ(read.DisplayName, QStringLiteral("Heads-up"));
    EXPECT_EQ(Read(QStringLiteral("HUD.qui.BAK")), original);
    EXPECT_TRUE(StateNeedsSaving);

    // An interface the reader refuses is left as it is.
    Fresh();
    // The first four bytes are a plausible version, 100652; the three after them are not a map.
    const Bytes broken{0x2C, 0x89, 0x01, 0x00, 1, 2, 3};
    Write(QStringLiteral("Hud.qui"), broken);
    GameSettings.HudInterface = {-2, QStringLiteral("Hud"), {}};
    Run(100674);
    EXPECT_EQ(Read(QStringLiteral("Hud.qui")), broken);
    // No backup either: the save is not started when reading fails.
    EXPECT_EQ(Files(), Names{"Hud.qui"});
    EXPECT_TRUE(StateNeedsSaving);
}

TEST_F(ProjectUpgradesTest, OnlyMapsOlderThanTheNewResourcesAreSavedAgain) {
    const auto map = [](int32_t version) {
        return testing::BuildLegacyMap(version, testing::DistinctLegacyMapValues(version),
                                       testing::EmptyLegacyObjectLists(version));
    };
    // Exactly the project version that still leads to re-saving, so this map is the one expected
    // to be rewritten.
    const Bytes old = map(100470);
    // Older than the current version but newer than the change to resources, so it has to stay
    // byte for byte the same.
    const Bytes newer = map(100600);
    const Bytes broken{0x40, 0x88, 0x01, 0x00, 9, 9};  // 100416, then nothing a map holds
    Write(QStringLiteral("Old.qmp"), old);
    Write(QStringLiteral("Newer.qmp"), newer);
    Write(QStringLiteral("Broken.qmp"), broken);
    const ProjectUpgradeResult result = Run(100470);
    EXPECT_TRUE(result.oldMapsNoticeShown);
    EXPECT_EQ(window.messages.size(), 1u);
    const std::optional<Bytes> saved = Read(QStringLiteral("Old.qmp"));
    ASSERT_TRUE(saved);
    // The rewritten map carries the current version, so it no longer counts as old.
    EXPECT_EQ(VersionOf(*saved), Current);
    EXPECT_EQ(Read(QStringLiteral("Old.qmp.BAK")), old);
    EXPECT_EQ(Read(QStringLiteral("Newer.qmp")), newer);
    EXPECT_EQ(Read(QStringLiteral("Broken.qmp")), broken);
    EXPECT_FALSE(Exists("Newer.qmp.BAK"));
    // Its version would qualify it, but it cannot be read, so neither the file nor a backup is
    // written.
    EXPECT_FALSE(Exists("Broken.qmp.BAK"));
    EXPECT_TRUE(windows.shown.empty()) << "no save failed";
}

TEST_F(ProjectUpgradesTest, AMapTheUserDeclinesToReadIsNotSavedOver) {
    // A map the editor reads only when the user agrees.
    const Bytes ancient{0x68, 0x87, 0x01, 0x00, 5, 6, 7, 8};
    ASSERT_EQ(VersionOf(ancient), 100200);
    GameMap hud;
    hud.IsInterface = true;
    // Built at the current version, so reading it asks nothing; the one question expected below is
    // about the ancient map.
    Write(QStringLiteral("Hud.qui"), BuildMapFile(hud));
    Write(QStringLiteral("Ancient.qmp"), ancient);
    GameSettings.HudInterface = {-2, QStringLiteral("Hud"), {}};
    // Set after SetUp, which puts the answer back to Yes.
    windows.yes = false;
    // Old enough for both the HUD step and the re-saving of maps, so two maps are read one after
    // the other in the same run.
    Run(100400);
    ASSERT_EQ(windows.asked.size(), 1u);
    EXPECT_TRUE(windows.asked[0].startsWith(QStringLiteral("Older version of Tessark required")));
    EXPECT_EQ(Read(QStringLiteral("Ancient.qmp")), ancient) << "the HUD read before it is not written over it";
    // A backup would mean that a save was started for the declined map.
    EXPECT_FALSE(Exists("Ancient.qmp.BAK"));
    EXPECT_EQ(window.messages.size(), 1u) << "the notice is shown all the same";
}

}  // namespace
}  // namespace tk
