// Event-script blocks: golden bytes built from the stored layout, round
// trips in both forms, the fixtures of every older version the reader gates
// on, and corrupt blocks.

#include "engine/formats/event_script_block.h"
#include "engine/language/statement_compiler.h"
#include "engine/base/error.h"
#include "support/read_context_support.h"
#include "support/read_script_test.h"

#include <random>
#include <string>

namespace tk::testing {
namespace {

// The script fixture of the readers: errors come through the read context.
using ScriptTest = ReadScriptTest;

// The first of the three lines only declares n, so it yields a variable and no statement. The
// statements therefore carry line numbers 1 and 2, counted from 0 over the whole text, as
// GoldenStatements and the rendered "Set@1" and "Expression@2" show.
constexpr const char* GoldenText = "LOCAL n|SET n = gold & \"a\"|MsgBox.Show(n, -1)";

// The mode comes from PlayingFlag, not from an argument, so a test sets the flag to match
// saveGameForm before calling this: the saved-game form needs it true and the project form needs
// it false. A mismatch raises an error before any byte is written. The script is taken const, so
// whatever fills its statements has to run earlier.
Bytes Written(const EventScript& script, bool saveGameForm) {
    ByteStream stream;
    WriteEventScript(stream, script, saveGameForm, PlayingFlag);
    stream.Trim();
    return stream.buffer;
}

// What the editor's save does: prepare the script, then write it.
Bytes SavedByEditor(EventScript& script) {
    // GoldenScript arrives with text and NeedsCompile set but no statements. This step fills
    // Statements and clears the flag. Writing without it would store whatever statements the
    // record already held. When the text does not compile, the failure goes to hooks.errors and
    // the block is still written, without statements.
    PrepareEventScriptForSave(script, testing::TestReadContext());
    return Written(script, false);
}

// The script parameter is what the record holds before the read. It matters for fields a block
// does not store, which keep their held values: the condition lines of version 100011 and the
// statements of a template's script are tested that way. The cursor check catches a reader that
// stops early, which a comparison of fields alone would miss.
EventScript ReadBlock(const Bytes& bytes, bool saveGameForm, EventScript script = {}) {
    ByteStream stream(bytes);
    ReadEventScript(stream, script, saveGameForm, testing::TestReadContext());
    EXPECT_EQ(stream.cursor, static_cast<int64_t>(bytes.size())) << "the block was not read whole";
    return script;
}

// The remaining members keep their defaults. The tests depend on two of them: SubCluster is -1,
// naming no cluster, and Tag is 0, as the bytes of "_Start" in GoldenBlock show.
ScriptNode Node(float x, float y, const char* path) {
    ScriptNode node;
    node.X = x;
    node.Y = y;
    node.Path = QString::fromUtf8(path);
    return node;
}

// The editor's script of the golden block: two nodes and a text-view cluster.
EventScript GoldenScript() {
    // The show node names cluster 1, which is the text-view cluster appended as the second entry
    // of NodeClusters. Moving or adding clusters changes what that index means, and the expected
    // bytes in GoldenBlock have to follow.
    EventScript script;
    script.Text = ScriptText(GoldenText);
    script.NeedsCompile = true;
    ScriptNode start = Node(10, 20, "_Start");
    start.Outputs = {1};
    ScriptNode show = Node(30.5f, 40, "MsgBox.Show");
    show.SecondText = QStringLiteral("note");
    show.Arguments = {QStringLiteral("\"Hi\"")};
    show.SubCluster = 1;
    show.SubClusterText = QStringLiteral("x");
    show.Tag = 2;
    NodeCluster text;
    text.ShownAsText = true;
    script.NodeClusters = {NodeCluster{{start, show}, false}, text};
    return script;
}

// The statements item of the golden block, without its byte count.
Bytes GoldenStatements() {
    // Counts here are stored as upper bounds, so 1 means two statements and 5 means six tokens.
    // Tokens run in evaluation order. In the SET, gold, the operator, "a" and the apply token come
    // first, and the target n comes last. In the call, the name MsgBox.Show follows its arguments,
    // and -1 is stored as the number 1 followed by a negation.
    ByteBuilder b;
    b.Long(1);                                      // two statements
    b.Long(1).Byte(1).Long(5);                      // SET on line 1, six tokens
    b.Byte(2).Text("gold").Byte(6).RawByte('&').Byte(1).Text("a").Byte(7).Byte(8).Byte(2).Text("n");
    b.Long(2).Byte(0).Long(5);                      // an expression on line 2, six tokens
    b.Byte(4).Byte(9).Byte(2).Text("n").Byte(0).RawLong(1).Byte(3).Byte(5).Text("MsgBox.Show");
    return b.bytes();
}

Bytes GoldenBlock() {
    // Text comes first and the block version second, so a reader has the text before it knows
    // which layout follows. The two empty texts after the version are the condition prefix and
    // suffix.
    ByteBuilder b;
    b.Text(ScriptText(GoldenText)).Long(100014).Text("").Text("");
    b.Long(1);  // two clusters
    b.Long(1);  // two nodes
    // After the path and second text, a node stores its arguments by upper bound but its outputs
    // by count. Here -1 means no arguments, then 1 means one output, whose value is 1. Next come
    // the sub-cluster, its text and the tag. In the show node below, the first 0 announces one
    // argument and the second 0 announces no outputs.
    b.Single(10).Single(20).Text("_Start").Text("").Long(-1).Long(1).Long(1).Long(-1).Text("").Long(0);
    b.Single(30.5f).Single(40).Text("MsgBox.Show").Text("note").Long(0).Text("\"Hi\"").Long(0).Long(1).Text("x").Long(2);
    // A text-view cluster is marked in the place of its node upper bound. The value -2 keeps it
    // apart from a cluster without nodes, whose upper bound is -1.
    b.Long(-2);                                 // the text-view cluster
    b.Long(0).Text("n").TaggedLong(0);          // LOCAL n
    b.Long(-1);                                 // no statics
    // The statements are built on their own because their length in bytes is stored ahead of them.
    // A reader uses that length to pass over the statements of older blocks and to check that
    // current ones fill it exactly.
    const Bytes statements = GoldenStatements();
    b.Long(static_cast<int32_t>(statements.size())).Raw(statements);
    return b.bytes();
}

TEST_F(ScriptTest, EditorWritesGoldenProjectBlock) {
    EventScript script = GoldenScript();
    EXPECT_TRUE(SameBytes(SavedByEditor(script), GoldenBlock()));
    EXPECT_FALSE(script.NeedsCompile);
}

TEST_F(ScriptTest, ProjectBlockRoundTripsInTheEditor) {
    // PlayingFlag is left unset, so names stay as identifiers and the graph is kept. The final
    // comparison writes the script without preparing it first, which shows that the stored
    // statements were read and not compiled anew.
    EventScript script = ReadBlock(GoldenBlock(), false);
    EXPECT_TRUE(script.IsCompiled);
    EXPECT_EQ(RenderStatements(script.Statements),
              (std::vector<std::string>{"Set@1[id:gold op:& \"a\" apply set id:n]",
                                        "Expression@2[args sep id:n L1 neg call:MsgBox.Show]"}));
    ASSERT_EQ(script.NodeClusters.size(), 2u);
    EXPECT_TRUE(script.NodeClusters[1].ShownAsText);
    const ScriptNode& show = script.NodeClusters[0].Nodes.at(1);
    EXPECT_EQ(show.X, 30.5f);
    EXPECT_EQ(show.SecondText, "note");
    EXPECT_EQ(show.Arguments, std::vector<QString>{QStringLiteral("\"Hi\"")});
    EXPECT_EQ(show.SubClusterText, "x");
    EXPECT_EQ(show.Tag, 2);
    EXPECT_EQ(script.NodeClusters[0].Nodes[0].Outputs, std::vector<int32_t>{1});
    EXPECT_TRUE(SameBytes(Written(script, false), GoldenBlock()));
}

TEST_F(ScriptTest, ProjectBlockReadWhilePlayingBindsVariablesAndDropsTheGraph) {
    PlayingFlag = true;
    // With silver at 0, gold has to resolve to index 1. A lookup that fell back to 0 would show up
    // in the rendered statement. The variable n binds to local 0 because the block declares it
    // first.
    gameVariables.globals = {InternSymbol(u"silver"), InternSymbol(u"gold")};
    EventScript script = ReadBlock(GoldenBlock(), false);
    EXPECT_TRUE(script.NodeClusters.empty());
    EXPECT_EQ(RenderStatements(script.Statements),
              (std::vector<std::string>{"Set@1[global:1 op:& \"a\" apply set local:0]",
                                        "Expression@2[args sep local:0 L1 neg call:MsgBox.Show]"}));
    EXPECT_EQ(script.TemplateIndex, -1);
}

TEST_F(ScriptTest, SavedGameFormRoundTripsWhilePlaying) {
    PlayingFlag = true;
    gameVariables.globals = {InternSymbol(u"gold")};
    EventScript script = ReadBlock(GoldenBlock(), false);
    script.IsRunning = 1;
    script.RunStateByte = 2;
    // The static variable is set by hand because the golden text declares none. Its text value has
    // to survive in the saved game, since nothing in the script's text could restore it.
    script.StaticVariables = {{InternSymbol(u"count"), Variant(QStringLiteral("seven")), false}};
    const Bytes saved = Written(script, true);

    EventScript back = ReadBlock(saved, true);
    EXPECT_EQ(back.IsRunning, 1);
    EXPECT_EQ(back.RunStateByte, 2);
    EXPECT_TRUE(back.IsCompiled);
    EXPECT_EQ(RenderStatements(back.Statements), RenderStatements(script.Statements));
    ASSERT_EQ(back.StaticVariables.size(), 1u);
    EXPECT_EQ(back.StaticVariables[0].Value, Variant(QStringLiteral("seven")));
    EXPECT_TRUE(SameBytes(Written(back, true), saved));

    // Bound tokens are written under their variables' names.
    gameVariables.globals.clear();
    // With the globals cleared, gold finds no match and stays an identifier. The local n still
    // binds to 0, because its declaration travels inside the block. Had the saved form stored
    // indexes, a changed list of globals would silently point the token at another variable.
    EventScript unbound = ReadBlock(saved, true);
    EXPECT_EQ(RenderStatement(unbound.Statements[0]), "Set@1[id:gold op:& \"a\" apply set local:0]");
}

// The saved-game form: no graph, the run state between the variables and the
// statements, bound tokens under their variables' names.
TEST_F(ScriptTest, EngineWritesGoldenSavedGameBlock) {
    PlayingFlag = true;
    EventScript script;
    script.Text = ScriptText("LOCAL n|SET n = n + 1");
    CompileEventScript(script);
    // Linking replaces the names in the compiled tokens with bindings. The expected bytes below
    // nevertheless hold n as an identifier token, so this step is what makes the test exercise the
    // way back from a binding to a name.
    LinkEventScript(script, true);
    script.StaticVariables = {{InternSymbol(u"s"), Variant(QStringLiteral("v")), false}};
    script.IsCompiled = true;
    script.IsRunning = 1;
    script.RunStateByte = 2;

    ByteBuilder statements;
    statements.Long(0).Long(1).Byte(1).Long(5);
    statements.Byte(2).Text("n").Byte(6).RawByte('+').Byte(0).RawLong(1).Byte(7).Byte(8).Byte(2).Text("n");
    ByteBuilder expected;
    expected.Text(ScriptText("LOCAL n|SET n = n + 1")).Long(100014).Text("").Text("");
    // The variables follow the condition lines directly, as this form stores no cluster count. The
    // first group holds the locals, the second the statics. The two Long values that end the run
    // state are TemplateIndex and TemplateTrigger, both -1 here because the script belongs to no
    // template.
    expected.Long(0).Text("n").TaggedLong(0);
    expected.Long(0).Text("s").TaggedText("v");
    expected.Byte(1).Byte(2).Integer(-1).Long(-1).Long(-1);
    expected.Long(static_cast<int32_t>(statements.size())).Raw(statements.bytes());
    EXPECT_TRUE(SameLayout(Written(script, true), expected));

    EventScript back = ReadBlock(expected.bytes(), true);
    EXPECT_EQ(back.IsRunning, 1);
    EXPECT_EQ(back.RunStateByte, 2);
    EXPECT_EQ(RenderStatements(back.Statements), std::vector<std::string>{"Set@1[local:0 op:+ L1 apply set local:0]"});
}

TEST_F(ScriptTest, SavedScriptOfATemplateLeavesOutItsStatements) {
    PlayingFlag = true;
    EventScript script;
    script.Text = QStringLiteral("x");
    CompileEventScript(script);
    script.IsCompiled = true;
    script.TemplateIndex = 3;
    script.TemplateTrigger = 1;
    ByteBuilder expected;
    // The layout ends at the template fields 3 and 1. Not even a byte count for statements follows
    // them, so a reader must look at the template index before it tries to read one.
    expected.Text("x").Long(100014).Text("").Text("").Long(-1).Long(-1);
    expected.Byte(0).Byte(0).Integer(-1).Long(3).Long(1);
    EXPECT_TRUE(SameLayout(Written(script, true), expected));

    EventScript holder;
    // Two blank statements stand for what the record holds before the read. Since the block stores
    // none, the reader must leave these in place while playing. Clearing them would leave a
    // compiled script with nothing to run.
    holder.Statements.resize(2);
    holder = ReadBlock(expected.bytes(), true, holder);
    EXPECT_TRUE(holder.IsCompiled);
    EXPECT_EQ(holder.Statements.size(), 2u);
    EXPECT_EQ(holder.TemplateIndex, 3);
    EXPECT_EQ(holder.TemplateTrigger, 1);

    // Outside a play session the template link is dropped, and the script
    // holds no statements: it is not compiled, as it reads back once
    // written again.
    PlayingFlag = false;
    const EventScript outside = ReadBlock(expected.bytes(), true, EventScript{});
    EXPECT_FALSE(outside.IsCompiled);
    EXPECT_TRUE(outside.Statements.empty());
    EXPECT_EQ(outside.TemplateIndex, -1);
    PlayingFlag = true;
    // The flag goes back to true first, because the writer refuses the saved-game form outside a
    // play session. Comparing the bytes of two successive writes shows that a script whose
    // template link was dropped settles into a stable form.
    const Bytes again = Written(outside, true);
    const EventScript back = ReadBlock(again, true, EventScript{});
    EXPECT_EQ(Written(back, true), again);
}

TEST_F(ScriptTest, WriterRefusesTheWrongFormForItsMode) {
    EventScript script;
    ByteStream stream;
    // The test covers both mismatches: the project form while playing and the saved-game form
    // outside play. In each case the cursor must still be 0, so a refused write leaves no partial
    // block in the stream.
    PlayingFlag = true;
    try {
        WriteEventScript(stream, script, false, PlayingFlag);
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.text, "Trying to save full script within engine.");
    }
    EXPECT_EQ(stream.cursor, 0);
    PlayingFlag = false;
    EXPECT_THROW(WriteEventScript(stream, script, true, PlayingFlag), Error);
    EXPECT_EQ(stream.cursor, 0);
}

TEST_F(ScriptTest, WriterRaisesInvalidPreVarForUnknownBindings) {
    PlayingFlag = true;
    // The saved-game form stores a bound token under its variable's name, so a binding that leads
    // to no name cannot be written. The LocalVariable token shows this: it asks for local 0 of a
    // script that declares no locals.
    for (ScriptToken token : {ScriptToken{static_cast<TokenKind>(17), Variant(int32_t(0))},
                              ScriptToken{TokenKind::LocalVariable, Variant(int32_t(0))},
                              ScriptToken{TokenKind::Table, Variant(int32_t(0))}}) {
        EventScript script;
        script.IsCompiled = true;
        script.Statements = {ScriptStatement{StatementKind::Expression, {token}, 0, 0}};
        ByteStream stream;
        try {
            WriteEventScript(stream, script, true, PlayingFlag);
            FAIL();
        } catch (const Error& error) {
            EXPECT_EQ(error.text, "Invalid PreVar.");
        }
    }
}

// What counts as no script: one node, or no cluster list at all; a list that
// exists but is empty keeps the variables.
TEST_F(ScriptTest, OnlyASingleNodeOrNoClusterListIsWrittenAsNoScript) {
    // A record that counts as no script is stored as one cluster with no nodes: the cluster upper
    // bound 0 is followed by the node upper bound -1. Both variable lists are empty, and 4 is the
    // byte count of a statements item that holds only its own upper bound of -1. The empty list
    // below differs in its cluster upper bound of -1 and in keeping x.
    const Bytes noScript =
        ByteBuilder().Text("").Long(100014).Text("").Text("").Long(0).Long(-1).Long(-1).Long(-1).Long(4).Long(-1).bytes();
    const Bytes emptyList = ByteBuilder()
                                .Text("")
                                .Long(100014)
                                .Text("")
                                .Text("")
                                .Long(-1)
                                .Long(0)
                                .Text("x")
                                .TaggedLong(1)
                                .Long(-1)
                                .Long(4)
                                .Long(-1)
                                .bytes();
    struct Row {
        const char* name;
        std::vector<NodeCluster> clusters;
        bool hasClusterList;
        Bytes expected;
    } rows[] = {
        {"a single node", {NodeCluster{{Node(0, 0, "_Start")}, false}}, true, noScript},
        {"no cluster list", {}, false, noScript},
        {"an empty cluster list", {}, true, emptyList},
    };
    for (const Row& row : rows) {
        EventScript script;
        script.NodeClusters = row.clusters;
        script.HasClusterList = row.hasClusterList;
        // Each row gets the same variable, so the expected bytes alone tell whether the writer
        // dropped it. The script is a record still in use, so the drop may happen only in the
        // output; the size checks after the write hold that rule.
        script.LocalVariables = {{InternSymbol(u"x"), Variant(int32_t(1)), false}};
        EXPECT_TRUE(SameBytes(Written(script, false), row.expected)) << row.name;
        // Writing leaves the record as it was.
        EXPECT_EQ(script.NodeClusters.size(), row.clusters.size()) << row.name;
        EXPECT_EQ(script.LocalVariables.size(), 1u) << row.name;
    }
}

TEST_F(ScriptTest, EmptyClusterListWithVariablesRoundTripsInTheEditor) {
    const Bytes block = ByteBuilder()
                            .Text("")
                            .Long(100014)
                            .Text("")
                            .Text("")
                            .Long(-1)
                            .Long(0)
                            .Text("n")
                            .TaggedLong(3)
                            .Long(0)
                            .Text("s")
                            .TaggedText("v")
                            .Long(4)
                            .Long(-1)
                            .bytes();
    // Two kinds of emptiness must stay apart here. If the reader did not record that a cluster
    // list exists, the writer would take the script for none at all and lose n and s. The round
    // trip at the end would then fail.
    EventScript script = ReadBlock(block, false);
    EXPECT_FALSE(script.IsCompiled);
    EXPECT_TRUE(script.NodeClusters.empty());
    ASSERT_EQ(script.LocalVariables.size(), 1u);
    ASSERT_EQ(script.StaticVariables.size(), 1u);
    EXPECT_TRUE(SameBytes(Written(script, false), block));

    // Read while playing, the graph and its list are dropped.
    PlayingFlag = true;
    EventScript playing = ReadBlock(block, false);
    EXPECT_FALSE(playing.HasClusterList);
    EXPECT_EQ(playing.LocalVariables.size(), 1u);
}

TEST_F(ScriptTest, EditorWriterReportsACompileFailureAndWritesNoStatements) {
    EventScript script = GoldenScript();
    script.Text = QStringLiteral("GOTO nowhere");
    // The failed compile does not stop the save. The block keeps the text, so what the author
    // typed can be read back and corrected, while the statements item is empty. A writer that
    // threw here would lose the edit.
    const Bytes bytes = SavedByEditor(script);
    EXPECT_TRUE(script.Statements.empty());
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_NE(hooks.errors[0].indexOf(u"nowhere"), -1);
    EXPECT_EQ(ReadBlock(bytes, false).Text, "GOTO nowhere");
}

TEST_F(ScriptTest, NodesNamingOneSubClusterGetCopies) {
    ByteBuilder b;
    b.Text("").Long(100014).Text("").Text("").Long(1);
    b.Long(1);
    // Both nodes name cluster 1. The first keeps it, and the second gets a copy appended at index
    // 2, past the clusters that were read. Appending keeps the indexes of the stored clusters
    // unchanged, so names already settled stay valid.
    for (float x : {1.0f, 2.0f}) b.Single(x).Single(0).Text("_If").Text("").Long(-1).Long(0).Long(1).Text("").Long(0);
    b.Long(0).Single(5).Single(6).Text("_Call").Text("").Long(-1).Long(0).Long(-1).Text("").Long(0);
    b.Long(-1).Long(-1).Long(4).Long(-1);
    EventScript script = ReadBlock(b.bytes(), false);
    ASSERT_EQ(script.NodeClusters.size(), 3u);
    EXPECT_EQ(script.NodeClusters[0].Nodes[0].SubCluster, 1);
    EXPECT_EQ(script.NodeClusters[0].Nodes[1].SubCluster, 2);
    ASSERT_EQ(script.NodeClusters[2].Nodes.size(), 1u);
    EXPECT_EQ(script.NodeClusters[2].Nodes[0].Path, "_Call");
    EXPECT_EQ(script.NodeClusters[2].Nodes[0].X, 5.0f);
}

// The reader's first form of giving each cluster one owner, quadratic in the
// clusters and nodes, kept here as the reference the reader must agree with.
void ReferenceOwners(std::vector<NodeCluster>& clusters) {
    size_t nodes = 0;
    for (const auto& cluster : clusters) nodes += cluster.Nodes.size();
    const auto readUpper = static_cast<int32_t>(clusters.size()) - 1;
    // Only clusters from the block are given owners; k never reaches a copy. For two nodes naming
    // cluster 1 of a two-cluster graph, k = 1 leaves the first as owner and appends cluster 2 for
    // the second. A copy of a cluster that names itself still names the source afterwards, which
    // is one way a cluster ends up shared.
    for (int32_t k = 0; k <= readUpper; ++k) {
        bool owned = false;
        // The bound is fixed before the walk, so copies appended for this k are not visited until
        // the next k. With a growing bound, a cluster naming itself would keep adding copies that
        // name it again, until the ceiling stopped the loop.
        const size_t walked = clusters.size();
        for (size_t c = 0; c < walked; ++c) {
            for (size_t n = 0; n < clusters[c].Nodes.size(); ++n) {
                if (clusters[c].Nodes[n].SubCluster != k) continue;
                if (!owned) {
                    owned = true;
                    continue;
                }
                // The copy's nodes are counted before it is made, so a graph that passes 65536
                // nodes is refused without holding them all. The reader's ceiling has to agree
                // with this one, since the random test expects it to refuse each graph refused
                // here.
                nodes += clusters[static_cast<size_t>(k)].Nodes.size();
                if (nodes > 65536 || clusters.size() > 65536) throw Error(-1, QStringLiteral("too many"));
                clusters.push_back(clusters[static_cast<size_t>(k)]);
                // The node is reached again through its indexes because push_back may have moved
                // the clusters. A reference taken before the append would dangle.
                clusters[c].Nodes[n].SubCluster = static_cast<int32_t>(clusters.size()) - 1;
            }
        }
    }
}

// A graph as one line per cluster: "text", or each node's X and sub-cluster.
std::vector<std::string> GraphLines(const std::vector<NodeCluster>& clusters) {
    // X serves as a node's label. The random test gives each node a different X and copies keep
    // it, so equal labels on two lines show clusters that came from the same source. The values
    // are whole numbers, so the cast to int loses nothing.
    std::vector<std::string> lines;
    for (const auto& cluster : clusters) {
        std::string line = cluster.ShownAsText ? "text" : "";
        for (const auto& node : cluster.Nodes)
            line += " " + std::to_string(static_cast<int>(node.X)) + "->" + std::to_string(node.SubCluster);
        lines.push_back(line);
    }
    return lines;
}

// Whether no cluster is named by more than one node.
bool OneOwnerEach(const std::vector<NodeCluster>& clusters) {
    // Names below 0 or past the end count for nothing. The range is tested before the counter is
    // touched, so a node naming a cluster that does not exist cannot index outside the vector.
    std::vector<int> namers(clusters.size(), 0);
    for (const auto& cluster : clusters)
        for (const auto& node : cluster.Nodes)
            if (node.SubCluster >= 0 && static_cast<size_t>(node.SubCluster) < clusters.size() &&
                ++namers[static_cast<size_t>(node.SubCluster)] > 1)
                return false;
    return true;
}

// A graph read back is stored again as it was read: the second save gives
// the bytes of the first.
void ExpectSettled(const EventScript& read, const std::string& where) {
    EventScript again = read;
    // Both saves use the project form, so PlayingFlag must be false here. If a read added copies
    // to a graph that already had one owner per cluster, the second save would be longer than the
    // first.
    const Bytes first = Written(again, false);
    const EventScript back = ReadBlock(first, false);
    EXPECT_TRUE(SameBytes(Written(back, false), first)) << where;
}

// Where the first form leaves every cluster one owner, the reader agrees
// with it. Where it leaves a cluster shared (a copy naming an earlier
// cluster, a cycle, a node naming a cluster the block lacks that a copy
// then filled), the reader goes on until each has one, and the graph reads
// back unchanged from then on.
TEST_F(ScriptTest, SubClusterCopiesAgreeWithTheReferenceOnRandomGraphs) {
    // The seed is fixed, and std::mt19937 gives the same sequence on each platform. Values are
    // drawn with % because the standard does not fix the results of its distributions. A failing
    // round number can therefore be run again, and the minimum counts at the end stay meaningful.
    std::mt19937 random(20240611);
    int shared = 0, refused = 0, settled = 0;
    for (int round = 0; round < 3000; ++round) {
        // Up to 10 clusters of up to 5 nodes: enough for some to pass the ceiling.
        const int count = 1 + static_cast<int>(random() % 10);
        std::vector<NodeCluster> graph(static_cast<size_t>(count));
        int id = 0;
        if (round % 250 == 0) {
            // Every cluster names the next twice: the graph doubles at each step,
            // to either side of the ceiling.
            graph.assign(size_t(13 + round / 250 % 5), NodeCluster{});
            // With s clusters of two nodes each, giving each its own owner makes 2^(s+1) - 2
            // nodes. The sizes run from 13 to 17: 15 clusters give 65534 nodes, just under the
            // ceiling of 65536, while 16 give 131070 and are refused.
            for (size_t k = 0; k < graph.size(); ++k) {
                for (int n = 0; n < 2; ++n) {
                    ScriptNode node = Node(static_cast<float>(++id), 0, "");
                    node.SubCluster = k + 1 < graph.size() ? static_cast<int32_t>(k + 1) : -1;
                    graph[k].Nodes.push_back(node);
                }
            }
        }
        for (auto& cluster : graph) {
            if (round % 250 == 0) break;
            if (random() % 6 == 0) {
                cluster.ShownAsText = true;
                continue;
            }
            cluster.Nodes.resize(random() % 6);
            for (auto& node : cluster.Nodes) {
                node.X = static_cast<float>(++id);
                // The result runs from -1 to count + 1. For 10 clusters that is -1 to 11, so
                // besides no cluster and the ten real ones a node may name 10 or 11, which the
                // block lacks. Copies are appended from index 10 on, so such a name can suddenly
                // point at one of them.
                node.SubCluster = static_cast<int32_t>(random() % static_cast<uint32_t>(count + 3)) - 1;
            }
        }
        if (graph.size() == 1 && graph[0].Nodes.size() == 1) continue;  // written as no script
        EventScript script;
        script.NodeClusters = graph;
        const Bytes block = Written(script, false);

        std::vector<NodeCluster> expected = graph;
        bool expectRefused = false;
        try {
            ReferenceOwners(expected);
        } catch (const Error&) {
            expectRefused = true;
        }
        EventScript back;
        ByteStream stream(block);
        // A refusal by the reference has to be matched by the reader. The opposite is allowed
        // further down: the reader may refuse a graph that the reference finished, because it goes
        // on copying where the reference leaves clusters shared.
        if (expectRefused) {
            ++refused;
            EXPECT_THROW(ReadEventScript(stream, back, false, testing::TestReadContext()), Error) << round;
            continue;
        }
        const std::string where = "round " + std::to_string(round);
        if (OneOwnerEach(expected)) {
            ReadEventScript(stream, back, false, testing::TestReadContext());
            // A round counts as shared only when the reference appended something. Graphs that
            // already had one owner per cluster pass the comparison as well, but say nothing about
            // copying.
            if (expected.size() > graph.size()) ++shared;
            ASSERT_EQ(GraphLines(back.NodeClusters), GraphLines(expected)) << where;
        } else {
            // Going on may pass the ceiling the first form stayed under.
            try {
                ReadEventScript(stream, back, false, testing::TestReadContext());
            } catch (const Error&) {
                continue;
            }
            ++settled;
            EXPECT_TRUE(OneOwnerEach(back.NodeClusters)) << where;
            // The read clusters keep their nodes; only the names of sub-clusters change.
            for (size_t c = 0; c < graph.size(); ++c)
                EXPECT_EQ(back.NodeClusters[c].Nodes.size(), graph[c].Nodes.size()) << where;
        }
        ExpectSettled(back, where);
    }
    // The rounds reached copies, the ceiling and graphs the first form left shared.
    EXPECT_GT(shared, 50);
    // These minimums guard the test itself. If a change to the generator or to the number of
    // rounds stopped it from producing refusals or shared graphs, the loop would still pass while
    // checking much less.
    EXPECT_GT(refused, 0);
    EXPECT_GT(settled, 1000);
}

// Graphs the first form left with a shared cluster, so that each read added
// copies: one read gives every cluster one owner and the next save stores
// the same bytes. A copy's sub-clusters are copied with it; down a cycle a
// node naming a cluster already being copied names none.
TEST_F(ScriptTest, AGraphReadBackIsStoredUnchanged) {
    auto node = [](int x, int32_t sub) {
        ScriptNode made = Node(static_cast<float>(x), 0, "_If");
        made.SubCluster = sub;
        return made;
    };
    struct GraphCase {
        const char* name;
        std::vector<NodeCluster> graph;
        std::vector<std::string> read;
    };
    // In the second case nodes 1 and 2 both name cluster 2, so node 2 gets a copy at index 3. The
    // copied node 4 names cluster 1, which already belongs to cluster 2, so it gets its own copy
    // at index 4. In the third case node 2 gets a copy of cluster 0 at index 1. Both copied nodes
    // name cluster 0 while it is being copied, so they become -1.
    const GraphCase cases[] = {
        {"sub-clusters naming each other",
         {{{node(1, 1), node(2, 1)}}, {{node(3, 2)}}, {{node(4, 1)}}},
         {" 1->1 2->3", " 3->2", " 4->4", " 3->5", " 3->7", " 4->6", " 3->-1", " 4->8", " 3->-1"}},
        {"a node naming an earlier cluster",
         {{{node(1, 2), node(2, 2)}}, {{node(3, -1)}}, {{node(4, 1)}}},
         {" 1->2 2->3", " 3->-1", " 4->1", " 4->4", " 3->-1"}},
        {"a cluster naming itself",
         {{{node(1, 0), node(2, 0)}}},
         {" 1->0 2->1", " 1->-1 2->-1"}},
        {"a node naming a cluster a copy fills",
         {{{node(1, 1), node(2, 1), node(3, 2), node(4, 9)}}, {{node(5, -1)}}},
         {" 1->1 2->2 3->-1 4->9", " 5->-1", " 5->-1"}},
    };
    // In the last case node 3 names cluster 2, which the two-cluster block lacks. The copy made
    // for node 2 lands on that index, so node 3 is set to -1; left alone, it would share the copy.
    // Node 4 names 9, an index the graph never reaches, and keeps it.
    for (const GraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        EventScript script;
        script.NodeClusters = c.graph;
        const EventScript read = ReadBlock(Written(script, false), false);
        EXPECT_EQ(GraphLines(read.NodeClusters), c.read);
        EXPECT_TRUE(OneOwnerEach(read.NodeClusters));
        ExpectSettled(read, c.name);
    }
}

// A block of 20,000 clusters, each naming the next, the last naming the
// second again: every cluster from the second on is copied once, a chain of
// copies, and the last copy's sub-cluster (the copy of the second, already
// owned) is copied down the chain until the cycle closes. Giving owners
// cluster by cluster over all nodes took seconds here.
TEST_F(ScriptTest, ManyClustersAreGivenOwnersInOnePass) {
    constexpr int32_t count = 20000;
    ByteBuilder b;
    b.Text("").Long(100014).Text("").Text("").Long(count - 1);
    for (int32_t k = 0; k < count; ++k) {
        // The last cluster points back at 1, not 0, so cluster 1 is named twice, by cluster 0 and
        // by the last one. That single second name sets off the whole chain of copies.
        const int32_t named = k + 1 < count ? k + 1 : 1;
        b.Long(0).Single(static_cast<float>(k)).Single(0).Text("").Text("").Long(-1).Long(0).Long(named).Text("").Long(0);
    }
    b.Long(-1).Long(-1).Long(4).Long(-1);
    const EventScript script = ReadBlock(b.bytes(), false);
    const auto& clusters = script.NodeClusters;
    // With a count of 5 the read clusters stand at 0 to 4, the copies of 1 to 4 at 5 to 8, and the
    // copies of 1 to 3 at 9 to 11, which makes 12, or 3 * 5 - 3. For 20000 the total is 59997,
    // still below the 65536 ceiling, so a larger count could turn this test into a refusal.
    ASSERT_EQ(clusters.size(), size_t(3 * count - 3));
    for (int32_t k = 0; k + 1 < count; ++k) EXPECT_EQ(clusters[size_t(k)].Nodes.at(0).SubCluster, k + 1) << k;
    // The last read cluster's node now names the copy of the second.
    EXPECT_EQ(clusters[count - 1].Nodes.at(0).SubCluster, count);
    // The copy of cluster k (from 1) stands at count + k - 1 and names the next copy.
    for (int32_t k = 1; k < count; ++k) {
        const ScriptNode& node = clusters[size_t(count + k - 1)].Nodes.at(0);
        EXPECT_EQ(node.X, static_cast<float>(k)) << k;
        EXPECT_EQ(node.SubCluster, count + k) << k;
    }
    // Down the last copy: the second to the last but one again, the last one
    // naming none where the cycle would close.
    for (int32_t k = 1; k + 1 < count; ++k) {
        // The second run of copies starts at 2 * count - 1, right after the first, which is why k
        // = 1 gives that index. It ends at k = count - 2, whose node would have to name the
        // cluster that closes the cycle and so names none.
        const ScriptNode& node = clusters[size_t(2 * count + k - 2)].Nodes.at(0);
        EXPECT_EQ(node.X, static_cast<float>(k)) << k;
        EXPECT_EQ(node.SubCluster, k + 2 < count ? 2 * count + k - 1 : -1) << k;
    }
    EXPECT_TRUE(OneOwnerEach(clusters));
}

// --- blocks of older versions ---

// Compiled statements of an older block are never read: these bytes would
// not read as statements.
ByteBuilder& OldStatements(ByteBuilder& b) { return b.Long(3).Byte(0xFF).Byte(0xFF).Byte(0xFF); }

TEST_F(ScriptTest, Version100000HasNoGraphNoVariablesAndKeepsConditions) {
    ByteBuilder b;
    b.Text("x").Long(100000);
    OldStatements(b);
    EventScript held;
    held.ConditionPrefix = QStringLiteral("IF a");
    held.ConditionSuffix = QStringLiteral("ENDIF");
    held.NodeClusters.resize(1);
    held.LocalVariables = {{InternSymbol(u"old"), Variant(), false}};
    EventScript script = ReadBlock(b.bytes(), false, held);
    EXPECT_EQ(RenderStatements(script.Statements),
              (std::vector<std::string>{"If@-1[id:a]->2", "Expression@0[id:x]", "EndIf@1[]"}));
    EXPECT_EQ(script.NodeClusters.size(), 1u);
    EXPECT_TRUE(script.LocalVariables.empty());
    EXPECT_TRUE(script.NeedsCompile);
    EXPECT_TRUE(script.IsCompiled);
}

TEST_F(ScriptTest, Version100001StoresOneClusterWithWholeNumberPositions) {
    ByteBuilder b;
    b.Text("x").Long(100001);
    // The leading 0 is the node upper bound of the single cluster, as no cluster count is stored
    // yet. Positions are whole numbers and are scaled by 1.5 on reading, so 10 and 20 become 15
    // and 30. The sub-cluster and tag are not in the block and come out as -1 and 0.
    b.Long(0).Long(10).Long(20).Text("_Start").Text("c").Long(-1).Long(1).Long(-1);
    OldStatements(b);
    EventScript script = ReadBlock(b.bytes(), false);
    ASSERT_EQ(script.NodeClusters.size(), 1u);
    const ScriptNode& node = script.NodeClusters[0].Nodes.at(0);
    EXPECT_EQ(node.X, 15.0f);
    EXPECT_EQ(node.Y, 30.0f);
    EXPECT_EQ(node.SecondText, "c");
    EXPECT_EQ(node.Outputs, std::vector<int32_t>{-1});
    EXPECT_EQ(node.SubCluster, -1);
    EXPECT_EQ(node.Tag, 0);
}

// Compiling a project block replaces its variables with the text's
// declarations, so the stored values show in a saved game.
TEST_F(ScriptTest, Version100003StoresVariableValuesAsText) {
    PlayingFlag = true;
    ByteBuilder b;
    b.Text("x").Long(100003).Long(-1);
    // Text that reads as a number becomes one, leading space included, so " 12.5" turns into 12.5.
    // Other text stays text, and an empty text stays an empty string instead of becoming an empty
    // variant.
    b.Long(1).Text("a").Text(" 12.5").Text("b").Text("hello");
    b.Long(0).Text("s").Text("");
    b.Byte(0).Byte(0).Integer(0).Long(4).Long(-1);
    EventScript script = ReadBlock(b.bytes(), true);
    ASSERT_EQ(script.LocalVariables.size(), 2u);
    EXPECT_EQ(SymbolName(script.LocalVariables[0].Symbol), "a");
    EXPECT_EQ(script.LocalVariables[0].Value, Variant(12.5));
    EXPECT_EQ(script.LocalVariables[1].Value, Variant(QStringLiteral("hello")));
    ASSERT_EQ(script.StaticVariables.size(), 1u);
    EXPECT_EQ(script.StaticVariables[0].Value, Variant(QString()));
    EXPECT_TRUE(script.NeedsCompile);
}

// The variable gates at their own block versions: stored from 100002, as
// tagged values from 100004.
TEST_F(ScriptTest, VariableGatesReadTheirNewFormAtTheirOwnVersion) {
    PlayingFlag = true;
    const struct {
        int32_t version;
        Variant value;
        bool needsCompile;
    } cases[] = {{100002, Variant(12.5), true}, {100004, Variant(int32_t(7)), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ByteBuilder b;
        b.Text("x").Long(c.version).Long(-1);
        b.Long(0).Text("a");
        // Each case uses the first version that has its form. Values stored as text also set
        // NeedsCompile, while tagged values carry their own type and leave it clear.
        if (c.version < 100004) {
            b.Text(" 12.5");
        } else {
            b.TaggedLong(7);
        }
        b.Long(-1);
        b.Byte(0).Byte(0).Integer(0).Long(4).Long(-1);
        EventScript script = ReadBlock(b.bytes(), true);
        ASSERT_EQ(script.LocalVariables.size(), 1u);
        EXPECT_EQ(script.LocalVariables[0].Value, c.value);
        EXPECT_EQ(script.NeedsCompile, c.needsCompile);
    }
}

TEST_F(ScriptTest, CompilingAnOldProjectBlockTakesTheTextsDeclarations) {
    ByteBuilder b;
    // The block stores a variable named "stored" with the value 7, but the text declares only n.
    // Recompiling takes the list from the text, so "stored" disappears and n starts at 0.
    b.Text(ScriptText("LOCAL n|n")).Long(100005).Long(-1);
    b.Long(0).Text("stored").TaggedLong(7).Long(-1);
    OldStatements(b);
    EventScript script = ReadBlock(b.bytes(), false);
    ASSERT_EQ(script.LocalVariables.size(), 1u);
    EXPECT_EQ(SymbolName(script.LocalVariables[0].Symbol), "n");
    EXPECT_EQ(script.LocalVariables[0].Value, Variant(int32_t(0)));
}

// Versions 100005 to 100009: cluster lists, Single positions, the scale, Tag.
struct NodeVersionCase {
    // The expected x, y and tag follow from the stored 2, 4 and 7. Versions up to 100007 scale
    // positions by 1.5, giving 3 and 6. From 100008 they are taken as stored. Tag is stored from
    // 100009 on, and earlier versions give 0.
    int32_t version;
    float x, y;
    int32_t tag;
};

class NodeVersions : public ScriptTest, public ::testing::WithParamInterface<NodeVersionCase> {};

TEST_P(NodeVersions, NodeReadsAsItsVersionStoredIt) {
    const auto [version, x, y, tag] = GetParam();
    ByteBuilder b;
    b.Text("").Long(version).Long(0).Long(0);
    // Two changes to positions fall at different versions: they become Single at 100006 but lose
    // the scaling only at 100008. Versions 100006 and 100007 therefore hold scaled Single values,
    // and the reader cannot use one check for both.
    if (version < 100006) {
        b.Long(2).Long(4);
    } else {
        b.Single(2).Single(4);
    }
    b.Text("_Start").Text("").Long(0).Text("arg").Long(0).Long(-1).Text("sub");
    if (version >= 100009) b.Long(7);
    b.Long(0).Text("v").TaggedLong(7).Long(-1);
    OldStatements(b);
    EventScript script = ReadBlock(b.bytes(), false);
    const ScriptNode& node = script.NodeClusters.at(0).Nodes.at(0);
    EXPECT_EQ(node.X, x);
    EXPECT_EQ(node.Y, y);
    EXPECT_EQ(node.Tag, tag);
    EXPECT_EQ(node.SubClusterText, "sub");
    EXPECT_EQ(node.Arguments, std::vector<QString>{QStringLiteral("arg")});
    EXPECT_FALSE(script.NeedsCompile);
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// NodeVersionCase. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const NodeVersionCase& row, std::ostream* os) { *os << row.version; }

INSTANTIATE_TEST_SUITE_P(Blocks, NodeVersions,
                         ::testing::Values(NodeVersionCase{100005, 3, 6, 0}, NodeVersionCase{100006, 3, 6, 0},
                                           NodeVersionCase{100007, 3, 6, 0}, NodeVersionCase{100008, 2, 4, 0},
                                           NodeVersionCase{100009, 2, 4, 7}),
                         [](const auto& info) { return std::to_string(info.param.version); });

TEST_F(ScriptTest, OlderSavedGamesCarryTheGraphAndStoredStatements) {
    PlayingFlag = true;
    ByteBuilder b;
    b.Text("x").Long(100007).Long(0).Long(0).Single(1).Single(1).Text("_Start").Text("").Long(-1).Long(0);
    b.Long(-1).Text("").Long(-1).Long(-1);
    b.Byte(1).Byte(0).Integer(-1);  // run state without template fields
    // The stored statement uses y while the text says x, so the result shows which one the reader
    // used. A saved game runs its stored statements, unlike an old project block, whose statements
    // are passed over and compiled from the text.
    const Bytes statements = ByteBuilder().Long(0).Long(0).Byte(0).Long(0).Byte(2).Text("y").bytes();
    b.Long(static_cast<int32_t>(statements.size())).Raw(statements);
    EventScript script = ReadBlock(b.bytes(), true);
    EXPECT_TRUE(script.NodeClusters.empty());
    EXPECT_EQ(script.IsRunning, 1);
    EXPECT_EQ(script.TemplateIndex, -1);
    EXPECT_EQ(RenderStatements(script.Statements), std::vector<std::string>{"Expression@0[id:y]"});

    ByteBuilder newer;
    // From 100008 the saved-game form has no graph: the two -1 values are the empty locals and
    // statics, directly after the version. The template fields are still absent here, so the
    // statements follow the short run state.
    newer.Text("x").Long(100008).Long(-1).Long(-1).Byte(0).Byte(0).Integer(0);
    newer.Long(static_cast<int32_t>(statements.size())).Raw(statements);
    EXPECT_EQ(RenderStatements(ReadBlock(newer.bytes(), true).Statements),
              std::vector<std::string>{"Expression@0[id:y]"});
}

TEST_F(ScriptTest, ConditionLinesByVersion) {
    // Version 100011 stores no condition lines, so the held ones stay. Version 100012 stores a
    // bare condition: a non-empty one is wrapped as "IF ..." with "ENDIF", and an empty one clears
    // both held lines. From 100013 both lines are stored whole and taken as they are.
    struct Row {
        int32_t version;
        std::vector<QString> stored;
        QString prefix, suffix;
    } rows[] = {
        {100011, {}, QStringLiteral("IF held"), QStringLiteral("ENDIF")},
        {100012, {QString()}, QString(), QString()},
        {100012, {QStringLiteral("Trigger.Toggle(1)")}, QStringLiteral("IF Trigger.Toggle(1)"), QStringLiteral("ENDIF")},
        {100013, {QStringLiteral("IF b"), QStringLiteral("ENDIF")}, QStringLiteral("IF b"), QStringLiteral("ENDIF")},
    };
    for (const auto& row : rows) {
        ByteBuilder b;
        b.Text("x").Long(row.version);
        for (const auto& text : row.stored) b.Text(text);
        b.Long(-1).Long(-1).Long(-1);
        OldStatements(b);
        EventScript held;
        held.ConditionPrefix = QStringLiteral("IF held");
        held.ConditionSuffix = QStringLiteral("ENDIF");
        EventScript script = ReadBlock(b.bytes(), false, held);
        EXPECT_EQ(script.ConditionPrefix, row.prefix) << row.version;
        EXPECT_EQ(script.ConditionSuffix, row.suffix) << row.version;
        // Older blocks are compiled again, condition lines included.
        EXPECT_EQ(script.Statements.size(), row.prefix.isEmpty() ? 1u : 3u) << row.version;
    }
}

TEST_F(ScriptTest, OldBlockThatFailsToCompileKeepsItsTextAndReports) {
    ByteBuilder b;
    // The IF has no ENDIF, so compiling again fails. The old statements are not used as a
    // fallback. The script is left without any, is marked as not compiled and keeps its text for
    // correction.
    b.Text("IF a|x").Long(100013).Text("").Text("").Long(-1).Long(-1).Long(-1);
    OldStatements(b);
    EventScript script = ReadBlock(b.bytes(), false);
    EXPECT_TRUE(script.Statements.empty());
    EXPECT_FALSE(script.IsCompiled);
    EXPECT_EQ(script.Text, "IF a|x");
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_NE(hooks.errors[0].indexOf(u"IF without"), -1);
}

// --- corrupt blocks ---

Bytes CurrentBlock(const Bytes& statements) {
    // Everything around the statements is valid and empty, and the byte count matches what is
    // passed in. A failure in a test built on this block therefore comes from the statements
    // themselves.
    ByteBuilder b;
    b.Text("").Long(100014).Text("").Text("").Long(-1).Long(-1).Long(-1);
    b.Long(static_cast<int32_t>(statements.size())).Raw(statements);
    return b.bytes();
}

TEST_F(ScriptTest, TruncatedBlockFailsAtEveryLength) {
    const Bytes whole = GoldenBlock();
    // The loop stops one byte short of the whole block, so each prefix lacks something the layout
    // needs. Only Error is accepted, which means a cut inside a text or a count must not surface
    // as some other exception.
    for (size_t length = 0; length < whole.size(); ++length) {
        EventScript script;
        ByteStream stream(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_THROW(ReadEventScript(stream, script, false, testing::TestReadContext()), Error) << length;
    }
}

TEST_F(ScriptTest, CorruptBlocksFailWithAnError) {
    // A goto may target any position from 0 up to the number of statements. With one statement, 2
    // and -1 are refused, while 1 is accepted by the test that follows. Token kind 10 is refused
    // because bound tokens are stored under their names. Statement bytes of older blocks are
    // passed over, yet their length is still checked against the data.
    struct Row {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"newer version", ByteBuilder().Text("").Long(100015).Text("").Text("").bytes()},
        {"node count beyond the data",
         ByteBuilder().Text("").Long(100014).Text("").Text("").Long(0).Long(0x7FFFFFF0).bytes()},
        {"cluster count beyond the data",
         ByteBuilder().Text("").Long(100014).Text("").Text("").Long(0x10000000).bytes()},
        {"variable count beyond the data",
         ByteBuilder().Text("").Long(100014).Text("").Text("").Long(-1).Long(0x10000000).bytes()},
        {"statement bytes beyond the data",
         ByteBuilder().Text("").Long(100014).Text("").Text("").Long(-1).Long(-1).Long(-1).Long(100).bytes()},
        {"statements shorter than their bytes", CurrentBlock(ByteBuilder().Long(-1).Long(0).bytes())},
        {"statement count beyond its bytes", CurrentBlock(ByteBuilder().Long(50000).bytes())},
        {"token count beyond its bytes", CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(0).Long(1000).bytes())},
        {"bound token kind", CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(0).Long(0).Byte(10).bytes())},
        {"statement kind", CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(8).Long(-1).bytes())},
        {"literal type", CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(0).Long(0).Byte(0).RawValue(8, 0, 0).bytes())},
        {"goto beyond the statements",
         CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(2).Long(0).Byte(0).RawLong(2).bytes())},
        {"goto before the statements",
         CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(2).Long(0).Byte(0).RawLong(-1).bytes())},
        {"goto without a target", CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(2).Long(-1).bytes())},
        {"old statement bytes beyond the data",
         ByteBuilder().Text("").Long(100013).Text("").Text("").Long(-1).Long(-1).Long(-1).Long(9).bytes()},
    };
    // Every failure names the place the reader was given.
    ReadPlace place;
    // The place is put in front of the message: file, record kind, index and quoted name, then the
    // field. The catch takes Error alone, so a huge count that ended in a failed allocation would
    // escape it and fail the test.
    place.File = QStringLiteral("Sample.qmp");
    place.Records = {{QStringLiteral("actor"), 3, QStringLiteral("Guard")}};
    place.Field = QStringLiteral("Script");
    for (const auto& row : rows) {
        EventScript script;
        ByteStream stream(row.bytes);
        stream.place = &place;
        try {
            ReadEventScript(stream, script, false, testing::TestReadContext());
            ADD_FAILURE() << row.name;
        } catch (const Error& error) {
            EXPECT_TRUE(error.text.startsWith(u"Sample.qmp: actor 3 \"Guard\": Script: "))
                << row.name << ": " << error.text.toStdString();
        }
    }
}

TEST_F(ScriptTest, GotoToTheEndOfTheStatementsIsSound) {
    // There is one statement, at position 0, so target 1 is the position just past it. Such a jump
    // ends the script, and a check that demanded a target below the count would reject valid
    // blocks.
    const Bytes bytes = CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(2).Long(0).Byte(0).RawLong(1).bytes());
    EXPECT_EQ(RenderStatements(ReadBlock(bytes, false).Statements), std::vector<std::string>{"Goto@0[L1]"});
}

TEST_F(ScriptTest, StoredJumpsWithoutTargetDropTheStatementsAndReport) {
    // The layout of these two blocks is sound, but a jump has nowhere to go: the goto's target is
    // an empty value and the If has no matching EndIf. So they are reported and lose their
    // statements, where a damaged layout would raise an error and stop the read.
    const Bytes emptyGoto = CurrentBlock(ByteBuilder().Long(0).Long(4).Byte(2).Long(0).Byte(0).RawEmpty().bytes());
    const Bytes openIf = CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(3).Long(0).Byte(2).Text("a").bytes());
    for (const Bytes& bytes : {emptyGoto, openIf}) {
        hooks.errors.clear();
        EventScript script = ReadBlock(bytes, false);
        EXPECT_TRUE(script.Statements.empty());
        EXPECT_FALSE(script.IsCompiled);
        EXPECT_EQ(hooks.errors.size(), 1u);
    }
    EXPECT_NE(hooks.errors[0].indexOf(u"line 1"), -1);
}

TEST_F(ScriptTest, SharedSubClustersCannotGrowTheGraphWithoutBound) {
    // A chain of clusters each named by two nodes doubles at every step.
    ByteBuilder b;
    // Clusters 0 to 23 hold two nodes each and the last holds none. Giving each name its own
    // cluster would need 2^25 - 2, or 33,554,430, nodes from a block of 48, so the reader has to
    // stop while copying and cannot rely on the size of the data.
    const int32_t depth = 24;
    b.Text("").Long(100014).Text("").Text("").Long(depth);
    for (int32_t k = 0; k < depth; ++k) {
        b.Long(1);
        for (int n = 0; n < 2; ++n) b.Single(0).Single(0).Text("").Text("").Long(-1).Long(0).Long(k + 1).Text("").Long(0);
    }
    b.Long(-1).Long(-1).Long(-1).Long(4).Long(-1);
    EventScript script;
    ByteStream stream(b.bytes());
    ReadPlace place;
    place.File = QStringLiteral("Sample.qmp");
    stream.place = &place;
    try {
        ReadEventScript(stream, script, false, testing::TestReadContext());
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.text, "Sample.qmp: Corrupt script block: its node graph shares too many sub-clusters.");
    }
}

// A node's outputs are bounded by the bytes read; its copies are not, so the
// outputs and arguments the copies add have a ceiling of their own.
TEST_F(ScriptTest, CopiesOfALargeNodeHaveACeiling) {
    // The number of nodes stays in the low hundreds here, so the ceiling on nodes and clusters
    // never comes into play. With 106 namers the 105 copies would add 1,050,000 outputs, which is
    // refused, while the 990,000 of 100 namers pass. The first result has 101 clusters: the two
    // read and 99 copies.
    auto block = [](int32_t namers) {
        ByteBuilder b;
        b.Text("").Long(100014).Text("").Text("").Long(1);
        b.Long(namers - 1);
        for (int32_t n = 0; n < namers; ++n)
            b.Single(0).Single(0).Text("").Text("").Long(-1).Long(0).Long(1).Text("").Long(0);
        b.Long(0).Single(0).Single(0).Text("").Text("").Long(-1).Long(10000);
        for (int32_t o = 0; o < 10000; ++o) b.Long(-1);
        b.Long(-1).Text("").Long(0);
        b.Long(-1).Long(-1).Long(4).Long(-1);
        return b.bytes();
    };
    // 100 nodes naming the large one: 99 copies, 990,000 outputs.
    EXPECT_EQ(ReadBlock(block(100), false).NodeClusters.size(), 101u);
    EventScript script;
    ByteStream stream(block(106));
    EXPECT_THROW(ReadEventScript(stream, script, false, testing::TestReadContext()), Error);
}

// A script dropped because it does not compile is reported with where it is.
TEST_F(ScriptTest, DroppedScriptsAreReportedWithTheirPlace) {
    ByteBuilder old;
    old.Text("IF a|x").Long(100013).Text("").Text("").Long(-1).Long(-1).Long(-1);
    OldStatements(old);
    const Bytes openIf = CurrentBlock(ByteBuilder().Long(0).Long(0).Byte(3).Long(0).Byte(2).Text("a").bytes());
    ReadPlace place;
    place.File = QStringLiteral("Sample.qmp");
    // This record has no name, so the message reads "zone 0" with no quotes after it, unlike the
    // named actor in the test of corrupt blocks.
    place.Records = {{QStringLiteral("zone"), 0, QString()}};
    place.Field = QStringLiteral("Triggers");
    // The two blocks lose their statements in different ways: the old one fails when its text is
    // compiled again, the current one when its stored If finds no end. Both must give exactly one
    // report with the same prefix, and neither may throw.
    for (const Bytes& bytes : {old.bytes(), openIf}) {
        hooks.errors.clear();
        EventScript script;
        ByteStream stream(bytes);
        stream.place = &place;
        ReadEventScript(stream, script, false, testing::TestReadContext());
        ASSERT_EQ(hooks.errors.size(), 1u);
        EXPECT_TRUE(hooks.errors[0].startsWith(
            u"Sample.qmp: zone 0: Triggers: A script will not run until it is corrected: "))
            << hooks.errors[0].toStdString();
    }
}

}  // namespace
}  // namespace tk::testing
