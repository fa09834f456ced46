/*
 * Defines the global variables of the game data and of the running scripts, and puts them back to
 * their starting values. Two macro lists hold each variable's name and initial value; each list is
 * expanded once with TK_DEFINE_GLOBAL for the definitions and once with TK_RESET_GLOBAL as the
 * body of its group's Reset, so both draw on the same entry. The ResetAll functions go on to the
 * language layer, while EditorFormScope combines the game-data Reset with a temporary change of
 * PlayingFlag.
 */
#include "engine/model/globals.h"

#include "engine/base/globals_group.h"
#include "engine/base/settings.h"
#include "engine/language/globals.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/message_log.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"

namespace tk {

// An entry is X(name, initial values); the trailing comma in X(TileSets, ) passes an empty value
// argument, and DefaultCollisionShape passes nine values. A variable added here is both defined
// and reset, with no second place to update. Notes between entries have to be block comments,
// since a line comment would swallow the continued lines below it.
#define TK_GAME_DATA(X)                                          \
    X(TileSets, )                                                \
    X(SpriteSets, )                                              \
    X(DoorSets, )                                                \
    X(Effects, )                                                 \
    X(Items, )                                                   \
    X(Fonts, )                                                   \
    X(Sounds, )                                                  \
    X(InputSets, )                                               \
    X(CustomEvents, )                                            \
    X(ActorTemplates, )                                          \
    X(VehicleSets, )                                             \
    X(EnvironmentObjects, )                                      \
    X(TurretSets, )                                              \
    X(ActorDefaults, )                                           \
    X(DefaultCollisionShape, -12, -8, 12, 16, 0, 64, {}, 0, 0)   \
    X(ZoneDefaults, )                                            \
    X(FieldDefaults, )                                           \
    X(PlayerDefaults, )                                          \
    X(MaxTileWidth, 32)                                          \
    X(MaxTileHeight, 32)                                         \
    X(MaxSpriteFrameWidth, 0)                                    \
    X(MaxSpriteFrameHeight, 0)                                   \
    X(GameSettings, )                                            \
    X(Statistics, )                                              \
    X(EquipmentAreas, )                                          \
    X(InputControls, )                                           \
    X(GlobalScripts, )                                           \
    X(Players, )                                                 \
    X(GlobalVariables, )                                         \
    X(Switches, )                                                \
    X(Collections, )                                             \
    X(Tables, )                                                  \
    X(Teams, )                                                   \
    X(PlayTime, 0)                                               \
    X(SaveCount, 0)                                              \
    X(StepCount, 0)                                              \
    X(SaveDisabled, 0)                                           \
    X(GamePaused, false)                                         \
    X(PlayingMusic, )                                            \
    X(MemorizedMusic, )                                          \
    X(MusicLocked, 0)                                            \
    X(FocusedInterface, -1)                                      \
    X(FocusedInterfaceName, )                                    \
    X(CursorEffect, )                                            \
    X(CursorColor, -1)                                           \
    X(GameSpeed, 1.0f)                                           \
    X(MessageLog, )                                              \
    X(Maps, )                                                    \
    X(LookupGeneration, 1)                                       \
    /* the built-in message boxes */                             \
    X(MessageBoxes, )                                            \
    X(ScreenColumns, 0)                                          \
    X(MessageBoxFaceMap, -1)                                     \
    X(MessageBoxFaceActor, -1)                                   \
    X(MessageBoxFaceRight, false)

// Takes entries of the same form as TK_GAME_DATA. As a separate list it can be reset while the
// maps and settings stay as they are, and a game-data Reset leaves these variables alone.
#define TK_SCRIPT_STATE(X)             \
    X(CallStack, )                     \
    X(ResumeStack, )                   \
    X(ResumeDepth, -1)                 \
    X(CallBacks, )                     \
    X(Lerps, )                         \
    X(GuardStartTick, 0)               \
    X(GuardTripped, false)             \
    X(PendingLerpDuration, 0)          \
    X(LerpApplying, false)             \
    X(LocalPlayer, 0)                  \
    X(AttachedInterfaceActorMap, -1)   \
    X(AttachedInterfaceActor, -1)      \
    X(IsLoadingFrame, false)

// These expansions stand at namespace scope and create the variables that the headers declare, so
// they must occur only once in the program. Each variable's type has to be complete here, which is
// why the headers of both groups are included above.
TK_GAME_DATA(TK_DEFINE_GLOBAL)
TK_SCRIPT_STATE(TK_DEFINE_GLOBAL)

void GameDataGlobals::Reset() { TK_GAME_DATA(TK_RESET_GLOBAL) }

// Does not touch the script state: a caller that wants both groups at their start values has to
// call ScriptStateGlobals as well.
void GameDataGlobals::ResetAll() {
    Reset();
    LanguageGlobals::ResetAll();
}

// The initializer list saves PlayingFlag before the body clears it, so scopes can nest: if the
// flag was true, the outer scope keeps true, an inner one keeps false, and the flag turns true
// again only when the outer one ends. With freshGame the current game data is discarded, not saved
// for later.
EditorFormScope::EditorFormScope(bool freshGame) : playing_(PlayingFlag), freshGame_(freshGame) {
    PlayingFlag = false;
    if (freshGame_) GameDataGlobals::Reset();
}

// A game built inside a fresh scope is gone after this, so it must be written out before the scope
// ends. PlayingFlag is in neither list, so the Reset does not disturb it, and it is also restored
// when an exception leaves the scope.
EditorFormScope::~EditorFormScope() {
    if (freshGame_) GameDataGlobals::Reset();
    PlayingFlag = playing_;
}

void ScriptStateGlobals::Reset() { TK_SCRIPT_STATE(TK_RESET_GLOBAL) }

void ScriptStateGlobals::ResetAll() {
    Reset();
    LanguageGlobals::ResetAll();
}

}  // namespace tk
