// Entries matched by identifier against a game list: where each lands, in
// the forms a reader meets (the none identifier, one the game lacks, an empty
// list, a run of entries inside another run's entry).

#include "engine/formats/fields.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

using testing::ByteBuilder;

UniqueId IdOf(uint8_t first) {
    UniqueId id;
    id.bytes[0] = first;
    id.bytes[15] = uint8_t(first ^ 0x5A);
    return id;
}

struct Stored {
    UniqueId id;
    int32_t value;
};

ByteBuilder& Entries(ByteBuilder& b, const std::vector<Stored>& entries) {
    b.Long(int32_t(entries.size()) - 1);
    for (const Stored& e : entries) b.Id(e.id).Long(e.value);
    return b;
}

// The values read into a list that starts as `start`, by one run of entries.
std::vector<int32_t> ReadEntries(const Bytes& bytes, std::vector<int32_t> start = {}) {
    ByteStream stream(bytes);
    FieldReader reader(stream, {});
    reader.EntriesById("Values", "value", ResourceList::Statistics, start, 4,
                       [&](int32_t& value) { reader.Long("Value", value); });
    EXPECT_TRUE(stream.atEnd());
    return start;
}

class EntriesByIdTest : public testing::MapTest {};

TEST_F(EntriesByIdTest, EachEntryLandsOnItsIdentifiersPosition) {
    const struct {
        const char* what;
        std::vector<UniqueId> list;
        std::vector<Stored> stored;
        std::vector<int32_t> start;
        std::vector<int32_t> expected;
    } cases[] = {
        {"in another order", {IdOf(1), IdOf(2), IdOf(3)}, {{IdOf(3), 30}, {IdOf(1), 10}, {IdOf(2), 20}}, {}, {10, 20, 30}},
        {"one the game lacks is dropped", {IdOf(1), IdOf(2)}, {{IdOf(9), 90}, {IdOf(2), 20}}, {7, 8}, {7, 20}},
        {"the none identifier lands nowhere, also on a record holding it",
         {UniqueIdNone, IdOf(2)}, {{UniqueIdNone, 5}, {IdOf(2), 20}}, {7, 8}, {7, 20}},
        {"an empty game list takes nothing", {}, {{IdOf(1), 10}}, {4}, {4}},
        {"no entries leave the list", {IdOf(1)}, {}, {6}, {6}},
        {"the list grows to the last position landed on", {IdOf(1), IdOf(2), IdOf(3)}, {{IdOf(2), 20}}, {}, {0, 20}},
        {"a second entry of an identifier held once is dropped",
         {IdOf(1), IdOf(2)}, {{IdOf(2), 20}, {IdOf(2), 21}, {IdOf(1), 10}}, {}, {10, 20}},
        {"the k-th entry of an identifier takes its k-th record",
         {IdOf(2), IdOf(1), IdOf(2)}, {{IdOf(2), 20}, {IdOf(1), 10}, {IdOf(2), 21}}, {}, {20, 10, 21}},
    };
    for (const auto& c : cases) {
        testing::SetListIds(ResourceList::Statistics, 0, c.list);
        ByteBuilder b;
        EXPECT_EQ(ReadEntries(Entries(b, c.stored).bytes(), c.start), c.expected) << c.what;
    }
}

// An entry that holds a run of its own, over another list: each run matches
// against its own list and keeps its own landings.
TEST_F(EntriesByIdTest, ARunInsideAnEntryKeepsItsOwnPositions) {
    testing::SetListIds(ResourceList::Statistics, 0, {IdOf(1), IdOf(1)});
    testing::SetListIds(ResourceList::EquipmentAreas, 0, {IdOf(7), IdOf(8), IdOf(7)});
    ByteBuilder b;
    b.Long(1);
    b.Id(IdOf(1));
    Entries(b, {{IdOf(7), 70}, {IdOf(7), 71}});
    b.Id(IdOf(1));
    Entries(b, {{IdOf(8), 80}, {IdOf(7), 72}});
    ByteStream stream(b.bytes());
    FieldReader reader(stream, {});
    std::vector<std::vector<int32_t>> outer;
    reader.EntriesById("Outer", "outer", ResourceList::Statistics, outer, 4, [&](std::vector<int32_t>& inner) {
        reader.EntriesById("Inner", "inner", ResourceList::EquipmentAreas, inner, 4,
                           [&](int32_t& value) { reader.Long("Value", value); });
    });
    EXPECT_TRUE(stream.atEnd());
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0], (std::vector<int32_t>{70, 0, 71}));
    EXPECT_EQ(outer[1], (std::vector<int32_t>{72, 80}));
}

// A count the bytes left cannot hold is refused before any entry is read,
// naming the field.
TEST_F(EntriesByIdTest, ACountBeyondTheBytesLeftIsRefused) {
    testing::SetListIds(ResourceList::Statistics, 0, {IdOf(1)});
    ByteBuilder b;
    b.Long(1).Id(IdOf(1)).Long(5).Fill(0, 19);  // one byte short of the second entry
    try {
        ReadEntries(b.bytes());
        ADD_FAILURE() << "the count was not refused";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text.contains(QLatin1String("Values: upper bound 1 exceeds the 39 bytes left")))
            << e.text.toStdString();
    }
    ByteBuilder exact;
    exact.Long(1).Id(IdOf(1)).Long(5).Id(IdOf(2)).Long(6);
    EXPECT_EQ(ReadEntries(exact.bytes()), std::vector<int32_t>{5});
}

}  // namespace
}  // namespace tk
