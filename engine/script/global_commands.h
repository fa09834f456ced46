#pragma once

// The global command dispatcher: everything a script names without an
// object, looked up in a fixed order (flow commands, unbound variables,
// built-in commands, custom events, old names). The command libraries
// register their commands before the table is built.

#include "engine/base/variant.h"
#include "engine/language/script_records.h"
#include "engine/script/script_library.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// A game-state field a command binds for the dispatcher's common tail to
// read or write.
struct FieldBinding {
    enum class Kind { None, Long, Byte, Integer, Single, Currency, BooleanByte, Text };
    Kind BindingKind = Kind::None;
    void* Storage = nullptr;
    bool HasLower = false, HasUpper = false;
    // The bounds as numbers, converted like the value when applied.
    double Lower = 0, Upper = 0;

    static FieldBinding Of(int32_t& field) { return {Kind::Long, &field}; }
    static FieldBinding Of(int16_t& field) { return {Kind::Integer, &field}; }
    static FieldBinding OfByte(uint8_t& field) { return {Kind::Byte, &field}; }
    static FieldBinding Of(float& field) { return {Kind::Single, &field}; }
    static FieldBinding OfCurrency(int64_t& field) { return {Kind::Currency, &field}; }
    static FieldBinding OfBoolean(uint8_t& field) { return {Kind::BooleanByte, &field}; }
    static FieldBinding Of(QString& field) { return {Kind::Text, &field}; }
    FieldBinding& Between(Variant lower, Variant upper);
};

// The common tail of a binding. A write converts the value to the kind (a
// value outside the kind's range raises the overflow error before any bound
// applies), clamps the numeric kinds into the bounds and stores it; a text
// takes the value's text. None writes nothing and reads Empty.
void WriteBinding(const FieldBinding& binding, const Variant& value);
Variant ReadBinding(const FieldBinding& binding);

// What a command waits for (a SignalWait of mode WaitAll); every element
// left as it is keeps its none value. The time and the controls go into the
// signal as given: a time may be a fraction (the call-back rounds it), the
// controls one control value or the array of several.
struct CommandWait {
    Variant Milliseconds = Variant(int32_t(0));
    int32_t Actor = -1;
    int32_t Flags = 0;  // WaitFlag bits
    int32_t Map = -1;
    Variant Controls = Variant(int32_t(-1));
    int32_t TextField = -1;
    int32_t PanField = -1;
};

// One call of a command.
struct CommandCall {
    int32_t Symbol;
    ScriptValue& Object;
    std::vector<ScriptValue>& Arguments;
    int32_t LastArgument;
    ScriptValue& Result;
    bool IsSet;
    const Variant& NewValue;
    bool DiscardResult;
    // Set by a command instead of a value.
    FieldBinding Binding{};
    // A command that writes a plain value sets it here; one that replaces
    // Result (an object reference or a signal) sets ResultReplaced.
    Variant Value{};
    bool ResultReplaced = false;

    // Argument n (numbered from 1); a missing one raises 9.
    const ScriptValue& Argument(int32_t n) const;
    QString TextArgument(int32_t n) const;
    int32_t LongArgument(int32_t n) const;
    float SingleArgument(int32_t n) const;
    double NumberArgument(int32_t n) const;
    bool BooleanArgument(int32_t n) const;

    // Puts the wait's signal into Result (ResultReplaced).
    void Wait(const CommandWait& wait);
};

using CommandHandler = void (*)(CommandCall& call);

// Registers a built-in command under its name; the first registration of a
// name wins. Libraries register from their Register...Commands function.
void RegisterGlobalCommand(const char* name, CommandHandler handler);

// The handler registered under the symbol, null when none is.
CommandHandler GlobalCommandHandler(int32_t symbol);

// The symbol of the current name that an old command name stands for, -1
// when the symbol is no old name.
int32_t CurrentCommandName(int32_t symbol);

// Registers every library of this layer, then registerAbove's (the command
// libraries of the layers above, which StartEngine passes), and builds the
// look-up table; call after the symbols are initialised (InitializeSymbols).
// Calling it again rebuilds the table (new symbols included).
void InitializeGlobalCommands(void (*registerAbove)() = nullptr);

// The ScriptLibrary::AccessGlobalCommand of the dispatcher.
void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                         int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                         bool discardResult);

// The script layer's library: global commands through this dispatcher. The
// property layer's ObjectLibrary, which StartEngine installs, adds the
// object properties.
class CommandLibrary : public ScriptLibrary {
public:
    // No property layer here: every object raises RaiseInvalidObjectType.
    void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                              int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue) override;
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override;
};

}  // namespace tk
