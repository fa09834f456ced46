// The stored fields of the game state, described once (see fields.h) and
// walked by its writer, its reader and the printer.

#include "engine/formats/game_state_file.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/formats/fields.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/io/project_files.h"
#include "engine/formats/map_fields.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/music_memory.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace tk {

namespace {

// Io::Reads separates the reader from the other two walkers; these two constants separate the
// writer from the printer, where the output needs array brackets or where only a real save may
// adjust or gather values.
template <FieldWalker Io>
constexpr bool Prints = std::is_same_v<Io, FieldPrinter>;
template <FieldWalker Io>
constexpr bool Writes = std::is_same_v<Io, FieldWriter>;

// Smallest stored records, to check counts against the bytes left.
constexpr int64_t MinValueBytes = 1 + 4;  // a tagged value: its tag and at least a Long
// These sums follow the fields as they are walked. Here they are 16 bytes of identifier, 4 for the
// picture and 4 for each of three texts, which take their length even when empty: 32 in all. A
// field added to a record may raise its sum, but a sum above the true minimum would refuse good
// files.
constexpr int64_t MinStatisticBytes = 16 + 4 + 3 * 4;
constexpr int64_t MinEquipmentAreaBytes = 16 + 4 + 2 * 4 + 4;
constexpr int64_t MinInputControlBytes = 16 + 4 + 2 * 4 + 4;
constexpr int64_t MinBindingListBytes = 4;
constexpr int64_t MinBindingBytes = 2 * 4;
constexpr int64_t MinMusicEntryBytes = 16 + 3 * 4 + 1;
// The Currency takes 8 bytes; the points, the inventory's bound, the controlled member and the
// party's bound take 4 each, which makes 24 for a player with empty lists.
constexpr int64_t MinPlayerBytes = 8 + 4 + 4 + 4 + 4;
constexpr int64_t MinPlayerItemBytes = 16 + 4 + 4;
// Seven Longs, then the counts of the statistic rows and of the learnt magic: 36 bytes. The magic
// lists by level add nothing here, since they have no count of their own and a member can have no
// levels.
constexpr int64_t MinPartyMemberBytes = 7 * 4 + 4 + 4;
constexpr int64_t MinMagicBytes = 16;
constexpr int64_t MinVariableBytes = 4 + MinValueBytes;
constexpr int64_t MinSwitchBytes = 4 + 2;
constexpr int64_t MinCollectionBytes = 4 + 4;
// The name and three bounds, 16 bytes. Cells are left out because a table with a negative bound
// stores none.
constexpr int64_t MinTableBytes = 4 + 3 * 4;
constexpr int64_t MinTeamBytes = 16 + 4;
constexpr int64_t MinInputSetStateBytes = PlayerCount;

// The system scripts by index, as the reader names them.
constexpr std::array<const char*, GlobalScriptCount> GlobalScriptNames{
    "Script0", "Script1", "Script2", "Script3", "Script4", "Script5", "Script6",
    "Script7", "Script8", "Script9", "Script10", "Script11", "Script12"};

// A saved game's enabled flags of one input set.
struct InputSetState {
    std::array<uint8_t, PlayerCount> Enabled{};
    bool Stored = false;  // the reader found the set's entry
};

// count values stored one after another with no count of their own: the
// count follows from fields walked before. The printer shows one array.
template <FieldWalker Io, typename Each>
void Run(Io& io, const char* name, int64_t count, Each each) {
    if constexpr (Prints<Io>) {
        io.out.BeginArray(name);
        // Array elements have no name in the printed output, so the callback gets null here and
        // the shared name in the other walkers. A negative count makes no pass in either branch.
        for (int64_t i = 0; i < count; ++i) each(static_cast<const char*>(nullptr), i);
        io.out.EndArray();
    } else {
        for (int64_t i = 0; i < count; ++i) each(name, i);
    }
}

// The same over a list: the reader makes it anew with count elements once
// the bytes left can hold them; a writer pads a shorter list with default
// elements, so that the file keeps the shape its reader expects.
template <FieldWalker Io, typename List, typename Each>
void RunList(Io& io, const char* name, List& list, int64_t count, int64_t minBytes, Each each) {
    using T = typename std::remove_const_t<List>::value_type;
    if constexpr (Io::Reads) {
        io.place.SetField(QString::fromLatin1(name));
        // The test has to precede assign, because count comes from fields of the file and would
        // otherwise decide the size of the allocation unchecked.
        io.stream.RequireCount(count, minBytes, name);
        list.assign(size_t(count), T{});
        for (T& element : list) each(name, element);
    } else {
        const T padding{};
        Run(io, name, count, [&](const char* element, int64_t i) {
            // With a count of 3 and one element in the list, that element is written and then two
            // defaults; a list longer than count is cut at count.
            each(element, size_t(i) < list.size() ? list[size_t(i)] : padding);
        });
    }
}

template <FieldWalker Io>
void DescribeMusicList(Io& io, const char* name, Rec<Io, std::vector<MusicMemoryEntry>>& list) {
    io.List(name, "music entry", list, MinMusicEntryBytes, [&](Rec<Io, MusicMemoryEntry>& entry) {
        // After a read this local index is not used again: the identifier that arrives in soundId
        // alone decides the entry's index.
        int32_t sound = entry.SoundIndex;
        UniqueId soundId = UniqueIdNone;
        io.Reference("SoundId", ResourceList::Sounds, 0, sound, soundId);
        if constexpr (Io::Reads) {
            // The entry keeps no identifier: its sound is looked up at once.
            const int32_t found = FindInList(ResourceList::Sounds, 0, soundId);
            // An entry whose sound is not found stays in the list with index -1, so the entries
            // after it keep their positions.
            entry.SoundIndex = found >= 0 ? found : -1;
        }
        io.Single("Volume", entry.Volume);
        io.Single("Frequency", entry.Frequency);
        io.Long("Position", entry.Position);
        io.Byte("Loop", entry.Loop);
    });
}

// Walks the whole state. Describe calls the sections in file order, and later ones lean on earlier
// ones: the party tables take their number of rows from Statistics, so the players cannot be read
// first. The values themselves live in the global records and lists, which the reader fills as it
// goes; the walk holds just the walker, the upgrade switch and the reader's allowance.
template <FieldWalker Io>
class GameStateWalk {
public:
    GameStateWalk(Io& io, bool skipUpgrades) : io(io), skipUpgrades_(skipUpgrades) {
        // Twice the size of the stream's buffer plus 65536: a state of 100000 bytes may claim
        // 265536 bytes of padded tables. Allow draws on this sum.
        if constexpr (Io::Reads) allowance_ = 2 * int64_t(io.stream.buffer.size()) + 65536;
    }

    void Describe() {
        int32_t version = FormatVersion;
        io.Long("Version", version);
        if constexpr (Io::Reads) {
            // A newer state cannot be told apart from damage: refuse it.
            if (version < OldestGameStateVersion || version > FormatVersion)
                io.stream.Fail(QStringLiteral("the game state is of version %1, which this reader does not read (it "
                                              "reads versions %2 to %3).")
                                   .arg(version)
                                   .arg(OldestGameStateVersion)
                                   .arg(FormatVersion));
            // The version checks of the later fields need the state's own version, so it is put in
            // the form before the first of them.
            io.form.Version = version;
        }
        // A saved game holds session values in the place of the settings and adds the input set
        // flags at the end. The sections between are common to both forms, with small differences
        // inside them.
        if (io.Saved()) {
            DescribeSessionValues();
        } else {
            DescribeSettings();
        }
        if constexpr (Io::Reads) {
            // Only a game-state file: a saved game's state upgrades nothing.
            if (!skipUpgrades_ && !io.Saved() && io.form.Context.UpgradeProject != nullptr)
                io.form.Context.UpgradeProject(version);
        }
        DescribeStatistics();
        DescribeEquipmentAreas();
        DescribeInputControls();
        DescribeGlobalScripts();
        DescribePlayers();
        DescribeScriptValues();
        DescribeTeams();
        if (io.Saved()) DescribeInputSetStates();
    }

private:
    // A reader walks a file beside the state with a walk of its own.
    template <FieldWalker>
    friend class GameStateWalk;

    // Const for the writer and the printer, which leave the state alone, and changeable for the
    // reader.
    template <typename T>
    using R = Rec<Io, T>;

    // Maps and interfaces are stored by the name the reference holds: in the
    // editor, which writes this form, a resolved index counts in its own
    // lists of map and interface files, not in Maps.
    void MapByName(const char* name, R<MapReference>& reference) {
        if constexpr (Io::Reads) {
            io.MapName(name, reference);
        } else {
            io.Text(name, reference.Name);
        }
    }

    bool Playing() const { return io.form.Playing(); }
    bool InEditor() const { return !Playing(); }
    // Guards the steps that copy template files into the project. With skipUpgrades_ set the
    // editor makes no such copies, but older values are still converted in memory.
    bool Upgrades() const { return InEditor() && !skipUpgrades_; }

    template <typename T, typename V>
    void FlagFrom(const char* name, T& field, int32_t version, const V& older) {
        // The field is walked only when the version has it. Otherwise no byte is consumed, and the
        // older value, turned into a flag, stands in for it.
        if (io.From(version)) {
            io.Integer(name, field);
        } else {
            io.Default(field, Flag(older));
        }
    }
    // An Integer stored only from first to last, read and dropped.
    void RetiredInteger(const char* name, int32_t first, int32_t last) {
        if constexpr (Io::Reads) {
            // Both ends of the range are inclusive. The two bytes have to be passed over at
            // exactly this place in the order, or the fields after them would be read two bytes
            // too early.
            if (io.Version() >= first && io.Version() <= last) io.Skip(name, 2);
        }
    }
    // A count stored before elements of size bytes that nothing reads.
    void SkipCounted(const char* name, int64_t size) {
        if constexpr (Io::Reads) {
            int32_t upperBound = 0;
            io.Long(name, upperBound);
            if (upperBound < -1) io.stream.Fail(QStringLiteral("the upper bound %1 is below -1.").arg(upperBound));
            // Bound -1 is an empty list and skips nothing; bound 4 with elements of 8 bytes skips
            // 40. The count is checked against the bytes left before the product is used, and it
            // is widened first so that the largest bound does not overflow.
            io.stream.RequireCount(int64_t(upperBound) + 1, size, name);
            io.Skip(name, (int64_t(upperBound) + 1) * size);
        }
    }
    // Raised where a play session meets a state that only the editor converts.
    [[noreturn]] static void TooNew() { Fail(StateTooNewText); }

    // Before names were stored, maps and interfaces were stored by
    // identifier (stored false: not even that, the identifier is given).
    void MapById(const char* name, R<MapReference>& reference, bool stored, const UniqueId& given) {
        if constexpr (Io::Reads) {
            reference.Kind = -4;
            // The record can still hold the name of an earlier reference. Clearing it leaves the
            // identifier as the one thing that describes the map.
            reference.Name.clear();
            if (stored) {
                io.Id(name, reference.Id);
            } else {
                reference.Id = given;
            }
        }
    }
    void ReferenceFrom(const char* name, ResourceList list, R<Reference>& reference, int32_t version,
                       uint8_t filled, int32_t olderIndex = -2) {
        if (io.From(version)) {
            io.Reference(name, list, 0, reference.Index, reference.Id);
        } else {
            io.Default(reference, Reference{olderIndex, FilledUniqueId(filled)});
        }
    }

    static QString RenamedGenre(const QString& key) {
        if (key == u"Base General Action Pro") return QStringLiteral("RPG Pro");
        if (key == u"Base General Action Indie") return QStringLiteral("RPG Indie");
        if (key == u"Base General Platformer") return QStringLiteral("Platformer");
        if (key == u"Base") return QStringLiteral("Blank");
        return key;
    }

    // The calls follow the order of the bytes, which is not the order of the versions:
    // FreezeWhenInactive, from 100687, comes after LegacyActorPWildcard, from 100698. Sorting
    // them, or adding a new field at a tidier place, would shift everything behind it.
    void DescribeSettings() {
        R<GameSettingsRecord>& s = GameSettings;
        io.Record("GameSettings", [&] {
            if (io.From(100652)) {
                io.Text("GenreKey", s.GenreKey);
                // States 100652 to 100705 spell the key the earlier way, so it is read first and
                // then translated in place: "Base" becomes "Blank". A key that is not among the
                // renamed ones passes through unchanged.
                if (!io.From(100706)) io.Default(s.GenreKey, RenamedGenre(s.GenreKey));
            } else {
                io.Default(s.GenreKey, QStringLiteral("RPG Indie"));
            }
            FlagFrom("MarkActionTargets", s.MarkActionTargets, 100363, -1);
            RetiredInteger("RetiredFlag", 100363, 100468);
            FlagFrom("ShowFloatingNumbers", s.ShowFloatingNumbers, 100363, -1);
            FlagFrom("DrawShadows", s.DrawShadows, 100376, -1);
            FlagFrom("LegacyStableLighting", s.LegacyStableLighting, 100532, -1);
            FlagFrom("LegacyTurnOnMovementChange", s.LegacyTurnOnMovementChange, 100537, -1);
            // The default can depend on a second version. A state of 100560 gets -1 here, one of
            // 100565 gets 0, and from 100572 the file decides. LegacyPathIgnoresZ works the same
            // way with 100568 and 100640.
            FlagFrom("LegacyWallTileFullBlock", s.LegacyWallTileFullBlock, 100572, io.From(100563) ? 0 : -1);
            // Older states leave this one as the record holds it.
            if (io.From(100580)) io.Integer("LegacyBulletsFromFirearmPose", s.LegacyBulletsFromFirearmPose);
            FlagFrom("LegacyEffectsLightUp", s.LegacyEffectsLightUp, 100581, -1);
            FlagFrom("LegacyRefreshActiveInterfaces", s.LegacyRefreshActiveInterfaces, 100583, -1);
            FlagFrom("LegacyCollisionOnResponsibleActor", s.LegacyCollisionOnResponsibleActor, 100625, -1);
            FlagFrom("LegacyPathIgnoresZ", s.LegacyPathIgnoresZ, 100640, io.From(100568) ? 0 : -1);
            RetiredInteger("RetiredFlag", 100641, 100683);
            FlagFrom("LegacyWeaponDamageScript", s.LegacyWeaponDamageScript, 100646, -1);
            FlagFrom("LegacyTypedEvents", s.LegacyTypedEvents, 100650, -1);
            FlagFrom("LegacyJumpWhenDisabled", s.LegacyJumpWhenDisabled, 100659, 0);
            FlagFrom("LegacyNoTouchInBlockingZones", s.LegacyNoTouchInBlockingZones, 100667, 0);
            FlagFrom("LegacyAttackInfiniteHealth", s.LegacyAttackInfiniteHealth, 100671, 0);
            FlagFrom("LegacyImmediateResetMap", s.LegacyImmediateResetMap, 100679, 0);
            FlagFrom("LegacySuppressRetrieveErrors", s.LegacySuppressRetrieveErrors, 100692, -1);
            FlagFrom("LegacyMainIsFirstMember", s.LegacyMainIsFirstMember, 100695, 0);
            FlagFrom("LegacyActorPWildcard", s.LegacyActorPWildcard, 100698, -1);
            FlagFrom("FreezeWhenInactive", s.FreezeWhenInactive, 100687, -1);
            FlagFrom("ConstrainMouse", s.ConstrainMouse, 100693, 0);
            if (io.From(100535)) {
                io.Single("ProcessingRadius", s.ProcessingRadius);
            } else {
                io.Default(s.ProcessingRadius, 2048.0f);
            }
            if (io.From(100649)) {
                io.Long("MinimumCeiling", s.MinimumCeiling);
            } else {
                io.Default(s.MinimumCeiling, 256);
            }
            if (io.From(100707)) {
                io.Long("MinimumFramerate", s.MinimumFramerate);
            } else {
                io.Default(s.MinimumFramerate, 10);
            }
            if (io.From(100377)) {
                // No count is stored in front of the colors, so StyleColorCount is part of the
                // format: another value would move every field that follows.
                Run(io, "StyleColors", StyleColorCount,
                    [&](const char* name, int64_t i) { io.Long(name, s.StyleColors[size_t(i)]); });
            } else {
                io.Default(s.StyleColors, GameSettingsRecord{}.StyleColors);
            }
            if (io.From(100667)) {
                MapByName("StartMap", s.StartMap);
            } else {
                // States 100528 to 100666 store an identifier for the start map. Older ones store
                // nothing, and the reference gets UniqueIdNone without a byte being read.
                MapById("StartMap", s.StartMap, io.From(100528), UniqueIdNone);
            }
            if (io.From(100528)) {
                io.Long("StartX", s.StartX);
                io.Long("StartY", s.StartY);
            } else {
                io.Default(s.StartX, 16);
                io.Default(s.StartY, 16);
            }
            if (io.From(100569)) {
                io.Long("StartZ", s.StartZ);
            } else {
                io.Default(s.StartZ, 0);
            }
            // The order of this table is the order in the file, and an entry's position also picks
            // its version gate and its default identifier below, so entries must not be
            // rearranged.
            const std::array<std::pair<const char*, R<MapReference>*>, 7> interfaces{{
                {"HudInterface", &s.HudInterface},
                {"LoadingInterface", &s.LoadingInterface},
                {"CharacterHudInterface", &s.CharacterHudInterface},
                {"VehicleHudInterface", &s.VehicleHudInterface},
                {"MessageBoxInterface", &s.MessageBoxInterface},
                {"ShopInterface", &s.ShopInterface},
                {"InnInterface", &s.InnInterface},
            }};
            for (size_t i = 0; i < interfaces.size(); ++i) {
                const auto& [name, reference] = interfaces[i];
                if (io.From(100667)) {
                    MapByName(name, *reference);
                } else {
                    // The first four interfaces have stored identifiers from 100469, the last
                    // three from 100551. A state of 100500 therefore reads four and gives the
                    // message box, the shop and the inn the identifiers filled with 5, 6 and 7.
                    MapById(name, *reference, io.From(i < 4 ? 100469 : 100551), FilledUniqueId(uint8_t(i + 1)));
                }
            }
            if (io.From(100675)) {
                MapByName("DefaultInterface", s.DefaultInterface);
            }
            if constexpr (Io::Reads) {
                // States 100675 to 100682 stored a name nothing used.
                const bool unused = io.From(100675) && !io.From(100683);
                if (unused && Playing()) TooNew();
                if (!io.From(100683)) s.DefaultInterface = {-2, QStringLiteral("Full Screen"), UniqueIdNone};
                if (unused) StateUpgraded = true;
            }
            ReferenceFrom("GameInput", ResourceList::InputSets, s.GameInput, 100495, 1);
            ReferenceFrom("VehicleInput", ResourceList::InputSets, s.VehicleInput, 100495, 3);
            ReferenceFrom("TurretInput", ResourceList::InputSets, s.TurretInput, 100495, 4);
            if constexpr (Io::Reads) {
                // The game's first input set was its own file then.
                if (io.Version() == 100494) {
                    const std::optional<Bytes> set = FindGameFile(QStringLiteral("0.qin"));
                    if (set && set->size() >= 20) std::copy_n(set->begin() + 4, 16, s.GameInput.Id.bytes.begin());
                }
            }
            ReferenceFrom("InterfaceInput", ResourceList::InputSets, s.InterfaceInput, 100497, 2);
            // Before 100643 the default team is index 2 with the identifier filled with 3. That
            // matches DescribeTeams, which gives the team at position 2 the identifier filled with
            // 2 + 1; the two must change together.
            ReferenceFrom("DefaultTeam", ResourceList::Teams, s.DefaultTeam, 100643, 3, 2);
            // The reader replaces the size right afterwards, but the stored Long still has to be
            // consumed.
            if (io.From(100467)) io.Long("GridCellSize", s.GridCellSize);
            if constexpr (Io::Reads) {
                // Actors snap to a 16-pixel grid whatever the file says.
                s.GridCellSize = 16;
                s.GridOffset = 0;
            }
            if (io.From(100658)) io.Picture("GameIcon", s.GameIcon);
        });
    }

    void DescribeSessionValues() {
        io.Record("SessionValues", [&] {
            io.Long("PlayTime", PlayTime);
            if constexpr (Writes<Io>) {
                // The count that includes this save; SaveCount itself moves
                // once the save is committed (CountCommittedSave). A count
                // read as the largest Long stays there.
                io.Long("SaveCount", ClampedLong(int64_t(SaveCount) + 1));
            } else {
                io.Long("SaveCount", SaveCount);
            }
            io.Long("StepCount", StepCount);
            io.Byte("SaveDisabled", SaveDisabled);
            // The file keeps a byte where memory keeps a flag. Any value other than 0 reads as
            // paused.
            uint8_t paused = GamePaused ? 1 : 0;
            io.Byte("GamePaused", paused);
            if constexpr (Io::Reads) GamePaused = paused != 0;
            // The writer asks for a fresh list at the moment of saving. The reader fills
            // SavedPlayingMusic instead, and the printer shows that list.
            if constexpr (Writes<Io>) {
                std::vector<MusicMemoryEntry> playing;
                MemorizeMusic(playing);
                DescribeMusicList(io, "PlayingMusic", playing);
            } else {
                DescribeMusicList(io, "PlayingMusic", SavedPlayingMusic);
            }
            DescribeMusicList(io, "MemorizedMusic", MemorizedMusic);
            io.Byte("MusicLocked", MusicLocked);
            io.Text("FocusedInterfaceName", FocusedInterfaceName);
            // No interface has the focus until one is given it.
            if constexpr (Io::Reads) FocusedInterface = -2;
            io.Reference("CursorEffect", ResourceList::Effects, 0, CursorEffect.Index, CursorEffect.Id);
            io.Long("CursorColor", CursorColor);
            io.Single("GameSpeed", GameSpeed);
        });
    }

    void DescribeStatistics() {
        // Has to come before the players: the number of statistics sets the rows of each member's
        // table and the values of each actor.
        if (io.From(100489)) {
            StatisticsList();
        } else if constexpr (Io::Reads) {
            LegacyStatistics();
        }
    }

    void StatisticsList() {
        // Also called by a second walk over the statistics file, where the version tests answer
        // for that file and not for the state.
        io.List("Statistics", "statistic", Statistics, MinStatisticBytes, [&](R<Statistic>& statistic) {
            io.Id("Id", statistic.Id);
            io.Picture("Icon", statistic.Icon);
            io.Text("Name", statistic.Name);
            if (io.From(100492)) {
                io.Text("Title", statistic.Title);
            } else {
                // The name precedes the title in the file, so it has already been read when it
                // stands in for a title that older files lack.
                io.Default(statistic.Title, statistic.Name);
            }
            io.Text("Relationship", statistic.Relationship);
        });
    }

    // Older states keep their statistics (and, up to 100488, system scripts
    // 1 and 2) in a file of their own beside the state.
    void LegacyStatistics() {
        const QString name = QStringLiteral("STATS.qdt");
        // For a state up to 100386 the template is asked for even when the project already has a
        // statistics file.
        if (Upgrades() && (FindProjectFile(GameFolder, name).isEmpty() || io.Version() <= 100386))
            CopyEditorTemplate(QStringLiteral("Template/Base/Copy/STATS.qdt"), name);
        std::optional<Bytes> bytes = FindGameFile(name);
        // The editor goes on with an empty list, which leaves the members' tables without rows. A
        // play session asks ReadGameFile for the file instead.
        if (!bytes && InEditor()) {
            Statistics.clear();
            return;
        }
        if (!bytes) bytes = ReadGameFile(name);
        ByteStream stream(std::move(*bytes));
        FieldReader reader(stream, {FormatVersion, StoredForm::Project, io.form.Context}, name);
        int32_t version = 0;
        reader.Long("Version", version);
        if (version > FormatVersion) {
            Fail(QStringLiteral("Data file is too new for this version of Tessark.\r\nVersion Expected: %1\r\nVersion "
                                "Required: %2")
                     .arg(FormatVersion)
                     .arg(version));
        }
        // This file carries a version apart from the state's. The nested walk and the scripts
        // below must be judged by it, so it replaces the provisional FormatVersion before either
        // is read.
        reader.form.Version = version;
        GameStateWalk<FieldReader> file(reader, skipUpgrades_);
        file.StatisticsList();
        // A file from 100489 on ends with its list. An older one continues with scripts 1 and 2,
        // which states store themselves from that same version (see DescribeGlobalScripts), so
        // they are read from one place or the other.
        if (version >= 100489) return;
        reader.Script("Script1", GlobalScripts[1]);
        reader.Script("Script2", GlobalScripts[2]);
        // Script 1 of such a file is read and then dropped; it could not be passed over, because
        // script 2 comes after it.
        if (version < 100388) GlobalScripts[1] = EventScript{};
    }

    void DescribeEquipmentAreas() {
        if (io.From(100382)) {
            int32_t position = 0;
            io.List("EquipmentAreas", "equipment area", EquipmentAreas, MinEquipmentAreaBytes,
                    [&](R<EquipmentArea>& area) {
                        io.Id("Id", area.Id);
                        io.Picture("Icon", area.Icon);
                        io.Text("Name", area.Name);
                        if (io.From(100492)) {
                            io.Text("Title", area.Title);
                        } else {
                            io.Default(area.Title, area.Name);
                        }
                        if (io.From(100454)) {
                            io.Long("HoldingPoint", area.HoldingPoint);
                        } else {
                            // Position counts the areas of this list: the first two get holding
                            // points 0 and 1 and the rest get -1, as in the fixed table below.
                            io.Default(area.HoldingPoint, position < 2 ? position : -1);
                        }
                        ++position;
                    });
        } else if constexpr (Io::Reads) {
            EquipmentAreas.clear();
            const std::array<std::pair<const char*, int32_t>, 5> areas{
                {{"Weapon", 0}, {"Shield", 1}, {"Armor", -1}, {"Helmet", -1}, {"Accessory", -1}}};
            // States before 100382 store no areas, so five are made up. Their identifiers are
            // filled with 1 to 5, which leaves 6 for the magic area added below.
            for (size_t i = 0; i < areas.size(); ++i) {
                EquipmentArea area;
                area.Id = FilledUniqueId(uint8_t(i + 1));
                area.Name = area.Title = QString::fromLatin1(areas[i].first);
                area.HoldingPoint = areas[i].second;
                EquipmentAreas.push_back(std::move(area));
            }
        }
        if constexpr (Io::Reads) {
            if (!io.From(100479)) {
                // Magic became an area of its own, second in the list; it
                // takes the rest of its fields from the area it displaces.
                const size_t at = std::min<size_t>(1, EquipmentAreas.size());
                // The five fixed areas become Weapon, Magic, Shield, Armor, Helmet, Accessory. An
                // empty list gets Magic alone, built from a default area. The displaced area is
                // copied before the insertion, which can move the elements.
                EquipmentArea magic = at < EquipmentAreas.size() ? EquipmentAreas[at] : EquipmentArea{};
                magic.Name = magic.Title = QStringLiteral("Magic");
                magic.HoldingPoint = -1;
                magic.Id = FilledUniqueId(6);
                EquipmentAreas.insert(EquipmentAreas.begin() + std::ptrdiff_t(at), std::move(magic));
            }
        }
    }

    void DescribeInputControls() {
        // States 100489 and 100490 do store a list, and it has to be read to get past its bytes,
        // although the update file's list is walked into the same place right after.
        if (io.From(100489)) InputControlsList();
        if constexpr (Io::Reads) {
            if (!io.From(100491)) {
                if (Upgrades()) CopyEditorTemplate(QStringLiteral("Template/Action/Regular Game.qin"), QStringLiteral("0.qin"));
                // No template has been copied when this refuses, since Upgrades is false in a play
                // session.
                if (Playing()) TooNew();
                StateUpgraded = true;
                const QString name = QStringLiteral("update-100489.dat");
                ByteStream stream(ReadEditorFile(name));
                // The update file is read as version 100491 whatever the state's version is. Its
                // controls therefore take their titles from their names, have one binding list
                // each, and keep their kinds unmasked.
                FieldReader reader(stream, {100491, StoredForm::Project, io.form.Context}, name);
                GameStateWalk<FieldReader>(reader, skipUpgrades_).InputControlsList();
            }
            // A state before 100491 passes through here as well, so it ends with all four files,
            // 0.qin to 3.qin.
            if (!io.From(100501) && Upgrades()) {
                CopyEditorTemplate(QStringLiteral("Template/Base/Menu.qin"), QStringLiteral("1.qin"));
                CopyEditorTemplate(QStringLiteral("Template/Base/Vehicle.qin"), QStringLiteral("2.qin"));
                CopyEditorTemplate(QStringLiteral("Template/Base/Turret.qin"), QStringLiteral("3.qin"));
            }
        }
    }

    void InputControlsList() {
        io.List("InputControls", "input control", InputControls, MinInputControlBytes, [&](R<InputControl>& control) {
            io.Id("Id", control.Id);
            io.Picture("Icon", control.Icon);
            io.Text("Name", control.Name);
            if (io.From(100629)) {
                io.Text("Title", control.Title);
            } else {
                io.Default(control.Title, control.Name);
            }
            DescribeBindings(control);
        });
    }

    // The upper bound of the player lists (3), then each player's list.
    // Older states store player 0's list alone.
    void DescribeBindings(R<InputControl>& control) {
        using PlayerLists = std::vector<std::vector<ControlBinding>>;
        auto each = [&](R<std::vector<ControlBinding>>& bindings) {
            io.List("ControlBindings", "binding", bindings, MinBindingBytes, [&](R<ControlBinding>& binding) {
                io.Long("Kind", binding.Kind);
                // Higher bits of the kind once meant something else.
                if (!io.From(100491)) io.Default(binding.Kind, binding.Kind & 31);
                io.Long("Code", binding.Code);
            });
        };
        if constexpr (Io::Reads) {
            PlayerLists lists;
            if (io.From(100674)) {
                io.List("Bindings", "player", lists, MinBindingListBytes, each);
            } else {
                lists.resize(1);
                each(lists[0]);
            }
            // Lists of players beyond the four are read and dropped.
            for (size_t player = 0; player < control.Bindings.size(); ++player) {
                // Each player is assigned, even without a stored list. An older state's single
                // list goes to player 0 and the others become empty, so that no bindings from
                // before the read remain.
                control.Bindings[player] = player < lists.size() ? std::move(lists[player]) : PlayerLists::value_type{};
            }
        } else {
            // The control keeps a fixed number of players, while the file form is a counted list,
            // so the lists are copied into one for the walk.
            const PlayerLists lists(control.Bindings.begin(), control.Bindings.end());
            io.List("Bindings", "player", lists, MinBindingListBytes, each);
        }
    }

    void SetParameters(size_t script, std::initializer_list<const char*> names) {
        std::vector<ScriptVariable>& parameters = GlobalScripts[script].Parameters;
        // Parameters that came with the script are dropped, so that the names and their order
        // follow from the call alone.
        parameters.clear();
        for (const char* name : names) {
            ScriptVariable parameter;
            parameter.Symbol = InternSymbol(QString::fromLatin1(name));
            parameters.push_back(std::move(parameter));
        }
    }

    void StoredScript(size_t index) { io.Script(GlobalScriptNames[index], GlobalScripts[index]); }

    // Scripts a state stores from gate on. Older states take them from the
    // update file of the gate beside the editor (a script the state does not
    // hold is left alone when the designer has built it); a play session
    // cannot upgrade them.
    void CheckGameStateVersion(int32_t gate, bool fromState, std::initializer_list<size_t> scripts) {
        if (io.From(gate)) {
            // When fromState is false another call has already walked the scripts, as happens with
            // script 5. The gate then only tells whether the content needs replacing.
            if (fromState)
                for (size_t index : scripts) StoredScript(index);
            return;
        }
        if constexpr (Io::Reads) {
            // This comes before the look at the designer's script, so a session refuses the state
            // even when the editor would keep the script as it is.
            if (Playing()) TooNew();
            if (!fromState) {
                // Only the first script of the list is examined. One that is shown as text, or has
                // three or more nodes in its first cluster, is kept; one with two nodes or fewer,
                // or without clusters, is replaced.
                const EventScript& first = GlobalScripts[*scripts.begin()];
                if (!first.NodeClusters.empty() &&
                    (first.NodeClusters[0].ShownAsText || first.NodeClusters[0].Nodes.size() > 2))
                    return;
            }
            StateUpgraded = true;
            const QString name = QStringLiteral("update-%1.dat").arg(gate);
            ByteStream stream(ReadEditorFile(name));
            // Gate 100548 reads update-100548.dat. The file is read as the current version, not
            // the state's, and holds the scripts in the order of the list given.
            FieldReader reader(stream, {FormatVersion, StoredForm::Project, io.form.Context}, name);
            for (size_t index : scripts) reader.Script(GlobalScriptNames[index], GlobalScripts[index]);
        }
    }

    void EmptyScripts(std::initializer_list<size_t> scripts) {
        if constexpr (Io::Reads) {
            // Depends on the host program: under any host but the editor the scripts keep what
            // they held.
            if (io.form.Context.Host == HostProgram::Editor)
                for (size_t index : scripts) GlobalScripts[index] = EventScript{};
        }
    }

    void DescribeGlobalScripts() {
        io.Record("GlobalScripts", [&] {
            StoredScript(0);
            // From 100627 only script 8 is stored at this place, and 6 and 7 are left untouched.
            // States 100396 to 100626 store 6, 7 and 8 in that order, and still older ones take
            // all three from the update file.
            if (io.From(100627)) {
                StoredScript(8);
            } else {
                CheckGameStateVersion(100396, true, {6, 7, 8});
            }
            // Script 0 is stored in each version, so it is read first and emptied only afterwards.
            if (!io.From(100340)) EmptyScripts({0});
            if (io.From(100409)) {
                // Scripts 3 and 4 are stored only in states 100409 to 100623. They are still read
                // there because script 5 follows them.
                if (!io.From(100624)) {
                    StoredScript(3);
                    StoredScript(4);
                }
                StoredScript(5);
            } else {
                EmptyScripts({3, 4, 5});
            }
            // Must follow the lines that read or empty script 5, because it inspects what they
            // left: one the designer built survives, and an emptied one is taken from the update
            // file.
            CheckGameStateVersion(100561, false, {5});
            if (io.From(100489)) {
                StoredScript(1);
                StoredScript(2);
            }
            CheckGameStateVersion(100548, true, {9});
            CheckGameStateVersion(100549, true, {10});
            CheckGameStateVersion(100560, true, {11, 12});
        });
        // Done after the record, so that no script read above can overwrite these lists.
        if constexpr (Io::Reads) {
            // The world fills these by position before it runs the scripts.
            SetParameters(5, {"partyMember", "previousLevel", "learntMagic"});
            SetParameters(10, {"treasureChest", "itemName", "itemCount", "ammoName", "ammoCount", "money", "experience",
                               "points"});
            SetParameters(11, {"code", "relateDoor"});
            SetParameters(12, {"relateDoor", "relateVehicle"});
        }
    }

    template <typename List>
    void DescribeMagic(const char* name, List& magic) {
        // The entries have the inventory's type, but only the item reference is stored; count and
        // ammunition are not part of a magic entry in the file.
        io.List(name, "magic", magic, MinMagicBytes, [&](R<InventoryEntry>& entry) {
            io.Reference("ItemId", ResourceList::Items, 0, entry.ItemIndex, entry.ItemId);
        });
    }

    void DescribePlayers() {
        if constexpr (Io::Reads) {
            // A game-state file brings its members' actors along, so the global map starts empty
            // and grows with the members. A saved game's player records contain no actors, so
            // those on the map must stay.
            if (!io.Saved()) Maps[-1].Actors.clear();
        }
        int32_t playerIndex = 0;
        io.List("Players", "player", Players, MinPlayerBytes, [&](R<Player>& player) {
            io.Currency("Money", player.Money);
            if (io.From(100555)) {
                io.Long("Points", player.Points);
            } else {
                io.Default(player.Points, 0);
            }
            if (io.From(100362)) {
                io.List("Inventory", "inventory entry", player.Inventory, MinPlayerItemBytes,
                        [&](R<InventoryEntry>& entry) {
                            io.Reference("ItemId", ResourceList::Items, 0, entry.ItemIndex, entry.ItemId);
                            io.Long("Count", entry.Count);
                            if (io.From(100492)) io.Long("LoadedAmmo", entry.LoadedAmmo);
                        });
            } else {
                // Before 100362 an inventory entry was 8 bytes that are not taken over; they are
                // skipped so that the party behind them is found.
                SkipCounted("Inventory", 8);
            }
            if (io.From(100394)) {
                io.Long("ControlledMember", player.ControlledMember);
            } else {
                io.Default(player.ControlledMember, 0);
            }
            size_t position = 0;
            io.List("Party", "party member", player.Party, MinPartyMemberBytes,
                    [&](R<PartyMemberRecord>& member) { DescribePartyMember(member, playerIndex, position++); });
            if (io.Saved()) io.Long("MapIndex", player.MapIndex);
            ++playerIndex;
        });
        if constexpr (Io::Reads) {
            // Waits until the whole list has been read, because it moves members between players
            // and can lengthen Players, which must not happen while that list is being walked.
            if (!io.Saved() && Playing() && !WorldFrozen) DistributeParty();
            if (io.Saved() && !io.From(100423)) io.Skip("Retired", 4);
        }
    }

    // A member's tables cover every current statistic and level: a value
    // they lack is stored as 0 and a missing magic list as empty.
    void DescribePartyMember(R<PartyMemberRecord>& member, int32_t playerIndex, size_t position) {
        io.Long("ActorIndex", member.ActorIndex);
        QString oldName;  // the member's name before its actor's title held it
        if constexpr (Io::Reads) {
            // Two blocks of old fields precede the level: 8 bytes before 100368, then the member's
            // name before 100639. The name is kept in a local until StartMember puts it in the
            // actor's title.
            if (!io.From(100368)) io.Skip("Retired", 8);
            if (!io.From(100639)) io.Text("MemberName", oldName);
        }
        io.Long("Level", member.Level);
        io.Long("StartLevel", member.StartLevel);
        if (io.From(100368)) {
            io.Long("LastLevel", member.LastLevel);
            io.Long("Experience", member.Experience);
            io.Long("FirstLevelExperience", member.FirstLevelExperience);
            io.Long("ExperienceProgression", member.ExperienceProgression);
        } else {
            io.Default(member.LastLevel, 1);
            io.Default(member.FirstLevelExperience, 4);
            io.Default(member.ExperienceProgression, 677);
        }
        // Both ends count: levels 1 to 50 make 50. The difference is taken in 64 bits so that
        // extreme Longs cannot overflow, and a last level below the start gives 0, not a negative
        // size.
        const int64_t levels = std::max<int64_t>(0, int64_t(member.LastLevel) - member.StartLevel + 1);
        const size_t statistics = Statistics.size();
        // Claimed before the tables exist, because the resize below makes a row for each statistic
        // whether or not the file had one. With 50 levels a row costs 200 bytes of values plus its
        // vector.
        if constexpr (Io::Reads)
            Allow(int64_t(statistics) * (int64_t(sizeof(std::vector<int32_t>)) + 4 * levels), "the statistic tables");
        if (io.From(100368)) {
            io.EntriesById("StatisticProgression", "statistic row", ResourceList::Statistics,
                           member.StatisticProgression, 4 * levels, [&](R<std::vector<int32_t>>& row) {
                               RunList(io, "Levels", row, levels, 4,
                                       [&](const char* name, auto& value) { io.Long(name, value); });
                           });
        }
        if constexpr (Io::Reads) {
            if (!io.From(100368)) {
                member.StatisticProgression.clear();
                io.Skip("Retired", 160);
            }
            // After these two lines the table has a row for each statistic and a value for each
            // level. StartMember relies on that when it takes the first value of each row.
            member.StatisticProgression.resize(statistics);
            for (std::vector<int32_t>& row : member.StatisticProgression) row.resize(size_t(levels), 0);
            if (!io.From(100382)) io.Skip("Retired", 24);
        }
        if (io.From(100475)) {
            RunList(io, "LevelMagic", member.LevelMagic, levels, 4,
                    [&](const char* name, auto& magic) { DescribeMagic(name, magic); });
        } else if constexpr (Io::Reads) {
            // This state stores no magic by level, so the bytes left say nothing about the number
            // of lists; the allowance limits it instead.
            Allow(levels * int64_t(sizeof(std::vector<InventoryEntry>)), "the magic lists");
            member.LevelMagic.assign(size_t(levels), {});
        }
        if (io.From(100477)) {
            DescribeMagic("LearntMagic", member.LearntMagic);
        } else if constexpr (Io::Reads) {
            SkipCounted("LearntMagic", 4);
            member.LearntMagic.clear();
        }
        // A saved game's member ends here. The starting player and the actor belong to the
        // game-state file alone, and StartMember must not reset a game in progress.
        if (io.Saved()) return;

        if (io.From(100681)) io.Long("PlayerNumber", member.PlayerNumber);
        if constexpr (Io::Reads) {
            // DistributeParty uses this number as an index into the players.
            if (member.PlayerNumber < 0 || member.PlayerNumber >= PlayerCount)
                io.stream.Fail(QStringLiteral("the member starts with player %1, which is not one of players 0 to %2.")
                                   .arg(member.PlayerNumber)
                                   .arg(PlayerCount - 1));
        }
        // Member k's actor is actor k of the global map.
        R<std::vector<Actor>>& actors = Maps[-1].Actors;
        if constexpr (Io::Reads) {
            if (actors.size() <= position) actors.resize(position + 1);
            // Starts from a default actor, so fields that an older state lacks do not keep values
            // from an actor read or held earlier.
            actors[position] = Actor{};
        } else if (position >= actors.size()) {
            Fail(QStringLiteral("Party member %1 has no actor on the global map.").arg(position));
        }
        io.Record("Actor", [&] { DescribeActor(io, actors[position]); });
        // Comes after the actor has been read, because it replaces some of the values just read
        // with those a new game begins with.
        if constexpr (Io::Reads) StartMember(member, actors[position], playerIndex, position, levels, oldName);
    }

    // What a member and its actor start a game with.
    void StartMember(PartyMemberRecord& member, Actor& actor, int32_t playerIndex, size_t position, int64_t levels,
                     const QString& oldName) {
        // The stored index is overridden by the member's position, the same one under which its
        // actor was placed.
        member.ActorIndex = int32_t(position);
        if (!io.From(100680)) actor.Name = QStringLiteral("Character P%1").arg(position);
        actor.PlayerIndex = playerIndex;
        actor.PartySlot = int32_t(position);
        // No area holds an item when a game begins.
        for (EquipmentSlot& slot : actor.Equipment) slot.ItemIndex = -1;
        if (!io.From(100352)) actor.TeamIndex = 0;
        if (!io.From(100639)) actor.Title = oldName;
        // Without levels the rows and the magic lists are empty, and the first elements used below
        // would not exist.
        if (levels == 0) return;
        const size_t statistics = Statistics.size();
        Allow(int64_t(statistics) * int64_t(sizeof(StatisticValue)), "the actor's statistics");
        if (actor.StatisticValues.size() < statistics) actor.StatisticValues.resize(statistics);
        if (!io.From(100368)) {
            // The first two statistics' maximum then was the first level's.
            for (size_t k = 0; k < 2 && k < statistics; ++k) {
                // The order of the two lines matters. A stored current value of 80 and maximum of
                // 100 make 100 the first level's value and 80 the actor's maximum; swapped, the
                // 100 would be lost.
                member.StatisticProgression[k][0] = actor.StatisticValues[k].Maximum;
                actor.StatisticValues[k].Maximum = actor.StatisticValues[k].Current;
            }
        } else {
            // The values and the magic of the member's first level.
            for (size_t k = 0; k < statistics; ++k) {
                actor.StatisticValues[k].Maximum = member.StatisticProgression[k][0];
                actor.StatisticValues[k].Current = member.StatisticProgression[k][0];
            }
        }
        // Replaces the learnt magic read from the file, so that a new game starts with what the
        // first level teaches.
        member.LearntMagic = member.LevelMagic[0];
    }

    // A play session gives each member to the player it starts with, and
    // lets every member follow the nearest earlier one that exists.
    void DistributeParty() {
        std::vector<Actor>& actors = Maps[-1].Actors;
        // Gives null for a member whose index lies outside the global map. Such a member is still
        // moved between parties, but there is no actor to update.
        auto actorOf = [&](const PartyMemberRecord& member) -> Actor* {
            return member.ActorIndex >= 0 && size_t(member.ActorIndex) < actors.size() ? &actors[size_t(member.ActorIndex)]
                                                                                       : nullptr;
        };
        // The count is fixed before the loop, so players added below are not visited. They need no
        // visit, since they receive only members that start with them.
        const size_t playerCount = Players.size();
        for (size_t i = 0; i < playerCount; ++i) {
            // Runs backwards, so that removing a member leaves those still to be visited in place.
            // Members bound for the same player are thus appended last first: of members 1 and 2,
            // member 2 arrives before member 1.
            for (size_t j = Players[i].Party.size(); j-- > 0;) {
                const int32_t p = Players[i].Party[j].PlayerNumber;
                if (p == int32_t(i)) continue;
                if (p < 0 || p >= PlayerCount) {
                    io.stream.Fail(QStringLiteral("party member %1 of player %2 starts with player %3, which is not "
                                                  "one of players 0 to %4.")
                                       .arg(j)
                                       .arg(i)
                                       .arg(p)
                                       .arg(PlayerCount - 1));
                }
                // Growing the list can move the players in memory, so references to the two
                // parties are taken only after it.
                if (Players.size() <= size_t(p)) Players.resize(size_t(p) + 1);
                PartyMemberRecord moved = Players[i].Party[j];
                std::vector<PartyMemberRecord>& party = Players[size_t(p)].Party;
                party.push_back(std::move(moved));
                if (Actor* actor = actorOf(party.back())) {
                    actor->PlayerIndex = p;
                    actor->PartySlot = int32_t(party.size() - 1);
                }
                std::vector<PartyMemberRecord>& left = Players[i].Party;
                left.erase(left.begin() + std::ptrdiff_t(j));
                // The members behind the gap have moved up by one, and their actors' slots have to
                // match their new positions.
                for (size_t k = j; k < left.size(); ++k) {
                    if (Actor* actor = actorOf(left[k])) actor->PartySlot = int32_t(k);
                }
            }
        }
        for (Player& player : Players) {
            int32_t leader = -1;
            for (size_t j = 0; j < player.Party.size(); ++j) {
                PartyMemberRecord& member = player.Party[j];
                Actor* actor = actorOf(member);
                if (actor == nullptr) continue;
                // For members A, B and C where B does not exist, B and C both follow A. The first
                // existing member becomes the controlled one and follows nobody; when none exists,
                // the controlled member stays as read.
                if (leader >= 0) {
                    actor->AutoMoveStyle = 65539;
                    actor->AIFlags = 1;
                    actor->FollowActor = leader;
                }
                if (actor->NonExistent == 0) {
                    if (leader < 0) player.ControlledMember = int32_t(j);
                    leader = member.ActorIndex;
                }
            }
        }
    }

    // A symbol stored by its text; the reader names the record by it.
    void NamedSymbol(R<int32_t>& symbol) {
        io.Symbol("Symbol", symbol);
        if constexpr (Io::Reads) {
            if (!io.place.Records.empty()) io.place.Records.back().Name = SymbolName(symbol);
        }
    }

    // The cells a table's bounds call for, refused when the bytes left
    // cannot hold them (checked factor by factor, so nothing overflows).
    int64_t StoredCellCount(const std::array<int32_t, 3>& bounds) {
        for (int32_t bound : bounds)
            if (bound < 0) return 0;
        // A cell needs at least 5 bytes, so 250 bytes left allow 50 cells. Bounds 9, 4 and 0 call
        // for 10 x 5 x 1 = 50 and just pass.
        const int64_t most = std::max<int64_t>(io.stream.remaining(), 0) / MinValueBytes;
        int64_t cells = 1;
        for (int32_t bound : bounds) {
            cells *= int64_t(bound) + 1;
            if (cells > most)
                io.stream.Fail(QStringLiteral("table bounds %1, %2, %3 call for more cells than the bytes left hold.")
                                   .arg(bounds[0])
                                   .arg(bounds[1])
                                   .arg(bounds[2]));
        }
        return cells;
    }

    void DescribeScriptValues() {
        io.List("GlobalVariables", "variable", GlobalVariables, MinVariableBytes, [&](R<ScriptVariable>& variable) {
            NamedSymbol(variable.Symbol);
            if (io.From(100406)) {
                io.Value("Value", variable.Value);
            } else if constexpr (Io::Reads) {
                // Values were texts then; numbers among them were numbers.
                QString text;
                io.Text("Value", text);
                variable.Value = Variant(text);
                if (IsStrictNumber(variable.Value)) variable.Value = Variant(ToNumber(variable.Value));
            }
            // States before 100481 start each variable at 0. The stored value is read above
            // nonetheless, since the next variable follows it; a saved game keeps its values.
            if (!io.Saved() && !io.From(100481)) io.Default(variable.Value, Variant(int32_t(0)));
        });
        if (io.From(100351)) {
            io.List("Switches", "switch", Switches, MinSwitchBytes, [&](R<Switch>& entry) {
                NamedSymbol(entry.Symbol);
                io.Integer("Value", entry.Value);
            });
        } else {
            // A state without switches gets eleven default ones, not an empty list.
            io.Default(Switches, std::vector<Switch>(11));
        }
        if (io.From(100503)) {
            io.List("Collections", "collection", Collections, MinCollectionBytes, [&](R<Collection>& collection) {
                NamedSymbol(collection.Symbol);
                io.List("Elements", "element", collection.Elements, MinValueBytes,
                        [&](R<Variant>& element) { io.Value("Value", element); });
            });
        } else {
            io.Default(Collections, std::vector<Collection>(1));
        }
        // The tables are the last section of this method, which is what makes the early return
        // possible: a section added behind them would be passed over for older states.
        if (!io.From(100665)) {
            io.Default(Tables, std::vector<Table>{});
            return;
        }
        io.List("Tables", "table", Tables, MinTableBytes, [&](R<Table>& table) {
            NamedSymbol(table.Symbol);
            Run(io, "Bounds", 3, [&](const char* name, int64_t i) { io.Long(name, table.Bounds[size_t(i)]); });
            int64_t cells = 0;
            if constexpr (Io::Reads) {
                cells = StoredCellCount(table.Bounds);
            } else {
                cells = table.CellCount();
                // RunList would pad or cut the cells without a word, and the file would then hold
                // a different table. One with 49 cells for bounds that call for 50 is refused
                // before its cells are written.
                if (int64_t(table.Cells.size()) != cells) {
                    Fail(QStringLiteral("Table \"%1\" holds %2 cells for its bounds of %3.")
                             .arg(SymbolName(table.Symbol))
                             .arg(table.Cells.size())
                             .arg(cells));
                }
            }
            // First index outermost, third innermost.
            RunList(io, "Cells", table.Cells, cells, MinValueBytes,
                    [&](const char* name, auto& cell) { io.Value(name, cell); });
        });
    }

    // Every team stores one relation per team; a relation it lacks is neutral.
    void DescribeTeams() {
        int32_t position = 0;
        io.List("Teams", "team", Teams, MinTeamBytes, [&](R<Team>& team) {
            if (io.From(100643)) {
                io.Id("Id", team.Id);
            } else {
                // The first team gets the identifier filled with 1, the second 2 and so on; the
                // default team of older settings counts on this.
                io.Default(team.Id, FilledUniqueId(uint8_t(position + 1)));
            }
            ++position;
            io.Text("Name", team.Name);
            // The number of relations is not stored but taken from Teams inside its own list, so
            // that list must have its full length before its first team is walked. Three teams
            // store three relations each, 12 bytes per team.
            RunList(io, "Relations", team.Relations, int64_t(Teams.size()), 4,
                    [&](const char* name, auto& relation) { io.Long(name, relation); });
        });
    }

    // One entry per input set, matched by identifier when read back.
    void DescribeInputSetStates() {
        std::vector<InputSetState> states;
        if constexpr (!Io::Reads) {
            // States go in the order of the input sets, so that an entry's position here and in
            // InputSets means the same set.
            for (const InputSet& set : InputSets) states.push_back({set.Enabled, true});
        }
        io.EntriesById("InputSets", "input set", ResourceList::InputSets, states, MinInputSetStateBytes,
                       [&](R<InputSetState>& state) {
                           io.ByteArray("Enabled", state.Enabled);
                           if constexpr (Io::Reads) state.Stored = true;
                       });
        if constexpr (Io::Reads) {
            for (size_t i = 0; i < states.size() && i < InputSets.size(); ++i) {
                // A set that had no entry in the saved game keeps the flags it has, in place of
                // the default ones in its unfilled state.
                if (states[i].Stored) InputSets[i].Enabled = states[i].Enabled;
            }
        }
    }

    // The reader allocates tables the file does not fully store (padding to
    // the current statistics and levels) only within a bound set by the
    // file's size, so that a few crafted bytes cannot claim gigabytes.
    void Allow(int64_t bytes, const char* what) {
        // One sum serves the whole walk and is never refilled. With 100000 bytes allowed, a first
        // claim of 60000 passes and leaves 40000, so a second of 60000 fails. That keeps many
        // members with moderate tables within the bound as well.
        if (bytes > allowance_)
            io.stream.Fail(QStringLiteral("%1 call for %2 bytes, far more than the state holds.")
                               .arg(QLatin1String(what))
                               .arg(bytes));
        allowance_ -= bytes;
    }

    Io& io;
    bool skipUpgrades_ = false;
    // Used by the reader alone; it stays 0 in the other walkers, which make no claims.
    int64_t allowance_ = 0;
};

}  // namespace

template <FieldWalker Io>
void DescribeGameState(Io& io, bool skipUpgrades) {
    GameStateWalk<Io>(io, skipUpgrades).Describe();
}
// The template is defined in this file, so the three walkers that other files can pass to it are
// instantiated here.
template void DescribeGameState<FieldWriter>(FieldWriter&, bool);
template void DescribeGameState<FieldReader>(FieldReader&, bool);
template void DescribeGameState<FieldPrinter>(FieldPrinter&, bool);

void WriteMusicMemoryList(ByteStream& stream, const std::vector<MusicMemoryEntry>& list) {
    // Uses the same description as the memorized music of a saved game, so a change to the layout
    // of an entry reaches both.
    FieldWriter writer(stream, {});
    DescribeMusicList(writer, "MemorizedMusic", list);
}

}  // namespace tk
