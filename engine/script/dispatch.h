#pragma once

// Every identifier a script reads, assigns or calls passes through
// AccessIdentifier: with an object to the property layer, without one to the
// global command library. An assignment after a LERP becomes a timed change
// (a Lerp); a plain assignment cancels the running change of its target.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"

#include <cstdint>
#include <vector>

namespace tk {

void AccessIdentifier(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments, int32_t lastArgument,
                      ScriptValue& result, bool isSet, const Variant& newValue, bool resultIgnored);

// True when the assignment was taken over (a timed change started, or the
// value already equals the new one); false when the caller assigns now.
bool StartLerp(int32_t symbol, const ScriptValue& object, const std::vector<ScriptValue>& arguments,
               int32_t lastArgument, const Variant& newValue, int32_t duration);

// The timed-change step of one frame: every unpaused Lerp, from the last to
// the first, advances by the elapsed milliseconds, assigns its blended value
// (colours blended by calvix::ColorLerp) and is removed once it reached its
// duration.
void AdvanceLerps(int32_t elapsed);
// The same step for the one Lerp at that index (nothing when there is none
// or it is paused), for a caller that handles each change's error itself.
void AdvanceLerp(size_t index, int32_t elapsed);

}  // namespace tk
