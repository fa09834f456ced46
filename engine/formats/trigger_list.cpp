/*
 * Stores lists of event triggers and turns a trigger's arguments into the IF line that guards its
 * script. Writing, reading and printing all go through DescribeTriggerList, so one field order
 * serves the three and a change there changes the file layout. BuildTriggerCondition derives the
 * guard from the event and the arguments; it runs before a save, while an old file is read, and
 * when StoreTrigger puts in a trigger during play. WriteTriggerList derives nothing itself, so
 * PrepareTriggerListForSave has to run first.
 */
#include "engine/formats/trigger_list.h"

#include "engine/formats/event_script_block.h"
#include "engine/hooks/ports.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tk {

namespace {

// Saved games store trigger arguments from this file version on.
constexpr int32_t SavedArgumentsVersion = 100673;
// Files before this version store no condition lines of their own.
constexpr int32_t StoredConditionsVersion = 100662;

// An event name and an empty block at the least.
constexpr int64_t MinTriggerBytes = 4 + 4 + 4;


// A missing argument counts as an empty one, so callers may ask for any position whatever the
// length of the list.
QString ArgumentAt(const EventTrigger& trigger, size_t index) {
    return index < trigger.Arguments.size() ? trigger.Arguments[index] : QString();
}

// A value as the text a script sees of it.
QString ValueText(const Variant& value) {
    if (value.isText()) return value.asText();
    switch (value.type()) {
        case Variant::Integer: return QString::number(value.asInteger());
        case Variant::Long: return QString::number(value.asLong());
        case Variant::Byte: return QString::number(value.asByte());
        case Variant::Boolean: return value.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        // Seven digits hide the rounding of a Single: 0.1 gives "0.1", where 15 digits would give
        // "0.100000001490116".
        case Variant::Single: return QString::number(value.asSingle(), 'g', 7);
        case Variant::Double:
        case Variant::Currency:
        case Variant::Date:
        case Variant::Decimal: return QString::number(ToNumber(value), 'g', 15);
        // Any other type becomes empty text, which BuildTriggerCondition later treats as an
        // argument that sets no condition.
        default: return QString();
    }
}

// Compares a prefix only: {"5", "True"} begins with {"5"}, and an empty values list matches every
// trigger. The size test must come first, since std::equal would otherwise read past the end of
// the shorter argument list.
bool ArgumentsBeginWith(const EventTrigger& trigger, const std::vector<QString>& values) {
    if (trigger.Arguments.size() < values.size()) return false;
    return std::equal(values.begin(), values.end(), trigger.Arguments.begin());
}

// The event, its arguments (saved games store them from 100673), the script.
// Files before 100662 store no condition lines of their own: the reader
// builds them from the arguments.
template <FieldWalker Io>
void DescribeTrigger(Io& io, Rec<Io, EventTrigger>& trigger) {
    io.Symbol("Event", trigger.Event);
    if (!io.Saved() || io.From(SavedArgumentsVersion)) io.TextList("Arguments", trigger.Arguments);
    if constexpr (Io::Reads) {
        // Works on the arguments just read, so it has to follow them. It is compiled for the
        // reader alone, because the writer and the printer walk const triggers that cannot be
        // changed.
        if (!io.From(StoredConditionsVersion)) BuildTriggerCondition(trigger);
    }
    io.Script("Script", trigger.Script);
}

template <FieldWalker Io>
void DescribeTriggerList(Io& io, const char* name, Rec<Io, std::vector<EventTrigger>>& list) {
    io.List(name, "trigger", list, MinTriggerBytes, [&](Rec<Io, EventTrigger>& trigger) { DescribeTrigger(io, trigger); });
}

}  // namespace

void PrepareTriggerListForSave(std::vector<EventTrigger>& list, const ReadContext& context) {
    for (auto& trigger : list) {
        // The guard lines are renewed before the script is prepared, so that the preparation sees
        // the current ones.
        BuildTriggerCondition(trigger);
        PrepareEventScriptForSave(trigger.Script, context);
    }
}

void WriteTriggerList(ByteStream& stream, const std::vector<EventTrigger>& list, bool saveGameForm, bool playing) {
    FieldForm form;
    form.Form = saveGameForm ? StoredForm::Saved : StoredForm::Project;
    form.Context.Playing = playing;
    FieldWriter writer(stream, form);
    writer.Triggers("Triggers", list);
}

void ReadTriggerList(ByteStream& stream, int32_t fileVersion, std::vector<EventTrigger>& list, bool saveGameForm,
                     const ReadContext& context) {
    FieldForm form;
    form.Version = fileVersion;
    form.Form = saveGameForm ? StoredForm::Saved : StoredForm::Project;
    form.Context = context;
    FieldReader reader(stream, form);
    reader.EnterOuterField();
    reader.Triggers("Triggers", list);
}

void FieldWriter::Triggers(const char* name, const std::vector<EventTrigger>& triggers) {
    DescribeTriggerList(*this, name, triggers);
}

// A list that fails to read leaves the one the record held.
void FieldReader::Triggers(const char* name, std::vector<EventTrigger>& triggers) {
    std::vector<EventTrigger> read;
    DescribeTriggerList(*this, name, read);
    triggers = std::move(read);
}

void FieldPrinter::Triggers(const char* name, const std::vector<EventTrigger>& triggers) {
    DescribeTriggerList(*this, name, triggers);
}

void StoreTrigger(std::vector<EventTrigger>& list, const EventScript& script, int32_t eventSymbol, bool force,
                  const std::vector<Variant>& arguments, const ReadContext& context) {
    if (!script.IsCompiled && !force) return;
    std::vector<QString> texts;
    texts.reserve(arguments.size());
    for (const auto& argument : arguments) texts.push_back(ValueText(argument));

    // The first trigger of the event whose leading arguments agree is reused. Its argument list is
    // then replaced as a whole, so storing {"5"} over {"5", "True"} leaves just {"5"}.
    auto match = std::find_if(list.begin(), list.end(), [&](const EventTrigger& trigger) {
        return trigger.Event == eventSymbol && ArgumentsBeginWith(trigger, texts);
    });
    EventTrigger& trigger = match != list.end() ? *match : list.emplace_back();
    trigger.Event = eventSymbol;
    trigger.Script = script;
    // The copy may carry statements compiled without this trigger's guard, so it is marked for
    // compiling even when the source script was compiled.
    trigger.Script.NeedsCompile = true;
    trigger.Arguments = std::move(texts);

    if (!context.Playing) return;
    BuildTriggerCondition(trigger);
    // Without condition lines the copied statements stand as they are.
    if (trigger.Script.ConditionPrefix.isEmpty() && trigger.Script.ConditionSuffix.isEmpty()) return;
    try {
        CompileEventScript(trigger.Script);
    } catch (const Error& error) {
        // A script that fails to compile keeps its place in the list but loses its statements, so
        // the copied, unguarded ones cannot run in their place. The error becomes a warning and
        // play goes on.
        trigger.Script.Statements.clear();
        context.Warn(QStringLiteral("A trigger script will not run until it is corrected: %1").arg(error.text));
    }
    LinkEventScript(trigger.Script, true);
}

// Both lines are cleared first, so an event without conditions, or one whose arguments are all
// empty, ends with none and no stale guard remains. As an example, TriggerActorAttacked with
// {"1,2", "", "5"} gives: IF (Actor("relate").IsA(1) Or Actor("relate").IsA(2)) And
// Item("relate").Name = (5).
void BuildTriggerCondition(EventTrigger& trigger) {
    EventScript& script = trigger.Script;
    script.ConditionPrefix.clear();
    script.ConditionSuffix.clear();

    const BuiltInSymbolTable& b = BuiltInSymbols;
    const int32_t event = trigger.Event;
    auto isOneOf = [event](std::initializer_list<int32_t> events) {
        return std::find(events.begin(), events.end(), event) != events.end();
    };
    static constexpr char16_t RelateIsA[] = u"Actor(\"relate\").IsA";
    static constexpr char16_t RelateIsPlayer[] = u"Actor(\"relate\").IsPlayer = ";
    static constexpr char16_t CursorEffect[] = u"Cursor.Effect = ";

    // The lead text for each argument index; an empty lead takes no argument.
    std::array<QStringView, 3> leads;
    QString condition;
    if (event == b.TriggerActorAttacked) {
        leads = {RelateIsA, RelateIsPlayer, u"Item(\"relate\").Name = "};
    } else if (isOneOf({b.TriggerActorTouchedActor, b.TriggerActorDamagedActor, b.TriggerActorExited,
                        b.TriggerZoneTouchedActor, b.TriggerZoneLeftActor, b.TriggerZoneDamagedActor})) {
        leads = {RelateIsA, RelateIsPlayer, QStringView()};
    } else if (isOneOf({b.TriggerActorSawEnemy, b.TriggerActorLostEnemy})) {
        leads[0] = RelateIsA;
    } else if (event == b.TriggerActorExistenceChanged) {
        leads[0] = u"Actor(\"this\").NonExistent = ";
    } else if (event == b.TriggerActorCondition) {
        // A lead without an equals sign becomes a call, Trigger.Toggle(x); one ending in " = "
        // becomes a comparison with the bracketed value.
        leads[0] = u"Trigger.Toggle";
    } else if (event == b.TriggerActorChanged) {
        leads[0] = u"Trigger.Change";
    } else if (isOneOf({b.TriggerActorMouseDown, b.TriggerZoneMouseDown})) {
        leads = {u"Main.ControlDown", CursorEffect, QStringView()};
    } else if (isOneOf({b.TriggerActorMouseEnter, b.TriggerActorMouseLeave, b.TriggerZoneMouseEnter,
                        b.TriggerZoneMouseLeave})) {
        leads = {u"Main.Control", CursorEffect, QStringView()};
    } else if (isOneOf({b.TriggerActorMouseUp, b.TriggerZoneMouseUp})) {
        leads = {u"Main.ControlUp", CursorEffect, QStringView()};
    } else if (isOneOf({b.TriggerActorCrossedMapEdge, b.TriggerActorLeftEnteredMap})) {
        leads[0] = u"Actor(\"this\").InMap = ";
    } else if (isOneOf({b.TriggerActorCrossedCameraEdge, b.TriggerActorLeftEnteredCamera})) {
        leads[0] = u"Actor(\"this\").InCamera = ";
    } else if (event == b.TriggerActorInterval) {
        // Both arguments go into a single call, so this event bypasses the leads. Empty ones
        // default to 1 and 0: {"", "3"} gives Trigger.TimePassed(1, 3), and no arguments give
        // Trigger.TimePassed(1, 0), so this event always has a guard.
        const QString interval = ArgumentAt(trigger, 0);
        const QString offset = ArgumentAt(trigger, 1);
        condition = QStringLiteral("Trigger.TimePassed(") + (interval.isEmpty() ? QStringLiteral("1") : interval) +
                    QStringLiteral(", ") + (offset.isEmpty() ? QStringLiteral("0") : offset) + u')';
    }
    for (size_t i = 0; i < leads.size(); ++i) {
        // Lead i belongs to argument i, so the order of the leads must follow the order in which
        // the event's arguments are stored.
        if (!leads[i].isEmpty()) AppendArgumentCondition(condition, leads[i].toString(), ArgumentAt(trigger, i));
    }
    if (condition.isEmpty()) return;
    script.ConditionPrefix = QStringLiteral("IF ") + condition;
    script.ConditionSuffix = QStringLiteral("ENDIF");
}

void AppendArgumentCondition(QString& condition, const QString& lead, const QString& argument) {
    if (argument.isEmpty()) return;
    if (!condition.isEmpty()) condition += QStringLiteral(" And ");
    // Taking front() below relies on SplitList returning at least one part for non-empty text.
    const std::vector<QString> parts = SplitList(argument);
    QString built = lead + u'(' + parts.front();
    for (size_t i = 1; i < parts.size(); ++i) built += QStringLiteral(") Or ") + lead + u'(' + parts[i];
    built += u')';
    // Several alternatives are bracketed as a group, because And binds tighter than Or and would
    // otherwise tie a neighbouring condition to just one of them.
    condition += parts.size() == 1 ? built : u'(' + built + u')';
}

// Empty arguments are skipped without a placeholder, so the caption does not show positions: {"",
// "5", "True"} adds " (5, True)", and a trigger with only empty arguments gets no brackets.
QString FormatTriggerCaption(const EventTrigger& trigger) {
    if (trigger.Script.Text.isEmpty()) return QString();
    QString caption = SymbolName(trigger.Event);
    // Without the port, or without an alias for the name, the symbol's own name stays.
    if (const EventAliases* aliases = InstalledPorts().eventAliases) {
        if (auto alias = aliases->Alias(caption)) caption = *alias;
    }
    bool any = false;
    for (const auto& argument : trigger.Arguments) {
        if (argument.isEmpty()) continue;
        caption += any ? QStringLiteral(", ") : QStringLiteral(" (");
        caption += argument;
        any = true;
    }
    if (any) caption += u')';
    return caption;
}

}  // namespace tk
