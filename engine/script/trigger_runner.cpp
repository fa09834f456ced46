/*
 * Runs one stored script from start to finish: it finds the script by owner kind and indices,
 * pushes a CallFrame, copies the code and variables out of the owner, lets the executor work on
 * the copies, then writes back what lasts and pops the frame. Waiting scripts go on through the
 * same path. While ResumeDepth is not negative, each nested call takes its state from the next
 * level of ResumeStack, counted from resumeBase, until the innermost level is reached and the
 * resume ends. Pointers into owner lists are looked up again after a script has run, because
 * scripts can change those lists.
 */
#include "engine/script/trigger_runner.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/executor.h"
#include "engine/script/resume_levels.h"
#include "engine/script/script_location.h"
#include "engine/script/value_ops.h"

namespace tk {

namespace {

// The call-stack index of the frame on which the resume under way began;
// -1 while none is, or before its first level is entered.
int32_t resumeBase = -1;

// Turns an index into a pointer, or nullptr when it is outside the list. The sign is tested before
// the cast, since -1 as size_t would be a huge number. A const list yields a const pointer, and
// either kind goes stale once the list reallocates.
template <typename List>
auto* ElementAt(List& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

GameMap* MapAt(int32_t mapIndex) { return Maps.Contains(mapIndex) ? &Maps[mapIndex] : nullptr; }

// Passes a missing owner through as nullptr, so a lookup chain of map, owner and slot needs no
// check between its steps.
template <typename Owner>
EventScript* SlotOf(Owner* owner, int32_t slot) {
    return owner != nullptr ? ElementAt(owner->Scripts, slot) : nullptr;
}

EventScript* TriggerScriptOf(std::vector<EventTrigger>* triggers, int32_t index) {
    EventTrigger* trigger = triggers != nullptr ? ElementAt(*triggers, index) : nullptr;
    return trigger != nullptr ? &trigger->Script : nullptr;
}

// The owner's own stored script, nullptr when an index is outside its list.
// The pointer is good only until anything runs.
EventScript* FindOwnerScript(ScriptOwnerKind kind, int32_t owner, int32_t script, int32_t mapIndex) {
    // The map may be missing here without harm: System, Item, Input and CustomEvent never look at
    // it, and the kinds that live on a map answer nullptr.
    GameMap* map = MapAt(mapIndex);
    switch (kind) {
        // For System and Map the owner index picks the script itself. The script index plays no
        // part in the lookup, which lets some system slots use it to carry an actor.
        case ScriptOwnerKind::System: return ElementAt(GlobalScripts, owner);
        case ScriptOwnerKind::Map: return map != nullptr ? ElementAt(map->Scripts, owner) : nullptr;
        case ScriptOwnerKind::Zone: {
            Zone* zone = map != nullptr ? ElementAt(map->Zones, owner) : nullptr;
            return TriggerScriptOf(zone != nullptr ? &zone->Triggers : nullptr, script);
        }
        case ScriptOwnerKind::Actor: {
            Actor* actor = map != nullptr ? ElementAt(map->Actors, owner) : nullptr;
            return TriggerScriptOf(actor != nullptr ? &actor->Triggers : nullptr, script);
        }
        case ScriptOwnerKind::Door: return SlotOf(map != nullptr ? ElementAt(map->Doors, owner) : nullptr, script);
        case ScriptOwnerKind::Item: {
            Item* item = ElementAt(Items, owner);
            return item != nullptr ? ElementAt(item->EventScripts, script) : nullptr;
        }
        case ScriptOwnerKind::Spawn:
            return SlotOf(map != nullptr ? ElementAt(map->SpawnPoints, owner) : nullptr, script);
        case ScriptOwnerKind::Field: return SlotOf(map != nullptr ? ElementAt(map->Fields, owner) : nullptr, script);
        case ScriptOwnerKind::Input: {
            InputSet* set = ElementAt(InputSets, owner);
            InputTrigger* trigger = set != nullptr ? ElementAt(set->Triggers, script) : nullptr;
            return trigger != nullptr ? &trigger->Script : nullptr;
        }
        // A custom event holds a single script, so the script index is ignored.
        case ScriptOwnerKind::CustomEvent: {
            CustomEvent* event = ElementAt(CustomEvents, owner);
            return event != nullptr ? &event->Script : nullptr;
        }
    }
    return nullptr;
}

// A kind value that matches no case gives false, and PrepareFrame then ends quietly with nothing
// run instead of raising an index error.
bool SelectsScript(ScriptOwnerKind kind) {
    switch (kind) {
        case ScriptOwnerKind::System:
        case ScriptOwnerKind::Map:
        case ScriptOwnerKind::Zone:
        case ScriptOwnerKind::Actor:
        case ScriptOwnerKind::Door:
        case ScriptOwnerKind::Item:
        case ScriptOwnerKind::Spawn:
        case ScriptOwnerKind::Field:
        case ScriptOwnerKind::Input:
        case ScriptOwnerKind::CustomEvent: return true;
    }
    return false;
}

// The kinds whose script is not started again while it runs or waits.
bool TracksRunning(ScriptOwnerKind kind) {
    // For these four kinds IsRunning goes to 1 in PrepareFrame and back to 0 in CopyBack, except
    // that a waiting script keeps it at 1. The other kinds can be entered again while an earlier
    // run of the same script is still on the stack.
    return kind == ScriptOwnerKind::Zone || kind == ScriptOwnerKind::Actor || kind == ScriptOwnerKind::Door ||
           kind == ScriptOwnerKind::Spawn;
}

// The system slots whose script index names the actor the script is about.
bool SystemSlotNamesActor(int32_t slot) {
    return slot == 1 || slot == 2 || slot == 3 || slot == 4 || slot == 6 || slot == 7;
}

// Fills the frame's "this" fields from the indices of the call. System slot 3 with script index 12
// sets ThisActor to 12, while slot 5 sets nothing. Map and Input scripts leave the new frame's
// fields as they are.
void SetThisSlot(int32_t frameIndex, ScriptOwnerKind kind, int32_t owner, int32_t script) {
    CallFrame& frame = CallStack[static_cast<size_t>(frameIndex)];
    switch (kind) {
        case ScriptOwnerKind::System:
            if (SystemSlotNamesActor(owner)) frame.ThisActor = script;
            break;
        case ScriptOwnerKind::Zone: frame.ThisZone = owner; break;
        case ScriptOwnerKind::Actor: frame.ThisActor = owner; break;
        case ScriptOwnerKind::Door: frame.ThisDoor = owner; break;
        case ScriptOwnerKind::Item: frame.ThisItem = owner; break;
        case ScriptOwnerKind::Spawn: frame.ThisSpawn = owner; break;
        case ScriptOwnerKind::Field: frame.ThisField = owner; break;
        case ScriptOwnerKind::CustomEvent:
            // A custom event has no entity of its own and takes over those of the frame that
            // called it. At frame 0 there is no caller to copy from.
            if (frameIndex > 0) {
                const CallFrame& caller = CallStack[static_cast<size_t>(frameIndex - 1)];
                frame.ThisZone = caller.ThisZone;
                frame.ThisActor = caller.ThisActor;
                frame.ThisDoor = caller.ThisDoor;
                frame.ThisSpawn = caller.ThisSpawn;
                frame.ThisItem = caller.ThisItem;
                frame.ThisField = caller.ThisField;
            }
            break;
        default: break;
    }
}

// The template trigger whose statements and text an actor trigger runs.
const EventScript* TemplateCode(const EventScript& actorScript) {
    // Either index can be out of range, and both cases give nullptr, which PrepareFrame turns into
    // an index error.
    const ActorTemplate* owner = ElementAt(ActorTemplates, actorScript.TemplateIndex);
    if (owner == nullptr) return nullptr;
    const EventTrigger* trigger = ElementAt(owner->BaseActor.Triggers, actorScript.TemplateTrigger);
    return trigger != nullptr ? &trigger->Script : nullptr;
}

// A ResumeDepth of -1 is what the rest of the code reads as "no resume", so the stack and both
// indices have to be reset together.
void EndResume() {
    ResumeStack.clear();
    ResumeStack.shrink_to_fit();
    ResumeDepth = -1;
    resumeBase = -1;
}

// Removes the given frame and everything still above it. GuardTripped is cleared only when the
// last frame leaves, so once set it holds for the whole nest of running scripts.
void PopFrame(int32_t frameIndex) {
    while (CallStackTop() >= frameIndex) CallStack.pop_back();
    // A resume whose first level ends before its innermost level was reached
    // (an error on the way) is over.
    if (frameIndex == resumeBase) EndResume();
    if (CallStack.empty()) {
        CallStack.shrink_to_fit();
        GuardTripped = false;
    }
}

bool IsCallToken(const ScriptToken& token) {
    return token.Kind == TokenKind::Identifier || token.Kind == TokenKind::CallWithArguments;
}

bool IsEvaluated(StatementKind kind) {
    return kind == StatementKind::Expression || kind == StatementKind::Set || kind == StatementKind::If ||
           kind == StatementKind::ElseIf || kind == StatementKind::Lerp;
}

// A saved level still fits the script it resumes: its statement exists, and
// a level that called further holds a call token at its waiting place and a
// value stack that reaches its top entry.
bool SavedPlaceFits(const CallFrame& saved, const EventScript& code, bool innermost) {
    const int32_t statement = saved.StatementIndex;
    if (statement < 0 || static_cast<size_t>(statement) >= code.Statements.size()) return false;
    // The innermost level goes on at the statement after the saved one, so its token position and
    // value stack are not needed.
    if (innermost) return true;
    const ScriptStatement& waiting = code.Statements[static_cast<size_t>(statement)];
    if (!IsEvaluated(waiting.Kind)) return false;
    if (saved.TokenIndex < 0 || static_cast<size_t>(saved.TokenIndex) >= waiting.Tokens.size()) return false;
    if (!IsCallToken(waiting.Tokens[static_cast<size_t>(saved.TokenIndex)])) return false;
    // StackTop is an index: a saved top of 2 needs at least three entries.
    return saved.StackTop >= 0 && static_cast<size_t>(saved.StackTop) < saved.ValueStack.size();
}

bool RelatedActorFits(int32_t mapIndex, const RelatedValues& related) {
    const int32_t actor = related[RelatedActor];
    // A negative index means no related actor, as in NoRelated, and fits any map.
    if (actor < 0) return true;
    const GameMap* map = MapAt(mapIndex);
    return map != nullptr && static_cast<size_t>(actor) < map->Actors.size();
}

// Drops a waiting script that cannot go on, reported at the frame it would
// have resumed.
Variant DropResume(int32_t frameIndex) {
    // The location is read from the new frame, so the frame must still be on the stack and have
    // its identity filled in. The error value travels back through Start::Result to the caller of
    // RunEventScript.
    Session().ReportError(
        QStringLiteral("Error: A waiting script cannot go on, as its saved place no longer fits its script.\r\n  in ") +
        ScriptLocation(CallStack[static_cast<size_t>(frameIndex)]));
    EndResume();
    return Variant::MakeError(-1);
}

// What PrepareFrame hands to RunEventScript. Run stays false when there is nothing to execute, and
// Result is then filled only if a resume was dropped. Code is a copy, so the statements stay valid
// even if the running script changes or removes its owner.
struct Start {
    bool Run = false;
    int32_t Statement = 0;
    EventScript Code;
    Variant Result;
};

// Steps up to the run: the owner's script, its "this" slot and running flag,
// the frame's identity and its variables, fresh or from the saved level.
void PrepareFrame(int32_t frameIndex, ScriptOwnerKind kind, int32_t owner, int32_t script, int32_t spare,
                  int32_t mapIndex, const RelatedValues& related, bool isRoot, Start& start) {
    if (!SelectsScript(kind)) return;
    EventScript* stored = FindOwnerScript(kind, owner, script, mapIndex);
    if (stored == nullptr) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    SetThisSlot(frameIndex, kind, owner, script);
    const bool resuming = ResumeDepth >= 0;
    // A script that waited still has its flag at 1 from the earlier run, so the check must not
    // apply while resuming or it could never go on.
    if (TracksRunning(kind) && stored->IsRunning == 1 && !resuming) return;
    if (!stored->IsCompiled) return;
    const EventScript* code = stored;
    // An actor trigger made from a template borrows only statements and text. Its variables,
    // parameters and running flag stay with the actor's own script, so actors sharing a template
    // do not share state.
    if (kind == ScriptOwnerKind::Actor && stored->TemplateIndex >= 0) {
        code = TemplateCode(*stored);
        if (code == nullptr) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    }
    start.Code.IsCompiled = true;
    start.Code.Statements = code->Statements;
    start.Code.Text = code->Text;

    CallFrame& frame = CallStack[static_cast<size_t>(frameIndex)];
    // The identity is written before the saved level is checked, because DropResume reports the
    // error by this frame.
    frame.OwnerKind = static_cast<int32_t>(kind);
    frame.OwnerIndex = owner;
    frame.ScriptIndex = script;
    frame.Spare = spare;
    frame.MapIndex = mapIndex;
    frame.Related = related;
    frame.IsRoot = isRoot;

    if (!resuming) {
        // These are copies: the stored script keeps its old values until CopyBack. Locals and
        // parameters are never written back, so the next fresh run starts from the stored ones.
        frame.LocalVariables = stored->LocalVariables;
        frame.StaticVariables = stored->StaticVariables;
        frame.MemoryValue = stored->MemoryValue;
        frame.Parameters = stored->Parameters;
    } else {
        // Frames of a resume line up with the saved levels from resumeBase upward. With a base of
        // 2, frame 4 takes level 2, which is the innermost if ResumeDepth is 2.
        const int32_t level = frameIndex - resumeBase;
        const bool innermost = level == ResumeDepth;
        // The bounds are tested first, since the later conditions index ResumeStack with this
        // level.
        if (level > ResumeDepth || static_cast<size_t>(level) >= ResumeStack.size() ||
            !SavedPlaceFits(ResumeStack[static_cast<size_t>(level)], start.Code, innermost) ||
            !RelatedActorFits(mapIndex, related)) {
            // Without this the flag would stay at 1 from the run that waited, and the script could
            // not be started again.
            if (TracksRunning(kind)) stored->IsRunning = 0;
            start.Result = DropResume(frameIndex);
            return;
        }
        CallFrame& saved = ResumeStack[static_cast<size_t>(level)];
        frame.LocalVariables = std::move(saved.LocalVariables);
        frame.StaticVariables = std::move(saved.StaticVariables);
        frame.MemoryValue = std::move(saved.MemoryValue);
        frame.Parameters = std::move(saved.Parameters);
        // Must be read before EndResume, which empties ResumeStack and leaves the saved reference
        // dangling.
        start.Statement = saved.StatementIndex;
        if (innermost) {
            // The waiting statement is done: the level goes on after it.
            ++start.Statement;
            // From here on calls made by this script start fresh, because no resume is under way
            // any more.
            EndResume();
        } else {
            // An outer level restarts in the middle of its waiting statement, at the call token it
            // was held in. ResumeDepth stays set, so the next script started takes the next saved
            // level.
            frame.TokenIndex = saved.TokenIndex;
            frame.StackTop = saved.StackTop;
            frame.Assigning = saved.Assigning;
            frame.ValueStack = std::move(saved.ValueStack);
            // Room for what the rest of the statement can still push.
            const size_t tokens = start.Code.Statements[static_cast<size_t>(start.Statement)].Tokens.size();
            // Counts the entries in use plus one for each token from the waiting one on. With
            // StackTop 1, TokenIndex 3 and 6 tokens this is 1 + 1 + 6 - 3 = 5. SavedPlaceFits has
            // made sure that TokenIndex is below the token count, so the subtraction cannot wrap.
            const size_t needed = static_cast<size_t>(frame.StackTop) + 1 + tokens - static_cast<size_t>(frame.TokenIndex);
            if (frame.ValueStack.size() < needed) frame.ValueStack.resize(needed);
        }
    }
    // Set only after every early return and error, so a script that did not start is not left
    // marked as running.
    if (TracksRunning(kind)) stored->IsRunning = 1;
    start.Run = true;
}

// What outlives the run goes back into the owner's own script, when the
// owner is still there.
void CopyBack(int32_t frameIndex, ScriptOwnerKind kind, int32_t owner, int32_t script, int32_t mapIndex,
              const Variant& result) {
    // Looked up afresh, since the pointer from PrepareFrame may be stale after the run.
    EventScript* stored = FindOwnerScript(kind, owner, script, mapIndex);
    if (stored == nullptr) return;
    CallFrame& frame = CallStack[static_cast<size_t>(frameIndex)];
    // Moving is fine because the frame is popped right after this.
    stored->StaticVariables = std::move(frame.StaticVariables);
    stored->MemoryValue = std::move(frame.MemoryValue);
    if (TracksRunning(kind) && !IsWaitMarker(result)) stored->IsRunning = 0;
}

}  // namespace

bool ResumeReachesAbove(int32_t frameIndex) {
    if (ResumeDepth < 0 || resumeBase < 0 || frameIndex < resumeBase) return false;
    // With a base of 2 and a ResumeDepth of 2, frames 2 and 3 have a saved level above them and
    // frame 4 has none.
    const int32_t level = frameIndex - resumeBase;
    return ResumeDepth > level && static_cast<size_t>(level) + 1 < ResumeStack.size();
}

const CallFrame& SavedFrameAbove(int32_t frameIndex) {
    // There is no range check here: call it only after ResumeReachesAbove returned true for the
    // same frame.
    return ResumeStack[static_cast<size_t>(frameIndex - resumeBase + 1)];
}

Variant RunEventScript(ScriptOwnerKind kind, int32_t ownerIndex, int32_t scriptIndex, int32_t spare,
                       int32_t mapIndex, const RelatedValues& related, bool isRoot, bool resultIgnored,
                       bool& aborted) {
    // Checked before the push, so the call stack is untouched when this fails.
    if (!PlayingFlag) Fail(QStringLiteral("Script attempted to execute while not playing."));
    const ScriptNestingLevel level;
    aborted = false;
    // The caller may pass a frame's own values: pushing can move the frames.
    const RelatedValues relatedValues = related;
    CallStack.emplace_back();
    const int32_t frameIndex = CallStackTop();
    // The first frame pushed while a resume is pending becomes its base, and later frames leave
    // that base alone. Without a resume any old base is cleared, so PopFrame cannot take an
    // ordinary frame for the start of one.
    if (ResumeDepth < 0)
        resumeBase = -1;
    else if (resumeBase < 0)
        resumeBase = frameIndex;
    Start start;
    try {
        PrepareFrame(frameIndex, kind, ownerIndex, scriptIndex, spare, mapIndex, relatedValues, isRoot, start);
    } catch (...) {
        // Takes the half-prepared frame off again before the error goes on, and ends the resume if
        // this frame was its base.
        PopFrame(frameIndex);
        throw;
    }
    if (!start.Run) {
        PopFrame(frameIndex);
        return std::move(start.Result);
    }
    Variant result;
    ExecuteStatements(start.Code, result, start.Statement, resultIgnored);
    // A top below this frame means the frame is gone. This has to be tested before CopyBack, which
    // would index the missing frame and could write old values into the newly loaded game.
    if (CallStackTop() < frameIndex) {
        aborted = true;
        return result;
    }
    // Comes before PopFrame because it moves the values out of the frame.
    CopyBack(frameIndex, kind, ownerIndex, scriptIndex, mapIndex, result);
    PopFrame(frameIndex);
    return result;
}

Variant RunEventScript(ScriptOwnerKind kind, int32_t ownerIndex, int32_t scriptIndex, int32_t spare,
                       int32_t mapIndex, const RelatedValues& related, bool isRoot, bool resultIgnored) {
    bool aborted = false;
    return RunEventScript(kind, ownerIndex, scriptIndex, spare, mapIndex, related, isRoot, resultIgnored, aborted);
}

void FireEntityEvent(ScriptOwnerKind kind, int32_t ownerIndex, int32_t eventSymbol, int32_t mapIndex,
                     const RelatedValues& related) {
    if (kind != ScriptOwnerKind::Zone && kind != ScriptOwnerKind::Actor) return;
    const RelatedValues relatedValues = related;  // may be a frame's own, which the runs can move
    // Starts from the map index on every call, since a trigger's script can replace the map, the
    // owner or the list itself.
    auto triggers = [&]() -> std::vector<EventTrigger>* {
        GameMap* map = MapAt(mapIndex);
        if (map == nullptr) return nullptr;
        if (kind == ScriptOwnerKind::Zone) {
            Zone* zone = ElementAt(map->Zones, ownerIndex);
            return zone != nullptr ? &zone->Triggers : nullptr;
        }
        Actor* actor = ElementAt(map->Actors, ownerIndex);
        return actor != nullptr ? &actor->Triggers : nullptr;
    };
    const std::vector<EventTrigger>* list = triggers();
    if (list == nullptr) return;
    // The count is fixed before the first run, so triggers appended by a script do not fire in
    // this round.
    const auto count = static_cast<int32_t>(list->size());
    for (int32_t i = 0; i < count; ++i) {
        // A script may have changed the list: look it up again each time.
        list = triggers();
        if (list == nullptr || static_cast<size_t>(i) >= list->size()) return;
        if ((*list)[static_cast<size_t>(i)].Event != eventSymbol) continue;
        // The result is dropped, so a trigger that waits or returns an error value does not keep
        // the later ones from running.
        RunEventScript(kind, ownerIndex, i, -1, mapIndex, relatedValues, true, true);
    }
}

bool IsEnteringScriptRunning(int32_t mapIndex) {
    for (const CallFrame& frame : CallStack) {
        // For Map scripts OwnerIndex is the script slot. The search covers the whole stack, so it
        // also finds an entering script that is busy calling another one, but not one that is
        // waiting, as its frame has been popped.
        if (frame.OwnerKind == static_cast<int32_t>(ScriptOwnerKind::Map) && frame.MapIndex == mapIndex &&
            frame.OwnerIndex == 0)
            return true;
    }
    return false;
}

// Gives other code a way to end a resume, since resumeBase can be reset only from here.
void ForgetResume() { EndResume(); }

}  // namespace tk
