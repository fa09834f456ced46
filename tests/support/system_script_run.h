#pragma once

// Runs a script text inside a play session as a game's own script runs:
// compiled and linked as while playing, then started as a root script in a
// system slot that the session never starts by itself.

#include "engine/base/variant.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/model/game_state.h"
#include "engine/script/trigger_runner.h"

#include <QString>

namespace tk::testing {

inline constexpr int32_t SpareSystemSlot = 5;

// "|" breaks lines. Raises what the compiler or the runner raise.
inline Variant RunSystemScriptText(const QString& text) {
    EventScript& script = GlobalScripts[SpareSystemSlot];
    script = EventScript{};
    script.Text = QString(text).replace(u'|', QStringLiteral("\r\n"));
    CompileEventScript(script);
    script.IsCompiled = !script.Statements.empty();
    LinkEventScript(script, true);
    return RunEventScript(ScriptOwnerKind::System, SpareSystemSlot, 0, -1, -1, NoRelated, true, false);
}

}  // namespace tk::testing
