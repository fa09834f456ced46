#pragma once

// The per-map systems of the frame update that animate a map: clouds and
// rain move and wrap around the screen; lights and speakers play their
// curves near the viewers; doors swing, close by themselves, run their
// "opened" script and carry their opener away; taken pick-ups count down
// to their return. Each advances by FrameElapsed.

#include <cstdint>
#include <functional>

namespace tk {

void RunCloudSystem(int32_t map);
void RunRainSystem(int32_t map);
void RunLightSystem(int32_t map);
void RunSpeakerSystem(int32_t map);
void RunDoorSystem(int32_t map);
void RunPickUpSystem(int32_t map);

// What a door does when it has just come open: its "opened" script (by
// default RunEventScript of the door's script 2 with the opener as the
// actor), and carrying the opener to the door's destination map (by
// default MoveActorToMap, not as a follower, with its events). Tests install
// recording forms.
struct DoorArrival {
    std::function<void(int32_t map, int32_t door, int32_t opener)> Opened;
    std::function<void(int32_t actor, int32_t fromMap, int32_t toMap)> MoveActorToMap;
};
// Empty members take back the default. The installed form belongs to the
// world's group of globals (WorldGlobals), whose Reset takes back both
// defaults.
void InstallDoorArrival(DoorArrival arrival);

// Written only by InstallDoorArrival (declared here for WorldGlobals' list).
extern DoorArrival InstalledDoorArrival;

}  // namespace tk
