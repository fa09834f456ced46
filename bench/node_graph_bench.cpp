// Compiling a node graph of 10,000 nodes in 100 clusters to script text and
// then to statements, at 1x, 2x and 4x the size (the time per node should
// stay within 1.3x per doubling), beside compiling the same text as if it
// had been typed by hand.

#include "editor/script/node_graph_compiler.h"
#include "editor/script/object_model.h"
#include "engine/base/error.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using tk::ScriptNode;

constexpr int NodesPerCluster = 100;
constexpr int NodesPerBlock = 4;

ScriptNode Node(const char* path, std::vector<QString> arguments, std::vector<int32_t> outputs, int32_t sub = -1) {
    ScriptNode node;
    node.Path = QString::fromLatin1(path);
    node.Arguments = std::move(arguments);
    node.Outputs = std::move(outputs);
    node.SubCluster = sub;
    return node;
}

// A body cluster of blocks of four nodes: a test whose two branches meet
// again at a message (a revisit, so one jump per block), a command with a
// list argument on one branch and an assignment on the other.
std::vector<ScriptNode> BodyCluster(int cluster) {
    std::vector<ScriptNode> nodes;
    const int blocks = NodesPerCluster / NodesPerBlock;
    for (int b = 0; b < blocks; ++b) {
        const int32_t at = b * NodesPerBlock;
        const int32_t next = b + 1 < blocks ? at + NodesPerBlock : -1;
        nodes.push_back(Node("_IfBool", {QStringLiteral("Gold > %1").arg(cluster + b)}, {at + 1, at + 2}));
        nodes.push_back(Node("Actor(*).Jump", {QStringLiteral("1, 2"), QString::number(b)}, {at + 3}));
        nodes.push_back(Node("_SetVariable", {QStringLiteral("Gold"), QStringLiteral("1"), QStringLiteral("+"), QStringLiteral("0")}, {at + 3}));
        nodes.push_back(Node("_MsgBox", {QStringLiteral("You have \\V[Gold] \"coins\""), QString()}, {next}));
    }
    return nodes;
}

// Cluster 0 holds the start and one container per body cluster, loops and
// sub nodes in turn.
tk::EventScript Graph(int clusters) {
    tk::EventScript script;
    script.NodeClusters.resize(static_cast<size_t>(clusters));
    std::vector<ScriptNode>& top = script.NodeClusters[0].Nodes;
    top.push_back(Node("_Start", {}, {1}));
    for (int c = 1; c < clusters; ++c) {
        const int32_t next = c + 1 < clusters ? c + 1 : -1;
        top.push_back(c % 2 == 0 ? Node("_RepeatLoop", {QStringLiteral("2")}, {next}, c)
                                 : Node("_SubNode", {}, {next}, c));
        script.NodeClusters[static_cast<size_t>(c)].Nodes = BodyCluster(c);
    }
    return script;
}

std::unique_ptr<tk::colObjectModel> Model() {
    auto model = std::make_unique<tk::colObjectModel>();
    model->Add(QStringLiteral("SYSTEM"), QStringLiteral("SYSTEM"), tk::ObjectModelStyle::Object, QString(), 0);
    model->Add(QStringLiteral("SYSTEM.Actor(*)"), QStringLiteral("Actor(*)"), tk::ObjectModelStyle::Object,
               QStringLiteral("Actor ACTOR"), 1);
    model->Add(QStringLiteral("SYSTEM.Actor(*).Jump"), QStringLiteral("Jump"), tk::ObjectModelStyle::Method,
               QStringLiteral("Height NUMBER"), 1);
    return model;
}

// The text as the text view stores it: jumps with "GOTO" in capitals.
QString Stored(QString text) {
    text.replace(QStringLiteral("Goto g"), QStringLiteral("GOTO g"));
    return text;
}

struct Sample {
    tk::EventScript graph;
    QString typed;
    int nodes = 0;
};

// Builds the graph and checks what it compiles to before anything is timed:
// one jump and one command per block, and as many statements as the text has lines that
// make one.
bool Prepare(int nodes, const tk::colObjectModel& model, Sample& sample, benchmark::State& state) {
    const int clusters = nodes / NodesPerCluster;
    sample.graph = Graph(clusters);
    sample.nodes = clusters * NodesPerCluster;
    tk::NodeGraphCompiler compiler(sample.graph, model, {});
    sample.typed = Stored(compiler.CompileCluster(0));
    const int blocks = (clusters - 1) * (NodesPerCluster / NodesPerBlock);
    int statementLines = 0;
    for (const QString& line : sample.typed.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QString t = line.trimmed();
        if (!t.startsWith(u':') && !t.startsWith(u'\'') && !t.startsWith(QStringLiteral("LOCAL ")) &&
            !t.startsWith(QStringLiteral("STATIC ")))
            ++statementLines;
    }
    tk::EventScript check;
    check.Text = sample.typed;
    try {
        tk::CompileEventScript(check);
    } catch (const tk::Error& error) {
        state.SkipWithError(error.text.toStdString().c_str());
        return false;
    }
    if (sample.typed.count(QStringLiteral("GOTO g")) < blocks || sample.typed.count(QStringLiteral("Actor(2).Jump(")) != blocks ||
        static_cast<int>(check.Statements.size()) != statementLines) {
        state.SkipWithError("the graph did not compile to the expected text");
        return false;
    }
    return true;
}

void GraphToStatements(tk::EventScript& graph, const tk::colObjectModel& model) {
    tk::NodeGraphCompiler compiler(graph, model, {});
    tk::EventScript script;
    script.Text = Stored(compiler.CompileCluster(0));
    tk::CompileEventScript(script);
    benchmark::DoNotOptimize(script.Statements.Get().data());
}

void TypedToStatements(const QString& typed) {
    tk::EventScript script;
    script.Text = typed;
    tk::CompileEventScript(script);
    benchmark::DoNotOptimize(script.Statements.Get().data());
}

void BM_GraphToStatements(benchmark::State& state) {
    tk::InitializeSymbols();
    const auto model = Model();
    Sample sample;
    if (!Prepare(static_cast<int>(state.range(0)), *model, sample, state)) return;
    for (auto _ : state) GraphToStatements(sample.graph, *model);
    state.counters["nodes/s"] = benchmark::Counter(double(sample.nodes) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GraphToStatements)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_TypedTextToStatements(benchmark::State& state) {
    tk::InitializeSymbols();
    const auto model = Model();
    Sample sample;
    if (!Prepare(static_cast<int>(state.range(0)), *model, sample, state)) return;
    for (auto _ : state) TypedToStatements(sample.typed);
    state.counters["nodes/s"] = benchmark::Counter(double(sample.nodes) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypedTextToStatements)->Arg(10000)->Unit(benchmark::kMillisecond);

// The three sizes and the typed text in one loop, so that the ratios compare
// runs under the same conditions: the time per node at each doubling against
// the size before (1.3 at most), and the graph's time against the typed text's.
void BM_GraphScaling(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    tk::InitializeSymbols();
    const auto model = Model();
    Sample samples[3];
    for (int i = 0; i < 3; ++i) {
        if (!Prepare(10000 << i, *model, samples[i], state)) return;
    }
    Clock::duration graph[3]{}, typed{};
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const auto t0 = Clock::now();
            GraphToStatements(samples[i].graph, *model);
            graph[i] += Clock::now() - t0;
        }
        const auto t0 = Clock::now();
        TypedToStatements(samples[0].typed);
        typed += Clock::now() - t0;
    }
    const auto perNode = [&](int i) { return double(graph[i].count()) / double(samples[i].nodes); };
    state.counters["2x/1x per node"] = perNode(1) / perNode(0);
    state.counters["4x/2x per node"] = perNode(2) / perNode(1);
    state.counters["graph/typed"] = double(graph[0].count()) / double(typed.count());
}
BENCHMARK(BM_GraphScaling)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
