#pragma once

// The game state: everything about a game that belongs to no single map or
// resource. The settings, statistics, equipment areas, named controls,
// system scripts, players, the script language's global variables,
// switches, collections and tables, and the teams, kept in globals that the
// whole engine reads and that scripts change while a game is played; and the
// session values that a saved game carries in place of the settings.

#include "engine/model/resource_records.h"
#include "engine/language/script_records.h"
#include "engine/model/map_records.h"
#include "engine/base/types.h"
#include "engine/base/variant.h"

#include <calvix/records.h>

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// Stored flags are Integers: -1 true, 0 false. They are kept as stored so
// that a state is written back bit for bit.
using Flag = int16_t;

inline constexpr int32_t StyleColorCount = 14;
inline constexpr int32_t LegacyFlagCount = 17;

// The game-wide settings (the global GameSettings).
struct GameSettingsRecord {
    // "Blank", "RPG Pro", "RPG Indie" or "Platformer".
    QString GenreKey;
    Flag MarkActionTargets = 0;
    Flag ShowFloatingNumbers = 0;
    // The shadow pass runs only when this is exactly -1.
    Flag DrawShadows = 0;

    // The legacy flags, in stored order (see LegacyFlagFields).
    Flag LegacyStableLighting = 0;
    Flag LegacyTurnOnMovementChange = 0;
    Flag LegacyWallTileFullBlock = 0;
    Flag LegacyBulletsFromFirearmPose = 0;
    Flag LegacyEffectsLightUp = 0;
    Flag LegacyRefreshActiveInterfaces = 0;
    Flag LegacyCollisionOnResponsibleActor = 0;
    Flag LegacyPathIgnoresZ = 0;
    Flag LegacyWeaponDamageScript = 0;
    Flag LegacyTypedEvents = 0;
    Flag LegacyJumpWhenDisabled = 0;
    Flag LegacyNoTouchInBlockingZones = 0;
    Flag LegacyAttackInfiniteHealth = 0;
    Flag LegacyImmediateResetMap = 0;
    Flag LegacySuppressRetrieveErrors = 0;
    Flag LegacyMainIsFirstMember = 0;
    Flag LegacyActorPWildcard = 0;

    Reference DefaultTeam;  // into Teams
    Flag FreezeWhenInactive = 0;
    Flag ConstrainMouse = 0;
    // Pixels; 0 updates everything.
    float ProcessingRadius = 0.0f;
    int32_t MinimumCeiling = 0;
    // Frames per second; 0 sets no limit.
    int32_t MinimumFramerate = 0;
    // ARGB colours of the field styles and the built-in message boxes:
    // 0 background, 1 border, 2-6 text normal and disabled, 7 disabled
    // selector, 8-9 unselected text, 10 selector, 11-12 selected text,
    // 13 selected selector.
    std::array<int32_t, StyleColorCount> StyleColors{
        int32_t(0xC00000FF), int32_t(0xFFFFFFFF), int32_t(0xFFFFFFFF), int32_t(0xFF909090),
        int32_t(0x80000000), int32_t(0xC0808080), int32_t(0xC0808080), int32_t(0xC0808080),
        int32_t(0xA0FFFFFF), int32_t(0xC0909090), int32_t(0xA0FFFFFF), int32_t(0xFFFF0000),
        int32_t(0xFF900000), int32_t(0xFFFFFFFF)};
    MapReference StartMap;
    int32_t StartX = 0;
    int32_t StartY = 0;
    int32_t StartZ = 0;
    MapReference HudInterface;
    MapReference LoadingInterface;
    // The heads-up displays of older projects.
    MapReference CharacterHudInterface;
    MapReference VehicleHudInterface;
    MapReference MessageBoxInterface;
    MapReference ShopInterface;
    MapReference InnInterface;
    MapReference DefaultInterface;
    Reference GameInput;       // into InputSets
    Reference InterfaceInput;  // into InputSets
    Reference VehicleInput;    // into InputSets
    Reference TurretInput;     // into InputSets
    // The grid actors snap to and paths are found on; always 16 after a state is read.
    int32_t GridCellSize = 16;
    // 16 when GridCellSize is 32, else 0.
    int32_t GridOffset = 0;
    Graphic GameIcon;
};

// The seventeen legacy flags in stored order.
inline constexpr std::array<Flag GameSettingsRecord::*, LegacyFlagCount> LegacyFlagFields{
    &GameSettingsRecord::LegacyStableLighting,
    &GameSettingsRecord::LegacyTurnOnMovementChange,
    &GameSettingsRecord::LegacyWallTileFullBlock,
    &GameSettingsRecord::LegacyBulletsFromFirearmPose,
    &GameSettingsRecord::LegacyEffectsLightUp,
    &GameSettingsRecord::LegacyRefreshActiveInterfaces,
    &GameSettingsRecord::LegacyCollisionOnResponsibleActor,
    &GameSettingsRecord::LegacyPathIgnoresZ,
    &GameSettingsRecord::LegacyWeaponDamageScript,
    &GameSettingsRecord::LegacyTypedEvents,
    &GameSettingsRecord::LegacyJumpWhenDisabled,
    &GameSettingsRecord::LegacyNoTouchInBlockingZones,
    &GameSettingsRecord::LegacyAttackInfiniteHealth,
    &GameSettingsRecord::LegacyImmediateResetMap,
    &GameSettingsRecord::LegacySuppressRetrieveErrors,
    &GameSettingsRecord::LegacyMainIsFirstMember,
    &GameSettingsRecord::LegacyActorPWildcard,
};

// One remembered music channel.
struct MusicMemoryEntry {
    int32_t SoundIndex = -1;  // into Sounds, -1 none
    float Volume = 0.0f;
    float Frequency = 0.0f;
    int32_t Position = 0;  // byte position in the stream
    uint8_t Loop = 0;      // 1 when the channel loops

    bool operator==(const MusicMemoryEntry&) const = default;
};

// One character statistic, such as hit points.
struct Statistic {
    UniqueId Id{};
    QString Name;   // the scripting ID
    QString Title;  // the display name
    QString Relationship;
    Graphic Icon;
    bool IdEditable = false;  // editor only
};

// One area of equipment, such as a weapon hand.
struct EquipmentArea {
    UniqueId Id{};
    QString Name;
    QString Title;
    Graphic Icon;
    // The sprite holding point 0 to 3 where the equipped item is drawn, -1 none.
    int32_t HoldingPoint = -1;
    bool IdEditable = false;  // editor only
};

struct ControlBinding {
    // Bits 1 another input control, 2 a key, 4 a mouse button or wheel,
    // 8 a joystick button.
    int32_t Kind = 0;
    // The key code, mouse button 0-7 or wheel 8-10, joystick button, or the
    // other control's index in InputControls.
    int32_t Code = 0;

    bool operator==(const ControlBinding&) const = default;
};

// One named control of the game, such as "jump".
struct InputControl {
    UniqueId Id{};
    QString Name;
    QString Title;
    Graphic Icon;  // 32 x 32
    // Per player 0 to 3 the default keys and buttons.
    std::array<std::vector<ControlBinding>, PlayerCount> Bindings;
    bool IdEditable = false;  // editor only
};

inline constexpr int32_t GlobalScriptCount = 13;

// One member of a player's party. The level tables run from StartLevel to
// LastLevel: element k is level StartLevel + k.
struct PartyMemberRecord {
    // The member's actor among the actors of the player's current map (the
    // global map until the game starts).
    int32_t ActorIndex = -1;
    int32_t Level = 0;
    int32_t StartLevel = 0;
    int32_t LastLevel = 0;
    // Per level the items (magic) learnt on reaching it; only the item
    // reference of each entry is used.
    std::vector<std::vector<InventoryEntry>> LevelMagic;
    // [statistic][level - StartLevel]: the value of each statistic at each level.
    std::vector<std::vector<int32_t>> StatisticProgression;
    int32_t Experience = 0;
    int32_t FirstLevelExperience = 0;
    // Level n needs n x ExperienceProgression + FirstLevelExperience.
    int32_t ExperienceProgression = 0;
    std::vector<InventoryEntry> LearntMagic;
    // The player 0 to 3 the member starts with; project files only.
    int32_t PlayerNumber = 0;
};

// One of up to four players.
struct Player {
    // The map the party is on, -1 none; saved games only.
    int32_t MapIndex = -1;
    // Run time: the map being reset for this player, -1 none.
    int32_t ResetMapIndex = -1;
    // The party member the player controls, -1 none.
    int32_t ControlledMember = -1;
    std::vector<PartyMemberRecord> Party;
    // The party's items; only the item, Count and LoadedAmmo are stored.
    std::vector<InventoryEntry> Inventory;
    int64_t Money = 0;  // currency, x 10,000
    int32_t Points = 0;
    // Run time: the actor marked for the player's action, -1 none.
    int32_t ActionTarget = -1;
    // Run time: an action of the player's was taken up this frame.
    bool ActionHandled = false;
    // Run time: the effect shown over the controlled member while something
    // it can act on is in reach (-1 none), its clock (ms) and its playback.
    int32_t ActionEffect = -1;
    int32_t ActionEffectTime = 0;
    std::vector<EffectLayerState> ActionEffectPlayback;
    // Run time, the local player's menu keys: Enter and Escape down, the
    // arrow keys down (1 left, 2 up, 4 right, 8 down), and each held since
    // the previous frame.
    bool EnterDown = false;
    bool EscapeDown = false;
    int32_t ArrowKeys = 0;
    bool EnterHeld = false;
    bool EscapeHeld = false;
    bool ArrowHeld = false;
};

struct Switch {
    int32_t Symbol = 0;
    int16_t Value = 0;  // -1 on, 0 off
};

struct Collection {
    int32_t Symbol = 0;
    // Scripts see them from 1.
    std::vector<Variant> Elements;

    int32_t ElementUpperBound() const { return UpperBoundOf(Elements); }
};

// A three-dimensional array of values, every index from 0. Bounds are the
// upper bounds of the three indices; when any is below 0 the table has no
// cells. Cells holds cell (x, y, z) at (x * (Bounds[1] + 1) + y) * (Bounds[2] + 1) + z.
struct Table {
    // The most cells one table may hold: 2^24, some 1.6 GB of Variants in
    // memory, more than any game asks for and less than a machine holds.
    static constexpr int64_t MaxCells = int64_t(1) << 24;

    int32_t Symbol = 0;
    std::array<int32_t, 3> Bounds{-1, -1, -1};
    std::vector<Variant> Cells;

    // Number of cells the bounds call for (0 when any bound is below 0);
    // fails for more than MaxCells.
    int64_t CellCount() const;
    // Makes Cells fit the bounds, every cell empty. Bounds calling for more
    // than MaxCells, or for cells that cannot be allocated, fail and leave the
    // table as it was.
    void Resize(int32_t upperX, int32_t upperY, int32_t upperZ);
    Variant& Cell(int32_t x, int32_t y, int32_t z) { return Cells.at(CellIndex(x, y, z)); }
    const Variant& Cell(int32_t x, int32_t y, int32_t z) const { return Cells.at(CellIndex(x, y, z)); }

private:
    size_t CellIndex(int32_t x, int32_t y, int32_t z) const;
};

struct Team {
    UniqueId Id{};
    QString Name;
    // Per team: this team's attitude toward it; negative enemy, 0 neutral,
    // positive allied.
    std::vector<int32_t> Relations;
};

// ---------------------------------------------------------------- globals

extern GameSettingsRecord GameSettings;
extern std::vector<Statistic> Statistics;
extern std::vector<EquipmentArea> EquipmentAreas;
extern std::vector<InputControl> InputControls;
extern std::array<EventScript, GlobalScriptCount> GlobalScripts;
extern std::vector<Player> Players;
extern std::vector<ScriptVariable> GlobalVariables;
extern std::vector<Switch> Switches;
extern std::vector<Collection> Collections;
extern std::vector<Table> Tables;
extern std::vector<Team> Teams;

// Session values, reset for every session by the data defaults.
extern int32_t PlayTime;   // ms played
extern int32_t SaveCount;  // saves made in this game
// Counts one save, once its file is committed: a saved game stores the count
// that includes it, and a save that fails leaves the count as it was.
void CountCommittedSave();
extern int32_t StepCount;
extern uint8_t SaveDisabled;
extern bool GamePaused;
// The sounds playing as music now.
extern std::vector<int32_t> PlayingMusic;
// What "Music.Memorize" kept for "Music.PlayMemorized".
extern std::vector<MusicMemoryEntry> MemorizedMusic;
extern uint8_t MusicLocked;
// The interface that has the focus (index in Maps, -1 none) and its name.
extern int32_t FocusedInterface;
extern QString FocusedInterfaceName;
// The effect drawn at the mouse each frame (into Effects) and its colour.
extern Reference CursorEffect;
extern int32_t CursorColor;
extern float GameSpeed;

// Puts the session values back to their start-of-session values.
void ResetSessionValues();

}  // namespace tk
