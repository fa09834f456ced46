/*
 * Puts the shared script globals back to idle, while GuardStartTick and LocalPlayer keep their
 * values across the reset.
 */
#include "engine/model/script_state.h"

namespace tk {

void ResetScriptState() {
    CallStack.clear();
    CallStack.shrink_to_fit();
    ResumeStack.clear();
    ResumeDepth = -1;
    CallBacks.clear();
    Lerps.clear();
    GuardTripped = false;
    PendingLerpDuration = 0;
    LerpApplying = false;
    AttachedInterfaceActorMap = -1;
    AttachedInterfaceActor = -1;
    IsLoadingFrame = false;
}

}  // namespace tk
