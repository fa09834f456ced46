/*
 * Clears the scripts' own run state first, then has the load layer reset itself and what lies
 * below.
 */
#include "engine/script/globals.h"

#include "engine/load/globals.h"
#include "engine/script/executor.h"
#include "engine/script/trigger_runner.h"

namespace tk {

void ScriptRunGlobals::Reset() {
    ForgetResume();
    ResetStatementGuard();
}

void ScriptRunGlobals::ResetAll() {
    Reset();
    LoadGlobals::ResetAll();
}

}  // namespace tk
