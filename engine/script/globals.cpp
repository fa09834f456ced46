#include "engine/script/globals.h"

#include "engine/load/globals.h"
#include "engine/script/executor.h"
#include "engine/script/trigger_runner.h"

namespace tk {

void ScriptRunGlobals::Reset() {
    LoadGlobals::Reset();
    ForgetResume();
    ResetStatementGuard();
}

}  // namespace tk
