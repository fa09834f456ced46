#pragma once

// The text of one command node: the call or property assignment with its
// values, one line per combination of the entries of list arguments, the SET
// and LERP lines of an assignment with a value operator, and the inside of a
// string literal made from a message with "\V[...]" references.

#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// What the command text needs of the command's object-model node.
struct CommandShape {
    // A property (model style 4): written as an assignment.
    bool IsProperty = false;
    // The last argument repeats: every argument is passed whole, commas included.
    bool ContinuousArguments = false;
};

// The most command lines one node may make from its list arguments.
inline constexpr int64_t MaxExpandedCommandLines = 10000;

// The line of one command with the given values: each "(*)" of the node's
// path takes the next value; the rest are the call's arguments, or the
// value, operation and duration of a property. Every line begins with prefix.
QString BuildCommandLine(const ScriptNode& node, const QString& prefix, const std::vector<QString>& values,
                         const CommandShape& shape);

// The command lines for every combination of the entries of the node's list
// arguments, the entries of argument 0 varying slowest. Raises when the
// combinations would make more than MaxExpandedCommandLines lines.
QString ExpandArgumentLists(const ScriptNode& node, const QString& prefix, const CommandShape& shape);

// The optional LERP line and the SET line that give target the value at
// index, with the operation and duration that follow it in values.
QString BuildSetStatement(const ScriptNode& node, const QString& prefix, const QString& target,
                          const std::vector<QString>& values, int32_t index);

// The inside of a string literal: plain parts escaped, each "\V[expr]"
// written as a concatenation with expr.
QString InterpolateMessageText(const QString& text);

}  // namespace tk
