#pragma once

// The trigger list's rules over CurrentTriggers and InheritedTriggers: which
// trigger a row shows, the pieces its row is drawn from, what the Edit menu
// offers, copy, delete and paste, and the events the Add menu offers from
// the script object model.

#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// The inherited triggers come first, then the own ones.
int32_t TriggerRowCount();
struct TriggerRow {
    bool valid = false;
    bool inherited = false;
    int32_t index = -1;  // in InheritedTriggers or CurrentTriggers
};
TriggerRow TriggerRowAt(int32_t row);
// The own trigger's index of a row; -1 for an inherited row or none.
int32_t OwnTriggerIndex(int32_t row);
// Null for a row outside the list.
const EventTrigger* TriggerAtRow(int32_t row);
// The row of the first own trigger whose script has text; -1 when none has.
int32_t FirstScriptedTriggerRow();

// A row is drawn piece by piece from the left: texts, and 16 x 16 icons of
// actor templates.
struct TriggerPiece {
    QString text;
    int32_t iconTemplate = -1;  // an icon piece: the index in ActorTemplates
};
struct TriggerRowText {
    std::vector<TriggerPiece> pieces;
    bool grey = false;  // the script has no text
};
using DurationFormatter = QString (*)(int32_t milliseconds);
// The event's alias (its name when the object model has no node for it),
// then the non-empty arguments in brackets, shown by their types.
TriggerRowText TriggerRowPieces(const EventTrigger& trigger, DurationFormatter formatDuration);
// One argument's text by its type keyword ("BOOL:Yes;No", "BOOLR:...",
// "TIME", anything else shown as it stands).
QString TriggerArgumentText(const QString& type, const QString& value, DurationFormatter formatDuration);
// The actor template whose picture icon stands for the value, -1 when the
// value names none by a quoted literal or its icon is no picture.
int32_t TriggerTemplateIcon(const QString& value);

// What the Edit menu enables over the selected row of a list of the path.
struct TriggerEditState {
    bool cut = false, copy = false, del = false, edit = false;
    bool paste = false;
};
TriggerEditState TriggerEditMenuState(int32_t row, const QString& triggerPath);
// The clipboard holds a trigger of the path's kind ("Trigger." path ".").
bool TriggerPasteAllowed(const QString& triggerPath);
// Each false, changing nothing, unless the row is an own trigger.
bool CopyTrigger(int32_t row);
bool DeleteTrigger(int32_t row);
// Appends a copy of the clipboard's trigger; answers its row.
int32_t PasteTrigger();
// Appends a new trigger of the command with its arguments and no script; answers its row.
int32_t AddTrigger(const QString& command, const std::vector<QString>& arguments);

// An event the Add menu offers: the object model's nodes below
// "SYSTEM.Trigger." path ".", in the model's order.
struct TriggerEventChoice {
    QString alias;
    QString path;
    int32_t argumentCount = 0;
};
std::vector<TriggerEventChoice> TriggerEventChoices(const QString& triggerPath);
// The node path's command text: the path without "SYSTEM.".
QString TriggerCommandText(const QString& nodePath);
// The script editor's kind for a command: 1 an actor's, 0 a zone's; the
// given kind for any other command.
int32_t TriggerScriptKind(const QString& command, int32_t otherwise);

}  // namespace tk
