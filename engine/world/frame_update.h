#pragma once

// The frame update: UpdateFrame advances the whole world by FrameElapsed in
// one fixed order. It polls the input devices, counts PlayTime, runs the
// global slots (input, message boxes, the action rectangles, held items;
// update_systems.h), stops there while a built-in menu is open, then runs
// its own global steps (the waiting scripts, the timed changes, the message
// log, the viewer rebuild) and the map loop: for every active map and
// interface the weather, UpdateMapSystems, the map systems and the
// end-of-frame removal and reset slots.
//
// Scripts run inside any step may append maps, actors, fields, waiting
// scripts and timed changes: every walk holds indices and reads its bounds
// again after anything that can run a script.

#include "platform/input/input.h"

#include <cstdint>
#include <vector>

namespace tk {

// A point that a map-view field of a shown interface looks at.
struct Viewer {
    float X = 0, Y = 0, Z = 0;
    int32_t Interface = -1;
    int32_t Field = -1;
};
// Per map index (0 up), the viewers of this frame; a map beyond the list
// has none. Rebuilt by every update.
extern std::vector<std::vector<Viewer>> Viewers;

// The device states of the previous frame, kept at the start of every
// update that polls (not in a loading frame).
extern input::KeyStates PreviousKeyStates;
extern input::MouseState PreviousMouseState;
extern input::JoystickState PreviousJoystickState;

// The built-in message-box menus' state (the session's); 0 none open. While
// it is not 0 only the input, message-box and action-rectangle slots run.
extern int32_t MenuState;
// Shop.Done and Inn.Done, which a waiting script can wait for.
extern uint8_t ShopDone;
extern uint8_t InnDone;
// Milliseconds per character of a typewriter text display (the detail
// settings' TextInterval).
extern int32_t TextInterval;

void UpdateFrame();

// The Call Back System: every waiting script whose time or condition has
// come resumes (waiting_scripts.h has its parts).
void RunCallBackSystem();
// The Lerp System: the timed changes advance; a change whose assignment
// raises is reported once and dropped.
void RunLerpSystem();
// The Message System: the message log ages; entries past 15000 ms go.
void RunMessageSystem();
// Every map's viewer list, rebuilt from the map-view fields of the shown
// interfaces.
void RebuildViewers();

// True when ProcessingRadius is 0 or some viewer of the map lies within
// ProcessingRadius + margin of (x, y); z takes no part.
bool IsNearViewer(int32_t map, float x, float y, float z, float margin);

}  // namespace tk
