// Effect files: golden bytes of the current layout, the round trip, the
// old layouts the reader converts, and the indexes it checks.

#include "engine/formats/effect_file.h"

#include "engine/formats/resource_set_file.h"
#include "resource_fixtures.h"
#include "resource_set_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::ErrorOf;
using testing::Filled;
using testing::PictureOf;
using testing::SameBytes;
using testing::SameLayout;

// The shared frame with this file's drawing mode, particle limits and
// source flag.
EffectFrame DistinctGraphic(int32_t n) {
    EffectFrame g = testing::DistinctEffectFrame(n);
    // These values differ from what old files get (DrawingMode 0, RelativeToSource 1), so a field
    // that was skipped on reading shows up in a comparison.
    g.DrawingMode = 2;
    g.ParticleLimitMin = 5;
    g.ParticleLimitMax = 9;
    g.RelativeToSource = 0;
    return g;
}

EffectKey Key(int32_t layer, int32_t graphic, int32_t x) { return testing::DistinctEffectKey(layer, graphic, x); }

Effect DistinctEffect() {
    Effect effect = testing::DistinctEffect();
    // Two graphics with this file's settings replace those of the shared effect; its name, keys
    // and duration stay as they are.
    effect.Graphics = {DistinctGraphic(0), DistinctGraphic(1)};
    return effect;
}

// The blocks as version v (from 100390) stores them, by the documented history.
void ExpectGraphic(ByteBuilder& b, const EffectFrame& g, int32_t v = 100711) {
    // The count goes before the bytes, so a graphic without a picture is a 0 followed directly by
    // Width.
    b.Long(int32_t(g.Picture.tgPicture.size()), "Picture count").Raw(g.Picture.tgPicture, "Picture");
    b.Long(g.Width, "Width").Long(g.Height, "Height");
    b.Byte(g.TilesPerRow, "TilesPerRow").Byte(g.TilesPerColumn, "TilesPerColumn").Byte(g.FrameCount, "FrameCount");
    b.Long(g.FrameDuration, "FrameDuration");
    // Within a graphic each gate appends its fields behind the older ones, so a graphic of version
    // 100588 ends with StartDistance. The order of these blocks is the file order and must not
    // change.
    if (v >= 100522) {
        b.Byte(g.Mode, "Mode");
        for (int32_t x : g.ParticleLifetime) b.Long(x, "ParticleLifetime");
        for (int32_t x : g.EmissionInterval) b.Long(x, "EmissionInterval");
        for (float x : g.StartSize) b.Single(x, "StartSize");
        for (float x : g.SizeChange) b.Single(x, "SizeChange");
        for (float x : g.StartSpeed) b.Single(x, "StartSpeed");
        for (float x : g.SpeedChange) b.Single(x, "SpeedChange");
        for (int32_t x : g.StartColors) b.Long(x, "StartColors");
        for (int32_t x : g.EndColors) b.Long(x, "EndColors");
    }
    if (v >= 100526) {
        for (float x : g.StartRotation) b.Single(x, "StartRotation");
        for (float x : g.RotationChange) b.Single(x, "RotationChange");
        b.Byte(g.DrawingMode, "DrawingMode");
    }
    if (v >= 100588)
        for (float x : g.StartDistance) b.Single(x, "StartDistance");
    if (v >= 100668) b.Long(g.ParticleLimitMin, "ParticleLimitMin").Long(g.ParticleLimitMax, "ParticleLimitMax");
    if (v >= 100711) b.Byte(g.RelativeToSource, "RelativeToSource");
}

// Unlike in a graphic, newer fields also go between old ones: KeyedProperties sits right after
// Layer. A key grows from 20 bytes at 100390 (five Longs) to 48 in the current layout.
void ExpectKey(ByteBuilder& b, const EffectKey& k, int32_t v = 100711) {
    b.Long(k.Layer, "Layer");
    if (v >= 100399) b.Long(k.KeyedProperties, "KeyedProperties");
    b.Long(k.GraphicIndex, "GraphicIndex").Long(k.X, "X").Long(k.Y, "Y").Long(k.Z, "Z");
    if (v >= 100399) b.Long(k.Color, "Color");
    if (v >= 100400) b.Single(k.Scale, "Scale");
    if (v >= 100422)
        for (float x : k.Rotation) b.Single(x, "Rotation");
}

// Valid from 100390 on; the older layout has another order and is built by hand in its own test.
// The default version is the last one that changed the layout.
ByteBuilder ExpectedFile(const Effect& effect, int32_t v = 100711) {
    ByteBuilder b;
    b.Long(v, "version").Id(effect.Id, "Id");
    if (v >= 100494) b.Long(effect.Owner, "Owner");
    b.Text(effect.Name, "Name");
    if (v >= 100629) b.Text(effect.DisplayName, "DisplayName");
    // Lists are stored with their upper bound, not their count: two graphics give 1 and an empty
    // list gives -1.
    b.Long(int32_t(effect.Graphics.size()) - 1, "graphics upper bound");
    // Push and Pop put the name of the block around its fields. The comma keeps Pop inside the
    // loop body, which has no braces.
    for (const EffectFrame& g : effect.Graphics) ExpectGraphic(b.Push("graphic"), g, v), b.Pop();
    b.Long(int32_t(effect.Sequence.size()) - 1, "sequence upper bound");
    for (const auto& keys : effect.Sequence) {
        // A frame without keys still writes its -1, so the reader can count the frames.
        b.Long(int32_t(keys.size()) - 1, "key upper bound");
        for (const EffectKey& k : keys) ExpectKey(b.Push("key"), k, v), b.Pop();
    }
    b.Long(effect.SequenceFrameDuration, "SequenceFrameDuration");
    return b;
}

class EffectFileTest : public testing::ResourceSetTest {
protected:
    // Starts from a fresh default element, so a value left by an earlier read can't pass for a
    // default of the reader. The reference points into the global list and holds until the next
    // call replaces the element.
    const Effect& Read(const Bytes& bytes) {
        Effects.assign(1, Effect{});
        ReadEffect(bytes, 0, QStringLiteral("0.qdy"));
        return Effects[0];
    }
};

TEST_F(EffectFileTest, WritesTheCurrentLayout) {
    Effect effect = DistinctEffect();
    EXPECT_TRUE(SameLayout(BuildEffectFile(effect), ExpectedFile(effect)));

    // No sequence: -1 and no keys, then the duration.
    effect.Sequence.clear();
    const Bytes bytes = BuildEffectFile(effect);
    EXPECT_TRUE(SameLayout(bytes, ExpectedFile(effect)));
    int32_t tail[2];
    // The last 8 bytes are two Longs, the sequence bound and the duration. They are copied out
    // because the position in the buffer need not be aligned for an int32_t.
    std::memcpy(tail, bytes.data() + bytes.size() - 8, 8);
    EXPECT_EQ(tail[0], -1);
    EXPECT_EQ(tail[1], 120);
}

TEST_F(EffectFileTest, ReadsBackWhatItWritesAndBuildsTheTimeline) {
    const Effect effect = DistinctEffect();
    const Bytes bytes = BuildEffectFile(effect);
    const Effect& read = Read(bytes);
    EXPECT_EQ(read.Owner, effect.Owner);
    EXPECT_EQ(read.DisplayName, effect.DisplayName);
    EXPECT_EQ(read.Sequence, effect.Sequence);
    ASSERT_EQ(read.Graphics.size(), 2u);
    EXPECT_EQ(read.Graphics[1].StartDistance, effect.Graphics[1].StartDistance);
    // Radius has no place in the file, so the reader has to work it out after loading the graphic.
    EXPECT_FLOAT_EQ(read.Graphics[1].Radius, 0.75f * 41);
    // The timeline isn't stored either; reading builds it, with one entry for each of the three
    // sequence frames.
    EXPECT_EQ(read.Timeline.size(), 3u);
    EXPECT_EQ(read.Timeline[0].size(), 2u);  // layers 3 and 4
    // Comparing the rewritten bytes covers every stored field, including those without a check of
    // their own above.
    EXPECT_TRUE(SameBytes(BuildEffectFile(read), bytes));
}

TEST_F(EffectFileTest, AFileOf100389HasOnePictureAndNoSequence) {
    // Here the picture comes before the name, there are no bounds and no Owner, and the file ends
    // after FrameDuration. The reader has to turn this into an effect with one graphic.
    ByteBuilder b;
    b.Long(100389, "version").Id(Filled(7), "Id");
    b.Long(3, "picture count").Raw({0xA, 0xB, 0xC}, "picture");
    b.Text(QStringLiteral("Old"), "Name");
    b.Long(64, "Width").Long(48, "Height").Byte(4, "TilesPerRow").Byte(2, "TilesPerColumn").Byte(8, "FrameCount");
    b.Long(70, "FrameDuration");
    const Effect& read = Read(b.bytes());
    EXPECT_EQ(read.Name, QStringLiteral("Old"));
    // No DisplayName is stored at this version, so it takes the Name.
    EXPECT_EQ(read.DisplayName, QStringLiteral("Old"));
    EXPECT_EQ(read.Owner, 0);
    ASSERT_EQ(read.Graphics.size(), 1u);
    const EffectFrame& g = read.Graphics[0];
    EXPECT_EQ(g.Picture.tgPicture, (Bytes{0xA, 0xB, 0xC}));
    EXPECT_EQ(g.Width, 64);
    EXPECT_EQ(g.FrameCount, 8);
    // 0.75 * 64 = 48, the same factor as in the round trip above.
    EXPECT_FLOAT_EQ(g.Radius, 48.0f);
    EXPECT_EQ(g.ParticleLifetime, (std::array<int32_t, 2>{1000, 1000}));
    EXPECT_EQ(g.RelativeToSource, 1);
    EXPECT_TRUE(read.Sequence.empty());
    EXPECT_EQ(read.SequenceFrameDuration, 100);
    // Without a sequence the box is the graphic centred on the origin: 64 / 2 to the left. The
    // effect then takes its Width and Height from the graphic.
    EXPECT_FLOAT_EQ(read.BoxLeft, -32.0f);
    EXPECT_EQ(read.Width, 64);
    EXPECT_EQ(read.Height, 48);
}

TEST_F(EffectFileTest, AFileOf100523ReadsItsParticleSettingsAndTakesTheDefaults) {
    // This version lies between two gates: the particle fields are stored from 100522, but the
    // stored lifetime is first checked as kept at 100525. The reader must step over such values to
    // stay in place, then put defaults over some of them.
    ByteBuilder b;
    b.Long(100523, "version").Id(Filled(7), "Id").Long(99, "Owner");
    b.Text(QStringLiteral("Spark"), "Name");
    b.Long(0, "graphics upper bound");
    b.Long(0, "Picture (none)").Long(10, "Width").Long(12, "Height").Byte(1).Byte(1).Byte(1).Long(50);
    b.Byte(2, "Mode");
    b.Long(7).Long(8).Long(9).Long(10);                    // lifetime, emission interval
    b.Single(3).Single(4).Single(0.5f).Single(0.75f);      // start size, size change
    // The first six values are StartSpeed (1 to 6) and the other six SpeedChange (7 to 12), which
    // is why StartSpeed[0] is 1 and SpeedChange[5] is 12 below.
    for (int i = 0; i < 12; ++i) b.Single(float(i + 1));  // speeds and speed changes
    b.Long(1).Long(2).Long(3).Long(4);                     // colours
    b.Long(0, "sequence upper bound").Long(0, "key upper bound");
    // The only graphic is number 0, so index 3 lies beyond the list and is read as 0. An index
    // below 0 is refused instead, as a later test shows.
    b.Long(5, "Layer").Long(2, "KeyedProperties").Long(3, "GraphicIndex (beyond: 0)");
    b.Long(1).Long(2).Long(3).Long(int32_t(0xFF00FF00), "Color").Single(2.0f, "Scale");
    for (float v : {0.0f, 0.6f, 0.0f, 0.8f}) b.Single(v, "Rotation");
    b.Long(0, "SequenceFrameDuration (below 1: 100)");
    const Effect& read = Read(b.bytes());
    ASSERT_EQ(read.Graphics.size(), 1u);
    const EffectFrame& g = read.Graphics[0];
    EXPECT_EQ(g.Mode, 2);
    // The file holds 7 and 8 here, yet the default wins. The emission interval, start size and
    // both colours are replaced in the same way.
    EXPECT_EQ(g.ParticleLifetime, (std::array<int32_t, 2>{1000, 1000}));
    EXPECT_EQ(g.EmissionInterval, (std::array<int32_t, 2>{50, 50}));
    EXPECT_EQ(g.StartSize, (std::array<float, 2>{1.0f, 1.0f}));
    // SizeChange and the speeds keep their stored values, which also proves that the replaced
    // fields before them were read at their full length.
    EXPECT_EQ(g.SizeChange, (std::array<float, 2>{0.5f, 0.75f}));
    EXPECT_EQ(g.StartSpeed[0], 1.0f);
    EXPECT_EQ(g.SpeedChange[5], 12.0f);
    EXPECT_EQ(g.StartColors, (std::array<int32_t, 2>{-1, -1}));
    EXPECT_EQ(g.EndColors, (std::array<int32_t, 2>{-1, -1}));
    // DrawingMode isn't stored before 100526, so this is a default and not a replaced value.
    EXPECT_EQ(g.DrawingMode, 0);
    EXPECT_EQ(g.RelativeToSource, 1);
    ASSERT_EQ(read.Sequence.size(), 1u);
    const EffectKey& key = read.Sequence[0][0];
    EXPECT_EQ(key.KeyedProperties, 2);
    EXPECT_EQ(key.GraphicIndex, 0);
    EXPECT_EQ(key.Color, int32_t(0xFF00FF00));
    EXPECT_EQ(key.Scale, 2.0f);
    EXPECT_EQ(key.Rotation, (std::array<float, 4>{0.0f, 0.6f, 0.0f, 0.8f}));
    EXPECT_EQ(read.SequenceFrameDuration, 100);
}

TEST_F(EffectFileTest, KeysOfOldLayoutsTakeWhatTheyLack) {
    struct Case {
        int32_t version;
        int32_t storedProperties;
        int32_t properties;  // as read
        int32_t color;
        float scale;
    };
    // In the mask 1 is position, 2 colour, 4 scale and 8 rotation; -1 sets them all. The stored 6
    // (colour and scale) gains the position bit and becomes 7, while 8 has none of those bits and
    // stays.
    const Case cases[] = {
        {100390, 0, -1, -1, 1.0f},  // no properties, colour or scale stored
        {100399, 6, 7, 0x11, 1.0f},  // colour stored; the old meaning of the mask becomes 7
        {100405, 8, 8, 0x11, 2.5f},  // scale stored; a rotation-only mask is kept
        {100410, 2, 2, 0x11, 2.5f},  // the present meaning
    };
    for (const Case& c : cases) {
        ByteBuilder b;
        // All four versions are older than the Owner and DisplayName gates, so the name follows
        // the Id directly.
        b.Long(c.version, "version").Id(Filled(7), "Id").Text(QStringLiteral("Old"), "Name");
        b.Long(0, "graphics upper bound");
        b.Long(0, "Picture").Long(8, "Width").Long(8, "Height").Byte(1).Byte(1).Byte(1).Long(50);
        b.Long(0, "sequence upper bound").Long(0, "key upper bound");
        b.Long(2, "Layer");
        if (c.version >= 100399) b.Long(c.storedProperties, "KeyedProperties");
        b.Long(0, "GraphicIndex").Long(4, "X").Long(5, "Y").Long(6, "Z");
        if (c.version >= 100399) b.Long(c.color, "Color");
        if (c.version >= 100400) b.Single(c.scale, "Scale");
        b.Long(80, "SequenceFrameDuration");
        const Effect& read = Read(b.bytes());
        ASSERT_EQ(read.Sequence.size(), 1u) << c.version;
        const EffectKey& key = read.Sequence[0][0];
        EXPECT_EQ(key.KeyedProperties, c.properties) << c.version;
        EXPECT_EQ(key.Color, c.color) << c.version;
        EXPECT_EQ(key.Scale, c.scale) << c.version;
        // Rotation is stored from 100422 on, so each of these files gets the rotation that turns
        // nothing.
        EXPECT_EQ(key.Rotation, (std::array<float, 4>{0, 0, 0, 1})) << c.version;
        EXPECT_EQ(key.Z, 6) << c.version;
        EXPECT_EQ(read.SequenceFrameDuration, 80) << c.version;
    }
}

TEST_F(EffectFileTest, RefusesIndexesAndScalesItCannotUse) {
    struct Case {
        const char* what;
        Effect effect;
        const char* error;
    };
    Effect negative = DistinctEffect();
    // The bad key is the second of its frame, so the message must count keys from 0 and say "key
    // 1".
    negative.Sequence[0][1].GraphicIndex = -1;
    Effect keysWithoutGraphics = DistinctEffect();
    // With no graphics even index 0 has nothing to point at, so the very first key fails.
    keysWithoutGraphics.Graphics.clear();
    // A default effect has no name, and its message leaves out the quoted part after "effect".
    Effect nothing;
    Effect endless = DistinctEffect();
    endless.Sequence[2][0].Scale = -INFINITY;
    Effect notANumber = DistinctEffect();
    notANumber.Sequence[0][1].Scale = NAN;
    const Case cases[] = {
        {"a key graphic below 0", negative,
         "0.qdy: effect \"Fire\": sequence frame 0: key 1: GraphicIndex: Key graphic -1"},
        {"a key without graphics", keysWithoutGraphics,
         "0.qdy: effect \"Fire\": sequence frame 0: key 0: GraphicIndex: Key graphic 0"},
        {"neither graphics nor a sequence", nothing, "0.qdy: effect: Graphics: Effect has neither"},
        {"an endless scale", endless,
         "0.qdy: effect \"Fire\": sequence frame 2: key 0: Scale: Key scale -inf is not a finite number."},
        {"a scale that is not a number", notANumber,
         "0.qdy: effect \"Fire\": sequence frame 0: key 1: Scale: Key scale nan is not a finite number."},
    };
    for (const Case& c : cases) {
        // The writer refuses what the reader would; the bytes come from a
        // description walk that skips that check.
        EXPECT_THROW(BuildEffectFile(c.effect), Error) << c.what;
        Bytes buffer;
        ByteStream stream(buffer);
        FieldWriter writer(stream, {});
        // DescribeEffect covers what follows the version, so the version has to be written first
        // or the reader would take the Id for it.
        writer.Long("Version", FormatVersion);
        DescribeEffect(writer, c.effect);
        stream.Trim();
        Effects.assign(1, Effect{});
        // A known name in the element shows whether a failed read left anything behind.
        Effects[0].Name = QStringLiteral("Before");
        const QString error = ErrorOf([&] { ReadEffect(stream.buffer, 0, QStringLiteral("0.qdy")); });
        // Some expected texts are only the beginning of the message, so the check is for a prefix.
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << c.what << ": " << error.toStdString();
        EXPECT_EQ(Effects[0].Name, QStringLiteral("Before")) << c.what;
    }
}

TEST_F(EffectFileTest, RefusesATimelineTooLargeToHold) {
    // 1025 layers over 1024 frames, in a file of a few kilobytes.
    ByteBuilder b;
    // Version, Id, Owner 0 and two empty names; the 0 on the next line is the upper bound for one
    // graphic.
    b.Long(100711).Id(Filled(1)).Long(0).Text({}).Text({});
    b.Long(0);
    ExpectGraphic(b, DistinctGraphic(0));
    b.Long(1023, "sequence upper bound");
    // The first frame gets 1025 keys, one for each layer from 0 to 1024. The timeline needs a
    // state for every layer in every frame, so 1025 * 1024 = 1049600 states.
    b.Long(1024, "key upper bound");
    for (int32_t layer = 0; layer <= 1024; ++layer) ExpectKey(b, Key(layer, 0, 0));
    // The other 1023 frames are empty, which costs 4 bytes each in the file but a full set of
    // layers in the timeline.
    for (int i = 1; i < 1024; ++i) b.Long(-1);
    b.Long(100);
    Effects.assign(1, Effect{});
    EXPECT_TRUE(ErrorOf([&] { ReadEffect(b.bytes(), 0, QStringLiteral("0.qdy")); })
                    .contains(QStringLiteral("Sequence: Effect timeline of 1049600 layer states is too large")));
}


// ---------------------------------------------------------------- each gate at its own version

struct EffectGate {
    // The version at which the field is expected in its new form; the file is written in the
    // layout of exactly this version.
    int32_t version;
    const char* field;
    // Returns a double so that whole numbers, floats and yes/no checks fit one table. A double
    // holds every int32_t and float exactly, so comparing with EXPECT_EQ works.
    double (*value)(const Effect&);
    // For a float without an exact binary form this must be widened from the float, as in
    // double(0.8f); plain 0.8 is a different double.
    double expected;
};

// at() throws when the read gave no graphics, where [] would be undefined; K0 does the same for
// frames and keys.
const EffectFrame& G0(const Effect& e) { return e.Graphics.at(0); }
const EffectKey& K0(const Effect& e) { return e.Sequence.at(0).at(0); }

// DistinctEffect with a key whose properties keep their present meaning.
const EffectGate effectGates[] = {
    {100390, "Graphics", [](const Effect& e) { return double(e.Graphics.size()); }, 2},
    {100399, "KeyedProperties", [](const Effect& e) { return double(K0(e).KeyedProperties); }, 4},
    {100400, "Scale", [](const Effect& e) { return double(K0(e).Scale); }, 1.5},
    {100410, "KeyedProperties", [](const Effect& e) { return double(e.Sequence.at(0).at(1).KeyedProperties); }, 5},
    {100422, "Rotation[3]", [](const Effect& e) { return double(K0(e).Rotation[3]); }, double(0.8f)},
    {100494, "Owner", [](const Effect& e) { return double(e.Owner); }, 12345},
    {100522, "Mode", [](const Effect& e) { return double(G0(e).Mode); }, 2},
    {100525, "ParticleLifetime[1]", [](const Effect& e) { return double(G0(e).ParticleLifetime[1]); }, 102},
    {100526, "RotationChange[1]", [](const Effect& e) { return double(G0(e).RotationChange[1]); }, -0.75},
    {100581, "DrawingMode", [](const Effect& e) { return double(G0(e).DrawingMode); }, 2},
    {100588, "StartDistance[5]", [](const Effect& e) { return double(G0(e).StartDistance[5]); }, 18},
    {100629, "DisplayName", [](const Effect& e) { return double(e.DisplayName == QStringLiteral("Big fire")); }, 1},
    {100668, "ParticleLimitMax", [](const Effect& e) { return double(G0(e).ParticleLimitMax); }, 9},
    {100711, "RelativeToSource", [](const Effect& e) { return double(G0(e).RelativeToSource); }, 0},
};

TEST_F(EffectFileTest, EachGateReadsItsNewFormAtItsOwnVersion) {
    Effect effect = DistinctEffect();
    effect.Sequence[0][0].KeyedProperties = 4;  // no position or colour: kept before 100410
    for (const EffectGate& row : effectGates) {
        SCOPED_TRACE(row.field);
        // The field alone isn't enough to find the row, since KeyedProperties appears twice.
        SCOPED_TRACE(row.version);
        // Writing at the gate's own version catches a gate that is off by one: a reader that
        // starts one version late would take the new bytes for the next field.
        const Bytes bytes = ExpectedFile(effect, row.version).bytes();
        // The read runs inside ErrorOf so that an error is reported with the row's trace and the
        // remaining rows still run.
        const QString error = ErrorOf([&] { EXPECT_EQ(row.value(Read(bytes)), row.expected); });
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

}  // namespace
}  // namespace tk
