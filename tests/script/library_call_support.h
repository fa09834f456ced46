#pragma once

// Calling global commands the way the executor does, and comparing their
// outcome (a value or an error) in a readable form.

#include "engine/script/globals.h"
#include "engine/base/error.h"
#include "engine/base/variant.h"
#include "engine/language/script_records.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/script/global_commands.h"
#include "support/recording_host.h"
#include "support/script_test.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Kept in a namespace of their own: other helper headers of this folder use
// some of the same short names.
namespace tk::testing::library_calls {

// A value with its kind: L5 (Long), I5 (Integer), D2.5, C1.5 (Currency),
// "text", Empty, Null, [..] for every array kind.
inline std::string Render(const Variant& value) {
    auto list = [](const auto& items, auto each) {
        std::string text = "[";
        for (size_t i = 0; i < items.size(); ++i) text += (i > 0 ? ", " : "") + each(items[i]);
        return text + "]";
    };
    if (value.isList()) return list(value.asList(), [](const Variant& item) { return Render(item); });
    if (value.type() == Variant::StringArray)
        return list(value.asTexts(), [](const QString& item) { return "\"" + item.toStdString() + "\""; });
    if (value.type() == Variant::LongArray)
        return list(value.asLongs(), [](int32_t item) { return "L" + std::to_string(item); });
    switch (value.type()) {
        case Variant::Empty: return "Empty";
        case Variant::Null: return "Null";
        case Variant::Integer: return "I" + std::to_string(value.asInteger());
        case Variant::Long: return "L" + std::to_string(value.asLong());
        case Variant::Single: return "S" + QString::number(value.asSingle(), 'g', 9).toStdString();
        case Variant::Double: return "D" + QString::number(value.asDouble(), 'g', 17).toStdString();
        case Variant::Currency: return "C" + QString::number(double(value.asCurrency()) / 10000.0).toStdString();
        case Variant::String: return "\"" + value.asText().toStdString() + "\"";
        case Variant::Byte: return "B" + std::to_string(value.asByte());
        default: return "type " + std::to_string(int(value.type()));
    }
}

inline ScriptValue Plain(Variant value) { return {ObjectType::Value, std::move(value), 0}; }
inline ScriptValue Long(int32_t value) { return Plain(Variant(value)); }
inline ScriptValue Number(double value) { return Plain(Variant(value)); }
inline ScriptValue Text(const char* value) { return Plain(Variant(value)); }
inline ScriptValue Handle(ObjectType type, int32_t index) { return {type, Variant(index), 0}; }
inline Variant List(std::vector<Variant> items) { return Variant(std::move(items)); }

// What a call gives: a value, or an error with its number (and, for script
// errors, its exact text).
struct Outcome {
    Variant value;
    std::optional<int32_t> errorNumber;
    QString errorText;  // checked when not empty
};
inline Outcome Gives(Variant value) { return {std::move(value), std::nullopt, {}}; }
inline Outcome Raises(const char* text) { return {{}, -1, QString::fromUtf8(text)}; }
inline Outcome RaisesNumber(int32_t number) { return {{}, number, {}}; }

// One call of the named command without an object, as a read or an assignment.
inline ScriptValue CallCommand(const char* name, std::vector<ScriptValue> arguments, bool isSet = false,
                               const Variant& newValue = Variant()) {
    ScriptValue object{ObjectType::Value, Variant(), 0};
    ScriptValue result{ObjectType::Value, Variant(), 0};
    const int32_t last = static_cast<int32_t>(arguments.size()) - 1;
    AccessGlobalCommand(InternSymbol(QString::fromUtf8(name)), object, arguments, last, result, isSet, newValue,
                        false);
    return result;
}

// The outcome of the call as text: the value rendered, or "error n: text".
inline std::string OutcomeOf(const char* name, std::vector<ScriptValue> arguments) {
    try {
        return Render(CallCommand(name, std::move(arguments)).Value);
    } catch (const Error& error) {
        return "error " + std::to_string(error.number) + ": " + error.text.toStdString();
    }
}

inline void ExpectOutcome(const char* name, std::vector<ScriptValue> arguments, const Outcome& expected) {
    const std::string actual = OutcomeOf(name, std::move(arguments));
    if (!expected.errorNumber) {
        EXPECT_EQ(actual, Render(expected.value));
    } else if (!expected.errorText.isEmpty()) {
        EXPECT_EQ(actual, "error " + std::to_string(*expected.errorNumber) + ": " + expected.errorText.toStdString());
    } else {
        EXPECT_EQ(actual.rfind("error " + std::to_string(*expected.errorNumber) + ":", 0), 0u) << actual;
    }
}

// Symbols, the command table and an empty game state for each test.
class LibraryTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        InitializeGlobalCommands();
        InstallPort(&EnginePorts::library, &library);
        ScriptRunGlobals::ResetAll();
    }
    void TearDown() override {
        ScriptRunGlobals::ResetAll();
        InstallPort(&EnginePorts::library, nullptr);
        ScriptTest::TearDown();
    }

    CommandLibrary library;

    int32_t AddCollection(const char* name, std::vector<Variant> items) {
        Collections.push_back({InternSymbol(QString::fromUtf8(name)), std::move(items)});
        return static_cast<int32_t>(Collections.size()) - 1;
    }
};

}  // namespace tk::testing::library_calls
