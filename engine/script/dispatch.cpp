/*
 * Routes each read, call and assignment of an identifier to the property layer or the global
 * commands, and runs timed changes on top of assignments. An assignment first passes StartLerp,
 * which cancels the running change of the same target and, when PendingLerpDuration is not 0,
 * records a new Lerp instead of assigning. AdvanceLerps later blends each Lerp and assigns the
 * result through AccessIdentifier again, with LerpApplying set so that the step does not cancel
 * its own change. Lerps, PendingLerpDuration and LerpApplying are shared state, and scripts run by
 * an assignment can change them.
 */
#include "engine/script/dispatch.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/script_state.h"
#include "engine/script/script_library.h"
#include "engine/script/value_ops.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tk {

namespace {

// Relies on the order of the enumeration: the kinds from Map onwards count as references, so a new
// kind must be placed on the right side of it.
bool IsObjectReference(const ScriptValue& value) { return value.ObjectType >= ObjectType::Map; }

bool IsOneOf(int32_t symbol, std::initializer_list<int32_t> symbols) {
    return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

bool IsColorSymbol(int32_t symbol) {
    const BuiltInSymbolTable& s = BuiltInSymbols;
    return IsOneOf(symbol, {s.Color, s.Color1, s.Color2, s.Specular, s.ShadowColor, s.FogColor, s.BackgroundColor1,
                            s.BackgroundColor2});
}

bool IsObjectAngleSymbol(int32_t symbol) {
    const BuiltInSymbolTable& s = BuiltInSymbols;
    return IsOneOf(symbol, {s.Direction, s.Rotation, s.DirectionAngle, s.DirectionAngleY});
}

bool IsGlobalAngleSymbol(int32_t symbol) {
    const BuiltInSymbolTable& s = BuiltInSymbols;
    return IsOneOf(symbol, {s.Angle, s.Orbit, s.Roll});
}

// Numbers of any kind compare by value, as scripts compare them; anything
// else by kind and content.
bool SameValue(const Variant& a, const Variant& b) {
    if (a.isNumber() && b.isNumber()) return ToNumber(a) == ToNumber(b);
    return a == b;
}

bool SameScriptValue(const ScriptValue& a, const ScriptValue& b) {
    return a.ObjectType == b.ObjectType && a.Container == b.Container && SameValue(a.Value, b.Value);
}

// The arguments 0..lastArgument (never past the list).
std::vector<ScriptValue> ArgumentsUpTo(const std::vector<ScriptValue>& arguments, int32_t lastArgument) {
    // A lastArgument of -1 gives max(0, 0) = 0 and an empty list; 4 with two arguments gives
    // min(2, 5) = 2. The max comes before the cast because a negative number would become a huge
    // size_t.
    const size_t count = std::min(arguments.size(), static_cast<size_t>(std::max(lastArgument + 1, 0)));
    return {arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(count)};
}

bool SameTarget(const Lerp& lerp, int32_t symbol, const ScriptValue& object,
                const std::vector<ScriptValue>& arguments) {
    if (lerp.LerpSymbol != symbol || !SameScriptValue(lerp.LerpObject, object)) return false;
    // Given both ends of both lists, std::equal also returns false for lists of different length.
    return std::equal(lerp.LerpArguments.begin(), lerp.LerpArguments.end(), arguments.begin(), arguments.end(),
                      SameScriptValue);
}

// Removes the first match only. StartLerp calls this before it adds a change, so a target does not
// gather several through it. Paused copies are compared like the rest.
void CancelLerp(int32_t symbol, const ScriptValue& object, const std::vector<ScriptValue>& arguments) {
    const auto found = std::find_if(Lerps.begin(), Lerps.end(), [&](const Lerp& lerp) {
        return SameTarget(lerp, symbol, object, arguments);
    });
    if (found != Lerps.end()) Lerps.erase(found);
}

// Null joins a text as nothing, as it does in the messages of scripts.
QString MessageText(const Variant& value) { return value.type() == Variant::Null ? QString() : ValueText(value); }

void RequireNumber(const Variant& value) {
    if (value.isArray()) Fail(QStringLiteral("Duration cannot be used with a collection."));
    if (value.isEmpty() || !IsStrictNumber(value))
        Fail(QStringLiteral("Duration cannot be used with text (\"%1\").").arg(MessageText(value)));
}

// Both angles folded, the smaller one turned a whole circle on when that
// makes the change go the shorter way round.
void FoldAngles(Lerp& lerp) {
    // For wrapped angles 0.1 and 6.2 the difference 6.1 exceeds Pi, so from becomes about 6.383
    // and the blend covers 0.183 downwards instead of 6.1 upwards.
    float from = WrapAngle(ValueToSingle(lerp.FromValue));
    float to = WrapAngle(ValueToSingle(lerp.ToValue));
    if (std::fabs(to - from) > Pi) {
        if (from < to)
            from += TwoPi;
        else
            to += TwoPi;
    }
    lerp.FromValue = Variant(from);
    lerp.ToValue = Variant(to);
}

// Colours are blended as packed whole numbers by the library, other values linearly: from 10 to 20
// at t = 0.25 gives 7.5 + 5 = 12.5. At t = 1 the first term is 0, so the last step lands on the
// target value.
Variant BlendedValue(const Lerp& lerp, float t) {
    if (lerp.LerpKind == LerpColor)
        return Variant(calvix::ColorLerp(ValueToLong(lerp.FromValue), ValueToLong(lerp.ToValue), t));
    const double from = ValueToDouble(lerp.FromValue);
    const double to = ValueToDouble(lerp.ToValue);
    return Variant(static_cast<double>(1.0f - t) * from + static_cast<double>(t) * to);
}

}  // namespace

void AccessIdentifier(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments, int32_t lastArgument,
                      ScriptValue& result, bool isSet, const Variant& newValue, bool resultIgnored) {
    if (!isSet) {
        result = ScriptValue{};
    } else if (LerpApplying) {
        // The flag serves one assignment. It is cleared before the library runs, so assignments
        // made by scripts inside that call are treated as ordinary ones.
        LerpApplying = false;
    } else if (StartLerp(symbol, object, arguments, lastArgument, newValue, PendingLerpDuration)) {
        PendingLerpDuration = 0;
        return;
    }
    if (object.ObjectType != ObjectType::Value)
        Library().AccessObjectProperty(symbol, object, arguments, lastArgument, result, isSet, newValue);
    else
        Library().AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue,
                                      resultIgnored);
}

bool StartLerp(int32_t symbol, const ScriptValue& object, const std::vector<ScriptValue>& arguments,
               int32_t lastArgument, const Variant& newValue, int32_t duration) {
    std::vector<ScriptValue> ownArguments = ArgumentsUpTo(arguments, lastArgument);
    // Done before the duration is looked at: with duration 0 this is how a plain assignment stops
    // a running change.
    CancelLerp(symbol, object, ownArguments);
    if (duration == 0) return false;
    RequireNumber(newValue);

    // The read below takes its object and arguments by non-const reference, so it works on copies
    // and the Lerp is filled from the untouched originals.
    ScriptValue ownObject = object;
    ScriptValue current;
    AccessIdentifier(symbol, ownObject, ownArguments, lastArgument, current, false, Variant(), true);
    // Counts as taken over: the target already has the value, so neither an assignment nor a Lerp
    // is needed.
    if (SameValue(newValue, current.Value)) return true;

    Lerp lerp;
    lerp.LerpSymbol = symbol;
    lerp.LerpObject = object;
    lerp.LerpArguments = ArgumentsUpTo(arguments, lastArgument);
    lerp.FromValue = current.Value;
    lerp.ToValue = newValue;
    lerp.Duration = duration;
    if (IsObjectReference(object) && IsColorSymbol(symbol)) {
        lerp.LerpKind = LerpColor;
    } else if ((IsObjectReference(object) && IsObjectAngleSymbol(symbol)) ||
               (object.ObjectType == ObjectType::Value && IsGlobalAngleSymbol(symbol))) {
        FoldAngles(lerp);
    }
    Lerps.push_back(std::move(lerp));
    return true;
}

void AdvanceLerps(int32_t elapsed) {
    // Goes backwards so that erasing entry i moves only entries that had their step already.
    for (size_t i = Lerps.size(); i-- > 0;) AdvanceLerp(i, elapsed);
}

void AdvanceLerp(size_t i, int32_t elapsed) {
    // A step runs the property layer, whose scripts may change Lerps: the
    // step holds its place and a copy of its target, never a reference.
    if (i >= Lerps.size() || Lerps[i].IsPausedCopy != 0) return;
    Lerp& lerp = Lerps[i];
    // Summed in 64 bits so that a large elapsed time cannot overflow, then capped: 90 + 20 with a
    // Duration of 100 gives 100.
    lerp.Elapsed = static_cast<int32_t>(std::min<int64_t>(int64_t{lerp.Elapsed} + elapsed, lerp.Duration));
    // A Duration below 1 (only a damaged save holds one) ends at once.
    const float t = lerp.Duration > 0 ? static_cast<float>(lerp.Elapsed) / static_cast<float>(lerp.Duration) : 1.0f;
    const bool done = lerp.Elapsed >= lerp.Duration;
    const Variant value = BlendedValue(lerp, t);
    const int32_t symbol = lerp.LerpSymbol;
    const ScriptValue target = lerp.LerpObject;
    const std::vector<ScriptValue> targetArguments = lerp.LerpArguments;

    // Second copies, because the call may change what it is given while the originals are needed
    // for the comparison afterwards.
    ScriptValue object = target;
    std::vector<ScriptValue> arguments = targetArguments;
    ScriptValue result;
    LerpApplying = true;
    AccessIdentifier(symbol, object, arguments, static_cast<int32_t>(arguments.size()) - 1, result, true, value,
                     true);
    // The index alone proves nothing after the call, since scripts may have added or removed
    // changes. The entry goes only if it still has this symbol, object and arguments.
    if (done && i < Lerps.size() && SameTarget(Lerps[i], symbol, target, targetArguments))
        Lerps.erase(Lerps.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace tk
