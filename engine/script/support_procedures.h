#pragma once

// Small procedures the property layer and the command libraries use while
// they serve scripts.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"

#include <cstdint>
#include <vector>

namespace tk {

// A list value of the arguments firstIndex..lastIndex; a collection or a list
// at firstIndex gives a copy of its items instead (the rest ignored).
Variant PackArguments(const std::vector<ScriptValue>& arguments, int32_t lastIndex, int32_t firstIndex);
// The upper bound of the list a value holds; -1 for anything else.
int32_t GetSafeUBound(const Variant& value);
// Sets one sprite part (0 body .. 11 accessory) of an actor; body and arms,
// shirt and sleeves go in pairs; body or arms also take the sprite's
// collision shape (the default one for a negative index).
void SetActorSpritePart(int32_t mapIndex, int32_t actorIndex, int32_t part, int32_t spriteIndex);
// Stops the local player's controlled member's movement inputs.
void ClearControlledMemberInput();
// Quicksort of the list's elements low..high in place, numeric (ToNumber) or
// by text (trimmed, lower-cased); not stable.
void SortCollection(std::vector<Variant>& list, int32_t low, int32_t high, bool descending, bool numeric);

}  // namespace tk
