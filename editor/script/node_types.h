#pragma once

// The built-in node types of the graph editor: the names beginning with "_"
// that stand for no single command of the object model. The compiler writes
// the text of each (NodeGraphCompiler::CompileBuiltIn).

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace tk {

// Every built-in type the insert list knows; all but "_SetMapVariable" and
// "_CollectionLoopReverse" have a compile rule. Compared case-sensitively.
extern const std::array<QStringView, 50> BuiltInNodeTypes;

bool IsBuiltInNodeType(QStringView name);

// The exits of a "_GateRandom" node after an edit, from its argument 0:
// the whole number nearest to it within the gate slider's 2 to 25 (2 for a
// text that is not a number), so that no stored text sizes the exits past
// what the node editor offers.
inline constexpr int32_t GateRandomFewestExits = 2;
inline constexpr int32_t GateRandomMostExits = 25;
int32_t GateRandomExitCount(const QString& argument);

}  // namespace tk
