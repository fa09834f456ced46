#pragma once

// What characters carry and wear, their experience, and the parties of the
// players.

#include <cstdint>

namespace tk {

// The system script run when a party member's level changes; its parameters
// are the member's name, the level before and the names of the magic learnt.
inline constexpr int32_t LevelChangeSystemScript = 5;

int32_t CountActorItem(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex);
int32_t CountActorAmmo(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex);
// A positive amount adds, a negative one removes.
void GiveActorItem(int32_t mapIndex, int32_t actorIndex, int32_t itemIndex, int32_t amount);
// Returns the amount really added or removed. ammunition -1 receives the
// stack's loaded ammunition when the item leaves; loaded ammunition beyond
// the clip goes to the item's ammunition item. With allOrNothing a removal
// of more than the stack holds changes nothing and returns 0.
int32_t AddInventoryItem(int32_t playerIndex, int32_t itemIndex, int32_t amount, int32_t& ammunition, bool& putFirst,
                         bool allOrNothing);
// Returns the item that was equipped before (-1 none); newItem -1 takes the
// item off. A party member's player must hold the new item (magic aside):
// otherwise it raises "Player cannot equip ..." before anything changes.
int32_t EquipItem(int32_t mapIndex, int32_t actorIndex, int32_t area, int32_t newItem, bool putFirst);
void EquipNextItem(int32_t mapIndex, int32_t actorIndex, int32_t area, bool forward);
void AddExperience(int32_t playerIndex, int32_t member, int32_t amount);
// Returns whether the member's list of magic changed.
bool LearnMagic(int32_t playerIndex, int32_t member, int32_t magicIndex, bool learn);
void SetControlledMember(int32_t playerIndex, int32_t member);
void JoinParty(int32_t playerIndex, int32_t member);
void LeaveParty(int32_t playerIndex, int32_t member);

}  // namespace tk
