/*
 * Checks the text that describes each exit of a script node, and the state that decides when its
 * tip is rebuilt, moved or hidden. ExitDescription combines a node's path, arguments and exit
 * number, counted from zero, with the object model where the command needs it. The result holds
 * control words such as \b and \b0, which RichFragmentHtml turns into HTML. An empty string means
 * that there is no description.
 */
#include "editor/script_editor/exit_descriptions.h"

#include "editor/script/object_model.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tk {
namespace {

// Node paths carry no "SYSTEM." prefix, unlike those in the model. The outputs are all -1; what
// matters here is their number, because some descriptions depend on how many exits a node has.
ScriptNode Node(const char* path, std::initializer_list<const char*> arguments, int32_t exits) {
    ScriptNode node;
    node.Path = QString::fromLatin1(path);
    for (const char* argument : arguments) node.Arguments.push_back(QString::fromUtf8(argument));
    node.Outputs.assign(size_t(exits), -1);
    return node;
}

// A model with the commands the descriptions look up.
std::unique_ptr<colObjectModel> Model() {
    auto model = std::make_unique<colObjectModel>();
    model->Add(QStringLiteral("SYSTEM.Actor(*)"), QStringLiteral("Actor(*)"), ObjectModelStyle::Object, {}, 0);
    // Add returns the stored node, so its ReturnType can be set in place. The two texts after
    // "BOOL:" belong to exits 0 and 1, in that order.
    model->Add(QStringLiteral("SYSTEM.Actor(*).Visible"), QStringLiteral("Visible"), ObjectModelStyle::Property, {}, 0)
        .ReturnType = QStringLiteral("BOOL:Shown;Hidden");
    // "BOOLR" reverses the order: exit 0 gets the second text, "Ghostly".
    model->Add(QStringLiteral("SYSTEM.Actor(*).Ghost"), QStringLiteral("Ghost"), ObjectModelStyle::Property, {}, 0)
        .ReturnType = QStringLiteral("BOOLR:Solid;Ghostly");
    // With one text instead of two, _IfBool falls back to the plain "is not 0".
    model->Add(QStringLiteral("SYSTEM.Actor(*).Mood"), QStringLiteral("Mood"), ObjectModelStyle::Property, {}, 0)
        .ReturnType = QStringLiteral("BOOL:Happy");
    model->Add(QStringLiteral("SYSTEM.Find"), QStringLiteral("Find"), ObjectModelStyle::Method, {}, 0).Branch =
        QStringLiteral("Found;Missing");
    // A new node has Custom at -1; with 0 the exits are described as returned numbers instead of
    // Branch texts.
    model->Add(QStringLiteral("SYSTEM.Custom.Roll"), QStringLiteral("Roll"), ObjectModelStyle::Function, {}, 0).Custom =
        0;
    return model;
}

struct Case {
    ScriptNode node;
    int32_t exit;
    const char* text;
};

void ExpectDescriptions(std::initializer_list<Case> cases, const colObjectModel* model) {
    for (const Case& c : cases) {
        EXPECT_EQ(ExitDescription(c.node, c.exit, model), QString::fromUtf8(c.text))
            << c.node.Path.toStdString() << " exit " << c.exit;
    }
}

TEST(ExitDescriptions, TestsAndComparisons) {
    const std::unique_ptr<colObjectModel> model = Model();
    // The blank after \b0 only ends the control word, so the expected texts have two blanks where
    // one is to be seen. Exit 0 states the operator and exit 1 its opposite: ">=" turns into "is
    // less than". Exit 2 lies beyond this node's two exits and gives nothing.
    const ScriptNode score = Node("_If", {"Score", ">=", "10"}, 2);
    // The unknown operator "Within" leaves its place blank but keeps both operands, while a
    // missing operand gives no text. Where exits list alternatives, the last one is the remainder:
    // _IfCase with values 1 and 2 has exit 2 for the rest. A comma-separated argument is split, so
    // exit 1 of "Up, Down" is "Down". On its failing exit _IfItem says "has no" for a count of 1
    // and "less than" for "n".
    ExpectDescriptions(
        {
            {score, 0, "\\b Score\\b0  is greater than or equal to \\b 10\\b0 "},
            {score, 1, "\\b Score\\b0  is less than \\b 10\\b0 "},
            {score, 2, ""},
            {Node("_If", {"a", "<>", "b"}, 2), 1, "\\b a\\b0  is equal to \\b b\\b0 "},
            {Node("_If", {"a", "StartsWith", "b"}, 2), 1, "\\b a\\b0  does not start with \\b b\\b0 "},
            {Node("_If", {"a", "Within", "b"}, 2), 0, "\\b a\\b0   \\b b\\b0 "},
            {Node("_If", {"a", "="}, 2), 0, ""},
            {Node("_IfBool", {"Actor(1).Visible"}, 2), 0, "\\b Actor(1).Visible\\b0  is set to \\b Shown\\b0"},
            {Node("_IfBool", {"Actor(1).Visible"}, 2), 1, "\\b Actor(1).Visible\\b0  is set to \\b Hidden\\b0"},
            {Node("_IfBool", {"Actor(*).Ghost"}, 2), 0, "\\b Actor(*).Ghost\\b0  is set to \\b Ghostly\\b0"},
            {Node("_IfBool", {"Actor(*).Mood"}, 2), 0, "\\b Actor(*).Mood\\b0  is not \\b 0\\b0"},
            {Node("_IfBool", {"Flag"}, 2), 1, "\\b Flag\\b0  is \\b 0\\b0"},
            {Node("_IfCase", {"x", "1", "2"}, 3), 0, "\\b x\\b0  is equal to \\b 1\\b0 "},
            {Node("_IfCase", {"x", "1", "2"}, 3), 2, "\\b x\\b0  is not equal to the rest"},
            {Node("_IfCase", {"x"}, 3), 1, ""},
            {Node("_IfActorTemplate", {"a", "Knight, \"Mage{1}\""}, 3), 1, "\\b a\\b0  is a \\b \"Mage\\{1\\}\"\\b0"},
            {Node("_IfActorTemplate", {"a", "Knight"}, 3), 2, "\\b a\\b0  is not any of them"},
            {Node("_IfActorCollision", {"a"}, 2), 3, "\\b a\\b0  does not collide"},
            {Node("_IfLineCollision", {}, 2), 0, "collides"},
            {Node("_IfLineCollision", {}, 2), 1, "does not collide"},
            {Node("_IfRange", {"v", "1", "9"}, 3), 0, "\\b v\\b0  is less than \\b 1\\b0 "},
            {Node("_IfRange", {"v", "1", "9"}, 3), 1, "\\b v\\b0  is within the range of \\b 1\\b0  and \\b 9\\b0 "},
            {Node("_IfRange", {"v", "1", "9"}, 3), 2, "\\b v\\b0  is greater than \\b 9\\b0 "},
            {Node("_IfDifference", {"a", "b", "3"}, 2), 1,
             "\\b a\\b0  and \\b b\\b0  are not within \\b 3\\b0  of eachother"},
            {Node("_IfDirection", {"d", "1", "2"}, 2), 0,
             "\\b d\\b0  is within the range of \\b 1\\b0  and \\b 2\\b0 "},
            {Node("_IfSwitch", {"Door"}, 2), 0, "\\b Door\\b0  is \\b ON\\b0"},
            {Node("_IfSwitch", {"Door"}, 2), 1, "\\b Door\\b0  is \\b OFF\\b0"},
            {Node("_IfControl", {"Jump"}, 2), 1, "\\b Jump\\b0  is/are \\b not pressed\\b0"},
            {Node("_IfMultiControl", {"Up, Down"}, 3), 1, "\\b Down\\b0  is pressed"},
            {Node("_IfMultiControl", {"Up, Down"}, 3), 2, "none are pressed"},
            {Node("_IfItem", {"Key", "1"}, 2), 1, "player has no \\b Key\\b0 "},
            {Node("_IfItem", {"Key", "3"}, 2), 0, "player has \\b 3\\b0 x \\b Key\\b0 "},
            {Node("_IfItem", {"Key", "n"}, 2), 1, "player has less than \\b n\\b0  \\b Key\\b0 "},
            {Node("_IfItem", {"Key"}, 2), 0, ""},
            {Node("_IfItemUsage", {"Sword", "Cut", "Stab"}, 2), 0,
             "\\b Sword\\b0  has the usage capability of: \\b Cut\\b0 , \\b Stab\\b0 "},
            {Node("_IfMagicUsage", {"Fire"}, 2), 1, "\\b Fire\\b0  does not have the usage capability of: "},
            {Node("_IfEquip", {"hero", "Hand", "Sword"}, 2), 0,
             "\\b hero\\b0  has \\b Sword\\b0  equipped in \\b Hand\\b0  slot"},
            {Node("_IfActorEquip", {"hero", "Hand", "Sword"}, 2), 1,
             "\\b hero\\b0  does not have \\b Sword\\b0  equipped in \\b Hand\\b0  slot"},
            {Node("_IfCollection", {"Bag", "Gem"}, 2), 1, "\\b Bag\\b0  does not contain \\b Gem\\b0 "},
            {Node("_IfCollectionCount", {"Bag", "2"}, 2), 0, "\\b Bag\\b0  has \\b 2\\b0  entries"},
            {Node("_IfSaveExists", {"1"}, 2), 1, "slot \\b 1\\b0  does not contain a saved game"},
            {Node("_Shop", {}, 2), 1, "transaction successful"},
            {Node("_Inn", {}, 2), 0, "no transaction"},
            {Node("_ActorGoto", {}, 2), 1, "was unable to walk"},
            {Node("_CharGoto2", {}, 2), 0, "was able to walk"},
        },
        model.get());
}

TEST(ExitDescriptions, GatesAndChances) {
    // _GateRandom follows the exits here: 32 on 25 exits gives 100 / 25 = 4%, and 0 on 2 exits
    // gives 50%. Percentages are cut to two decimals at most, without trailing zeros. Exit 1 of
    // _GateChance gets the rest, 100 - 12.5 = 87.5; an expression cannot be subtracted, so the
    // wording changes to "won't happen".
    ExpectDescriptions(
        {
            {Node("_GateOnce", {}, 2), 1, "every other time"},
            {Node("_GateTimes", {"3"}, 2), 0, "first \\b 3\\b0  time(s)"},
            {Node("_GateTimes", {"3"}, 2), 1, "after \\b 3\\b0  time(s)"},
            {Node("_GateRandom", {"4"}, 4), 3, "\\b 1\\b0  in \\b 4\\b0  chances (25%)"},
            {Node("_GateRandom", {"3"}, 3), 0, "\\b 1\\b0  in \\b 3\\b0  chances (33.33%)"},
            {Node("_GateRandom", {"8"}, 8), 0, "\\b 1\\b0  in \\b 8\\b0  chances (12.5%)"},
            {Node("_GateRandom", {"32"}, 25), 0, "\\b 1\\b0  in \\b 25\\b0  chances (4%)"},
            {Node("_GateRandom", {"0"}, 2), 0, "\\b 1\\b0  in \\b 2\\b0  chances (50%)"},
            {Node("_GateRandom", {"many"}, 2), 0, ""},
            {Node("_GateRandomWeights", {"5", "7"}, 2), 1, "probability \\b 2\\b0  (weight: \\b 7\\b0  of total)"},
            {Node("_GateChance", {"30"}, 2), 0, "\\b 30\\b0  in 100 chances (30%)"},
            {Node("_GateChance", {"30"}, 2), 1, "\\b 70\\b0  in 100 chances (70%)"},
            {Node("_GateChance", {"12.5"}, 2), 1, "\\b 87.5\\b0  in 100 chances (87.5%)"},
            {Node("_GateChance", {"Luck * 2"}, 2), 0, "\\b Luck * 2\\b0  in 100 chances will happen"},
            {Node("_GateChance", {"Luck * 2"}, 2), 1, "\\b Luck * 2\\b0  in 100 chances won't happen"},
            {Node("_GateChance", {"30"}, 3), 2, ""},
        },
        nullptr);
}

TEST(ExitDescriptions, MessageBoxesPickTheirChoices) {
    ScriptNode grid = Node("_MsgBox3", {}, 2);
    // Quoted empty strings mark unused choices. In this layout exit 0 reads argument 12 and exit 1
    // argument 13.
    grid.Arguments.assign(32, QStringLiteral("\"\""));
    grid.Arguments[12] = QStringLiteral("\"Yes\"");
    grid.Arguments[13] = QStringLiteral("\"No\"");
    ScriptNode rows = Node("_MsgBox2", {}, 4);
    rows.Arguments.assign(32, QStringLiteral("\"\""));
    // A row takes four arguments, 11 to 14 and then 15 to 18. With two columns in use, exit 2 is
    // row 2 / 2 = 1, column 0, hence argument 11 + 1 * 4 = 15.
    rows.Arguments[11] = QStringLiteral("\"A\"");
    rows.Arguments[12] = QStringLiteral("\"B\"");
    rows.Arguments[15] = QStringLiteral("\"C\"");
    ExpectDescriptions(
        {
            {Node("_MsgBox", {"\"Go?\"", "\"Yes\"", "\"No\""}, 2), 1, "picked \\b \"No\"\\b0 "},
            {Node("_MsgBox", {"\"Go?\"", "\"OK\""}, 1), 0, ""},
            {grid, 0, "picked \\b \"Yes\"\\b0 "},
            {grid, 1, "picked \\b \"No\"\\b0 "},
            // Two columns in use: exit 2 is the second row's first cell.
            {rows, 2, "picked \\b \"C\"\\b0 "},
        },
        nullptr);
}

TEST(ExitDescriptions, CommandsOfTheModel) {
    const std::unique_ptr<colObjectModel> model = Model();
    // Branch is split at semicolons, one text per exit, and an exit past the last text gives
    // nothing. Returned numbers start at one, so exit 2 of Roll reads 3; with a single exit there
    // is nothing to tell apart.
    ExpectDescriptions(
        {
            {Node("Find", {}, 2), 0, "Found"},
            {Node("Find", {}, 2), 1, "Missing"},
            {Node("Find", {}, 3), 2, ""},
            {Node("Custom.Roll", {}, 3), 2, "\\b 3\\b0  was returned"},
            {Node("Custom.Roll", {}, 1), 0, ""},
            {Node("Unknown.Thing", {}, 2), 0, ""},
            {Node("Actor(*).Visible", {}, 2), 0, ""},
        },
        model.get());
    EXPECT_EQ(ExitDescription(Node("Find", {}, 2), 0, nullptr), QString());
}

TEST(ExitDescriptions, ArgumentsShowBackslashesAndBracesLiterally) {
    // Escaping keeps an argument from being read as control words: the \b in "a\b{c}" would
    // otherwise switch to bold. The conversion to HTML has to undo it.
    const QString tip = ExitDescription(Node("_IfSwitch", {"a\\b{c}"}, 2), 0, nullptr);
    EXPECT_EQ(tip, QStringLiteral("\\b a\\\\b\\{c\\}\\b0  is \\b ON\\b0"));
    EXPECT_EQ(RichFragmentHtml(tip), QStringLiteral("<b>a\\b{c}</b> is <b>ON</b>"));
    EXPECT_EQ(RichFragmentHtml(QStringLiteral("\\ul x<y\\ul0 \\par \\cf1 z")), QStringLiteral("<u>x&lt;y</u><br>z"));
}

TEST(ExitDescriptions, TheTipFollowsThePointer) {
    // The calls share one state and must stay in this order, as answers depend on the exit and
    // position seen before. Repeating exit 1 at the same point gives None, a new point on that
    // exit gives Move, and going to -1 gives Hide.
    ExitTipState state;
    EXPECT_EQ(ExitTipMouseMove(state, 0, 0.0f, 0.0f, false), ExitTipAction::None);
    EXPECT_EQ(ExitTipMouseMove(state, 1, 10.0f, 5.0f, false), ExitTipAction::Rebuild);
    EXPECT_EQ(ExitTipMouseMove(state, 1, 10.0f, 5.0f, false), ExitTipAction::None);
    EXPECT_EQ(ExitTipMouseMove(state, 1, 11.0f, 5.0f, true), ExitTipAction::Move);
    EXPECT_EQ(ExitTipMouseMove(state, -1, 11.0f, 5.0f, true), ExitTipAction::Hide);
    EXPECT_EQ(ExitTipMouseMove(state, -1, 11.0f, 5.0f, false), ExitTipAction::None);
    EXPECT_EQ(ExitTipPlace(100, 50, 40), (ExitTipPlacement{82, 78, 44}));
    // The 44 is the last value of the placement above: 100 - 44 / 2 = 78.
    EXPECT_EQ(ExitTipMovedLeft(100, 44), 78);
}

}  // namespace
}  // namespace tk
