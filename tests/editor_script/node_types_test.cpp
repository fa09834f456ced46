/*
 * Checks the script text that each built-in node type produces. Each table row describes one node,
 * which SingleNodeScript places behind a start node, with a Log node on every exit marked as
 * linked and a text body for containers. The main test compiles each row, compares the result with
 * its golden text, passes it through the script compiler and finally makes sure that no type name
 * lacks a row. Smaller tests cover the case of type names and the number of exits of a random
 * gate.
 */
#include "editor/script/node_graph_compiler.h"

#include "editor/script/node_types.h"
#include "editor_script/catalogue_test_support.h"
#include "editor_script/graph_test_support.h"
#include "engine/language/statement_compiler.h"
#include "support/script_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace tk::test {
namespace {

// One node of a built-in type behind "_Start"; exit k, when marked "x" in
// exits, leads to Log("k"). A container's body is a cluster shown as text
// that holds Log("body").
struct TypeCase {
    const char* path;
    // Arguments are the text as typed into the node, so a string value brings its own quotes, as
    // in "\"Potion\"".
    std::vector<const char*> arguments;
    // May be shorter than the number of exits the type has; exits beyond its end count as
    // unlinked.
    const char* exits;
    // Written with \n and converted by Golden before the comparison. Numbers in it such as g2 and
    // _G0 depend on the node standing directly behind the start node.
    const char* golden;
};

// These types get cluster 1 as their body in SingleNodeScript. A container missing from the set
// would be compiled without a body cluster, which the compiler refuses for a loop.
const std::set<QString> containers = {"_SubNode", "_ForLoop", "_RepeatLoop", "_WhileLoop", "_UntilLoop",
                                      "_InfiniteLoop", "_CollectionLoop", "_ActorLoop"};

// Node 0 is the start, node 1 the node under test, and the Log nodes follow from 2 on. For "x-x"
// the exits become 2, -1 and 3, and the nodes log "0" and "2": the logged number is the exit, not
// the node.
EventScript SingleNodeScript(const TypeCase& c) {
    EventScript script;
    script.NodeClusters.resize(1);
    std::vector<ScriptNode>& nodes = script.NodeClusters[0].Nodes;
    nodes.push_back(MakeNode(QStringLiteral("_Start"), {}, {1}));
    std::vector<QString> arguments;
    for (const char* a : c.arguments) arguments.push_back(QString::fromUtf8(a));
    nodes.push_back(MakeNode(QString::fromUtf8(c.path), arguments));
    const QString exits = QString::fromUtf8(c.exits);
    for (qsizetype k = 0; k < exits.size(); ++k) {
        if (exits[k] != u'x') {
            // An unlinked exit still needs its entry, or the exits after it would move up by one.
            nodes[1].Outputs.push_back(-1);
            continue;
        }
        // Taken before the Log node is appended, the size is the index that node is about to get.
        nodes[1].Outputs.push_back(static_cast<int32_t>(nodes.size()));
        nodes.push_back(LogNode(QString::number(k)));
    }
    if (containers.count(nodes[1].Path) != 0) {
        nodes[1].SubCluster = 1;
        // The body is read from this text, since cluster 1 is shown as text and holds no nodes.
        nodes[1].SubClusterText = QStringLiteral("Log(\"body\")\r\n");
        // Comes after the last use of nodes, because adding a cluster may move the first one and
        // leave that reference dangling.
        script.NodeClusters.emplace_back().ShownAsText = true;
    }
    return script;
}

// Where a type ends in an ELSE, an unlinked exit before it keeps an empty arm: in the _IfCase row
// "x-x", a value of 2 must do nothing, and without its arm it would fall into ELSE. Types without
// an ELSE drop such arms, as _GateRandom "--x" does. _IfRange copies its value and both bounds to
// temporaries, so each is evaluated once. Gates that count use STATIC and the others LOCAL.
// Choices in a message box count from 0, weighted random results from 1. Loop labels are g2 at the
// head and g1999, from body cluster 1, behind the loop.
const TypeCase typeCases[] = {
    {"_Start", {}, "x", "Log(\"0\")\n"},
    {"_If", {"A", "<>", "B"}, "xx", "IF A <> B\n    Log(\"0\")\nELSE\n    Log(\"1\")\nENDIF\n"},
    {"_If", {"\"abc\"", "Contains", "\"x\":\"b\""}, "xx",
     "IF Text.Contains(\"abc\", \"b\")\n    Log(\"0\")\nELSE\n    Log(\"1\")\nENDIF\n"},
    {"_IfBool", {"Flag"}, "x-", "IF Flag\n    Log(\"0\")\nELSE\nENDIF\n"},
    {"_IfSwitch", {"Lamp"}, "-x", "IF Lamp\nELSE\n    Log(\"1\")\nENDIF\n"},
    {"_IfControl", {"\"Up\", \"Fire\""}, "", "IF Main.Control(\"Up\") And Main.Control(\"Fire\")\nELSE\nENDIF\n"},
    {"_IfDifference", {"A", "B", "2"}, "", "IF Math.Abs((A) - (B)) <= (2)\nELSE\nENDIF\n"},
    {"_IfDirection", {"A", "B", "C"}, "", "IF Geometry.IfDirection(A, B, C)\nELSE\nENDIF\n"},
    {"_IfCollection", {"Bag", " 2"}, "", "IF Collection.Find(Bag, 2)\nELSE\nENDIF\n"},
    {"_IfCollectionCount", {"Bag", "3"}, "", "IF Collection.Count(Bag) = 3\nELSE\nENDIF\n"},
    {"_IfItem", {"\"Potion\"", "2"}, "", "IF Char(\"main\").ItemCount(\"Potion\") >= 2\nELSE\nENDIF\n"},
    {"_IfItem", {"\"Potion\""}, "", "IF Char(\"main\").ItemCount(\"Potion\")\nELSE\nENDIF\n"},
    {"_IfItemUsage", {"\"Potion\"", "1", "2"}, "", "IF Item(\"Potion\").Usage(1, 2)\nELSE\nENDIF\n"},
    {"_IfMagicUsage", {"\"Fire\"", "1"}, "", "IF Magic(\"Fire\").Usage(1)\nELSE\nENDIF\n"},
    {"_IfEquip", {"\"main\"", "\"Hand\"", "\"Sword\""}, "",
     "IF Char(\"main\").Equipment(\"Hand\") = \"Sword\"\nELSE\nENDIF\n"},
    {"_IfActorEquip", {"\"Guard\"", "\"Hand\"", "\"Sword\""}, "",
     "IF Actor(\"Guard\").Equipment(\"Hand\") = \"Sword\"\nELSE\nENDIF\n"},
    {"_IfSaveExists", {"1"}, "", "IF Main.SaveExists(1)\nELSE\nENDIF\n"},
    {"_IfActorCollision", {"\"Guard\"", "1", "2"}, "", "IF Actor(\"Guard\").Collision(1, 2)\nELSE\nENDIF\n"},
    {"_IfLineCollision", {"\"Town\"", "1", "2", "3", "4"}, "",
     "IF Map(\"Town\").LineCollision(1, 2, 3, 4)\nELSE\nENDIF\n"},
    {"_CharGoto2", {"\"main\"", "5", "6"}, "", "IF Char(\"main\").Goto2(5, 6)\nELSE\nENDIF\n"},
    {"_ActorGoto", {"\"Guard\"", "5"}, "", "IF Actor(\"Guard\").Goto2(5)\nELSE\nENDIF\n"},
    {"_IfCase", {"X", "1", "2"}, "x-x",
     "LOCAL _G0\nSET _G0 = X\nIF _G0 = 1\n    Log(\"0\")\nELSEIF _G0 = 2\nELSE\n    Log(\"2\")\nENDIF\n"},
    {"_IfActorTemplate", {"\"Guard\"", "\"Knight\", \"Archer\""}, "xxx",
     "IF Actor(\"Guard\").IsA(\"Knight\")\n    Log(\"0\")\nELSEIF Actor(\"Guard\").IsA(\"Archer\")\n    Log(\"1\")\n"
     "ELSE\n    Log(\"2\")\nENDIF\n"},
    {"_IfMultiControl", {"\"Up\", \"Down\""}, "x-x",
     "IF Main.Control(\"Up\")\n    Log(\"0\")\nELSEIF Main.Control(\"Down\")\nELSE\n    Log(\"2\")\nENDIF\n"},
    {"_IfRange", {"X", "1", "5"}, "xxx",
     "LOCAL _G0\nSET _G0 = X\nLOCAL _G1\nSET _G1 = 1\nLOCAL _G2\nSET _G2 = 5\nIF _G0 < _G1\n    Log(\"0\")\n"
     "ELSEIF _G1 <= _G0 And _G0 <= _G2\n    Log(\"1\")\nELSEIF _G0 > _G2\n    Log(\"2\")\nENDIF\n"},
    {"_GateOnce", {}, "xx", "STATIC _G0\nIF _G0 = 0\n    SET _G0 = 1\n    Log(\"0\")\nELSE\n    Log(\"1\")\nENDIF\n"},
    {"_GateTimes", {"3"}, "x", "STATIC _G0\nIF _G0 < 3\n    SET _G0 = _G0 + 1\n    Log(\"0\")\nELSE\nENDIF\n"},
    {"_GateChance", {"25"}, "",
     "LOCAL _G0\nSET _G0 = Math.Random(1, 100)\nIF _G0 <= 25\nELSE\nENDIF\n"},
    {"_GateRandom", {}, "--x", "LOCAL _G0\nSET _G0 = Math.Random(0, 2)\nIF _G0 = 2\n    Log(\"2\")\nENDIF\n"},
    {"_GateRandomWeights", {"1", "2"}, "xx",
     "LOCAL _G0\nSET _G0 = Math.RandomWeights(1, 2)\nIF _G0 = 1\n    Log(\"0\")\nELSEIF _G0 = 2\n    Log(\"1\")\nENDIF\n"},
    {"_GateRandomWeights", {}, "", "LOCAL _G0\nSET _G0 = Math.RandomWeights()\n"},
    {"_SetSwitch", {"Lamp", "toggle"}, "x", "SET Lamp = Not Lamp\nLog(\"0\")\n"},
    {"_SetSwitch", {"Lamp", "on"}, "", "SET Lamp = \"on\"\n"},
    {"_SetVariable", {"Gold", "5", "+", "0"}, "x", "SET Gold = Gold + (5)\nLog(\"0\")\n"},
    {"_SetVariable", {"Gold", "5", "0", "250"}, "", "LERP 250\nSET Gold = 5\n"},
    {"_SetCollection", {"Bag", "Box"}, "", "SET Bag = Box\n"},
    {"_MsgBox", {"Hi", ""}, "x", "MsgBox.Show(\"Hi\")\nMsgBox.Hide\nLog(\"0\")\n"},
    {"_MsgBox", {"Hi", "\"Yes\"", "\"No\"", "\"Maybe\""}, "xxx",
     "MsgBox.Show(\"Hi\" & \"\\Q\" & \"Yes\" & \"\\Q\" & \"No\" & \"\\Q\" & \"Maybe\")\nMsgBox.Hide\n"
     "IF MsgBox.SelectedNumber = 0\n    Log(\"0\")\nELSEIF MsgBox.SelectedNumber = 1\n    Log(\"1\")\n"
     "ELSEIF MsgBox.SelectedNumber = 2\n    Log(\"2\")\nENDIF\n"},
    {"_MsgBox2", {"Pick", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "\"A\"", "\"B\"", "",  "",
                  "",    "",  "",  "",  "",  "",  "",  "",  "",  "",  "",   "",     "",     "\"\"", ""},
     "xx",
     "MsgBox.Show2(\"Pick\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, \"A\", \"B\")\nMsgBox.Hide\n"
     "IF MsgBox.SelectedNumber = 0\n    Log(\"0\")\nELSEIF MsgBox.SelectedNumber = 1\n    Log(\"1\")\nENDIF\n"},
    // Three columns in the first row, one in the second: the last row stops at its last choice.
    {"_MsgBox3", {"Pick", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "\"A\"", "\"B\"", "\"C\"", "",
                  "\"D\"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
     "xx",
     "MsgBox.Show3(\"Pick\", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, \"A\", \"B\", \"C\", \"D\")\nMsgBox.Hide\n"
     "IF MsgBox.SelectedNumber = 0\n    Log(\"0\")\nELSEIF MsgBox.SelectedNumber = 1\n    Log(\"1\")\nENDIF\n"},
    {"_MsgBox3", {"Pick", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "\"A\"", "\"B\""}, "x",
     "MsgBox.Show3(\"Pick\", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0)\nMsgBox.Hide\nLog(\"0\")\n"},
    {"_InputBox", {"Name?", "Answer"}, "", "MsgBox.Show(\"Name?\\T\")\nMsgBox.Hide\nSET Answer = MsgBox.Input\n"},
    {"_NameMember", {"1", "Name?"}, "",
     "MsgBox.Show(\"Name?\\T\")\nMsgBox.Hide\nSET Main.Member(1).Name = MsgBox.Input\n"},
    {"_Shop", {"\"Store\"", "1"}, "xx",
     "Shop.Show(\"Store\", 1)\nIF Shop.Transaction = 0\n    Log(\"0\")\nELSEIF Shop.Transaction <> 0\n    Log(\"1\")\n"
     "ENDIF\n"},
    {"_Shop2", {"\"Store\""}, "-x", "Shop.Show2(\"Store\")\nIF Shop.Transaction <> 0\n    Log(\"1\")\nENDIF\n"},
    {"_Inn", {"Welcome", "10", "\"x\"", "3", "Stay?", "Bye", "7"}, "x",
     "Inn.Show(\"Welcome\", 10, \"x\", 3, \"Stay?\", \"Bye\", 7)\nIF Inn.Transaction = 0\n    Log(\"0\")\nENDIF\n"},
    {"_SubNode", {}, "x", "Log(\"body\")\nLog(\"0\")\n"},
    {"_ForLoop", {"i", "1", "3", "1"}, "x",
     "SET i = 1\n:g2\nIF i <= 3\n    Log(\"body\")\n    SET i = i + 1\n    GOTO g2\nENDIF\n:g1999\nLog(\"0\")\n"},
    {"_RepeatLoop", {"3"}, "x",
     "STATIC _G0\nSET _G0 = 1\n:g2\nIF _G0 <= 3\n    Log(\"body\")\n    SET _G0 = _G0 + 1\n    GOTO g2\nENDIF\n"
     ":g1999\nLog(\"0\")\n"},
    {"_WhileLoop", {"X < 3"}, "", ":g2\nIF X < 3\n    Log(\"body\")\n    GOTO g2\nENDIF\n:g1999\n"},
    {"_UntilLoop", {"X = 3"}, "", ":g2\nIF Not (X = 3)\n    Log(\"body\")\n    GOTO g2\nENDIF\n:g1999\n"},
    {"_InfiniteLoop", {}, "x", ":g2\nLog(\"body\")\nGOTO g2\n:g1999\nLog(\"0\")\n"},
    {"_CollectionLoop", {"Thing", "Bag"}, "",
     "LOCAL _G0\nSET _G0 = 1\n:g2\nIF _G0 >= 1 And _G0 <= Collection.Count(Bag)\n    SET Thing = Collection.Item(Bag, _G0)\n"
     "    Log(\"body\")\n    SET _G0 = _G0 + 1\n    GOTO g2\nENDIF\n:g1999\n"},
    {"_CollectionLoop", {"Thing", "Bag", "Back"}, "",
     "LOCAL _G0\nIF Back\n    SET _G0 = Collection.Count(Bag)\nELSE\n    SET _G0 = 1\nENDIF\n:g2\n"
     "IF _G0 >= 1 And _G0 <= Collection.Count(Bag)\n    SET Thing = Collection.Item(Bag, _G0)\n    Log(\"body\")\n"
     "    IF Back\n        SET _G0 = _G0 - 1\n    ELSE\n        SET _G0 = _G0 + 1\n    ENDIF\n    GOTO g2\nENDIF\n"
     ":g1999\n"},
    {"_ActorLoop", {"Someone", "\"Town\"", "\"Guard\""}, "",
     "LOCAL _G0\nLOCAL _G1\nSET _G1 = Map(\"Town\").Actors(\"Guard\")\nSET _G0 = 1\n:g2\n"
     "IF _G0 <= Collection.Count(_G1)\n    SET Someone = Collection.Item(_G1, _G0)\n    Log(\"body\")\n"
     "    SET _G0 = _G0 + 1\n    GOTO g2\nENDIF\n:g1999\n"},
    // Known to the insert list without a rule: nothing, and the exits are not followed.
    {"_SetMapVariable", {"X", "1"}, "x", ""},
    {"_CollectionLoopReverse", {"X", "Bag"}, "x", ""},
};

class NodeTypesTest : public tk::testing::LanguageTest {};

// Several rows may share a type to show its variants. Rows run in one test because the check for
// missing types at the end needs the names of all rows.
TEST_F(NodeTypesTest, EachBuiltInTypeCompilesToItsGoldenText) {
    const auto model = MakeTestModel();
    const std::vector<CustomEvent> events = MakeTestCustomEvents();
    std::set<QString> covered;
    for (const TypeCase& c : typeCases) {
        SCOPED_TRACE(c.path);
        EventScript script = SingleNodeScript(c);
        // The compiler works on this row's own script, since it may write to the nodes.
        NodeGraphCompiler compiler(script, *model, events);
        const QString text = compiler.CompileCluster(0);
        EXPECT_EQ(text, Golden(c.golden));
        // An empty golden text could also come from a node that was refused; the absence of
        // messages tells a type without a rule from an error.
        EXPECT_TRUE(hooks.messages.empty());
        EventScript compiled;
        // The text is compiled in the form in which the text view stores it, so a golden text that
        // is not valid script fails here.
        compiled.Text = AsStoredByTextView(text);
        EXPECT_NO_THROW(CompileEventScript(compiled));
        // Collected by path, so that two rows of one type count once.
        covered.insert(QString::fromUtf8(c.path));
    }
    // The one type not in the table is "_ExitLoop", which needs a loop around it.
    for (QStringView name : BuiltInNodeTypes) {
        if (name == u"_ExitLoop") continue;
        // The set gives 1 or 0, so a name added to BuiltInNodeTypes fails here until the table has
        // a row for it.
        EXPECT_EQ(covered.count(name.toString()), 1u) << name.toString().toStdString();
    }
}

TEST_F(NodeTypesTest, TypeNamesAreCaseSensitive) {
    EXPECT_TRUE(IsBuiltInNodeType(u"_IfBool"));
    EXPECT_FALSE(IsBuiltInNodeType(u"_ifbool"));
    const auto model = MakeTestModel();
    // Both exits are linked to Log nodes. The empty result shows that a name in the wrong case
    // writes nothing and that its exits are not followed either.
    EventScript script = SingleNodeScript({"_ifbool", {"Flag"}, "xx", ""});
    NodeGraphCompiler compiler(script, *model, {});
    EXPECT_EQ(compiler.CompileCluster(0), QString());
}

}  // namespace
}  // namespace tk::test

namespace tk::test {
namespace {

// The count always ends up between 2 and 25. Halves round to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4. Text that is no plain number, including an empty argument and a 7 in quotes, gives
// the lower bound 2.
TEST(GateRandomExits, ArgumentZeroIsClampedToTheGateSlidersRange) {
    const struct {
        const char* argument;
        int32_t exits;
    } cases[] = {
        {"3", 3},   {"2", 2},     {"25", 25}, {"26", 25},   {"1", 2},  {"0", 2},   {"-5", 2},
        {"1000000000", 25}, {"2.5", 2},  {"3.5", 4}, {"", 2},      {"x", 2},  {"\"7\"", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GateRandomExitCount(QString::fromLatin1(c.argument)), c.exits) << c.argument;
}

}  // namespace
}  // namespace tk::test
