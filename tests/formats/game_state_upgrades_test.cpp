// Game states of every version read and upgraded: a test-side builder writes
// a state of any version from the layout's gates, value by value; the reader
// must give the stored values where the version holds them and the upgrades
// where it does not, take what only the editor can upgrade from the files
// beside it, and stop a play session there.

#include "support/read_context_support.h"
#include "engine/formats/globals.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/fields.h"
#include "engine/formats/map_fields.h"
#include "engine/io/data_package.h"
#include "engine/io/game_files.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/music_memory.h"
#include "engine/model/resources.h"
#include "formats/legacy_actor_builder.h"
#include "support/byte_builder.h"
#include "support/recording_read_reports.h"
#include "support/read_script_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::Filled;
using testing::SameBytes;

// What the builder puts in a state beyond the fixed values.
struct StateShape {
    // The default builds the current layout. A test lowers it to reach an older one, and
    // BuildState then leaves out or swaps fields by comparing this number with its gates.
    int32_t version = FormatVersion;
    // Chooses between two different openings of the state: play time, save count and the like when
    // true, the game settings when false. The false form also stores a whole actor with each party
    // member.
    bool saved = false;
    // One party member of player 0 per entry: its PlayerNumber.
    std::vector<int32_t> members;
    // May be shorter than members; BuildState takes 0 for a member without an entry here.
    std::vector<uint8_t> nonExistent;  // per member, its actor's flag
    // Sets the number of teams and also the length of each team's relation row, so four teams give
    // four rows of four numbers.
    int32_t teams = 3;
    // Written when version is below 100406. From that gate on the builder stores a tagged 50
    // instead and this text has no effect.
    QString variableText = QStringLiteral("12.5");  // the value of a state before tagged values
    // Values as the reader leaves them, so that the writer gives the same bytes.
    bool canonical = false;
    // Reaches the bytes from 100409 on; below that gate BuildState drops it without notice.
    EventScript script5;  // as the state stores it, when it does
};

// Three picture bytes let the tests tell a stored icon from a default one: the size is 3 when it
// was read and 0 when it was not.
Bytes PictureBytes() {
    ByteStream stream;
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = {7, 8, 9};
    stream.WriteGraphic(graphic);
    stream.Trim();
    return stream.buffer;
}

// Only a play session writes the saved-game form, only the editor the other.
Bytes ScriptBytes(const EventScript& script, bool saved) {
    // WriteEventScript depends on the global PlayingFlag as well as on its arguments, so the flag
    // is switched for the call and then put back. Without that, a test that sets PlayingFlag
    // before BuildState would find its play session changed by the building of its own input.
    ByteStream stream;
    const bool playing = PlayingFlag;
    PlayingFlag = saved;
    WriteEventScript(stream, script, saved, saved);
    PlayingFlag = playing;
    stream.Trim();
    return stream.buffer;
}

// Makes a script that can be recognised after a read: ScriptValue takes the number behind the last
// equals sign, so TextScript(5480) comes back as 5480. Its one cluster is empty and flagged true,
// unlike the three-node cluster flagged false that stands for a designer's script in
// EditorUpgradesFromItsFiles.
EventScript TextScript(int32_t value) {
    EventScript script;
    const std::string text = "LOCAL n|SET n = " + std::to_string(value);
    script.Text = testing::ScriptText(text.c_str());
    script.NodeClusters = {NodeCluster{{}, true}};
    script.NeedsCompile = true;
    PrepareEventScriptForSave(script);
    return script;
}

// The party member's actor in the layout of its version: older actors are
// built by the test-side builder of old actor layouts.
Bytes ActorBytes(int32_t version, size_t j, uint8_t nonExistent, StatisticValue values) {
    if (version < FormatVersion) {
        testing::StoredActorValues a;
        a.Name = QStringLiteral("Character Hero %1").arg(j);
        a.Title = QStringLiteral("Hero");
        a.NonExistent = nonExistent;
        // Not 0, so that a team index the reader resets to 0 in very old states can be told from
        // one it keeps.
        a.TeamIndex = 5;
        // The second statistic has an identifier that StatisticsList never writes, so the reader
        // meets a value with no statistic in the game to go with it.
        a.Statistics = {{Filled(0x30), values.Current, values.Maximum}, {Filled(0x31), 0, 0}};
        return testing::StoredActor(a, version).bytes();
    }
    // The current layout goes through the engine's own DescribeActor. It therefore depends on
    // global lists such as Statistics, which a test has to fill before it builds the state.
    Actor actor;
    actor.Name = QStringLiteral("Character Hero %1").arg(j);
    actor.Title = QStringLiteral("Hero");
    actor.NonExistent = nonExistent;
    actor.TeamIndex = 5;
    actor.StatisticValues = {values};
    ByteStream stream;
    FieldWriter writer(stream, {version, StoredForm::Project});
    DescribeActor(writer, actor);
    stream.Trim();
    return stream.buffer;
}

// The legacy statistics list and what follows it, for a file of version v.
void StatisticsList(ByteBuilder& b, int32_t v) {
    // Lists are stored as their highest index, not their length: 0 announces one entry and -1 an
    // empty list. The same convention holds for the lists in BuildState.
    b.Long(0, "Statistics").Id(Filled(0x30)).Raw(PictureBytes()).Text(QStringLiteral("hp"));
    // Without a stored title the reader uses the name, so a file of version 100450 gives "hp" and
    // a file of 100492 gives "Health".
    if (v >= 100492) b.Text(QStringLiteral("Health"));
    b.Text(QStringLiteral("r"));
}

// Input controls as a state (or the update file, as 100491) stores them.
void InputControlsList(ByteBuilder& b, int32_t v, int32_t code) {
    b.Long(0, "InputControls").Id(Filled(0x34)).Raw(PictureBytes()).Text(QStringLiteral("jump"));
    if (v >= 100629) b.Text(QStringLiteral("Jump"));
    // From 100674 the bindings are split into four lists, announced by the highest index 3. Older
    // versions have a single list and no such number in front of it.
    if (v >= 100674) b.Long(3, "player lists");
    b.Long(0, "bindings").Long(0x25, "Kind").Long(code, "Code");
    // The lists after the first are empty. Leaving them out would shift whatever the reader takes
    // next by twelve bytes.
    if (v >= 100674) b.Long(-1).Long(-1).Long(-1);
}

// Writes the fields strictly in the order of the layout, since nothing in the bytes names them.
// Stored values mostly differ from each other and from the defaults, so that a field read one
// place too early or too late shows up as a wrong number and not as a chance match.
Bytes BuildState(const StateShape& shape) {
    const int32_t v = shape.version;
    const bool saved = shape.saved;
    ByteBuilder b;
    b.Long(v, "Version");
    if (saved) {
        // SaveCount is 2 here, and the round-trip test has to lower the count it read by one
        // before writing, because the writer stores a count that includes the save being made.
        b.Long(1000, "PlayTime").Long(2, "SaveCount").Long(3, "StepCount").Byte(0).Byte(0);
        b.Long(-1, "PlayingMusic").Long(-1, "MemorizedMusic").Byte(0).Text(QStringLiteral("Menu"));
        b.Id(UniqueIdNone, "CursorEffect").Long(0x123, "CursorColor").Single(1.5f, "GameSpeed");
    } else {
        b.Push("GameSettings");
        if (v >= 100652) b.Text(QStringLiteral("Base"), "GenreKey");
        if (v >= 100363) b.Integer(101, "MarkActionTargets");
        // Versions 100363 to 100468 hold a number that the reader must pass over. If it did not,
        // ShowFloatingNumbers would come out as 0x7777, which is 30583, instead of 102.
        if (v >= 100363 && v <= 100468) b.Integer(0x7777, "retired");
        if (v >= 100363) b.Integer(102, "ShowFloatingNumbers");
        // Pairs of the version that brought a flag in and the value stored for it. At 100540, for
        // example, 103, 104 and 105 are written and the rest are not.
        const std::pair<int32_t, int16_t> flags[] = {{100376, 103}, {100532, 104}, {100537, 105}, {100572, 106},
                                                     {100580, 107}, {100581, 108}, {100583, 109}, {100625, 110},
                                                     {100640, 111}};
        for (const auto& [from, value] : flags)
            if (v >= from) b.Integer(value);
        // This filler lies between two flags of the layout, which is why the flags are split over
        // two tables. It ends with 100683, so 100684 is the first version where
        // LegacyWeaponDamageScript directly follows LegacyPathIgnoresZ.
        if (v >= 100641 && v <= 100683) b.Integer(0x6666, "retired");
        // The order is that of the bytes and not of the versions: the flags of 100687 and 100693
        // come after the one of 100698. Sorting the table by version would break the layout.
        const std::pair<int32_t, int16_t> more[] = {{100646, 112}, {100650, 113}, {100659, 114}, {100667, 115},
                                                    {100671, 116}, {100679, 117}, {100692, 118}, {100695, 119},
                                                    {100698, 120}, {100687, 121}, {100693, 122}};
        for (const auto& [from, value] : more)
            if (v >= from) b.Integer(value);
        if (v >= 100535) b.Single(3000.5f, "ProcessingRadius");
        if (v >= 100649) b.Long(300, "MinimumCeiling");
        if (v >= 100707) b.Long(20, "MinimumFramerate");
        // Each colour carries its own index, so the tests can check one in the middle: number 13
        // must be 1013.
        if (v >= 100377)
            for (int32_t i = 0; i < StyleColorCount; ++i) b.Long(1000 + i, "StyleColors");
        // The start map has three forms: a name from 100667, an identifier from 100528 to 100666,
        // and nothing before that, when the reader fills in its own default.
        if (v >= 100667) {
            b.Text(QStringLiteral("Start"), "StartMap");
        } else if (v >= 100528) {
            b.Id(Filled(0x51), "StartMap");
        }
        if (v >= 100528) b.Long(40, "StartX").Long(41, "StartY");
        if (v >= 100569) b.Long(42, "StartZ");
        // The first four interfaces arrived at 100469 and the last three at 100551, all as
        // identifiers until 100667 turned them into names. A state of 100500 thus holds 0x60 to
        // 0x63 and nothing for the other three.
        for (int i = 0; i < 7; ++i) {
            if (v >= 100667) {
                b.Text(QStringLiteral("I%1").arg(i), "interface");
            } else if (v >= (i < 4 ? 100469 : 100551)) {
                b.Id(Filled(uint8_t(0x60 + i)), "interface");
            }
        }
        // Stored from 100675, yet the tests expect "Def" to survive from 100683 on. In between the
        // upgrade puts "Full Screen" in its place.
        if (v >= 100675) b.Text(QStringLiteral("Def"), "DefaultInterface");
        if (v >= 100495) b.Id(Filled(0x71)).Id(Filled(0x72)).Id(Filled(0x73));
        if (v >= 100497) b.Id(Filled(0x74), "InterfaceInput");
        if (v >= 100643) b.Id(Filled(0x75), "DefaultTeam");
        // A state that was read holds 16 whatever its bytes said. The 32 proves that the stored
        // number is overruled, while the canonical 16 lets the writer reproduce the same bytes.
        if (v >= 100467) b.Long(shape.canonical ? 16 : 32, "GridCellSize");
        if (v >= 100658) b.Raw(PictureBytes(), "GameIcon");
        b.Pop();
    }
    // Older states have no statistics of their own; in the editor they come from STATS.qdt, which
    // WriteStatisticsFile makes with the same list.
    if (v >= 100489) StatisticsList(b, v);
    if (v >= 100382) {
        b.Long(1, "EquipmentAreas");
        for (int i = 0; i < 2; ++i) {
            b.Id(Filled(uint8_t(0x32 + i))).Raw(PictureBytes()).Text(i == 0 ? QStringLiteral("Sword") : QStringLiteral("Buckler"));
            if (v >= 100492) b.Text(QStringLiteral("T%1").arg(i));
            // The values 3 and 2 differ from the 0 and 1 that the reader gives the first two areas
            // when no holding point is stored.
            if (v >= 100454) b.Long(3 - i, "HoldingPoint");
        }
    }
    // Code 57 marks controls that came from the state. The update file carries 99, so a test can
    // tell which of the two sources was used.
    if (v >= 100489) InputControlsList(b, v, 57);
    const Bytes empty = ScriptBytes(EventScript{}, saved);
    b.Raw(empty, "Script0");
    // Scripts 6 to 8 were stored as three from 100396; from 100627 script 8 alone is left. Before
    // 100396 there is nothing here and the editor takes them from update-100396.dat.
    if (v >= 100627) {
        b.Raw(empty, "Script8");
    } else if (v >= 100396) {
        b.Raw(empty).Raw(empty).Raw(empty);
    }
    if (v >= 100409) {
        // Two further scripts stand before script 5 up to 100623. They have to be written even
        // though they are empty, because an empty script still takes up bytes.
        if (v < 100624) b.Raw(empty).Raw(empty);
        b.Raw(ScriptBytes(shape.script5, saved), "Script5");
    }
    // Below this gate two scripts travel in the statistics file instead; WriteStatisticsFile
    // appends them there.
    if (v >= 100489) b.Raw(empty).Raw(empty);
    if (v >= 100548) b.Raw(empty, "Script9");
    if (v >= 100549) b.Raw(empty, "Script10");
    if (v >= 100560) b.Raw(empty).Raw(empty);

    b.Long(0, "Players").Currency(5000, "Money");
    if (v >= 100555) b.Long(9, "Points");
    // From 100362 an inventory entry has an identifier and a count, with loaded ammunition from
    // 100492. The older form is sixteen bytes of filler after the highest index 1; the reader must
    // step over them and leave the inventory empty.
    if (v >= 100362) {
        b.Long(0, "Inventory").Id(Filled(0x40)).Long(3, "Count");
        if (v >= 100492) b.Long(2, "LoadedAmmo");
    } else {
        b.Long(1, "Inventory").Fill(0xEE, 16);
    }
    if (v >= 100394) b.Long(0, "ControlledMember");
    // A player without members gives -1, which is the stored form of an empty list, and the loop
    // below then writes nothing.
    b.Long(int32_t(shape.members.size()) - 1, "Party");
    for (size_t j = 0; j < shape.members.size(); ++j) {
        b.Push("member " + std::to_string(j));
        // A project read renumbers the member to the actor it just created, so 7 is a number that
        // must not survive there. The canonical project form stores the index the reader would
        // assign, and the saved form keeps 7 as it is.
        b.Long(shape.canonical && !saved ? int32_t(j) : 7, "ActorIndex");
        if (v < 100368) b.Fill(0xEE, 8);
        // In very old states this name ends up as the actor's title: the test for 100350 finds
        // "Member 0" there in place of "Hero".
        if (v < 100639) b.Text(QStringLiteral("Member %1").arg(j), "name");
        b.Long(2, "Level").Long(1, "StartLevel");
        // Must agree with the levels written below: StartLevel 1 and LastLevel 2 make two levels.
        // Before 100368 no last level is stored and the member has one.
        const int32_t levels = v >= 100368 ? 2 : 1;
        if (v >= 100368) {
            b.Long(2, "LastLevel").Long(11).Long(12).Long(13);
            // One row for the statistic 0x30 with a number for each of the two levels. Member 1
            // gets 51 and 61, and since it starts at level 1, its actor must begin with 51.
            b.Long(0, "rows").Id(Filled(0x30)).Long(50 + int32_t(j)).Long(60 + int32_t(j));
        } else {
            b.Fill(0xEE, 160);
        }
        if (v < 100382) b.Fill(0xEE, 24);
        // There is one magic list per level, 0x41 for the first and 0x42 for the second, so a
        // count other than the number of levels would misplace everything after it.
        if (v >= 100475)
            for (int32_t level = 0; level < levels; ++level) b.Long(0, "LevelMagic").Id(Filled(uint8_t(0x41 + level)));
        b.Long(0, "LearntMagic");
        if (v >= 100477) {
            // In a project state the learnt magic is replaced by that of the first level, 0x41.
            // The stored 0x4F shows that the replacement happened, and the canonical form already
            // holds the outcome.
            b.Id(Filled(shape.canonical && !saved ? 0x41 : 0x4F));
        } else {
            b.Fill(0xEE, 4);
        }
        if (!saved) {
            if (v >= 100681) b.Long(shape.members[j], "PlayerNumber");
            // The bounds check lets most tests leave nonExistent empty.
            const uint8_t gone = j < shape.nonExistent.size() ? shape.nonExistent[j] : 0;
            // The numbers 90 and 70 match neither each other nor a level's value. At 100350 they
            // are the only source, so 90 becomes the level's value and 70 the actor's maximum; at
            // 100690 the level rows win and both disappear. The canonical pair equals the first
            // level's value and so survives a round trip.
            const StatisticValue values =
                shape.canonical ? StatisticValue{50 + int32_t(j), 50 + int32_t(j)} : StatisticValue{90, 70};
            b.Raw(ActorBytes(v, j, gone, values), "actor");
        }
        b.Pop();
    }
    if (saved) b.Long(4, "MapIndex");
    // If the reader failed to skip this number, it would take 0x55 as the highest index of the
    // variables and look for 86 of them.
    if (saved && v < 100423) b.Long(0x55, "retired");
    b.Long(0, "GlobalVariables").Text(QStringLiteral("gold"));
    // The tagged form carries its own type. Text from before 100406 has to be interpreted, and in
    // project states before 100481 the value is dropped in favour of 0.
    if (v >= 100406) {
        b.TaggedLong(50);
    } else {
        b.Text(shape.variableText);
    }
    if (v >= 100351) b.Long(0, "Switches").Text(QStringLiteral("door")).Integer(-1);
    if (v >= 100503) b.Long(0, "Collections").Text(QStringLiteral("bag")).Long(-1);
    if (v >= 100665) b.Long(-1, "Tables");
    b.Long(shape.teams - 1, "Teams");
    for (int32_t t = 0; t < shape.teams; ++t) {
        // Without a stored identifier the reader numbers the teams by position, so the first team
        // becomes Filled(1) and not Filled(0x20).
        if (v >= 100643) b.Id(Filled(uint8_t(0x20 + t)));
        b.Text(QStringLiteral("Team %1").arg(t));
        // Row and column can be read off the value: team 3 of four holds 30, 31, 32 and 33.
        for (int32_t r = 0; r < shape.teams; ++r) b.Long(10 * t + r);
    }
    if (saved) b.Long(-1, "InputSets");
    return b.bytes();
}

// The versions the host's project upgrade heard of.
class RecordingStateHost : public RecordingReadReports {
public:
    void UpgradeProjectFromTemplate(int32_t version) override { versions.push_back(version); }
    std::vector<int32_t> versions;
};

// A failed ASSERT returns from this helper alone, so the calling test goes on after it. The
// function must return void for the macro to compile.
void WriteFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

Bytes ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives no bytes, which makes a comparison with a one-byte
    // template fail in the ordinary way.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

class GameStateUpgradesTest : public testing::ReadScriptTest {
protected:
    // The globals are reset before the folders and the host are set up, so that each test starts
    // from the same engine state with its own empty pair of folders.
    void SetUp() override {
        ReadScriptTest::SetUp();
        FormatGlobals::ResetAll();
        ASSERT_TRUE(editorDir.isValid() && gameDir.isValid());
        EditorProgramFolder = editorDir.path();
        GameFolder = gameDir.path();
        host.Install();
        // The update files of the editor: each script says where it came from.
        for (int32_t gate : {100396, 100548, 100549, 100560, 100561}) {
            Bytes bytes;
            for (int32_t k = 0; k < 3; ++k) {
                // The script's value encodes its file and position: gate 100396 gives 396 * 10 +
                // k, so 3960, 3961 and 3962. Gate 100560 gives 5600 to 5602.
                const Bytes script = ScriptBytes(TextScript(gate % 1000 * 10 + k), false);
                bytes.insert(bytes.end(), script.begin(), script.end());
            }
            WriteFile(Editor(QStringLiteral("update-%1.dat").arg(gate)), bytes);
        }
        ByteBuilder controls;
        // Version 100491 precedes both titles and player lists, so the file has the short form of
        // a control, whatever version the state being upgraded has.
        InputControlsList(controls, 100491, 99);
        WriteFile(Editor(QStringLiteral("update-100489.dat")), controls.bytes());
        // QFile does not create missing folders, so the paths must exist before the templates are
        // written.
        QDir(editorDir.path()).mkpath(QStringLiteral("Template/Base/Copy"));
        QDir(editorDir.path()).mkpath(QStringLiteral("Template/Action"));
        // Each template is a single letter, enough to check that the right one was copied to the
        // right number: 0.qin must hold R and 3.qin must hold T.
        for (const auto& [name, mark] : {std::pair{"Template/Action/Regular Game.qin", 'R'},
                                         std::pair{"Template/Base/Menu.qin", 'M'},
                                         std::pair{"Template/Base/Vehicle.qin", 'V'},
                                         std::pair{"Template/Base/Turret.qin", 'T'}})
            WriteFile(Editor(QString::fromLatin1(name)), Bytes{uint8_t(mark)});
    }
    void TearDown() override {
        // The ports are emptied while the fixture's host is still alive, since it is a member and
        // is destroyed after this call.
        InstallPorts({});
        FormatGlobals::ResetAll();
        ReadScriptTest::TearDown();
    }

    // Puts the globals a read fills back to their defaults, so that several reads in one test do
    // not see each other's results. It also turns PlayingFlag off, which means that a play-session
    // test has to set the flag after this call. The files in both folders and the versions noted
    // by the host are left alone.
    static void Clear() {
        GameSettings = GameSettingsRecord{};
        Statistics.clear();
        EquipmentAreas.clear();
        InputControls.clear();
        GlobalScripts = {};
        Players.clear();
        GlobalVariables.clear();
        Switches.clear();
        Collections.clear();
        Tables.clear();
        Teams.clear();
        Maps = MapList();
        StateUpgraded = false;
        PlayingFlag = false;
        WorldFrozen = false;
    }

    QString Editor(const QString& name) const { return QDir(editorDir.path()).filePath(name); }
    QString Game(const QString& name) const { return QDir(gameDir.path()).filePath(name); }

    // A legacy statistics file of version v in the game's folder.
    void WriteStatisticsFile(int32_t v) {
        ByteBuilder b;
        b.Long(v, "Version");
        StatisticsList(b, v);
        // Up to 100488 the statistics file also carries scripts 1 and 2. Their values equal their
        // indexes, so a swap would show.
        if (v < 100489) b.Raw(ScriptBytes(TextScript(1), false)).Raw(ScriptBytes(TextScript(2), false));
        WriteFile(Game(QStringLiteral("STATS.qdt")), b.bytes());
    }

    static void Read(const Bytes& bytes, bool saved, bool skip = false) {
        ByteStream in(bytes);
        ReadGameState(in, saved, GameStateFile, skip, testing::TestReadContext());
        // Checks that the whole state was consumed. A field read with the wrong width or skipped
        // near the end could otherwise go unnoticed, because the values before it would still be
        // right.
        EXPECT_TRUE(in.atEnd()) << in.remaining() << " bytes left";
    }
    // An empty result means that the read went through. Bytes left over are not checked here, and
    // after an error the globals keep whatever was read up to that point, so callers clear them
    // before the next read.
    static QString ReadError(const Bytes& bytes, bool saved) {
        try {
            ByteStream in(bytes);
            ReadGameState(in, saved, GameStateFile, false, testing::TestReadContext());
        } catch (const Error& error) {
            return error.text;
        }
        return {};
    }
    // An empty script gives 0, because toInt returns 0 for text that is no number. The tests use
    // that to tell an empty stored script from one of the update files.
    static int32_t ScriptValue(size_t index) {
        const QString text = GlobalScripts[index].Text;
        return text.mid(text.lastIndexOf(u'=') + 1).trimmed().toInt();
    }

    QTemporaryDir editorDir, gameDir;
    RecordingStateHost host;
};

// The builder agrees with the writer on the current layout, so the old
// layouts it writes by the same gates are the reader's test.
TEST_F(GameStateUpgradesTest, CurrentStateReadsAndWritesBackInBothForms) {
    for (bool saved : {false, true}) {
        Clear();
        PlayingFlag = saved;
        StateShape shape;
        shape.saved = saved;
        shape.members = {0, 0};
        shape.canonical = true;
        // Actors store their values per statistic of the game.
        Statistics = {Statistic{Filled(0x30), {}, {}, {}, {}, false}};
        EquipmentAreas.resize(2);
        EquipmentAreas[0].Id = Filled(0x32);
        EquipmentAreas[1].Id = Filled(0x33);
        // The lists above must be filled first: at the current version the project form serialises
        // its actors with DescribeActor while the state is being built.
        const Bytes built = BuildState(shape);
        Read(built, saved);
        EXPECT_FALSE(StateUpgraded);
        // Only a game-state file upgrades the project, never a saved game's state.
        ASSERT_EQ(host.versions, saved ? std::vector<int32_t>{} : std::vector<int32_t>{FormatVersion});
        // The host collects versions across both passes, and the saved pass expects to find none.
        host.versions.clear();
        if (saved) --SaveCount;  // the writer stores the count that includes the save
        ByteStream out;
        WriteGameState(out, saved, testing::TestReadContext());
        out.Trim();
        EXPECT_TRUE(SameBytes(out.buffer, built)) << "saved " << saved;
        if (!saved) {
            EXPECT_EQ(GameSettings.GenreKey, "Base") << "renamed only in older states";
        }
    }
}

// Every settings field an old state lacks takes its default; the ones it
// holds keep their values.
TEST_F(GameStateUpgradesTest, SettingsOfEveryVersionTakeTheirDefaults) {
    struct FlagCase {
        Flag GameSettingsRecord::*field;
        int32_t from;
        int16_t stored;
        int16_t older;
    };
    for (int32_t v : {100300, 100362, 100363, 100376, 100377, 100468, 100469, 100494, 100495, 100497, 100528, 100551,
                      100563, 100568, 100569, 100600, 100643, 100652, 100667, 100683, 100698, 100705, 100706, 100711}) {
        SCOPED_TRACE(v);
        Clear();
        // Set in advance because this flag has no default of its own: before 100580 the reader
        // leaves it untouched, and 77 must still be there afterwards.
        GameSettings.LegacyBulletsFromFirearmPose = 77;
        StateShape shape;
        shape.version = v;
        Read(BuildState(shape), false);
        const GameSettingsRecord& s = GameSettings;
        // The table is built anew for each version because two fallbacks depend on it.
        // LegacyWallTileFullBlock, for instance, is stored from 100572; a state of 100568 gives 0
        // and one of 100551 gives -1.
        const FlagCase flags[] = {
            {&GameSettingsRecord::MarkActionTargets, 100363, 101, -1},
            {&GameSettingsRecord::ShowFloatingNumbers, 100363, 102, -1},
            {&GameSettingsRecord::DrawShadows, 100376, 103, -1},
            {&GameSettingsRecord::LegacyStableLighting, 100532, 104, -1},
            {&GameSettingsRecord::LegacyTurnOnMovementChange, 100537, 105, -1},
            {&GameSettingsRecord::LegacyWallTileFullBlock, 100572, 106, int16_t(v >= 100563 ? 0 : -1)},
            {&GameSettingsRecord::LegacyBulletsFromFirearmPose, 100580, 107, 77},
            {&GameSettingsRecord::LegacyEffectsLightUp, 100581, 108, -1},
            {&GameSettingsRecord::LegacyRefreshActiveInterfaces, 100583, 109, -1},
            {&GameSettingsRecord::LegacyCollisionOnResponsibleActor, 100625, 110, -1},
            {&GameSettingsRecord::LegacyPathIgnoresZ, 100640, 111, int16_t(v >= 100568 ? 0 : -1)},
            {&GameSettingsRecord::LegacyWeaponDamageScript, 100646, 112, -1},
            {&GameSettingsRecord::LegacyTypedEvents, 100650, 113, -1},
            {&GameSettingsRecord::LegacyJumpWhenDisabled, 100659, 114, 0},
            {&GameSettingsRecord::LegacyNoTouchInBlockingZones, 100667, 115, 0},
            {&GameSettingsRecord::LegacyAttackInfiniteHealth, 100671, 116, 0},
            {&GameSettingsRecord::LegacyImmediateResetMap, 100679, 117, 0},
            {&GameSettingsRecord::LegacySuppressRetrieveErrors, 100692, 118, -1},
            {&GameSettingsRecord::LegacyMainIsFirstMember, 100695, 119, 0},
            {&GameSettingsRecord::LegacyActorPWildcard, 100698, 120, -1},
            {&GameSettingsRecord::FreezeWhenInactive, 100687, 121, -1},
            {&GameSettingsRecord::ConstrainMouse, 100693, 122, 0},
        };
        for (const FlagCase& c : flags) EXPECT_EQ(s.*c.field, v >= c.from ? c.stored : c.older) << c.from;
        // The builder stores "Base" from 100652 on. Up to 100705 the reader renames it to "Blank",
        // from 100706 it stands, and before 100652 the default is "RPG Indie".
        EXPECT_EQ(s.GenreKey, v >= 100706 ? "Base" : v >= 100652 ? "Blank" : "RPG Indie");
        EXPECT_EQ(s.ProcessingRadius, v >= 100535 ? 3000.5f : 2048.0f);
        EXPECT_EQ(s.MinimumCeiling, v >= 100649 ? 300 : 256);
        EXPECT_EQ(s.MinimumFramerate, v >= 100707 ? 20 : 10);
        EXPECT_EQ(s.StyleColors[13], v >= 100377 ? 1013 : GameSettingsRecord{}.StyleColors[13]);
        // The kind tells how the reference is held: -2 goes with the name stored from 100667 on,
        // -4 with the older identifier or with no stored map at all.
        EXPECT_EQ(s.StartMap.Kind, v >= 100667 ? -2 : -4);
        EXPECT_EQ(s.StartMap.Id, v >= 100667 || v < 100528 ? UniqueIdNone : Filled(0x51));
        EXPECT_EQ(s.StartX, v >= 100528 ? 40 : 16);
        EXPECT_EQ(s.StartZ, v >= 100569 ? 42 : 0);
        EXPECT_EQ(s.HudInterface.Kind, v >= 100667 ? -2 : -4);
        EXPECT_EQ(s.HudInterface.Name, v >= 100667 ? "I0" : "");
        if (v < 100667) {
            // The fallback identifiers follow the position in the builder's list of seven, counted
            // from 1: the fourth interface becomes Filled(4) and the last Filled(7).
            EXPECT_EQ(s.VehicleHudInterface.Id, v >= 100469 ? Filled(0x63) : Filled(4));
            EXPECT_EQ(s.InnInterface.Id, v >= 100551 ? Filled(0x66) : Filled(7));
        }
        EXPECT_EQ(s.DefaultInterface.Name, v >= 100683 ? "Def" : "Full Screen");
        EXPECT_EQ(s.DefaultInterface.Kind, -2);
        EXPECT_EQ(s.TurretInput, (Reference{-2, v >= 100495 ? Filled(0x73) : Filled(4)}));
        EXPECT_EQ(s.InterfaceInput, (Reference{-2, v >= 100497 ? Filled(0x74) : Filled(2)}));
        EXPECT_EQ(s.DefaultTeam, v >= 100643 ? (Reference{-2, Filled(0x75)}) : (Reference{2, Filled(3)}));
        EXPECT_EQ(s.GridCellSize, 16);
        EXPECT_EQ(s.GameIcon.tgPicture.size(), v >= 100658 ? 3u : 0u);
        EXPECT_EQ(host.versions.back(), v) << "the host hears of every state";
        // What the editor took from its update files it says it did.
        EXPECT_EQ(StateUpgraded, v < 100561 || (v >= 100675 && v < 100683));
    }
}

TEST_F(GameStateUpgradesTest, OldListsGetTheirUpgrades) {
    StateShape shape;
    // Lies one below the gate of the switches and before those of the equipment areas, collections
    // and tables, so all these lists have to be made up by the reader.
    shape.version = 100350;
    // With four teams the default team, the third, is not also the last one.
    shape.teams = 4;
    Read(BuildState(shape), false);
    // Eleven unnamed switches, one empty collection, no tables.
    ASSERT_EQ(Switches.size(), 11u);
    for (const Switch& entry : Switches) {
        EXPECT_EQ(entry.Symbol, 0);
        EXPECT_EQ(entry.Value, 0);
    }
    ASSERT_EQ(Collections.size(), 1u);
    EXPECT_EQ(Collections[0].Symbol, 0);
    EXPECT_TRUE(Collections[0].Elements.empty());
    EXPECT_TRUE(Tables.empty());
    // Six areas, "Magic" second.
    std::vector<QString> names;
    for (const EquipmentArea& area : EquipmentAreas) names.push_back(area.Name);
    EXPECT_EQ(names, (std::vector<QString>{"Weapon", "Magic", "Shield", "Armor", "Helmet", "Accessory"}));
    // "Magic" is put in after the others have their numbers. It stands second but carries
    // identifier 6 and no holding point, while "Shield", now third, keeps identifier 2 and holding
    // point 1.
    EXPECT_EQ(EquipmentAreas[1].HoldingPoint, -1);
    EXPECT_EQ(EquipmentAreas[1].Id, Filled(6));
    EXPECT_EQ(EquipmentAreas[2].HoldingPoint, 1);
    EXPECT_EQ(EquipmentAreas[2].Id, Filled(2));
    EXPECT_EQ(EquipmentAreas[5].Title, "Accessory");
    // Teams by position, the third the default.
    ASSERT_EQ(Teams.size(), 4u);
    for (size_t t = 0; t < Teams.size(); ++t) EXPECT_EQ(Teams[t].Id, Filled(uint8_t(t + 1)));
    EXPECT_EQ(Teams[3].Relations, (std::vector<int32_t>{30, 31, 32, 33}));
    // The default team refers by position here, with kind 2; from 100643 the stored identifier is
    // used with kind -2.
    EXPECT_EQ(GameSettings.DefaultTeam, (Reference{2, Filled(3)}));
    // A project state before 100481 starts every variable at 0.
    ASSERT_EQ(GlobalVariables.size(), 1u);
    EXPECT_EQ(GlobalVariables[0].Value.asLong(), 0);
    EXPECT_EQ(Players[0].Points, 0);
    EXPECT_TRUE(Players[0].Inventory.empty()) << "the old inventory is skipped";
    EXPECT_EQ(Players[0].ControlledMember, 0);

    // Areas stored before titles and holding points: title = name, the
    // first two hold points 0 and 1, and Magic still goes in second.
    Clear();
    // Above 100382, so two areas are stored, but below 100454 and 100492, so their holding points
    // and titles are missing. The upgrade turns the two into three.
    shape.version = 100450;
    Read(BuildState(shape), false);
    ASSERT_EQ(EquipmentAreas.size(), 3u);
    EXPECT_EQ(EquipmentAreas[0].Title, "Sword");
    EXPECT_EQ(EquipmentAreas[0].HoldingPoint, 0);
    EXPECT_EQ(EquipmentAreas[1].Name, "Magic");
    EXPECT_EQ(EquipmentAreas[1].Id, Filled(6));
    EXPECT_EQ(EquipmentAreas[1].Icon.tgPicture.size(), 3u) << "the rest from the area it displaces";
    EXPECT_EQ(EquipmentAreas[2].Name, "Buckler");
    EXPECT_EQ(EquipmentAreas[2].HoldingPoint, 1);
    EXPECT_EQ(Switches.size(), 1u);
    ASSERT_EQ(Collections.size(), 1u);
    EXPECT_EQ(Collections[0].Symbol, 0) << "collections are stored from 100503";

    // Before tagged values, a saved variable's text is a number when it reads as one.
    for (const auto& [text, number] : {std::pair{QStringLiteral("12.5"), true}, std::pair{QStringLiteral("abc"), false}}) {
        Clear();
        // A version below 100406 and 100423 at once: the variable is still text, and the retired
        // number after the map index is still there to be skipped.
        shape.version = 100400;
        shape.saved = true;
        shape.variableText = text;
        Read(BuildState(shape), true);
        ASSERT_EQ(GlobalVariables.size(), 1u);
        EXPECT_EQ(GlobalVariables[0].Value.isNumber(), number);
        if (number) {
            EXPECT_EQ(GlobalVariables[0].Value.asDouble(), 12.5);
        }
        EXPECT_EQ(Players[0].MapIndex, 4) << "the retired Long after the players is skipped";
    }
}

// The editor takes what an old state lacks from the files beside it.
TEST_F(GameStateUpgradesTest, EditorUpgradesFromItsFiles) {
    // Both this file and the state are below 100489, so the statistics and scripts 1 and 2 have to
    // come from here.
    WriteStatisticsFile(100450);
    StateShape shape;
    shape.version = 100450;
    Read(BuildState(shape), false);
    EXPECT_TRUE(StateUpgraded);
    ASSERT_EQ(Statistics.size(), 1u);
    EXPECT_EQ(Statistics[0].Title, "hp") << "a file before titles";
    EXPECT_EQ(ScriptValue(1), 1);
    EXPECT_EQ(ScriptValue(2), 2);
    // The controls of update-100489.dat, read as 100491.
    ASSERT_EQ(InputControls.size(), 1u);
    // Code 99 shows the update file as the source; a control stored in a state would have 57.
    EXPECT_EQ(InputControls[0].Bindings[0], (std::vector<ControlBinding>{{0x25, 99}}));
    // Scripts 9 to 12 from their gates' files, 5 from 100561's.
    EXPECT_EQ(ScriptValue(9), 5480);
    EXPECT_EQ(ScriptValue(10), 5490);
    EXPECT_EQ(ScriptValue(11), 5600);
    EXPECT_EQ(ScriptValue(12), 5601);
    // The file of gate 100561 starts at 561 * 10, and script 5 takes the first script in it. The
    // three parameters checked next come from the upgrade, as TextScript sets none.
    EXPECT_EQ(ScriptValue(5), 5610);
    EXPECT_EQ(GlobalScripts[5].Parameters.size(), 3u);
    // The templates went into the game's folder.
    EXPECT_EQ(ReadFile(Game(QStringLiteral("0.qin"))), Bytes{'R'});
    EXPECT_EQ(ReadFile(Game(QStringLiteral("3.qin"))), Bytes{'T'});

    // Script 5 the designer built is left as it is.
    Clear();
    EventScript built = TextScript(42);
    // Three nodes in a cluster flagged false mark the script as one built by the designer. Version
    // 100560 is the last at which script 5 would otherwise be replaced.
    built.NodeClusters = {NodeCluster{std::vector<ScriptNode>(3), false}};
    shape.version = 100560;
    shape.script5 = built;
    Read(BuildState(shape), false);
    EXPECT_EQ(GlobalScripts[5].NodeClusters[0].Nodes.size(), 3u);
    // At 100560 the state itself holds this script, empty. A value of 5600 would mean that the
    // update file had been used one version too late.
    EXPECT_EQ(ScriptValue(11), 0) << "stored from 100560";

    // Before 100396 scripts 6 to 8 come from their update file; before
    // 100340 the editor empties script 0.
    Clear();
    // Clear does not touch CurrentHost, so the setting stays in force for the remaining reads of
    // this test.
    CurrentHost = HostProgram::Editor;
    shape.version = 100339;
    Read(BuildState(shape), false);
    EXPECT_EQ(ScriptValue(6), 3960);
    EXPECT_EQ(ScriptValue(8), 3962);
    EXPECT_TRUE(GlobalScripts[0].Text.isEmpty());

    // Without statistics beside it the editor reads none; skipping the
    // upgrades copies no template and tells the host nothing.
    Clear();
    QFile::remove(Game(QStringLiteral("STATS.qdt")));
    // Left over from the first read of this test; unless it is removed, the check that no template
    // was copied could not succeed.
    QFile::remove(Game(QStringLiteral("0.qin")));
    host.versions.clear();
    shape.version = 100450;
    Read(BuildState(shape), false, true);
    EXPECT_TRUE(Statistics.empty());
    EXPECT_FALSE(QFile::exists(Game(QStringLiteral("0.qin"))));
    EXPECT_TRUE(host.versions.empty());

    // A legacy statistics file newer than the editor is refused.
    WriteStatisticsFile(100712);
    EXPECT_TRUE(ReadError(BuildState(shape), false).startsWith(u"Data file is too new for this version of Tessark.\r\n"
                                                              u"Version Expected: 100711\r\nVersion Required: 100712"));
    // A missing update file fails the read.
    WriteStatisticsFile(100450);
    // The statistics file is valid again at this point, so the error can only be about the update
    // file that is now missing.
    QFile::remove(Editor(QStringLiteral("update-100548.dat")));
    EXPECT_TRUE(ReadError(BuildState(shape), false).contains(u"update-100548.dat"));
}

TEST_F(GameStateUpgradesTest, GameInputOf100494ComesFromItsInputSetFile) {
    // The smallest content the upgrade needs: a version followed by the identifier that should end
    // up in GameInput.
    WriteFile(Game(QStringLiteral("0.qin")), [] {
        ByteBuilder b;
        b.Long(100494).Id(Filled(0x99));
        return b.bytes();
    }());
    // From 100495 the state stores its input identifiers. Just one version below, at 100494, the
    // file is consulted, while 100493 takes Filled(1) even though a file is there.
    for (const auto& [v, id] : {std::pair{100494, Filled(0x99)}, std::pair{100493, Filled(1)}}) {
        Clear();
        StateShape shape;
        shape.version = v;
        Read(BuildState(shape), false);
        EXPECT_EQ(GameSettings.GameInput, (Reference{-2, id})) << v;
    }
    // A missing file leaves the filled identifier.
    QFile::remove(Game(QStringLiteral("0.qin")));
    Clear();
    StateShape shape;
    shape.version = 100494;
    Read(BuildState(shape), false);
    EXPECT_EQ(GameSettings.GameInput.Id, Filled(1));
}

// What a play session accepts: 100561 to 100674 and 100683 on.
TEST_F(GameStateUpgradesTest, PlaySessionRefusesStatesOnlyTheEditorUpgrades) {
    // Keeps versions below 100489 from failing for lack of statistics, so that a refusal really
    // comes from the version.
    WriteStatisticsFile(100450);
    // The pairs 100674 and 100675, and 100560 and 100561, pin two of the limits from both sides;
    // 100680 and 100683 stand on either side of the third.
    for (const auto& [v, accepted] : {std::pair{100680, false}, std::pair{100675, false}, std::pair{100683, true},
                                      std::pair{100674, true}, std::pair{100561, true}, std::pair{100560, false},
                                      std::pair{100490, false}, std::pair{100450, false}, std::pair{100300, false}}) {
        Clear();
        PlayingFlag = true;
        StateShape shape;
        shape.version = v;
        shape.members = {0};
        const QString error = ReadError(BuildState(shape), false);
        EXPECT_EQ(error, accepted ? QString() : StateTooNewText) << v;
        // Holds for the accepted versions too: a play session never records an upgrade.
        EXPECT_FALSE(StateUpgraded) << v;
    }
}

// Party members of old states: their names, titles and first levels.
TEST_F(GameStateUpgradesTest, OldPartyMembersStartTheirGame) {
    const auto read = [&](int32_t v) {
        Clear();
        // A file of the current version holds the statistics list without scripts 1 and 2. The
        // state of 100350 needs it, while the one of 100690 brings its own list.
        WriteStatisticsFile(100711);
        Statistics = {Statistic{Filled(0x30), {}, {}, {}, {}, false}};
        StateShape shape;
        shape.version = v;
        shape.members = {0, 0};
        Read(BuildState(shape), false);
    };
    read(100350);
    ASSERT_EQ(Players[0].Party.size(), 2u);
    const Actor& first = Maps[-1].Actors[0];
    EXPECT_EQ(first.Name, "Character P0");
    EXPECT_EQ(Maps[-1].Actors[1].Name, "Character P1");
    EXPECT_EQ(first.Title, "Member 0");
    EXPECT_EQ(first.TeamIndex, 0);
    const PartyMemberRecord& m = Players[0].Party[0];
    // These three values are not in the state, where filler bytes stand in their place: one level,
    // and the fixed experience figures 4 and 677.
    EXPECT_EQ(m.LastLevel, 1);
    EXPECT_EQ(m.FirstLevelExperience, 4);
    EXPECT_EQ(m.ExperienceProgression, 677);
    // The first statistic's maximum became the level's; the actor's
    // maximum took its current value.
    ASSERT_EQ(m.StatisticProgression.size(), 1u);
    EXPECT_EQ(m.StatisticProgression[0], (std::vector<int32_t>{90}));
    EXPECT_EQ(first.StatisticValues[0].Maximum, 70);
    EXPECT_TRUE(m.LevelMagic[0].empty());
    EXPECT_TRUE(m.LearntMagic.empty());

    read(100690);
    const Actor& later = Maps[-1].Actors[1];
    EXPECT_EQ(later.Name, "Character Hero 1");
    EXPECT_EQ(later.Title, "Hero");
    EXPECT_NE(later.TeamIndex, 0) << "kept from 100352";
    // Member 1 has 50 + 1 in its row for level 1. The 90 and 70 stored in the actor itself are
    // overwritten.
    EXPECT_EQ(later.StatisticValues[0].Maximum, 51);
    EXPECT_EQ(later.StatisticValues[0].Current, 51);
    EXPECT_EQ(Players[0].Party[1].LearntMagic.size(), 1u);
    EXPECT_EQ(Players[0].Party[1].LearntMagic[0].ItemId, Filled(0x41)) << "its first level's magic";
}

TEST_F(GameStateUpgradesTest, PlaySessionGivesMembersToTheirPlayersAndFollowers) {
    Statistics.clear();
    PlayingFlag = true;
    StateShape shape;
    shape.version = 100690;
    // The state stores one player but names player 2, so the list must grow to three. Player 1
    // comes into being with an empty party.
    shape.members = {0, 2, 0};
    // Only the first member is missing. That moves control of player 0 from the stored member 0 to
    // member 1, which is the third actor.
    shape.nonExistent = {1, 0, 0};
    Read(BuildState(shape), false);
    ASSERT_EQ(Players.size(), 3u);
    EXPECT_TRUE(Players[1].Party.empty());
    ASSERT_EQ(Players[2].Party.size(), 1u);
    EXPECT_EQ(Maps[-1].Actors[1].PlayerIndex, 2);
    // Slots count within a player: actor 1 is first in the party of player 2, and actor 2 is
    // second in that of player 0.
    EXPECT_EQ(Maps[-1].Actors[1].PartySlot, 0);
    ASSERT_EQ(Players[0].Party.size(), 2u);
    EXPECT_EQ(Maps[-1].Actors[2].PartySlot, 1);
    // The first member does not exist: the next one is controlled and no
    // one follows the first.
    EXPECT_EQ(Players[0].ControlledMember, 1);
    EXPECT_EQ(Maps[-1].Actors[2].FollowActor, -1) << "no earlier member exists";
    EXPECT_EQ(Players[2].ControlledMember, 0);

    // Three members of one player, the first missing: the third follows the second.
    Clear();
    PlayingFlag = true;
    // The flags of the previous shape still apply, so the first of the three members is the
    // missing one.
    shape.members = {0, 0, 0};
    Read(BuildState(shape), false);
    EXPECT_EQ(Players[0].ControlledMember, 1);
    EXPECT_EQ(Maps[-1].Actors[1].FollowActor, -1);
    EXPECT_EQ(Maps[-1].Actors[2].FollowActor, 1);
    EXPECT_EQ(Maps[-1].Actors[2].AIFlags, 1);
}

// A PlayerNumber beyond the four players is refused in the editor too,
// before anything grows to it.
TEST_F(GameStateUpgradesTest, PlayerNumberOutsideTheFourPlayersIsRefused) {
    for (bool playing : {false, true}) {
        // Just below and just above the valid range 0 to 3, and the largest 32-bit number, which
        // would demand a huge list if Players were resized before the check.
        for (int32_t number : {-1, 4, 0x7FFFFFFF}) {
            Clear();
            PlayingFlag = playing;
            StateShape shape;
            shape.version = 100690;
            shape.members = {number};
            const QString error = ReadError(BuildState(shape), false);
            EXPECT_TRUE(error.startsWith(u"INTRO.qst: player 0: party member 0: PlayerNumber: ")) << error.toStdString();
            EXPECT_LE(Players.size(), 1u);
        }
    }
}

TEST_F(GameStateUpgradesTest, VersionsOutsideTheReadRangeAreRefused) {
    StateShape shape;
    // The first two lie directly outside the accepted range of 100300 to 100711; the others are
    // far away from it.
    for (int32_t v : {100299, 100712, 200000, -1}) {
        shape.version = v;
        const QString error = ReadError(BuildState(shape), false);
        EXPECT_TRUE(error.startsWith(u"INTRO.qst: Version: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::number(v)));
        EXPECT_TRUE(host.versions.empty()) << "refused before the host hears of it";
    }
}

// An old state cut anywhere fails with a clear error, never reads past it.
TEST_F(GameStateUpgradesTest, OldStatesCutAnywhereFail) {
    // The state of 100340 needs this file in its project form. Without it the full read at the end
    // of the loop would lack what it expects.
    WriteStatisticsFile(100450);
    for (int32_t v : {100340, 100600, 100690}) {
        for (bool saved : {false, true}) {
            StateShape shape;
            shape.version = v;
            shape.saved = saved;
            shape.members = {0, 0};
            const Bytes whole = BuildState(shape);
            // Tries each shorter length from no bytes at all up to one byte less than the whole.
            // The whole is read afterwards, which shows that the cut was the reason for the
            // failures.
            for (size_t length = 0; length < whole.size(); ++length) {
                Clear();
                const QString error = ReadError(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length)), saved);
                ASSERT_FALSE(error.isEmpty()) << v << " saved " << saved << ": " << length << " bytes read";
            }
            Clear();
            Read(whole, saved);
        }
    }
}

// The state's companion files come from the source of the game's files in
// force, whatever it is; a missing one is named.
TEST_F(GameStateUpgradesTest, CompanionFilesComeFromTheSourceInForce) {
    WriteFile(Game(QStringLiteral("STATS.qdt")), Bytes{1, 2});
    // The name is asked for in another case than on disk, so the lookup has to ignore case on
    // every platform.
    EXPECT_EQ(FindGameFile(QStringLiteral("stats.QDT")), (Bytes{1, 2}));
    PackageEntries.push_back({QStringLiteral("STATS.qdt"), Bytes{3}});
    EXPECT_EQ(ReadGameFile(QStringLiteral("STATS.qdt")), Bytes{3}) << "the package once one is loaded";
    PackageEntries.clear();
    FolderFileSource elsewhere(editorDir.path());
    // The other source covers the editor's folder, which has no STATS.qdt. FindGameFile answers
    // that with an empty optional, ReadGameFile with an error that names the file.
    InstallPort(&EnginePorts::gameFiles, &elsewhere);
    EXPECT_EQ(FindGameFile(QStringLiteral("STATS.qdt")), std::nullopt);
    try {
        ReadGameFile(QStringLiteral("STATS.qdt"));
        // Reached when nothing was thrown; without it the test would pass in that case.
        ADD_FAILURE() << "a missing file is raised";
    } catch (const Error& error) {
        EXPECT_EQ(error.text, "File not found: \"STATS.qdt\" is not among the game's files.");
    }
    // The source is a local object, so the port has to let go of it before the function ends.
    InstallPort(&EnginePorts::gameFiles, nullptr);
}

}  // namespace

// ---------------------------------------------------------------- each gate at its own version

struct StateGate {
    int32_t version;
    // A field may have several rows. LegacyWeaponDamageScript is checked at 100646, where it
    // appears, and at 100684, the first version without the filler in front of it;
    // ShowFloatingNumbers is checked at 100469 for the same reason.
    const char* field;
    // Runs after the read and looks at the globals it filled. Comparisons are turned into 1 or 0,
    // so that one column of numbers serves all kinds of fields.
    double (*value)();
    // Compared exactly as a double, which works because the values are small whole numbers or end
    // in .5.
    double expected;
};

double Setting(Flag GameSettingsRecord::*field) { return double(GameSettings.*field); }

// The project form of BuildState read at each gate's version: the stored
// value (the builder's) where the gate stores one.
const StateGate stateGates[] = {
    {100351, "Switches", [] { return double(Switches.size()); }, 1},
    {100362, "Inventory", [] { return double(Players.at(0).Inventory.size()); }, 1},
    {100363, "MarkActionTargets", [] { return Setting(&GameSettingsRecord::MarkActionTargets); }, 101},
    {100376, "DrawShadows", [] { return Setting(&GameSettingsRecord::DrawShadows); }, 103},
    {100377, "StyleColors[13]", [] { return double(GameSettings.StyleColors[13]); }, 1013},
    {100382, "EquipmentAreas[0]", [] { return double(EquipmentAreas.at(0).Name == QStringLiteral("Sword")); }, 1},
    {100454, "EquipmentAreas[0].HoldingPoint", [] { return double(EquipmentAreas.at(0).HoldingPoint); }, 3},
    // Stored from 100467; a read state always holds 16.
    {100467, "GridCellSize", [] { return double(GameSettings.GridCellSize); }, 16},
    {100469, "ShowFloatingNumbers", [] { return Setting(&GameSettingsRecord::ShowFloatingNumbers); }, 102},
    {100469, "VehicleHudInterface", [] { return double(GameSettings.VehicleHudInterface.Id == Filled(0x63)); }, 1},
    {100481, "GlobalVariables[0]", [] { return double(GlobalVariables.at(0).Value.asLong()); }, 50},
    {100489, "Statistics", [] { return double(Statistics.size()); }, 1},
    {100492, "EquipmentAreas[0].Title", [] { return double(EquipmentAreas.at(0).Title == QStringLiteral("T0")); }, 1},
    {100495, "TurretInput", [] { return double(GameSettings.TurretInput.Id == Filled(0x73)); }, 1},
    {100497, "InterfaceInput", [] { return double(GameSettings.InterfaceInput.Id == Filled(0x74)); }, 1},
    {100503, "Collections[0]", [] { return double(Collections.at(0).Symbol != 0); }, 1},
    {100528, "StartX", [] { return double(GameSettings.StartX); }, 40},
    {100532, "LegacyStableLighting", [] { return Setting(&GameSettingsRecord::LegacyStableLighting); }, 104},
    {100535, "ProcessingRadius", [] { return double(GameSettings.ProcessingRadius); }, 3000.5},
    {100537, "LegacyTurnOnMovementChange", [] { return Setting(&GameSettingsRecord::LegacyTurnOnMovementChange); }, 105},
    {100551, "InnInterface", [] { return double(GameSettings.InnInterface.Id == Filled(0x66)); }, 1},
    {100555, "Points", [] { return double(Players.at(0).Points); }, 9},
    {100569, "StartZ", [] { return double(GameSettings.StartZ); }, 42},
    {100572, "LegacyWallTileFullBlock", [] { return Setting(&GameSettingsRecord::LegacyWallTileFullBlock); }, 106},
    {100580, "LegacyBulletsFromFirearmPose",
     [] { return Setting(&GameSettingsRecord::LegacyBulletsFromFirearmPose); }, 107},
    {100581, "LegacyEffectsLightUp", [] { return Setting(&GameSettingsRecord::LegacyEffectsLightUp); }, 108},
    {100583, "LegacyRefreshActiveInterfaces",
     [] { return Setting(&GameSettingsRecord::LegacyRefreshActiveInterfaces); }, 109},
    {100625, "LegacyCollisionOnResponsibleActor",
     [] { return Setting(&GameSettingsRecord::LegacyCollisionOnResponsibleActor); }, 110},
    {100640, "LegacyPathIgnoresZ", [] { return Setting(&GameSettingsRecord::LegacyPathIgnoresZ); }, 111},
    {100643, "DefaultTeam", [] { return double(GameSettings.DefaultTeam.Id == Filled(0x75)); }, 1},
    {100643, "Teams[0].Id", [] { return double(Teams.at(0).Id == Filled(0x20)); }, 1},
    {100646, "LegacyWeaponDamageScript", [] { return Setting(&GameSettingsRecord::LegacyWeaponDamageScript); }, 112},
    {100649, "MinimumCeiling", [] { return double(GameSettings.MinimumCeiling); }, 300},
    {100650, "LegacyTypedEvents", [] { return Setting(&GameSettingsRecord::LegacyTypedEvents); }, 113},
    {100652, "GenreKey", [] { return double(GameSettings.GenreKey == "Blank"); }, 1},
    {100658, "GameIcon", [] { return double(GameSettings.GameIcon.tgPicture.size()); }, 3},
    {100659, "LegacyJumpWhenDisabled", [] { return Setting(&GameSettingsRecord::LegacyJumpWhenDisabled); }, 114},
    {100665, "Tables", [] { return double(Tables.size()); }, 0},
    {100667, "LegacyNoTouchInBlockingZones",
     [] { return Setting(&GameSettingsRecord::LegacyNoTouchInBlockingZones); }, 115},
    {100667, "StartMap.Kind", [] { return double(GameSettings.StartMap.Kind); }, -2},
    {100671, "LegacyAttackInfiniteHealth", [] { return Setting(&GameSettingsRecord::LegacyAttackInfiniteHealth); }, 116},
    {100679, "LegacyImmediateResetMap", [] { return Setting(&GameSettingsRecord::LegacyImmediateResetMap); }, 117},
    {100683, "DefaultInterface", [] { return double(GameSettings.DefaultInterface.Name == "Def"); }, 1},
    {100684, "LegacyWeaponDamageScript", [] { return Setting(&GameSettingsRecord::LegacyWeaponDamageScript); }, 112},
    {100687, "FreezeWhenInactive", [] { return Setting(&GameSettingsRecord::FreezeWhenInactive); }, 121},
    {100692, "LegacySuppressRetrieveErrors",
     [] { return Setting(&GameSettingsRecord::LegacySuppressRetrieveErrors); }, 118},
    {100693, "ConstrainMouse", [] { return Setting(&GameSettingsRecord::ConstrainMouse); }, 122},
    {100695, "LegacyMainIsFirstMember", [] { return Setting(&GameSettingsRecord::LegacyMainIsFirstMember); }, 119},
    {100698, "LegacyActorPWildcard", [] { return Setting(&GameSettingsRecord::LegacyActorPWildcard); }, 120},
    {100706, "GenreKey", [] { return double(GameSettings.GenreKey == "Base"); }, 1},
    {100707, "MinimumFramerate", [] { return double(GameSettings.MinimumFramerate); }, 20},
};

TEST_F(GameStateUpgradesTest, EachGateReadsItsNewFormAtItsOwnVersion) {
    for (const StateGate& row : stateGates) {
        SCOPED_TRACE(row.field);
        SCOPED_TRACE(row.version);
        Clear();
        StateShape shape;
        shape.version = row.version;
        const QString error = ReadError(BuildState(shape), false);
        // The trial read turns an exception into a failure of this row, so the remaining gates are
        // still tested.
        if (!error.isEmpty()) {
            ADD_FAILURE() << error.toStdString();
            continue;
        }
        // The state is read a second time from clean globals because ReadError does not check for
        // leftover bytes, whereas Read does.
        Clear();
        Read(BuildState(shape), false);
        EXPECT_EQ(row.value(), row.expected);
    }
}

}  // namespace tk
