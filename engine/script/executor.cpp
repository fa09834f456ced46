/*
 * Runs compiled scripts: a loop over statements, each a postfix token list evaluated on the value
 * stack of its call frame. ExecuteStatements enters RunStatements, which uses short forms where it
 * can and EvaluateTokens otherwise, then acts on entry 0: a condition, a duration or a signal to
 * wait, exit or return. A wait copies the frames into CallBacks and travels outwards as a Null
 * result; an error is reported per frame and travels outwards as an error value. Calls can run
 * other scripts, so frames are held by index, fetched again after a call and checked with
 * FrameGone. RunTextOnCurrentFrame borrows the caller's frame and puts its state back.
 */
#include "engine/script/executor.h"

#include "engine/base/clock.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/hooks/host_port.h"
#include "engine/language/keyword_parsers.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/dispatch.h"
#include "engine/script/executor_fast_path.h"
#include "engine/script/executor_operators.h"
#include "engine/script/object_shortcuts.h"
#include "engine/script/resume_levels.h"
#include "engine/script/script_library.h"
#include "engine/script/script_location.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"

#include <exception>
#include <limits>

namespace tk {

namespace {

// Waiting means the result already holds the wait marker; Aborted means the frame vanished during
// a call and must not be touched again.
enum class Outcome { Done, Waiting, Aborted };

// Counts down to the next clock reading (GuardSampleStatements).
int32_t guardCountdown = 0;

// The compile-and-run command's runs under way: the frame they borrowed and
// the calling statement's state that they put back.
struct TextRun {
    int32_t FrameIndex = 0;
    // When false, a wait anywhere in the frames that would be saved with this run is refused.
    bool AllowWait = false;
    int32_t StatementIndex = 0;
    int32_t TokenIndex = 0;
    uint8_t Assigning = 0;
    std::vector<ScriptValue> ValueStack;
    int32_t StackTop = -1;
};
// Points at locals of RunTextOnCurrentFrame, which takes each one out again before it dies. Runs
// are appended as they start, so an outer run comes before the runs inside it.
std::vector<TextRun*> textRuns;

// Bound to a reference when an identifier is read, so that no Variant has to be made for the
// unused new value.
const Variant noValue;

// Each ScriptNestingLevel gives its level back however it ends, so the count
// is 0 whenever no script runs and needs no reset.
int32_t nestingDepth = 0;

// True once the stack has been cut below the frame, for instance by something a called script did.
// Only after this test may the index be used again.
bool FrameGone(int32_t frameIndex) { return CallStackTop() < frameIndex; }

[[noreturn]] void RaiseShortGet() {
    Fail(QStringLiteral("Short GET stack error. Please report this problem, including the script itself."));
}

[[noreturn]] void RaiseIndexError() { RaiseRuntimeError(ErrorSubscriptOutOfRange); }

bool IsObjectReference(const ScriptValue& value) {
    return static_cast<int32_t>(value.ObjectType) >= static_cast<int32_t>(ObjectType::Map);
}

// Tests the sign before the cast. The returned reference lasts only until the list changes, so
// callers that run scripts must look the entry up again.
template <typename List>
auto& Checked(List& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) RaiseIndexError();
    return list[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- the loop guard

void TripGuard() {
    // Asks only in a windowed host other than the player. Elsewhere nobody is asked and the guard
    // trips at once.
    if (CurrentHost != HostProgram::Player && Host().IsDisplayWindowed()) {
        switch (Host().AskSlowScript(
            QStringLiteral("A script seems to be running in an infinite loop. Would you like to continue?"),
            QStringLiteral("Slow Script"))) {
            case SlowScriptAnswer::Abort:
                // Abort trips the guard and also requests a quit. Retry only restarts the clock,
                // so the script goes on. Ignore trips the guard without a quit, ending this script
                // by the error CheckGuard raises next.
                GuardTripped = true;
                QuitRequest = true;
                break;
            case SlowScriptAnswer::Retry: GuardStartTick = TickCount(); break;
            case SlowScriptAnswer::Ignore:
                GuardTripped = true;
                GuardStartTick = TickCount();
                break;
        }
        return;
    }
    GuardTripped = true;
}

void CheckGuard() {
    // The clock is read only when the countdown runs out, which keeps the check cheap in tight
    // loops. Setting guardCountdown to 0 elsewhere forces a reading at the next statement.
    if (!GuardTripped && !QuitRequest && --guardCountdown <= 0) {
        guardCountdown = GuardSampleStatements;
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        if (static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(GuardStartTick) > GuardLimit) TripGuard();
    }
    // Tested on each call, not only after a reading: while GuardTripped stays set, any further
    // statement fails too.
    if (GuardTripped) Fail(QStringLiteral("Script aborted due to infinite loop."));
}

// ---------------------------------------------------------------- values

// ParseBoolean of the value's text, without making the text for the usual
// whole numbers.
bool ParsesTrue(const Variant& value) {
    switch (value.type()) {
        case Variant::Empty: return false;
        case Variant::Long: return value.asLong() != 0;
        case Variant::Integer: return value.asInteger() != 0;
        case Variant::Byte: return value.asByte() != 0;
        case Variant::Boolean: return value.asBoolean();
        default: return ParseBoolean(ValueText(value), true) != 0;
    }
}

// The lowest int32 has no positive counterpart, so it is left to NegateValue like the other kinds.
// Numeric text is turned into a number first.
Variant NegateOperand(const Variant& value) {
    if (value.type() == Variant::Long && value.asLong() != std::numeric_limits<int32_t>::min()) return Variant(-value.asLong());
    if (value.isText() && IsStrictNumber(value)) return NegateValue(Variant(ToNumber(value)));
    return NegateValue(value);
}

double NumberOf(const Variant& value) {
    return value.isText() ? ToNumber(ParseNumber(value.asText())) : ToNumber(value);
}

// A copy of a value; between scalars only the stored bytes are copied.
void CopyValue(Variant& target, const Variant& source) { target = source; }

// Sets all three fields because stack slots are reused: a leftover type or container would make
// the value pass for an object.
void SetPlain(ScriptValue& slot, const Variant& value) {
    slot.ObjectType = ObjectType::Value;
    CopyValue(slot.Value, value);
    slot.Container = 0;
}

void SetPlain(ScriptValue& slot, Variant&& value) {
    slot.ObjectType = ObjectType::Value;
    slot.Value = std::move(value);
    slot.Container = 0;
}

// Returns a slot that may still hold an old value, so the caller must fill it completely. The
// stack is not grown here: EvaluateTokens makes it as long as the statement has tokens, and
// running past that means the tokens do not balance.
ScriptValue& PushSlot(CallFrame& frame) {
    const int32_t top = frame.StackTop + 1;
    if (static_cast<size_t>(top) >= frame.ValueStack.size()) RaiseShortGet();
    frame.StackTop = top;
    return frame.ValueStack[static_cast<size_t>(top)];
}

// Markers share the stack with values: one opens an argument list, the other separates arguments,
// and CallIdentifier finds both by their type.
void PushMarker(CallFrame& frame, ObjectType type) {
    ScriptValue& slot = PushSlot(frame);
    slot.ObjectType = type;
    slot.Value = Variant();
    slot.Container = 0;
}

// ---------------------------------------------------------------- waiting

[[noreturn]] void RefuseTextWait() {
    Fail(QStringLiteral("A script run from text cannot wait: the text is discarded before the wait would end."));
}

// Signals may be shorter than the full layout; a field that is not there takes its fallback.
int32_t SignalElement(const std::vector<Variant>& signal, size_t index, int32_t fallback) {
    return index < signal.size() ? ValueToLong(signal[index]) : fallback;
}

// In a list the first element is the state and the rest are controls: 1, 4, 7 gives ControlState 1
// and controls 4 and 7. A single value is a control itself and leaves ControlState alone; a
// negative one adds no control.
void SetWaitControls(CallBack& callBack, const Variant& controls) {
    if (controls.isList()) {
        const std::vector<Variant>& list = controls.asList();
        if (list.empty()) return;
        callBack.ControlState = static_cast<uint8_t>(ValueToLong(list[0]));
        for (size_t i = 1; i < list.size(); ++i) callBack.WaitControls.push_back(ValueToLong(list[i]));
    } else if (controls.type() == Variant::LongArray) {
        const std::vector<int32_t>& list = controls.asLongs();
        if (list.empty()) return;
        callBack.ControlState = static_cast<uint8_t>(list[0]);
        callBack.WaitControls.assign(list.begin() + 1, list.end());
    } else if (!controls.isEmpty()) {
        const int32_t control = ValueToLong(controls);
        if (control >= 0) callBack.WaitControls.push_back(control);
    }
}

// The frames from the nearest root frame up to the waiting one, with a
// borrowed frame's calling statement put back in place of the text run.
void SuspendScript(int32_t frameIndex, const Variant& signal) {
    // Frame 0 ends the walk even when it is not marked as a root.
    int32_t root = frameIndex;
    while (root > 0 && !CallStack[static_cast<size_t>(root)].IsRoot) --root;
    // Checked before anything is stored, so a refused wait leaves no half-made CallBack behind.
    for (const TextRun* run : textRuns) {
        if (run->FrameIndex >= root && run->FrameIndex <= frameIndex && !run->AllowWait) RefuseTextWait();
    }
    static const std::vector<Variant> noElements;
    const std::vector<Variant>& elements = signal.isList() ? signal.asList() : noElements;
    CallBack callBack;
    // Element 0 is the kind of signal, so the fields start at 1. A signal of two elements, for
    // example, sets the mode and leaves WaitTime 0 and WaitActor -1.
    callBack.CallBackMode = static_cast<uint8_t>(SignalElement(elements, 1, 0));
    callBack.WaitTime = SignalElement(elements, 2, 0);
    callBack.WaitActor = SignalElement(elements, 3, -1);
    callBack.WaitFlags = SignalElement(elements, 4, 0);
    callBack.WaitMap = SignalElement(elements, 5, -1);
    if (elements.size() > 6) SetWaitControls(callBack, elements[6]);
    callBack.WaitDisplayField = SignalElement(elements, 7, -1);
    callBack.WaitPanField = SignalElement(elements, 8, -1);
    // Copies the frames and leaves the live stack alone. With root 2 and frameIndex 4, frames 2, 3
    // and 4 become levels 0, 1 and 2.
    callBack.SavedFrames.assign(CallStack.begin() + root, CallStack.begin() + frameIndex + 1);
    std::vector<bool> patched(callBack.SavedFrames.size(), false);
    for (const TextRun* run : textRuns) {
        if (run->FrameIndex < root || run->FrameIndex > frameIndex) continue;
        const size_t level = static_cast<size_t>(run->FrameIndex - root);
        if (patched[level]) continue;  // the outermost run of a frame holds its caller's state
        patched[level] = true;
        CallFrame& saved = callBack.SavedFrames[level];
        saved.StatementIndex = run->StatementIndex;
        saved.TokenIndex = run->TokenIndex;
        saved.Assigning = run->Assigning;
        // Copied, not moved: the run still has to give its stack back to the live frame when it
        // ends.
        saved.ValueStack = run->ValueStack;
        saved.StackTop = run->StackTop;
    }
    CallBacks.push_back(std::move(callBack));
}

// ---------------------------------------------------------------- evaluation

struct StatementRun {
    // Holds the frame by index because the call stack may move while the statement runs. Result
    // belongs to the caller and is written here only when a nested script waits.
    const ScriptStatement& Statement;
    int32_t FrameIndex;
    int32_t LastToken;
    Variant& Result;
};

// A nested script's answer, from the dispatcher or a re-entered level.
Outcome StoreCallResult(const StatementRun& run, ScriptValue&& value) {
    if (value.ObjectType == ObjectType::Value) {
        const Variant::Type type = value.Value.type();
        // The nested script has reported its error already. Number -2 makes ErrorReportText add a
        // "from" entry for this frame instead of a second "Error:".
        if (type == Variant::ErrorCode) throw Error(-2, QString());
        // Null is the wait marker. It is passed on through Result, so each enclosing script stops
        // as well.
        if (type == Variant::Null) {
            run.Result = WaitMarker();
            return Outcome::Waiting;
        }
    }
    // Fetched only now, after the nested script has ended. The answer takes the slot that
    // CallIdentifier left as the stack's top, or that the saved frame had.
    CallFrame& frame = CallStack[static_cast<size_t>(run.FrameIndex)];
    frame.ValueStack[static_cast<size_t>(frame.StackTop)] = std::move(value);
    return Outcome::Done;
}

// Argument lists kept for reuse. A call owns its list until it returns, so
// that a script run inside the call takes another one.
std::vector<std::vector<ScriptValue>> spareArgumentLists;
// Counts the lists ever made, both spare and lent out, and so the most that can come back.
size_t argumentListsMade = 0;

struct BorrowedArguments {
    std::vector<ScriptValue> List;
    BorrowedArguments() {
        if (spareArgumentLists.empty()) {
            // Room for every list there is: giving one back never allocates.
            spareArgumentLists.reserve(++argumentListsMade);
            return;
        }
        List = std::move(spareArgumentLists.back());
        spareArgumentLists.pop_back();
    }
    // Clearing drops the values but keeps the list's memory for the next call.
    ~BorrowedArguments() {
        List.clear();
        spareArgumentLists.push_back(std::move(List));
    }
    BorrowedArguments(const BorrowedArguments&) = delete;
    BorrowedArguments& operator=(const BorrowedArguments&) = delete;
};

// Collapses a call and its operands into one slot. With an object before it and two arguments the
// stack reads object, arguments marker, first, separator, second, so top is 4, the marker is at 1
// and the result goes to slot 0. Without an object the result takes the marker's slot, or a new
// slot when there are no arguments.
Outcome CallIdentifier(const StatementRun& run, const ScriptToken& token, int32_t tokenIndex, bool withArguments) {
    CallFrame& frame = CallStack[static_cast<size_t>(run.FrameIndex)];
    std::vector<ScriptValue>& stack = frame.ValueStack;
    const bool isLast = tokenIndex == run.LastToken;
    const bool isTarget = isLast && frame.Assigning == 1;
    // Entry 0 of an assignment holds the value to assign, never the object.
    const int32_t firstObject = isTarget ? 1 : 0;
    ScriptValue object;
    BorrowedArguments borrowed;
    std::vector<ScriptValue>& arguments = borrowed.List;
    int32_t slot = 0;
    const int32_t top = frame.StackTop;
    if (!withArguments) {
        // An object directly below belongs to this call as its owner. Any other value there is an
        // operand of something else and stays.
        if (top >= firstObject && IsObjectReference(stack[static_cast<size_t>(top)])) {
            object = std::move(stack[static_cast<size_t>(top)]);
            slot = top;
        } else {
            slot = top + 1;
        }
    } else {
        // The nearest marker is this call's own, since the calls inside its arguments have already
        // collapsed to single values.
        int32_t marker = top;
        while (marker >= 0 && stack[static_cast<size_t>(marker)].ObjectType != ObjectType::ArgumentsMarker) --marker;
        if (marker < 0) RaiseShortGet();
        // An upper bound, as the span also counts separators.
        arguments.reserve(static_cast<size_t>(top - marker));
        for (int32_t k = marker + 1; k <= top; ++k) {
            ScriptValue& entry = stack[static_cast<size_t>(k)];
            if (entry.ObjectType != ObjectType::SeparatorMarker) arguments.push_back(std::move(entry));
        }
        if (marker - 1 >= firstObject && IsObjectReference(stack[static_cast<size_t>(marker - 1)])) {
            object = std::move(stack[static_cast<size_t>(marker - 1)]);
            slot = marker - 1;
        } else {
            slot = marker;
        }
    }
    // An assignment leaves no value of its own, so the top goes back to entry 0. For a plain name
    // the stack holds just the value, top is 0, slot becomes 1 and then 0; with an object at 1,
    // slot 1 also becomes 0.
    if (isTarget) --slot;
    if (slot < 0 || static_cast<size_t>(slot) >= stack.size()) RaiseShortGet();
    frame.StackTop = slot;
    // Set before the call, because a wait inside it saves this frame and the resume continues from
    // this token.
    frame.TokenIndex = tokenIndex;
    // A copy: the call may run scripts on this frame's stack.
    Variant assigned;
    if (isTarget) assigned = stack[0].Value;
    const Variant& newValue = isTarget ? assigned : noValue;
    ScriptValue result;
    AccessIdentifier(token.Value.asLong(), object, arguments, static_cast<int32_t>(arguments.size()) - 1, result,
                     isTarget, newValue, isLast);
    // The call may have taken long, so the next statement reads the clock at once.
    guardCountdown = 0;
    if (FrameGone(run.FrameIndex)) return Outcome::Aborted;
    return StoreCallResult(run, std::move(result));
}

// The resumed statement's waiting token: the next saved level runs in its place.
Outcome ReenterSavedLevel(const StatementRun& run, int32_t tokenIndex) {
    // The fields are copied out before the run, so no reference into the saved frames has to
    // survive it.
    const CallFrame& saved = SavedFrameAbove(run.FrameIndex);
    const auto kind = static_cast<ScriptOwnerKind>(saved.OwnerKind);
    const int32_t owner = saved.OwnerIndex, script = saved.ScriptIndex, spare = saved.Spare;
    const int32_t map = saved.MapIndex;
    const RelatedValues related = saved.Related;
    // The nested script is started again from its saved owner and indices, and its answer is
    // stored as if the original call had just returned.
    Variant value = RunEventScript(kind, owner, script, spare, map, related, false, tokenIndex == run.LastToken);
    guardCountdown = 0;
    if (FrameGone(run.FrameIndex)) return Outcome::Aborted;
    ScriptValue answer;
    answer.Value = std::move(value);
    return StoreCallResult(run, std::move(answer));
}

// An assignment to a variable that a LERP before it may turn into a timed change.
template <typename Resolve>
Outcome AssignVariable(const StatementRun& run, int32_t tokenIndex, Resolve resolve) {
    CallFrame& frame = CallStack[static_cast<size_t>(run.FrameIndex)];
    // With no timed change running and none pending, there is nothing to cancel or start, so the
    // value is copied straight in.
    if (Lerps.empty() && PendingLerpDuration == 0) {
        CopyValue(resolve(frame).Value, frame.ValueStack[0].Value);
        return Outcome::Done;
    }
    const int32_t symbol = resolve(frame).Symbol;
    // Copied because StartLerp may read the variable through the dispatcher, which can run scripts
    // and move or reuse this stack.
    const Variant newValue = frame.ValueStack[0].Value;
    frame.TokenIndex = tokenIndex;
    std::vector<ScriptValue> noArguments;
    const bool taken = StartLerp(symbol, ScriptValue{}, noArguments, -1, newValue, PendingLerpDuration);
    guardCountdown = 0;
    if (FrameGone(run.FrameIndex)) return Outcome::Aborted;
    if (taken) {
        PendingLerpDuration = 0;
    } else {
        // The variable is looked up again: its frame or list may have moved since the symbol was
        // read.
        resolve(CallStack[static_cast<size_t>(run.FrameIndex)]).Value = newValue;
    }
    return Outcome::Done;
}

// Reads push one entry. An assignment takes its value from entry 0 and pushes nothing, so the
// stack ends as it does after an assignment through CallIdentifier.
Outcome AccessVariable(const StatementRun& run, const ScriptToken& token, int32_t tokenIndex) {
    CallFrame& frame = CallStack[static_cast<size_t>(run.FrameIndex)];
    const int32_t index = token.Value.asLong();
    const bool isTarget = tokenIndex == run.LastToken && frame.Assigning == 1;
    switch (token.Kind) {
        case TokenKind::LocalVariable:
        case TokenKind::StaticVariable:
        case TokenKind::Parameter:
        case TokenKind::GlobalVariable: {
            const TokenKind kind = token.Kind;
            // Takes the frame as a parameter instead of capturing it, so AssignVariable can repeat
            // the lookup after scripts have run.
            auto resolve = [kind, index](CallFrame& owner) -> ScriptVariable& {
                switch (kind) {
                    case TokenKind::LocalVariable: return Checked(owner.LocalVariables, index);
                    case TokenKind::StaticVariable: return Checked(owner.StaticVariables, index);
                    case TokenKind::Parameter: return Checked(owner.Parameters, index);
                    default: return Checked(GlobalVariables, index);
                }
            };
            if (isTarget) return AssignVariable(run, tokenIndex, resolve);
            const Variant& value = resolve(frame).Value;
            SetPlain(PushSlot(frame), value);
            return Outcome::Done;
        }
        case TokenKind::Switch: {
            Switch& entry = Checked(Switches, index);
            if (isTarget) {
                // Stored as -1 or 0 but read back as 1 or 0, so a script never sees the stored -1.
                entry.Value = ParsesTrue(frame.ValueStack[0].Value) ? -1 : 0;
            } else {
                SetPlain(PushSlot(frame), Variant(int32_t(entry.Value != 0 ? 1 : 0)));
            }
            return Outcome::Done;
        }
        case TokenKind::Collection: {
            Checked(Collections, index);
            if (isTarget) {
                const ScriptValue& source = frame.ValueStack[0];
                RequireCollection(source, false);
                // All items are gathered before the target is replaced, so assigning a collection
                // to itself keeps its elements.
                std::vector<Variant> items = CollectionItems(source);
                Collections[static_cast<size_t>(index)].Elements = std::move(items);
            } else {
                ScriptValue& slot = PushSlot(frame);
                // Only the index is pushed. The elements are not copied, so whatever uses the
                // handle later sees the collection as it is then.
                slot.ObjectType = ObjectType::CollectionHandle;
                slot.Value.setLong(index);
                slot.Container = 0;
            }
            return Outcome::Done;
        }
        default: {  // Table
            Checked(Tables, index);
            if (isTarget) Fail(QStringLiteral("Cannot assign a value to a whole table."));
            ScriptValue& slot = PushSlot(frame);
            slot.ObjectType = ObjectType::TableHandle;
            slot.Value.setLong(index);
            slot.Container = 0;
            return Outcome::Done;
        }
    }
}

// The operator's code lies between its operands: left, code, right with top at 2 collapses to
// entry 0. NOT has no left operand, so code and operand with top at 1 also collapse to entry 0.
void ApplyOperatorToken(CallFrame& frame) {
    std::vector<ScriptValue>& stack = frame.ValueStack;
    const int32_t top = frame.StackTop;
    if (top < 1) RaiseShortGet();
    const Variant& code = stack[static_cast<size_t>(top - 1)].Value;
    // Operator codes are told from ordinary values by being Byte; another type here means the
    // tokens do not line up.
    if (code.type() != Variant::Byte)
        Fail(QStringLiteral("Operator error. Please report this problem, including the script itself."));
    if (code.asByte() == 'N') {
        Variant value = ApplyNotOperator(stack[static_cast<size_t>(top)].Value);
        SetPlain(stack[static_cast<size_t>(top - 1)], std::move(value));
        frame.StackTop = top - 1;
        return;
    }
    if (top < 2) RaiseShortGet();
    ScriptValue& left = stack[static_cast<size_t>(top - 2)];
    // Worked out before the slot is overwritten, because the left operand lives in the slot that
    // receives the result.
    Variant value = ApplyBinaryOperator(code.asByte(), left.Value, stack[static_cast<size_t>(top)].Value);
    SetPlain(left, std::move(value));
    frame.StackTop = top - 2;
}

// Pushes what a kept reference stands for in place of its call, when the
// call would reach the reference command: it is not the assignment's target
// and has no object before it (which would make it a property of that
// object). False leaves the tokens to the general way.
bool TakeKeptReference(const StatementRun& run, const KeptReference& reference, int32_t t) {
    // The reference spans three tokens, with the call at t + 2. If that is the last token, it may
    // be the assignment's target, so the general way handles it.
    if (t + 2 >= run.LastToken || Shortcuts() == nullptr) return false;
    CallFrame& frame = CallStack[static_cast<size_t>(run.FrameIndex)];
    const int32_t top = frame.StackTop;
    if (top >= 0 && IsObjectReference(frame.ValueStack[static_cast<size_t>(top)])) return false;
    ScriptValue object;
    if (!KeptObject(reference, object)) return false;
    PushSlot(frame) = std::move(object);
    return true;
}

// Evaluates the statement's tokens from the frame's TokenIndex. resumedHere:
// the frame was rebuilt inside this statement by a resume.
Outcome EvaluateTokens(const StatementRun& run, bool resumedHere) {
    const std::vector<ScriptToken>& tokens = run.Statement.Tokens;
    CallFrame* frame = &CallStack[static_cast<size_t>(run.FrameIndex)];
    // A top of -1 means a fresh statement. Otherwise the frame was restored in the middle of one,
    // and its TokenIndex and stack must be kept.
    if (frame->StackTop == -1) {
        frame->TokenIndex = 0;
        // Grown once to the longest statement: entries above the top are spare.
        if (frame->ValueStack.size() < tokens.size()) frame->ValueStack.resize(tokens.size());
    }
    int32_t t = frame->TokenIndex;
    if (resumedHere && ResumeReachesAbove(run.FrameIndex)) {
        // The waiting call's operands were consumed before the wait, so its token is not run
        // again: the saved script supplies the value and evaluation goes on behind it.
        const Outcome outcome = ReenterSavedLevel(run, t);
        if (outcome != Outcome::Done) return outcome;
        ++t;
    }
    const std::vector<KeptReference>& kept = run.Statement.References;
    // Walks the kept references alongside the tokens. This needs the list sorted by token, and in
    // return no search is made per token.
    size_t nextKept = 0;
    for (; t <= run.LastToken; ++t) {
        // Fetched for each token, since the token before may have run a script that made the call
        // stack move.
        frame = &CallStack[static_cast<size_t>(run.FrameIndex)];
        const ScriptToken& token = tokens[static_cast<size_t>(t)];
        while (nextKept < kept.size() && kept[nextKept].Token < t) ++nextKept;
        if (nextKept < kept.size() && kept[nextKept].Token == t && TakeKeptReference(run, kept[nextKept], t)) {
            t += 2;  // the text and the call
            continue;
        }
        switch (token.Kind) {
            case TokenKind::Literal:
            case TokenKind::Text:
            // An operator token only pushes its code. The work happens at the later ApplyOperator
            // token, once the right operand is on the stack.
            case TokenKind::Operator: SetPlain(PushSlot(*frame), token.Value); break;
            case TokenKind::Negate: {
                if (frame->StackTop < 0) RaiseShortGet();
                Variant& value = frame->ValueStack[static_cast<size_t>(frame->StackTop)].Value;
                value = NegateOperand(value);
                break;
            }
            case TokenKind::OpenArguments: PushMarker(*frame, ObjectType::ArgumentsMarker); break;
            case TokenKind::ArgumentSeparator: PushMarker(*frame, ObjectType::SeparatorMarker); break;
            case TokenKind::Identifier:
            case TokenKind::CallWithArguments: {
                const Outcome outcome = CallIdentifier(run, token, t, token.Kind == TokenKind::CallWithArguments);
                if (outcome != Outcome::Done) return outcome;
                break;
            }
            case TokenKind::ApplyOperator: ApplyOperatorToken(*frame); break;
            case TokenKind::SetMarker:
                // From here on the last token is a target, not a read. Exactly one value, the one
                // to assign, must be on the stack, since targets take it from entry 0.
                frame->Assigning = 1;
                if (frame->StackTop != 0)
                    Fail(QStringLiteral(
                        "Short SET stack error. Please report this problem, including the script itself."));
                break;
            case TokenKind::LocalVariable:
            case TokenKind::StaticVariable:
            case TokenKind::Parameter:
            case TokenKind::GlobalVariable:
            case TokenKind::Switch:
            case TokenKind::Collection:
            case TokenKind::Table: {
                const Outcome outcome = AccessVariable(run, token, t);
                if (outcome != Outcome::Done) return outcome;
                break;
            }
            default: Fail(QStringLiteral("Operator error. Please report this problem, including the script itself."));
        }
    }
    return Outcome::Done;
}

// ---------------------------------------------------------------- statements

bool ConditionHolds(const ScriptValue& condition) {
    // Objects, handles and signals have no truth value, so they raise instead of counting as
    // false.
    if (condition.ObjectType != ObjectType::Value) Fail(QStringLiteral("Invalid use of IF keyword."));
    return ParsesTrue(condition.Value);
}

int32_t GotoTarget(const ScriptStatement& statement) {
    if (statement.Tokens.empty()) RaiseIndexError();
    const int32_t target = ValueToLong(statement.Tokens[0].Value);
    // Only negative targets are refused. One at or beyond the statement count simply ends the loop
    // in RunStatements.
    if (target < 0) RaiseIndexError();
    return target;
}

// How many outcomes the event may choose from. A fixed count of 1 or more wins; otherwise the
// first parameter whose type starts with GATES: supplies it through the value passed. 1 stands for
// no limit, also when the event is unknown, the parameter was not passed or its value is not a
// number.
int32_t GateCount(const CallFrame& frame) {
    if (frame.OwnerIndex < 0 || static_cast<size_t>(frame.OwnerIndex) >= CustomEvents.size()) return 1;
    const CustomEvent& event = CustomEvents[static_cast<size_t>(frame.OwnerIndex)];
    if (event.Possibilities >= 1) return event.Possibilities;
    for (size_t i = 0; i < event.Parameters.size(); ++i) {
        if (!StartsWithText(event.Parameters[i].Type, QStringLiteral("GATES:"))) continue;
        if (i >= frame.Parameters.size()) return 1;
        const Variant& passed = frame.Parameters[i].Value;
        return IsStrictNumber(passed) ? ValueToLong(passed.isText() ? ParseNumber(passed.asText()) : passed) : 1;
    }
    return 1;
}

void CheckCustomEventResult(const CallFrame& frame, const Variant& result) {
    if (result.isEmpty()) Fail(QStringLiteral("Custom event expected to return something, and it didn't."));
    const int32_t gates = GateCount(frame);
    // Below two gates any result that is not empty is accepted.
    if (gates < 2) return;
    if (IsStrictNumber(result)) {
        const double number = NumberOf(result);
        // Compared as a double without a test for whole numbers: with 3 gates, 1, 2.5 and 3 pass
        // while 0.5 and 4 raise.
        if (number >= 1 && number <= gates) return;
    }
    Fail(QStringLiteral("Custom event expected to return a value between 1 and %1, and it didn't.").arg(gates));
}

// Acts on the signal a statement left in entry 0. Returns true when the
// statement loop ends.
bool ActOnSignal(const ScriptValue& entry, int32_t frameIndex, Variant& result, bool& waited) {
    const Variant& signal = entry.Value;
    // A signal without elements is ignored and the script goes on, as it does for an unknown kind
    // below.
    if (!signal.isList() || signal.asList().empty()) return false;
    const std::vector<Variant>& elements = signal.asList();
    switch (ValueToLong(elements[0])) {
        case SignalWait:
            SuspendScript(frameIndex, signal);
            result = WaitMarker();
            waited = true;
            return true;
        // Exit leaves the result as it was, while return replaces it, with Empty when no value was
        // given.
        case SignalExit: return true;
        case SignalReturn:
            result = elements.size() > 1 ? elements[1] : Variant();
            return true;
        default: return false;
    }
}

// Runs from start until the index reaches the end, a signal stops it or the frame is gone. Each
// path through the loop sets the next index itself, because conditions and jumps can move it
// either way.
void RunStatements(const EventScript& script, Variant& result, int32_t start, bool resultIgnored, int32_t frameIndex) {
    const std::vector<ScriptStatement>& statements = script.Statements;
    const auto count = static_cast<int32_t>(statements.size());
    guardCountdown = 0;
    // A resumed frame continues inside its statement, whatever its kind.
    bool evaluateInPlace = CallStack[static_cast<size_t>(frameIndex)].StackTop >= 0;
    // The short forms are kept once a GOTO goes back: the script loops.
    std::vector<WholeNumberForm> forms;
    std::unique_ptr<PropertyScratch> scratch;
    int32_t i = start;
    while (i < count) {
        if (!forms.empty()) {
            // Runs as many statements as it can in short form and returns the index where the
            // general way takes over. It may run scripts, hence the check that follows.
            i = RunShortForms(statements, forms, frameIndex, i, evaluateInPlace, guardCountdown, scratch);
            if (FrameGone(frameIndex)) return;
            if (i >= count) break;
        }
        if (i < 0) RaiseIndexError();
        CheckGuard();
        CallFrame& frame = CallStack[static_cast<size_t>(frameIndex)];
        // Kept in the frame so that error reports can name the line and a wait knows which
        // statement to resume.
        frame.StatementIndex = i;
        const ScriptStatement& statement = statements[static_cast<size_t>(i)];
        const StatementKind kind = statement.Kind;
        // The flag holds for one statement only, so it is taken and cleared before anything can
        // skip ahead.
        const bool inPlace = evaluateInPlace;
        evaluateInPlace = false;
        switch (kind) {
            case StatementKind::Expression:
            case StatementKind::Set:
            case StatementKind::If:
            case StatementKind::Lerp: break;
            case StatementKind::ElseIf:
                // Reached by running on from a branch that was taken, an ELSEIF skips the rest of
                // the block. Its condition is evaluated only when the flag was set for it, by a
                // failed condition before it or by a resume.
                if (inPlace) break;
                i = AfterEndIf(statements, i);
                continue;
            case StatementKind::Goto: {
                const int32_t target = GotoTarget(statement);
                // A target at or before this statement means a loop. One form per statement is
                // then kept, so later rounds need not make them again.
                if (target <= i && forms.empty() && ShortWaysOn()) forms.resize(static_cast<size_t>(count));
                i = target;
                continue;
            }
            case StatementKind::Else: i = AfterEndIf(statements, i); continue;
            default: ++i; continue;
        }
        // A top other than -1 means a resumed statement with part of its work done; a short form
        // would start it over.
        if (frame.StackTop == -1 && kind != StatementKind::Expression && kind != StatementKind::Lerp) {
            // Outside a loop the form is used once and thrown away.
            WholeNumberForm once;
            WholeNumberForm& form = forms.empty() ? once : forms[static_cast<size_t>(i)];
            if (form.FormState == WholeNumberForm::State::Unmade) MakeWholeNumberForm(statement, form);
            bool holds = false;
            // False means the form could not handle the values at hand, and the statement falls
            // through to the general evaluation.
            if (form.FormState == WholeNumberForm::State::Ready && RunWholeNumberForm(form, statement, i, frame, holds)) {
                // A property access can run scripts, so it needs the same care as a call: a fresh
                // clock reading and a check of the frame.
                if (form.IsProperty) {
                    guardCountdown = 0;
                    if (FrameGone(frameIndex)) return;
                }
                i = kind == StatementKind::Set ? i + 1 : AfterCondition(statements, i, holds, evaluateInPlace);
                continue;
            }
        }
        const StatementRun run{statement, frameIndex, static_cast<int32_t>(statement.Tokens.size()) - 1, result};
        const Outcome outcome = EvaluateTokens(run, inPlace);
        // After a wait the result already holds the marker, and after an abort there is no frame
        // to tidy, so both skip the custom event check below.
        if (outcome != Outcome::Done) return;
        CallFrame& done = CallStack[static_cast<size_t>(frameIndex)];
        done.TokenIndex = 0;
        if (done.StackTop != 0 && done.StackTop != 1) RaiseShortGet();
        done.StackTop = -1;
        done.Assigning = 0;
        // Still readable after the reset above, which lowers the top without clearing the entries.
        const ScriptValue& first = done.ValueStack[0];
        if (kind == StatementKind::Lerp) {
            // Waits here for the next assignment, which takes it over and sets it back to 0.
            PendingLerpDuration = ValueToLong(first.Value);
            ++i;
        } else if (kind == StatementKind::If || kind == StatementKind::ElseIf) {
            i = AfterCondition(statements, i, ConditionHolds(first), evaluateInPlace);
        } else if (first.ObjectType == ObjectType::Signal) {
            bool waited = false;
            if (ActOnSignal(first, frameIndex, result, waited)) {
                if (waited) return;
                // Exit and return leave only the loop, so a custom event's result is still checked
                // below; a wait returns at once because there is no result yet.
                break;
            }
            ++i;
        } else {
            ++i;
        }
    }
    const CallFrame& frame = CallStack[static_cast<size_t>(frameIndex)];
    // A caller that ignores the result may run an event that returns nothing.
    if (frame.OwnerKind == static_cast<int32_t>(ScriptOwnerKind::CustomEvent) && !resultIgnored &&
        !IsWaitMarker(result))
        CheckCustomEventResult(frame, result);
}

// ---------------------------------------------------------------- reports

QString ErrorReportText(const EventScript& script, const CallFrame& frame, int32_t number,
                        const QString& description) {
    QString text;
    // Number -2 marks an error passed on by a nested script. Its report has been made, so this
    // frame only adds where the call came from, and the reports together read as a call trace.
    if (number != -2) {
        text = QStringLiteral("Error: ") + description + QStringLiteral("\r\n  in ");
    } else {
        text = QStringLiteral("  from ");
    }
    text += ScriptLocation(frame);
    const int32_t index = frame.StatementIndex;
    const bool known = index >= 0 && static_cast<size_t>(index) < script.Statements.size();
    // SourceLine counts from 0 while the report counts from 1, so 4 is shown as 5. An unknown
    // statement shows 0.
    const int32_t line = known ? script.Statements[static_cast<size_t>(index)].SourceLine + 1 : 0;
    text += QStringLiteral("\r\n  [") + QString::number(line) + QStringLiteral("]: ") +
            StatementSourceLine(script, index);
    return text;
}

bool IsSuppressedReport(const CallFrame& frame) {
    return frame.OwnerKind == static_cast<int32_t>(ScriptOwnerKind::Field) &&
           GameSettings.LegacySuppressRetrieveErrors != 0 && frame.ScriptIndex >= 3;
}

void HandleError(const EventScript& script, int32_t frameIndex, int32_t number, const QString& description,
                 Variant& result) {
    // Set first, so that the caller learns of the failure even when the frame is gone. In a
    // calling script StoreCallResult turns it into an error again.
    result = Variant::MakeError(number);
    if (FrameGone(frameIndex)) return;
    CallFrame& frame = CallStack[static_cast<size_t>(frameIndex)];
    if (!IsSuppressedReport(frame)) Session().ReportError(ErrorReportText(script, frame, number, description));
    // The statement was left half done. Without the reset, the next script text run on this frame
    // or a resume would take the leftover stack for work in progress.
    frame.TokenIndex = 0;
    frame.StackTop = -1;
    frame.Assigning = 0;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

// Null doubles as the wait marker, so a nested script that answers with Null is taken to be
// waiting.
Variant WaitMarker() { return Variant::MakeNull(); }

bool IsWaitMarker(const Variant& value) { return value.type() == Variant::Null; }

void ExecuteStatements(const EventScript& script, Variant& result, int32_t startStatement, bool resultIgnored) {
    if (CallStack.empty()) {
        result = Variant::MakeError(-1);
        Session().ReportError(QStringLiteral("Error: A script was run without a call frame."));
        return;
    }
    // Taken before the run, because by the time an error arrives the stack may be shorter and its
    // top another frame.
    const int32_t frameIndex = CallStackTop();
    try {
        RunStatements(script, result, startStatement, resultIgnored, frameIndex);
    } catch (const Error& error) {
        HandleError(script, frameIndex, error.number, error.text, result);
    } catch (const std::exception& error) {
        // Errors of the standard library get -1, so they are reported with their own text and not
        // as passed on from a nested script.
        HandleError(script, frameIndex, -1, QString::fromUtf8(error.what()), result);
    }
}

// The text of a statement's line without blanks at either end, or nothing when the statement or
// its line cannot be found. Lines are counted from the start of the text on each call, so this
// suits reports and not the running of scripts.
QString StatementSourceLine(const EventScript& script, int32_t statementIndex) {
    if (statementIndex < 0 || static_cast<size_t>(statementIndex) >= script.Statements.size()) return QString();
    const int32_t line = script.Statements[static_cast<size_t>(statementIndex)].SourceLine;
    if (line < 0) return QString();
    const QStringView text(script.Text);
    qsizetype start = 0;
    for (int32_t n = 0; n < line; ++n) {
        const qsizetype next = text.indexOf(u"\r\n", start);
        if (next < 0) return QString();
        start = next + 2;
    }
    qsizetype end = text.indexOf(u"\r\n", start);
    // The last line need not be closed by a line end.
    if (end < 0) end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.mid(start, end - start).toString();
}

int32_t ScriptNestingDepth() { return nestingDepth; }

// Throws before it counts. A constructor that throws gets no destructor call, so the depth stays
// balanced.
ScriptNestingLevel::ScriptNestingLevel() {
    if (nestingDepth >= MaxScriptNesting)
        Fail(QStringLiteral("Scripts are nested too deeply: more than %1 scripts, custom events or evaluated texts "
                            "run inside one another (does a script run itself without end?).")
                 .arg(MaxScriptNesting));
    ++nestingDepth;
}

ScriptNestingLevel::~ScriptNestingLevel() { --nestingDepth; }

// Compiles the text and runs it on the caller's frame, so it sees the caller's variables. The
// calling statement is itself in the middle of evaluation there, which is why its position and
// stack are set aside first and put back afterwards.
Variant RunTextOnCurrentFrame(const QString& text, bool allowWait) {
    if (CallStack.empty()) Fail(QStringLiteral("Text can only be run as a script from a running script."));
    // Taken before compiling, so text that runs text without end stops at the nesting limit.
    const ScriptNestingLevel level;
    EventScript temporary;
    temporary.Text = text;
    CompileEventScript(temporary);
    // Names stay unbound: the frame's variables are the caller's, which the
    // dispatcher finds by name.
    LinkJumpTargets(temporary.Statements.Edit());
    temporary.IsCompiled = !temporary.Statements.empty();

    const int32_t frameIndex = CallStackTop();
    TextRun run;
    {
        CallFrame& frame = CallStack[static_cast<size_t>(frameIndex)];
        run.FrameIndex = frameIndex;
        run.AllowWait = allowWait;
        run.StatementIndex = frame.StatementIndex;
        run.TokenIndex = frame.TokenIndex;
        run.Assigning = frame.Assigning;
        // Moved out so that the text's statements, which start at entry 0, cannot overwrite the
        // operands the calling statement still needs.
        run.ValueStack = std::move(frame.ValueStack);
        run.StackTop = frame.StackTop;
        frame.ValueStack = {};
        frame.TokenIndex = 0;
        frame.StackTop = -1;
        frame.Assigning = 0;
    }
    textRuns.push_back(&run);
    // A destructor, so the caller's state also returns when the run ends by an exception. The run
    // leaves the list first, even when the frame is gone, because the pointer is about to become
    // invalid.
    struct PutBack {
        TextRun& run;
        ~PutBack() {
            std::erase(textRuns, &run);
            if (FrameGone(run.FrameIndex)) return;
            CallFrame& frame = CallStack[static_cast<size_t>(run.FrameIndex)];
            frame.StatementIndex = run.StatementIndex;
            frame.TokenIndex = run.TokenIndex;
            frame.Assigning = run.Assigning;
            frame.ValueStack = std::move(run.ValueStack);
            frame.StackTop = run.StackTop;
        }
    } putBack{run};
    Variant result;
    // The result counts as ignored because the borrowed frame may belong to a custom event, whose
    // check of its return value must not be applied to the text.
    ExecuteStatements(temporary, result, 0, true);
    return result;
}

// Makes the next guarded statement read the clock instead of finishing the current countdown.
void ResetStatementGuard() { guardCountdown = 0; }

}  // namespace tk
