// The installed catalogue against the engine: every command it offers,
// inserted with its defaults, compiles from a one-node graph to script text
// and through the script compiler, and each name the script then reaches is
// one the dispatcher knows; every name the dispatcher knows is offered or
// left out on purpose; the control-flow nodes take their branches.

#include "editor/script/node_graph_compiler.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/node_insertion.h"
#include "editor_script/graph_test_support.h"
#include "engine/base/error.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/objects/session_commands.h"
#include "engine/script/global_commands.h"
#include "engine/script/script_library.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "script/script_world.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <map>
#include <set>

namespace tk::testing {
namespace {

const QString SystemPrefix = QStringLiteral("SYSTEM.");
const QString IndexMark = QStringLiteral("(*)");

// The reference constructors (the indexed objects of the catalogue) and the
// type of the reference each answers, as the engine's constructors make them.
const std::map<QString, ObjectType>& Constructors() {
    static const std::map<QString, ObjectType> table{
        {"Actor", ObjectType::Actor},         {"Char", ObjectType::Character},
        {"CharTeam", ObjectType::Team},       {"Vehicle", ObjectType::Vehicle},
        {"Turret", ObjectType::Turret},       {"Object", ObjectType::DynamicObject},
        {"Zone", ObjectType::Zone},           {"Door", ObjectType::Door},
        {"Light", ObjectType::Light},         {"Speaker", ObjectType::Speaker},
        {"Spawn", ObjectType::Spawn},         {"Field", ObjectType::Field},
        {"ViewField", ObjectType::ViewField}, {"Map", ObjectType::Map},
        {"Interface", ObjectType::Map},       {"Item", ObjectType::Item},
        {"Magic", ObjectType::Item},          {"Effect", ObjectType::Effect},
        {"Equipment", ObjectType::EquipmentArea}, {"Stat", ObjectType::Statistic},
        {"Input", ObjectType::Input},         {"Main.Member", ObjectType::PartyMember},
    };
    return table;
}

// One name a script reached: without an object (a global command) or on an
// object of a type.
struct Reached {
    QString name;
    ObjectType object;
};

// The script library of the dispatch checks: it answers every call, the
// constructors with a reference of their type, and records what was reached.
class ReachRecorder : public NullScriptLibrary {
public:
    void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>&, int32_t,
                              ScriptValue& result, bool, const Variant&) override {
        reached.push_back({SymbolName(symbol), object.ObjectType});
        result = ScriptValue{ObjectType::Value, Variant(int32_t(0)), 0};
    }
    void AccessGlobalCommand(int32_t symbol, ScriptValue&, std::vector<ScriptValue>&, int32_t, ScriptValue& result,
                             bool, const Variant&, bool) override {
        const QString& name = SymbolName(symbol);
        reached.push_back({name, ObjectType::Value});
        const auto constructor = Constructors().find(name);
        result = constructor != Constructors().end() ? ScriptValue{constructor->second, Variant(int32_t(0)), 0}
                                                     : ScriptValue{ObjectType::Value, Variant(int32_t(0)), 0};
    }

    std::vector<Reached> reached;
};

// Where the dispatcher's look-up chain answers a name: a registered command,
// an old name of one, the names it answers itself (Main.Name, and
// Screen.<name> as the camera view's property), or an object's property table.
bool DispatcherAnswers(const Reached& reached) {
    const int32_t symbol = Symbols.Find(reached.name);
    if (reached.object == ObjectType::Value) {
        if (symbol >= 0 && GlobalCommandHandler(symbol) != nullptr) return true;
        if (symbol >= 0 && CurrentCommandName(symbol) >= 0) return true;
        if (reached.name == u"Main.Name") return true;
        if (reached.name.startsWith(u"Screen."))
            return DispatcherAnswers({reached.name.mid(7), ObjectType::ViewField});
        return false;
    }
    return symbol >= 0 && ObjectPropertyHandler(reached.object, symbol) != nullptr;
}

// The type by the constructor that makes it.
QString TypeName(ObjectType type) {
    for (const auto& [name, made] : Constructors())
        if (made == type) return name;
    return QString::number(static_cast<int32_t>(type));
}

QString Describe(const Reached& reached) {
    return reached.object == ObjectType::Value ? QStringLiteral("command ") + reached.name
                                               : reached.name + QStringLiteral(" of ") + TypeName(reached.object);
}

// The argument types of a command's slots: the indexed object's in its
// path first, then its own (as a new node is given its defaults).
QStringList SlotTypes(const colObjectModel& model, const clsObjectModelNode& command) {
    QString pairs = command.Arguments;
    const qsizetype mark = command.Path.indexOf(IndexMark);
    if (mark >= 0) {
        const clsObjectModelNode* object = model.Item(command.Path.left(mark + IndexMark.size()));
        if (object != nullptr && command.Path.size() > mark + IndexMark.size()) pairs = object->Arguments + u' ' + pairs;
    }
    QStringList types;
    const QStringList words = pairs.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < words.size(); i += 2) types << words[i];
    return types;
}

// A value the node editor would store for a type whose default is the empty
// text (it refuses to close on an empty pick): the none entry that heads an
// X variant's list, the first entry of a fixed list, one movement, and for
// the lists of the project's names a quoted Scripting ID.
QString SampleValue(const QString& type) {
    static const std::map<QString, QString> fixedFirst{
        {"ENUM:VEHICLEMOVING", "1"},           {"ENUM:VEHICLETURNING", "-1"}, {"ENUM:VEHICLERISING", "1"},
        {"ENUM:VEHICLETYPE", "\"Land\""},     {"ENUM:ITEMUSAGE", "\"continuous\""},
        {"COMPLEXFLAG:CHARMOVE", "1"},
    };
    if (const auto fixed = fixedFirst.find(type); fixed != fixedFirst.end()) return fixed->second;
    if (type.startsWith(u"ENUM:") && type.endsWith(u'X')) return QStringLiteral("\"\"");
    return QStringLiteral("\"Sample\"");
}

// Replaces each empty argument by its type's sample; false when none was.
bool UseSampleValues(const colObjectModel& model, const clsObjectModelNode& command, ScriptNode& node) {
    bool sampled = false;
    const QStringList types = SlotTypes(model, command);
    for (size_t slot = 0; slot < node.Arguments.size() && slot < size_t(types.size()); ++slot) {
        if (!node.Arguments[slot].isEmpty()) continue;
        node.Arguments[slot] = SampleValue(types[qsizetype(slot)]);
        sampled = true;
    }
    return sampled;
}

// A property read as the value picker writes it: the path with its indices
// filled from the node's first arguments.
QString PropertyRead(const ScriptNode& node) {
    QString text = node.Path;
    size_t value = 0;
    for (qsizetype at = text.indexOf(IndexMark); at >= 0 && value < node.Arguments.size();
         at = text.indexOf(IndexMark, at)) {
        const QString filled = u'(' + node.Arguments[value++] + u')';
        text.replace(at, IndexMark.size(), filled);
        at += filled.size();
    }
    return text;
}

class InstalledCatalogueTest : public ScriptWorldTest {
protected:
    void SetUp() override {
        ScriptWorldTest::SetUp();
        InitializeCommandLibraries();
        InitializeObjectProperties();
        ObjectModelSources sources;
        sources.folder = QStringLiteral(TK_SHARE_FOLDER);
        sources.customEvents = &noCustomEvents;
        ObjectModelLoad load = BuildObjectModel(sources);
        ASSERT_TRUE(load.messages.empty()) << load.messages.front().text.toStdString();
        model = std::move(load.model);
        ASSERT_GT(model->count(), 1000);
    }

    // The commands the insert list and the value picker offer: methods,
    // functions and properties.
    std::vector<const clsObjectModelNode*> Commands() const {
        std::vector<const clsObjectModelNode*> commands;
        for (const clsObjectModelNode& node : *model)
            if (node.Style != ObjectModelStyle::Object) commands.push_back(&node);
        return commands;
    }

    bool IsContainer(const QString& path) const {
        const clsObjectModelNode* command = model->Item(path);
        return command != nullptr && command->Container;
    }

    // The graph _Start -> node. An exit node stands in an infinite loop; a
    // loop's body is an exit node, so that a loop whose condition holds for
    // ever ends; the sub node's body is empty, as when inserted.
    EventScript OneNodeGraph(ScriptNode node) const {
        EventScript graph;
        if (node.Path == u"_ExitLoop") node = test::MakeNode(QStringLiteral("_InfiniteLoop"));
        std::vector<ScriptNode> body;
        if (IsContainer(node.Path)) {
            node.SubCluster = 1;
            if (node.Path != u"_SubNode") body.push_back(test::MakeNode(QStringLiteral("_ExitLoop")));
        }
        graph.NodeClusters.resize(node.SubCluster < 0 ? 1 : 2);
        graph.NodeClusters[0].Nodes = {test::MakeNode(QStringLiteral("_Start"), {}, {1}), std::move(node)};
        if (graph.NodeClusters.size() > 1) graph.NodeClusters[1].Nodes = std::move(body);
        return graph;
    }

    // The graph's text as the window stores it, compiled and linked into
    // system script 5; the error text, empty when both compiles pass.
    QString Load(EventScript graph) {
        hooks.messages.clear();
        NodeGraphCompiler compiler(graph, *model, noCustomEvents);
        EventScript& script = GlobalScripts[5];
        script = EventScript{};
        try {
            script.Text = test::AsStoredByTextView(compiler.CompileCluster(0));
            if (!hooks.messages.empty()) return hooks.messages.front().text;
            CompileEventScript(script);
        } catch (const Error& error) {
            return error.text + QStringLiteral("\n") + script.Text;
        }
        script.IsCompiled = !script.Statements.empty();
        LinkEventScript(script, true);
        return QString();
    }

    std::vector<Reached> RunRecorded() {
        ReachRecorder recorder;
        InstallPort(&EnginePorts::library, &recorder);
        hooks.errors.clear();
        RunEventScript(ScriptOwnerKind::System, 5, 0, -1, -1, NoRelated, true, false);
        InstallPort(&EnginePorts::library, &library);
        return recorder.reached;
    }

    // One graph compiled, linked and run: the error (of the node-graph
    // compiler, the script compiler or the run), else what it reached.
    struct Attempt {
        QString error;
        std::vector<Reached> reached;
        QString text;
    };
    Attempt Try(const ScriptNode& node) {
        Attempt attempt;
        attempt.error = Load(OneNodeGraph(node));
        attempt.text = GlobalScripts[5].Text;
        if (!attempt.error.isEmpty()) return attempt;
        attempt.reached = RunRecorded();
        if (!FirstErrorLine().isEmpty()) attempt.error = QStringLiteral("it runs into ") + FirstErrorLine();
        return attempt;
    }

    // The command inserted with its defaults; where that does not compile or
    // run, with its empty arguments given samples.
    std::pair<ScriptNode, Attempt> TryInserted(const clsObjectModelNode& command) {
        ScriptNode node = NewInsertedNode(*model, command, 0);
        Attempt attempt = Try(node);
        if (attempt.error.isEmpty()) return {node, attempt};
        if (!UseSampleValues(*model, command, node)) return {node, attempt};
        return {node, Try(node)};
    }

    // A failure naming the path when the attempt failed or reached a name
    // the dispatcher does not know, or (for a command) missed its own name.
    void Check(const clsObjectModelNode& command, const Attempt& attempt, const char* form) {
        const std::string path = command.Path.toStdString();
        if (!attempt.error.isEmpty()) {
            ADD_FAILURE() << path << " (" << form << "): " << attempt.error.toStdString() << "\n"
                          << attempt.text.toStdString();
            return;
        }
        bool ownName = command.id.startsWith(u'_');
        for (const Reached& reached : attempt.reached) {
            ownName = ownName || reached.name == command.id || reached.name.endsWith(u'.' + command.id);
            if (!DispatcherAnswers(reached))
                ADD_FAILURE() << path << " (" << form << ") reaches " << Describe(reached).toStdString()
                              << ", which the dispatcher does not know:\n" << attempt.text.toStdString();
        }
        EXPECT_TRUE(ownName) << path << " (" << form << ") never reaches " << command.id.toStdString() << ":\n"
                             << attempt.text.toStdString();
    }

    std::vector<CustomEvent> noCustomEvents;
    std::unique_ptr<colObjectModel> model;
};

TEST_F(InstalledCatalogueTest, EveryCommandCompilesWithItsDefaultsAndReachesTheDispatcher) {
    for (const clsObjectModelNode* command : Commands()) {
        const auto [node, attempt] = TryInserted(*command);
        Check(*command, attempt, command->Style == ObjectModelStyle::Property ? "set" : "call");
        if (command->Style != ObjectModelStyle::Property || !attempt.error.isEmpty()) continue;
        Check(*command, Try(test::MakeNode(QStringLiteral("_IfBool"), {PropertyRead(node)}, {-1, -1})), "read");
    }
}

// The types with a property table of their own; the actor kinds share the
// Actor table and an interface's names are the Map table's.
constexpr ObjectType TableTypes[] = {
    ObjectType::Actor,  ObjectType::Map,   ObjectType::PartyMember, ObjectType::Door,          ObjectType::Light,
    ObjectType::Zone,   ObjectType::Spawn, ObjectType::Item,        ObjectType::Effect,        ObjectType::Field,
    ObjectType::EquipmentArea, ObjectType::Statistic, ObjectType::Input, ObjectType::Speaker, ObjectType::ViewField,
};

ObjectType TableOf(ObjectType type) {
    switch (type) {
        case ObjectType::Character:
        case ObjectType::Team:
        case ObjectType::Vehicle:
        case ObjectType::Turret:
        case ObjectType::DynamicObject: return ObjectType::Actor;
        default: return type;
    }
}

// Names the dispatcher answers that the catalogue leaves out on purpose, each
// with its reason. A type of Value is a global command.
struct Omission {
    ObjectType table;
    const char* name;
    const char* reason;
};
const Omission Omissions[] = {
    // One spelling per command: the old names the dispatcher still answers.
    {ObjectType::Value, "Random", "old name of Math.Random"},
    {ObjectType::Value, "DeviateP", "old name of Math.DeviateP"},
    {ObjectType::Value, "Command", "old name of Zone"},
    {ObjectType::Value, "Geography.Distance", "old name of Geometry.Distance"},
    {ObjectType::Value, "Geography.Direction", "old name of Geometry.Direction"},
    {ObjectType::Value, "CallByName", "old name of Structure.CallByName"},
    {ObjectType::Value, "Main.Name", "old form of Main.Member(*).Name"},
    // Their current names, Cursor.Effect, X and Y, are no command either:
    // they end in the unknown-identifier error.
    {ObjectType::Value, "Main.Cursor", "old name of Cursor.Effect, which nothing answers"},
    {ObjectType::Value, "Main.CursorX", "old name of Cursor.X, which nothing answers"},
    {ObjectType::Value, "Main.CursorY", "old name of Cursor.Y, which nothing answers"},
};
// Not in the engine and so in no table: the database and file-system
// commands (no confinement keeps a shipped game's scripts from reaching SQL
// or files); the catalogue offers no path below them and no database list.
const char* const Unimplemented[] = {"SYSTEM.Database", "SYSTEM.FileSystem"};
const QString DatabaseList = QStringLiteral("ENUM:DATABASE");

TEST_F(InstalledCatalogueTest, EveryNameTheDispatcherKnowsIsOfferedOrLeftOutOnPurpose) {
    // What the catalogue offers: global names, and member names per table.
    QSet<QString> globals;
    std::map<ObjectType, QSet<QString>> members;
    for (const clsObjectModelNode& node : *model) {
        const QString path = node.Path.mid(SystemPrefix.size());
        const qsizetype mark = path.lastIndexOf(IndexMark, path.endsWith(IndexMark) ? -IndexMark.size() - 1 : -1);
        if (node.Style == ObjectModelStyle::Object) {
            // An indexed object is its constructor.
            if (path.endsWith(IndexMark) && mark < 0) globals.insert(path.chopped(IndexMark.size()));
            continue;
        }
        if (mark < 0) {
            globals.insert(path);
            continue;
        }
        const auto constructor = Constructors().find(path.left(mark));
        if (constructor != Constructors().end()) members[TableOf(constructor->second)].insert(node.id);
    }
    // The constructors the forward check follows are the engine's.
    for (const auto& [name, type] : Constructors())
        EXPECT_NE(GlobalCommandHandler(InternSymbol(name)), nullptr) << name.toStdString();
    std::set<std::pair<ObjectType, QString>> omitted;
    for (const Omission& omission : Omissions) omitted.insert({omission.table, QString::fromUtf8(omission.name)});

    for (int32_t symbol = 1; symbol < Symbols.Count(); ++symbol) {
        const QString& name = SymbolName(symbol);
        const bool command = GlobalCommandHandler(symbol) != nullptr || CurrentCommandName(symbol) >= 0;
        if (command && !globals.contains(name)) {
            EXPECT_TRUE(omitted.count({ObjectType::Value, name})) << "command " << name.toStdString() << " is not offered";
        }
        for (ObjectType table : TableTypes) {
            if (ObjectPropertyHandler(table, symbol) == nullptr || members[table].contains(name)) continue;
            EXPECT_TRUE(omitted.count({table, name}))
                << "property " << Describe({name, table}).toStdString() << " is not offered";
        }
    }
    for (const clsObjectModelNode& node : *model) {
        for (const char* root : Unimplemented)
            EXPECT_FALSE(node.Path.startsWith(QString::fromUtf8(root), Qt::CaseInsensitive)) << node.Path.toStdString();
        EXPECT_FALSE(node.Arguments.split(u' ').contains(DatabaseList)) << node.Path.toStdString();
    }
    // Every omission is a name the dispatcher answers and the catalogue leaves out.
    for (const Omission& omission : Omissions) {
        const QString name = QString::fromUtf8(omission.name);
        const Reached reached{name, omission.table};
        EXPECT_TRUE(DispatcherAnswers(reached)) << Describe(reached).toStdString() << " is answered by nothing";
        EXPECT_FALSE(omission.table == ObjectType::Value ? globals.contains(name) : members[omission.table].contains(name))
            << Describe(reached).toStdString() << " is offered after all, though left out as " << omission.reason;
    }
}

// The stub commands of the control-flow runs: the script world's (Log
// records its value), the random draws answering the values set, the map's
// actors two names, and the collection commands the dispatcher's own.
class ControlFlowLibrary : public FakeScriptLibrary {
public:
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override {
        const QString& name = SymbolName(symbol);
        if (name == u"Math.Random" || name == u"Math.RandomWeights") {
            QStringList texts;
            for (int32_t i = 0; i <= lastArgument; ++i) texts << ValueText(arguments[size_t(i)].Value);
            draws.push_back(name + u'(' + texts.join(u", ") + u')');
            result = ScriptValue{ObjectType::Value, Variant(draw), 0};
        } else if (name == u"Map") {
            result = ScriptValue{ObjectType::Map, Variant(int32_t(TownMap)), 0};
        } else if (name.startsWith(u"Collection.")) {
            tk::AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue, discardResult);
        } else {
            FakeScriptLibrary::AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue,
                                                   discardResult);
        }
    }
    void AccessObjectProperty(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                              int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue) override {
        if (object.ObjectType == ObjectType::Map && SymbolName(symbol) == u"Actors") {
            result = ScriptValue{ObjectType::Value,
                                 Variant(std::vector<Variant>{Variant(QStringLiteral("Guard")), Variant(QStringLiteral("Cook"))}),
                                 0};
            return;
        }
        FakeScriptLibrary::AccessObjectProperty(symbol, object, arguments, lastArgument, result, isSet, newValue);
    }

    int32_t draw = 0;
    std::vector<QString> draws;
};

using Log = std::vector<QString>;

// The control-flow nodes as the insert list makes them, in graphs whose
// other nodes log, run in the executor.
class CatalogueControlFlowTest : public InstalledCatalogueTest {
protected:
    void SetUp() override {
        InstalledCatalogueTest::SetUp();
        // The one stub command the graphs add to the catalogue.
        model->Add(QStringLiteral("SYSTEM.Log"), QStringLiteral("Log"), ObjectModelStyle::Method,
                   QStringLiteral("Value VARIANT"), 1);
        InstallPort(&EnginePorts::library, &flow);
    }

    // The built-in node with its defaults, the arguments given replacing
    // the first ones, and the exits given (none given: those it is inserted
    // with).
    ScriptNode Node(const char* path, std::vector<QString> arguments, std::vector<int32_t> outputs) const {
        const clsObjectModelNode* command = model->Item(QString::fromUtf8(path));
        EXPECT_NE(command, nullptr) << path;
        ScriptNode node = command ? NewInsertedNode(*model, *command, 0) : ScriptNode{};
        for (size_t i = 0; i < arguments.size() && i < node.Arguments.size(); ++i) node.Arguments[i] = arguments[i];
        if (!outputs.empty()) node.Outputs = std::move(outputs);
        return node;
    }

    // _Start, then the node, whose exits lead to Log nodes of the texts; a
    // container's body is the cluster of the nodes given.
    void LoadGate(ScriptNode node, std::vector<const char*> exits, std::vector<ScriptNode> body = {}) {
        EventScript graph;
        graph.NodeClusters.resize(body.empty() ? 1 : 2);
        std::vector<ScriptNode>& main = graph.NodeClusters[0].Nodes;
        main.push_back(test::MakeNode(QStringLiteral("_Start"), {}, {1}));
        if (!body.empty()) node.SubCluster = 1;
        main.push_back(std::move(node));
        for (const char* text : exits) main.push_back(test::LogNode(QString::fromUtf8(text)));
        if (!body.empty()) graph.NodeClusters[1].Nodes = std::move(body);
        ASSERT_EQ(Load(std::move(graph)), QString());
    }

    Log Run(int32_t draw = 0) {
        flow.log.clear();
        flow.draw = draw;
        RunEventScript(ScriptOwnerKind::System, 5, 0, -1, -1, NoRelated, true, false);
        EXPECT_EQ(FirstErrorLine(), QString()) << GlobalScripts[5].Text.toStdString();
        return flow.log;
    }

    void SetGold(int32_t value) { GlobalVariables[0].Value = Variant(value); }

    static ScriptNode LogGold() { return test::MakeNode(QStringLiteral("Log"), {QStringLiteral("Gold")}); }

    ControlFlowLibrary flow;
};

TEST_F(CatalogueControlFlowTest, GatesTakeTheirExits) {
    LoadGate(Node("_GateOnce", {}, {2, 3}), {"first", "later"});
    EXPECT_EQ(Run(), (Log{"first"}));
    EXPECT_EQ(Run(), (Log{"later"}));
    EXPECT_EQ(Run(), (Log{"later"}));

    // Its default opens the gate once.
    LoadGate(Node("_GateTimes", {}, {2, 3}), {"open", "closed"});
    EXPECT_EQ(Run(), (Log{"open"}));
    EXPECT_EQ(Run(), (Log{"closed"}));
    LoadGate(Node("_GateTimes", {"2"}, {2, 3}), {"open", "closed"});
    EXPECT_EQ(Run(), (Log{"open"}));
    EXPECT_EQ(Run(), (Log{"open"}));
    EXPECT_EQ(Run(), (Log{"closed"}));

    // Its default chance is 50 in 100.
    LoadGate(Node("_GateChance", {}, {2, 3}), {"taken", "not taken"});
    EXPECT_EQ(Run(50), (Log{"taken"}));
    EXPECT_EQ(Run(51), (Log{"not taken"}));
    EXPECT_EQ(flow.draws, (Log{"Math.Random(1, 100)", "Math.Random(1, 100)"}));
}

TEST_F(CatalogueControlFlowTest, RandomGatesTakeTheExitDrawn) {
    LoadGate(Node("_GateRandom", {"3"}, {2, 3, 4}), {"a", "b", "c"});
    EXPECT_EQ(Run(0), (Log{"a"}));
    EXPECT_EQ(Run(2), (Log{"c"}));
    EXPECT_EQ(flow.draws, (Log{"Math.Random(0, 2)", "Math.Random(0, 2)"}));

    // One weight per exit; the draw counts the exits from 1.
    flow.draws.clear();
    LoadGate(Node("_GateRandomWeights", {"5", "1", "4"}, {2, 3, 4}), {"a", "b", "c"});
    EXPECT_EQ(Run(1), (Log{"a"}));
    EXPECT_EQ(Run(3), (Log{"c"}));
    EXPECT_EQ(flow.draws, (Log{"Math.RandomWeights(5, 1, 4)", "Math.RandomWeights(5, 1, 4)"}));
}

TEST_F(CatalogueControlFlowTest, RangeTestTakesBelowWithinOrAbove) {
    ScriptNode range = Node("_IfRange", {"Gold", "1", "5"}, {});
    // Inserted with its three exits.
    ASSERT_EQ(range.Outputs.size(), 3u);
    range.Outputs = {2, 3, 4};
    LoadGate(std::move(range), {"below", "within", "above"});
    const std::pair<int32_t, const char*> cases[] = {{0, "below"}, {1, "within"}, {5, "within"}, {6, "above"}};
    for (const auto& [gold, branch] : cases) {
        SetGold(gold);
        EXPECT_EQ(Run(), (Log{branch})) << gold;
    }
}

TEST_F(CatalogueControlFlowTest, LoopsRunTheirBodyTheTimesExpected) {
    // The default step counts by one.
    LoadGate(Node("_ForLoop", {"Gold", "2", "4"}, {2}), {"after"}, {LogGold()});
    EXPECT_EQ(Run(), (Log{"2", "3", "4", "after"}));

    LoadGate(Node("_RepeatLoop", {}, {2}), {"after"}, {test::LogNode(QStringLiteral("r"))});
    EXPECT_EQ(Run(), (Log{"r", "after"}));
    LoadGate(Node("_RepeatLoop", {"3"}, {2}), {"after"}, {test::LogNode(QStringLiteral("r"))});
    EXPECT_EQ(Run(), (Log{"r", "r", "r", "after"}));

    const ScriptNode addOne = Node("_SetVariable", {"Gold", "1", "+", "0"}, {1});
    const auto counting = [&](const char* type, const char* condition) {
        LoadGate(Node(type, {condition}, {2}), {"after"}, {addOne, LogGold()});
        SetGold(0);
        return Run();
    };
    EXPECT_EQ(counting("_WhileLoop", "Gold < 3"), (Log{"1", "2", "3", "after"}));
    EXPECT_EQ(counting("_UntilLoop", "Gold = 2"), (Log{"1", "2", "after"}));

    ScriptNode spin = Node("_GateTimes", {"3"}, {1, 2});
    LoadGate(Node("_InfiniteLoop", {}, {2}), {"out"},
             {std::move(spin), test::LogNode(QStringLiteral("spin")), Node("_ExitLoop", {}, {})});
    EXPECT_EQ(Run(), (Log{"spin", "spin", "spin", "out"}));
}

TEST_F(CatalogueControlFlowTest, CollectionAndActorLoopsVisitEveryElement) {
    LoadGate(Node("_CollectionLoop", {"Gold", "Bag"}, {2}), {"after"}, {LogGold()});
    EXPECT_EQ(Run(), (Log{"1", "2", "3", "after"}));
    LoadGate(Node("_CollectionLoop", {"Gold", "Bag", "1"}, {2}), {"after"}, {LogGold()});
    EXPECT_EQ(Run(), (Log{"3", "2", "1", "after"}));

    LoadGate(Node("_ActorLoop", {"Gold"}, {2}), {"after"}, {LogGold()});
    EXPECT_EQ(Run(), (Log{"Guard", "Cook", "after"}));
}

}  // namespace
}  // namespace tk::testing
