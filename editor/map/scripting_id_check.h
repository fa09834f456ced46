#pragma once

// The check an object dialog makes on OK: an empty Scripting ID is refused,
// and one that another object of the kind on the edited map has is only
// kept when the user confirms it.

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

inline constexpr const char* EmptyScriptingIdMessage = "You need to give this a Scripting ID.";
inline constexpr const char* DuplicateScriptingIdMessage =
    "There is already something else with the same Scripting ID on this map. This will make scripting much more "
    "difficult. Are you sure you wish to continue?";

// The dialog's message boxes: notice shows a message with OK; confirm one
// with OK and Cancel and answers true for OK.
struct ScriptingIdPrompts {
    std::function<void(const QString&)> notice;
    std::function<bool(const QString&)> confirm;
};

// True keeps the dialog open. Reads the CurrentObject's Scripting ID of the
// current MapTool's kind and compares it with map 0's objects of that kind;
// selected is the index of the object being edited, -1 for a new one.
bool CheckScriptingId(int32_t selected, const ScriptingIdPrompts& prompts);

}  // namespace tk
