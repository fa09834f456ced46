// The door, light, zone, spawn-point and speaker tables, row by row through
// AccessObjectProperty on the Keep, then the lighting, the speakers' channels
// and the moves they set off, and a script through the executor.

#include "objects/object_world.h"
#include "objects/property_table.h"

#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/map_objects.h"
#include "engine/model/resources.h"
#include "engine/objects/object_properties.h"
#include "engine/world/collision_grid.h"
#include "engine/world/lighting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tk::testing {
namespace {

// Puts a handful of map objects on the test map and checks what reading and writing their script
// properties does to the stored records, the light grid and the sound calls. The fixture's SetUp
// runs the base setup, adds the objects, then installs a session port that keeps a log of audio
// calls. Each table row makes one access and compares its outcome with the row, while the longer
// tests chain several accesses. All of them share the global Maps and Sounds, so the index
// constants below hold only while AddMapObjects adds its objects in the same order.
constexpr int32_t GateDoor = 0;
constexpr int32_t LampLight = 0, TorchLight = 1;
constexpr int32_t HallZone = 0;
constexpr int32_t PenSpawn = 0, EmptySpawn = 1;
constexpr int32_t BellSpeaker = 0;
constexpr int32_t ChimeSound = 0, GongSound = 1;
// The colour a grid point holds when no light reaches it, which is how the tests recognise
// darkness. The cast keeps the bits, so as a signed number it is negative, -14671840.
constexpr int32_t Sun = int32_t(0xFF202020u);
// Two pi: an arc from 0 to this angle, in radians, covers the whole circle.
constexpr float FullTurn = 6.2831853f;

// The index is not checked here, so a row can aim at an object that does not exist: DoorOf(1)
// names a second door on a map with one, and its row expects "Subscript out of range".
ScriptValue ObjectOf(ObjectType type, int32_t index) { return {type, Variant(index), KeepMap}; }
ScriptValue DoorOf(int32_t door = GateDoor) { return ObjectOf(ObjectType::Door, door); }
ScriptValue LightOf(int32_t light = LampLight) { return ObjectOf(ObjectType::Light, light); }
ScriptValue ZoneOf(int32_t zone = HallZone) { return ObjectOf(ObjectType::Zone, zone); }
ScriptValue SpawnOf(int32_t spawn = PenSpawn) { return ObjectOf(ObjectType::Spawn, spawn); }
ScriptValue SpeakerOf(int32_t speaker = BellSpeaker) { return ObjectOf(ObjectType::Speaker, speaker); }

// This and the accessors below look the record up again on each call, so no reference is kept
// while a property access changes the containers. An index the map lacks throws from at() instead
// of reading past the end.
Door& Gate() { return Maps[KeepMap].Doors.at(GateDoor); }
Light& Lamp() { return Maps[KeepMap].Lights.at(LampLight); }
Light& Torch() { return Maps[KeepMap].Lights.at(TorchLight); }
Zone& Hall() { return Maps[KeepMap].Zones.at(HallZone); }
SpawnPoint& Pen() { return Maps[KeepMap].SpawnPoints.at(PenSpawn); }
Speaker& Bell() { return Maps[KeepMap].Speakers.at(BellSpeaker); }

// The order is that of the box's initialiser, x1 y1 x2 y2 z1 z2, with both heights at the end. "64
// 122 64 160 0 64" therefore means x 64 to 64, y 122 to 160 and z 0 to 64.
QString BoxText(const CollisionBox& b) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6").arg(b.x1).arg(b.y1).arg(b.x2).arg(b.y2).arg(b.z1).arg(b.z2);
}

// QString::number writes a double with at most six significant digits, so 0.25 gives "0.25" and
// 900 gives "900", but 1000000 would give "1e+06". Expected texts must allow for that when larger
// values are added.
QString Numbers(std::initializer_list<double> values) {
    QStringList texts;
    for (const double v : values) texts << QString::number(v);
    return texts.join(u' ');
}

Light MakeLight(const char* name, float x, float y, int32_t radius, uint8_t on) {
    Light l;
    l.Name = QString::fromUtf8(name);
    l.X = x, l.Y = y, l.Z = 16, l.Radius = radius, l.On = on;
    l.StartAngle = 0, l.EndAngle = FullTurn, l.Sharpness = 1;
    l.Red = l.Green = l.Blue = 100;
    // As a prepared map leaves a light with nothing in its way.
    const float reach = float(radius) * float(radius) + 1;
    // One more than the squared radius, 10001 for a radius of 100, so both entries lie beyond the
    // squared distance of any point within the light's reach. A test that needs a blocked light
    // overwrites them.
    l.LightingCache = {reach, reach};
    return l;
}

// The Keep's door "Gate" (swinging, closed, with a stale box), lights
// "Lamp" (on) and "Torch" (off), zone "Hall", spawn points "Pen" (copying
// Guard) and "Empty", speaker "Bell" (off, sound "Chime"); its lighting made.
void AddMapObjects() {
    for (const char* name : {"Chime", "Gong"}) {
        Sound sound;
        sound.Name = QString::fromUtf8(name);
        // The id comes from the size before the push, so with Sounds empty Chime gets 0x60 and
        // Gong 0x61. They must differ, or the check of SoundId after a change of sound would prove
        // nothing.
        sound.Id = FilledUniqueId(uint8_t(0x60 + Sounds.size()));
        Sounds.push_back(sound);
    }
    GameMap& keep = Maps[KeepMap];
    // Has to be set before BuildLighting below, because the grid points without light are expected
    // to hold this colour.
    keep.SunColor = Sun;
    Door gate;
    gate.Name = QStringLiteral("Gate");
    gate.X = 64, gate.Y = 64;
    gate.OpenStyle = 1;  // swings from its west end
    // Unlike any box the door gets at (64, 64), so a row that still reads 1 2 3 4 5 6 shows that
    // the access did not rebuild the box.
    gate.Box = {1, 2, 3, 4, 5, 6};
    keep.Doors = {gate};
    // The two lights stand far enough apart to be tested alone. Grid point (3, 3) is at (96, 96),
    // close to the Lamp; point (9, 9) is at (288, 288), about 17 units from the Torch on the
    // ground but some 266 from the Lamp, well past its radius of 100.
    keep.Lights = {MakeLight("Lamp", 100, 100, 100, 1), MakeLight("Torch", 300, 300, 60, 0)};
    Zone hall;
    hall.Name = QStringLiteral("Hall");
    hall.Left = 10, hall.Top = 20, hall.Right = 30, hall.Bottom = 40, hall.Floor = 0, hall.Ceiling = 64;
    keep.Zones = {hall};
    SpawnPoint pen, empty;
    pen.Name = QStringLiteral("Pen");
    pen.SpawnActor = GuardActor;
    // Four different values other than 0, so a counter that is cleared, clamped or mixed up with
    // its neighbour shows in PenCounters.
    pen.TickCount = 4, pen.KilledCount = 2, pen.Elapsed = 900, pen.TickLimit = 6;
    empty.Name = QStringLiteral("Empty");
    keep.SpawnPoints = {pen, empty};
    Speaker bell;
    bell.Name = QStringLiteral("Bell");
    bell.X = 40, bell.Y = 50, bell.Z = 8, bell.Radius = 200, bell.SoundIndex = ChimeSound;
    bell.StartAngle = 0, bell.EndAngle = FullTurn;
    keep.Speakers = {bell};
    // The order counts: the buckets are prepared before the lights are entered in them, and the
    // grid is built last, when the lights and the sun colour are in place. The lighting tests
    // compare against this first grid.
    PrepareMapBuckets(KeepMap);
    for (int32_t i = 0; i < int32_t(keep.Lights.size()); ++i) BucketLight(KeepMap, i, false);
    BuildLighting(KeepMap, -1, false);
}

// The session's audio kept call by call; errors go to the fixture's reports.
class SpeakerAudio : public NullSessionPort {
public:
    explicit SpeakerAudio(RecordingReports& reports) : reports_(reports) {}
    void ReportError(const QString& text) override { reports_.ReportError(text); }
    uint32_t StartLoopingChannel(int32_t sound, float) override {
        // Logs the number before it is handed out and raised, so the first start reads "as 70" and
        // returns 70, and a second would return 71.
        log << QStringLiteral("start %1 as %2").arg(sound).arg(nextChannel);
        return nextChannel++;
    }
    void StopChannel(uint32_t channel) override { log << QStringLiteral("stop %1").arg(channel); }
    // Only the channel, the place and the farthest distance go into the log. The other numbers are
    // left unnamed, so a change in them would not fail a test here.
    void PlayChannelAt(uint32_t channel, const Vector3& at, float, float farthest, float, float, float) override {
        log << QStringLiteral("play %1 at %2 %3 %4 to %5").arg(channel).arg(at.x).arg(at.y).arg(at.z).arg(farthest);
    }
    void MoveChannel(uint32_t channel, const Vector3& at) override {
        log << QStringLiteral("move %1 to %2 %3 %4").arg(channel).arg(at.x).arg(at.y).arg(at.z);
    }
    // Hands over the log and empties it, so each expectation covers just the calls made since the
    // last one. An empty text means that no logged call was made in between.
    QString Taken() {
        const QString text = log.join(u", ");
        log.clear();
        return text;
    }

    QStringList log;
    // Starts well away from 0, which the speakers hold when they have no channel, and from 5,
    // which some tests plant as a channel already playing. A number in the log thus tells where
    // the channel came from.
    uint32_t nextChannel = 70;

private:
    RecordingReports& reports_;
};

class MapObjectTest : public ObjectWorldTest {
protected:
    MapObjectTest() : ObjectWorldTest(RegisterMapObjectProperties) {}
    void SetUp() override {
        // Must come first: AddMapObjects writes into the Keep's record and gives the Pen one of
        // its actors.
        ObjectWorldTest::SetUp();
        AddMapObjects();
        // Takes the ports already installed and replaces only the session, so the rest of the base
        // fixture's ports stay in use. The objects were added before this, so the audio log starts
        // with the test's own accesses.
        EnginePorts ports = InstalledPorts();
        ports.session = &audio;
        InstallPorts(ports);
    }

    // The light grid at point (i, j) of the ground.
    static int32_t GridAt(int32_t i, int32_t j) {
        const GameMap& keep = Maps[KeepMap];
        // Points are 32 units apart: (3, 3) is compared with the light at (96, 96), and (9, 3)
        // with that at (288, 96). A point off the grid throws from at() if its index is past the
        // end.
        return keep.LightGrid.at(LightPointIndex(keep, i, j, 0));
    }

    SpeakerAudio audio{reports};
};

using Case = PropertyCase;
using MapObjectTable = PropertyTable<MapObjectTest>;

// The single body behind the four suites instantiated below. A row holds its name, an optional
// preparation, the target, the property, the arguments, the mode, a value, the expected error, and
// an optional probe with its expected text. The value is the expected answer in GetMode and the
// value to store in SetMode. The probe lets a refused write show that the record kept its old
// content.
TEST_P(MapObjectTable, AnswersChangesOrRefuses) { CheckRow(); }

// ---------------------------------------------------------------- doors

QString GateOpening() {
    // Amount, target and style, then the box. "1 0 1|64 122 64 160 0 64" is a door fully open,
    // with its target still 0 and style 1, and its box swung to y 122 to 160.
    return Numbers({Gate().OpenAmount, Gate().OpenTarget, double(Gate().OpenStyle)}) + u'|' + BoxText(Gate().Box);
}

// Amount and target differ from each other and from 0, so a row shows which of them a write
// touches. Setting OpenAmount to 0 leaves the target at 1, while the style "None" clears both.
void GateHalfOpen() {
    Gate().OpenAmount = 0.5f;
    Gate().OpenTarget = 1;
}

// Both OpenAmount and OpenFuture are held to -1 to 1, but only OpenAmount rebuilds the box, and
// its sign picks the side: 1.5 stores 1 and gives y 122 to 160, -4 stores -1 and gives y 90 to
// 128. A tile number is converted to a byte before it is limited to 7, so 8 stores 7, whereas 256
// fails with "Overflow" and leaves 0. A style that is not known fails before the amount, target or
// box changes. Moving the door by X leaves its box as it was.
INSTANTIATE_TEST_SUITE_P(
    Doors, MapObjectTable,
    ::testing::Values(
        Case{"colour", [] { Gate().Color = 0x123456; }, DoorOf(), "Color", {}, GetMode, V(int32_t(0x123456)), "", {},
             ""},
        Case{"face set is the lighting flag", {}, DoorOf(), "Face", {}, SetMode, Text("yes"), "",
             [] { return QString::number(Gate().DisableLighting); }, "1"},
        Case{"face set to no boolean", {}, DoorOf(), "Face", {}, SetMode, Text("ajar"), "Boolean \"ajar\" is invalid.",
             [] { return QString::number(Gate().DisableLighting); }, "0"},
        Case{"name", {}, DoorOf(), "Name", {}, GetMode, Text("Gate"), "", {}, ""},
        Case{"name set", {}, DoorOf(), "Name", {}, SetMode, Text("Portcullis"), "", [] { return Gate().Name; },
             "Portcullis"},
        Case{"full name", {}, DoorOf(), "FullName", {}, GetMode, Text("|Keep:Gate"), "", {}, ""},
        Case{"full name cannot be set", {}, DoorOf(), "FullName", {}, SetMode, Text("X"),
             "You cannot change the full name of something.", [] { return Gate().Name; }, "Gate"},
        Case{"no draw and no rect", {}, DoorOf(), "NoRect", {}, SetMode, V(int32_t(1)), "",
             [] { return QString::number(Gate().NoRect) + QString::number(Gate().NoDraw); }, "10"},
        Case{"open amount", GateHalfOpen, DoorOf(), "OpenAmount", {}, GetMode, V(0.5f), "", {}, ""},
        Case{"open amount set beyond 1 stores 1 and swings the box", {}, DoorOf(), "OpenAmount", {}, SetMode, V(1.5),
             "", GateOpening, "1 0 1|64 122 64 160 0 64"},
        Case{"open amount set below -1 stores -1", {}, DoorOf(), "OpenAmount", {}, SetMode, V(int32_t(-4)), "",
             GateOpening, "-1 0 1|64 90 64 128 0 64"},
        Case{"open amount set to 0 closes the box", GateHalfOpen, DoorOf(), "OpenAmount", {}, SetMode, V(0), "",
             GateOpening, "0 1 1|64 122 96 128 0 64"},
        Case{"open amount set to text", {}, DoorOf(), "OpenAmount", {}, SetMode, Text("wide"), "Type mismatch",
             GateOpening, "0 0 1|1 2 3 4 5 6"},
        Case{"open future set below -1 stores -1", {}, DoorOf(), "OpenFuture", {}, SetMode, V(-3), "", GateOpening,
             "0 -1 1|1 2 3 4 5 6"},
        Case{"open future set inside its range", {}, DoorOf(), "OpenFuture", {}, SetMode, V(0.25), "", GateOpening,
             "0 0.25 1|1 2 3 4 5 6"},
        Case{"open style", {}, DoorOf(), "OpenStyle", {}, GetMode, V(uint8_t(1)), "", {}, ""},
        Case{"open style none closes at once", GateHalfOpen, DoorOf(), "OpenStyle", {}, SetMode, Text("None"), "",
             GateOpening, "0 0 0|64 122 96 128 0 64"},
        Case{"open style set keeps the opening and rebuilds the box", [] { Gate().OpenAmount = 1; }, DoorOf(),
             "OpenStyle", {}, SetMode, Text("rotate right"), "", GateOpening, "1 0 2|96 122 96 160 0 64"},
        Case{"open style by its number", {}, DoorOf(), "OpenStyle", {}, SetMode, V(int32_t(7)), "", GateOpening,
             "0 0 7|64 122 96 128 0 64"},
        Case{"open style unknown changes nothing", GateHalfOpen, DoorOf(), "OpenStyle", {}, SetMode, Text("sideways"),
             "Door open style \"sideways\" is invalid.", GateOpening, "0.5 1 1|1 2 3 4 5 6"},
        Case{"shadow", {}, DoorOf(), "Shadow", {}, SetMode, Text("true"), "",
             [] { return QString::number(Gate().Shadow); }, "1"},
        Case{"shadow colour and specular", [] { Gate().Specular = 9; }, DoorOf(), "ShadowColor", {}, SetMode,
             V(int32_t(0x0F0F)), "",
             [] { return Numbers({double(Gate().ShadowColor), double(Gate().Specular)}); }, "3855 9"},
        Case{"specular", [] { Gate().Specular = -7; }, DoorOf(), "Specular", {}, GetMode, V(int32_t(-7)), "", {}, ""},
        Case{"tile x set to 7 stores 7", {}, DoorOf(), "TileX", {}, SetMode, V(7), "",
             [] { return Numbers({double(Gate().TileX), double(Gate().TileY)}); }, "7 0"},
        Case{"tile x set to 8 stores 7", {}, DoorOf(), "TileX", {}, SetMode, V(8), "",
             [] { return QString::number(Gate().TileX); }, "7"},
        Case{"tile x set to 9 stores 7", {}, DoorOf(), "TileX", {}, SetMode, V(9), "",
             [] { return QString::number(Gate().TileX); }, "7"},
        Case{"tile x set to 256 overflows", {}, DoorOf(), "TileX", {}, SetMode, V(256), "Overflow",
             [] { return QString::number(Gate().TileX); }, "0"},
        Case{"tile y is its own", [] { Gate().TileX = 3; }, DoorOf(), "TileY", {}, SetMode, V(12), "",
             [] { return Numbers({double(Gate().TileX), double(Gate().TileY)}); }, "3 7"},
        Case{"tile y", [] { Gate().TileY = 2; }, DoorOf(), "TileY", {}, GetMode, V(uint8_t(2)), "", {}, ""},
        Case{"x set moves nothing else", {}, DoorOf(), "X", {}, SetMode, V(200.5), "",
             [] { return QString::number(Gate().X) + u'|' + BoxText(Gate().Box); }, "200.5|1 2 3 4 5 6"},
        Case{"z", [] { Gate().Z = 32; }, DoorOf(), "Z", {}, GetMode, V(32.0f), "", {}, ""},
        Case{"a name doors lack reads empty", {}, DoorOf(), "Radius", {}, GetMode, None, "", {}, ""},
        Case{"a name doors lack sets nothing", {}, DoorOf(), "On", {}, SetMode, V(1), "", GateOpening,
             "0 0 1|1 2 3 4 5 6"},
        Case{"a door the map lacks", {}, DoorOf(1), "Name", {}, GetMode, None, "Subscript out of range", {}, ""}),
    CaseName);

// ---------------------------------------------------------------- lights and speakers (plain rows)

INSTANTIATE_TEST_SUITE_P(
    LightsAndSpeakers, MapObjectTable,
    ::testing::Values(
        Case{"light colour is opaque", [] { Lamp().Red = 0x12, Lamp().Green = 0x34, Lamp().Blue = 0x56; }, LightOf(),
             "Color", {}, GetMode, V(int32_t(0xFF123456u)), "", {}, ""},
        Case{"light on", {}, LightOf(), "On", {}, GetMode, V(uint8_t(1)), "", {}, ""},
        Case{"light on set beyond a byte", {}, LightOf(), "On", {}, SetMode, V(256), "Overflow",
             [] { return QString::number(Lamp().On); }, "1"},
        Case{"light on set to text", {}, LightOf(), "On", {}, SetMode, Text("bright"), "Type mismatch",
             [] { return QString::number(Lamp().On); }, "1"},
        Case{"a name lights lack reads empty", {}, LightOf(), "Radius", {}, GetMode, None, "", {}, ""},
        Case{"a light the map lacks", {}, LightOf(2), "On", {}, GetMode, None, "Subscript out of range", {}, ""},
        Case{"speaker on", [] { Bell().On = 3; }, SpeakerOf(), "On", {}, GetMode, V(uint8_t(3)), "", {}, ""},
        Case{"speaker on set to -1", {}, SpeakerOf(), "On", {}, SetMode, V(-1), "Overflow",
             [] { return QString::number(Bell().On); }, "0"},
        Case{"speaker sound", {}, SpeakerOf(), "Sound", {}, GetMode, Text("Chime"), "", {}, ""},
        Case{"speaker without a sound", [] { Bell().SoundIndex = -1; }, SpeakerOf(), "Sound", {}, GetMode, Text(""),
             "", {}, ""},
        Case{"speaker sound past the sounds", [] { Bell().SoundIndex = 2; }, SpeakerOf(), "Sound", {}, GetMode, None,
             "The index given to Sound is out of range.", {}, ""},
        Case{"speaker sound set to an unknown sound", {}, SpeakerOf(), "Sound", {}, SetMode, Text("Harp"),
             "Sound/Music \"Harp\" does not exist.", [] { return QString::number(Bell().SoundIndex); }, "0"}),
    CaseName);

// ---------------------------------------------------------------- zones

QString HallBox() {
    // Edges first, then floor and ceiling; the untouched Hall reads "10 20 30 40 0 64".
    const Zone& z = Hall();
    return Numbers({double(z.Left), double(z.Top), double(z.Right), double(z.Bottom), double(z.Floor),
                    double(z.Ceiling)});
}

// Edges are whole numbers and halves round to the even neighbour: 1.5 and 2.5 both store 2, and
// 3.5 stores 4. Position takes four values, or six with the heights; with five it fails instead of
// setting half of the heights. It converts its values before it stores the first, which is why
// 3e10, too large for a 32-bit Long, leaves all the edges alone. Position acts in either mode and
// answers nothing.
INSTANTIATE_TEST_SUITE_P(
    Zones, MapObjectTable,
    ::testing::Values(
        Case{"block set", {}, ZoneOf(), "Block", {}, SetMode, Text("yes"), "",
             [] { return QString::number(Hall().Block); }, "1"},
        Case{"name", {}, ZoneOf(), "Name", {}, GetMode, Text("Hall"), "", {}, ""},
        Case{"name set", {}, ZoneOf(), "Name", {}, SetMode, Text("Court"), "", [] { return Hall().Name; }, "Court"},
        Case{"full name", {}, ZoneOf(), "FullName", {}, GetMode, Text("|Keep:Hall"), "", {}, ""},
        Case{"full name cannot be set", {}, ZoneOf(), "FullName", {}, SetMode, Text("X"),
             "You cannot change the full name of something.", [] { return Hall().Name; }, "Hall"},
        Case{"no rect", {}, ZoneOf(), "NoRect", {}, SetMode, V(1), "", [] { return QString::number(Hall().NoRect); },
             "1"},
        Case{"position with four leaves the heights", {}, ZoneOf(), "Position", {V(1.5), V(2.5), V(50), V(60)},
             GetMode, None, "", HallBox, "2 2 50 60 0 64"},
        Case{"position with six sets the heights", {}, ZoneOf(), "Position",
             {V(1), V(2), V(50), V(60), V(-8), V(96)}, SetMode, None, "", HallBox, "1 2 50 60 -8 96"},
        Case{"position with five changes nothing", {}, ZoneOf(), "Position", {V(1), V(2), V(50), V(60), V(-8)},
             GetMode, None, "Subscript out of range", HallBox, "10 20 30 40 0 64"},
        Case{"position with an edge no Long holds changes nothing", {}, ZoneOf(), "Position",
             {V(1), V(2), V(50), V(3e10)}, GetMode, None, "Overflow", HallBox, "10 20 30 40 0 64"},
        Case{"left", {}, ZoneOf(), "Left", {}, GetMode, V(int32_t(10)), "", {}, ""},
        Case{"edges set one by one", {}, ZoneOf(), "Bottom", {}, SetMode, V(3.5), "", HallBox, "10 20 30 4 0 64"},
        Case{"ceiling", {}, ZoneOf(), "Ceiling", {}, SetMode, V(-5), "", HallBox, "10 20 30 40 0 -5"},
        Case{"a zone the map lacks", {}, ZoneOf(1), "Left", {}, GetMode, None, "Subscript out of range", {}, ""}),
    CaseName);

// ---------------------------------------------------------------- spawn points

QString PenCounters() {
    // In script names the columns are Born, Died, Time, Count, Delay, Interval and Simultaneous.
    // The untouched Pen reads "4 2 900 6 0 0 0", so each row differs from that only in what its
    // access changed.
    const SpawnPoint& s = Pen();
    return Numbers({double(s.TickCount), double(s.KilledCount), double(s.Elapsed), double(s.TickLimit),
                    double(s.InitialDelay), double(s.Interval), double(s.MaxSimultaneous)});
}

// Negative values for Count, Died and Interval are stored as 0, and a time of 120.5 rounds to the
// even 120. Reset clears the first three counters, keeps the limit of 6, and does so whether it is
// read or set. Child drops the "Character " prefix and so fails for a vehicle, while ChildActor
// gives the whole ID with its map. Actor index 3 is just past the Keep's three actors. Writing
// either child name is refused, even with an empty text on a spawn that has no child.
INSTANTIATE_TEST_SUITE_P(
    SpawnPoints, MapObjectTable,
    ::testing::Values(
        Case{"born", {}, SpawnOf(), "Born", {}, GetMode, V(int32_t(4)), "", {}, ""},
        Case{"count set to -5 stores 0", {}, SpawnOf(), "Count", {}, SetMode, V(-5), "", PenCounters,
             "4 2 900 0 0 0 0"},
        Case{"count set to 0 stores 0", {}, SpawnOf(), "Count", {}, SetMode, V(0), "", PenCounters,
             "4 2 900 0 0 0 0"},
        Case{"count set to -1 stores 0", {}, SpawnOf(), "Count", {}, SetMode, V(-1), "", PenCounters,
             "4 2 900 0 0 0 0"},
        Case{"died set below 0 stores 0", {}, SpawnOf(), "Died", {}, SetMode, V(-2), "", PenCounters,
             "4 0 900 6 0 0 0"},
        Case{"time set", {}, SpawnOf(), "Time", {}, SetMode, V(120.5), "", PenCounters, "4 2 120 6 0 0 0"},
        Case{"delay", {}, SpawnOf(), "Delay", {}, SetMode, V(250), "", PenCounters, "4 2 900 6 250 0 0"},
        Case{"interval", {}, SpawnOf(), "Interval", {}, SetMode, V(-250), "", PenCounters, "4 2 900 6 0 0 0"},
        Case{"simultaneous", {}, SpawnOf(), "Simultaneous", {}, SetMode, V(3), "", PenCounters, "4 2 900 6 0 0 3"},
        Case{"born set", {}, SpawnOf(), "Born", {}, SetMode, V(1), "", PenCounters, "1 2 900 6 0 0 0"},
        Case{"reset clears the counters and the clock", {}, SpawnOf(), "Reset", {}, GetMode, None, "", PenCounters,
             "0 0 0 6 0 0 0"},
        Case{"reset in set mode too", {}, SpawnOf(), "Reset", {}, SetMode, V(1), "", PenCounters, "0 0 0 6 0 0 0"},
        Case{"paused", {}, SpawnOf(), "Paused", {}, SetMode, Text("yes"), "",
             [] { return QString::number(Pen().Paused); }, "1"},
        Case{"position", [] { Pen().Y = 7.5f; }, SpawnOf(), "Y", {}, GetMode, V(7.5f), "", {}, ""},
        Case{"child without its prefix", {}, SpawnOf(), "Child", {}, GetMode, Text("Guard"), "", {}, ""},
        Case{"child actor is the full scripting ID", {}, SpawnOf(), "ChildActor", {}, GetMode,
             Text("|Keep:Character Guard"), "", {}, ""},
        Case{"child that is no character", [] { Pen().SpawnActor = CartActor; }, SpawnOf(), "Child", {}, GetMode,
             None,
             "Cannot identify \"Vehicle Cart\" as a character, since the scripting ID does not begin with "
             "'Character '.",
             {}, ""},
        Case{"no child", {}, SpawnOf(EmptySpawn), "Child", {}, GetMode, Text(""), "", {}, ""},
        Case{"no child actor", {}, SpawnOf(EmptySpawn), "ChildActor", {}, GetMode, Text(""), "", {}, ""},
        Case{"child past the actors", [] { Pen().SpawnActor = 3; }, SpawnOf(), "ChildActor", {}, GetMode, None,
             "The index given to ChildActor is out of range.", {}, ""},
        Case{"child cannot be set", {}, SpawnOf(), "Child", {}, SetMode, Text("Scout"),
             "You cannot change the child of the spawn. This was attempted on spawn \"Pen\".",
             [] { return QString::number(Pen().SpawnActor); }, "0"},
        Case{"child actor cannot be set", {}, SpawnOf(EmptySpawn), "ChildActor", {}, SetMode, Text(""),
             "You cannot change the child of the spawn. This was attempted on spawn \"Empty\".", {}, ""},
        Case{"a name spawn points lack", {}, SpawnOf(), "Name", {}, GetMode, None, "", {}, ""}),
    CaseName);

// ---------------------------------------------------------------- lighting

TEST_F(MapObjectTest, ALightsColourChangesOnlyByAtLeastTheThreshold) {
    // The test needs the Lamp to reach this point, otherwise a rebuilt grid could not be told from
    // a dark one.
    ASSERT_NE(GridAt(3, 3), Sun);
    // Planted in the grid before each step. If it is still there afterwards the grid was not
    // rebuilt.
    constexpr int32_t Untouched = 0x1234;
    // The colour packs red, green and blue from the third byte down, so 0x676464 is 103, 100, 100.
    // The stored text gives the light's channels in decimal once the step is done.
    struct Step {
        const char* what;
        int32_t color;
        const char* stored;
        bool relit;
    };
    // From 100, 100, 100; each step from what the one before left.
    const Step steps[] = {
        {"red 103: 9 is dropped", 0x676464, "100 100 100", false},
        {"red 104, green 102: 16 + 4 + 4 = 24 is dropped", 0x686664, "100 100 100", false},
        {"red 103, green 104: 9 + 16 = 25 applies", 0x676864, "103 104 100", true},
        {"back to 100 by 25 applies", 0x646464, "100 100 100", true},
        {"red 105: 25 applies", 0x696464, "105 100 100", true},
        {"the alpha byte counts for nothing", int32_t(0x00696464), "105 100 100", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Planted again for every step, because a step that relights writes over it.
        Maps[KeepMap].LightGrid.at(LightPointIndex(Maps[KeepMap], 3, 3, 0)) = Untouched;
        Set(LightOf(), "Color", Variant(step.color));
        const QString stored = Numbers({double(Lamp().Red), double(Lamp().Green), double(Lamp().Blue)});
        EXPECT_EQ(stored, QString::fromUtf8(step.stored));
        // A rebuilt point must equal the light worked out directly for its place, (96, 96) on the
        // ground. A dropped change must leave the marker, even though the requested colour
        // differed.
        EXPECT_EQ(GridAt(3, 3), step.relit ? LightAtPoint(KeepMap, 96, 96, 0, -1) : Untouched);
    }
    // The last write had an alpha byte of 0, yet reading gives 0xFF: the answer is put together
    // from the three stored channels and made opaque.
    EXPECT_EQ(Get(LightOf(), "Color"), Variant(int32_t(0xFF696464u)));
}

TEST_F(MapObjectTest, AColourChangeOfALightThatIsOffRelightsNothing) {
    const int32_t before = GridAt(9, 9);
    // The point lies within the Torch's radius, so it is dark only because the Torch is off. That
    // makes it the point where an unwanted rebuild would show.
    ASSERT_EQ(before, Sun);
    Set(LightOf(TorchLight), "Color", Variant(int32_t(0xFFFFFF)));
    EXPECT_EQ(Torch().Red, 255);
    Maps[KeepMap].LightGrid.at(LightPointIndex(Maps[KeepMap], 9, 9, 0)) = 0x1234;
    // White to black is far above the threshold for colour changes, so only the light being off
    // can keep the marker in the grid. The write before it shows that the colour itself is still
    // stored.
    Set(LightOf(TorchLight), "Color", Variant(int32_t(0x000000)));
    EXPECT_EQ(GridAt(9, 9), 0x1234) << "the grid was not rebuilt";
}

TEST_F(MapObjectTest, OnRelightsOnlyWhenTheByteChanges) {
    // The index depends on the map's size and not on the colours, so it stays good across the
    // rebuilds below.
    const size_t point = LightPointIndex(Maps[KeepMap], 3, 3, 0);
    const int32_t lit = GridAt(3, 3);
    Maps[KeepMap].LightGrid.at(point) = 0x1234;
    // The number is converted to a byte before it is compared, so 1.0 counts as the stored 1 and
    // the planted marker survives.
    Set(LightOf(), "On", Variant(1.0));
    EXPECT_EQ(GridAt(3, 3), 0x1234) << "the same value rebuilds nothing";

    // With the Lamp off and the Torch both off and too far away, the point falls back to the sun
    // colour. Switching the Lamp on again must bring back exactly the colour saved at the start.
    Set(LightOf(), "On", Variant(0));
    EXPECT_EQ(Lamp().On, 0);
    EXPECT_EQ(GridAt(3, 3), Sun);
    Set(LightOf(), "On", Variant(int32_t(1)));
    EXPECT_EQ(GridAt(3, 3), lit);
}

TEST_F(MapObjectTest, ALightSwitchedOnSkipsTheLineTestsUpToItsFirstBlockedPoint) {
    // The entries are squared distances: the first is how far the light is known to be clear, the
    // second where it is first blocked. Point (9, 9) is 12, 12 and 16 units from the Torch, and
    // 144 + 144 + 256 = 544 is below 2000, so it lies within the clear part once the first entry
    // is raised.
    Torch().LightingCache = {0, 2000};
    ASSERT_EQ(GridAt(9, 9), Sun);
    Set(LightOf(TorchLight), "On", Variant(uint8_t(1)));
    EXPECT_NE(GridAt(9, 9), Sun) << "its light is in the grid";
    // Switching on raises the first entry to the second and leaves the second alone.
    EXPECT_FLOAT_EQ(Torch().LightingCache[0], Torch().LightingCache[1]);
    EXPECT_FLOAT_EQ(Torch().LightingCache[1], 2000);

    // Put back because the switch on changed it. Now the other direction can show that switching
    // off does not raise the clear distance.
    Torch().LightingCache = {0, 2000};
    Set(LightOf(TorchLight), "On", Variant(uint8_t(0)));
    EXPECT_FLOAT_EQ(Torch().LightingCache[0], 0) << "a light switched off keeps its clear distance";
    EXPECT_EQ(GridAt(9, 9), Sun);
}

TEST_F(MapObjectTest, PositionMovesTheLightAndItsLight) {
    // Position is called like a method, in get mode with the map's name and three coordinates, and
    // answers an empty value.
    const ScriptValue answer = Access(LightOf(), "Position", false, Variant(),
                                      {Variant(QStringLiteral("Keep")), Variant(300), Variant(100), Variant(20)});
    EXPECT_EQ(answer.Value, Variant());
    EXPECT_EQ(Numbers({Lamp().X, Lamp().Y, Lamp().Z}), QStringLiteral("300 100 20"));
    // The Lamp is now some 204 units from (96, 96), past its radius of 100, while (288, 96) is
    // only 12 and 4 units away from it.
    EXPECT_EQ(GridAt(3, 3), Sun) << "its old place is dark";
    EXPECT_EQ(GridAt(9, 3), LightAtPoint(KeepMap, 288, 96, 0, -1));
    EXPECT_NE(GridAt(9, 3), Sun);
}

TEST_F(MapObjectTest, PositionOfALightWithTooFewArgumentsMovesNothing) {
    // The missing height is noticed before x and y are stored, so the light is not left half
    // moved.
    EXPECT_EQ(GetError(LightOf(), "Position", {Variant(QStringLiteral("Keep")), Variant(300), Variant(100)}),
              QStringLiteral("Subscript out of range"));
    EXPECT_EQ(Numbers({Lamp().X, Lamp().Y}), QStringLiteral("100 100"));
}

// ---------------------------------------------------------------- speakers

TEST_F(MapObjectTest, SpeakerOnStartsAndStopsItsChannelOnlyWhenTheByteChanges) {
    Set(SpeakerOf(), "On", Variant(int32_t(1)));
    // A channel is first started and then placed; the last number is the speaker's radius, used as
    // the farthest distance at which it is heard.
    EXPECT_EQ(audio.Taken(), QStringLiteral("start 0 as 70, play 70 at 40 50 8 to 200"));
    EXPECT_EQ(Bell().Channel, 70u);
    Set(SpeakerOf(), "On", Variant(1.0));
    EXPECT_EQ(audio.Taken(), QString()) << "the same value refreshes nothing";
    Set(SpeakerOf(), "On", Variant(0));
    EXPECT_EQ(audio.Taken(), QStringLiteral("stop 70"));
    // Besides stopping the sound, switching off sets the stored channel back to 0, so the old
    // number is not used again.
    EXPECT_EQ(Bell().Channel, 0u);
}

TEST_F(MapObjectTest, SpeakerSoundRestartsItsChannel) {
    // Written straight into the record, as if the speaker were already playing on channel 5. This
    // makes no audio call, so the log starts with the change of sound.
    Bell().On = 1;
    Bell().Channel = 5;
    // Names of sounds match in any case: "gong" finds Gong. The index and the id are both stored,
    // and the old channel stops before the new one starts.
    Set(SpeakerOf(), "Sound", Variant(QStringLiteral("gong")));
    EXPECT_EQ(Bell().SoundIndex, GongSound);
    EXPECT_EQ(Bell().SoundId, Sounds[GongSound].Id);
    EXPECT_EQ(audio.Taken(), QStringLiteral("stop 5, start 1 as 70, play 70 at 40 50 8 to 200"));
    EXPECT_EQ(Get(SpeakerOf(), "Sound"), Variant(QStringLiteral("Gong")));

    // Only the byte is cleared here, so the speaker still holds channel 70 when the sound changes.
    // That channel has to be stopped although no new one follows.
    Bell().On = 0;
    Set(SpeakerOf(), "Sound", Variant(QStringLiteral("Chime")));
    EXPECT_EQ(audio.Taken(), QStringLiteral("stop 70")) << "a speaker that is off only stops";
}

TEST_F(MapObjectTest, ASpeakerOfNoRadiusSoundsNothingWhenSwitchedOn) {
    // The byte is still stored as 1, but a speaker that reaches no one gets no channel, so there
    // is none to stop later either.
    Bell().Radius = 0;
    Set(SpeakerOf(), "On", Variant(1));
    EXPECT_EQ(Bell().On, 1);
    EXPECT_EQ(audio.Taken(), QString());
    EXPECT_EQ(Bell().Channel, 0u);
}

TEST_F(MapObjectTest, SpeakerPositionMovesItsSoundOrTakesItToAnotherMap) {
    Bell().On = 1;
    Bell().Channel = 5;
    // Within its own map the sound goes on and only the channel moves, still under number 5.
    Access(SpeakerOf(), "Position", false, Variant(),
           {Variant(QStringLiteral("Keep")), Variant(1), Variant(2.5), Variant(3)});
    EXPECT_EQ(audio.Taken(), QStringLiteral("move 5 to 1 2.5 3"));

    const int32_t yard = AddYardWith("Character Dog");
    // A change of map cannot keep the channel: it is stopped, the record goes to the Yard's
    // speakers, and a new channel is started at the new place.
    Access(SpeakerOf(), "Position", false, Variant(),
           {Variant(QStringLiteral("Yard")), Variant(7), Variant(8), Variant(9)});
    EXPECT_EQ(audio.Taken(), QStringLiteral("stop 5, start 0 as 70, play 70 at 7 8 9 to 200"));
    ASSERT_EQ(Maps[yard].Speakers.size(), 1u);
    EXPECT_EQ(Maps[yard].Speakers[0].Name, QStringLiteral("Bell"));
    EXPECT_EQ(Maps[yard].Speakers[0].Channel, 70u);
    // The Keep's record is emptied but not removed, so the indices of a map's other speakers would
    // not shift.
    EXPECT_EQ(Bell().Name, QString()) << "the record left behind";
}

// ---------------------------------------------------------------- scripts

TEST_F(MapObjectTest, ScriptsReachEveryTableByTheObjectsNames) {
    // The bar separates the statements. OpenAmount is limited from 2 to 1 as in the table, and the
    // Lamp's 100, 100, 100 reads as 0xFF646464, which is -10197916 as a signed number, even though
    // the Lamp has just been switched off.
    const Variant answer = RunScript(
        "SET Door(\"Gate\").OpenAmount = 2|SET Zone(\"Hall\").Block = \"yes\"|Spawn(\"Pen\").Reset|"
        "SET Speaker(\"Bell\").On = 1|SET Light(\"Lamp\").On = 0|"
        "Return(Door(\"Gate\").OpenAmount & \" \" & Spawn(\"Pen\").Child & \" \" & Light(\"Lamp\").Color)");
    // Checked before the results, so a statement that fails shows its own message and not just a
    // wrong answer.
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(answer, Variant(QStringLiteral("1 Guard -10197916")));
    EXPECT_EQ(BoxText(Gate().Box), QStringLiteral("64 122 64 160 0 64"));
    EXPECT_EQ(Hall().Block, 1);
    EXPECT_EQ(Pen().TickCount, 0);
    EXPECT_EQ(Bell().Channel, 70u);
    EXPECT_EQ(GridAt(3, 3), Sun);
}

// The buckets (x, y) of the Keep's one level that list the Hall.
QString HallBuckets() {
    QStringList found;
    const MapBucketGrid& grid = Maps[KeepMap].BucketGrid;
    // Rows are walked first and columns within them, and both upper bounds are included. The texts
    // therefore read "0,1 1,1 2,1" from left to right within a row.
    for (int32_t y = 0; y <= grid.UpperY; ++y)
        for (int32_t x = 0; x <= grid.UpperX; ++x) {
            const BucketIndexList& zones = BucketAt(Maps[KeepMap], x, y, 0)->Zones;
            for (int32_t i = 0; i <= zones.Count; ++i)
                if (zones.Entries[size_t(i)] == HallZone) found << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    return found.join(u' ');
}

TEST_F(MapObjectTest, AMovedZoneIsListedInTheBucketsOfItsNewPlace) {
    // Enters the Hall by hand, since AddMapObjects does this itself only for the lights.
    BucketZone(Maps[KeepMap], HallZone, false);
    ASSERT_EQ(HallBuckets(), QStringLiteral("0,0"));
    // The answers fit buckets of 128 units: x 300 to 400 falls in columns 2 and 3, y 140 to 200 in
    // row 1. The old bucket 0,0 must be gone from the list too.
    Get(ZoneOf(), "Position", {V(300), V(140), V(400), V(200)});
    EXPECT_EQ(HallBuckets(), QStringLiteral("2,1 3,1"));
    // A single edge also renews the buckets. With Left at 100 and Right still at 400 the zone
    // spans columns 0 to 3.
    Set(ZoneOf(), "Left", V(100));
    EXPECT_EQ(HallBuckets(), QStringLiteral("0,1 1,1 2,1 3,1"));
    // A value the edge cannot hold moves nothing.
    EXPECT_EQ(SetError(ZoneOf(), "Top", V(1e12)), QStringLiteral("Overflow"));
    // The conversion fails before the edge is stored, so the zone and its buckets still agree.
    EXPECT_EQ(Hall().Top, 140);
    EXPECT_EQ(HallBuckets(), QStringLiteral("0,1 1,1 2,1 3,1"));
}

TEST_F(MapObjectTest, AScriptThatSetsASpawnsChildStopsWithTheMessage) {
    // The second statement is there to show that the script stops at the first error: Left would
    // become 1 if it ran, and stays 10.
    RunScript("SET Spawn(\"Pen\").ChildActor = \"Scout\"|SET Zone(\"Hall\").Left = 1");
    // Looks for the message within the line, so whatever text stands around it does not matter.
    EXPECT_THAT(FirstErrorLine().toStdString(),
                ::testing::HasSubstr("You cannot change the child of the spawn. This was attempted on spawn \"Pen\"."));
    EXPECT_EQ(Hall().Left, 10);
}

}  // namespace
}  // namespace tk::testing
