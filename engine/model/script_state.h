#pragma once

// The state of running scripts: the call stack of the scripts running now,
// the scripts waiting to resume, the timed property changes under way and
// the globals the runner, the executor and the resolvers share.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// Where the script of a CallFrame comes from.
enum class ScriptOwnerKind : int32_t {
    System = 0,
    Map = 1,
    Zone = 2,
    Actor = 3,
    Door = 5,
    Item = 6,
    Spawn = 8,
    Field = 9,
    Input = 10,
    CustomEvent = 11,
};

// Positions of CallFrame::Related.
enum RelatedSlot : int {
    RelatedActor = 0,
    RelatedExtra = 1,
    RelatedDoor = 2,
    RelatedTurret = 3,
    RelatedItem = 4,
    RelatedCount = 5,
};

// One level of the script call stack.
struct CallFrame {
    int32_t OwnerKind = 0;  // a ScriptOwnerKind code
    int32_t OwnerIndex = 0;
    int32_t ScriptIndex = 0;
    int32_t StatementIndex = 0;
    // The token being evaluated in that statement; 0 between statements.
    int32_t TokenIndex = 0;
    uint8_t Assigning = 0;
    // Every starter passes -1; kept in saved games, read by nothing else.
    int32_t Spare = -1;
    std::vector<ScriptVariable> StaticVariables;
    std::vector<ScriptVariable> LocalVariables;
    std::vector<ScriptVariable> Parameters;
    Variant MemoryValue;
    int32_t MapIndex = -1;
    // The objects the event relates to, -1 unused (see RelatedSlot).
    std::array<int32_t, RelatedCount> Related{-1, -1, -1, -1, -1};
    int32_t ThisZone = -1, ThisActor = -1, ThisDoor = -1, ThisSpawn = -1, ThisItem = -1, ThisField = -1;
    // Started by a trigger, an update system or a command (not a custom
    // event, not a level re-entered while resuming).
    bool IsRoot = false;
    // The evaluation stack of the statement being run; StackTop is the index
    // of its top entry, -1 empty. The vector may be longer than StackTop + 1.
    std::vector<ScriptValue> ValueStack;
    int32_t StackTop = -1;
};

// The codes of a FlowSignal (element 0 of a Signal's list).
enum FlowSignalCode : int32_t { SignalWait = 0, SignalExit = 1, SignalReturn = 2 };

// A SignalWait's mode (element 1): resume when any set condition holds, or
// when all do.
enum WaitMode : int32_t { WaitAny = 0, WaitAll = 1 };

// WaitFlags bits.
enum WaitFlag : int32_t {
    WaitMenuClosed = 1,
    WaitMusicEnded = 4,
    WaitShopDone = 8,
    WaitInnDone = 16,
    WaitNoFocus = 32,
};

// A suspended script with the frames to rebuild when it resumes.
struct CallBack {
    uint8_t CallBackMode = 0;  // 0 any condition, 1 all
    int32_t WaitTime = 0;
    uint8_t ControlState = 0;
    std::vector<int32_t> WaitControls;
    int32_t WaitActor = -1;
    int32_t WaitDisplayField = -1;
    int32_t WaitPanField = -1;
    int32_t WaitMap = -1;
    int32_t WaitFlags = 0;
    // From the nearest root frame up to the frame that waited, in order.
    std::vector<CallFrame> SavedFrames;
    uint8_t IsPausedCopy = 0;
    uint8_t ResumeNow = 0;  // run time: resume at the next pass
};

enum LerpKindCode : int32_t { LerpNumeric = 0, LerpColor = 1 };

// One timed change of a property or global identifier.
struct Lerp {
    int32_t LerpSymbol = 0;
    ScriptValue LerpObject;
    std::vector<ScriptValue> LerpArguments;
    int32_t LerpKind = LerpNumeric;
    Variant FromValue;
    Variant ToValue;
    int32_t Elapsed = 0;   // ms
    int32_t Duration = 0;  // ms
    uint8_t IsPausedCopy = 0;
};

// The scripts running now; the last frame is the top. Frames are held by
// index: a nested script pushes frames and may move the list.
extern std::vector<CallFrame> CallStack;
// The frames of the waiting script being resumed, and the index in it of
// the innermost saved frame still to re-enter; -1 when no resume is under way.
extern std::vector<CallFrame> ResumeStack;
extern int32_t ResumeDepth;
extern std::vector<CallBack> CallBacks;
extern std::vector<Lerp> Lerps;

// The infinite-loop guard: the tick the running scripts are measured from,
// and set once they ran too long (cleared when the call stack empties).
extern int32_t GuardStartTick;
extern bool GuardTripped;

// The duration a LERP statement set for the next assignment, 0 none (ms).
extern int32_t PendingLerpDuration;
// Set by the timed-change step just before it assigns, so that its own
// assignment neither cancels nor restarts the change.
extern bool LerpApplying;

// The local player (index into Players); 0 once play begins.
extern int32_t LocalPlayer;
// The actor whose attached interface is being updated, -1 none.
extern int32_t AttachedInterfaceActorMap;
extern int32_t AttachedInterfaceActor;
// While the loading screen runs a frame of the loading interface.
extern bool IsLoadingFrame;

// The top frame; the call stack must not be empty.
inline CallFrame& TopFrame() { return CallStack.back(); }
inline int32_t CallStackTop() { return static_cast<int32_t>(CallStack.size()) - 1; }

// Empties the call stack, the resume stack, the waiting scripts and the
// timed changes, and clears the guard and the pending duration: what every
// start, load and end of a game does.
void ResetScriptState();

}  // namespace tk
