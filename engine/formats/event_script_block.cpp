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

// --- writing ---

void WriteGraph(ByteStream& stream, const EventScript& script) {
    stream.WriteLong(UpperBoundOf(script.NodeClusters.size()));
    for (const auto& cluster : script.NodeClusters) {
        if (cluster.ShownAsText) {
            stream.WriteLong(-2);
            continue;
        }
        stream.WriteLong(UpperBoundOf(cluster.Nodes.size()));
        for (const auto& node : cluster.Nodes) {
            stream.WriteSingle(node.X);
            stream.WriteSingle(node.Y);
            stream.WriteString(node.Path);
            stream.WriteString(node.SecondText);
            stream.WriteLong(UpperBoundOf(node.Arguments.size()));
            for (const auto& argument : node.Arguments) stream.WriteString(argument);
            stream.WriteLong(static_cast<int32_t>(node.Outputs.size()));
            for (int32_t output : node.Outputs) stream.WriteLong(output);
            stream.WriteLong(node.SubCluster);
            stream.WriteString(node.SubClusterText);
            stream.WriteLong(node.Tag);
        }
    }
}

void WriteVariables(ByteStream& stream, const std::vector<ScriptVariable>& list) {
    stream.WriteLong(UpperBoundOf(list.size()));
    for (const auto& variable : list) {
        stream.WriteString(SymbolName(variable.Symbol));
        stream.WriteVariant(variable.Value);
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

void WriteToken(ByteStream& stream, const EventScript& script, const ScriptToken& token) {
    const auto kind = static_cast<uint8_t>(token.Kind);
    switch (token.Kind) {
        case TokenKind::Literal:
        case TokenKind::Operator:
            stream.WriteByte(kind);
            stream.WriteBytes(token.Value.raw().data(), 16);
            break;
        case TokenKind::Identifier:
        case TokenKind::CallWithArguments:
            stream.WriteByte(kind);
            stream.WriteString(SymbolName(token.Value.asLong()));
            break;
        case TokenKind::Text:
            stream.WriteByte(kind);
            stream.WriteString(token.Value.asText());
            break;
        case TokenKind::Negate:
        case TokenKind::OpenArguments:
        case TokenKind::ApplyOperator:
        case TokenKind::SetMarker:
        case TokenKind::ArgumentSeparator:
            stream.WriteByte(kind);
            break;
        default: {
            // Blocks hold no bound tokens: the reader binds again.
            const int32_t symbol = BoundSymbol(script, token);
            if (symbol < 0) Fail(QStringLiteral("Invalid PreVar."));
            stream.WriteByte(static_cast<uint8_t>(TokenKind::Identifier));
            stream.WriteString(SymbolName(symbol));
            break;
        }
    }
}

void WriteStatements(ByteStream& stream, const EventScript& script) {
    const int64_t countAt = stream.cursor;
    stream.WriteLong(0);
    stream.WriteLong(UpperBoundOf(script.Statements.size()));
    for (const auto& statement : script.Statements) {
        stream.WriteLong(statement.SourceLine);
        stream.WriteByte(static_cast<uint8_t>(statement.Kind));
        stream.WriteLong(UpperBoundOf(statement.Tokens.size()));
        for (const auto& token : statement.Tokens) WriteToken(stream, script, token);
    }
    const int64_t end = stream.cursor;
    stream.cursor = countAt;
    stream.WriteLong(static_cast<int32_t>(end - countAt - 4));
    stream.cursor = end;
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

// --- reading ---

// Positions were whole numbers before 100006, and up to 100007 they were
// stored at two thirds of the canvas's present scale.
void ReadNode(ByteStream& stream, int32_t version, ScriptNode& node) {
    if (version < SinglePositionsVersion) {
        node.X = static_cast<float>(stream.ReadLong());
        node.Y = static_cast<float>(stream.ReadLong());
    } else {
        node.X = stream.ReadSingle();
        node.Y = stream.ReadSingle();
    }
    if (version <= LastScaledPositionsVersion) {
        node.X *= 1.5f;
        node.Y *= 1.5f;
    }
    node.Path = stream.ReadString();
    node.SecondText = stream.ReadString();
    const int32_t argumentUpper = stream.ReadLong();
    node.Arguments.clear();
    if (argumentUpper >= 0) {
        stream.RequireCount(int64_t(argumentUpper) + 1, 4, "node arguments");
        node.Arguments.resize(static_cast<size_t>(argumentUpper) + 1);
        for (auto& argument : node.Arguments) argument = stream.ReadString();
    }
    const int32_t outputCount = stream.ReadLong();
    node.Outputs.clear();
    if (outputCount != 0) stream.ReadArray(node.Outputs, outputCount, "node outputs");
    if (version < ClusterListVersion) {
        node.SubCluster = -1;
    } else {
        node.SubCluster = stream.ReadLong();
        node.SubClusterText = stream.ReadString();
    }
    if (version >= TagVersion) node.Tag = stream.ReadLong();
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

void GiveEachClusterOneOwner(const ByteStream& stream, std::vector<NodeCluster>& clusters) {
    ClusterOwners(stream, clusters).Run();
}

std::vector<NodeCluster> ReadGraph(ByteStream& stream, int32_t version) {
    // The oldest graphs are one cluster whose upper bound is not stored.
    const int32_t clusterUpper = version < ClusterListVersion ? 0 : stream.ReadLong();
    std::vector<NodeCluster> clusters;
    if (clusterUpper >= 0) {
        stream.RequireCount(int64_t(clusterUpper) + 1, MinClusterBytes, "node clusters");
        clusters.resize(static_cast<size_t>(clusterUpper) + 1);
    }
    for (auto& cluster : clusters) {
        const int32_t nodeUpper = stream.ReadLong();
        cluster.ShownAsText = nodeUpper == -2;
        if (nodeUpper < 0) continue;
        stream.RequireCount(int64_t(nodeUpper) + 1, MinNodeBytes, "script nodes");
        cluster.Nodes.resize(static_cast<size_t>(nodeUpper) + 1);
        for (auto& node : cluster.Nodes) ReadNode(stream, version, node);
    }
    GiveEachClusterOneOwner(stream, clusters);
    return clusters;
}

// Before tagged values a variable's value was stored as its text.
Variant OldVariableValue(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(number)) return Variant(number);
    return Variant(text);
}

void ReadVariables(ByteStream& stream, int32_t version, std::vector<ScriptVariable>& list) {
    const int32_t upper = stream.ReadLong();
    list.clear();
    if (upper < 0) return;
    stream.RequireCount(int64_t(upper) + 1, MinVariableBytes, "script variables");
    list.resize(static_cast<size_t>(upper) + 1);
    for (auto& variable : list) {
        variable.Symbol = InternSymbol(stream.ReadString());
        if (version < TaggedVariablesVersion) {
            variable.Value = OldVariableValue(stream.ReadString());
        } else {
            stream.ReadVariant(variable.Value);
        }
    }
}

Variant ReadRawValue(ByteStream& stream) {
    uint8_t raw[16];
    stream.ReadBytes(raw, sizeof raw);
    Variant value;
    if (!Variant::FromRaw(raw, value)) stream.Fail(QStringLiteral("Unsupported variant to read."));
    return value;
}

void ReadToken(ByteStream& stream, ScriptToken& token) {
    const uint8_t kind = stream.ReadByte();
    if (kind > static_cast<uint8_t>(TokenKind::ArgumentSeparator))
        stream.Fail(QStringLiteral("Corrupt script block: invalid token kind %1.").arg(kind));
    token.Kind = static_cast<TokenKind>(kind);
    switch (token.Kind) {
        case TokenKind::Literal:
        case TokenKind::Operator: token.Value = ReadRawValue(stream); break;
        case TokenKind::Identifier:
        case TokenKind::CallWithArguments: token.Value = Variant(InternSymbol(stream.ReadString())); break;
        case TokenKind::Text: token.Value = Variant(stream.ReadString()); break;
        default: break;
    }
}

std::vector<ScriptStatement> ReadStatementList(ByteStream& stream) {
    std::vector<ScriptStatement> statements;
    const int32_t upper = stream.ReadLong();
    if (upper < 0) return statements;
    stream.RequireCount(int64_t(upper) + 1, MinStatementBytes, "script statements");
    statements.resize(static_cast<size_t>(upper) + 1);
    for (auto& statement : statements) {
        statement.SourceLine = stream.ReadLong();
        const uint8_t kind = stream.ReadByte();
        if (kind > static_cast<uint8_t>(StatementKind::Lerp))
            stream.Fail(QStringLiteral("Corrupt script block: invalid statement kind %1.").arg(kind));
        statement.Kind = static_cast<StatementKind>(kind);
        const int32_t tokenUpper = stream.ReadLong();
        if (tokenUpper < 0) continue;
        stream.RequireCount(int64_t(tokenUpper) + 1, MinTokenBytes, "script tokens");
        statement.Tokens.resize(static_cast<size_t>(tokenUpper) + 1);
        for (auto& token : statement.Tokens) ReadToken(stream, token);
    }
    return statements;
}

// The statements item: its byte count, then exactly that many bytes.
std::vector<ScriptStatement> ReadStatements(ByteStream& stream) {
    const int64_t at = stream.cursor;
    const int32_t count = stream.ReadLong();
    if (count < 0 || count > stream.remaining())
        stream.Fail(QStringLiteral("Corrupt script block: statement byte count %1 at offset %2.").arg(count).arg(at));
    const auto begin = stream.buffer.begin() + stream.cursor;
    ByteStream item(Bytes(begin, begin + count));
    item.place = stream.place;
    stream.Skip(count);
    auto statements = ReadStatementList(item);
    if (!item.atEnd())
        stream.Fail(QStringLiteral("Corrupt script block: the statements at offset %1 do not fill their %2 bytes.")
                 .arg(at)
                 .arg(count));
    return statements;
}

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
    if (playing && !saveGameForm) Fail(QStringLiteral("Trying to save full script within engine."));
    if (!playing && saveGameForm) Fail(QStringLiteral("Trying to save a running script outside the engine."));
    stream.WriteString(script.Text);
    stream.WriteLong(ScriptBlockVersion);
    stream.WriteString(script.ConditionPrefix);
    stream.WriteString(script.ConditionSuffix);
    // A script that holds nothing is stored as one empty cluster with no
    // variables and no statements.
    const bool empty = HoldsNoScript(script);
    if (!saveGameForm) {
        if (empty) {
            stream.WriteLong(0);
            stream.WriteLong(-1);
        } else {
            WriteGraph(stream, script);
        }
    }
    WriteVariables(stream, empty ? std::vector<ScriptVariable>{} : script.LocalVariables);
    WriteVariables(stream, empty ? std::vector<ScriptVariable>{} : script.StaticVariables);
    if (saveGameForm) {
        stream.WriteByte(script.IsRunning);
        stream.WriteByte(script.RunStateByte);
        stream.WriteBoolean(script.IsCompiled);
        stream.WriteLong(script.TemplateIndex);
        stream.WriteLong(script.TemplateTrigger);
    }
    // A script that takes its statements from its actor template at run time
    // leaves them out of a saved game.
    const bool fromTemplate = playing && script.IsCompiled && script.TemplateIndex >= 0;
    if (fromTemplate) return;
    if (empty) {
        stream.WriteLong(4);
        stream.WriteLong(-1);
    } else {
        WriteStatements(stream, script);
    }
}

void ReadEventScript(ByteStream& stream, EventScript& script, bool saveGameForm, const ReadContext& context) {
    script.Text = stream.ReadString();
    const int32_t version = stream.ReadLong();
    if (version > ScriptBlockVersion)
        stream.Fail(QStringLiteral("Script block of version %1 is too new for this version.").arg(version));

    if (version >= ConditionLinesVersion) {
        script.ConditionPrefix = stream.ReadString();
        script.ConditionSuffix = stream.ReadString();
    } else if (version == ConditionTextVersion) {
        const QString condition = stream.ReadString();
        script.ConditionPrefix = condition.isEmpty() ? QString() : QStringLiteral("IF ") + condition;
        script.ConditionSuffix = condition.isEmpty() ? QString() : QStringLiteral("ENDIF");
    }

    // Older saved games carried the graph too.
    if (version >= FirstGraphVersion && (!saveGameForm || version < ProjectOnlyGraphVersion)) {
        script.NodeClusters = ReadGraph(stream, version);
        script.HasClusterList = true;
    }

    if (version < VariablesVersion) {
        script.LocalVariables.clear();
        script.StaticVariables.clear();
    } else {
        ReadVariables(stream, version, script.LocalVariables);
        ReadVariables(stream, version, script.StaticVariables);
    }
    script.Parameters.clear();
    if (context.Playing) {
        script.NodeClusters.clear();
        script.HasClusterList = false;
    }

    bool statementsStored = true;
    if (saveGameForm) {
        script.IsRunning = stream.ReadByte();
        script.RunStateByte = stream.ReadByte();
        script.IsCompiled = stream.ReadBoolean();
        if (version >= ScriptBlockVersion) {
            script.TemplateIndex = stream.ReadLong();
            script.TemplateTrigger = stream.ReadLong();
        } else {
            script.TemplateIndex = -1;
            script.TemplateTrigger = -1;
        }
        // The trigger runner takes such a script's statements from the template.
        statementsStored = !(script.IsCompiled && script.TemplateIndex >= 0);
    }
    if (!saveGameForm || !context.Playing) {
        script.TemplateIndex = -1;
        script.TemplateTrigger = -1;
    }
    if (!statementsStored) {
        // Outside a play session the template link is dropped, and with it
        // the statements it stood for: the script holds none.
        if (script.TemplateIndex < 0) script.IsCompiled = false;
        return;  // otherwise IsCompiled stays as stored
    }

    if (version != ScriptBlockVersion && !saveGameForm) {
        // Older compiled statements are never interpreted.
        CompileOrDrop(script, stream.place, context);
        const int32_t count = stream.ReadLong();
        if (count < 0) stream.Fail(QStringLiteral("Corrupt script block: statement byte count %1.").arg(count));
        stream.Skip(count);
    } else {
        TakeStoredStatements(stream, script, ReadStatements(stream), context);
    }
    LinkEventScript(script, context.Playing);
    if (version < TaggedVariablesVersion) script.NeedsCompile = true;
    script.IsCompiled = !script.Statements.empty();
}

}  // namespace tk
