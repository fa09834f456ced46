/*
 * Checks how the object model finds nodes by script path, keeps and copies them, and decides which
 * ones are offered. The look-up tests fill a small colObjectModel with Add, which also records a
 * path ending in "(*)" as a pattern; Item then reduces a path written with real arguments through
 * such a pattern to a stored node, or returns null. The Worth tests need no model but read the
 * global GameSettings.
 */
#include "catalogue_test_support.h"

#include "editor/script/object_model.h"
#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// A model with the two patterns "Actor(*)" (depth 0) and "Main.Member(*)"
// (depth 2) and the members the look-ups reach.
std::unique_ptr<colObjectModel> PatternModel() {
    // The order of these calls matters to the tests: positions count from one in this order, so
    // "SYSTEM" is 1 and "SYSTEM.Name" is 9, and the pattern list follows it.
    auto model = std::make_unique<colObjectModel>();
    model->Add("SYSTEM", "SYSTEM", ObjectModelStyle::Object, {}, 0);
    model->Add("SYSTEM.Actor(*)", "Actor(*)", ObjectModelStyle::Object, {}, 0);
    model->Add("SYSTEM.Actor(*).Name", "Name", ObjectModelStyle::Property, {}, 3);
    model->Add("SYSTEM.Actor(*).Jump", "Jump", ObjectModelStyle::Method, {}, 0);
    model->Add("SYSTEM.Actor(*).X", "X", ObjectModelStyle::Property, {}, 3);
    model->Add("SYSTEM.Main", "Main", ObjectModelStyle::Object, {}, 0);
    model->Add("SYSTEM.Main.Member(*)", "Member(*)", ObjectModelStyle::Object, {}, 0);
    model->Add("SYSTEM.Main.Member(*).Name", "Name", ObjectModelStyle::Property, {}, 3);
    model->Add("SYSTEM.Name", "Name", ObjectModelStyle::Property, {}, 3);
    return model;
}

TEST(ObjectModelItem, ReducesPathsWrittenWithRealArguments) {
    const auto model = PatternModel();
    ASSERT_EQ(model->Patterns(), (std::vector<QString>{"Actor(*)", "Main.Member(*)"}));
    ASSERT_EQ(model->PatternTop(), 1);
    struct Row {
        QString text;
        QString found;  // the path of the node found, empty for none
    };
    // Arguments may hold dots, quotes, brackets or further calls, so their end is found by
    // balance, ignoring brackets inside quotes. "Actor(1).Pos.X" keeps the pattern and the last
    // name and drops "Pos". "SYSTEM.Actor(1).Name" finds nothing, as patterns are kept without
    // "SYSTEM.", while "SYSTEM.Actor(*).Name" is itself a stored path. Unbalanced text finds
    // nothing, and the text "1" is not taken as a position.
    const Row rows[] = {
        {"Actor(1).Name", "SYSTEM.Actor(*).Name"},
        {"actor(7).name", "SYSTEM.Actor(*).Name"},
        {"Actor(\"a.b(c)\").Name", "SYSTEM.Actor(*).Name"},
        {"Actor(\")\").Name", "SYSTEM.Actor(*).Name"},
        {"Actor(1)", "SYSTEM.Actor(*)"},
        {"Actor(1).Jump()", "SYSTEM.Actor(*).Jump"},
        {"Actor(Actor(2).Name).Jump(3, \"x\")", "SYSTEM.Actor(*).Jump"},
        {"Actor(1).Pos.X", "SYSTEM.Actor(*).X"},
        {"Main.Member(2).Name", "SYSTEM.Main.Member(*).Name"},
        {"Main.Member(2)", "SYSTEM.Main.Member(*)"},
        {"SYSTEM.Actor(1).Name", ""},
        {"SYSTEM.Actor(*).Name", "SYSTEM.Actor(*).Name"},
        {"system.actor(*).name", "SYSTEM.Actor(*).Name"},
        {"Name", "SYSTEM.Name"},
        {"Wait(5)", ""},
        {"Actor((1).Name", ""},
        {"Actor(1)).Name", ""},
        {"Actor(\"1).Name", ""},
        {"1", ""},
    };
    for (const Row& row : rows) {
        const clsObjectModelNode* node = model->Item(row.text);
        EXPECT_EQ(node ? node->Path : QString(), row.found) << row.text.toStdString();
        EXPECT_EQ(model->Exsist(row.text), !row.found.isEmpty()) << row.text.toStdString();
    }
}

TEST(ObjectModelItem, SelectsByPositionFromOne) {
    const auto model = PatternModel();
    ASSERT_NE(model->Item(1), nullptr);
    EXPECT_EQ(model->Item(1)->Path, "SYSTEM");
    EXPECT_EQ(model->Item(9)->Path, "SYSTEM.Name");
    // Positions just outside 1 to count() give null instead of throwing.
    EXPECT_EQ(model->Item(0), nullptr);
    EXPECT_EQ(model->Item(10), nullptr);
    EXPECT_EQ(model->count(), 9);
}

TEST(ObjectModelItem, TriesTheNewestPatternFirst) {
    // Both patterns match "Actor(1)", so only the order of adding decides. With wildFirst false,
    // "A*" comes last and its Name is found; with true, "Actor" comes last and wins. Trying both
    // orders rules out a preference for the more exact pattern.
    for (const bool wildFirst : {false, true}) {
        colObjectModel model;
        const QString first = wildFirst ? "A*" : "Actor";
        const QString second = wildFirst ? "Actor" : "A*";
        model.Add("SYSTEM." + first + "(*)", first + "(*)", ObjectModelStyle::Object, {}, 0);
        model.Add("SYSTEM." + second + "(*)", second + "(*)", ObjectModelStyle::Object, {}, 0);
        model.Add("SYSTEM.A*(*).Name", "Name", ObjectModelStyle::Property, {}, 3);
        model.Add("SYSTEM.Actor(*).Name", "Name", ObjectModelStyle::Property, {}, 3);
        ASSERT_NE(model.Item("Actor(1).Name"), nullptr);
        EXPECT_EQ(model.Item("Actor(1).Name")->Path, "SYSTEM." + second + "(*).Name");
    }
}

TEST(ObjectModelItem, AnswersAtOnceForAHostilePattern) {
    colObjectModel model;
    // No time limit is asserted: a matcher that tries each split among the 10000 stars shows up as
    // a test that does not finish.
    const QString stars(10000, u'*');
    model.Add("SYSTEM." + stars + "b(*)", stars + "b(*)", ObjectModelStyle::Object, {}, 0);
    model.Add("SYSTEM." + stars + "(*)", stars + "(*)", ObjectModelStyle::Object, {}, 0);
    model.Add("SYSTEM." + stars + "(*).Name", "Name", ObjectModelStyle::Property, {}, 3);
    const QString path = QString(10000, u'a') + "(1).Name";
    // The newest pattern matches; the older one is tried on a path that it
    // cannot match only after the newer one failed.
    ASSERT_NE(model.Item(path), nullptr);
    EXPECT_EQ(model.Item(path)->id, "Name");
    colObjectModel unmatched;
    unmatched.Add("SYSTEM." + stars + "b(*)", stars + "b(*)", ObjectModelStyle::Object, {}, 0);
    EXPECT_FALSE(unmatched.Exsist(path));
}

TEST(ObjectModelNodes, AddKeepsTheIdWithoutItsIndexAndRefusesADuplicate) {
    colObjectModel model;
    clsObjectModelNode& node = model.Add("SYSTEM.Actor(*)", "Actor(*)", ObjectModelStyle::Object, "Actor ENUM:ACTOR", 1);
    EXPECT_EQ(node.id, "Actor");
    EXPECT_EQ(node.Path, "SYSTEM.Actor(*)");
    EXPECT_EQ(node.Arguments, "Actor ENUM:ACTOR");
    EXPECT_EQ(node.ArgumentCount, 1);
    EXPECT_EQ(node.Custom, -1);
    EXPECT_EQ(node.Children.count(), 0);
    // Paths are compared without regard to case, so this is a duplicate; the count below shows
    // that the refused Add left nothing behind.
    EXPECT_THROW(model.Add("system.ACTOR(*)", "x", ObjectModelStyle::Object, {}, 0), Error);
    EXPECT_EQ(model.count(), 1);
    model.Remove("SYSTEM.actor(*)");
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.PatternTop(), 0);  // the patterns stay
}

TEST(ObjectModelNodes, DisplayTextsAndIconFallBack) {
    colObjectModel model;
    clsObjectModelNode& node = model.Add("SYSTEM.Actor(*).Name", "Name", ObjectModelStyle::Property, {}, 3);
    EXPECT_EQ(node.Alias(), "Name");
    EXPECT_EQ(node.MAlias(), "Name");
    EXPECT_EQ(node.VAlias(), "Name");
    // Without an icon of its own a node answers with its path minus "SYSTEM.", whereas the three
    // alias texts fall back to the id.
    EXPECT_EQ(node.Icon(), "Actor(*).Name");
    node.SetAlias("A");
    node.SetMAlias("M");
    node.SetVAlias("V");
    node.SetIcon("name");
    EXPECT_EQ(node.Alias() + node.MAlias() + node.VAlias() + node.Icon(), "AMVname");
}

TEST(ObjectModelNodes, AliasCopiesThroughTheFallbacksAndDropsExitsAndCaution) {
    colObjectModel model;
    // The reference is used again after later adds, so a node must keep its address while the
    // model grows.
    clsObjectModelNode& jump = model.Add("SYSTEM.Char(*).Jump", "Jump", ObjectModelStyle::Method, "Height NUMBER", 1);
    jump.Branch = "Landed;Blocked";
    jump.Warning = true;
    jump.Container = true;
    jump.ArgumentFlagContinious = true;
    jump.PNC = "C";
    jump.OriginalPNC = "B";
    jump.ReturnType = "NUMBER";
    jump.Children.AddKeyed("SYSTEM.Char(*).Jump.A");
    // An empty third argument keeps the source's PNC, a non-empty one replaces it. The second call
    // meets an existing path and is ignored, without the Error that Add throws, so PNC stays "C";
    // the new path "Hop" below does take "A".
    model.AddAlias("SYSTEM.Actor(*).Jump", jump, {});
    model.AddAlias("SYSTEM.Actor(*).Jump", jump, "A");
    ASSERT_EQ(model.count(), 2);
    const clsObjectModelNode& alias = *model.Item("SYSTEM.Actor(*).Jump");
    EXPECT_EQ(alias.Path, "SYSTEM.Actor(*).Jump");
    EXPECT_EQ(alias.id, "Jump");
    // The icon is copied as the source's fallback text; worked out from the alias's own path it
    // would be "Actor(*).Jump".
    EXPECT_EQ(alias.Icon(), "Char(*).Jump");
    EXPECT_EQ(alias.Alias(), "Jump");
    EXPECT_EQ(alias.Arguments, "Height NUMBER");
    EXPECT_EQ(alias.ArgumentCount, 1);
    EXPECT_EQ(alias.Style, ObjectModelStyle::Method);
    EXPECT_EQ(alias.PNC, "C");  // the second call changed nothing
    EXPECT_EQ(alias.OriginalPNC, "B");
    EXPECT_EQ(alias.ReturnType, "NUMBER");
    EXPECT_TRUE(alias.Container);
    EXPECT_TRUE(alias.ArgumentFlagContinious);
    EXPECT_TRUE(alias.Branch.isEmpty());
    EXPECT_FALSE(alias.Warning);
    EXPECT_EQ(alias.Children.Items(), std::vector<QString>{"SYSTEM.Char(*).Jump.A"});
    model.AddAlias("SYSTEM.Actor(*).Hop", jump, "A");
    EXPECT_EQ(model.Item("SYSTEM.Actor(*).Hop")->PNC, "A");
    model.AddAlias("SYSTEM.Actor(*).Friend(*)", jump, {});
    EXPECT_EQ(model.Patterns(), std::vector<QString>{"Actor(*).Friend(*)"});
}

// GameSettings outlives a test, so a legacy flag left on would change what Worth answers in later
// ones.
class ObjectModelWorth : public ::testing::Test {
protected:
    void SetUp() override { GameDataGlobals::Reset(); }
    void TearDown() override { GameDataGlobals::Reset(); }
};

TEST_F(ObjectModelWorth, HidesTheTypedActorsUnlessTheLegacySettingIsOn) {
    // The object prefixes ignore case and include the bracket: "SYSTEM.char(*)" is hidden while
    // "SYSTEM.Character" is offered. Command names respect case, so "SYSTEM._ifequip" is offered.
    const std::pair<QString, bool> rows[] = {
        {"SYSTEM.Char(*).Name", false}, {"SYSTEM.char(*)", false}, {"SYSTEM.Vehicle(*).Honk", false},
        {"SYSTEM.Turret(*)", false},    {"SYSTEM.OBJECT(*).Open", false}, {"SYSTEM._IfEquip", false},
        {"SYSTEM._CharGoto2", false},   {"SYSTEM._ifequip", true},  {"SYSTEM.Actor(*).Name", true},
        {"SYSTEM.Character", true},
    };
    for (const bool legacy : {false, true}) {
        GameSettings.LegacyTypedEvents = legacy ? -1 : 0;
        for (const auto& [path, offered] : rows) {
            clsObjectModelNode node;
            node.Path = path;
            EXPECT_EQ(node.Worth(), offered || legacy) << path.toStdString() << " legacy " << legacy;
        }
    }
}

TEST(ObjectModelNodes, BuiltInNodePaths) {
    EXPECT_TRUE(IsBuiltInNodePath("SYSTEM._If"));
    EXPECT_FALSE(IsBuiltInNodePath("SYSTEM.If"));
    // Unlike the look-ups by path, this prefix check respects case.
    EXPECT_FALSE(IsBuiltInNodePath("system._If"));
}

}  // namespace
}  // namespace tk
