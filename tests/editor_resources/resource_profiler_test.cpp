// The resource profiler's figures: the size estimates of every kind, the
// rows with their closing total, the column texts and the sort keys.

#include "editor/resources/module/resource_profiler.h"

#include "engine/base/settings.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tk {
namespace {

// Checks the profiler's arithmetic against sizes worked out by hand: first single graphics,
// scripts and sounds, then a whole project of one resource per kind, and last the texts and
// sorting of the columns. Small builders such as this one make resources of known size, and
// FakeMedia answers for the device, so no real texture or sound is needed. The memory figures come
// from the global lists and the file figures from the folder the fixture puts in GameFolder. The
// expected values are written as sums whose terms follow the parts of each resource.
Graphic Picture(size_t bytes, calvix::TextureHandle texture = 0) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture.assign(bytes, 0x5A);
    graphic.tgTexture = texture;
    return graphic;
}

// Textures by number, samples and channels by handle, as the device holds them.
ProfilerMedia FakeMedia() {
    // An unknown number yields 0 bytes, as for a texture that is gone.
    static const std::map<calvix::TextureHandle, int64_t> textures = {{7, 4096}, {8, 512}};
    ProfilerMedia media;
    media.textureBytes = [](calvix::TextureHandle number) {
        auto it = textures.find(number);
        return it == textures.end() ? int64_t(0) : it->second;
    };
    media.sampleBytes = [](int32_t handle) -> std::optional<int64_t> {
        if (handle == 3) return 88200;
        return std::nullopt;
    };
    // The fields are channels, sample rate, a floating-point flag and an 8-bit flag. Any other
    // handle gives no value, which the size estimate must take as not loaded.
    media.channelInfo = [](int32_t handle) -> std::optional<ProfilerChannelInfo> {
        switch (handle) {
            case 4: return ProfilerChannelInfo{2, 44100, false, false};
            case 5: return ProfilerChannelInfo{2, 48000, true, false};
            case 6: return ProfilerChannelInfo{1, 22050, false, true};
            default: return std::nullopt;
        }
    };
    media.bufferMilliseconds = 500;
    return media;
}

// The tokens stay blank, since the estimate depends on how many there are.
ScriptStatement Statement(size_t tokens) {
    ScriptStatement statement;
    statement.Tokens.resize(tokens);
    return statement;
}

// One cluster of one node with two exits and the argument "xyz", one
// statement of one token.
EventScript NodeScript() {
    EventScript script;
    script.IsCompiled = true;
    ScriptNode node;
    // Both exits count 4 bytes, the -1 as well.
    node.Outputs = {1, -1};
    node.Arguments = {QStringLiteral("xyz")};
    script.NodeClusters.push_back(NodeCluster{{node}});
    script.Statements = StatementList{Statement(1)};
    return script;
}

class ResourceProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        ASSERT_TRUE(folder_.isValid());
        // The file column is measured in this folder, so the files a test writes here are the ones
        // found.
        GameFolder = folder_.path();
    }
    void TearDown() override { GameDataGlobals::ResetAll(); }

    // The content is filler: the rows need just the length, so the files need not be valid
    // resources.
    void WriteFile(const QString& name, qsizetype bytes) {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(bytes, 'x')), bytes);
    }

    QTemporaryDir folder_;
};

TEST_F(ResourceProfilerTest, GraphicsCountTheirRecordPictureAndLiveTexture) {
    const ProfilerMedia media = FakeMedia();
    // Has 900 bytes of model data and a live texture, yet must come to the bare 28-byte record.
    // Data and texture count for pictures only.
    Graphic model;
    model.tgKind = calvix::GraphicModel;
    model.tgModel.assign(900, 1);
    model.tgTexture = 7;
    struct Case {
        const char* what;
        Graphic graphic;
        int64_t bytes;
    };
    // A picture of 100 bytes is 28 + 100 = 128, and texture 7 adds 4096 to make 4224. Texture 99
    // is unknown to the device and adds nothing.
    const std::vector<Case> cases = {
        {"empty", Graphic{}, 28},
        {"model", model, 28},
        {"picture without texture", Picture(100), 128},
        {"picture with texture", Picture(100, 7), 4224},
        {"picture whose texture is gone", Picture(100, 99), 128},
    };
    for (const Case& c : cases) EXPECT_EQ(GraphicMemorySize(c.graphic, media), c.bytes) << c.what;
    // A default-constructed media knows no textures, so the same picture falls back to 28 + 100.
    EXPECT_EQ(GraphicMemorySize(Picture(100, 7), ProfilerMedia{}), 128) << "no device";
}

TEST_F(ResourceProfilerTest, ScriptsCountTheirRecordNodesAndStatements) {
    const EventScript script = NodeScript();
    // Record 172; cluster 8, node 60 + 2 exits x 4 + "xyz" x 2; statement 20 + 1 token x 20.
    EXPECT_EQ(EventScriptMemorySize(script, true, false), 172 + 8 + 74 + 40);
    // Without the first flag the 172-byte record is left out: 8 + 74 + 40 = 122. That suits a
    // script held inside a trigger.
    EXPECT_EQ(EventScriptMemorySize(script, false, false), 122);
    // The second flag leaves the statements alone, 20 + 20 = 40. This is the figure that goes into
    // the save column.
    EXPECT_EQ(EventScriptMemorySize(script, false, true), 40);
    EventScript uncompiled = script;
    uncompiled.IsCompiled = false;
    // An uncompiled script counts none of its nodes or statements, even though they are present;
    // just the record is left, if asked for.
    EXPECT_EQ(EventScriptMemorySize(uncompiled, true, false), 172);
    EXPECT_EQ(EventScriptMemorySize(uncompiled, false, false), 0);

    EventTrigger trigger;
    trigger.Arguments = {QStringLiteral("ab"), QStringLiteral("c")};
    trigger.Script = script;
    const std::vector<EventTrigger> triggers = {trigger, EventTrigger{}};
    // Each trigger is 184 bytes. The first adds three argument characters at 2 bytes each and its
    // script's 122; the default one adds nothing more.
    EXPECT_EQ(TriggerListMemorySize(triggers, false), (184 + 6 + 122) + 184);
    EXPECT_EQ(TriggerListMemorySize(triggers, true), (184 + 6 + 40) + 184);
    Actor actor;
    actor.Triggers = triggers;
    // The actor's own 3100 bytes join the triggers' 312 + 184 = 496.
    EXPECT_EQ(ActorMemorySize(actor, true, false), 3100 + 496);
    // For the save figure the actor's record drops out, leaving 184 + 6 + 40 + 184 = 414.
    EXPECT_EQ(ActorMemorySize(actor, false, true), 414);
}

TEST_F(ResourceProfilerTest, SoundsCountWhatTheAudioLayerHolds) {
    const ProfilerMedia media = FakeMedia();
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t handle;
        int64_t bytes;
    };
    // A loaded sample reports the device's size and ignores the 1000 data bytes. Streams count
    // their buffer: 500 x 2 x 48000 / 1000 is 48000 samples, at 4 bytes each for floating point,
    // and one byte each for 8-bit. Whatever is not loaded or has an unknown kind falls back to 68
    // plus its data, even when the handle is a valid one.
    const std::vector<Case> cases = {
        {"loaded sample", SoundSample, 3, 88200},
        {"sample not loaded", SoundSample, 0, 68 + 1000},
        // 500 ms x 2 channels x 44100 / 1000, 16-bit.
        {"stream", SoundStream, 4, 44100 * 2},
        {"floating-point music", SoundTracker, 5, 48000 * 4},
        {"8-bit MIDI", SoundMidi, 6, 11025},
        {"stream not loaded", SoundWma, 0, 68 + 1000},
        {"unknown kind", 5, 4, 68 + 1000},
    };
    for (const Case& c : cases) {
        Sound sound;
        sound.Data.assign(1000, 1);
        sound.Kind = c.kind;
        sound.Handle = c.handle;
        EXPECT_EQ(SoundMemorySize(sound, media), c.bytes) << c.what;
    }
}

TEST_F(ResourceProfilerTest, EveryListedResourceHasARowAndTheTotalSumsThem) {
    Fonts.SetUpperBound(0);
    Fonts[0].Name = QStringLiteral("Serif");
    Fonts[0].Picture = Picture(100);
    // The texture belongs to the font itself; its picture has none, so the 4096 bytes must be
    // counted once.
    Fonts[0].Texture = 7;
    Fonts[0].Glyphs.resize(3);

    SpriteSet hero;
    hero.Name = QStringLiteral("Hero");
    hero.Poses.resize(1);
    hero.Poses[0].Directions[0].Graphics[0] = Picture(10);
    SpriteSets[PartBody].push_back(hero);
    SpriteSet arms;
    arms.Name = QStringLiteral("Hero arms");
    // Shares index 0 with the body, so its 592 bytes go into the "Hero" row and "Hero arms" gets
    // no row.
    SpriteSets[PartArms].push_back(arms);
    SpriteSet cap;
    cap.Name = QStringLiteral("Cap");
    // No picture bytes but a live texture: the graphic is 28 + 512.
    cap.FaceGraphics[1] = Picture(0, 8);
    SpriteSets[PartHat].push_back(cap);

    Effect spark;
    spark.Name = QStringLiteral("Spark");
    // Three keys in two sequence frames and two keys in one timeline frame, at 64 bytes a key.
    spark.Sequence = {{EffectKey{}}, {EffectKey{}, EffectKey{}}};
    spark.Timeline = {{EffectKey{}, EffectKey{}}};
    spark.Graphics.resize(1);
    spark.Graphics[0].Picture = Picture(40);
    Effects.push_back(spark);

    TileSet grass;
    grass.Name = QStringLiteral("Grass");
    grass.Tiles[5].AnimationFrames = {1, 2, 3};
    grass.Tiles[5].TerraformationGraphics.resize(1);
    // Placed in list 1, so the row appears only if the profiler looks past the first tile set
    // list.
    TileSets[1].push_back(grass);

    DoorSet gate;
    gate.Name = QStringLiteral("Gate");
    DoorSets.push_back(gate);

    Item sword;
    sword.Name = QStringLiteral("Sword");
    // One of the four scripts is compiled and adds 20 + 2 x 20 = 60 bytes. The other three count
    // their records alone.
    sword.EventScripts[2].IsCompiled = true;
    sword.EventScripts[2].Statements = StatementList{Statement(2)};
    Items.push_back(sword);

    Sound boom;
    boom.Name = QStringLiteral("Boom");
    boom.Data.assign(1000, 1);
    // Kind keeps its default, which has to be the sample kind for the device's 88200 bytes to be
    // found.
    boom.Handle = 3;
    Sounds.push_back(boom);

    InputSet keys;
    keys.Name = QStringLiteral("Keys");
    keys.Triggers.resize(1);
    keys.Triggers[0].Bindings.resize(2);
    InputSets.push_back(keys);

    CustomEvent shout;
    shout.Name = QStringLiteral("Shout");
    CustomEvents.push_back(shout);

    ActorTemplate guard;
    guard.Name = QStringLiteral("Guard");
    EventTrigger trigger;
    trigger.Arguments = {QStringLiteral("ab")};
    trigger.Script = NodeScript();
    // The one resource here with a save figure: 184 + 4 for the trigger and its argument, plus 40
    // for the statements.
    guard.BaseActor.Triggers = {trigger};
    ActorTemplates.push_back(guard);

    WriteFile(QStringLiteral("0.qfo"), 333);
    WriteFile(QStringLiteral("0.qc0"), 444);
    // Project files are found whatever their letter case.
    WriteFile(QStringLiteral("0.QAT"), 555);
    // Arms have no file of their own, and the wrong category's file is not the hat's.
    WriteFile(QStringLiteral("0.qc5"), 1000);

    struct Expected {
        const char* name;
        const char* type;
        int64_t memory, save, file;
    };
    // Rows are compared by position, so this table also fixes the order of the kinds. A new kind
    // needs its entry at the right place and a new total below.
    const std::vector<Expected> expected = {
        {"Serif", "Font", 28 + 100 + 4096 + 176 + 60, 0, 333},
        // The body with its arms.
        {"Hero", "Sprite", (536 + 56 + 16 * 28 + 10) + 592, 0, 444},
        {"Cap", "Sprite", 536 + 28 + 28 + 512, 0, 0},
        {"Spark", "Effect", 84 + 3 * 64 + 2 * 64 + 68, 0, 0},
        {"Grass", "Tile-Set", 12100 + 28 + 64 * (188 + 28) + 3 + 80, 0, 0},
        {"Gate", "Door", 208 + 3 * 28, 0, 0},
        {"Sword", "Item/Magic", 1176 + 4 * 172 + 60 + 2 * 28, 0, 0},
        {"Boom", "Sound/Music", 88200, 0, 0},
        {"Keys", "Input Set", 48 + 180 + 2 * 56, 0, 0},
        {"Shout", "Custom Event", 252, 0, 0},
        {"Guard", "Actor Template", 6272 + 184 + 4 + 122, 184 + 4 + 40, 555},
    };
    const std::vector<ResourceProfile> rows = ProfileResources(FakeMedia());
    // The extra row is the closing total.
    ASSERT_EQ(rows.size(), expected.size() + 1);
    ResourceProfile sum;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(rows[i].type, QString::fromLatin1(expected[i].type));
        EXPECT_EQ(rows[i].memory, expected[i].memory);
        EXPECT_EQ(rows[i].save, expected[i].save);
        EXPECT_EQ(rows[i].file, expected[i].file);
        sum.memory += expected[i].memory;
        sum.save += expected[i].save;
        sum.file += expected[i].file;
    }
    const ResourceProfile& total = rows.back();
    EXPECT_EQ(total.name, QStringLiteral("Total"));
    EXPECT_TRUE(total.type.isEmpty());
    // The literal checks the table as well: a wrong term in both the table and the loop's sum
    // would still show here.
    EXPECT_EQ(total.memory, 131359);
    EXPECT_EQ(total.memory, sum.memory);
    EXPECT_EQ(total.save, 228);
    // The 1000 bytes of "0.qc5" must be missing from this sum.
    EXPECT_EQ(total.file, 333 + 444 + 555);
    // Nothing is changed.
    EXPECT_FALSE(Items[0].Changed);
    EXPECT_EQ(SpriteSets[PartArms].size(), 1u);
}

TEST_F(ResourceProfilerTest, AProjectWithoutResourcesHasOnlyTheTotal) {
    const std::vector<ResourceProfile> rows = ProfileResources(FakeMedia());
    ASSERT_EQ(rows.size(), 1u);
    // The eight texts are name, type, three shown sizes and three sort keys. The true argument
    // marks the total row, which shows megabytes.
    const std::array<QString, 8> texts = ProfileColumnTexts(rows[0], true, QLocale::c());
    const std::array<QString, 8> zero = {QStringLiteral("Total"), QString(),  QStringLiteral("0.00 MB"),
                                         QStringLiteral("0.00 MB"), QStringLiteral("0.00 MB"),
                                         QStringLiteral("00000000.00"), QStringLiteral("00000000.00"),
                                         QStringLiteral("00000000.00")};
    EXPECT_EQ(texts, zero);
}

TEST_F(ResourceProfilerTest, SizesShowInTheRegionalFormatAndSortByTheirKeys) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The sizes are bytes chosen for exact results: 1264128 / 1024 = 1234.5, 1536 / 1024 = 1.5 and
    // 20480000 / 1024 = 20000.
    const ResourceProfile row{QStringLiteral("Boom"), QStringLiteral("Sound/Music"), 1264128, 1536, 20480000};
    const std::array<QString, 8> texts = ProfileColumnTexts(row, false, english);
    EXPECT_EQ(texts[2], QStringLiteral("1,234.50 KB"));
    EXPECT_EQ(texts[3], QStringLiteral("1.50 KB"));
    EXPECT_EQ(texts[4], QStringLiteral("20,000.00 KB"));
    // Keys have eight digits before the point, padded with zeros and without the grouping comma,
    // so that comparing them as text works.
    EXPECT_EQ(texts[5], QStringLiteral("00001234.50"));
    EXPECT_EQ(texts[6], QStringLiteral("00000001.50"));
    EXPECT_EQ(texts[7], QStringLiteral("00020000.00"));
    // The total row shows megabytes and keeps kilobytes in its keys.
    const std::array<QString, 8> total = ProfileColumnTexts(row, true, english);
    // 1234.5 KB / 1024 is 1.2056, shown as 1.21.
    EXPECT_EQ(total[2], QStringLiteral("1.21 MB"));
    EXPECT_EQ(total[4], QStringLiteral("19.53 MB"));
    EXPECT_EQ(total[7], QStringLiteral("00020000.00"));
    // Key text order is numeric order, where the shown text's is not.
    EXPECT_TRUE(ProfileTextLess(SizeSortKey(2.0), SizeSortKey(10.0)));
    // As text "2" comes after "1", so sorting the shown sizes would put 10 KB before 2 KB.
    EXPECT_FALSE(ProfileTextLess(QStringLiteral("2.00 KB"), QStringLiteral("10.00 KB")));
    // Holds only when letter case is ignored, since a capital B has a lower character code than a
    // small a.
    EXPECT_TRUE(ProfileTextLess(QStringLiteral("apple"), QStringLiteral("Banana")));
}

TEST_F(ResourceProfilerTest, ColumnClicksChooseTheKeyAndFlipTheOrder) {
    struct Step {
        int32_t column;
        int32_t key;
        bool ascending;
    };
    // Sizes sort by their hidden key columns (column + 3).
    const std::vector<Step> steps = {
        {2, 5, true},  {2, 5, false}, {2, 5, true}, {0, 0, true}, {0, 0, false},
        {1, 1, true},  {4, 7, true},  {4, 7, false}, {3, 6, true},
    };
    // One sort object runs through all the steps, so each expectation depends on the clicks before
    // it. A repeated column flips the order; another column starts ascending again, as column 3
    // does after column 4 was left descending.
    ProfilerSort sort;
    EXPECT_FALSE(sort.sorted);
    for (const Step& step : steps) {
        sort.ColumnClick(step.column);
        EXPECT_TRUE(sort.sorted);
        EXPECT_EQ(sort.key, step.key) << step.column;
        EXPECT_EQ(sort.ascending, step.ascending) << step.column;
    }
}

}  // namespace
}  // namespace tk
