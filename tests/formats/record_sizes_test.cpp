// The smallest stored objects the map readers bound their lists with,
// derived by walking each object's description with the sizing walker, are
// the figures they were restated as by hand (below, as they stood), for
// every version a gate of the descriptions names, at the gate and just
// before it. Older actors alone were bounded by hand with what every
// version stores, below what each version's actor holds: there the walk's
// figure is the larger.

#include "engine/formats/map_fields_sections.h"

#include <gtest/gtest.h>

#include <set>

namespace tk {
namespace {

namespace hand {

using tk::FieldScriptVersions;
using map_fields::IdBytes;
using map_fields::ListBytes;
using map_fields::ScriptBytes;
using map_fields::TextBytes;
using map_fields::ValueBytes;

constexpr int64_t From(int32_t v, int32_t version, int64_t bytes) { return v >= version ? bytes : 0; }

// A script block of an older file may be of an older block version: its
// text, version and statement count at least.
constexpr int64_t MinScriptBytes(int32_t v) { return v >= FormatVersion ? ScriptBytes : 12; }

// A destination map: by name from 100667, by identifier from byId; its
// location from byId, its height from 100569.
constexpr int64_t MinDestinationBytes(int32_t v, int32_t byId) {
    return (v >= 100667 ? TextBytes : From(v, byId, IdBytes)) + From(v, byId, 8) + From(v, 100569, 4);
}

constexpr int64_t MinDoorBytes(int32_t v) {
    return TextBytes + From(v, 100629, TextBytes) + 1 + 4 + 4 + 1 + 1 + 4 + 1 + (v >= 100352 ? 12 : 8) + 1 + 4 + 4 +
           (v >= 100389 ? IdBytes : 4) + 2 + MinDestinationBytes(v, 100540) + 10 * MinScriptBytes(v) + 2 +
           From(v, 100360, TextBytes + IdBytes) + From(v, 100529, 4);
}
constexpr int64_t MinZoneBytes(int32_t v) {
    return TextBytes + From(v, 100629, TextBytes) + (v >= 100567 ? 24 : 16) + From(v, 100413, 1) +
           MinDestinationBytes(v, 100539) +
           (v < 100626 ? (v >= 100424 ? 12 : 8) * MinScriptBytes(v) : 0) + From(v, 100412, 1) +
           From(v, 100705, ListBytes) + From(v, 100626, ListBytes);
}
constexpr int64_t MinBlockingBoxBytes(int32_t v) { return v >= 100567 ? 24 : 16; }
// Older actors: what every version stores (name, colours, position,
// shadow, speed, sprite parts, AI flags, weapon interval, inventory, route,
// drawing flags and team).
constexpr int64_t MinActorBytes(int32_t v) {
    return v >= FormatVersion ? 2 * TextBytes + 1 + 12 * 4 + 4 + 4 + 4 + 1 + 1 + ListBytes + 3 * 4 + 1 + 4 + 4 + 4 +
                                    10 * IdBytes + 4 + 4 + 3 * ListBytes + 4 + IdBytes + 4 + 8 + 4 + IdBytes + 7 * 4 +
                                    4 + 4 + 1 + 4 * 2 + 1 + 4 + 4 + 4 + 3 * 4 + ListBytes + IdBytes + TextBytes +
                                    2 * IdBytes + 2 * ListBytes + 1
                              : TextBytes + 1 + 12 * 4 + 4 + 4 + 2 + 8 + 1 + 4 + 4 + 4 + 12 * 4 + 4 + 4 + ListBytes +
                                    ListBytes + 2 + 4;
}
constexpr int64_t MinPickUpBytes(int32_t v) {
    return (v >= 100524 ? 8 + From(v, 100574, 4) : 8) + From(v, 100308, 14 + (v < 100422 ? 20 : 0)) +
           From(v, 100425, 8) + From(v, 100422, IdBytes) + (v >= 100355 ? IdBytes : 4) + 8 +
           (v >= 100370 ? 4 : 1) + From(v, 100428, 12) + From(v, 100555, 4);
}
constexpr int64_t MinLightBytes(int32_t v) {
    return From(v, 100358, TextBytes + 1) + From(v, 100629, TextBytes) + (v >= 100352 ? 12 : 8) + 4 + 3 * 4 + 4 +
           From(v, 100353, 128 + 4);
}
constexpr int64_t MinSpeakerBytes(int32_t v) {
    return TextBytes + From(v, 100629, TextBytes) + 1 + 3 * 4 + 4 + 2 * 4 + IdBytes + 128 + 4 + From(v, 100547, 4);
}
constexpr int64_t MinSpawnPointBytes(int32_t v) {
    return TextBytes + From(v, 100629, TextBytes) + 3 * 4 + 4 * MinScriptBytes(v) + 1 + 5 * 4;
}
constexpr int64_t MinFieldBytes(int32_t v) {
    int64_t scripts = 0;
    for (const int32_t from : FieldScriptVersions) scripts += From(v, from, MinScriptBytes(v));
    return TextBytes + From(v, 100629, TextBytes) + 1 + (v >= 100496 ? 40 : 8) + 3 * 4 + 3 * 4 + From(v, 100550, 4) +
           1 + (v >= 100496 ? 20 : 4) + 1 + From(v, 100505, 1) + From(v, 100513, 12) + scripts + ValueBytes +
           From(v, 100434, ValueBytes) + 1 + IdBytes + From(v, 100552, 1) +
           From(v, 100434, IdBytes + (v < 100636 ? IdBytes : 0) + 1) + From(v, 100435, 1) + From(v, 100440, 8) + 1 +
           From(v, 100436, 2) + From(v, 100445, 4) + From(v, 100496, 1) + From(v, 100636, 12) + From(v, 100498, 1) +
           From(v, 100506, 1) + From(v, 100578, 1) + From(v, 100697, 1) + From(v, 100579, 1) + From(v, 100504, 4) +
           From(v, 100575, ListBytes) + From(v, 100682, 4);
}
constexpr int64_t MinBulletBytes(int32_t v) {
    return 5 * 4 + (v < 100391 ? 4 : 0) + 4 * 4 + From(v, 100375, 4) + From(v, 100400, 48) + From(v, 100481, 4) +
           From(v, 100508, 1);
}

}  // namespace hand

// Every version the map descriptions name.
constexpr int32_t Gates[] = {
    100305, 100306, 100307, 100308, 100340, 100341, 100347, 100349, 100350, 100352,
    100353, 100355, 100356, 100358, 100359, 100360, 100364, 100367, 100369, 100370,
    100371, 100375, 100379, 100382, 100385, 100389, 100391, 100397, 100400, 100401,
    100405, 100412, 100413, 100415, 100420, 100422, 100424, 100425, 100428, 100429,
    100431, 100433, 100434, 100435, 100436, 100437, 100440, 100441, 100445, 100446,
    100459, 100463, 100469, 100471, 100474, 100481, 100483, 100484, 100486, 100487,
    100490, 100496, 100498, 100499, 100500, 100504, 100505, 100506, 100507, 100508,
    100509, 100510, 100511, 100512, 100513, 100517, 100519, 100520, 100521, 100524,
    100529, 100531, 100533, 100534, 100539, 100540, 100542, 100543, 100546, 100547,
    100550, 100552, 100554, 100555, 100556, 100563, 100565, 100566, 100567, 100568,
    100569, 100574, 100575, 100576, 100577, 100578, 100579, 100585, 100586, 100590,
    100595, 100600, 100601, 100602, 100604, 100605, 100611, 100614, 100618, 100620,
    100622, 100626, 100629, 100630, 100633, 100636, 100637, 100638, 100643, 100647,
    100657, 100660, 100661, 100663, 100667, 100669, 100670, 100672, 100676, 100677,
    100678, 100682, 100685, 100686, 100688, 100690, 100694, 100696, 100697, 100700,
    100701, 100704, 100705, 100708, 100709, 100710,
};

// Each gate and the version before it, and the oldest and newest version read.
std::set<int32_t> GateVersions() {
    std::set<int32_t> versions{100300, FormatVersion};
    for (const int32_t gate : Gates) {
        versions.insert(gate);
        versions.insert(gate - 1);
    }
    return versions;
}

TEST(RecordSizesTest, DerivedMinimumSizesAreTheHandFigures) {
    struct Row {
        const char* record;
        int64_t (*derived)(int32_t);
        int64_t (*byHand)(int32_t);
        bool coarseBeforeCurrent = false;
    };
    const Row rows[] = {
        {"door", MinDoorBytes, hand::MinDoorBytes},
        {"zone", MinZoneBytes, hand::MinZoneBytes},
        {"blocking box", MinBlockingBoxBytes, hand::MinBlockingBoxBytes},
        {"actor", MinActorBytes, hand::MinActorBytes, true},
        {"pick-up", MinPickUpBytes, hand::MinPickUpBytes},
        {"light", MinLightBytes, hand::MinLightBytes},
        {"speaker", MinSpeakerBytes, hand::MinSpeakerBytes},
        {"spawn point", MinSpawnPointBytes, hand::MinSpawnPointBytes},
        {"field", MinFieldBytes, hand::MinFieldBytes},
        {"bullet", MinBulletBytes, hand::MinBulletBytes},
    };
    const std::set<int32_t> versions = GateVersions();
    ASSERT_GT(versions.size(), 100u);
    for (const Row& row : rows) {
        for (const int32_t version : versions) {
            if (row.coarseBeforeCurrent && version < FormatVersion) {
                EXPECT_GE(row.derived(version), row.byHand(version)) << row.record << " of version " << version;
            } else {
                EXPECT_EQ(row.derived(version), row.byHand(version)) << row.record << " of version " << version;
            }
        }
    }
    EXPECT_EQ(MinBulletBytes(FormatVersion), BulletStoredSize);
}

}  // namespace
}  // namespace tk
