#include "engine/model/script_state.h"

namespace tk {

std::vector<CallFrame> CallStack;
std::vector<CallFrame> ResumeStack;
int32_t ResumeDepth = -1;
std::vector<CallBack> CallBacks;
std::vector<Lerp> Lerps;
int32_t GuardStartTick = 0;
bool GuardTripped = false;
int32_t PendingLerpDuration = 0;
bool LerpApplying = false;
int32_t LocalPlayer = 0;
int32_t AttachedInterfaceActorMap = -1;
int32_t AttachedInterfaceActor = -1;
bool IsLoadingFrame = false;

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
