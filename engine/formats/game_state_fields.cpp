// The stored fields of the game state, described once (see fields.h) and
// walked by its writer, its reader and the printer.

#include "engine/formats/game_state_file.h"

#include "engine/base/settings.h"
#include "engine/formats/fields.h"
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

std::vector<MusicMemoryEntry> SavedPlayingMusic;

namespace {

template <typename Io>
constexpr bool Prints = std::is_same_v<Io, FieldPrinter>;
template <typename Io>
constexpr bool Writes = std::is_same_v<Io, FieldWriter>;

// Smallest stored records, to check counts against the bytes left.
constexpr int64_t MinValueBytes = 1 + 4;  // a tagged value: its tag and at least a Long
constexpr int64_t MinStatisticBytes = 16 + 4 + 3 * 4;
constexpr int64_t MinEquipmentAreaBytes = 16 + 4 + 2 * 4 + 4;
constexpr int64_t MinInputControlBytes = 16 + 4 + 2 * 4 + 4;
constexpr int64_t MinBindingListBytes = 4;
constexpr int64_t MinBindingBytes = 2 * 4;
constexpr int64_t MinMusicEntryBytes = 16 + 3 * 4 + 1;
constexpr int64_t MinPlayerBytes = 8 + 4 + 4 + 4 + 4;
constexpr int64_t MinPlayerItemBytes = 16 + 4 + 4;
constexpr int64_t MinPartyMemberBytes = 7 * 4 + 4 + 4;
constexpr int64_t MinMagicBytes = 16;
constexpr int64_t MinVariableBytes = 4 + MinValueBytes;
constexpr int64_t MinSwitchBytes = 4 + 2;
constexpr int64_t MinCollectionBytes = 4 + 4;
constexpr int64_t MinTableBytes = 4 + 3 * 4;
constexpr int64_t MinTeamBytes = 16 + 4;
constexpr int64_t MinInputSetStateBytes = PlayerCount;

// The system scripts in stored order; 3, 4, 6 and 7 are no longer stored.
constexpr std::array<int32_t, 9> StoredGlobalScripts{0, 8, 5, 1, 2, 9, 10, 11, 12};
constexpr std::array<const char*, 9> StoredGlobalScriptNames{"Script0", "Script8", "Script5",  "Script1", "Script2",
                                                             "Script9", "Script10", "Script11", "Script12"};

// A saved game's enabled flags of one input set.
struct InputSetState {
    std::array<uint8_t, PlayerCount> Enabled{};
    bool Stored = false;  // the reader found the set's entry
};

// count values stored one after another with no count of their own: the
// count follows from fields walked before. The printer shows one array.
template <typename Io, typename Each>
void Run(Io& io, const char* name, int64_t count, Each each) {
    if constexpr (Prints<Io>) {
        io.out.BeginArray(name);
        for (int64_t i = 0; i < count; ++i) each(static_cast<const char*>(nullptr), i);
        io.out.EndArray();
    } else {
        for (int64_t i = 0; i < count; ++i) each(name, i);
    }
}

// The same over a list: the reader makes it anew with count elements once
// the bytes left can hold them; a writer pads a shorter list with default
// elements, so that the file keeps the shape its reader expects.
template <typename Io, typename List, typename Each>
void RunList(Io& io, const char* name, List& list, int64_t count, int64_t minBytes, Each each) {
    using T = typename std::remove_const_t<List>::value_type;
    if constexpr (Io::Reads) {
        io.place.Field = QString::fromLatin1(name);
        io.stream.RequireCount(count, minBytes, name);
        list.assign(size_t(count), T{});
        for (T& element : list) each(name, element);
    } else {
        const T padding{};
        Run(io, name, count, [&](const char* element, int64_t i) {
            each(element, size_t(i) < list.size() ? list[size_t(i)] : padding);
        });
    }
}

template <typename Io>
void DescribeMusicList(Io& io, const char* name, Rec<Io, std::vector<MusicMemoryEntry>>& list) {
    io.List(name, "music entry", list, MinMusicEntryBytes, [&](Rec<Io, MusicMemoryEntry>& entry) {
        int32_t sound = entry.SoundIndex;
        UniqueId soundId = UniqueIdNone;
        io.Reference("SoundId", ResourceList::Sounds, 0, sound, soundId);
        if constexpr (Io::Reads) {
            // The entry keeps no identifier: its sound is looked up at once.
            const int32_t found = FindInList(ResourceList::Sounds, 0, soundId);
            entry.SoundIndex = found >= 0 ? found : -1;
        }
        io.Single("Volume", entry.Volume);
        io.Single("Frequency", entry.Frequency);
        io.Long("Position", entry.Position);
        io.Byte("Loop", entry.Loop);
    });
}

template <typename Io>
class GameStateWalk {
public:
    explicit GameStateWalk(Io& io) : io(io) {
        if constexpr (Io::Reads) allowance_ = 2 * int64_t(io.stream.buffer.size()) + 65536;
    }

    void Describe() {
        int32_t version = FormatVersion;
        io.Long("Version", version);
        if constexpr (Io::Reads) {
            if (version != FormatVersion)
                io.stream.Fail(QStringLiteral("the game state is of version %1, which this reader does not read (it "
                                              "reads version %2).")
                                   .arg(version)
                                   .arg(FormatVersion));
        }
        if (io.Saved()) {
            DescribeSessionValues();
        } else {
            DescribeSettings();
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

    void DescribeSettings() {
        R<GameSettingsRecord>& s = GameSettings;
        io.Record("GameSettings", [&] {
            io.Text("GenreKey", s.GenreKey);
            io.Integer("MarkActionTargets", s.MarkActionTargets);
            io.Integer("ShowFloatingNumbers", s.ShowFloatingNumbers);
            io.Integer("DrawShadows", s.DrawShadows);
            io.Integer("LegacyStableLighting", s.LegacyStableLighting);
            io.Integer("LegacyTurnOnMovementChange", s.LegacyTurnOnMovementChange);
            io.Integer("LegacyWallTileFullBlock", s.LegacyWallTileFullBlock);
            io.Integer("LegacyBulletsFromFirearmPose", s.LegacyBulletsFromFirearmPose);
            io.Integer("LegacyEffectsLightUp", s.LegacyEffectsLightUp);
            io.Integer("LegacyRefreshActiveInterfaces", s.LegacyRefreshActiveInterfaces);
            io.Integer("LegacyCollisionOnResponsibleActor", s.LegacyCollisionOnResponsibleActor);
            io.Integer("LegacyPathIgnoresZ", s.LegacyPathIgnoresZ);
            io.Integer("LegacyWeaponDamageScript", s.LegacyWeaponDamageScript);
            io.Integer("LegacyTypedEvents", s.LegacyTypedEvents);
            io.Integer("LegacyJumpWhenDisabled", s.LegacyJumpWhenDisabled);
            io.Integer("LegacyNoTouchInBlockingZones", s.LegacyNoTouchInBlockingZones);
            io.Integer("LegacyAttackInfiniteHealth", s.LegacyAttackInfiniteHealth);
            io.Integer("LegacyImmediateResetMap", s.LegacyImmediateResetMap);
            io.Integer("LegacySuppressRetrieveErrors", s.LegacySuppressRetrieveErrors);
            io.Integer("LegacyMainIsFirstMember", s.LegacyMainIsFirstMember);
            io.Integer("LegacyActorPWildcard", s.LegacyActorPWildcard);
            io.Integer("FreezeWhenInactive", s.FreezeWhenInactive);
            io.Integer("ConstrainMouse", s.ConstrainMouse);
            io.Single("ProcessingRadius", s.ProcessingRadius);
            io.Long("MinimumCeiling", s.MinimumCeiling);
            io.Long("MinimumFramerate", s.MinimumFramerate);
            Run(io, "StyleColors", StyleColorCount,
                [&](const char* name, int64_t i) { io.Long(name, s.StyleColors[size_t(i)]); });
            MapByName("StartMap", s.StartMap);
            io.Long("StartX", s.StartX);
            io.Long("StartY", s.StartY);
            io.Long("StartZ", s.StartZ);
            MapByName("HudInterface", s.HudInterface);
            MapByName("LoadingInterface", s.LoadingInterface);
            MapByName("CharacterHudInterface", s.CharacterHudInterface);
            MapByName("VehicleHudInterface", s.VehicleHudInterface);
            MapByName("MessageBoxInterface", s.MessageBoxInterface);
            MapByName("ShopInterface", s.ShopInterface);
            MapByName("InnInterface", s.InnInterface);
            MapByName("DefaultInterface", s.DefaultInterface);
            io.Reference("GameInput", ResourceList::InputSets, 0, s.GameInput.Index, s.GameInput.Id);
            io.Reference("VehicleInput", ResourceList::InputSets, 0, s.VehicleInput.Index, s.VehicleInput.Id);
            io.Reference("TurretInput", ResourceList::InputSets, 0, s.TurretInput.Index, s.TurretInput.Id);
            io.Reference("InterfaceInput", ResourceList::InputSets, 0, s.InterfaceInput.Index, s.InterfaceInput.Id);
            io.Reference("DefaultTeam", ResourceList::Teams, 0, s.DefaultTeam.Index, s.DefaultTeam.Id);
            io.Long("GridCellSize", s.GridCellSize);
            if constexpr (Io::Reads) {
                // Actors snap to a 16-pixel grid whatever the file says.
                s.GridCellSize = 16;
                s.GridOffset = 0;
            }
            io.Picture("GameIcon", s.GameIcon);
        });
    }

    void DescribeSessionValues() {
        io.Record("SessionValues", [&] {
            io.Long("PlayTime", PlayTime);
            if constexpr (Writes<Io>) {
                // The count that includes this save; SaveCount itself moves
                // once the save is committed (CountCommittedSave).
                io.Long("SaveCount", SaveCount + 1);
            } else {
                io.Long("SaveCount", SaveCount);
            }
            io.Long("StepCount", StepCount);
            io.Byte("SaveDisabled", SaveDisabled);
            uint8_t paused = GamePaused ? 1 : 0;
            io.Byte("GamePaused", paused);
            if constexpr (Io::Reads) GamePaused = paused != 0;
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
        io.List("Statistics", "statistic", Statistics, MinStatisticBytes, [&](R<Statistic>& statistic) {
            io.Id("Id", statistic.Id);
            io.Picture("Icon", statistic.Icon);
            io.Text("Name", statistic.Name);
            io.Text("Title", statistic.Title);
            io.Text("Relationship", statistic.Relationship);
        });
    }

    void DescribeEquipmentAreas() {
        io.List("EquipmentAreas", "equipment area", EquipmentAreas, MinEquipmentAreaBytes, [&](R<EquipmentArea>& area) {
            io.Id("Id", area.Id);
            io.Picture("Icon", area.Icon);
            io.Text("Name", area.Name);
            io.Text("Title", area.Title);
            io.Long("HoldingPoint", area.HoldingPoint);
        });
    }

    void DescribeInputControls() {
        io.List("InputControls", "input control", InputControls, MinInputControlBytes, [&](R<InputControl>& control) {
            io.Id("Id", control.Id);
            io.Picture("Icon", control.Icon);
            io.Text("Name", control.Name);
            io.Text("Title", control.Title);
            DescribeBindings(control);
        });
    }

    // The upper bound of the player lists (3), then each player's list.
    void DescribeBindings(R<InputControl>& control) {
        using PlayerLists = std::vector<std::vector<ControlBinding>>;
        auto each = [&](R<std::vector<ControlBinding>>& bindings) {
            io.List("ControlBindings", "binding", bindings, MinBindingBytes, [&](R<ControlBinding>& binding) {
                io.Long("Kind", binding.Kind);
                io.Long("Code", binding.Code);
            });
        };
        if constexpr (Io::Reads) {
            PlayerLists lists;
            io.List("Bindings", "player", lists, MinBindingListBytes, each);
            // Lists of players beyond the four are read and dropped.
            for (size_t player = 0; player < control.Bindings.size(); ++player) {
                control.Bindings[player] = player < lists.size() ? std::move(lists[player]) : PlayerLists::value_type{};
            }
        } else {
            const PlayerLists lists(control.Bindings.begin(), control.Bindings.end());
            io.List("Bindings", "player", lists, MinBindingListBytes, each);
        }
    }

    void SetParameters(size_t script, std::initializer_list<const char*> names) {
        std::vector<ScriptVariable>& parameters = GlobalScripts[script].Parameters;
        parameters.clear();
        for (const char* name : names) {
            ScriptVariable parameter;
            parameter.Symbol = InternSymbol(QString::fromLatin1(name));
            parameters.push_back(std::move(parameter));
        }
    }

    void DescribeGlobalScripts() {
        R<std::array<EventScript, GlobalScriptCount>>& scripts = GlobalScripts;
        io.Record("GlobalScripts", [&] {
            for (size_t n = 0; n < StoredGlobalScripts.size(); ++n)
                io.Script(StoredGlobalScriptNames[n], scripts[size_t(StoredGlobalScripts[n])]);
        });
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
        io.List(name, "magic", magic, MinMagicBytes, [&](R<InventoryEntry>& entry) {
            io.Reference("ItemId", ResourceList::Items, 0, entry.ItemIndex, entry.ItemId);
        });
    }

    void DescribePlayers() {
        if constexpr (Io::Reads) {
            if (!io.Saved()) Maps[-1].Actors.clear();
        }
        int32_t playerIndex = 0;
        io.List("Players", "player", Players, MinPlayerBytes, [&](R<Player>& player) {
            io.Currency("Money", player.Money);
            io.Long("Points", player.Points);
            io.List("Inventory", "inventory entry", player.Inventory, MinPlayerItemBytes, [&](R<InventoryEntry>& entry) {
                io.Reference("ItemId", ResourceList::Items, 0, entry.ItemIndex, entry.ItemId);
                io.Long("Count", entry.Count);
                io.Long("LoadedAmmo", entry.LoadedAmmo);
            });
            io.Long("ControlledMember", player.ControlledMember);
            size_t position = 0;
            io.List("Party", "party member", player.Party, MinPartyMemberBytes,
                    [&](R<PartyMemberRecord>& member) { DescribePartyMember(member, playerIndex, position++); });
            if (io.Saved()) io.Long("MapIndex", player.MapIndex);
            ++playerIndex;
        });
        if constexpr (Io::Reads) {
            if (!io.Saved() && PlayingFlag && !WorldFrozen) DistributeParty();
        }
    }

    // A member's tables cover every current statistic and level: a value
    // they lack is stored as 0 and a missing magic list as empty.
    void DescribePartyMember(R<PartyMemberRecord>& member, int32_t playerIndex, size_t position) {
        io.Long("ActorIndex", member.ActorIndex);
        io.Long("Level", member.Level);
        io.Long("StartLevel", member.StartLevel);
        io.Long("LastLevel", member.LastLevel);
        io.Long("Experience", member.Experience);
        io.Long("FirstLevelExperience", member.FirstLevelExperience);
        io.Long("ExperienceProgression", member.ExperienceProgression);
        const int64_t levels = std::max<int64_t>(0, int64_t(member.LastLevel) - member.StartLevel + 1);
        const size_t statistics = Statistics.size();
        if constexpr (Io::Reads)
            Allow(int64_t(statistics) * (int64_t(sizeof(std::vector<int32_t>)) + 4 * levels), "the statistic tables");
        io.EntriesById("StatisticProgression", "statistic row", ResourceList::Statistics, member.StatisticProgression,
                       4 * levels, [&](R<std::vector<int32_t>>& row) {
                           RunList(io, "Levels", row, levels, 4, [&](const char* name, auto& value) { io.Long(name, value); });
                       });
        if constexpr (Io::Reads) {
            member.StatisticProgression.resize(statistics);
            for (std::vector<int32_t>& row : member.StatisticProgression) row.resize(size_t(levels), 0);
        }
        RunList(io, "LevelMagic", member.LevelMagic, levels, 4,
                [&](const char* name, auto& magic) { DescribeMagic(name, magic); });
        DescribeMagic("LearntMagic", member.LearntMagic);
        if (io.Saved()) return;

        io.Long("PlayerNumber", member.PlayerNumber);
        // Member k's actor is actor k of the global map.
        R<std::vector<Actor>>& actors = Maps[-1].Actors;
        if constexpr (Io::Reads) {
            if (actors.size() <= position) actors.resize(position + 1);
            actors[position] = Actor{};
        } else if (position >= actors.size()) {
            Fail(QStringLiteral("Party member %1 has no actor on the global map.").arg(position));
        }
        io.Record("Actor", [&] { DescribeActor(io, actors[position]); });
        if constexpr (Io::Reads) StartMember(member, actors[position], playerIndex, position, levels);
    }

    // What a member and its actor start a game with.
    void StartMember(PartyMemberRecord& member, Actor& actor, int32_t playerIndex, size_t position, int64_t levels) {
        member.ActorIndex = int32_t(position);
        actor.PlayerIndex = playerIndex;
        actor.PartySlot = int32_t(position);
        // No area holds an item when a game begins.
        for (EquipmentSlot& slot : actor.Equipment) slot.ItemIndex = -1;
        if (levels == 0) return;
        // The values and the magic of the member's first level.
        const size_t statistics = Statistics.size();
        Allow(int64_t(statistics) * int64_t(sizeof(StatisticValue)), "the actor's statistics");
        if (actor.StatisticValues.size() < statistics) actor.StatisticValues.resize(statistics);
        for (size_t k = 0; k < statistics; ++k) {
            actor.StatisticValues[k].Maximum = member.StatisticProgression[k][0];
            actor.StatisticValues[k].Current = member.StatisticProgression[k][0];
        }
        member.LearntMagic = member.LevelMagic[0];
    }

    // A play session gives each member to the player it starts with, and
    // lets every member follow the nearest earlier one that exists.
    void DistributeParty() {
        std::vector<Actor>& actors = Maps[-1].Actors;
        auto actorOf = [&](const PartyMemberRecord& member) -> Actor* {
            return member.ActorIndex >= 0 && size_t(member.ActorIndex) < actors.size() ? &actors[size_t(member.ActorIndex)]
                                                                                       : nullptr;
        };
        const size_t playerCount = Players.size();
        for (size_t i = 0; i < playerCount; ++i) {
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
            io.Value("Value", variable.Value);
        });
        io.List("Switches", "switch", Switches, MinSwitchBytes, [&](R<Switch>& entry) {
            NamedSymbol(entry.Symbol);
            io.Integer("Value", entry.Value);
        });
        io.List("Collections", "collection", Collections, MinCollectionBytes, [&](R<Collection>& collection) {
            NamedSymbol(collection.Symbol);
            io.List("Elements", "element", collection.Elements, MinValueBytes,
                    [&](R<Variant>& element) { io.Value("Value", element); });
        });
        io.List("Tables", "table", Tables, MinTableBytes, [&](R<Table>& table) {
            NamedSymbol(table.Symbol);
            Run(io, "Bounds", 3, [&](const char* name, int64_t i) { io.Long(name, table.Bounds[size_t(i)]); });
            int64_t cells = 0;
            if constexpr (Io::Reads) {
                cells = StoredCellCount(table.Bounds);
            } else {
                cells = table.CellCount();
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
        io.List("Teams", "team", Teams, MinTeamBytes, [&](R<Team>& team) {
            io.Id("Id", team.Id);
            io.Text("Name", team.Name);
            RunList(io, "Relations", team.Relations, int64_t(Teams.size()), 4,
                    [&](const char* name, auto& relation) { io.Long(name, relation); });
        });
    }

    // One entry per input set, matched by identifier when read back.
    void DescribeInputSetStates() {
        std::vector<InputSetState> states;
        if constexpr (!Io::Reads) {
            for (const InputSet& set : InputSets) states.push_back({set.Enabled, true});
        }
        io.EntriesById("InputSets", "input set", ResourceList::InputSets, states, MinInputSetStateBytes,
                       [&](R<InputSetState>& state) {
                           io.ByteArray("Enabled", state.Enabled);
                           if constexpr (Io::Reads) state.Stored = true;
                       });
        if constexpr (Io::Reads) {
            for (size_t i = 0; i < states.size() && i < InputSets.size(); ++i) {
                if (states[i].Stored) InputSets[i].Enabled = states[i].Enabled;
            }
        }
    }

    // The reader allocates tables the file does not fully store (padding to
    // the current statistics and levels) only within a bound set by the
    // file's size, so that a few crafted bytes cannot claim gigabytes.
    void Allow(int64_t bytes, const char* what) {
        if (bytes > allowance_)
            io.stream.Fail(QStringLiteral("%1 call for %2 bytes, far more than the state holds.")
                               .arg(QLatin1String(what))
                               .arg(bytes));
        allowance_ -= bytes;
    }

    Io& io;
    int64_t allowance_ = 0;
};

}  // namespace

template <typename Io>
void DescribeGameState(Io& io) {
    GameStateWalk<Io>(io).Describe();
}
template void DescribeGameState<FieldWriter>(FieldWriter&);
template void DescribeGameState<FieldReader>(FieldReader&);
template void DescribeGameState<FieldPrinter>(FieldPrinter&);

void WriteMusicMemoryList(ByteStream& stream, const std::vector<MusicMemoryEntry>& list) {
    FieldWriter writer(stream, {});
    DescribeMusicList(writer, "MemorizedMusic", list);
}

}  // namespace tk
