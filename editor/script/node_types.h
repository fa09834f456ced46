#pragma once

// The built-in node types of the graph editor: the names beginning with "_"
// that stand for no single command of the object model. The compiler writes
// the text of each (NodeGraphCompiler::CompileBuiltIn).

#include <QStringView>

#include <array>

namespace tk {

// Every built-in type the insert list knows; all but "_SetMapVariable" and
// "_CollectionLoopReverse" have a compile rule. Compared case-sensitively.
extern const std::array<QStringView, 50> BuiltInNodeTypes;

bool IsBuiltInNodeType(QStringView name);

}  // namespace tk
