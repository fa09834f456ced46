// The field dialog's links without widgets: binding texts, the interface
// list's rows and the action choices.

#include "editor/dialogs/field_link_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace tk {
namespace {

UniqueId IdOf(uint8_t tag) {
    UniqueId id;
    id.bytes[0] = tag;
    id.bytes[15] = uint8_t(tag + 1);
    return id;
}

// Interfaces A to E; C is the one being edited.
std::vector<MapEntry> Entries() {
    std::vector<MapEntry> entries;
    for (char name = 'A'; name <= 'E'; ++name) {
        MapEntry entry;
        entry.Id = IdOf(uint8_t(name));
        entry.FileName = QStringLiteral("file%1").arg(QChar(name));
        entry.DisplayName = QString(QChar(name));
        entries.push_back(entry);
    }
    return entries;
}

FieldAction Action(int32_t kind, int32_t index, const char* name = "") {
    FieldAction action;
    action.ActionKind = kind;
    action.InterfaceIndex = index;
    action.InterfaceName = QString::fromLatin1(name);
    return action;
}

struct Kinds {
    std::vector<std::pair<int32_t, int32_t>> list;  // index, kind
    explicit Kinds(const std::vector<FieldAction>& actions) {
        for (const FieldAction& action : actions) list.emplace_back(action.InterfaceIndex, action.ActionKind);
    }
};

TEST(FieldLinkRules, BindingBoxTextIsTheExpressionOrTheTextAsStored) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"Return(E)", "E"},
        {"Return(Game.Gold + 1)", "Game.Gold + 1"},
        {"RETURN(x)", "x"},
        {"Return()", ""},
        {"", ""},
        // Not of the dialog's form: shown as stored, nothing cut away.
        {"Return(", "Return("},
        {"x", "x"},
        {"Ret)", "Ret)"},
        {"Call(Something)", "Call(Something)"},
        {"Return(unclosed", "Return(unclosed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BindingBoxText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
}

TEST(FieldLinkRules, BindingScriptIsAFreshTextScriptToCompile) {
    for (const char* box : {"E", ""}) {
        const EventScript script = BindingScript(QString::fromLatin1(box));
        const QString expected = *box ? QStringLiteral("Return(E)") : QString();
        EXPECT_EQ(script.Text, expected) << box;
        EXPECT_TRUE(script.NeedsCompile);
        EXPECT_FALSE(script.IsCompiled);
        EXPECT_TRUE(script.Statements.empty());
        ASSERT_EQ(script.NodeClusters.size(), 1u);
        EXPECT_TRUE(script.NodeClusters[0].ShownAsText);
        EXPECT_TRUE(script.NodeClusters[0].Nodes.empty());
        EXPECT_TRUE(script.HasClusterList);
        EXPECT_EQ(BindingBoxText(script.Text), QString::fromLatin1(box));
    }
}

TEST(FieldLinkRules, BindingLabelsTypesAndEnabledStatesFollowTheRepresentation) {
    EXPECT_STREQ(FieldBindingLabel(FieldBindingValueBox, 0), "Retrieve Text:");
    EXPECT_STREQ(FieldBindingLabel(FieldBindingValueBox, 1), "Retrieve Value:");
    EXPECT_STREQ(FieldBindingLabel(2, 0), "Retrieve Visbility:");
    EXPECT_STREQ(FieldBindingArgumentType(FieldBindingCollectionBox), "VARIANT:COLLECTION");
    EXPECT_STREQ(FieldBindingArgumentType(FieldBindingEffectBox), "ENUM:EFFECT");
    EXPECT_STREQ(FieldBindingArgumentType(10), "COLOR:ARGB");
    // Per representation 0 to 6: value, maximum, effect, collection, and
    // a binding that is always offered.
    const std::vector<std::vector<bool>> expected = {
        {1, 1, 1, 1, 0, 0, 0},  // value
        {0, 1, 1, 1, 0, 0, 0},  // maximum
        {0, 1, 1, 1, 1, 1, 0},  // effect
        {1, 0, 0, 0, 0, 0, 0},  // collection
        {1, 1, 1, 1, 1, 1, 1},  // width
    };
    const int32_t boxes[] = {FieldBindingValueBox, FieldBindingMaximumBox, FieldBindingEffectBox,
                             FieldBindingCollectionBox, 6};
    for (size_t b = 0; b < expected.size(); ++b)
        for (int32_t r = 0; r <= 6; ++r)
            EXPECT_EQ(FieldBindingEnabled(boxes[b], r), expected[b][size_t(r)]) << boxes[b] << " " << r;
    for (int32_t r = 0; r <= 6; ++r) EXPECT_EQ(FieldCollectionEnabled(r), r == 0) << r;
}

TEST(FieldLinkRules, RowsListThisInterfaceThenTheActionsThenTheRest) {
    // Edited interface C hides B, activates E; an action on an entry that
    // does not exist and one of unknown kind are kept out of harm's way.
    const std::vector<FieldAction> actions = {Action(1, 1), Action(3, 4), Action(2, 9), Action(2, -2),
                                              Action(7, 0), Action(2, 1)};
    const std::vector<InterfaceActionRow> rows = InterfaceActionRows(Entries(), IdOf('C'), actions);
    std::vector<std::array<QString, 3>> got;
    for (const InterfaceActionRow& row : rows) got.push_back({row.key, row.caption, row.action});
    const std::vector<std::array<QString, 3>> expected = {
        {"_2", "This (C)", ""}, {"_1", "B", "Hide"}, {"_4", "E", "Activate"}, {"_0", "A", ""}, {"_3", "D", ""},
    };
    EXPECT_EQ(got, expected);

    // No entry is the edited interface: the plain entry order.
    const std::vector<InterfaceActionRow> plain = InterfaceActionRows(Entries(), IdOf('Z'), {});
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(plain[2].caption, "C");
    EXPECT_EQ(plain[4].key, "_4");
}

TEST(FieldLinkRules, RowKeysAndActionTexts) {
    EXPECT_EQ(InterfaceIndexOfKey("_12"), 12);
    EXPECT_EQ(InterfaceIndexOfKey("_0"), 0);
    for (const char* bad : {"", "_", "12", "_x", "_-1"}) EXPECT_EQ(InterfaceIndexOfKey(bad), -1) << bad;
    EXPECT_EQ(InterfaceActionText(1), "Hide");
    EXPECT_EQ(InterfaceActionText(2), "Show");
    EXPECT_EQ(InterfaceActionText(3), "Activate");
    for (int32_t kind : {0, 4, -1}) EXPECT_EQ(InterfaceActionText(kind), "") << kind;
    const std::vector<FieldAction> actions = {Action(1, 1), Action(3, 4)};
    EXPECT_EQ(InterfaceActionKind(actions, 4), 3);
    EXPECT_EQ(InterfaceActionKind(actions, 0), 0);
}

TEST(FieldLinkRules, ChoicesSetAppendAndRemoveActions) {
    const std::vector<MapEntry> entries = Entries();
    std::vector<FieldAction> actions = {Action(1, 1, "fileB"), Action(3, 4, "fileE")};

    // Activate on A: E becomes Show, A is appended, named by its file.
    EXPECT_TRUE(ApplyInterfaceActionChoice(actions, 0, 3, entries));
    EXPECT_EQ(Kinds(actions).list, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {4, 2}, {0, 3}}));
    EXPECT_EQ(actions[2].InterfaceName, "fileA");

    // Show on B changes it in place.
    EXPECT_TRUE(ApplyInterfaceActionChoice(actions, 1, 2, entries));
    EXPECT_EQ(Kinds(actions).list, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {4, 2}, {0, 3}}));

    // The current kind, a choice out of range, an index of no entry: nothing.
    const std::vector<FieldAction> before = actions;
    EXPECT_FALSE(ApplyInterfaceActionChoice(actions, 0, 3, entries));
    EXPECT_FALSE(ApplyInterfaceActionChoice(actions, 2, -1, entries));
    EXPECT_FALSE(ApplyInterfaceActionChoice(actions, 2, 4, entries));
    EXPECT_FALSE(ApplyInterfaceActionChoice(actions, 5, 1, entries));
    EXPECT_FALSE(ApplyInterfaceActionChoice(actions, 3, 0, entries)) << "no action to remove";
    EXPECT_EQ(Kinds(actions).list, Kinds(before).list);

    // No Change removes; the rest move up; the last one leaves the list empty.
    EXPECT_TRUE(ApplyInterfaceActionChoice(actions, 1, 0, entries));
    EXPECT_EQ(Kinds(actions).list, (std::vector<std::pair<int32_t, int32_t>>{{4, 2}, {0, 3}}));
    EXPECT_TRUE(ApplyInterfaceActionChoice(actions, 4, 0, entries));
    EXPECT_TRUE(ApplyInterfaceActionChoice(actions, 0, 0, entries));
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(int32_t(actions.size()) - 1, -1);
}

TEST(FieldLinkRules, AtMostOneActivateRemains) {
    const std::vector<MapEntry> entries = Entries();
    std::vector<FieldAction> actions;
    for (int32_t index : {0, 1, 2, 3}) {
        ASSERT_TRUE(ApplyInterfaceActionChoice(actions, index, 3, entries));
        int32_t activates = 0;
        for (const FieldAction& action : actions) activates += action.ActionKind == 3 ? 1 : 0;
        EXPECT_EQ(activates, 1);
        EXPECT_EQ(InterfaceActionKind(actions, index), 3);
    }
    // Stored data with two Activates (never written here) is repaired by the
    // next Activate.
    actions = {Action(3, 0), Action(3, 1)};
    ASSERT_TRUE(ApplyInterfaceActionChoice(actions, 2, 3, entries));
    EXPECT_EQ(Kinds(actions).list, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {1, 2}, {2, 3}}));
}

}  // namespace
}  // namespace tk
