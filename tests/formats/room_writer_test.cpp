// The engine's writer of the map's object records (a RoomWriter walk) stores
// exactly what the plain field-by-field walk through the stream stores: for
// every object kind, every version a map file can hold and both forms, at
// any place in the stream and across the stream's growth, with texts and
// lists on both sides of the length stored in place.

#include "engine/formats/map_fields_templates.h"
#include "engine/formats/map_file.h"
#include "engine/formats/room_writer.h"
#include "map_distinct_filler.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace tk {
namespace {

using testing::DistinctFiller;
using testing::Filled;

// The plain walk: every description compiled for it stores field by field
// through the stream.
class PlainWriter : public FieldWriter {
public:
    using FieldWriter::FieldWriter;
};

// Fills as DistinctFiller does, but gives the references every form in
// turn: the first and second entry of a two-entry list, one past it, none,
// a kept identifier and "any".
class ReferenceFiller : public DistinctFiller {
public:
    using DistinctFiller::DistinctFiller;
    void Reference(const char* name, ResourceList list, int32_t category, int32_t& index, UniqueId& keptId,
                   InheritRule inherit = InheritRule::NoInherit) {
        DistinctFiller::Reference(name, list, category, index, keptId, inherit);
        static constexpr int32_t Forms[] = {1, 0, 2, -1, -2, -3};
        index = Forms[next_++ % std::size(Forms)];
    }

private:
    size_t next_ = 0;
};

FieldForm FormOf(int32_t version, bool full) {
    return {version, full ? StoredForm::Saved : StoredForm::Project, {.Playing = full}};
}

struct KindCase {
    const char* kind;
    // Fills the case's record of the kind (or leaves it as a new record, its
    // texts and lists empty); writes it with the plain walk or the engine's
    // writer, in a form.
    std::function<void(bool full, bool empty)> fill;
    std::function<void(ByteStream&, FieldForm, bool plain)> write;
};

template <typename T, typename Describe>
KindCase Kind(const char* kind, Describe describe) {
    auto record = std::make_shared<T>();
    return {kind,
            [record, describe](bool full, bool empty) {
                *record = T{};
                if (empty) return;
                ReferenceFiller filler(FormOf(FormatVersion, full));
                describe(filler, *record);
            },
            [record, describe](ByteStream& stream, FieldForm form, bool plain) {
                const T& written = *record;
                if (plain) {
                    PlainWriter writer(stream, form);
                    describe(writer, written);
                } else {
                    FieldWriter writer(stream, form);
                    describe(writer, written);
                }
            }};
}

std::vector<KindCase> EveryKind() {
    return {
        Kind<Door>("door", [](auto& io, auto& r) { DescribeDoor(io, r); }),
        Kind<Zone>("zone", [](auto& io, auto& r) { DescribeZone(io, r); }),
        Kind<BlockingBox>("blocking box", [](auto& io, auto& r) { DescribeBlockingBox(io, r); }),
        Kind<Actor>("actor", [](auto& io, auto& r) { DescribeActor(io, r); }),
        Kind<PickUp>("pick-up", [](auto& io, auto& r) { DescribePickUp(io, r); }),
        Kind<Light>("light", [](auto& io, auto& r) { DescribeLight(io, r); }),
        Kind<Speaker>("speaker", [](auto& io, auto& r) { DescribeSpeaker(io, r); }),
        Kind<Bullet>("bullet", [](auto& io, auto& r) { DescribeBullet(io, r); }),
        Kind<SpawnPoint>("spawn point", [](auto& io, auto& r) { DescribeSpawnPoint(io, r); }),
        Kind<InterfaceField>("field", [](auto& io, auto& r) { DescribeField(io, r); }),
    };
}

// What a write into an empty stream stores.
Bytes Written(const KindCase& c, FieldForm form, bool plain) {
    ByteStream stream;
    c.write(stream, form, plain);
    stream.Trim();
    return stream.buffer;
}

class RoomWriterTest : public testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        testing::ListIds lists = {
            {{ResourceList::Statistics, 0}, {Filled(0xA1), Filled(0xA2)}},
            {{ResourceList::EquipmentAreas, 0}, {Filled(0xB1), Filled(0xB2)}},
            {{ResourceList::ActorTemplates, 0}, {Filled(0x91), Filled(0x92)}},
            {{ResourceList::Items, 0}, {Filled(0xC1), Filled(0xC2)}},
            {{ResourceList::Teams, 0}, {Filled(0xD1), Filled(0xD2)}},
            {{ResourceList::Effects, 0}, {Filled(0xE1), Filled(0xE2)}},
            {{ResourceList::Sounds, 0}, {Filled(0xF1), Filled(0xF2)}},
            {{ResourceList::DoorSets, 0}, {Filled(0x81), Filled(0x82)}},
        };
        for (int32_t part = 0; part < int32_t(SpritePartCount); ++part)
            lists[{ResourceList::SpriteSets, part}] = {Filled(uint8_t(0x10 + 2 * part)), Filled(uint8_t(0x11 + 2 * part))};
        testing::SetLists(lists);
    }
    void TearDown() override {
        PlayingFlag = false;
        MapTest::TearDown();
    }
};

TEST_F(RoomWriterTest, EveryKindStoresWhatThePlainWalkStoresAtEveryVersionInBothForms) {
    for (const KindCase& c : EveryKind()) {
        for (bool full : {false, true}) {
            for (bool empty : {false, true}) {
                PlayingFlag = full;
                c.fill(full, empty);
                for (int32_t version = OldestMapVersion; version <= FormatVersion; ++version) {
                    const FieldForm form = FormOf(version, full);
                    const Bytes plain = Written(c, form, true);
                    ASSERT_FALSE(plain.empty()) << c.kind;
                    ASSERT_EQ(Written(c, form, false), plain)
                        << c.kind << " version " << version << " full " << full << " empty " << empty;
                }
            }
        }
    }
}

// The writer stores fixed-size fields unchecked into the slack it keeps:
// every record's fixed fields (all it stores when its texts and lists are
// empty) fit in it, at every version and in both forms.
TEST_F(RoomWriterTest, EveryKindsFixedFieldsFitTheSlackTheWriterKeeps) {
    for (const KindCase& c : EveryKind()) {
        for (bool full : {false, true}) {
            PlayingFlag = full;
            c.fill(full, true);
            for (int32_t version = OldestMapVersion; version <= FormatVersion; ++version) {
                const size_t bytes = Written(c, FormOf(version, full), true).size();
                ASSERT_LT(bytes, size_t(RoomWriter::Slack) / 2) << c.kind << " version " << version << " full " << full;
            }
        }
    }
}

TEST_F(RoomWriterTest, ARecordWrittenAnywhereInTheStreamLeavesTheBytesAroundItAsThePlainWalkDoes) {
    struct Start {
        const char* what;
        size_t size;
        int64_t cursor;
    };
    // The room runs out inside the record at once (an empty buffer, one full
    // to its cursor) or after a while; the record overwrites bytes inside
    // the buffer and runs past its end; or stops short of it.
    const Start starts[] = {
        {"empty", 0, 0},         {"full to the cursor", 1, 1}, {"full to a later cursor", 300, 300},
        {"inside, running past", 400, 7}, {"inside, stopping short", 20000, 13},
    };
    for (const KindCase& c : EveryKind()) {
        for (bool full : {false, true}) {
            PlayingFlag = full;
            c.fill(full, false);
            const FieldForm form = FormOf(FormatVersion, full);
            for (const Start& start : starts) {
                Bytes before(start.size);
                for (size_t i = 0; i < before.size(); ++i) before[i] = uint8_t(i * 7 + 3);
                ByteStream plain(before), room(before);
                plain.cursor = room.cursor = start.cursor;
                c.write(plain, form, true);
                c.write(room, form, false);
                ASSERT_GT(plain.cursor, start.cursor) << c.kind;
                EXPECT_EQ(room.cursor, plain.cursor) << c.kind << " " << start.what;
                // The bytes past the cursor are the tail the record did not reach,
                // or room not yet written.
                const size_t end = std::max(plain.buffer.size(), size_t(start.size));
                plain.buffer.resize(std::max(end, room.buffer.size()));
                room.buffer.resize(plain.buffer.size());
                EXPECT_EQ(room.buffer, plain.buffer) << c.kind << " " << start.what;
            }
        }
    }
}

TEST_F(RoomWriterTest, TextsAndListsOnBothSidesOfTheInPlaceLengthStoreAsThePlainWalkDoes) {
    // Up to 4096 bytes are stored in place, more through the stream; the
    // empty and one-element forms too.
    struct Lengths {
        int32_t name, title, route;
    };
    const Lengths cases[] = {{2048, 1, 1024}, {2049, 0, 1025}, {1, 2049, 1}, {0, 2048, 0}};
    for (const Lengths& lengths : cases) {
        for (int64_t startSize : {0, 2}) {
            Actor actor;
            ReferenceFiller filler(FormOf(FormatVersion, false));
            DescribeActor(filler, actor);
            actor.Name = QString(lengths.name, QLatin1Char('n'));
            actor.Title = QString(lengths.title, QLatin1Char('t'));
            actor.Route.resize(size_t(lengths.route));
            for (size_t i = 0; i < actor.Route.size(); ++i) actor.Route[i] = int32_t(i * 3 + 1);
            const FieldForm form = FormOf(FormatVersion, false);
            ByteStream plain(Bytes(size_t(startSize), 0x5C)), room(Bytes(size_t(startSize), 0x5C));
            plain.cursor = room.cursor = startSize;
            {
                PlainWriter writer(plain, form);
                DescribeActor(writer, static_cast<const Actor&>(actor));
            }
            {
                FieldWriter writer(room, form);
                DescribeActor(writer, static_cast<const Actor&>(actor));
            }
            plain.Trim();
            room.Trim();
            ASSERT_GT(plain.buffer.size(), size_t(4096)) << lengths.name;
            EXPECT_EQ(room.buffer, plain.buffer) << "name " << lengths.name << " title " << lengths.title
                                                 << " route " << lengths.route << " start " << startSize;
        }
    }
}

}  // namespace
}  // namespace tk
