#pragma once

// The character system: the last per-map system of a frame. It visits every
// actor of the map once, in index order, and runs its clocks, item use, AI,
// automatic and driven movement, action request, vertical motion, contacts
// and trigger scan; after the last actor the actors marked for removal go.
//
// The steps live in their own modules and share one actor's frame state,
// reset for each actor the system admits.

#include <cstdint>

namespace tk {

// What one actor's steps hand each other within one frame.
struct CharacterFrame {
    bool Moved = false;              // starts as the actor's Moved bit
    int32_t FirstActorTouched = -1;  // first actor a driven-movement test met
    int32_t FirstZoneTouched = -1;   // first zone a driven-movement test met
    bool Blocked = false;            // the driven movement was refused
    int32_t WalkValue = 0;           // the WalkTime the driven movement left, 0 when it did not move
    bool TouchReported = false;      // a touch event fired for the actor this frame
    bool StepUnderWay = false;       // the movement pass took or is taking an automatic cell step
    // The map's extent in units, (upper bound + 1) * 32 per axis, for the edge tests.
    float MapWidth = 0, MapHeight = 0, MapDepth = 0;
};

// The Character slot of the frame update.
void CharacterSystem(int32_t map);

// Item clocks and the slash strike of the current use (start of step 13).
void RunItemClocks(int32_t map, int32_t actor, CharacterFrame& frame);
// Held items (end of step 13, when CanMove is 1).
void RunHeldItems(int32_t map, int32_t actor, CharacterFrame& frame);

// The AI, from the movement pass, when CanMove is 1, the action script is
// not running, AIEnable is set and the state is not Suspended.
void RunCharacterAI(int32_t map, int32_t actor, CharacterFrame& frame);
// The automatic turret control, from the movement pass after the AI, for an
// actor whose Child is below 0 and whose AutoControl is 1.
void RunAutoTurret(int32_t map, int32_t actor, CharacterFrame& frame);

// The movement pass of step 13 (box and post refresh, action-script test,
// AI, turret control, next movement code, automatic cell step), run a second
// time in the frame at most once. Sets frame.StepUnderWay when a step was
// taken or blocked, so the driven movement is skipped.
void RunMovementPass(int32_t map, int32_t actor, CharacterFrame& frame);

// The driven movement of characters, vehicles and turrets (step 13, when no
// automatic cell step is under way).
void RunDrivenMovement(int32_t map, int32_t actor, CharacterFrame& frame);

// Steps 10 to 7: the action the actor requested (doors, pick-ups, zones,
// actors); ActionRequest is cleared.
void RunActionRequest(int32_t map, int32_t actor, CharacterFrame& frame);
// Step 12: gravity, landing and the collision after the move, then the
// dead-pose clock.
void RunVerticalMotion(int32_t map, int32_t actor, CharacterFrame& frame);
// Steps 4 to 1: the results of the horizontal move, pick-ups and zones
// touched by a moving actor.
void RunContactSteps(int32_t map, int32_t actor, CharacterFrame& frame);
// The per-frame trigger scan with the map-edge and camera-edge tests.
void RunTriggerScan(int32_t map, int32_t actor, CharacterFrame& frame);
// The ActorRemoval slot: the actors marked for removal leave the map, their
// indices fixed everywhere.
void RemoveMarkedActors(int32_t map);

}  // namespace tk
