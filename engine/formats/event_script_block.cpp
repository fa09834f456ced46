#include "engine/formats/event_script_block.h"

#include "engine/formats/fields.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/base/error.h"

#include <cmath>

namespace tk {

namespace {

// Block versions at which the stored form changed.
constexpr int32_t FirstGraphVersion = 100001;
constexpr int32_t VariablesVersion = 100002;
constexpr int32_t TaggedVariablesVersion = 100004;
constexpr int32_t ClusterListVersion = 100005;
constexpr int32_t SinglePositionsVersion = 100006;
constexpr int32_t LastScaledPositionsVersion = 100007;
constexpr int32_t ProjectOnlyGraphVersion = 100008;
constexpr int32_t TagVersion = 100009;
constexpr int32_t ConditionTextVersion = 100012;
constexpr int32_t ConditionLinesVersion = 100013;

// Smallest stored sizes, to check counts against the bytes left.
constexpr int64_t MinClusterBytes = 4;
constexpr int64_t MinNodeBytes = 24;
constexpr int64_t MinVariableBytes = 8;
constexpr int64_t MinStatementBytes = 9;
constexpr int64_t MinTokenBytes = 1;

// Copies made to give every cluster one owner may not grow a graph past this
// many nodes, nor add more than this many outputs and arguments: a node's
// lists are bounded by the bytes read, its copies are not.
constexpr size_t MaxGraphNodes = 65536;
constexpr size_t MaxCopiedElements = size_t(1) << 20;

// The report names where the script is when the reader knows it.
void ReportDroppedStatements(const QString& why, const ReadPlace* place, const ReadContext& context) {
    const QString text = QStringLiteral("A script will not run until it is corrected: %1").arg(why);
    context.Warn(place ? place->Describe() + text : text);
}

// Compiles the text; on failure the script keeps its text and has no statements.
void CompileOrDrop(EventScript& script, const ReadPlace* place, const ReadContext& context) {
    try {
        CompileEventScript(script);
    } catch (const Error& error) {
        script.Statements.clear();
        ReportDroppedStatements(error.text, place, context);
    }
}

// The name a bound token is written under: that of the variable it holds.
int32_t BoundSymbol(const EventScript& script, const ScriptToken& token) {
    const int32_t index = token.Value.asLong();
    auto own = [&](const std::vector<ScriptVariable>& list) {
        return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)].Symbol : -1;
    };
    const auto& game = CurrentGameVariableLists();
    switch (token.Kind) {
        case TokenKind::LocalVariable: return own(script.LocalVariables);
        case TokenKind::StaticVariable: return own(script.StaticVariables);
        case TokenKind::Parameter: return own(script.Parameters);
        case TokenKind::GlobalVariable: return game.SymbolAt(GameListKind::GlobalVariables, index);
        case TokenKind::Switch: return game.SymbolAt(GameListKind::Switches, index);
        case TokenKind::Collection: return game.SymbolAt(GameListKind::Collections, index);
        case TokenKind::Table: return game.SymbolAt(GameListKind::Tables, index);
        default: return -1;
    }
}

// An uncompiled script without a cluster list, or whose graph is a single
// node, counts as no script. A list that exists but is empty does not: its
// variables are kept.
bool HoldsNoScript(const EventScript& script) {
    if (script.IsCompiled) return false;
    if (script.NodeClusters.empty()) return !script.HasClusterList;
    const auto& first = script.NodeClusters.front();
    return script.NodeClusters.size() == 1 && !first.ShownAsText && first.Nodes.size() == 1;
}

// Before tagged values a variable's value was stored as its text.
Variant OldVariableValue(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(number)) return Variant(number);
    return Variant(text);
}

// Every cluster gets one owner: the first node naming it, in the order the
// clusters (read ones, then copies) hold their nodes, clusters taken in
// index order. Each further node naming it is pointed at a copy of it
// appended to the list; a copy's own nodes name clusters as the original's
// did, so those naming a cluster not yet handled queue up for it. One pass
// over the nodes and the copies.
//
// A copy's node may also name a cluster that already has its owner (an
// earlier cluster, or a copy): it gets a copy of its own, and so on down,
// so that the result has one owner per cluster and reads back unchanged.
// Down such a chain a node naming a cluster the chain is already copying
// (the graph names itself in a cycle) names none instead. A node naming a
// cluster the block does not hold is kept unless the copies made that index
// exist; then it names none.
class ClusterOwners {
public:
    ClusterOwners(const ByteStream& stream, std::vector<NodeCluster>& clusters)
        : stream_(stream), clusters_(clusters), readCount_(clusters.size()), origin_(readCount_),
          elements_(readCount_, 0), namers_(readCount_), copying_(readCount_, false) {}

    void Run() {
        for (size_t c = 0; c < readCount_; ++c) {
            origin_[c] = c;
            auto& list = clusters_[c].Nodes;
            nodes_ += list.size();
            for (size_t n = 0; n < list.size(); ++n) {
                elements_[c] += list[n].Outputs.size() + list[n].Arguments.size();
                const int32_t named = list[n].SubCluster;
                if (IsRead(named)) {
                    namers_[size_t(named)].push_back({c, n});
                } else if (named >= 0) {
                    // Kept aside while copies are made, so that no copy is taken for it.
                    strays_.push_back({c, n, named});
                    list[n].SubCluster = -1;
                }
            }
        }
        for (size_t k = 0; k < readCount_; ++k) {
            // Copies made below queue only for later clusters, never for this one.
            const std::vector<Place> places = std::move(namers_[k]);
            for (size_t i = 1; i < places.size(); ++i) {
                const size_t copy = AppendCopy(k);
                clusters_[places[i].cluster].Nodes[places[i].node].SubCluster = static_cast<int32_t>(copy);
                GiveCopiesTheirOwn(copy, k);
            }
        }
        PutStraysBack();
    }

private:
    struct Place {
        size_t cluster;
        size_t node;
    };
    struct Stray {
        size_t cluster;
        size_t node;
        int32_t named;
    };

    bool IsRead(int32_t named) const { return named >= 0 && static_cast<size_t>(named) < readCount_; }

    size_t AppendCopy(size_t source) {
        nodes_ += clusters_[source].Nodes.size();
        copiedElements_ += elements_[origin_[source]];
        if (nodes_ > MaxGraphNodes || clusters_.size() > MaxGraphNodes || copiedElements_ > MaxCopiedElements)
            stream_.Fail(QStringLiteral("Corrupt script block: its node graph shares too many sub-clusters."));
        clusters_.push_back(clusters_[source]);
        origin_.push_back(origin_[source]);
        return clusters_.size() - 1;
    }

    // The nodes of a copy made while cluster k is handled, and of the copies
    // made for them in turn, depth first.
    void GiveCopiesTheirOwn(size_t first, size_t k) {
        struct Level {
            size_t cluster;
            size_t next;
        };
        std::vector<Level> chain{{first, 0}};
        copying_[origin_[first]] = true;
        while (!chain.empty()) {
            const size_t c = chain.back().cluster;
            const size_t n = chain.back().next++;
            if (n >= clusters_[c].Nodes.size()) {
                copying_[origin_[c]] = false;
                chain.pop_back();
                continue;
            }
            const int32_t named = clusters_[c].Nodes[n].SubCluster;
            if (IsRead(named) && static_cast<size_t>(named) > k) {
                namers_[size_t(named)].push_back({c, n});
                continue;
            }
            if (named < 0 || static_cast<size_t>(named) >= clusters_.size()) continue;
            if (copying_[origin_[size_t(named)]]) {
                clusters_[c].Nodes[n].SubCluster = -1;
                continue;
            }
            const size_t copy = AppendCopy(size_t(named));
            clusters_[c].Nodes[n].SubCluster = static_cast<int32_t>(copy);
            copying_[origin_[copy]] = true;
            chain.push_back({copy, 0});
        }
    }

    // A copy holds its original's nodes in the same places.
    void PutStraysBack() {
        if (strays_.empty()) return;
        const auto size = static_cast<int64_t>(clusters_.size());
        std::vector<std::vector<const Stray*>> byCluster(readCount_);
        for (const Stray& stray : strays_) byCluster[stray.cluster].push_back(&stray);
        for (size_t c = 0; c < clusters_.size(); ++c) {
            for (const Stray* stray : byCluster[origin_[c]])
                clusters_[c].Nodes[stray->node].SubCluster = stray->named < size ? -1 : stray->named;
        }
    }

    const ByteStream& stream_;
    std::vector<NodeCluster>& clusters_;
    const size_t readCount_;
    std::vector<size_t> origin_;  // per cluster the read cluster it copies
    std::vector<size_t> elements_;
    std::vector<std::vector<Place>> namers_;
    std::vector<bool> copying_;  // per read cluster: a copy of it is on the chain
    std::vector<Stray> strays_;
    size_t nodes_ = 0;
    size_t copiedElements_ = 0;
};

// A GOTO's token is its target statement; the last label may stand after the
// last statement. Returns false for the empty target that older compilers
// gave a GOTO to a missing label.
bool CheckGotoTargets(const ByteStream& stream, const std::vector<ScriptStatement>& statements, QString& why) {
    const auto count = static_cast<int32_t>(statements.size());
    for (const auto& statement : statements) {
        if (statement.Kind != StatementKind::Goto) continue;
        const ScriptToken* target = statement.Tokens.empty() ? nullptr : &statement.Tokens.front();
        if (target && target->Kind == TokenKind::Literal && target->Value.isEmpty()) {
            why = QStringLiteral("the GOTO in line %1 names a label that no line declares.").arg(statement.SourceLine + 1);
            return false;
        }
        const Variant::Type type = target ? target->Value.type() : Variant::Empty;
        if (!target || target->Kind != TokenKind::Literal ||
            (type != Variant::Long && type != Variant::Integer && type != Variant::Byte))
            stream.Fail(QStringLiteral("Corrupt script block: a GOTO without a target statement."));
        const int32_t index = type == Variant::Long ? target->Value.asLong()
                              : type == Variant::Integer ? target->Value.asInteger()
                                                         : target->Value.asByte();
        if (index < 0 || index > count)
            stream.Fail(
                QStringLiteral("Corrupt script block: GOTO target %1 outside its %2 statements.").arg(index).arg(count));
    }
    return true;
}

// Stored statements are taken as they are, once their jumps are sound.
void TakeStoredStatements(const ByteStream& stream, EventScript& script, std::vector<ScriptStatement> statements,
                          const ReadContext& context) {
    QString why;
    bool sound = CheckGotoTargets(stream, statements, why);
    if (sound) {
        if (const int32_t open = LinkJumpTargets(statements); open >= 0) {
            why = QStringLiteral("the IF, ELSEIF or ELSE in line %1 has no following ELSEIF, ELSE or ENDIF.")
                      .arg(statements[static_cast<size_t>(open)].SourceLine + 1);
            sound = false;
        }
    }
    if (sound) {
        script.Statements = std::move(statements);
    } else {
        script.Statements.clear();
        ReportDroppedStatements(why, stream.place, context);
    }
}

// --- the stored form, walked by the writer, the reader and the printer ---

// What a script that holds nothing stores: one empty cluster, no variables
// and no statements.
const std::vector<NodeCluster>& NoGraph() {
    static const std::vector<NodeCluster> graph(1);
    return graph;
}
template <typename T>
const std::vector<T>& NoList() {
    static const std::vector<T> list;
    return list;
}

// Positions were whole numbers before 100006, and up to 100007 they were
// stored at two thirds of the canvas's present scale.
template <FieldWalker Io>
void DescribeNode(Io& io, Rec<Io, ScriptNode>& node) {
    if (io.From(SinglePositionsVersion)) {
        io.Single("X", node.X);
        io.Single("Y", node.Y);
    } else if constexpr (Io::Reads) {
        int32_t x = 0, y = 0;
        io.Long("X", x);
        io.Long("Y", y);
        node.X = static_cast<float>(x);
        node.Y = static_cast<float>(y);
    }
    if constexpr (Io::Reads) {
        if (!io.From(LastScaledPositionsVersion + 1)) {
            node.X *= 1.5f;
            node.Y *= 1.5f;
        }
    }
    io.Text("Path", node.Path);
    io.Text("SecondText", node.SecondText);
    io.TextList("Arguments", node.Arguments);
    io.CountedLongs("Outputs", node.Outputs);
    if (io.From(ClusterListVersion)) {
        io.Long("SubCluster", node.SubCluster);
        io.Text("SubClusterText", node.SubClusterText);
    } else {
        io.Default(node.SubCluster, -1);
    }
    if (io.From(TagVersion)) io.Long("Tag", node.Tag);
}

// The clusters' upper bound (the oldest graphs are one cluster and do not
// store it), then per cluster its nodes' upper bound (-2 shown as text,
// without nodes) and its nodes.
template <FieldWalker Io>
void DescribeGraph(Io& io, Rec<Io, std::vector<NodeCluster>>& clusters) {
    int32_t clusterUpper = 0;
    if constexpr (!Io::Reads) clusterUpper = UpperBoundOf(clusters.size());
    if (io.From(ClusterListVersion)) io.Long("ClusterUpperBound", clusterUpper);
    if constexpr (Io::Reads) {
        clusters.clear();
        if (clusterUpper >= 0) {
            io.Require(int64_t(clusterUpper) + 1, MinClusterBytes, "node clusters");
            clusters.resize(static_cast<size_t>(clusterUpper) + 1);
        }
    }
    io.Repeat("NodeClusters", "node cluster", clusters.size(), [&](size_t c) {
        Rec<Io, NodeCluster>& cluster = clusters[c];
        int32_t nodeUpper = -1;
        if constexpr (!Io::Reads) nodeUpper = cluster.ShownAsText ? -2 : UpperBoundOf(cluster.Nodes.size());
        io.Long("NodeUpperBound", nodeUpper);
        if constexpr (Io::Reads) {
            cluster.ShownAsText = nodeUpper == -2;
            if (nodeUpper < 0) return;
            io.Require(int64_t(nodeUpper) + 1, MinNodeBytes, "script nodes");
            cluster.Nodes.resize(static_cast<size_t>(nodeUpper) + 1);
        } else if (cluster.ShownAsText) {
            return;
        }
        io.Repeat("Nodes", "node", cluster.Nodes.size(), [&](size_t n) { DescribeNode(io, cluster.Nodes[n]); });
    });
}

// Before tagged values a variable's value was stored as its text.
template <FieldWalker Io>
void DescribeVariables(Io& io, const char* name, Rec<Io, std::vector<ScriptVariable>>& list) {
    io.List(name, "variable", list, MinVariableBytes, [&](Rec<Io, ScriptVariable>& variable) {
        io.Symbol("Symbol", variable.Symbol);
        if (io.From(TaggedVariablesVersion)) {
            io.Value("Value", variable.Value);
        } else if constexpr (Io::Reads) {
            QString text;
            io.Text("Value", text);
            variable.Value = OldVariableValue(text);
        }
    });
}

// The kind, then what the kind holds. Blocks hold no bound tokens: a bound
// token is stored as the identifier of the variable it holds, and the
// reader binds again.
template <FieldWalker Io>
void DescribeToken(Io& io, const EventScript& script, Rec<Io, ScriptToken>& token) {
    uint8_t kind = 0;
    if constexpr (!Io::Reads) {
        kind = static_cast<uint8_t>(token.Kind);
        if (token.Kind > TokenKind::ArgumentSeparator) kind = static_cast<uint8_t>(TokenKind::Identifier);
    }
    int32_t symbol = -1;
    if constexpr (!Io::Reads) {
        if (token.Kind > TokenKind::ArgumentSeparator) {
            symbol = BoundSymbol(script, token);
            if (symbol < 0) Fail(QStringLiteral("Invalid PreVar."));
        } else if (token.Kind == TokenKind::Identifier || token.Kind == TokenKind::CallWithArguments) {
            symbol = token.Value.asLong();
        }
    }
    io.Byte("Kind", kind);
    if constexpr (Io::Reads) {
        if (kind > static_cast<uint8_t>(TokenKind::ArgumentSeparator))
            io.Fail(QStringLiteral("Corrupt script block: invalid token kind %1.").arg(kind));
        token.Kind = static_cast<TokenKind>(kind);
    }
    switch (static_cast<TokenKind>(kind)) {
        case TokenKind::Literal:
        case TokenKind::Operator: io.RawValue("Value", token.Value); break;
        case TokenKind::Identifier:
        case TokenKind::CallWithArguments:
            io.Symbol("Symbol", symbol);
            if constexpr (Io::Reads) token.Value = Variant(symbol);
            break;
        case TokenKind::Text:
            if constexpr (Io::Reads) {
                QString text;
                io.Text("Text", text);
                token.Value = Variant(std::move(text));
            } else {
                io.Text("Text", token.Value.asText());
            }
            break;
        default: break;
    }
}

template <FieldWalker Io>
void DescribeStatements(Io& io, const EventScript& script, Rec<Io, std::vector<ScriptStatement>>& statements) {
    io.List("Statements", "statement", statements, MinStatementBytes, [&](Rec<Io, ScriptStatement>& statement) {
        io.Long("SourceLine", statement.SourceLine);
        uint8_t kind = static_cast<uint8_t>(statement.Kind);
        io.Byte("Kind", kind);
        if constexpr (Io::Reads) {
            if (kind > static_cast<uint8_t>(StatementKind::Lerp))
                io.Fail(QStringLiteral("Corrupt script block: invalid statement kind %1.").arg(kind));
            statement.Kind = static_cast<StatementKind>(kind);
        }
        io.List("Tokens", "token", statement.Tokens, MinTokenBytes,
                [&](Rec<Io, ScriptToken>& token) { DescribeToken(io, script, token); });
    });
}

// The condition lines: one text at 100012, none before.
template <FieldWalker Io>
void DescribeConditionLines(Io& io, Rec<Io, EventScript>& script) {
    if (io.From(ConditionLinesVersion)) {
        io.Text("ConditionPrefix", script.ConditionPrefix);
        io.Text("ConditionSuffix", script.ConditionSuffix);
    } else if constexpr (Io::Reads) {
        if (io.From(ConditionTextVersion)) {
            QString condition;
            io.Text("Condition", condition);
            script.ConditionPrefix = condition.isEmpty() ? QString() : QStringLiteral("IF ") + condition;
            script.ConditionSuffix = condition.isEmpty() ? QString() : QStringLiteral("ENDIF");
        }
    }
}

// What a saved game stores of a running script.
template <FieldWalker Io>
void DescribeRunState(Io& io, Rec<Io, EventScript>& script) {
    io.Byte("IsRunning", script.IsRunning);
    io.Byte("RunStateByte", script.RunStateByte);
    io.Boolean("IsCompiled", script.IsCompiled);
    if (io.From(ScriptBlockVersion)) {
        io.Long("TemplateIndex", script.TemplateIndex);
        io.Long("TemplateTrigger", script.TemplateTrigger);
    } else {
        io.Default(script.TemplateIndex, -1);
        io.Default(script.TemplateTrigger, -1);
    }
}

// What the reader makes of the block once its graph, variables and run
// state are read: false when the statements are not stored.
bool TakeReadState(EventScript& script, bool saved, const ReadContext& context) {
    script.Parameters.clear();
    if (context.Playing) {
        script.NodeClusters.clear();
        script.HasClusterList = false;
    }
    // The trigger runner takes such a script's statements from the template.
    const bool stored = !saved || !(script.IsCompiled && script.TemplateIndex >= 0);
    if (!saved || !context.Playing) {
        script.TemplateIndex = -1;
        script.TemplateTrigger = -1;
    }
    // Outside a play session the template link is dropped, and with it the
    // statements it stood for: the script holds none. Otherwise IsCompiled
    // stays as stored.
    if (!stored && script.TemplateIndex < 0) script.IsCompiled = false;
    return stored;
}

// The statements item: a byte count, then exactly that many bytes. Blocks
// of older versions are compiled again from their text and their
// statements passed over.
void ReadStatementsItem(FieldReader& io, EventScript& script) {
    if (!io.From(ScriptBlockVersion) && !io.Saved()) {
        io.ClearField();
        CompileOrDrop(script, io.stream.place, io.form.Context);
        int32_t count = 0;
        io.Long("StatementBytes", count);
        if (count < 0) io.Fail(QStringLiteral("Corrupt script block: statement byte count %1.").arg(count));
        io.Skip("Statements", count);
    } else {
        std::vector<ScriptStatement> statements;
        io.Sized("StatementBlock", [&](FieldReader& inner) { DescribeStatements(inner, script, statements); });
        io.ClearField();
        TakeStoredStatements(io.stream, script, std::move(statements), io.form.Context);
    }
    LinkEventScript(script, io.form.Playing());
    if (!io.From(TaggedVariablesVersion)) script.NeedsCompile = true;
    script.IsCompiled = !script.Statements.empty();
}

// The block: its text and version, then in the block's own version the
// condition lines, the graph (project form; older saved games carried it
// too), the variables, the run state (saved form) and the statements (left
// out of a saved game for a script that takes them from its actor template
// at run time).
template <FieldWalker Io>
void DescribeScriptBlock(Io& io, Rec<Io, EventScript>& script) {
    io.Text("Text", script.Text);
    int32_t version = ScriptBlockVersion;
    io.Long("Version", version);
    if constexpr (Io::Reads) {
        if (version > ScriptBlockVersion)
            io.Fail(QStringLiteral("Script block of version %1 is too new for this version.").arg(version));
    }
    const BlockVersion<Io> inBlock(io, version);
    DescribeConditionLines(io, script);
    [[maybe_unused]] bool empty = false;
    if constexpr (!Io::Reads) empty = HoldsNoScript(script);
    if (io.From(FirstGraphVersion) && (!io.Saved() || !io.From(ProjectOnlyGraphVersion))) {
        if constexpr (Io::Reads) {
            DescribeGraph(io, script.NodeClusters);
            script.HasClusterList = true;
            io.ClearField();
            ClusterOwners(io.stream, script.NodeClusters).Run();
        } else {
            DescribeGraph(io, empty ? NoGraph() : script.NodeClusters);
        }
    }
    if constexpr (Io::Reads) {
        if (io.From(VariablesVersion)) {
            DescribeVariables(io, "LocalVariables", script.LocalVariables);
            DescribeVariables(io, "StaticVariables", script.StaticVariables);
        } else {
            script.LocalVariables.clear();
            script.StaticVariables.clear();
        }
        if (io.Saved()) DescribeRunState(io, script);
        if (TakeReadState(script, io.Saved(), io.form.Context)) ReadStatementsItem(io, script);
    } else {
        DescribeVariables(io, "LocalVariables", empty ? NoList<ScriptVariable>() : script.LocalVariables);
        DescribeVariables(io, "StaticVariables", empty ? NoList<ScriptVariable>() : script.StaticVariables);
        if (io.Saved()) DescribeRunState(io, script);
        const bool fromTemplate = io.form.Playing() && script.IsCompiled && script.TemplateIndex >= 0;
        if (fromTemplate) return;
        io.Sized("StatementBlock", [&](Io& inner) {
            DescribeStatements(inner, script, empty ? NoList<ScriptStatement>() : script.Statements.Get());
        });
    }
}

}  // namespace

void PrepareEventScriptForSave(EventScript& script, const ReadContext& context) {
    if (context.Playing || !script.NeedsCompile) return;
    CompileOrDrop(script, nullptr, context);
    script.NeedsCompile = false;
    // A script written as text alone, with no graph, is stored with its
    // statements rather than as no script.
    script.IsCompiled = !script.Statements.empty();
}

void WriteEventScript(ByteStream& stream, const EventScript& script, bool saveGameForm, bool playing) {
    FieldForm form;
    form.Form = saveGameForm ? StoredForm::Saved : StoredForm::Project;
    form.Context.Playing = playing;
    FieldWriter writer(stream, form);
    writer.Script("Script", script);
}

void ReadEventScript(ByteStream& stream, EventScript& script, bool saveGameForm, const ReadContext& context) {
    FieldForm form;
    form.Form = saveGameForm ? StoredForm::Saved : StoredForm::Project;
    form.Context = context;
    FieldReader reader(stream, form);
    reader.EnterOuterField();
    DescribeScriptBlock(reader, script);
}

void FieldWriter::Script(const char* name, const EventScript& script) {
    if (form.Playing() && !Saved()) Fail(QStringLiteral("Trying to save full script within engine."));
    if (!form.Playing() && Saved()) Fail(QStringLiteral("Trying to save a running script outside the engine."));
    Record(name, [&] { DescribeScriptBlock(*this, script); });
}

void FieldReader::Script(const char* name, EventScript& script) {
    Record(name, [&] { DescribeScriptBlock(*this, script); });
}

void FieldPrinter::Script(const char* name, const EventScript& script) {
    Record(name, [&] { DescribeScriptBlock(*this, script); });
}

}  // namespace tk
