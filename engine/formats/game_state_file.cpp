#include "engine/formats/game_state_file.h"

#include "engine/model/resources.h"
#include "engine/formats/event_script_block.h"
#include "engine/language/symbol_table.h"
#include "engine/model/music_memory.h"
#include "engine/base/settings.h"
#include "engine/model/actor.h"
#include "engine/base/error.h"
#include "engine/model/game_map.h"
#include "engine/formats/map_file.h"
#include "engine/io/project_files.h"

#include <algorithm>
#include <array>

namespace tk {

namespace {

// The system scripts in stored order; 3, 4, 6 and 7 are no longer stored.
constexpr std::array<int32_t, 9> StoredGlobalScripts{0, 8, 5, 1, 2, 9, 10, 11, 12};

void WriteUpperBound(ByteStream& stream, size_t size) { stream.WriteLong(UpperBoundOf(size)); }

template <typename Record>
void WriteIdReference(ByteStream& stream, const Reference& reference, const std::vector<Record>& records) {
    stream.WriteUniqueId(StoredId(reference, records));
}

void WriteItemReference(ByteStream& stream, const InventoryEntry& entry) {
    stream.WriteUniqueId(StoredId(entry.ItemIndex, entry.ItemId, Items));
}

void WriteSettings(ByteStream& stream) {
    const GameSettingsRecord& s = GameSettings;
    stream.WriteString(s.GenreKey);
    stream.WriteInteger(s.MarkActionTargets);
    stream.WriteInteger(s.ShowFloatingNumbers);
    stream.WriteInteger(s.DrawShadows);
    for (Flag GameSettingsRecord::*flag : LegacyFlagFields) stream.WriteInteger(s.*flag);
    stream.WriteInteger(s.FreezeWhenInactive);
    stream.WriteInteger(s.ConstrainMouse);
    stream.WriteSingle(s.ProcessingRadius);
    stream.WriteLong(s.MinimumCeiling);
    stream.WriteLong(s.MinimumFramerate);
    for (int32_t color : s.StyleColors) stream.WriteLong(color);
    // Maps and interfaces are stored by the name the reference holds: in the
    // editor, which writes this form, a resolved index counts in its own
    // lists of map and interface files, not in Maps.
    stream.WriteString(s.StartMap.Name);
    stream.WriteLong(s.StartX);
    stream.WriteLong(s.StartY);
    stream.WriteLong(s.StartZ);
    for (const MapReference* interface : {&s.HudInterface, &s.LoadingInterface, &s.CharacterHudInterface,
                                          &s.VehicleHudInterface, &s.MessageBoxInterface, &s.ShopInterface,
                                          &s.InnInterface, &s.DefaultInterface}) {
        stream.WriteString(interface->Name);
    }
    WriteIdReference(stream, s.GameInput, InputSets);
    WriteIdReference(stream, s.VehicleInput, InputSets);
    WriteIdReference(stream, s.TurretInput, InputSets);
    WriteIdReference(stream, s.InterfaceInput, InputSets);
    WriteIdReference(stream, s.DefaultTeam, Teams);
    stream.WriteLong(s.GridCellSize);
    stream.WriteGraphic(s.GameIcon);
}

void WriteSessionValues(ByteStream& stream) {
    stream.WriteLong(PlayTime);
    stream.WriteLong(SaveCount);
    stream.WriteLong(StepCount);
    stream.WriteByte(SaveDisabled);
    stream.WriteByte(GamePaused ? 1 : 0);
    std::vector<MusicMemoryEntry> playing;
    MemorizeMusic(playing);
    WriteMusicMemoryList(stream, playing);
    WriteMusicMemoryList(stream, MemorizedMusic);
    stream.WriteByte(MusicLocked);
    stream.WriteString(FocusedInterfaceName);
    WriteIdReference(stream, CursorEffect, Effects);
    stream.WriteLong(CursorColor);
    stream.WriteSingle(GameSpeed);
}

void WriteStatistics(ByteStream& stream) {
    WriteUpperBound(stream, Statistics.size());
    for (const Statistic& statistic : Statistics) {
        stream.WriteUniqueId(statistic.Id);
        stream.WriteGraphic(statistic.Icon);
        stream.WriteString(statistic.Name);
        stream.WriteString(statistic.Title);
        stream.WriteString(statistic.Relationship);
    }
}

void WriteEquipmentAreas(ByteStream& stream) {
    WriteUpperBound(stream, EquipmentAreas.size());
    for (const EquipmentArea& area : EquipmentAreas) {
        stream.WriteUniqueId(area.Id);
        stream.WriteGraphic(area.Icon);
        stream.WriteString(area.Name);
        stream.WriteString(area.Title);
        stream.WriteLong(area.HoldingPoint);
    }
}

void WriteInputControls(ByteStream& stream) {
    WriteUpperBound(stream, InputControls.size());
    for (const InputControl& control : InputControls) {
        stream.WriteUniqueId(control.Id);
        stream.WriteGraphic(control.Icon);
        stream.WriteString(control.Name);
        stream.WriteString(control.Title);
        WriteUpperBound(stream, control.Bindings.size());
        for (const std::vector<ControlBinding>& bindings : control.Bindings) {
            WriteUpperBound(stream, bindings.size());
            for (const ControlBinding& binding : bindings) {
                stream.WriteLong(binding.Kind);
                stream.WriteLong(binding.Code);
            }
        }
    }
}

void WriteItemList(ByteStream& stream, const std::vector<InventoryEntry>& list) {
    WriteUpperBound(stream, list.size());
    for (const InventoryEntry& entry : list) WriteItemReference(stream, entry);
}

// A member's tables must cover every current statistic and level; a value
// they lack is written as 0 and a missing magic list as empty, so that the
// file keeps the shape its reader expects.
void WritePartyMember(ByteStream& stream, const PartyMemberRecord& member, size_t position, bool savedGame) {
    for (int32_t value : {member.ActorIndex, member.Level, member.StartLevel, member.LastLevel, member.Experience,
                          member.FirstLevelExperience, member.ExperienceProgression}) {
        stream.WriteLong(value);
    }
    const int64_t levels = std::max<int64_t>(0, int64_t(member.LastLevel) - member.StartLevel + 1);
    WriteUpperBound(stream, Statistics.size());
    for (size_t k = 0; k < Statistics.size(); ++k) {
        stream.WriteUniqueId(Statistics[k].Id);
        const std::vector<int32_t>* row = k < member.StatisticProgression.size() ? &member.StatisticProgression[k] : nullptr;
        for (int64_t level = 0; level < levels; ++level) {
            stream.WriteLong(row && static_cast<size_t>(level) < row->size() ? (*row)[static_cast<size_t>(level)] : 0);
        }
    }
    for (int64_t level = 0; level < levels; ++level) {
        if (static_cast<size_t>(level) < member.LevelMagic.size()) {
            WriteItemList(stream, member.LevelMagic[static_cast<size_t>(level)]);
        } else {
            stream.WriteLong(-1);
        }
    }
    WriteItemList(stream, member.LearntMagic);
    if (savedGame) return;
    stream.WriteLong(member.PlayerNumber);
    // Member k's actor is actor k of the global map.
    std::vector<Actor>& actors = Maps[-1].Actors;
    if (position >= actors.size()) {
        Fail(QStringLiteral("Party member %1 has no actor on the global map.").arg(position));
    }
    WriteActor(actors[position], stream, false);
}

void WritePlayers(ByteStream& stream, bool savedGame) {
    WriteUpperBound(stream, Players.size());
    for (const Player& player : Players) {
        stream.Write<int64_t>(player.Money);
        stream.WriteLong(player.Points);
        WriteUpperBound(stream, player.Inventory.size());
        for (const InventoryEntry& entry : player.Inventory) {
            WriteItemReference(stream, entry);
            stream.WriteLong(entry.Count);
            stream.WriteLong(entry.LoadedAmmo);
        }
        stream.WriteLong(player.ControlledMember);
        WriteUpperBound(stream, player.Party.size());
        for (size_t position = 0; position < player.Party.size(); ++position) {
            WritePartyMember(stream, player.Party[position], position, savedGame);
        }
        if (savedGame) stream.WriteLong(player.MapIndex);
    }
}

// Symbols are stored by name: their indices differ between sessions.
void WriteScriptValues(ByteStream& stream) {
    WriteUpperBound(stream, GlobalVariables.size());
    for (const ScriptVariable& variable : GlobalVariables) {
        stream.WriteString(SymbolName(variable.Symbol));
        stream.WriteVariant(variable.Value);
    }
    WriteUpperBound(stream, Switches.size());
    for (const Switch& entry : Switches) {
        stream.WriteString(SymbolName(entry.Symbol));
        stream.WriteInteger(entry.Value);
    }
    WriteUpperBound(stream, Collections.size());
    for (const Collection& collection : Collections) {
        stream.WriteString(SymbolName(collection.Symbol));
        stream.WriteLong(collection.ElementUpperBound());
        for (const Variant& element : collection.Elements) stream.WriteVariant(element);
    }
    WriteUpperBound(stream, Tables.size());
    for (const Table& table : Tables) {
        stream.WriteString(SymbolName(table.Symbol));
        for (int32_t bound : table.Bounds) stream.WriteLong(bound);
        // Cells are held in stored order: first index outermost, third innermost.
        if (static_cast<int64_t>(table.Cells.size()) != table.CellCount()) {
            Fail(QStringLiteral("Table \"%1\" holds %2 cells for its bounds of %3.")
                     .arg(SymbolName(table.Symbol))
                     .arg(table.Cells.size())
                     .arg(table.CellCount()));
        }
        for (const Variant& cell : table.Cells) stream.WriteVariant(cell);
    }
}

// Every team writes one relation per team; a relation it lacks is neutral.
void WriteTeams(ByteStream& stream) {
    WriteUpperBound(stream, Teams.size());
    for (const Team& team : Teams) {
        stream.WriteUniqueId(team.Id);
        stream.WriteString(team.Name);
        for (size_t t = 0; t < Teams.size(); ++t) stream.WriteLong(t < team.Relations.size() ? team.Relations[t] : 0);
    }
}

void WriteInputSetStates(ByteStream& stream) {
    WriteUpperBound(stream, InputSets.size());
    for (const InputSet& set : InputSets) {
        stream.WriteUniqueId(set.Id);
        for (uint8_t enabled : set.Enabled) stream.WriteByte(enabled);
    }
}

}  // namespace

void WriteMusicMemoryList(ByteStream& stream, const std::vector<MusicMemoryEntry>& list) {
    WriteUpperBound(stream, list.size());
    for (const MusicMemoryEntry& entry : list) {
        stream.WriteUniqueId(StoredId(entry.SoundIndex, UniqueIdNone, Sounds));
        stream.WriteSingle(entry.Volume);
        stream.WriteSingle(entry.Frequency);
        stream.WriteLong(entry.Position);
        stream.WriteByte(entry.Loop);
    }
}

void WriteGameState(ByteStream& stream, bool savedGame) {
    if (PlayingFlag && !savedGame) {
        Fail(QStringLiteral("Internal error: the game state cannot be written in its project form while a game is playing."));
    }
    stream.WriteLong(FormatVersion);
    if (savedGame) {
        ++SaveCount;
        WriteSessionValues(stream);
    } else {
        WriteSettings(stream);
    }
    WriteStatistics(stream);
    WriteEquipmentAreas(stream);
    WriteInputControls(stream);
    for (int32_t index : StoredGlobalScripts) {
        WriteEventScript(stream, GlobalScripts[static_cast<size_t>(index)], savedGame);
    }
    WritePlayers(stream, savedGame);
    WriteScriptValues(stream);
    WriteTeams(stream);
    if (savedGame) WriteInputSetStates(stream);
}

void WriteGameStateFile(const QString& path) {
    ByteStream stream;
    WriteGameState(stream, false);
    stream.Trim();
    SaveFileAtomic(path, stream.buffer);
}

}  // namespace tk
