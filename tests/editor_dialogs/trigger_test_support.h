#pragma once

// A trigger of the named event with its arguments and script text, for the
// trigger list's tests.

#include "engine/language/script_records.h"
#include "engine/language/symbol_table.h"

#include <vector>

namespace tk::test {

inline EventTrigger MakeTrigger(const char* event, std::vector<QString> arguments = {}, const char* script = "") {
    EventTrigger trigger;
    trigger.Event = InternSymbol(QString::fromLatin1(event));
    trigger.Arguments = std::move(arguments);
    trigger.Script.Text = QString::fromLatin1(script);
    return trigger;
}

}  // namespace tk::test
