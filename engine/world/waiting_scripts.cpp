// The Call Back System: the waiting scripts whose time or condition has come
// resume, from the last to the first.

#include "engine/base/settings.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/script_location.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/loop_port.h"
#include "engine/world/update_systems.h"

namespace tk {

namespace {

// What one test of a waiting script found.
enum class Outcome { Wait, Resume, Drop };

// Tally of the conditions a waiting script sets and of those met; the any and all modes are both
// decided from these two numbers.
struct Count {
    int conditions = 0;
    int met = 0;
    void Add(bool isMet) {
        ++conditions;
        if (isMet) ++met;
    }
};

// Null when the map or field does not exist. The pointer holds only while the map's field list is
// unchanged.
const InterfaceField* FieldOf(int32_t map, int32_t field) {
    if (!Maps.Contains(map) || map < 0) return nullptr;
    const auto& fields = Maps[map].Fields;
    if (field < 0 || static_cast<size_t>(field) >= fields.size()) return nullptr;
    return &fields[static_cast<size_t>(field)];
}

// Each test counts the time down, so it must run once per pass. With 50 left and 16 elapsed, 34
// remain; with 10 left the time is met and becomes -1. That mark keeps it met while other
// conditions are pending, whereas 0 would mean that no time was set.
bool TimeMet(CallBack& waiting) {
    if (waiting.WaitTime == -1) return true;
    // Waits tied to an interface map run on the frame's time, all others on the step's.
    const bool onInterface = waiting.WaitMap >= 0 && Maps.Contains(waiting.WaitMap) && Maps[waiting.WaitMap].IsInterface;
    const int64_t left = int64_t{waiting.WaitTime} - (onInterface ? FrameElapsed : StepElapsed);
    if (left >= 1) {
        waiting.WaitTime = static_cast<int32_t>(left);
        return false;
    }
    waiting.WaitTime = -1;
    return true;
}

// With ControlState 1 every control must be pressed, otherwise one is enough. The caller passes a
// list that is not empty; an empty one would count as met in the first case.
bool ControlsMet(const CallBack& waiting) {
    const bool wantAll = waiting.ControlState == 1;
    for (int32_t control : waiting.WaitControls) {
        // Asking for all, the first control not pressed returns false; asking for one, the first
        // pressed returns true. Reaching the end gives the opposite answer.
        const bool pressed = TestInstalledControl(LocalPlayer, 1, control, 1);
        // The walk stops at the first control that differs from what is asked.
        if (pressed != wantAll) return !wantAll;
    }
    return wantAll;
}

bool DisplayMet(const InterfaceField& field) {
    if (field.DisplayStyle == 0) return true;
    if (field.DisplayStyle != 1 || TextInterval <= 0) return false;
    const int64_t upper = static_cast<int64_t>(field.GlyphLines.size()) - 1;
    // One entry is due per TextInterval: 5 entries at interval 100 are complete at DisplayTime
    // 400.
    return field.DisplayTime / TextInterval >= upper;
}

// The time must be compared too, as a finished pan to a fixed point keeps Panning set.
bool PanMet(const InterfaceField& field) { return field.Panning == 0 || field.PanTime == field.PanDuration; }

bool MusicOver() {
    return Loop().MusicOver() || PlayingMusic.empty() || PlayingMusic.front() < 0;
}

// Each flag set adds a condition of its own, so in the all mode every one of them must hold.
void CountFlags(int32_t flags, Count& count) {
    if (flags & WaitMenuClosed) count.Add(MenuState == 0);
    if (flags & WaitMusicEnded) count.Add(MusicOver());
    if (flags & WaitShopDone) count.Add(ShopDone != 0);
    if (flags & WaitInnDone) count.Add(InnDone != 0);
    if (flags & WaitNoFocus) count.Add(FocusedInterface < 0);
}

// The actor a script waits for is still on its map: in its list and not the
// husk left where it moved away from.
const Actor* WaitedActor(const CallBack& waiting) {
    // Expects WaitActor to be 0 or more, which Test checks before calling.
    if (waiting.WaitMap < 0 || !Maps.Contains(waiting.WaitMap)) return nullptr;
    const auto& actors = Maps[waiting.WaitMap].Actors;
    if (static_cast<size_t>(waiting.WaitActor) >= actors.size()) return nullptr;
    const Actor& actor = actors[static_cast<size_t>(waiting.WaitActor)];
    return actor.NonExistent != 0 ? nullptr : &actor;
}

// Conditions are all evaluated rather than stopping at the first one met, so the time keeps
// running down whatever the others say. A script without conditions resumes at once in mode 1 (0
// of 0 met) and waits in mode 0 until ResumeNow is set.
Outcome Test(CallBack& waiting) {
    Count count;
    if (waiting.WaitTime != 0) count.Add(TimeMet(waiting));
    if (!waiting.WaitControls.empty()) count.Add(ControlsMet(waiting));
    if (waiting.WaitActor >= 0) {
        const Actor* actor = WaitedActor(waiting);
        // An actor that is gone can never arrive, so the script is dropped, even with ResumeNow
        // set. A missing field below merely counts as a condition not met.
        if (actor == nullptr) return Outcome::Drop;
        // Arrived: no step left to take and none under way.
        count.Add(actor->Path.empty() && !(actor->StepRemaining > 0));
    }
    if (waiting.WaitDisplayField >= 0) {
        const InterfaceField* field = FieldOf(waiting.WaitMap, waiting.WaitDisplayField);
        count.Add(field != nullptr && DisplayMet(*field));
    }
    if (waiting.WaitPanField >= 0) {
        const InterfaceField* field = FieldOf(waiting.WaitMap, waiting.WaitPanField);
        count.Add(field != nullptr && PanMet(*field));
    }
    CountFlags(waiting.WaitFlags, count);
    // With the time met and the controls not, 1 of 2 holds: mode 0 resumes, mode 1 waits.
    const bool resume = waiting.ResumeNow == 1 || (waiting.CallBackMode == 0 && count.met > 0) ||
                        (waiting.CallBackMode == 1 && count.met == count.conditions);
    return resume ? Outcome::Resume : Outcome::Wait;
}

// The executor's report for a waiting script that cannot go on.
void ReportDropped(const CallBack& waiting) {
    QString text = QStringLiteral("Error: A waiting script cannot go on, as its saved place no longer fits its script.");
    if (!waiting.SavedFrames.empty()) text += QStringLiteral("\r\n  in ") + ScriptLocation(waiting.SavedFrames.back());
    Session().ReportError(text);
}

// False when the resumed script reported an error.
bool Resume(CallBack waiting) {
    // Nothing saved means nothing to run, which is not an error and lets the pass go on.
    if (waiting.SavedFrames.empty()) return true;
    ResumeStack = std::move(waiting.SavedFrames);
    ResumeDepth = static_cast<int32_t>(ResumeStack.size()) - 1;
    // Copied, so the arguments below do not depend on ResumeStack staying unchanged during the
    // run.
    const CallFrame first = ResumeStack.front();
    const Variant result =
        RunEventScript(static_cast<ScriptOwnerKind>(first.OwnerKind), first.OwnerIndex, first.ScriptIndex,
                       first.Spare, first.MapIndex, first.Related, true, true);
    return result.type() != Variant::ErrorCode;
}

}  // namespace

void RunCallBackSystem() {
    LoopPhase = QStringLiteral("Call Back System");
    // Going backwards, an erase at i moves only entries already visited, and a script appended by
    // a resumed one is first tested in the next pass.
    for (int64_t i = static_cast<int64_t>(CallBacks.size()) - 1; i >= 0; --i) {
        // A resumed script may have shortened the list.
        i = std::min<int64_t>(i, static_cast<int64_t>(CallBacks.size()) - 1);
        if (i < 0) break;
        const auto at = static_cast<size_t>(i);
        // Paused copies are passed over before the test, so their time stands still.
        if (CallBacks[at].IsPausedCopy != 0) continue;
        LoopStep = 1;
        const Outcome outcome = Test(CallBacks[at]);
        if (outcome == Outcome::Wait) continue;
        // Taken out of the list before it runs: the resumed script may change CallBacks, which
        // would invalidate a reference into it.
        CallBack waiting = std::move(CallBacks[at]);
        CallBacks.erase(CallBacks.begin() + i);
        if (outcome == Outcome::Drop) {
            ReportDropped(waiting);
            continue;
        }
        LoopStep = 0;
        // An error ends the pass; the entries before this one stay in the list untested until the
        // next.
        if (!Resume(std::move(waiting))) break;
    }
    LoopStep = 0;
}

}  // namespace tk
