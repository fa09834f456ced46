/*
 * Writes the script lines of one command node. ExpandArgumentLists splits the arguments into
 * entries and calls BuildCommandLine once per combination; that fills the indices of the path and
 * either writes a call or hands a property to BuildSetStatement. Each finished line ends with its
 * own line break, so callers append the result as it is. InterpolateMessageText stands apart and
 * prepares message text for a string literal.
 */
#include "editor/script/command_text.h"

#include "editor/script/argument_types.h"
#include "editor/script/script_text_helpers.h"

#include "engine/base/error.h"

#include <QStringView>


namespace tk {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

int32_t UpperBound(const ScriptNode& node) {
    return static_cast<int32_t>(node.Arguments.size()) - 1;
}

// The entries of one argument: split at the commas outside quotes and
// brackets unless the command passes its arguments whole; each reduced to
// the value the script needs.
std::vector<QString> ArgumentEntries(const QString& argument, bool whole) {
    std::vector<QString> entries;
    qsizetype start = 0;
    // Quotes hide brackets and commas, and brackets hide commas: 1,f(2,3),"a,b" gives the three
    // entries 1, f(2,3) and "a,b".
    if (!whole) {
        bool inQuotes = false;
        int32_t depth = 0;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            const QChar c = argument[i];
            if (c == u'"') {
                inQuotes = !inQuotes;
            } else if (!inQuotes && c == u'(') {
                ++depth;
            } else if (!inQuotes && c == u')') {
                --depth;
            } else if (!inQuotes && depth == 0 && c == u',') {
                entries.push_back(StripValueLabel(argument.sliced(start, i - start)));
                start = i + 1;
            }
        }
    }
    // The piece after the last comma, or the whole text. Even an empty argument yields one entry,
    // which keeps the product of the counts above zero and position 0 valid in
    // ExpandArgumentLists.
    entries.push_back(StripValueLabel(argument.sliced(start)));
    return entries;
}

// The assignment of a value operator, or an empty text for an operation
// outside the table.
QString Assignment(const QString& target, const QString& operation, const QString& value) {
    // Operation "0" assigns the value as it stands, without reading the target.
    if (operation == u"0") return target + QStringLiteral(" = ") + value;
    static const std::pair<QStringView, QStringView> operators[] = {
        {u"+", u" + ("}, {u"-", u" - ("}, {u"*", u" * ("}, {u"/", u" / ("},
        {u"^", u" ^ ("}, {u"%", u" Mod ("}, {u"&", u" & ("},
    };
    for (const auto& [text, written] : operators) {
        // The brackets keep a compound value together: target x, operation "*" and value a + b
        // give x = x * (a + b).
        if (operation == text) return target + QStringLiteral(" = ") + target + written.toString() + value + u')';
    }
    return QString();
}

}  // namespace

QString BuildCommandLine(const ScriptNode& node, const QString& prefix, const std::vector<QString>& values,
                         const CommandShape& shape) {
    QString path = node.Path;
    size_t next = 0;
    // Each "(*)" takes the next value; the search goes on after the value put
    // in, so a value that itself holds "(*)" is never filled again.
    for (qsizetype at = path.indexOf(u"(*)"); at >= 0; at = path.indexOf(u"(*)", at)) {
        if (next >= values.size())
            Fail(QStringLiteral("The command %1 needs more indices than the node has arguments.").arg(node.Path));
        // Only the star is replaced, so the brackets stay: "Item(*).Count" with 3 becomes
        // "Item(3).Count". The next line then steps over both brackets and the value.
        path.replace(at + 1, 1, values[next]);
        at += 2 + values[next].size();
        ++next;
    }
    // The number of values used up as indices, which is also the position of a property's value to
    // assign.
    const int32_t index = static_cast<int32_t>(next);
    if (shape.IsProperty) return BuildSetStatement(node, prefix, path, values, index);
    QString line = prefix + path + u'(';
    for (size_t i = next; i < values.size(); ++i) {
        if (i > next) line += QStringLiteral(", ");
        line += values[i];
    }
    return line + u')' + LineBreak;
}

QString ExpandArgumentLists(const ScriptNode& node, const QString& prefix, const CommandShape& shape) {
    const size_t count = node.Arguments.size();
    std::vector<std::vector<QString>> entries(count);
    int64_t combinations = 1;
    for (size_t i = 0; i < count; ++i) {
        entries[i] = ArgumentEntries(node.Arguments[i], shape.ContinuousArguments);
        combinations *= static_cast<int64_t>(entries[i].size());
        // Tested after each factor, so the product is stopped early and no line is built for a
        // node over the limit.
        if (combinations > MaxExpandedCommandLines)
            Fail(QStringLiteral("The lists in the arguments of the command %1 make more than %2 command lines.")
                     .arg(node.Path)
                     .arg(MaxExpandedCommandLines));
    }
    // An odometer over the entries, the last argument turning fastest.
    std::vector<size_t> position(count, 0);
    std::vector<QString> values(count);
    QString lines;
    for (;;) {
        for (size_t i = 0; i < count; ++i) values[i] = entries[i][position[i]];
        lines += BuildCommandLine(node, prefix, values, shape);
        size_t i = count;
        while (i > 0 && ++position[i - 1] == entries[i - 1].size()) position[--i] = 0;
        // The loop above resets each position that ran past its last entry and carries to the one
        // before it. A carry out of argument 0 leaves i at 0: all combinations are written. Entry
        // counts 2 and 3 give six lines, and a node without arguments gives one.
        if (i == 0) return lines;
    }
}

QString BuildSetStatement(const ScriptNode& node, const QString& prefix, const QString& target,
                          const std::vector<QString>& values, int32_t index) {
    const int32_t upper = UpperBound(node);
    // Uses at(), so values shorter than the node's argument list raise an exception instead of
    // reading past the end.
    const auto value = [&](int32_t k) -> const QString& { return values.at(static_cast<size_t>(k)); };
    if (index > upper || index >= static_cast<int32_t>(values.size()))
        Fail(QStringLiteral("The property %1 has no value to assign.").arg(node.Path));
    QString lines;
    // The duration comes two places after the value. LERP is written ahead of the SET line, and a
    // duration of "0" leaves it out.
    if (upper >= index + 2 && value(index + 2) != u"0") lines += prefix + QStringLiteral("LERP ") + value(index + 2) + LineBreak;
    // With no operation after the value this is a plain assignment; returning here also keeps
    // index + 1 from being read.
    if (upper == index) return lines + prefix + QStringLiteral("SET ") + target + QStringLiteral(" = ") + value(index) + LineBreak;
    const QString assignment = Assignment(target, value(index + 1), value(index));
    if (!assignment.isEmpty()) lines += prefix + QStringLiteral("SET ") + assignment + LineBreak;
    return lines;
}

QString InterpolateMessageText(const QString& text) {
    // The inside of one literal is escaped too: a labelled pair such as
    // "a":"b" passes as one literal but holds quotes that would end it.
    if (text.size() >= 2 && IsQuotedLiteral(text)) return EscapeScriptText(text.sliced(1, text.size() - 2));
    QString built;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u"\\V["); at >= 0; at = text.indexOf(u"\\V[", from)) {
        built += EscapeScriptText(text.sliced(from, at - from));
        const qsizetype close = text.indexOf(u']', at + 3);
        if (close < 0) return built;
        // The expression is script code, so it goes in unescaped between a closing and a reopening
        // quote: Hi \V[x]! becomes Hi " & x & "!, and the caller's outer quotes complete both
        // literals.
        built += QStringLiteral("\" & ") + text.sliced(at + 3, close - at - 3) + QStringLiteral(" & \"");
        from = close + 1;
    }
    return built + EscapeScriptText(text.sliced(from));
}

}  // namespace tk
