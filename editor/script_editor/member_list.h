#pragma once

// The text view's typing aids, without widgets: reading the line before the
// caret (the object before a ".", the call whose arguments enclose the caret
// and the argument under it), the parameter tip of that call with the current
// argument underlined, the member list of that object, and the word a picked
// entry replaces. Text positions are 0-based; lines are separated by "\n".

#include "editor/script/object_model.h"
#include "editor/script_editor/value_list_sink.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// What the line before the caret is being typed into.
struct TextHelpScan {
    // The object expression before a "." the caret stands in a member of.
    QString object;
    // The innermost call enclosing the caret, with any object before it
    // ("Actor(1).Move"); empty outside a call.
    QString callee;
    // 1-based argument of that call the caret stands in.
    int32_t argument = 1;
    // The caret follows a closed call or group: no fall-back to the globals.
    bool afterClosedCall = false;
    int32_t lineStart = 0;
    // Where the list goes: right after the character before the word typed.
    int32_t listPosition = 0;
    // Where the tip goes: right after the call's "(".
    int32_t tipPosition = 0;
};

TextHelpScan ScanBeforeCaret(const QString& text, int32_t caret);

// What the last refresh offered; unchanged offers are not rebuilt.
struct TextHelpState {
    QString HelpObject;
    QString HelpCallee;
    int32_t HelpArgument = 0;
    // Help was asked for; kept while the caret moves, ended by a typed
    // delimiter.
    bool HelpRequested = false;
};

struct TipRun {
    int32_t start = 0;
    int32_t length = 0;
    bool operator==(const TipRun&) const = default;
};

// The shown tip: argument names and types, and the underlined spans.
struct TipText {
    QString text;
    std::vector<TipRun> underlined;
};

// Appends the values allowed for an argument of the type keyword.
using ArgumentValuesFunction = std::function<void(const QString& keyword, ValueListSink& sink)>;

// The node whose arguments a call names: the path itself, or the indexed
// object of that name ("Actor" for "Actor(*)"); none when it takes no
// arguments.
const clsObjectModelNode* TipNode(const colObjectModel& model, const QString& callee);
// The tip of the node with the 1-based argument current; each current
// argument's values go to the sink through values.
TipText ParameterTip(const clsObjectModelNode& node, int32_t argument, const ArgumentValuesFunction& values,
                     ValueListSink& sink);

// The object's members as list entries, built-in node types left out; a
// member path the model does not hold is skipped.
void AddMemberEntries(const colObjectModel& model, const clsObjectModelNode& object, ValueListSink& sink);

inline const QString MemberIconProperty = QStringLiteral("property");
inline const QString MemberIconMethod = QStringLiteral("method");
inline const QString GlobalObjectPath = QStringLiteral("SYSTEM");

struct TextHelpUpdate {
    // False: the list and the tip stay as they are.
    bool changed = false;
    TextHelpScan scan;
    TipText tip;
    std::vector<ValueListEntry> entries;
    bool showList = false;
    bool showTip = false;
};

// One refresh of the aids. request: help was asked for; keep: the caret or
// text moved, so a hidden list or tip stays hidden.
TextHelpUpdate RefreshTextHelp(TextHelpState& state, const QString& text, int32_t caret, bool request, bool keep,
                               bool listShown, bool tipShown, const ArgumentValuesFunction& values);

// The word around the caret that a picked entry replaces.
struct WordSpan {
    int32_t start = 0;
    int32_t length = 0;
    bool operator==(const WordSpan&) const = default;
};
WordSpan WordAtCaret(const QString& text, int32_t caret);

// What a picked entry inserts: its tag, else its text cut before the first
// blank ("Name (detail)" gives Name) unless it is a quoted text.
QString InsertedMemberValue(const ValueListEntry& entry);

// The first entry whose text begins with the word at the caret (letter case
// ignored); -1 for an empty word or none.
int32_t TrackedEntry(const QString& text, int32_t caret, const std::vector<QString>& entries);

}  // namespace tk
