/*
 * Turns a node of a built-in type into lines of script text and answers which type names are built
 * in. CompileBuiltIn looks the node's Path up in Rules, and the Rule it finds picks the text to
 * append to out; message boxes and loops go on to their own methods. Types with several exits
 * write their test lines here and leave the branches to shared members such as TwoExitTail,
 * CaseClauses and NumberedClauses, while plain statements end in Body for exit 0. Labels and
 * temporaries come from the compiler's counters, so the order in which they are taken decides the
 * numbers in the text. A loop pastes its body from the node's SubClusterText, which must therefore
 * be compiled before the loop node is.
 */
#include "editor/script/node_types.h"

#include "editor/script/argument_types.h"
#include "editor/script/choice_grid.h"
#include "editor/script/command_text.h"
#include "editor/script/compiled_text.h"
#include "editor/script/node_graph_compiler.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"

#include <QHash>

#include <algorithm>
#include <cmath>


namespace tk {

// The size is part of the type, so it has to change with the list. With too few names the rest
// would be empty views, and IsBuiltInNodeType would then accept an empty name. Being listed here
// produces no text; that depends on an entry in Rules.
const std::array<QStringView, 50> BuiltInNodeTypes = {
    u"_Start",          u"_If",           u"_IfBool",          u"_IfCase",         u"_IfActorTemplate",
    u"_IfControl",      u"_IfMultiControl", u"_IfRange",       u"_IfDifference",   u"_IfDirection",
    u"_IfSwitch",       u"_IfCollection", u"_IfCollectionCount", u"_IfItem",       u"_IfItemUsage",
    u"_IfMagicUsage",   u"_IfEquip",      u"_IfActorEquip",    u"_IfSaveExists",   u"_IfActorCollision",
    u"_IfLineCollision", u"_SetSwitch",   u"_SetVariable",     u"_SetCollection",  u"_GateOnce",
    u"_GateTimes",      u"_GateRandom",   u"_GateRandomWeights", u"_GateChance",   u"_MsgBox",
    u"_MsgBox2",        u"_MsgBox3",      u"_InputBox",        u"_Shop",           u"_Shop2",
    u"_Inn",            u"_CharGoto2",    u"_ActorGoto",       u"_NameMember",     u"_SubNode",
    u"_ForLoop",        u"_RepeatLoop",   u"_WhileLoop",       u"_UntilLoop",      u"_InfiniteLoop",
    u"_CollectionLoop", u"_ActorLoop",    u"_ExitLoop",        u"_SetMapVariable", u"_CollectionLoopReverse",
};

// A linear search that compares case-sensitively, so a name must match its entry exactly.
bool IsBuiltInNodeType(QStringView name) {
    return std::find(BuiltInNodeTypes.begin(), BuiltInNodeTypes.end(), name) != BuiltInNodeTypes.end();
}

// Text that is no strict number gives the fewest exits instead of an error. Other input is rounded
// and then clamped, so the result lies between the two bounds.
int32_t GateRandomExitCount(const QString& argument) {
    if (!IsStrictNumber(Variant(argument))) return GateRandomFewestExits;
    // In the default rounding mode a half goes to the even neighbour: 4.5 gives 4 and 5.5 gives 6.
    const double exits = std::nearbyint(ToNumber(ParseNumber(argument)));
    // Only NaN differs from itself. It has to be caught here because clamp would pass it through,
    // and casting it to an integer is undefined.
    if (!(exits == exits)) return GateRandomFewestExits;
    // The clamp is done on the double, before the cast, since a huge or infinite value does not
    // fit int32_t.
    return int32_t(std::clamp(exits, double(GateRandomFewestExits), double(GateRandomMostExits)));
}

namespace {

const QString& Step = IndentStep();

// Takes 64 bits so that label sums can be widened before they are printed.
QString Number(int64_t n) { return QString::number(n); }
// Declaration and later uses must spell a temporary alike, so the name is built in this one place:
// number 2003 gives _G2003.
QString Temporary(int32_t t) { return QStringLiteral("_G") + Number(t); }
// Adds the quotes and escapes nothing. Callers pass text that has already been through
// EscapeScriptText or InterpolateMessageText.
QString Quoted(const QString& inside) { return u'"' + inside + u'"'; }

// One value for each shape of output, not for each type name. Types that share a shape share a
// value, and where their text still differs the code compares Path again, as for _Shop and _Shop2.
enum class Rule {
    Start, If, Condition, IfControl, IfCase, IfActorTemplate, IfMultiControl, IfRange,
    GateOnce, GateTimes, GateChance, GateRandom, GateRandomWeights,
    SetSwitch, SetVariable, SetCollection,
    MsgBox, MsgBoxGrid, InputBox, NameMember, Shop, Inn, Loop, ExitLoop,
};

// Built on the first call and kept for the life of the program. A name without an entry makes
// CompileBuiltIn return without writing anything.
const QHash<QString, Rule>& Rules() {
    static const QHash<QString, Rule> rules = [] {
        QHash<QString, Rule> r;
        r.insert(QStringLiteral("_Start"), Rule::Start);
        r.insert(QStringLiteral("_If"), Rule::If);
        // A name added to this list also needs a branch in ConditionLine, which writes the IF line
        // for this rule.
        for (const char* name : {"_IfBool", "_IfSwitch", "_IfDifference", "_IfDirection", "_IfCollection",
                                 "_IfCollectionCount", "_IfItem", "_IfItemUsage", "_IfMagicUsage", "_IfEquip",
                                 "_IfActorEquip", "_IfSaveExists", "_IfActorCollision", "_IfLineCollision",
                                 "_CharGoto2", "_ActorGoto"})
            r.insert(QString::fromLatin1(name), Rule::Condition);
        r.insert(QStringLiteral("_IfControl"), Rule::IfControl);
        r.insert(QStringLiteral("_IfCase"), Rule::IfCase);
        r.insert(QStringLiteral("_IfActorTemplate"), Rule::IfActorTemplate);
        r.insert(QStringLiteral("_IfMultiControl"), Rule::IfMultiControl);
        r.insert(QStringLiteral("_IfRange"), Rule::IfRange);
        r.insert(QStringLiteral("_GateOnce"), Rule::GateOnce);
        r.insert(QStringLiteral("_GateTimes"), Rule::GateTimes);
        r.insert(QStringLiteral("_GateChance"), Rule::GateChance);
        r.insert(QStringLiteral("_GateRandom"), Rule::GateRandom);
        r.insert(QStringLiteral("_GateRandomWeights"), Rule::GateRandomWeights);
        r.insert(QStringLiteral("_SetSwitch"), Rule::SetSwitch);
        r.insert(QStringLiteral("_SetVariable"), Rule::SetVariable);
        r.insert(QStringLiteral("_SetCollection"), Rule::SetCollection);
        r.insert(QStringLiteral("_MsgBox"), Rule::MsgBox);
        r.insert(QStringLiteral("_MsgBox2"), Rule::MsgBoxGrid);
        r.insert(QStringLiteral("_MsgBox3"), Rule::MsgBoxGrid);
        r.insert(QStringLiteral("_InputBox"), Rule::InputBox);
        r.insert(QStringLiteral("_NameMember"), Rule::NameMember);
        r.insert(QStringLiteral("_Shop"), Rule::Shop);
        r.insert(QStringLiteral("_Shop2"), Rule::Shop);
        r.insert(QStringLiteral("_Inn"), Rule::Inn);
        for (const char* name : {"_SubNode", "_ForLoop", "_RepeatLoop", "_WhileLoop", "_UntilLoop", "_InfiniteLoop",
                                 "_CollectionLoop", "_ActorLoop"})
            r.insert(QString::fromLatin1(name), Rule::Loop);
        r.insert(QStringLiteral("_ExitLoop"), Rule::ExitLoop);
        return r;
    }();
    return rules;
}

// Arguments from first on, reduced and joined by ", ".
QString StrippedFrom(const ScriptNode& node, size_t first) {
    // Stays empty when first is at or past the end, so a call built from it gets an empty list.
    // With arguments x, y, z and first = 1 the result is "y, z", each reduced by StripValueLabel.
    QString joined;
    for (size_t k = first; k < node.Arguments.size(); ++k) {
        if (k > first) joined += QStringLiteral(", ");
        joined += StripValueLabel(node.Arguments[k]);
    }
    return joined;
}

// The condition line of the two-exit types other than "_If" and "_IfControl".
QString ConditionLine(const ScriptNode& node, const std::function<const QString&(size_t)>& a) {
    // Two ways to read an argument: a gives the text as stored, s gives it reduced by
    // StripValueLabel. Which one a line uses is part of its output, so they are not
    // interchangeable.
    const auto s = [&](size_t k) { return StripValueLabel(a(k)); };
    const QString& path = node.Path;
    if (path == u"_IfBool" || path == u"_IfSwitch") return QStringLiteral("IF ") + a(0);
    // The operands are expressions pasted as text, so each gets its own parentheses. With x and y
    // - 1 the difference becomes (x) - (y - 1); without them the 1 would be subtracted instead of
    // added back.
    if (path == u"_IfDifference")
        return QStringLiteral("IF Math.Abs((") + a(0) + QStringLiteral(") - (") + a(1) + QStringLiteral(")) <= (") +
               a(2) + u')';
    if (path == u"_IfDirection")
        return QStringLiteral("IF Geometry.IfDirection(") + a(0) + QStringLiteral(", ") + a(1) + QStringLiteral(", ") +
               a(2) + u')';
    if (path == u"_IfCollection") return QStringLiteral("IF Collection.Find(") + s(0) + QStringLiteral(", ") + s(1) + u')';
    if (path == u"_IfCollectionCount") return QStringLiteral("IF Collection.Count(") + s(0) + QStringLiteral(") = ") + s(1);
    if (path == u"_IfItem") {
        QString line = QStringLiteral("IF Char(\"main\").ItemCount(") + s(0) + u')';
        // The size is checked because a missing argument reads as empty and would leave ">=" with
        // nothing after it. With one argument the item count itself is the condition.
        if (node.Arguments.size() >= 2) line += QStringLiteral(" >= ") + a(1);
        return line;
    }
    if (path == u"_IfEquip" || path == u"_IfActorEquip")
        return QStringLiteral("IF ") + (path == u"_IfEquip" ? QStringLiteral("Char") : QStringLiteral("Actor")) + u'(' +
               s(0) + QStringLiteral(").Equipment(") + s(1) + QStringLiteral(") = ") + a(2);
    if (path == u"_IfSaveExists") return QStringLiteral("IF Main.SaveExists(") + s(0) + u')';
    // The object call with the remaining arguments as its list.
    static const std::pair<QStringView, QStringView> calls[] = {
        {u"_IfItemUsage", u"IF Item("},       {u"_IfMagicUsage", u"IF Magic("},
        {u"_IfActorCollision", u"IF Actor("}, {u"_IfLineCollision", u"IF Map("},
        {u"_CharGoto2", u"IF Char("},         {u"_ActorGoto", u"IF Actor("},
    };
    // Read with the same index as calls, and only the names in calls are compared, so both tables
    // need the same rows in the same order. For _IfActorCollision with arguments p, q, r the two
    // halves give IF Actor(p).Collision(q, r).
    static const std::pair<QStringView, QStringView> members[] = {
        {u"_IfItemUsage", u").Usage("},         {u"_IfMagicUsage", u").Usage("},
        {u"_IfActorCollision", u").Collision("}, {u"_IfLineCollision", u").LineCollision("},
        {u"_CharGoto2", u").Goto2("},            {u"_ActorGoto", u").Goto2("},
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        if (path == calls[i].first) return calls[i].second.toString() + s(0) + members[i].second.toString() + StrippedFrom(node, 1) + u')';
    }
    // Reached only by a path without a branch above. Each name that Rules maps to Condition has
    // one.
    return QString();
}

}  // namespace

// Appends the node's text to out at the given indent, followed by whatever its exits lead to.
// Arguments are pasted in as script expressions and not evaluated here.
void NodeGraphCompiler::CompileBuiltIn(const Place& place, const QString& indent, QString& out) {
    const auto found = Rules().constFind(place.node.Path);
    if (found == Rules().constEnd()) return;
    const ScriptNode& node = place.node;
    // The reference return type is needed: ConditionLine takes a function returning const
    // QString&, and a lambda returning by value would leave that reference on a destroyed
    // temporary.
    const auto a = [&](size_t k) -> const QString& { return place.a(k); };
    const auto s = [&](size_t k) { return StripValueLabel(place.a(k)); };
    const QString deeper = indent + Step;
    const size_t n = place.exits();
    // A case that breaks has written a plain statement and goes on to Body for exit 0 below the
    // switch. A case that returns has dealt with its exits itself; breaking there as well would
    // write exit 0 a second time.
    switch (found.value()) {
    case Rule::Start:
        break;
    case Rule::If:
        // These three operators are words that become a call with reduced operands, as in IF
        // Text.Contains(x, y). Any other operator is put between the operands as stored, as in IF
        // x >= 5.
        if (a(1) == u"StartsWith" || a(1) == u"EndsWith" || a(1) == u"Contains")
            AppendLine(out, indent, QStringLiteral("IF Text.") + a(1) + u'(' + s(0) + QStringLiteral(", ") + s(2) + u')');
        else
            AppendLine(out, indent, QStringLiteral("IF ") + a(0) + u' ' + a(1) + u' ' + a(2));
        return TwoExitTail(place, indent, out);
    case Rule::Condition:
        AppendLine(out, indent, ConditionLine(node, a));
        // The IF opened above is still open here. TwoExitTail gets it in that state, so nothing at
        // this indent may come between them.
        return TwoExitTail(place, indent, out);
    case Rule::IfControl: {
        QString line = QStringLiteral("IF ");
        // One node can ask for several controls, and they must hold together: entries A and B give
        // IF Main.Control(A) And Main.Control(B).
        const std::vector<QString> entries = SplitList(a(0));
        for (size_t k = 0; k < entries.size(); ++k) {
            if (k > 0) line += QStringLiteral(" And ");
            line += QStringLiteral("Main.Control(") + StripValueLabel(entries[k]) + u')';
        }
        AppendLine(out, indent, line);
        return TwoExitTail(place, indent, out);
    }
    case Rule::IfCase: {
        // The value goes into a temporary so that its expression runs once. Pasted into each test,
        // a call with a side effect or a random result could change between the cases.
        const QString t = Temporary(TakeTemporary(place));
        AppendLine(out, indent, QStringLiteral("LOCAL ") + t);
        AppendLine(out, indent, QStringLiteral("SET ") + t + QStringLiteral(" = ") + a(0));
        std::vector<QString> tests;
        // Argument 0 is the value, so exit k is compared with argument k + 1. With three exits the
        // tests use arguments 1, 2 and 3.
        for (size_t k = 0; k < n; ++k) tests.push_back(t + QStringLiteral(" = ") + a(k + 1));
        return CaseClauses(place, indent, out, tests);
    }
    case Rule::IfActorTemplate:
    case Rule::IfMultiControl: {
        const bool actor = found.value() == Rule::IfActorTemplate;
        // The actor type keeps its list in argument 1, as argument 0 is the actor; the control
        // type has its list in argument 0.
        const std::vector<QString> entries = SplitList(a(actor ? 1 : 0));
        std::vector<QString> tests;
        for (size_t k = 0; k < n; ++k) {
            // There is one test for each exit, even if the list is shorter. The missing entries
            // become empty text instead of a read past the end of the vector.
            const QString entry = k < entries.size() ? StripValueLabel(entries[k]) : QString();
            tests.push_back(actor ? QStringLiteral("Actor(") + s(0) + QStringLiteral(").IsA(") + entry + u')'
                                  : QStringLiteral("Main.Control(") + entry + u')');
        }
        return CaseClauses(place, indent, out, tests);
    }
    case Rule::IfRange: {
        // Value, lower bound and upper bound are each evaluated once, in this order, before the
        // first comparison. The tests below use them up to twice.
        QString g[3];
        for (size_t i = 0; i < 3; ++i) {
            g[i] = Temporary(TakeTemporary(place));
            AppendLine(out, indent, QStringLiteral("LOCAL ") + g[i]);
            AppendLine(out, indent, QStringLiteral("SET ") + g[i] + QStringLiteral(" = ") + a(i));
        }
        // Exits 0, 1 and 2 stand for below, within and above, with both bounds counted as within.
        // For bounds 3 and 7, a value of 2 takes exit 0, the values 3 to 7 take exit 1, and 8
        // takes exit 2.
        AppendLine(out, indent, QStringLiteral("IF ") + g[0] + QStringLiteral(" < ") + g[1]);
        Body(place, 0, deeper, out);
        AppendLine(out, indent, QStringLiteral("ELSEIF ") + g[1] + QStringLiteral(" <= ") + g[0] + QStringLiteral(" And ") +
                                    g[0] + QStringLiteral(" <= ") + g[2]);
        Body(place, 1, deeper, out);
        AppendLine(out, indent, QStringLiteral("ELSEIF ") + g[0] + QStringLiteral(" > ") + g[2]);
        Body(place, 2, deeper, out);
        AppendLine(out, indent, QStringLiteral("ENDIF"));
        return;
    }
    case Rule::GateOnce:
    case Rule::GateTimes: {
        const QString t = Temporary(TakeTemporary(place));
        // STATIC and not LOCAL, because the test below depends on what an earlier pass through
        // this node stored.
        AppendLine(out, indent, QStringLiteral("STATIC ") + t);
        if (found.value() == Rule::GateOnce) {
            AppendLine(out, indent, QStringLiteral("IF ") + t + QStringLiteral(" = 0"));
            // The mark is set as the first line of the branch, ahead of the exit's own text. A
            // branch that jumps away has thus already been counted.
            AppendLine(out, deeper, QStringLiteral("SET ") + t + QStringLiteral(" = 1"));
        } else {
            // The count starts at 0 and is raised on each pass, so an argument of 3 lets the
            // passes with 0, 1 and 2 through and turns the fourth away.
            AppendLine(out, indent, QStringLiteral("IF ") + t + QStringLiteral(" < ") + a(0));
            AppendLine(out, deeper, QStringLiteral("SET ") + t + QStringLiteral(" = ") + t + QStringLiteral(" + 1"));
        }
        return TwoExitTail(place, indent, out);
    }
    case Rule::GateChance: {
        const QString t = Temporary(TakeTemporary(place));
        AppendLine(out, indent, QStringLiteral("LOCAL ") + t);
        // The draw is a whole number from 1 to 100, so the argument reads as a percentage: 30
        // passes for 1 to 30, 0 never passes and 100 always does.
        AppendLine(out, indent, QStringLiteral("SET ") + t + QStringLiteral(" = Math.Random(1, 100)"));
        AppendLine(out, indent, QStringLiteral("IF ") + t + QStringLiteral(" <= ") + a(0));
        return TwoExitTail(place, indent, out);
    }
    case Rule::GateRandom:
    case Rule::GateRandomWeights: {
        const bool weights = found.value() == Rule::GateRandomWeights;
        const QString t = Temporary(TakeTemporary(place));
        AppendLine(out, indent, QStringLiteral("LOCAL ") + t);
        QString draw = QStringLiteral("SET ") + t;
        if (weights) {
            draw += QStringLiteral(" = Math.RandomWeights(");
            // One weight for each exit: argument k belongs to exit k.
            for (size_t k = 0; k < n; ++k) draw += (k > 0 ? QStringLiteral(", ") : QString()) + a(k);
            draw += u')';
        } else {
            // The upper bound is the last exit's number, so four exits draw from 0 to 3.
            draw += QStringLiteral(" = Math.Random(0, ") + Number(static_cast<int64_t>(n) - 1) + u')';
        }
        AppendLine(out, indent, draw);
        // The numbers tested must match the draw above: the weighted draw counts from 1 and the
        // plain one from 0. Exit 2 is thus tested as 3 with weights and as 2 without.
        return NumberedClauses(place, indent, out, [&](size_t k) {
            return t + QStringLiteral(" = ") + Number(static_cast<int64_t>(k) + (weights ? 1 : 0));
        });
    }
    case Rule::SetSwitch:
        // The word toggle is a marker and not a value: it negates the switch's present state.
        // Other values are written as quoted, escaped text.
        if (a(1) == u"toggle")
            AppendLine(out, indent, QStringLiteral("SET ") + a(0) + QStringLiteral(" = Not ") + a(0));
        else
            AppendLine(out, indent, QStringLiteral("SET ") + a(0) + QStringLiteral(" = ") + Quoted(EscapeScriptText(a(1))));
        break;
    case Rule::SetVariable:
        try {
            out += BuildSetStatement(node, indent, a(0), node.Arguments, 1);
        } catch (const Error& error) {
            FailAt(place, error.text);
        }
        // Tag is the number of the pause argument counted from 1, and zero or less means no pause.
        // A Tag of 3 therefore reads argument 2.
        if (node.Tag > 0) AppendLine(out, indent, QStringLiteral("Pause(") + a(static_cast<size_t>(node.Tag) - 1) + u')');
        break;
    case Rule::SetCollection:
        AppendLine(out, indent, QStringLiteral("SET ") + a(0) + QStringLiteral(" = ") + a(1));
        break;
    case Rule::MsgBox:
    case Rule::MsgBoxGrid:
        return CompileMessageBox(place, indent, out);
    case Rule::InputBox:
        AppendLine(out, indent, QStringLiteral("MsgBox.Show(\"") + InterpolateMessageText(a(0)) + QStringLiteral("\\T\")"));
        AppendLine(out, indent, QStringLiteral("MsgBox.Hide"));
        // The input is read after the box has been shown and hidden; at an earlier point the typed
        // text would not be there yet.
        AppendLine(out, indent, QStringLiteral("SET ") + a(1) + QStringLiteral(" = MsgBox.Input"));
        break;
    case Rule::NameMember:
        // Here the message is argument 1, since argument 0 names the member. _InputBox has its
        // message in argument 0.
        AppendLine(out, indent, QStringLiteral("MsgBox.Show(\"") + InterpolateMessageText(a(1)) + QStringLiteral("\\T\")"));
        AppendLine(out, indent, QStringLiteral("MsgBox.Hide"));
        AppendLine(out, indent, QStringLiteral("SET Main.Member(") + s(0) + QStringLiteral(").Name = MsgBox.Input"));
        break;
    case Rule::Shop:
        AppendLine(out, indent, (node.Path == u"_Shop2" ? QStringLiteral("Shop.Show2(") : QStringLiteral("Shop.Show(")) +
                                    StrippedFrom(node, 0) + u')');
        // The exits depend on how the visit went, so the clauses that test the subject have to
        // follow the Show line.
        return TransactionClauses(place, indent, QStringLiteral("Shop.Transaction"), out);
    case Rule::Inn: {
        QString line = QStringLiteral("Inn.Show(");
        for (size_t k = 0; k < node.Arguments.size(); ++k) {
            if (k > 0) line += QStringLiteral(", ");
            // Arguments 0, 4 and 5 are message texts and become quoted strings. The others are
            // pasted as the expressions they are, and quoting them would turn them into text.
            line += k == 0 || k == 4 || k == 5 ? Quoted(InterpolateMessageText(a(k))) : a(k);
        }
        AppendLine(out, indent, line + u')');
        return TransactionClauses(place, indent, QStringLiteral("Inn.Transaction"), out);
    }
    case Rule::Loop:
        return CompileLoop(place, indent, out);
    case Rule::ExitLoop: {
        // The jump goes to the exit label of the cluster this node stands in. CompileLoop writes
        // that label behind the loop whose body the cluster is, so in cluster 3 the line is Goto
        // g3999.
        const int32_t exitLabel = ClusterNumberBase(place.cluster) + 999;
        AppendLine(out, indent, QStringLiteral("Goto g") + Number(exitLabel));
        // Index 999 is the exit label's own place, beyond the 0 to 998 given to nodes and loop
        // heads.
        labelUsed_[999] = true;
        return;
    }
    }
    // The straight continuation.
    Body(place, 0, indent, out);
}

// Writes the Show line, then the Hide, then the branches on the selected choice. With fewer than
// two exits there is nothing to choose and the text runs straight on.
void NodeGraphCompiler::CompileMessageBox(const Place& place, const QString& indent, QString& out) {
    const ScriptNode& node = place.node;
    const auto a = [&](size_t k) -> const QString& { return place.a(k); };
    const size_t n = place.exits();
    QString line;
    if (node.Path == u"_MsgBox") {
        line = QStringLiteral("MsgBox.Show(") + Quoted(InterpolateMessageText(a(0)));
        // With a single exit a choice is added only if argument 1 holds more than nothing or an
        // empty string literal. With two exits, arguments 1 and 2 are each joined on behind a \Q
        // mark.
        if (n >= 2 || (!a(1).isEmpty() && a(1) != u"\"\"")) {
            for (size_t k = 1; k <= n; ++k) line += QStringLiteral(" & \"\\Q\" & ") + a(k);
        }
    } else {
        const bool third = node.Path == u"_MsgBox3";
        line = (third ? QStringLiteral("MsgBox.Show3(") : QStringLiteral("MsgBox.Show2(")) +
               Quoted(InterpolateMessageText(a(0)));
        // Parameters count by position, so a fixed number is written, and a missing argument
        // leaves an empty place instead of shifting the later ones.
        for (size_t k = 1; k <= (third ? 11u : 10u); ++k) line += QStringLiteral(", ") + StripValueLabel(a(k));
        if (n < 2) {
            // The parameter after the fixed ones is the column count of the choice grid; 0 stands
            // for a box without choices.
            line += QStringLiteral(", 0");
        } else {
            const ChoiceGridSize grid = MeasureChoiceGrid(node);
            line += QStringLiteral(", ") + QString::number(grid.Columns);
            const auto cell = [&](int32_t column, int32_t row) {
                return QStringLiteral(", ") +
                       StripValueLabel(a(static_cast<size_t>(ChoiceCellArgument(node, column, row))));
            };
            // Rows before the last are written at full width, gaps included, because a cell is
            // found by its position in the list. In a grid of 3 columns the fourth cell must be
            // the first of row 1.
            for (int32_t row = 0; row + 1 < grid.Rows; ++row) {
                for (int32_t column = 0; column < grid.Columns; ++column) line += cell(column, row);
            }
            // The last row stops at its last filled cell.
            const int32_t last = grid.Rows - 1;
            // Keeps the full width if no cell of the last row is used. Otherwise, with 3 columns
            // and only the middle cell filled, the row ends after 2 cells, the empty first one
            // included.
            int32_t columns = grid.Columns;
            for (int32_t column = grid.Columns - 1; column >= 0; --column) {
                if (IsChoiceCellUsed(node, column, last)) {
                    columns = column + 1;
                    break;
                }
            }
            for (int32_t column = 0; column < columns; ++column) line += cell(column, last);
        }
    }
    AppendLine(out, indent, line + u')');
    AppendLine(out, indent, QStringLiteral("MsgBox.Hide"));
    if (n < 2) return Body(place, 0, indent, out);
    NumberedClauses(place, indent, out,
                    [](size_t k) { return QStringLiteral("MsgBox.SelectedNumber = ") + QString::number(k); });
}

// The looping types share one frame: set-up lines, a head label, a test, the body, a step and a
// jump back to the head. Set-up must stay above the label, or each jump would run it again and
// restart the count.
void NodeGraphCompiler::CompileLoop(const Place& place, const QString& indent, QString& out) {
    const ScriptNode& node = place.node;
    // FailAt does not return, so the exit label at the end is never computed from a negative
    // cluster.
    if (node.SubCluster < 0) FailAt(place, QStringLiteral("it has no body cluster."));
    const auto a = [&](size_t k) -> const QString& { return place.a(k); };
    const auto s = [&](size_t k) { return StripValueLabel(place.a(k)); };
    const QString deeper = indent + Step;
    const QString& path = node.Path;
    if (path == u"_SubNode") {
        // A sub-node is no loop: its body is pasted once at the node's own indent, with no head
        // label and no jump.
        out += IndentSubClusterText(node, indent);
        return Body(place, 0, indent, out);
    }
    const auto line = [&](const QString& text) { AppendLine(out, indent, text); };
    const auto inner = [&](const QString& text) { AppendLine(out, deeper, text); };
    const auto head = [&](int32_t label) { line(QStringLiteral(":g") + Number(label)); };
    // Indented one step deeper, as the jump stands inside the IF that tests the loop. When the
    // test fails, the jump is skipped and the text goes on after ENDIF.
    const auto jump = [&](int32_t label) { inner(QStringLiteral("GOTO g") + Number(label)); };
    const auto increment = [&](const QString& t) { inner(QStringLiteral("SET ") + t + QStringLiteral(" = ") + t + QStringLiteral(" + 1")); };
    if (path == u"_ForLoop") {
        // Start 1, limit 3 and step 1 run the body with 1, 2 and 3 and leave with the variable at
        // 4. A start above the limit skips the body. Limit and step are pasted into the loop, so
        // they are evaluated again on each pass.
        line(QStringLiteral("SET ") + a(0) + QStringLiteral(" = ") + a(1));
        const int32_t l = TakeLoopLabel(place);
        head(l);
        line(QStringLiteral("IF ") + a(0) + QStringLiteral(" <= ") + a(2));
        out += IndentSubClusterText(node, deeper);
        inner(QStringLiteral("SET ") + a(0) + QStringLiteral(" = ") + a(0) + QStringLiteral(" + ") + a(3));
        jump(l);
        line(QStringLiteral("ENDIF"));
    } else if (path == u"_RepeatLoop") {
        const QString t = Temporary(TakeTemporary(place));
        line(QStringLiteral("STATIC ") + t);
        // Sets the counter on each entry from above, whatever an earlier run of the loop left in
        // it. A count of 3 gives passes 1, 2 and 3.
        line(QStringLiteral("SET ") + t + QStringLiteral(" = 1"));
        const int32_t l = TakeLoopLabel(place);
        head(l);
        line(QStringLiteral("IF ") + t + QStringLiteral(" <= ") + a(0));
        out += IndentSubClusterText(node, deeper);
        increment(t);
        jump(l);
        line(QStringLiteral("ENDIF"));
    } else if (path == u"_WhileLoop" || path == u"_UntilLoop") {
        const int32_t l = TakeLoopLabel(place);
        head(l);
        // Both types test before the body, so it may run zero times. The parentheses make Not
        // cover the whole condition: for x Or y it would otherwise bind to x alone.
        line(path == u"_WhileLoop" ? QStringLiteral("IF ") + a(0) : QStringLiteral("IF Not (") + a(0) + u')');
        out += IndentSubClusterText(node, deeper);
        jump(l);
        line(QStringLiteral("ENDIF"));
    } else if (path == u"_InfiniteLoop") {
        const int32_t l = TakeLoopLabel(place);
        head(l);
        out += IndentSubClusterText(node, indent);
        // There is no IF around this loop, so body and jump stay at the outer indent. The text
        // below is reached only by a jump, such as the one _ExitLoop writes.
        line(QStringLiteral("GOTO g") + Number(l));
    } else if (path == u"_CollectionLoop") {
        const QString t = Temporary(TakeTemporary(place));
        // A third argument is the condition for running backwards. It counts as present by being
        // stored, even if its text is empty.
        const bool reversible = place.upper() >= 2;
        // Held as text and pasted into the test, so the count is taken anew on each pass and
        // follows a collection the body changes.
        const QString count = QStringLiteral("Collection.Count(") + s(1) + u')';
        line(QStringLiteral("LOCAL ") + t);
        if (!reversible) {
            line(QStringLiteral("SET ") + t + QStringLiteral(" = 1"));
        } else {
            line(QStringLiteral("IF ") + a(2));
            inner(QStringLiteral("SET ") + t + QStringLiteral(" = ") + count);
            line(QStringLiteral("ELSE"));
            inner(QStringLiteral("SET ") + t + QStringLiteral(" = 1"));
            line(QStringLiteral("ENDIF"));
        }
        const int32_t l = TakeLoopLabel(place);
        head(l);
        // The counter can leave at either end, so both bounds are tested. With 3 items it stops at
        // 4 going forward and at 0 going backward. An empty collection fails at once in both
        // directions, starting at 1 or 0.
        line(QStringLiteral("IF ") + t + QStringLiteral(" >= 1 And ") + t + QStringLiteral(" <= ") + count);
        inner(QStringLiteral("SET ") + a(0) + QStringLiteral(" = Collection.Item(") + s(1) + QStringLiteral(", ") + t + u')');
        out += IndentSubClusterText(node, deeper);
        if (!reversible) {
            increment(t);
        } else {
            const QString deepest = deeper + Step;
            // The direction is evaluated again on each pass, after the body, so a body that
            // changes it also turns the loop round.
            inner(QStringLiteral("IF ") + a(2));
            AppendLine(out, deepest, QStringLiteral("SET ") + t + QStringLiteral(" = ") + t + QStringLiteral(" - 1"));
            inner(QStringLiteral("ELSE"));
            AppendLine(out, deepest, QStringLiteral("SET ") + t + QStringLiteral(" = ") + t + QStringLiteral(" + 1"));
            inner(QStringLiteral("ENDIF"));
        }
        jump(l);
        line(QStringLiteral("ENDIF"));
    } else {  // _ActorLoop
        const QString t = Temporary(TakeTemporary(place));
        const QString list = Temporary(TakeTemporary(place));
        line(QStringLiteral("LOCAL ") + t);
        line(QStringLiteral("LOCAL ") + list);
        // The actor list is fetched once, above the head label, and kept in its own temporary.
        // Fetching it in each pass could shift the positions that the counter refers to.
        line(QStringLiteral("SET ") + list + QStringLiteral(" = Map(") + s(1) + QStringLiteral(").Actors(") + s(2) + u')');
        line(QStringLiteral("SET ") + t + QStringLiteral(" = 1"));
        const int32_t l = TakeLoopLabel(place);
        head(l);
        line(QStringLiteral("IF ") + t + QStringLiteral(" <= Collection.Count(") + list + u')');
        inner(QStringLiteral("SET ") + a(0) + QStringLiteral(" = Collection.Item(") + list + QStringLiteral(", ") + t + u')');
        out += IndentSubClusterText(node, deeper);
        increment(t);
        jump(l);
        line(QStringLiteral("ENDIF"));
    }
    // Target of _ExitLoop in the body, numbered after the body's cluster and not this one, so
    // nested loops have separate exits: body cluster 12 gives :g12999. It must stand after the
    // loop's last line and before the continuation. The product is taken in 64 bits, as a large
    // cluster number would overflow 32.
    line(QStringLiteral(":g") + Number(static_cast<int64_t>(node.SubCluster) * 1000 + 999));
    Body(place, 0, indent, out);
}

}  // namespace tk
