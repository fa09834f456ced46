/*
 * Lays two vectors end to end as one list of rows, InheritedTriggers first and CurrentTriggers
 * after, and works out what a row shows and what may be done to it. TriggerRowAt decides which
 * vector a row falls in; copy, delete and the menu state reach it through OwnTriggerIndex, which
 * turns inherited rows away. For drawing, the event is looked up in ObjectModel and the node's
 * argument words are paired with the trigger's values. Nothing is cached, so a row number holds
 * only until one of the lists changes.
 */
#include "editor/dialogs/trigger_rules.h"

#include "editor/dialogs/trigger_globals.h"
#include "editor/script/object_model.h"
#include "editor/script/script_text_helpers.h"
#include "engine/base/conversions.h"
#include "engine/base/variant.h"
#include "engine/language/expression_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"
#include "engine/script/data_resolvers.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tk {

namespace {

const QString SystemPrefix = QStringLiteral("SYSTEM.");

int32_t Count(const std::vector<EventTrigger>& list) { return static_cast<int32_t>(list.size()); }

// The number a plain-number text stands for, or none.
bool PlainNumber(const QString& value, double& number) {
    // Tested before the conversion, so text that is no plain number is left to be shown as it
    // stands; number keeps its old value then.
    if (!IsStrictNumberText(value)) return false;
    number = ToNumber(Variant(value));
    return true;
}

// The texts after the keyword's ":" for the given number; empty for another
// number; the value itself when it is no number.
QString ChoiceText(const QString& type, const QString& value, double first) {
    double number = 0;
    if (!PlainNumber(value, number)) return value;
    // For "BOOL:Yes;No" this splits "Yes;No". With first 1, the value 1 gives "Yes" and 0 gives
    // "No"; with first 0 it is the other way round. value() answers an empty text when a choice is
    // not listed.
    const QStringList texts = type.mid(type.indexOf(u':') + 1).split(u';');
    if (number == first) return texts.value(0);
    if (number == 1 - first) return texts.value(1);
    return {};
}

}  // namespace

int32_t TriggerRowCount() { return Count(InheritedTriggers) + Count(CurrentTriggers); }

TriggerRow TriggerRowAt(int32_t row) {
    TriggerRow found;
    if (row < 0 || row >= TriggerRowCount()) return found;
    found.valid = true;
    found.inherited = row < Count(InheritedTriggers);
    // With 3 inherited and 2 own triggers, row 4 is own index 1 and row 5 is already outside the
    // list.
    found.index = found.inherited ? row : row - Count(InheritedTriggers);
    return found;
}

int32_t OwnTriggerIndex(int32_t row) {
    const TriggerRow found = TriggerRowAt(row);
    return found.valid && !found.inherited ? found.index : -1;
}

const EventTrigger* TriggerAtRow(int32_t row) {
    const TriggerRow found = TriggerRowAt(row);
    if (!found.valid) return nullptr;
    // The pointer leads into the vector itself, so adding, pasting or deleting a trigger can leave
    // it dangling.
    return &(found.inherited ? InheritedTriggers : CurrentTriggers)[size_t(found.index)];
}

int32_t FirstScriptedTriggerRow() {
    for (size_t i = 0; i < CurrentTriggers.size(); ++i)
        if (!CurrentTriggers[i].Script.Text.isEmpty()) return Count(InheritedTriggers) + int32_t(i);
    return -1;
}

int32_t TriggerTemplateIcon(const QString& value) {
    if (!IsQuotedLiteral(value)) return -1;
    // Cuts off the two quotes: a literal of 5 characters hands on the 3 from position 1.
    const ScriptValue found = ResolveActorTemplateId(value.mid(1, value.size() - 2), false);
    const auto index = static_cast<int32_t>(ToNumber(found.Value));
    // The resolved number is used as an index below, so anything outside ActorTemplates ends here.
    if (index < 0 || index >= static_cast<int32_t>(ActorTemplates.size())) return -1;
    return ActorTemplates[size_t(index)].Icon.tgKind == calvix::GraphicPicture ? index : -1;
}

QString TriggerArgumentText(const QString& type, const QString& value, DurationFormatter formatDuration) {
    // The colon belongs to the keyword: "BOOLR:" does not start with "BOOL:", so the order of
    // these two tests does not matter.
    if (type.startsWith(QLatin1String("BOOL:"))) return ChoiceText(type, value, 1);
    if (type.startsWith(QLatin1String("BOOLR:"))) return ChoiceText(type, value, 0);
    double number = 0;
    if (type.startsWith(QLatin1String("TIME")) && PlainNumber(value, number)) {
        // Clamped while still a double, because casting a double outside the int32_t range is
        // undefined.
        const double clamped = std::clamp(std::nearbyint(number), double(INT32_MIN), double(INT32_MAX));
        return formatDuration(static_cast<int32_t>(clamped));
    }
    return value;
}

TriggerRowText TriggerRowPieces(const EventTrigger& trigger, DurationFormatter formatDuration) {
    TriggerRowText row;
    row.grey = trigger.Script.Text.isEmpty();
    // A damaged trigger's unknown event shows an empty name rather than failing the paint.
    const QString event = KnownSymbolName(trigger.Event);
    const clsObjectModelNode* node = ObjectModel ? ObjectModel->Item(event) : nullptr;
    row.pieces.push_back({node ? node->Alias() : event});
    const QStringList words = node ? node->Arguments.split(u' ') : QStringList();
    bool printed = false;
    for (size_t k = 0; k < trigger.Arguments.size(); ++k) {
        const QString& value = trigger.Arguments[k];
        // An empty argument prints nothing, but k still counts it, so the arguments after it keep
        // their own type words.
        if (value.isEmpty()) continue;
        row.pieces.push_back({printed ? QStringLiteral(", ") : QStringLiteral(" (")});
        printed = true;
        // The types are the odd words of the node's argument text: argument 0 takes word 1,
        // argument 1 word 3. Past the end, or without a node, the type is empty and the value is
        // shown unchanged.
        const QString type = words.value(qsizetype(2 * k + 1));
        const int32_t icon = type == QLatin1String("ENUM:ACTORTEMPLATE") ? TriggerTemplateIcon(value) : -1;
        if (icon >= 0)
            row.pieces.push_back({QString(), icon});
        else
            row.pieces.push_back({TriggerArgumentText(type, value, formatDuration)});
    }
    if (printed) row.pieces.push_back({QStringLiteral(")")});
    return row;
}

bool TriggerPasteAllowed(const QString& triggerPath) {
    // The closing dot makes the path match a whole name: "Trigger.Zone." does not accept an event
    // below "Trigger.ZoneX.".
    return TriggerClipboardFilled &&
           KnownSymbolName(TriggerClipboard.Event).startsWith(QStringLiteral("Trigger.") + triggerPath + u'.');
}

TriggerEditState TriggerEditMenuState(int32_t row, const QString& triggerPath) {
    TriggerEditState state;
    const bool own = OwnTriggerIndex(row) >= 0;
    state.cut = state.copy = state.del = state.edit = own;
    state.paste = TriggerPasteAllowed(triggerPath);
    return state;
}

bool CopyTrigger(int32_t row) {
    const int32_t own = OwnTriggerIndex(row);
    if (own < 0) return false;
    // A copy, so the clipboard stays filled when the row is deleted afterwards, as in a cut.
    TriggerClipboard = CurrentTriggers[size_t(own)];
    TriggerClipboardFilled = true;
    return true;
}

bool DeleteTrigger(int32_t row) {
    const int32_t own = OwnTriggerIndex(row);
    if (own < 0) return false;
    CurrentTriggers.erase(CurrentTriggers.begin() + own);
    return true;
}

int32_t PasteTrigger() {
    // Appends whatever the clipboard holds without a check; TriggerPasteAllowed is the question to
    // ask first.
    CurrentTriggers.push_back(TriggerClipboard);
    return TriggerRowCount() - 1;
}

int32_t AddTrigger(const QString& command, const std::vector<QString>& arguments) {
    EventTrigger trigger;
    // The event is kept as an interned symbol; KnownSymbolName turns it back into text for drawing
    // and for the paste check.
    trigger.Event = InternSymbol(command);
    trigger.Arguments = arguments;
    CurrentTriggers.push_back(std::move(trigger));
    return TriggerRowCount() - 1;
}

std::vector<TriggerEventChoice> TriggerEventChoices(const QString& triggerPath) {
    std::vector<TriggerEventChoice> choices;
    if (!ObjectModel) return choices;
    const QString prefix = SystemPrefix + QStringLiteral("Trigger.") + triggerPath + u'.';
    for (const clsObjectModelNode& node : *ObjectModel)
        if (node.Path.startsWith(prefix)) choices.push_back({node.Alias(), node.Path, node.ArgumentCount});
    return choices;
}

// Drops the first 7 characters unseen, so it takes only full node paths: "SYSTEM.Trigger.Zone.X"
// becomes "Trigger.Zone.X".
QString TriggerCommandText(const QString& nodePath) { return nodePath.mid(SystemPrefix.size()); }

int32_t TriggerScriptKind(const QString& command, int32_t otherwise) {
    if (command.startsWith(QLatin1String("Trigger.Actor."))) return 1;
    if (command.startsWith(QLatin1String("Trigger.Zone."))) return 0;
    return otherwise;
}

}  // namespace tk
