#pragma once

// The game's equipment areas as the equipment-areas panel edits them. Every
// actor keeps one Equipment entry per area (entry k is what it wears in area
// k), and items name their area by identifier; adding or removing an area
// keeps every actor list in memory in step and re-resolves the items.

#include <cstdint>
#include <span>

namespace tk {

struct Actor;

// Appends an area with a new identifier, empty names, no icon, no holding
// point and IdEditable set, and an empty entry (no item) at its index in
// every actor's Equipment; answers its index. extraActors are actors held
// outside the game's lists (the map editor's object records) that are kept
// in step too.
int32_t AddEquipmentArea(std::span<Actor* const> extraActors = {});

// Removes area index and entry index of every actor's Equipment, the later
// entries moving down by one; the items then follow their areas by
// identifier, those of the removed area left unresolved (-2, the identifier
// kept). False, and nothing changed, when the index is no area's.
bool RemoveEquipmentArea(int32_t index, std::span<Actor* const> extraActors = {});

}  // namespace tk
