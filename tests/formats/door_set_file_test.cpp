// Door-set files: golden bytes of the layout (the cell table goes column by
// column), the owner gate, the round trip, and what a bad file does.

#include "engine/formats/door_set_file.h"

#include "engine/formats/resource_set_file.h"
#include "resource_fixtures.h"
#include "resource_set_test_support.h"

#include <QFile>
#include <cstring>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::DistinctDoorSet;
using testing::ErrorOf;
using testing::Filled;
using testing::PictureOf;
using testing::SameLayout;

// Builds the expected bytes by hand, without the writer, so a change in the writer can't change
// the expectation with it. Owner is the one field that depends on the version here.
ByteBuilder ExpectedFile(const DoorSet& set, int32_t version) {
    ByteBuilder b;
    b.Long(version, "version");
    b.Id(set.Id, "Id");
    if (version >= 100494) b.Long(set.Owner, "Owner");
    // These counts and bytes are literals, so the pictures of DistinctDoorSet must hold exactly 1,
    // 2, 3, then 4, then nothing. An empty picture is a count of 0 with no bytes after it.
    b.Long(3, "Pictures[0] count").Raw({1, 2, 3}, "Pictures[0]");
    b.Long(1, "Pictures[1] count").Raw({4}, "Pictures[1]");
    b.Long(0, "Pictures[2] (none)");
    b.Text(set.Name, "Name");
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 4; ++r) {
            // In memory the cells lie row by row, in the file column by column. Cell (1, 0) is
            // element 1 of TileCells but the fifth cell in the file, at position 4 * 1 + 0 = 4.
            const auto& cell = set.TileCells[size_t(c + 8 * r)];
            b.Raw({cell[0], cell[1], cell[2]}, "cell " + std::to_string(c) + "," + std::to_string(r));
        }
    return b;
}

class DoorSetFileTest : public testing::ResourceSetTest {};

TEST_F(DoorSetFileTest, WritesTheCellTableColumnByColumn) {
    const DoorSet set = DistinctDoorSet();
    const Bytes bytes = BuildDoorSetFile(set);
    EXPECT_TRUE(SameLayout(bytes, ExpectedFile(set, FormatVersion)));

    // The first byte of cell (c, r) sits at 4 + 16 + 4 + pictures + name + 3 (4c + r).
    const size_t table = 4 + 16 + 4 + (4 + 3) + (4 + 1) + 4 + (4 + 2 * 4);
    // The sum gives 52, so cell (0, 0) starts at byte 52 and cell (1, 0) at 52 + 12 = 64. The name
    // takes 4 bytes of length and two for each letter of "Gate".
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(bytes[table + size_t(3 * (4 * c + r))], set.TileCells[size_t(c + 8 * r)][0]) << c << "," << r;
}

TEST_F(DoorSetFileTest, ReadsBackWhatItWrites) {
    const DoorSet set = DistinctDoorSet();
    const Bytes bytes = BuildDoorSetFile(set);
    // ReadDoorSet fills an existing element, so the list needs its size first.
    DoorSets.resize(2);
    ReadDoorSet(bytes, 1, QStringLiteral("1.qdo"));
    const DoorSet& read = DoorSets[1];
    EXPECT_EQ(read.Id, set.Id);
    EXPECT_EQ(read.Owner, set.Owner);
    EXPECT_EQ(read.Name, set.Name);
    EXPECT_EQ(read.TileCells, set.TileCells);
    EXPECT_EQ(read.Pictures[0].tgPicture, set.Pictures[0].tgPicture);
    EXPECT_EQ(read.Pictures[2].tgKind, calvix::GraphicNone);
    // Writing the result again also covers what isn't compared above, such as Pictures[1].
    EXPECT_TRUE(testing::SameBytes(BuildDoorSetFile(read), bytes));
}

TEST_F(DoorSetFileTest, AFileBefore100494HasNoOwner) {
    DoorSet set = DistinctDoorSet();
    DoorSets.resize(1);
    DoorSets[0].Owner = 77;  // what the element held
    // 100493 is the last version before the gate. The bytes hold no Owner, so the 77 has to
    // survive the read.
    ReadDoorSet(ExpectedFile(set, 100493).bytes(), 0, QStringLiteral("0.qdo"));
    EXPECT_EQ(DoorSets[0].Owner, 77);
    EXPECT_EQ(DoorSets[0].Pictures[0].tgPicture, (Bytes{1, 2, 3}));
    EXPECT_EQ(DoorSets[0].TileCells, set.TileCells);
}

TEST_F(DoorSetFileTest, ABadFileFailsNamingTheFileAndLeavesTheElement) {
    const Bytes good = BuildDoorSetFile(DistinctDoorSet());
    DoorSets.resize(1);
    DoorSets[0].Name = QStringLiteral("Before");

    // The last cell takes 3 bytes, so cutting 5 removes row 3 of column 7 and two bytes of row 2.
    // The error must therefore name row 2.
    Bytes cut(good.begin(), good.end() - 5);
    const QString error = ErrorOf([&] { ReadDoorSet(cut, 0, QStringLiteral("0.qdo")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("0.qdo: door set \"Gate\": column 7: row 2: Cell: Unexpected end of data")))
        << error.toStdString();
    // The message quotes "Gate", so the name had been parsed before the failure, yet the element
    // still has its old one.
    EXPECT_EQ(DoorSets[0].Name, QStringLiteral("Before"));

    Bytes newer = good;
    const int32_t next = FormatVersion + 1;
    // The version is the first 4 bytes; everything after it stays valid, so nothing else can cause
    // the error.
    std::memcpy(newer.data(), &next, 4);
    EXPECT_TRUE(ErrorOf([&] { ReadDoorSet(newer, 0, QStringLiteral("0.qdo")); })
                    .endsWith(QStringLiteral("Resource is too new for this version of Tessark.")));
    EXPECT_EQ(DoorSets[0].Name, QStringLiteral("Before"));

    // The bytes are good, but the list has one element, so index 1 is what fails.
    EXPECT_FALSE(ErrorOf([&] { ReadDoorSet(good, 1, QStringLiteral("1.qdo")); }).isEmpty());
}

TEST_F(DoorSetFileTest, WritesThroughATemporaryFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DoorSets = {DistinctDoorSet()};
    const QString path = folder.filePath(QStringLiteral("0.qdo"));
    WriteDoorSetFile(path, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(Bytes(written.begin(), written.end()), BuildDoorSetFile(DoorSets[0]));
    // The same QFile is opened again below, and opening one that is already open fails.
    file.close();

    // A failed save leaves the old file as it was.
    DoorSets[0].Name = QStringLiteral("Changed");
    // "plain" becomes an ordinary file, so no file can be created beneath it and the save has to
    // fail.
    const QString blocked = folder.filePath(QStringLiteral("plain/0.qdo"));
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_THROW(WriteDoorSetFile(blocked, 0), Error);
    EXPECT_THROW(WriteDoorSetFile(path, 1), Error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
}

}  // namespace
}  // namespace tk
