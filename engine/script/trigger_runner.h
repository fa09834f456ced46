#pragma once

// Every script of a play session starts here: the owner named by its kind
// and indices gives the script, a CallFrame is pushed for it, the executor
// runs it, what outlives the run is copied back and the frame is popped.

#include "engine/base/variant.h"
#include "engine/model/script_state.h"

#include <array>
#include <cstdint>

namespace tk {

using RelatedValues = std::array<int32_t, RelatedCount>;
inline constexpr RelatedValues NoRelated{-1, -1, -1, -1, -1};

// Runs the owner's script on a new frame. The result is Empty when it ended
// without RETURN, the RETURN value, the wait marker (Null) when it waits, or
// an error value when it failed (already reported). aborted becomes true
// when the whole call stack was cleared while it ran (a game was loaded or
// restarted from inside it). Not playing raises "Script attempted to
// execute while not playing."; an owner, trigger or slot outside its list
// raises an index error, with the stack as it was.
Variant RunEventScript(ScriptOwnerKind kind, int32_t ownerIndex, int32_t scriptIndex, int32_t spare,
                       int32_t mapIndex, const RelatedValues& related, bool isRoot, bool resultIgnored,
                       bool& aborted);
// The same for a caller that does not look at the aborted flag.
Variant RunEventScript(ScriptOwnerKind kind, int32_t ownerIndex, int32_t scriptIndex, int32_t spare,
                       int32_t mapIndex, const RelatedValues& related, bool isRoot, bool resultIgnored);

// Runs every trigger of a zone (kind Zone) or an actor (kind Actor) of the
// map that answers the event symbol; other kinds do nothing.
void FireEntityEvent(ScriptOwnerKind kind, int32_t ownerIndex, int32_t eventSymbol, int32_t mapIndex,
                     const RelatedValues& related);

// Some frame of the call stack runs the entering script (slot 0) of that
// map or interface.
bool IsEnteringScriptRunning(int32_t mapIndex);

// Drops any resume under way, as at the program's start
// (ScriptRunGlobals::Reset).
void ForgetResume();

}  // namespace tk
