// The legacy vehicle, environment-object and turret files: golden bytes of
// each layout (the vehicle's third motion setting stored first), the owner
// gate, the round trip through the descriptions, the ordered boxes, the
// vehicle's point list, and what a bad file does.

#include "engine/formats/legacy_set_files.h"

#include "behaviour_set_test_support.h"
#include "engine/formats/resource_set_file.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::DistinctVehicle;
using testing::ErrorOf;
using testing::ExpectNoGraphic;
using testing::ExpectPicture;
using testing::Filled;
using testing::PictureOf;
using testing::SameBytes;
using testing::SameLayout;
using testing::WithVersion;

// The legacy kinds have no writer: the tests walk the descriptions with one.
Bytes VehicleFile(const VehicleSet& set) {
    return resource_set::BuildFile(0, [&](FieldWriter& io) { DescribeVehicleSet(io, set); });
}
Bytes ObjectFile(const EnvironmentObject& object) {
    return resource_set::BuildFile(0, [&](FieldWriter& io) { DescribeEnvironmentObject(io, object); });
}
Bytes TurretFile(const TurretSet& set) {
    return resource_set::BuildFile(0, [&](FieldWriter& io) { DescribeTurretSet(io, set); });
}

// Builds by hand the bytes a vehicle file must hold, independently of the description that the
// writer walks. The version is both written and used for the gate below, so one function covers
// old and current layouts. Fields must be added here in stored order, because one missing or extra
// value shifts all that follows.
ByteBuilder ExpectedVehicle(const VehicleSet& set, int32_t version) {
    ByteBuilder b;
    b.Long(version, "version").Id(set.Id, "Id");
    // The owner exists from 100494 on. For 100400 these four bytes are absent and the first
    // graphic follows the Id directly.
    if (version >= 100494) b.Long(set.Owner, "Owner");
    ExpectPicture(b, set.FirstGraphic.tgPicture, "FirstGraphic");
    ExpectPicture(b, set.ColoredGraphic.tgPicture, "ColoredGraphic");
    // The uncolored graphic is expected without a picture whatever the set holds, and the reading
    // test checks that it comes back as GraphicNone.
    ExpectNoGraphic(b, "UncoloredGraphic");
    ExpectPicture(b, set.ExtensionGraphic.tgPicture, "ExtensionGraphic");
    b.Text(set.Name, "Name").Long(set.Width, "Width").Long(set.Height, "Height");
    b.Long(set.Setting1, "Setting1").Long(set.Setting2, "Setting2");
    // Motion settings 3, 1, 2, 4 as Singles, then 5 and 6.
    b.Single(set.Motion.Acceleration, "setting 3").Single(set.Motion.ReverseSpeed, "setting 1");
    b.Single(set.Motion.Speed, "setting 2").Single(set.Motion.TurnSpeed, "setting 4");
    b.Long(set.Motion.Exits, "setting 5").Long(set.Motion.VehicleType, "setting 6");
    b.Long(set.ExtensionKind, "ExtensionKind").Long(set.ExtensionX, "ExtensionX").Long(set.ExtensionY, "ExtensionY");
    // Lists store their highest index, not their count: three points give 2, and an empty list
    // gives -1 with nothing after it.
    b.Long(int32_t(set.CollisionPoints.size()) - 1, "point upper bound");
    // A point takes two Longs, 8 bytes. The bad-file test counts back from the end of the file
    // with that size.
    for (const ShapePoint& point : set.CollisionPoints) b.Long(point.x, "x").Long(point.y, "y");
    return b;
}

// The box test expects 203 as the upper z of this object's box, which is taken from its height, so
// a different argument here would have to be matched there.
EnvironmentObject DistinctObject() { return testing::DistinctObject(202); }

TurretSet DistinctTurret() { return testing::DistinctTurret(302); }

// Only the four x and y values are in the file. The z range is not stored; the reader fills it
// with 0 and the height.
void ExpectStoredBox(ByteBuilder& b, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    b.Long(x1, "Box.x1").Long(y1, "Box.y1").Long(x2, "Box.x2").Long(y2, "Box.y2");
}

// The stored box is passed apart from the object, so that a test can put corners in the wrong
// order into the file while the other fields stay those of the object. Its z values are ignored.
ByteBuilder ExpectedObject(const EnvironmentObject& object, int32_t version, const CollisionBox& stored) {
    ByteBuilder b;
    b.Long(version, "version").Id(object.Id, "Id");
    if (version >= 100494) b.Long(object.Owner, "Owner");
    ExpectPicture(b, object.Graphic.tgPicture, "Graphic");
    b.Text(object.Name, "Name").Long(object.Width, "Width").Long(object.Height, "Height");
    b.Long(object.Setting1, "Setting1").Long(object.Setting2, "Setting2");
    ExpectStoredBox(b, stored.x1, stored.y1, stored.x2, stored.y2);
    return b;
}

ByteBuilder ExpectedTurret(const TurretSet& set, int32_t version, const CollisionBox& stored) {
    ByteBuilder b;
    b.Long(version, "version").Id(set.Id, "Id");
    if (version >= 100494) b.Long(set.Owner, "Owner");
    ExpectPicture(b, set.FirstGraphic.tgPicture, "FirstGraphic");
    ExpectPicture(b, set.SecondGraphic.tgPicture, "SecondGraphic");
    b.Text(set.Name, "Name").Long(set.Width, "Width").Long(set.Height, "Height");
    // No count precedes the settings, so their number is part of the layout: a change to the size
    // of the array changes the file format.
    for (size_t i = 0; i < set.Settings.size(); ++i) b.Long(set.Settings[i], "Settings[" + std::to_string(i) + "]");
    ExpectStoredBox(b, stored.x1, stored.y1, stored.x2, stored.y2);
    return b;
}

class LegacySetFilesTest : public testing::BehaviourSetTest {};

// Checks the writer against the hand-built bytes first, and only then reads those bytes. The
// ASSERT stops the test there, since a read of a layout that is already in doubt would prove
// nothing.
TEST_F(LegacySetFilesTest, AVehicleReadsItsLayoutAndWritesItBack) {
    const VehicleSet set = DistinctVehicle();
    const ByteBuilder expected = ExpectedVehicle(set, FormatVersion);
    ASSERT_TRUE(SameLayout(VehicleFile(set), expected));

    // Two elements with the read going to index 1 show that the index is honoured; a reader that
    // filled element 0 would leave the checked one at its defaults.
    VehicleSets.resize(2);
    ReadVehicleSet(expected.bytes(), 1, QStringLiteral("1.qve"));
    const VehicleSet& read = VehicleSets[1];
    EXPECT_EQ(read.Owner, set.Owner);
    EXPECT_EQ(read.Motion, set.Motion);
    EXPECT_EQ(read.CollisionPoints, set.CollisionPoints);
    EXPECT_EQ(read.UncoloredGraphic.tgKind, calvix::GraphicNone);
    // Writing the read element again covers the fields that are not compared one by one above.
    EXPECT_TRUE(SameBytes(VehicleFile(read), expected.bytes()));
}

TEST_F(LegacySetFilesTest, EnvironmentObjectsAndTurretsReadTheirLayoutsAndWriteThemBack) {
    const EnvironmentObject object = DistinctObject();
    // The object's own box serves as the stored one. It must already be ordered and have z from 0
    // to the height, or the comparison after reading would fail.
    const ByteBuilder objectFile = ExpectedObject(object, FormatVersion, object.Box);
    ASSERT_TRUE(SameLayout(ObjectFile(object), objectFile));
    EnvironmentObjects.resize(1);
    ReadEnvironmentObject(objectFile.bytes(), 0, QStringLiteral("0.qro"));
    EXPECT_EQ(EnvironmentObjects[0].Box, object.Box);
    EXPECT_EQ(EnvironmentObjects[0].Setting2, object.Setting2);
    EXPECT_TRUE(SameBytes(ObjectFile(EnvironmentObjects[0]), objectFile.bytes()));

    const TurretSet turret = DistinctTurret();
    const ByteBuilder turretFile = ExpectedTurret(turret, FormatVersion, turret.Box);
    ASSERT_TRUE(SameLayout(TurretFile(turret), turretFile));
    TurretSets.resize(1);
    ReadTurretSet(turretFile.bytes(), 0, QStringLiteral("0.qtu"));
    EXPECT_EQ(TurretSets[0].Settings, turret.Settings);
    EXPECT_EQ(TurretSets[0].Box, turret.Box);
    EXPECT_TRUE(SameBytes(TurretFile(TurretSets[0]), turretFile.bytes()));
}

TEST_F(LegacySetFilesTest, FilesBefore100494HaveNoOwner) {
    VehicleSets.resize(1);
    VehicleSets[0].Owner = 77;  // what the element held
    const VehicleSet vehicle = DistinctVehicle();
    ReadVehicleSet(ExpectedVehicle(vehicle, 100400).bytes(), 0, QStringLiteral("0.qve"));
    // A field below its version gate is skipped, not reset, so the 77 survives. Had the reader
    // taken four bytes for the owner anyway, the picture and the points checked next would be
    // misaligned.
    EXPECT_EQ(VehicleSets[0].Owner, 77);
    EXPECT_EQ(VehicleSets[0].FirstGraphic.tgPicture, vehicle.FirstGraphic.tgPicture);
    EXPECT_EQ(VehicleSets[0].CollisionPoints, vehicle.CollisionPoints);

    EnvironmentObjects.resize(1);
    const EnvironmentObject object = DistinctObject();
    // 100493 is the last version without an owner, so this read and the turret's test the edge of
    // the gate.
    ReadEnvironmentObject(ExpectedObject(object, 100493, object.Box).bytes(), 0, QStringLiteral("0.qro"));
    EXPECT_EQ(EnvironmentObjects[0].Owner, 0);
    EXPECT_EQ(EnvironmentObjects[0].Box, object.Box);

    TurretSets.resize(1);
    const TurretSet turret = DistinctTurret();
    ReadTurretSet(ExpectedTurret(turret, 100493, turret.Box).bytes(), 0, QStringLiteral("0.qtu"));
    EXPECT_EQ(TurretSets[0].Owner, 0);
    EXPECT_EQ(TurretSets[0].Settings, turret.Settings);
}

TEST_F(LegacySetFilesTest, BoxesReadBackOrderedWithZeroAndTheHeight) {
    struct Case {
        CollisionBox stored;
        CollisionBox read;
    };
    // The first case has only x reversed: 40..8 reads as 8..40 while y stays 5..9. The second
    // reverses only y, the third both with negative values, and the fourth is a box without extent
    // that must stay as it is.
    const Case cases[] = {
        {{40, 5, 8, 9}, {8, 5, 40, 9}},
        {{1, 30, 2, 10}, {1, 10, 2, 30}},
        {{-3, 7, -9, -7}, {-9, -7, -3, 7}},
        {{4, 4, 4, 4}, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        const int32_t height = 203;
        CollisionBox want = c.read;
        want.z1 = 0;
        want.z2 = height;

        EnvironmentObjects.resize(1);
        // Values from before the read, 55 and 66 among them, must not show through. They are set
        // in every round because resize(1) keeps the element of the round before.
        EnvironmentObjects[0].Box = {1, 1, 1, 1, 55, 66};
        ReadEnvironmentObject(ExpectedObject(DistinctObject(), FormatVersion, c.stored).bytes(), 0);
        EXPECT_EQ(EnvironmentObjects[0].Box, want) << c.stored.x1 << "," << c.stored.y1;

        TurretSet turret = DistinctTurret();
        // Gives the turret the same height as the object, so that one expected box fits both
        // kinds.
        turret.Height = height;
        TurretSets.resize(1);
        ReadTurretSet(ExpectedTurret(turret, FormatVersion, c.stored).bytes(), 0);
        EXPECT_EQ(TurretSets[0].Box, want) << c.stored.x1 << "," << c.stored.y1;
    }
}

// A bound of -1 is the normal empty list; -7 must be taken the same way and not turned into a
// size.
TEST_F(LegacySetFilesTest, AVehicleWithANegativePointBoundReadsNoPoints) {
    for (const int32_t upperBound : {-1, -7}) {
        VehicleSet set = DistinctVehicle();
        set.CollisionPoints.clear();
        ByteBuilder file = ExpectedVehicle(set, FormatVersion);
        Bytes bytes = file.bytes();
        // With the points cleared the bound is the last Long of the file, so its four bytes can be
        // overwritten in place.
        std::memcpy(bytes.data() + bytes.size() - 4, &upperBound, 4);
        // The element starts with points of its own; an empty list afterwards shows that the read
        // replaced them.
        VehicleSets.assign(1, DistinctVehicle());
        ReadVehicleSet(bytes, 0);  // nothing follows the bound
        EXPECT_TRUE(VehicleSets[0].CollisionPoints.empty()) << upperBound;
        EXPECT_EQ(VehicleSets[0].ExtensionY, set.ExtensionY);
    }
}

TEST_F(LegacySetFilesTest, ABadFileFailsNamingTheFileAndLeavesTheElement) {
    VehicleSets.assign(1, VehicleSet{});
    VehicleSets[0].Name = QStringLiteral("Before");
    const Bytes good = VehicleFile(DistinctVehicle());

    // A point bound the bytes left cannot hold allocates nothing.
    Bytes huge = good;
    // Counting back from the end: three points of 8 bytes, then the 4 bytes of the bound itself.
    // This holds only while DistinctVehicle has three points.
    const size_t bound = huge.size() - 4 - 3 * 8;
    const int32_t manyPoints = 100000000;
    std::memcpy(huge.data() + bound, &manyPoints, 4);
    // Keeps the bound and a single point, so a file with 8 bytes left claims a hundred million
    // points.
    huge.resize(bound + 4 + 8);
    // The message is built from the outside in: file name, kind and name of the set, field, cause.
    // The name is Jeep because it was read before the failure.
    QString error = ErrorOf([&] { ReadVehicleSet(huge, 0, QStringLiteral("0.qve")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("0.qve: vehicle set \"Jeep\": CollisionPointUpperBound: Not enough data")))
        << error.toStdString();

    // Drops the three points, the bound and two bytes more, which leaves half of ExtensionY, the
    // field the error must name.
    const Bytes cut(good.begin(), good.end() - 3 * 8 - 4 - 2);
    error = ErrorOf([&] { ReadVehicleSet(cut, 0, QStringLiteral("0.qve")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("0.qve: vehicle set \"Jeep\": ExtensionY: Unexpected end of data")))
        << error.toStdString();
    // The name had been read from both files before they failed, yet the element still has its old
    // one: a failed read must not leave a half-filled element.
    EXPECT_EQ(VehicleSets[0].Name, QStringLiteral("Before"));

    const QString tooNew = QStringLiteral("Resource is too new for this version of Tessark.");
    EnvironmentObjects.assign(1, EnvironmentObject{});
    TurretSets.assign(1, TurretSet{});
    // The bytes are good apart from a version one above the newest, so the version alone can cause
    // the refusal.
    EXPECT_TRUE(ErrorOf([&] { ReadVehicleSet(WithVersion(good, FormatVersion + 1), 0); }).endsWith(tooNew));
    EXPECT_TRUE(ErrorOf([&] {
                    ReadEnvironmentObject(WithVersion(ObjectFile(DistinctObject()), FormatVersion + 1), 0);
                }).endsWith(tooNew));
    EXPECT_TRUE(ErrorOf([&] {
                    ReadTurretSet(WithVersion(TurretFile(DistinctTurret()), FormatVersion + 1), 0);
                }).endsWith(tooNew));
    EXPECT_EQ(VehicleSets[0].Name, QStringLiteral("Before"));
    // TurretSets has one element, so index 1 is outside it. That must raise an error and not
    // extend the list.
    EXPECT_FALSE(ErrorOf([&] { ReadTurretSet(TurretFile(DistinctTurret()), 1); }).isEmpty());
}

}  // namespace
}  // namespace tk
