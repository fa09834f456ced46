/*
 * Turns a script's graph of nodes into script text, one cluster at a time. CompileClusterText
 * first compiles the clusters that nodes name as their bodies, then walks the graph from node 0:
 * CompileNode writes a label and the comment, CompileCommand or CompileBuiltIn takes the node
 * itself, and Body follows an exit back into CompileNode. A node reached again becomes a Goto,
 * which is how shared paths and cycles end. The label and temporary counters and the used-label
 * marks are members shared by these calls, so they are reset per cluster, after its bodies are
 * done.
 */
#include "editor/script/node_graph_compiler.h"

#include "editor/script/argument_types.h"
#include "editor/script/choice_grid.h"
#include "editor/script/command_text.h"
#include "editor/script/compiled_text.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/shared.h"
#include "engine/hooks/host_port.h"
#include "engine/language/expression_compiler.h"
#include "engine/language/symbol_table.h"

#include <QStringView>

#include <cmath>


namespace tk {

namespace {

// Bound to statics inside functions, which are created on the first call, so the references are
// good whatever order the program's globals are initialized in.
const QString& LineBreak = ScriptLineBreak();
const QString& Step = IndentStep();

QString Number(int64_t n) { return QString::number(n); }

void Line(QString& out, const QString& indent, const QString& text) { AppendLine(out, indent, text); }

// What the compiler needs of a command's object-model node.
struct CommandNode {
    bool Known = false;
    CommandShape Shape;
    QString Branch;
    // The index of the project's custom event, or negative for an ordinary command.
    int32_t Custom = -1;
};

CommandNode LookUpCommand(const colObjectModel& model, const QString& path) {
    const clsObjectModelNode* found = model.Item(path);
    if (found == nullptr) return {};
    return {true, {found->Style == ObjectModelStyle::Property, found->ArgumentFlagContinious}, found->Branch,
            found->Custom};
}

// The label number a line declares, or -1.
int64_t DeclaredLabel(QStringView line) {
    // Labels are written with the indentation of their node, so leading spaces are skipped before
    // the test.
    qsizetype start = 0;
    while (start < line.size() && line[start] == u' ') ++start;
    const QStringView text = line.sliced(start);
    if (!text.startsWith(u":g")) return -1;
    const QStringView rest = text.sliced(2);
    // The labels the compiler writes are plain digits; anything else goes
    // through the full number test.
    if (!rest.isEmpty() && rest.size() <= 10) {
        // At most ten digits reach this loop, so the 64-bit value cannot overflow; the range test
        // comes once all of them are read. ":g2005" gives 2005, while ":g20x" stops early and goes
        // on to the full test.
        int64_t value = 0;
        qsizetype i = 0;
        for (; i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9'; ++i) value = value * 10 + (rest[i].unicode() - u'0');
        if (i == rest.size()) return value <= INT32_MAX ? value : -1;
    }
    if (!IsStrictNumberText(rest)) return -1;
    const double value = rest.toString().toDouble();
    // Only whole numbers from 0 to INT32_MAX count as labels; -1 lies below every cluster's range,
    // so the caller keeps such a line.
    return std::floor(value) == value && value >= 0 && value <= INT32_MAX ? static_cast<int64_t>(value) : -1;
}

// The number of outcomes of a custom event's call: its fixed count, else
// the node's argument at its first "GATES:" parameter.
int32_t CustomOutcomes(const CustomEvent& event, const ScriptNode& node) {
    if (event.Possibilities >= 1) return event.Possibilities;
    for (size_t k = 0; k < event.Parameters.size(); ++k) {
        if (!StartsWithText(event.Parameters[k].Type, QStringLiteral("GATES:"))) continue;
        // A node with fewer arguments than the event has parameters gives an empty text here
        // rather than a read past the end.
        const QString argument = k < node.Arguments.size() ? node.Arguments[k].trimmed() : QString();
        if (!IsStrictNumber(Variant(argument))) return 0;
        // Halves go to the even neighbour in the default rounding mode, so 2.5 counts as 2. The
        // next line clamps the value before the cast, which is undefined for a double outside the
        // integer's range.
        const double value = std::nearbyint(ToNumber(Variant(argument)));
        return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    }
    return 1;
}

}  // namespace


int32_t ClusterNumberBase(int32_t cluster) {
    // The upper limit also bounds the product below. Each cluster owns a block of a thousand
    // numbers: cluster 3 has 3000 to 3999, so texts of different clusters can be joined without
    // their labels meeting.
    if (cluster < 0 || cluster > MaxNodeCluster)
        Fail(QStringLiteral("Could not compile cluster %1: the labels of clusters end at cluster %2.")
                 .arg(cluster)
                 .arg(MaxNodeCluster));
    return cluster * 1000;
}

QString IndentSubClusterText(const ScriptNode& node, const QString& indent) {
    QStringView text = node.SubClusterText;
    if (text.isEmpty()) return QString();
    // One closing line break is taken off, as the loop would otherwise add a line holding nothing
    // but the indentation.
    if (text.endsWith(LineBreak)) text.chop(2);
    QString result;
    result.reserve(text.size() + indent.size() * 16 + 2);
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = NextLineBreak(text, from);
        result += indent;
        // The piece runs to the next line break, or to the end when none is left: "a", CR LF, "b"
        // gives two indented lines, each closed with a line break again.
        result += text.sliced(from, (end < 0 ? text.size() : end) - from);
        result += LineBreak;
        if (end < 0) return result;
        from = end + 2;
    }
}

NodeGraphCompiler::NodeGraphCompiler(EventScript& script, const colObjectModel& model,
                                     const std::vector<CustomEvent>& customEvents)
    : script_(script), model_(model), customEvents_(customEvents) {}

QString NodeGraphCompiler::CompileCluster(int32_t cluster) {
    // Fresh marks on every call: an error raised halfway through an earlier compile leaves some
    // set, and they would be taken for a cluster that contains itself.
    compiling_.assign(script_.NodeClusters.size(), false);
    if (cluster < 0 || static_cast<size_t>(cluster) >= script_.NodeClusters.size())
        Fail(QStringLiteral("Could not compile cluster %1: the script has no such cluster.").arg(cluster));
    return CompileClusterText(cluster, 0);
}

QString NodeGraphCompiler::CompileClusterText(int32_t cluster, int32_t depth) {
    const int32_t base = ClusterNumberBase(cluster);
    std::vector<ScriptNode>& nodes = script_.NodeClusters[static_cast<size_t>(cluster)].Nodes;
    // Marks the clusters on the path from the first one down to this one. The mark is cleared once
    // the bodies are done, so two nodes may share a body, while a body that leads back to an open
    // cluster is refused.
    compiling_[static_cast<size_t>(cluster)] = true;
    // Bodies come before this cluster's own nodes because the recursive call resets the same
    // counters and label marks; doing it during the walk would lose the numbers already taken.
    for (size_t i = 0; i < nodes.size(); ++i) {
        ScriptNode& node = nodes[i];
        const int32_t sub = node.SubCluster;
        if (sub < 0) continue;
        const Place place{cluster, static_cast<int32_t>(i), node};
        if (static_cast<size_t>(sub) >= script_.NodeClusters.size())
            FailAt(place, QStringLiteral("its body names cluster %1, which the script does not hold.").arg(sub));
        if (compiling_[static_cast<size_t>(sub)])
            FailAt(place, QStringLiteral("its body, cluster %1, contains the node itself.").arg(sub));
        if (depth >= MaxClusterNesting)
            FailAt(place, QStringLiteral("its body lies more than %1 clusters deep.").arg(MaxClusterNesting));
        // A cluster shown as text is not compiled; the node's SubClusterText stays as it is.
        if (!script_.NodeClusters[static_cast<size_t>(sub)].ShownAsText)
            node.SubClusterText = CompileClusterText(sub, depth + 1);
    }
    compiling_[static_cast<size_t>(cluster)] = false;

    // -1 means not yet written. Numbers left from an earlier compile would turn the first visit to
    // a node into a Goto without a label.
    for (ScriptNode& node : nodes) node.WorkIndex = -1;
    labelUsed_.fill(false);
    nextLabel_ = base;
    nextTemporary_ = base;
    QString body;
    // Only nodes that can be reached from node 0 are written; an empty cluster gives an empty
    // body.
    if (!nodes.empty()) CompileNode(cluster, 0, QString(), body);

    QString result;
    result.reserve(body.size() + 2);
    // Only cluster 0 writes declarations, so the text of a sub cluster can be pasted without
    // repeating them. Names that start with an underscore are passed over.
    if (cluster == 0) {
        for (const ScriptVariable& variable : script_.LocalVariables) {
            const QString& name = SymbolName(variable.Symbol);
            if (!name.startsWith(u'_')) Line(result, variable.IsStatic ? QStringLiteral("STATIC ") : QStringLiteral("LOCAL "), name);
        }
        for (const ScriptVariable& variable : script_.StaticVariables) {
            const QString& name = SymbolName(variable.Symbol);
            if (!name.startsWith(u'_')) Line(result, QStringLiteral("STATIC "), name);
        }
    }
    // Label lines of this cluster that no jump targets are dropped; the
    // labels of pasted sub-cluster text and loop exits lie in other ranges.
    const QStringView lines = body;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = NextLineBreak(lines, from);
        const QStringView line = lines.sliced(from, (end < 0 ? lines.size() : end) - from);
        const int64_t label = DeclaredLabel(line);
        // A line without a label has -1 and is kept, as is a label of another block. In cluster 2,
        // an unused 2005 is dropped while 3001 stays. The range tests come first because they make
        // the index into labelUsed_ valid.
        if (label < base || label > base + 999 || labelUsed_[static_cast<size_t>(label - base)]) {
            result += line;
            result += LineBreak;
        }
        if (end < 0) break;
        from = end + 2;
    }
    // Takes off the line break added after the last piece. That piece is the empty text behind the
    // body's final line break, so the body keeps its own ending.
    result.chop(2);
    return result;
}

void NodeGraphCompiler::FailAt(const Place& place, const QString& what) const {
    Fail(QStringLiteral("Could not compile node %1 (%2) of cluster %3: %4")
             .arg(place.index)
             .arg(place.node.Path)
             .arg(place.cluster)
             .arg(what));
}

int32_t NodeGraphCompiler::TakeNumber(const Place& place, int32_t& next, int32_t count, const char* what) {
    // The distance from the cluster's base is how many numbers are already taken, so the error
    // comes before a number outside the allowance is handed out.
    if (next - ClusterNumberBase(place.cluster) >= count)
        FailAt(place, QStringLiteral("cluster %1 needs more than %2 %3; move some of its nodes into a sub node.")
                          .arg(place.cluster)
                          .arg(count)
                          .arg(QLatin1String(what)));
    return next++;
}

int32_t NodeGraphCompiler::TakeLabel(const Place& place) {
    return TakeNumber(place, nextLabel_, ClusterLabelCount, "labels");
}

int32_t NodeGraphCompiler::TakeTemporary(const Place& place) {
    return TakeNumber(place, nextTemporary_, ClusterTemporaryCount, "temporaries");
}

void NodeGraphCompiler::MarkLabelUsed(int32_t cluster, int32_t label) {
    // The label must belong to this cluster, as the index is its distance from the cluster's base.
    labelUsed_[static_cast<size_t>(label - ClusterNumberBase(cluster))] = true;
}

void NodeGraphCompiler::CompileNode(int32_t cluster, int32_t index, const QString& indent, QString& out) {
    ScriptNode& node = script_.NodeClusters[static_cast<size_t>(cluster)].Nodes[static_cast<size_t>(index)];
    // The node's lines already stand elsewhere in the text. Jumping there needs the label, so it
    // is marked to survive the final pass in CompileClusterText.
    if (node.WorkIndex >= 0) {
        Line(out, indent, QStringLiteral("Goto g") + Number(node.WorkIndex));
        MarkLabelUsed(cluster, node.WorkIndex);
        return;
    }
    const Place place{cluster, index, node};
    // Set before the exits are followed: a path that leads back here then finds the number and
    // writes a Goto instead of recursing without end.
    node.WorkIndex = TakeLabel(place);
    Line(out, indent, QStringLiteral(":g") + Number(node.WorkIndex));
    // A comment of several lines stays a comment on each of them.
    const QString comment = node.SecondText.trimmed();
    if (!comment.isEmpty()) {
        for (const QString& part : comment.split(LineBreak)) Line(out, indent, u'\'' + part);
    }
    if (node.Path.startsWith(u'_'))
        CompileBuiltIn(place, indent, out);
    else
        CompileCommand(place, indent, out);
}

void NodeGraphCompiler::Body(const Place& place, size_t exit, const QString& indent, QString& out) {
    if (!place.connected(exit)) return;
    const int32_t next = place.node.Outputs[exit];
    // The cast turns a negative index into a huge one, so this single test covers both ends of the
    // range.
    if (static_cast<size_t>(next) >= script_.NodeClusters[static_cast<size_t>(place.cluster)].Nodes.size())
        FailAt(place, QStringLiteral("exit %1 leads to node %2, which the cluster does not hold.").arg(exit).arg(next));
    CompileNode(place.cluster, next, indent, out);
}

// Closes an IF line that the caller has already written. ELSE is written even when exit 1 leads
// nowhere.
void NodeGraphCompiler::TwoExitTail(const Place& place, const QString& indent, QString& out) {
    const QString deeper = indent + Step;
    Body(place, 0, deeper, out);
    Line(out, indent, QStringLiteral("ELSE"));
    Body(place, 1, deeper, out);
    Line(out, indent, QStringLiteral("ENDIF"));
}

// Only connected exits get a clause, and the first of them opens with IF whatever its number: with
// exits 0 and 2 connected, the lines are IF test(0) and ELSEIF test(2). With none connected
// nothing is written, not even ENDIF.
void NodeGraphCompiler::NumberedClauses(const Place& place, const QString& indent, QString& out,
                                        const std::function<QString(size_t)>& test) {
    bool written = false;
    for (size_t k = 0; k < place.exits(); ++k) {
        if (!place.connected(k)) continue;
        Line(out, indent, (written ? QStringLiteral("ELSEIF ") : QStringLiteral("IF ")) + test(k));
        written = true;
        Body(place, k, indent + Step, out);
    }
    if (written) Line(out, indent, QStringLiteral("ENDIF"));
}

// Unlike NumberedClauses, this writes the clause of an unconnected exit too: without its test,
// that case would fall into the closing ELSE and run the last exit's nodes. A single exit keeps
// its own test, and the caller must supply a test for each exit before the ELSE.
void NodeGraphCompiler::CaseClauses(const Place& place, const QString& indent, QString& out,
                                    const std::vector<QString>& tests) {
    const size_t n = place.exits();
    for (size_t k = 0; k < n; ++k) {
        if (k == n - 1 && k >= 1)
            Line(out, indent, QStringLiteral("ELSE"));
        else
            Line(out, indent, (k > 0 ? QStringLiteral("ELSEIF ") : QStringLiteral("IF ")) + tests[k]);
        Body(place, k, indent + Step, out);
    }
    Line(out, indent, QStringLiteral("ENDIF"));
}

// Exit 0 is taken when the subject equals 0 and exit 1 when it does not. If only exit 1 is
// connected, its test becomes the opening IF.
void NodeGraphCompiler::TransactionClauses(const Place& place, const QString& indent, const QString& subject,
                                           QString& out) {
    bool written = false;
    for (size_t k = 0; k < 2; ++k) {
        if (!place.connected(k)) continue;
        Line(out, indent, (written ? QStringLiteral("ELSEIF ") : QStringLiteral("IF ")) + subject +
                              (k == 0 ? QStringLiteral(" = 0") : QStringLiteral(" <> 0")));
        written = true;
        Body(place, k, indent + Step, out);
    }
    if (written) Line(out, indent, QStringLiteral("ENDIF"));
}

int32_t NodeGraphCompiler::TakeLoopLabel(const Place& place) {
    const int32_t label = TakeLabel(place);
    // Marked at once, so the label line survives the final pass without any Goto having to report
    // it.
    MarkLabelUsed(place.cluster, label);
    return label;
}

void NodeGraphCompiler::CompileCommand(const Place& place, const QString& indent, QString& out) {
    const ScriptNode& node = place.node;
    const CommandNode command = LookUpCommand(model_, node.Path);
    if (!command.Known) {
        Host().ShowMessage(QStringLiteral("Could not compile node ") + node.Path + QStringLiteral(" properly."),
                           QStringLiteral("Compile Error"), MessageIcon::Error);
        // The compile goes on after the message, but this node's exits are not followed, so nodes
        // reachable only through it are missing from the text.
        return;
    }
    int32_t outcomes = 1;
    if (command.Custom >= 0) {
        if (static_cast<size_t>(command.Custom) >= customEvents_.size())
            FailAt(place, QStringLiteral("it calls custom event %1, which the project does not hold.").arg(command.Custom));
        outcomes = CustomOutcomes(customEvents_[static_cast<size_t>(command.Custom)], node);
    }
    const auto commandText = [&](const QString& prefix) {
        try {
            if (node.Arguments.empty()) return BuildCommandLine(node, prefix, {}, command.Shape);
            return ExpandArgumentLists(node, prefix, command.Shape);
        } catch (const Error& error) {
            // The text builders know the node but not its position; raising the error again here
            // adds the node's index and cluster.
            FailAt(place, error.text);
        }
    };
    // The count only decides whether the result is stored and tested; the clauses follow the
    // node's connected exits. A count of 0 comes here as well.
    if (outcomes != 1) {
        const QString t = Number(TakeTemporary(place));
        Line(out, indent, QStringLiteral("LOCAL _G") + t);
        // The command text brings its own line break, so it is appended directly and not through
        // Line.
        out += indent + QStringLiteral("SET _G") + t + QStringLiteral(" = ") + commandText(QString());
        NumberedClauses(place, indent, out,
                        [&](size_t k) { return QStringLiteral("_G") + t + QStringLiteral(" = ") + Number(k + 1); });
        return;
    }
    const int32_t delay = node.Tag;
    // Tag is the one-based number of the argument that holds the pause: 3 reads argument 2. The
    // text is built even without a delay, and max keeps the index from going below 0 then.
    const QString pause = QStringLiteral("Pause(") + place.a(static_cast<size_t>(std::max(delay, 1) - 1)) + u')';
    if (!command.Branch.isEmpty() && place.exits() == 2) {
        out += commandText(indent + QStringLiteral("IF "));
        const QString deeper = indent + Step;
        // The command itself is the IF condition, so the pause that follows it has to open both
        // branches.
        if (delay > 0) Line(out, deeper, pause);
        Body(place, 0, deeper, out);
        Line(out, indent, QStringLiteral("ELSE"));
        if (delay > 0) Line(out, deeper, pause);
        Body(place, 1, deeper, out);
        Line(out, indent, QStringLiteral("ENDIF"));
        return;
    }
    out += commandText(indent);
    if (delay > 0) Line(out, indent, pause);
    // The next node keeps the same indentation, so a chain reads as flat lines, though each node
    // in it adds a level of recursion.
    Body(place, 0, indent, out);
}

}  // namespace tk
