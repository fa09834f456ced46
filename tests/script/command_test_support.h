/*
 * Calls one global script command, catches the error it raises and compares the outcome with an
 * expectation. A test derives from CommandTest, whose SetUp prepares the world and the command
 * table, and passes rows to RunCases. Each row goes through CallCommand, which produces a
 * CommandOutcome, and then Matches, which turns it into a test result with a readable message.
 */
#pragma once

// Calling the global command dispatcher directly from tests: a world as the
// resolver tests build it, the command table built once per test, and one
// call with its value or the error it raised.

#include "script/resolver_world.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/global_commands.h"
#include "engine/script/value_ops.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tk::testing {

// When Raised is false, Number and Error keep their defaults and Result holds the value. When it
// is true, Result is whatever the command had left there and should not be read.
struct CommandOutcome {
    ScriptValue Result;
    bool Raised = false;
    int32_t Number = 0;
    QString Error;
};

inline ScriptValue Plain(Variant value) { return {ObjectType::Value, std::move(value), 0}; }

inline std::vector<ScriptValue> Plain(std::vector<Variant> values) {
    std::vector<ScriptValue> arguments;
    for (Variant& value : values) arguments.push_back(Plain(std::move(value)));
    return arguments;
}

// One call as AccessIdentifier makes it: the result cleared before a read.
inline CommandOutcome CallCommand(const QString& name, std::vector<ScriptValue> arguments, bool isSet = false,
                                  const Variant& newValue = {}, bool discardResult = false) {
    // Result starts out default-constructed for every call, so nothing carries over from an
    // earlier command.
    CommandOutcome outcome;
    ScriptValue object;
    try {
        // The dispatcher gets the highest argument index, not the count: three arguments pass 2
        // and an empty list passes -1.
        AccessGlobalCommand(InternSymbol(name), object, arguments, static_cast<int32_t>(arguments.size()) - 1,
                            outcome.Result, isSet, newValue, discardResult);
    } catch (const tk::Error& error) {
        // Other exception types are not caught here, so they leave the call and fail the test by
        // themselves.
        outcome.Raised = true;
        outcome.Number = error.number;
        outcome.Error = error.text;
    }
    return outcome;
}

inline CommandOutcome CallCommand(const QString& name, std::vector<Variant> arguments) {
    return CallCommand(name, Plain(std::move(arguments)));
}

inline Variant Currency(int64_t scaled) { return Variant::MakeCurrency(scaled); }

// ValueText can raise for a value that has no text form. The message then shows just the type, so
// that describing a failure does not throw a second time.
inline std::string Describe(const Variant& value) {
    std::string text = "type " + std::to_string(value.type());
    try {
        text += " \"" + ValueText(value).toStdString() + "\"";
    } catch (const tk::Error&) {
    }
    return text;
}

inline std::string Describe(const CommandOutcome& outcome) {
    if (outcome.Raised) return "error " + std::to_string(outcome.Number) + " \"" + outcome.Error.toStdString() + "\"";
    return Describe(outcome.Result.Value);
}

// What a row of a command table expects: a value of that exact kind, a
// number close to it, or an error (its number, and its text when given).
struct Expected {
    // The kind decides which of the fields below count; the others stay at their defaults and
    // Matches ignores them.
    enum class Kind { Exact, Near, ErrorNumber, ErrorText };
    Kind What = Kind::Exact;
    Variant Value{};
    double Number = 0, Tolerance = 0;
    int32_t ErrorNumber = 0;
    QString ErrorText{};

    static Expected Is(Variant value) { return {Kind::Exact, std::move(value)}; }
    static Expected Near(double number, double tolerance = 1e-9) { return {Kind::Near, {}, number, tolerance}; }
    static Expected Raises(int32_t number) { return {Kind::ErrorNumber, {}, 0, 0, number}; }
    // An expected text implies error number -1, and Matches insists on both.
    static Expected Raises(const char* text) { return {Kind::ErrorText, {}, 0, 0, -1, QString::fromUtf8(text)}; }
};

inline ::testing::AssertionResult Matches(const CommandOutcome& outcome, const Expected& expected) {
    switch (expected.What) {
        case Expected::Kind::Exact:
            // Compares the value alone; the object type and container of the result are not
            // checked.
            if (!outcome.Raised && outcome.Result.Value == expected.Value) return ::testing::AssertionSuccess();
            break;
        case Expected::Kind::Near:
            // The isNumber test comes first, so a text such as "13" fails even where its number
            // would be within the tolerance.
            if (!outcome.Raised && outcome.Result.Value.isNumber() &&
                std::abs(ValueToDouble(outcome.Result.Value) - expected.Number) <= expected.Tolerance)
                return ::testing::AssertionSuccess();
            break;
        case Expected::Kind::ErrorNumber:
            if (outcome.Raised && outcome.Number == expected.ErrorNumber) return ::testing::AssertionSuccess();
            break;
        case Expected::Kind::ErrorText:
            if (outcome.Raised && outcome.Number == -1 && outcome.Error == expected.ErrorText)
                return ::testing::AssertionSuccess();
            break;
    }
    // Reached when nothing above matched, so the rest just words the failure.
    std::string wanted;
    switch (expected.What) {
        case Expected::Kind::Exact: wanted = Describe(expected.Value); break;
        case Expected::Kind::Near: wanted = "about " + std::to_string(expected.Number); break;
        case Expected::Kind::ErrorNumber: wanted = "error " + std::to_string(expected.ErrorNumber); break;
        case Expected::Kind::ErrorText: wanted = "error \"" + expected.ErrorText.toStdString() + "\""; break;
    }
    return ::testing::AssertionFailure() << "got " << Describe(outcome) << ", wanted " << wanted;
}

struct CommandCase {
    const char* Name;
    std::vector<Variant> Arguments;
    Expected Want;
};

// Every test starts with the command table built and empty game lists.
class CommandTest : public ResolverWorld {
protected:
    void SetUp() override {
        // The base world is set up before the command table is built on top of it.
        ResolverWorld::SetUp();
        InitializeGlobalCommands();
    }
    static void RunCases(const std::vector<CommandCase>& cases) {
        for (const CommandCase& row : cases) {
            SCOPED_TRACE(row.Name);
            // EXPECT rather than ASSERT lets the later rows run after a failure, and the trace
            // names the command. The arguments are copied out of the constant row.
            EXPECT_TRUE(Matches(CallCommand(QString::fromUtf8(row.Name), row.Arguments), row.Want));
        }
    }
};

}  // namespace tk::testing
