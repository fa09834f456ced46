// Sprite-set files: golden bytes of the current layout with its preview
// index, the round trip of a body with its arms, the old layouts the reader
// converts, the mirrored directions, and the pictures of old files.

#include "engine/formats/sprite_set_file.h"

#include "engine/base/conversions.h"
#include "engine/formats/resource_set_file.h"
#include "engine/language/symbol_table.h"
#include "resource_fixtures.h"
#include "sprite_set_builder.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::ErrorOf;
using testing::Filled;
using testing::PictureOf;
using testing::PreviewIndex;
using testing::RecordingImageOperations;
using testing::SameBytes;
using testing::SameLayout;
using testing::SpriteFileBuilder;

// These identifiers stand in the resource lists that SetUp builds, so the reader can turn them
// into indices: Body1 is index 1 of the bodies, Face0 index 0 of its list. LostHair stands in no
// list and so can only survive as an identifier.
const UniqueId Body0 = Filled(0x21), Body1 = Filled(0x22);
const UniqueId Template0 = Filled(0x91), Template1 = Filled(0x92), Template2 = Filled(0x93);
const UniqueId Face0 = Filled(0x31);
const UniqueId LostHair = Filled(0xC2);

// A pose of count frames whose every value is its own; pictures in the
// directions listed.
SpritePose DistinctPose(int32_t p, int32_t count, std::initializer_list<size_t> pictures) {
    // The size follows from p: pose 5 is 35 wide and 65 high. A width or height met in an
    // expectation therefore tells which pose it came from.
    SpritePose pose = testing::DistinctPoseFrames(p, count, 30 + p, 60 + p);
    for (size_t d : pictures) {
        // The bytes name their own place, and the second picture is one byte longer than the
        // first, so a swapped pose, direction or slot shows up in a comparison. Pose 2, direction
        // 6 holds {2, 6} and {2, 6, 1}.
        pose.Directions[d].Graphics[0] = PictureOf({uint8_t(p), uint8_t(d)});
        pose.Directions[d].Graphics[1] = PictureOf({uint8_t(p), uint8_t(d), 1});
    }
    return pose;
}

// Builds the body that most round trips start from: fourteen fixed poses and a fifteenth that is
// found by name. Tests of files that hold only the fixed poses cut the list back to fourteen.
SpriteSet DistinctBody() {
    SpriteSet s = testing::DistinctBodyFields();
    s.Options = 2 | 8 | 16;
    s.AllowedTemplates = {1, 0, 1};
    s.DefaultParts.fill(-1);
    // The three ways a default part can stand before writing: -4 stores no identifier, index 0 is
    // stored as the identifier of that list entry (Face0), and -2 stores the identifier kept in
    // DefaultPartIds.
    s.DefaultParts[0] = -4;
    s.DefaultParts[1] = 0;
    s.DefaultParts[2] = -2;
    s.DefaultPartIds[2] = LostHair;
    // Frame counts run 1, 2, 3, 1 and so on, so a reader that took one pose's count for its
    // neighbour would lose its place in the file.
    for (int32_t p = 0; p < 14; ++p) s.Poses.push_back(DistinctPose(p, 1 + p % 3, {}));
    // The first pose with a graphic in 0, 4, 5 or 6 is pose 1: the preview names its direction 5.
    s.Poses[1] = DistinctPose(1, 2, {3, 4, 5});
    // Pose 2 has a picture in direction 0, which also counts for the preview, but pose 1 comes
    // first and must win.
    s.Poses[2] = DistinctPose(2, 3, {0, 6});
    s.Poses[0].MirrorMask = DirectionBit(3) | DirectionBit(7);
    // Has to come after the fourteen fixed poses: the next line reaches it as index 14, and the
    // builder is given its name as the first one beyond them.
    s.Poses.push_back(DistinctPose(14, 2, {1}));
    s.Poses[14].PoseName = InternSymbol(QStringLiteral("Wave"));
    // What the reader derives for the mirrored directions.
    MirrorSpriteDirections(s, PartBody);
    return s;
}

// Poses are numbered from 20, so no arms value can pass for one of the body's. Pose 3 is built
// with 23 and one frame: it is 53 wide, and its pictures start with byte 23.
SpriteSet DistinctArms() {
    SpriteSet s;
    s.Id = Filled(0x77);  // an arms record has no identity of its own in the file
    // The second face graphic is left empty on purpose: a read must clear whatever that slot held
    // before.
    s.FaceGraphics = {PictureOf({9}), Graphic{}};
    for (int32_t p = 0; p < 14; ++p) s.Poses.push_back(DistinctPose(20 + p, 2, {}));
    s.Poses[3] = DistinctPose(23, 1, {6, 7});
    return s;
}

// The current layout of a body and its arms, built twice so that the preview
// index holds the positions the builder found.
ByteBuilder ExpectedBodyFile(const SpriteSet& body, const SpriteSet& arms) {
    // The first pass writes zeros here and notes where the pictures land. The index takes the same
    // room whatever its values, so those positions still hold when the second pass writes them.
    PreviewIndex preview{};
    for (int pass = 0; pass < 2; ++pass) {
        SpriteFileBuilder file(100711);
        file.Head(body, preview);
        // The flags are AllowedTemplates {1, 0, 1} paired with the template identifiers. Of the
        // twelve part slots only 1 and 2 carry an identifier, since slot 0 is -4 and the rest are
        // -1.
        file.Body(body, {{Template0, 1}, {Template1, 0}, {Template2, 1}},
                  {UniqueIdNone, Face0, LostHair, UniqueIdNone, UniqueIdNone, UniqueIdNone, UniqueIdNone,
                   UniqueIdNone, UniqueIdNone, UniqueIdNone, UniqueIdNone, UniqueIdNone});
        file.Poses(body, true, 0, {QStringLiteral("Wave")});
        file.Poses(arms, false, 1);
        // The move is spelled out because b is a member of a local object, which a plain return
        // would copy.
        if (pass == 1) return std::move(file.b);
        preview = file.preview;
    }
    // Not reached, as the second pass returns; it only gives the function a value on its last
    // path.
    return {};
}

// Sets up the lists and record slots that the tests read into. Bodies go to index 1, so a reader
// that wrongly used index 0 would be noticed.
class SpriteSetFileTest : public testing::ResourceSetTest {
protected:
    void SetUp() override {
        ResourceSetTest::SetUp();
        // The order of the identifiers fixes the indices the tests expect: flag lists such as
        // FittingBodies and AllowedTemplates are compared position by position with these lists.
        testing::SetLists({{{ResourceList::SpriteSets, 0}, {Body0, Body1}},
                           {{ResourceList::SpriteSets, 1}, {Face0}},
                           {{ResourceList::ActorTemplates, 0}, {Template0, Template1, Template2}}});
        // Partner records need a slot at the index of their body or shirt before the read: reading
        // a body does not add one when the arms list is empty.
        SpriteSets[PartArms].resize(2);
        SpriteSets[PartSleeves].resize(2);
        SpriteSets[3].resize(1);
    }

    // Reads a body file into body 1 and its arms.
    void ReadBody(const Bytes& bytes) { ReadSpriteSet(bytes, PartBody, 1, QStringLiteral("1.qc0")); }
};

// Compares the writer's output with bytes built field by field, then looks into the expected bytes
// themselves, so that the builder's own preview positions are checked and not merely repeated.
TEST_F(SpriteSetFileTest, WritesABodyWithItsArmsAndThePreviewIndex) {
    const SpriteSet body = DistinctBody();
    const SpriteSet arms = DistinctArms();
    const ByteBuilder expected = ExpectedBodyFile(body, arms);
    EXPECT_TRUE(SameLayout(BuildSpriteSetFile(body, &arms, PartBody), expected));

    // Pose 1's direction 5, and the arms' pose 3 direction 6.
    const Bytes& bytes = expected.bytes();
    int32_t preview[10];
    // The sum is 57: three fixed fields of 4, 16 and 4 bytes, the texts "Hero" and "The hero" with
    // a Long for the length and two bytes a character, and one single byte. Changing either name
    // in the body moves this offset.
    const size_t at = 4 + 16 + 4 + (4 + 8) + (4 + 16) + 1;
    // Copied rather than read through a pointer, because byte 57 is not aligned for a Long.
    std::memcpy(preview, bytes.data() + at, sizeof preview);
    // A stored position is four less than the offset in the file, hence the 4 added back. The next
    // values, 2 and 31, match the frame count and width of pose 1; the arms' entry starts at
    // preview[5].
    EXPECT_EQ(expected.FieldAt(size_t(preview[0]) + 4), "pose 1.direction 5.Graphics[0] count");
    EXPECT_EQ(preview[1], 2);
    EXPECT_EQ(preview[3], 31);
    EXPECT_EQ(expected.FieldAt(size_t(preview[5]) + 4), "pose 3.direction 6.Graphics[0] count");
    EXPECT_EQ(preview[6], 1);
}

// With no picture in any pose there is no position to name, so the index stays all zeros. The hat
// also shows the flag list of a part: FittingBodies {0, 1} is stored as Body0 with 0 and Body1
// with 1.
TEST_F(SpriteSetFileTest, APartWithoutGraphicsHasAZeroPreview) {
    SpriteSet hat;
    hat.Id = Filled(0x41);
    hat.Name = QStringLiteral("Cap");
    hat.Options = 4;
    hat.FittingBodies = {0, 1};
    hat.Poses.resize(14);
    SpriteFileBuilder file(100711);
    file.Head(hat);
    file.Flags({{Body0, 0}, {Body1, 1}}, "FittingBodies");
    file.Poses(hat, false, 0);
    EXPECT_TRUE(SameLayout(BuildSpriteSetFile(hat, nullptr, 4), file.b));
}

// Reads back what the writer made and writes it again. Some fields come back in another form than
// they went in, so equal bytes on the second write are the real proof that nothing was lost.
TEST_F(SpriteSetFileTest, ReadsBackABodyAndItsArms) {
    const SpriteSet body = DistinctBody();
    const SpriteSet arms = DistinctArms();
    const Bytes bytes = BuildSpriteSetFile(body, &arms, PartBody);
    ReadBody(bytes);
    const SpriteSet& read = SpriteSets[PartBody][1];
    const SpriteSet& readArms = SpriteSets[PartArms][1];
    EXPECT_EQ(read.Owner, body.Owner);
    EXPECT_EQ(read.AllowedTemplates, body.AllowedTemplates);
    EXPECT_EQ(read.DefaultPartColors, body.DefaultPartColors);
    // The -4 that went in stored no identifier, and an empty identifier reads as -1 in the current
    // version.
    EXPECT_EQ(read.DefaultParts[0], -1);
    // Went in as index 0 and comes back as -2 with Face0 in DefaultPartIds: the reader leaves the
    // search for the index to linking, even when the identifier is in a list.
    EXPECT_EQ(read.DefaultParts[1], -2);
    EXPECT_EQ(read.DefaultPartIds[1], Face0);
    EXPECT_EQ(read.DefaultPartIds[2], LostHair);
    EXPECT_EQ(read.Collision, body.Collision);
    EXPECT_EQ(read.Vehicle, body.Vehicle);
    ASSERT_EQ(read.Poses.size(), 15u);
    EXPECT_EQ(SymbolName(read.Poses[14].PoseName), QStringLiteral("Wave"));
    EXPECT_EQ(read.Poses[2].Directions[6].Frames, body.Poses[2].Directions[6].Frames);
    EXPECT_EQ(readArms.FaceGraphics[0].tgPicture, (Bytes{9}));
    EXPECT_EQ(readArms.Poses[3].Directions[7].Graphics[1].tgPicture, (Bytes{23, 7, 1}));
    EXPECT_EQ(readArms.Poses[3].Directions[7].Frames.size(), 1u);
    // Holds although the parts now read -1 and -2 where the original had -4 and 0, because both
    // forms store the same identifiers.
    EXPECT_TRUE(SameBytes(BuildSpriteSetFile(read, &readArms, PartBody), bytes));
    // The widest pose read is the last of the arms, built with 20 + 13 = 33 and so 63 wide. The
    // maximum is shared by all reads, so it may be larger but not smaller.
    EXPECT_GE(MaxSpriteFrameWidth, 30 + 33);

    // A shirt and its sleeves the same way.
    SpriteSet shirt = arms;
    shirt.Name = QStringLiteral("Shirt");
    shirt.FittingBodies = {1, 0};
    SpriteSets[PartShirt].resize(2);
    const Bytes shirtFile = BuildSpriteSetFile(shirt, &arms, PartShirt);
    ReadSpriteSet(shirtFile, PartShirt, 1);
    EXPECT_EQ(SpriteSets[PartShirt][1].FittingBodies, (std::vector<uint8_t>{1, 0}));
    // The sleeves were filled by the shirt's read, as the arms are by the body's, and have to be
    // passed along for the second write to give the whole file.
    EXPECT_TRUE(SameBytes(BuildSpriteSetFile(SpriteSets[PartShirt][1], &SpriteSets[PartSleeves][1], PartShirt),
                          shirtFile));
}

// A file names bodies by identifier, and the reader must turn that into one flag for each body in
// the list, dropping identifiers it does not know. The sense of the flag changed between versions,
// so both senses are tried with both values.
TEST_F(SpriteSetFileTest, TheFittingBodiesListCountsOnlyKnownBodies) {
    CurrentHost = HostProgram::Player;
    struct Case {
        int32_t version;
        uint8_t first, second;  // as stored for Body1 and an unknown body
        uint8_t fits;           // Body1 after the read
    };
    // Before 100357 a 0 means "fits".
    const Case cases[] = {{100711, 1, 1, 1}, {100711, 0, 1, 0}, {100356, 0, 0, 1}, {100356, 1, 0, 0}};
    for (const Case& c : cases) {
        SpriteSet hat;
        hat.Poses.resize(14);
        SpriteFileBuilder file(c.version);
        file.Head(hat);
        file.Flags({{Body1, c.first}, {Filled(0x5E), c.second}}, "FittingBodies");
        file.Poses(hat, false, 0);
        // Three ones beforehand, so the result {0, fits} proves the list is made anew: it has two
        // entries, and Body0, which the file does not name, ends as 0 in either sense of the flag.
        SpriteSets[3][0].FittingBodies = {1, 1, 1};
        ReadSpriteSet(file.b.bytes(), 3, 0);
        EXPECT_EQ(SpriteSets[3][0].FittingBodies, (std::vector<uint8_t>{0, c.fits}))
            << c.version << " " << int(c.first);
    }
}

// A body of version 100455, the first with pose blocks: three values per
// point and twelve points, no masks, sizes or uncoloured graphics yet.
SpriteFileBuilder Body100455(int32_t version = 100455, const std::function<void(SpriteSet&)>& change = {}) {
    SpriteSet body;
    body.Id = Body0;
    body.Name = QStringLiteral("Old");
    body.Options = 16;
    body.ShadowDistance = 40;
    // One frame each and no pictures, so no mirror mask can be derived for these poses; only pose
    // 3 below gets one.
    for (int32_t p = 0; p < 14; ++p) body.Poses.push_back(DistinctPose(p, 1, {}));
    body.Poses[0].FrameWidth = 0;  // read as 32 x 64
    // Pictures in 1 and 0 but none in 3 and 4 are what makes the reader derive a mask for this
    // pose. Two frames let the tests look at frame 1 as well as frame 0.
    body.Poses[3] = DistinctPose(3, 2, {1, 0});
    for (SpriteDirection& d : body.Poses[3].Directions)
        for (SpriteFrame& f : d.Frames) f.HoldingPoints[1].Y = 0;  // x set, third value not
    // Runs after the defaults are set and before anything is stored, so a test can override any
    // value of the body and still get a complete file.
    if (change) change(body);
    SpriteFileBuilder file(version);
    file.Head(body);
    file.Body(body, {}, {});
    file.Poses(body, true, 0);
    SpriteSet arms;
    // The arms' poses are built from 40 up. Pose 7 is built with 47, and its duration reads as
    // 147.
    for (int32_t p = 0; p < 14; ++p) arms.Poses.push_back(DistinctPose(p + 40, 1, {}));
    file.Poses(arms, false, 1);
    return file;
}

TEST_F(SpriteSetFileTest, AFileOf100455TakesTheDefaultsOfWhatItLacks) {
    // As the player, the reader takes an old file as it stands. As the editor it would rebuild
    // pose 6 for this version, mark the record as changed and need image operations.
    CurrentHost = HostProgram::Player;
    // A fourth template with this special identifier is the one the default leaves out: the three
    // listed ones become allowed, this one 0.
    ActorTemplates.push_back({});
    ActorTemplates.back().Id = FilledUniqueId(1);
    ReadBody(Body100455().b.bytes());
    const SpriteSet& read = SpriteSets[PartBody][1];
    EXPECT_EQ(read.DisplayName, QStringLiteral("Old"));
    EXPECT_EQ(read.Options, 16);
    EXPECT_EQ(read.ShadowDistance, 40);
    EXPECT_EQ(read.AllowedTemplates, (std::vector<uint8_t>{1, 1, 1, 0}));
    EXPECT_EQ(read.DefaultPartColors, DefaultSpritePartColors);
    // The file stores no parts at all, which reads as -4, unlike a stored empty identifier in the
    // current version, which reads as -1.
    for (int32_t part : read.DefaultParts) EXPECT_EQ(part, -4);
    // The default box, and the height of pose 0 (made 32 x 64).
    EXPECT_EQ(read.Collision, (CollisionShape{-12, -8, 12, 16, 0, 64, {}, 64, 0}));
    EXPECT_EQ(read.Poses[0].FrameWidth, 32);
    EXPECT_EQ(read.Poses[0].FrameHeight, 64);
    EXPECT_EQ(read.Poses[5].FrameWidth, 35);
    // Points: x, third value and angle stored; the layer the direction's default.
    const FramePoint& point = read.Poses[5].Directions[6].Frames.at(0).HoldingPoints[2];
    // The x value spells its place: 5602 is pose 5, direction 6, frame 0, point 2, and 5103 below
    // is pose 5, direction 1, frame 0, point 3. The members are x, side, the third value, angle
    // and layer; the side is 0 because this version does not store it.
    EXPECT_EQ(point, (FramePoint{5602, 0, 5604, 5602 / 8.0f, 12}));
    EXPECT_EQ(read.Poses[5].Directions[1].Frames[0].HoldingPoints[3].X, 5103);  // the last of points 4 to 12
    EXPECT_EQ(read.Poses[5].Directions[4].Frames[0].HoldingPoints[0].Layer, 9);
    EXPECT_FALSE(read.Changed);
    // The arms follow the body in the file.
    EXPECT_EQ(SpriteSets[PartArms][1].Poses[7].FrameDuration, 147);
}

// Older files hold no mask, so the reader infers one: a direction without a picture whose partner
// has one is taken as its mirror. The points of that direction are then replaced by the partner's,
// turned over.
TEST_F(SpriteSetFileTest, MirrorMasksAreDerivedBefore100459) {
    CurrentHost = HostProgram::Player;
    ReadBody(Body100455().b.bytes());
    const SpritePose& pose = SpriteSets[PartBody][1].Poses[3];
    // Direction 3 has no picture and direction 1 has one; likewise 4 and 0.
    EXPECT_EQ(pose.MirrorMask, DirectionBit(3) | DirectionBit(4));
    // Pose 5 has no picture anywhere, so neither side of a pair can serve as the source.
    EXPECT_EQ(SpriteSets[PartBody][1].Poses[5].MirrorMask, 0);
    const FramePoint& source = pose.Directions[1].Frames[1].HoldingPoints[0];
    const FramePoint& mirrored = pose.Directions[3].Frames[1].HoldingPoints[0];
    // Source x is 3110 and the frame is 33 wide, which gives -3077. The test values lie far
    // outside the frame, and the reader must not clip them.
    EXPECT_EQ(mirrored.X, pose.FrameWidth - source.X);
    EXPECT_EQ(mirrored.Y, source.Y);
    EXPECT_EQ(mirrored.Side, 0);
    EXPECT_FLOAT_EQ(mirrored.Angle, TwoPi - source.Angle);
    // A point whose third value is 0 mirrors its x alone.
    const FramePoint& flat = pose.Directions[3].Frames[1].HoldingPoints[1];
    EXPECT_EQ(flat.X, pose.FrameWidth - pose.Directions[1].Frames[1].HoldingPoints[1].X);
    EXPECT_EQ(flat.Y, 0);
}

// Stored points whose old conversions a Long cannot hold: mirrored before
// 100459, layers renumbered up to 100526.
TEST_F(SpriteSetFileTest, OldPointsBeyondALongAreRefusedWhereTheyAreConverted) {
    CurrentHost = HostProgram::Player;
    constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
    struct Case {
        // Each row changes one value of the old body. A row with an error must be refused with
        // exactly that text; a row without one must read, and only then is check called, so the
        // refused rows can leave it empty.
        const char* what;
        int32_t version;
        std::function<void(SpriteSet&)> change;
        QString error;  // empty: read
        std::function<void(const SpriteSet&)> check;
    };
    // Pose 3's direction 3 mirrors direction 1 (see above); the point's x is 3110.
    auto source = [](SpriteSet& s) -> FramePoint& { return s.Poses[3].Directions[1].Frames[1].HoldingPoints[0]; };
    // Must name the same point as the expected layer error: pose 5, direction 0, frame 0, point 2.
    auto layered = [](SpriteSet& s) -> FramePoint& { return s.Poses[5].Directions[0].Frames[0].HoldingPoints[2]; };
    // The first gap takes the x and the second the side, whichever of them is at fault. Pose 3 is
    // 33 wide, and 33 minus the lowest Long lies beyond the largest.
    const QString mirror = QStringLiteral(
        "1.qc0: sprite set \"Old\": Poses[3].Directions[1].Frames[1].HoldingPoints[0]: Holding point at X %1, side "
        "%2 in a frame 33 wide has no mirror a Long can hold.");
    // The rows come in pairs on each side of a limit. Negating the lowest side overflows at 100458
    // but is not done at 100459; adding one to the largest layer overflows at 100526 but is not
    // done at 100527.
    const Case cases[] = {
        {"x of the lowest Long", 100455, [&](SpriteSet& s) { source(s).X = Min; }, mirror.arg(Min).arg(0), {}},
        {"side of the lowest Long", 100458, [&](SpriteSet& s) { source(s).Side = Min; },
         mirror.arg(3110).arg(Min), {}},
        {"the lowest side mirrors from 100459 on", 100459, [&](SpriteSet& s) { source(s).Side = Min; }, {},
         [&](const SpriteSet& read) {
             EXPECT_EQ(read.Poses[3].Directions[1].Frames[1].HoldingPoints[0].Side, Min);
         }},
        {"the largest x mirrors", 100455, [&](SpriteSet& s) { source(s).X = Max; }, {},
         [&](const SpriteSet& read) {
             // The opposite end is fine: 33 - 2147483647 is -2147483614, which a Long holds, so
             // the largest x must not be refused along with the lowest.
             EXPECT_EQ(read.Poses[3].Directions[3].Frames[1].HoldingPoints[0].X, 33 - Max);
         }},
        {"the largest layer at 100526", 100526, [&](SpriteSet& s) { layered(s).Layer = Max; },
         QStringLiteral("1.qc0: sprite set \"Old\": pose 5: direction 0: holding point 2: frame 0: Layer: Layer "
                        "2147483647 has no next layer."),
         {}},
        {"the largest layer at 100527", 100527, [&](SpriteSet& s) { layered(s).Layer = Max; }, {},
         [&](const SpriteSet& read) {
             EXPECT_EQ(read.Poses[5].Directions[0].Frames[0].HoldingPoints[2].Layer, Max);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A mark to recognise the record by: after a refused file it must still be there, which
        // shows that the error came before anything was stored in the list.
        SpriteSets[PartBody][1].Name = QStringLiteral("Before");
        const Bytes bytes = Body100455(c.version, c.change).b.bytes();
        if (c.error.isEmpty()) {
            ReadBody(bytes);
            c.check(SpriteSets[PartBody][1]);
        } else {
            EXPECT_EQ(ErrorOf([&] { ReadBody(bytes); }), c.error);
            EXPECT_EQ(SpriteSets[PartBody][1].Name, QStringLiteral("Before"));
        }
    }
}

// Covers the three outcomes for the same old body: rebuilt in the editor, left alone from the next
// version on, and refused where the rebuild is not available.
TEST_F(SpriteSetFileTest, TheEditorMakesPoseSixBefore100462) {
    RecordingImageOperations images;
    InstallPort(&EnginePorts::imageOperations, &images);
    SpriteFileBuilder file = Body100455(100461);
    ReadBody(file.b.bytes());
    const SpriteSet& read = SpriteSets[PartBody][1];
    EXPECT_TRUE(read.Changed);
    const SpritePose& six = read.Poses[6];
    EXPECT_EQ(six.FrameCount, 1);
    // The new pose is modelled on pose 1: its size, 31 x 61, and its points in every direction
    // looked at here come from there.
    EXPECT_EQ(six.FrameWidth, read.Poses[1].FrameWidth);
    ASSERT_EQ(six.Directions[2].Frames.size(), 1u);
    EXPECT_EQ(six.Directions[2].Frames[0].HoldingPoints, read.Poses[1].Directions[2].Frames[0].HoldingPoints);
    // Each direction gets a picture of one frame.
    EXPECT_EQ(six.Directions[0].Graphics[0].tgPicture, RecordingImageOperations::Picture(31, 61, 1).tgPicture);
    EXPECT_EQ(images.calls.front(), "new 1 31x61 24 FFFF00FF");
    // The arms get the same treatment, so their record has to be saved again too.
    EXPECT_TRUE(SpriteSets[PartArms][1].Changed);

    // From 100462 nothing is rebuilt.
    images.calls.clear();
    // A fresh record, so that the mark left by the first read cannot be mistaken for one set by
    // the second.
    SpriteSets[PartBody][1] = SpriteSet{};
    ReadBody(Body100455(100462).b.bytes());
    EXPECT_TRUE(images.calls.empty());
    EXPECT_FALSE(SpriteSets[PartBody][1].Changed);

    // The test-play engine cannot rebuild it.
    InstallPort(&EnginePorts::imageOperations, nullptr);
    CurrentHost = HostProgram::TestPlay;
    EXPECT_EQ(ErrorOf([&] { ReadBody(file.b.bytes()); }), QStringLiteral("Internal command only available in editor."));
}

// This version stores part identifiers but not yet the choice of them. The reader therefore keeps
// the identifiers while every choice stays at -4.
TEST_F(SpriteSetFileTest, AFileOf100630ReadsItsPartsButChoosesNone) {
    SpriteSet body = DistinctBody();
    // Drops the named pose, as a file of this version is built with the fourteen fixed poses
    // alone.
    body.Poses.resize(14);
    SpriteFileBuilder file(100630);
    file.Head(body);
    // Only Template1 is named, so the other two must come out as 0, not as the allowed default
    // that files without a list receive.
    file.Body(body, {{Template1, 1}},
              {Face0, Face0, LostHair, Face0, Face0, Face0, Face0, Face0, Face0, Face0, Face0, Face0});
    file.Poses(body, true, 0);
    file.Poses(DistinctArms(), false, 1);
    ReadBody(file.b.bytes());
    const SpriteSet& read = SpriteSets[PartBody][1];
    EXPECT_EQ(read.DisplayName, QStringLiteral("The hero"));
    EXPECT_EQ(read.AllowedTemplates, (std::vector<uint8_t>{0, 1, 0}));
    for (size_t e = 0; e < 12; ++e) EXPECT_EQ(read.DefaultParts[e], -4) << e;
    EXPECT_EQ(read.DefaultPartIds[2], LostHair);
    EXPECT_EQ(read.DefaultPartColors, DefaultSpritePartColors);
    EXPECT_EQ(read.Collision, body.Collision);
    EXPECT_EQ(read.Poses[2].Directions[0].Frames, body.Poses[2].Directions[0].Frames);
    // Writing it again stores no part.
    const Bytes again = BuildSpriteSetFile(read, &SpriteSets[PartArms][1], PartBody);
    ReadBody(again);
    // The writer goes by the choice, not by the identifier: with -4 in each slot the kept
    // identifiers, LostHair among them, are not written, and the second read finds none.
    for (const UniqueId& id : SpriteSets[PartBody][1].DefaultPartIds) EXPECT_EQ(id, UniqueIdNone);
}

// Calls the mirroring directly, without a file. Direction 3 takes over the points of direction 1
// in a frame 40 wide.
TEST_F(SpriteSetFileTest, MirroredDirectionsTakeTheirPartnersPoints) {
    SpriteSet body;
    SpritePose pose = DistinctPose(0, 2, {});
    pose.FrameWidth = 40;
    pose.MirrorMask = DirectionBit(3);
    struct Case {
        FramePoint source;
        FramePoint expected;  // the side is the direction's own
    };
    // Taken before any mirroring, since the side of direction 3 must survive it.
    const FramePoint own = pose.Directions[3].Frames[0].HoldingPoints[0];
    // An x of 10 gives 40 - 10 = 30. An x of 0 gives 40 when the third value is set, but stays 0
    // when both are 0, which marks a point that was not set. The angle is turned over in each
    // case. The lowest Long would give a result past the top, so it is held at the largest.
    const Case cases[] = {
        {{10, 5, 20, 1.0f, 7}, {30, own.Side, 20, TwoPi - 1.0f, 7}},
        {{10, 5, 0, 1.0f, 7}, {30, own.Side, 0, TwoPi - 1.0f, 7}},
        {{0, 5, 20, 1.0f, 7}, {40, own.Side, 20, TwoPi - 1.0f, 7}},
        {{0, 5, 0, 0.5f, 3}, {0, own.Side, 0, TwoPi - 0.5f, 3}},
        // Points no frame holds are held at the Long's bounds.
        {{std::numeric_limits<int32_t>::min(), 5, 20, 1.0f, 7},
         {std::numeric_limits<int32_t>::max(), own.Side, 20, TwoPi - 1.0f, 7}},
        {{std::numeric_limits<int32_t>::max(), 5, 20, 1.0f, 7},
         {40 - std::numeric_limits<int32_t>::max(), own.Side, 20, TwoPi - 1.0f, 7}},
    };
    for (const Case& c : cases) {
        // A copy for each case, because mirroring writes into the pose, and a later case would
        // otherwise start from the result of an earlier one.
        SpritePose p = pose;
        p.Directions[1].Frames[0].HoldingPoints[0] = c.source;
        p.Directions[1].Frames[0].ExtensionPoint = c.source;
        body.Poses = {p};
        MirrorSpriteDirections(body, PartBody);
        const SpriteFrame& frame = body.Poses[0].Directions[3].Frames[0];
        EXPECT_EQ(frame.HoldingPoints[0], c.expected) << c.source.X << "," << c.source.Y;
        // The extension point keeps its second and fifth values.
        const FramePoint keptExtension = pose.Directions[3].Frames[0].ExtensionPoint;
        EXPECT_EQ(frame.ExtensionPoint,
                  (FramePoint{c.expected.X, keptExtension.Side, c.expected.Y, c.expected.Angle, keptExtension.Layer}));
        // Direction 5 is not in the mask, so its frames must be untouched.
        EXPECT_EQ(body.Poses[0].Directions[5].Frames, pose.Directions[5].Frames);
    }
    // Other categories are not touched.
    SpriteSet hat = body;
    // Makes the source differ from what direction 3 was last mirrored from. Were the category
    // ignored, direction 3 would now get 39 and the comparison would fail.
    hat.Poses[0].Directions[1].Frames[0].HoldingPoints[0].X = 1;
    MirrorSpriteDirections(hat, 4);
    EXPECT_EQ(hat.Poses[0].Directions[3].Frames, body.Poses[0].Directions[3].Frames);
}

// Directions 2 and 6 have no partner, so a mask that names one cannot be carried out. The writer,
// the mirroring and the reader must each refuse it.
TEST_F(SpriteSetFileTest, AMaskNamingADirectionWithoutPartnerFails) {
    SpriteSet body = DistinctBody();
    // Set after DistinctBody has done its own mirroring, which would throw on this mask.
    body.Poses[4].MirrorMask = DirectionBit(6);
    EXPECT_THROW(BuildSpriteSetFile(body, nullptr, PartBody), Error);
    EXPECT_THROW(MirrorSpriteDirections(body, PartBody), Error);
    // The file is put together by the builder because the writer refuses this body; that is the
    // only way to hand the reader such a mask.
    SpriteFileBuilder file(100711);
    file.Head(body);
    file.Body(body, {}, {});
    file.Poses(body, true, 0, {QStringLiteral("Wave")});
    SpriteSets[PartBody][1].Name = QStringLiteral("Before");
    EXPECT_EQ(ErrorOf([&] { ReadBody(file.b.bytes()); }),
              QStringLiteral("1.qc0: sprite set \"Hero\": pose 4: MirrorMask: Mirror mask 64 names direction 2 or 6, "
                             "which has no mirror partner."));
    EXPECT_EQ(SpriteSets[PartBody][1].Name, QStringLiteral("Before"));
}

TEST_F(SpriteSetFileTest, FrameCountsAreCheckedBeforeFramesAreMade) {
    SpriteSet hat;
    hat.Poses.resize(14);
    // Only the count is changed and no frames are added, so the count contradicts the data both
    // here and in the files below.
    hat.Poses[2].FrameCount = -1;
    EXPECT_THROW(BuildSpriteSetFile(hat, nullptr, 4), Error);
    struct Case {
        int32_t count;
        const char* error;
    };
    // The second count is not negative but would ask for 2147483647 frames. It has to be measured
    // against the bytes in the file before room is made for them.
    const Case cases[] = {{-1, "Frame count -1 is negative."},
                          {0x7FFFFFFF, "are more than a file of this size can hold"}};
    for (const Case& c : cases) {
        hat.Poses[2].FrameCount = c.count;
        SpriteFileBuilder file(100711);
        file.Head(hat);
        file.Flags({}, "FittingBodies");
        file.Poses(hat, false, 0);
        const QString error = ErrorOf([&] { ReadSpriteSet(file.b.bytes(), 3, 0, QStringLiteral("0.qc3")); });
        // The hat has no name, so the message goes straight on after "sprite set", where a named
        // one is quoted. The pose number still leads to the faulty count.
        EXPECT_TRUE(error.startsWith(QStringLiteral("0.qc3: sprite set: pose 2: FrameCount: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

// A body file between 100357 and 100454: each direction stores its own
// poses (one picture strip of eight frames and their points); the arms
// record follows.
ByteBuilder LegacyBodyFile(int32_t v, const Graphic& strip) {
    // Written by hand, field by field, because the builder's pose blocks belong to later versions.
    // There are no lists or preview here, only the head, the face graphics and the poses.
    ByteBuilder b;
    b.Long(v, "version").Id(Body0, "Id").Text(QStringLiteral("Legacy"), "Name");
    b.Byte(16, "Options").Byte(40, "ShadowDistance");
    b.Long(5, "FaceGraphics[0] count").Raw({1, 2, 3, 4, 5}).Long(0, "FaceGraphics[1]");
    // Used for the body and again for the arms, so both have the same shape and differ only in x:
    // 10 to 17 for the body, 700 to 707 for the arms. That difference tells whose points were
    // read.
    const auto poses = [&](bool arms) {
        for (int d = 0; d < 8; ++d) {
            // Before 100450 only the even directions are stored, four in place of eight.
            if (d % 2 != 0 && v < 100450) continue;
            // An upper bound of 1 means two poses, 0 and 1, as the loop below writes them.
            b.Long(1, "pose upper bound");
            for (int p = 0; p <= 1; ++p) {
                if (p == 0 && d == 4) {
                    b.Long(int32_t(strip.tgPicture.size())).Raw(strip.tgPicture);
                } else {
                    b.Long(0, "no picture");
                }
                // Each frame is a point of 12 bytes. A direction without a strip so takes 4 + 2 *
                // (4 + 96) = 204 bytes, all of which a reader must pass over to find the arms.
                for (int f = 0; f < 8; ++f)
                    b.Long(arms ? 700 + f : 10 + f, "X").Long(20 + f, "third").Single(0.25f, "Angle");
            }
        }
    };
    poses(false);
    b.Long(0, "arms FaceGraphics[0]").Long(0, "arms FaceGraphics[1]");
    poses(true);
    return b;
}

// The partner is stored from 100357: from that version the value read
// returns it, as the reader into the list fills the arms with it; before it
// the value read has none and the arms keep what they held.
TEST_F(SpriteSetFileTest, TheValueReadHasThePartnerFromItsVersionAsTheListReadFillsIt) {
    CurrentHost = HostProgram::Player;
    SpriteSet body = DistinctBody();
    body.Poses.assign(14, SpritePose{});
    const SpriteSet arms = DistinctArms();
    for (const int32_t v : {100356, 100357}) {
        SCOPED_TRACE(v);
        SpriteSets[PartArms][1] = SpriteSet{};
        // Something for the arms to hold beforehand: it must still be there after 100356, which
        // has no partner, and be gone after 100357, whose arms have an empty second face graphic.
        SpriteSets[PartArms][1].FaceGraphics[1] = PictureOf({4, 4});
        SpriteFileBuilder file(v);
        file.Head(body);
        file.Body(body, {}, {});
        file.Poses(body, true, 0);
        if (v >= 100357) file.Poses(arms, false, 1);
        const Bytes& bytes = file.b.bytes();

        // Done before ReadBody, so that it is handed the same list records that ReadBody will
        // start from and the two results can be compared.
        const SpriteSetRead read = ReadSpriteSetRecord(bytes, PartBody, SpriteSets[PartBody][1],
                                                       SpriteSets[PartArms][1], QStringLiteral("1.qc0"), nullptr);
        ASSERT_EQ(read.partner.has_value(), v >= 100357);
        ReadBody(bytes);
        const SpriteSet* partner = read.partner ? &*read.partner : nullptr;
        // Without a partner in the file the arms in the list are leftovers, so they are kept out
        // of the comparison.
        const SpriteSet* arms1 = read.partner ? &SpriteSets[PartArms][1] : nullptr;
        EXPECT_TRUE(SameBytes(BuildSpriteSetFile(read.set, partner, PartBody),
                              BuildSpriteSetFile(SpriteSets[PartBody][1], arms1, PartBody)));
        EXPECT_EQ(SpriteSets[PartArms][1].FaceGraphics[0].tgPicture, v >= 100357 ? Bytes{9} : Bytes{});
        EXPECT_EQ(SpriteSets[PartArms][1].FaceGraphics[1].tgKind,
                  v >= 100357 ? calvix::GraphicNone : calvix::GraphicPicture);
    }
}

// The player does not use the old poses but must still step over them exactly, since the arms
// record starts right behind them.
TEST_F(SpriteSetFileTest, EveryReaderPassesOverTheLegacyPoses) {
    CurrentHost = HostProgram::Player;
    ReadBody(LegacyBodyFile(100400, RecordingImageOperations::Picture(96, 50)).bytes());
    const SpriteSet& body = SpriteSets[PartBody][1];
    const SpriteSet& arms = SpriteSets[PartArms][1];
    EXPECT_EQ(body.FaceGraphics[0].tgPicture, (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(body.Poses.size(), 14u);
    EXPECT_EQ(body.Poses[0].FrameCount, 0);  // the player keeps no legacy pose
    EXPECT_FALSE(body.Changed);
    // The arms record is read from where it starts, not from the body's poses.
    EXPECT_EQ(arms.FaceGraphics[0].tgKind, calvix::GraphicNone);
    EXPECT_EQ(arms.Poses.size(), 14u);
}

// The editor turns the strip and the points into poses of the current form and marks the body as
// changed.
TEST_F(SpriteSetFileTest, TheEditorTakesInLegacyPoses) {
    RecordingImageOperations images;
    InstallPort(&EnginePorts::imageOperations, &images);
    // A strip of eight frames of 12 x 50 pixels.
    ReadBody(LegacyBodyFile(100400, RecordingImageOperations::Picture(96, 50)).bytes());
    const SpriteSet& body = SpriteSets[PartBody][1];
    EXPECT_TRUE(body.Changed);
    const SpritePose& pose = body.Poses[0];
    EXPECT_EQ(pose.FrameCount, 8);
    EXPECT_EQ(pose.FrameDuration, 100);
    // The strip is 96 wide and holds eight frames, 96 / 8 = 12. It is stored in direction 4 of
    // pose 0 alone.
    EXPECT_EQ(pose.FrameWidth, 12);
    EXPECT_EQ(pose.FrameHeight, 50);
    EXPECT_EQ(pose.Directions[4].PictureWidth, 12);
    // Before 100451 the body's points are its arms'.
    EXPECT_EQ(pose.Directions[2].Frames.at(3).HoldingPoints[0].X, 703);
    EXPECT_EQ(pose.Directions[2].Frames.at(3).HoldingPoints[0].Y, 23);
    // Poses without a size take the first pose's.
    EXPECT_EQ(body.Poses[9].FrameWidth, 12);
    EXPECT_EQ(body.Poses[9].FrameHeight, 50);
    EXPECT_EQ(body.Poses[9].FrameCount, 8);
    EXPECT_EQ(images.calls.at(0), "decode 1");
    EXPECT_EQ(images.calls.at(1), "size 1");
}

// One description serves both directions: given a writer it stores the fields, given a reader it
// fills them. The reader reaching the end exactly shows that both passes agree on the length.
TEST_F(SpriteSetFileTest, TheDescriptionReadsWhatItWrites) {
    const SpriteSet body = DistinctBody();
    const SpriteSet arms = DistinctArms();
    ByteStream stream;
    FieldWriter writer(stream, {});
    DescribeSpriteSetFile(writer, body, &arms, PartBody);
    stream.Trim();
    ByteStream input(stream.buffer);
    FieldReader reader(input, {});
    SpriteSet readBody, readArms;
    DescribeSpriteSetFile(reader, readBody, &readArms, PartBody);
    EXPECT_TRUE(input.atEnd());
    EXPECT_EQ(readBody.Poses[2].Directions[6].Frames, body.Poses[2].Directions[6].Frames);
    EXPECT_EQ(readArms.Poses[3].FrameCount, 1);
}

// Checks the limits of the pairing: a missing arms slot is not an error and is not created, while
// arms and sleeves cannot be read or written as files of their own.
TEST_F(SpriteSetFileTest, ABodyFileFillsTwoRecordsAndNoMore) {
    const SpriteSet body = DistinctBody();
    const Bytes bytes = BuildSpriteSetFile(body, nullptr, PartBody);
    SpriteSets[PartArms].clear();  // no arms to fill: only the body is read
    ReadBody(bytes);
    EXPECT_EQ(SpriteSets[PartBody][1].Name, QStringLiteral("Hero"));
    EXPECT_TRUE(SpriteSets[PartArms].empty());
    EXPECT_THROW(ReadSpriteSet(bytes, PartArms, 0), Error);  // arms have no files of their own
    EXPECT_THROW(BuildSpriteSetFile(body, nullptr, PartSleeves), Error);
}


// ---------------------------------------------------------------- each gate at its own version

// A body and its arms as a file of version v (from 100455, the first with
// pose blocks) stores them, every value its own; pose 0 stored 0 wide.
Bytes BodyFileOfVersion(int32_t v) {
    SpriteSet body = DistinctBody();
    body.Poses.resize(14);
    body.Poses[0].FrameWidth = 0;
    // A value of its own, so that the row for 100608 can tell a stored height from a derived one.
    body.Collision.polygonHeight = 55;
    SpriteFileBuilder file(v);
    file.Head(body);
    file.Body(body, {{Template0, 1}, {Template1, 0}, {Template2, 1}},
              {UniqueIdNone, Face0, LostHair, UniqueIdNone, UniqueIdNone, UniqueIdNone, UniqueIdNone, UniqueIdNone,
               UniqueIdNone, UniqueIdNone, UniqueIdNone, UniqueIdNone});
    file.Poses(body, true, 0);
    file.Poses(DistinctArms(), false, 1);
    return file.b.bytes();
}

// A hat that fits Body1 (a stored 0 before 100357) and not an unknown body.
Bytes HatFileOfVersion(int32_t v) {
    SpriteSet hat;
    hat.Poses.resize(14);
    SpriteFileBuilder file(v);
    file.Head(hat);
    file.Flags({{Body1, 0}, {Filled(0x5E), 1}}, "FittingBodies");
    file.Poses(hat, false, 0);
    return file.b.bytes();
}

// One row says what a field must read as at the version that brings its new form. Values go
// through double so that numbers, sizes and yes-or-no checks fit one type; each Long is exact in
// it.
struct SpriteGate {
    int32_t version;
    const char* field;
    double (*value)(const SpriteSet&);
    double expected;
    bool hat = false;
};

// The point that several rows look at. Its x is 5400, and its layer as stored is 5400 % 13 = 5.
const FramePoint& Point54(const SpriteSet& s) { return s.Poses[5].Directions[4].Frames.at(0).HoldingPoints[0]; }

// Each row sits exactly on its version, so a gate set one too late fails here. The layer has a row
// on both sides: the stored 5 reads as 6 at 100526 and as 5 at 100527. Pose 0, stored 0 wide,
// keeps that 0 at 100466, where older files read it as 32.
const SpriteGate spriteGates[] = {
    {100307, "FittingBodies[1]", [](const SpriteSet& s) { return double(s.FittingBodies.at(1)); }, 1, true},
    {100439, "ShadowDistance", [](const SpriteSet& s) { return double(s.ShadowDistance); }, -300},
    {100459, "Poses[0].MirrorMask", [](const SpriteSet& s) { return double(s.Poses[0].MirrorMask); },
     double(DirectionBit(3) | DirectionBit(7))},
    {100461, "Collision.x1", [](const SpriteSet& s) { return double(s.Collision.x1); }, -10},
    {100466, "Poses[0].FrameWidth", [](const SpriteSet& s) { return double(s.Poses[0].FrameWidth); }, 0},
    {100494, "Owner", [](const SpriteSet& s) { return double(s.Owner); }, 0x1234},
    // Up to 100526 a layer of direction 4 is one lower.
    {100526, "HoldingPoints[0].Layer", [](const SpriteSet& s) { return double(Point54(s).Layer); }, 5400 % 13 + 1},
    {100527, "HoldingPoints[0].Layer", [](const SpriteSet& s) { return double(Point54(s).Layer); }, 5400 % 13},
    {100594, "Graphics[1]",
     [](const SpriteSet& s) { return double(s.Poses[1].Directions[3].Graphics[1].tgPicture.size()); }, 3},
    {100596, "Collision.points", [](const SpriteSet& s) { return double(s.Collision.points.size()); }, 2},
    {100597, "HoldingPoints[3].X",
     [](const SpriteSet& s) { return double(s.Poses[5].Directions[4].Frames.at(0).HoldingPoints[3].X); }, 5403},
    {100598, "Collision.rotates", [](const SpriteSet& s) { return double(s.Collision.rotates); }, 1},
    {100599, "Extension.Kind", [](const SpriteSet& s) { return double(s.Extension.Kind); }, 2},
    {100606, "TurretHeight", [](const SpriteSet& s) { return double(s.TurretHeight); }, 7},
    {100608, "Collision.polygonHeight", [](const SpriteSet& s) { return double(s.Collision.polygonHeight); }, 55},
    {100613, "AllowedTemplates[1]", [](const SpriteSet& s) { return double(s.AllowedTemplates.at(1)); }, 0},
    {100617, "ExtensionPoint.X",
     [](const SpriteSet& s) { return double(s.Poses[5].Directions[4].Frames.at(0).ExtensionPoint.X); }, -5400},
    {100619, "Options", [](const SpriteSet& s) { return double(s.Options); }, 2 | 8 | 16},
    {100628, "DefaultPartIds[2]", [](const SpriteSet& s) { return double(s.DefaultPartIds[2] == LostHair); }, 1},
    {100629, "DisplayName", [](const SpriteSet& s) { return double(s.DisplayName == QStringLiteral("The hero")); }, 1},
    // Chosen from 100631: by identifier until linked (before, left to the linker: -4).
    {100631, "DefaultParts[1]", [](const SpriteSet& s) { return double(s.DefaultParts[1]); }, -2},
    {100632, "DefaultPartColors[3]", [](const SpriteSet& s) { return double(s.DefaultPartColors[3]); }, 0x10000003},
    {100648, "Name", [](const SpriteSet& s) { return double(s.Name == QStringLiteral("Hero")); }, 1},
    {100651, "DefaultPartColors[3]", [](const SpriteSet& s) { return double(s.DefaultPartColors[3]); }, 0x10000003},
    {100670, "Poses", [](const SpriteSet& s) { return double(s.Poses.size()); }, 14},
};

TEST_F(SpriteSetFileTest, EachGateReadsItsNewFormAtItsOwnVersion) {
    CurrentHost = HostProgram::Player;
    for (const SpriteGate& row : spriteGates) {
        SCOPED_TRACE(row.field);
        SCOPED_TRACE(row.version);
        // The read and its check run inside ErrorOf, so a file that is refused is reported under
        // its own row and the remaining rows still run.
        const QString error = ErrorOf([&] {
            if (row.hat) {
                // Hats go into category 3, whose single slot SetUp made; bodies go through
                // ReadBody and fill the arms as well.
                ReadSpriteSet(HatFileOfVersion(row.version), 3, 0);
                EXPECT_EQ(row.value(SpriteSets[3][0]), row.expected);
            } else {
                ReadBody(BodyFileOfVersion(row.version));
                EXPECT_EQ(row.value(SpriteSets[PartBody][1]), row.expected);
            }
        });
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

}  // namespace
}  // namespace tk
