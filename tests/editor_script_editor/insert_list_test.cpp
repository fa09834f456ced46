/*
 * Builds the insert lists of the script editor over a small object model and checks which commands
 * they offer, in what order and in which group. A test opens a state, which reads the class
 * buttons from a settings file, then changes its buttons or search text and fills a list from it.
 * The state carries the current category, the search and the label flags from one fill to the
 * next, so the order of fills within a test matters. The fixture swaps the global ObjectModel for
 * its own and puts the former one back afterwards. The last test needs no list: it checks which
 * node counts as the parent for an insertion.
 */
#include "editor/script_editor/insert_list.h"

#include "editor_script_editor/insert_list_fixture.h"

#include "editor/script/object_model.h"
#include "editor/script_editor/script_editor_globals.h"
#include "engine/io/ini.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

namespace tk {
namespace {

class InsertListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals are reset before anything is set up, so a setting changed by an earlier test
        // cannot leak into Open.
        Reset();
        saved_ = std::move(ObjectModel);
        ObjectModel = test::InsertListModel();
        ASSERT_TRUE(folder_.isValid());
        // Only the path is made here, not the file. A test that writes no setting therefore opens
        // with the default buttons.
        settings_ = folder_.filePath(QStringLiteral("SETTINGS.INI"));
    }
    void TearDown() override {
        ObjectModel = std::move(saved_);
        Reset();
    }
    static void Reset() {
        GameDataGlobals::ResetAll();
        ScriptEditorGlobals::ResetAll();
    }

    // The legacy setting is read at this call, so a test that changes it has to open a new state
    // to see the effect.
    InsertListState Open() const { return OpenInsertLists(GameSettings.LegacyTypedEvents != 0, settings_); }

    static QStringList Keys(const std::vector<InsertEntry>& entries) {
        QStringList keys;
        for (const InsertEntry& entry : entries) keys << entry.Key;
        return keys;
    }
    static std::vector<InsertEntry> Fill(InsertListState& state, InsertListElement list, int32_t category) {
        // Plays the image list, which holds just these two icons. A command without an icon of its
        // own, such as Custom.Reward, comes back with ".".
        return FillInsertList(state, list, category, ObjectModel.get(), [](const QString& key) {
            return key == QLatin1String("_If") || key == QLatin1String(".");
        });
    }
    // Without a category the fill repeats the one remembered in the state: after Expanded(state,
    // 140), Expanded(state) lists the Doors again.
    static QStringList Expanded(InsertListState& state, int32_t category = LastFilledInsertCategory) {
        return Keys(Fill(state, InsertListElement::Expanded, category));
    }

    QTemporaryDir folder_;
    QString settings_;
    std::unique_ptr<colObjectModel> saved_;
};

TEST_F(InsertListTest, CategoriesAreRegisteredInOrderWithTheLegacyOnesOnlyWithTheSetting) {
    const std::vector<InsertCategory> plain = InsertCategories(false);
    ASSERT_EQ(plain.size(), 23u);
    EXPECT_EQ(plain.front().Id, 0);
    EXPECT_EQ(plain.front().Caption, QStringLiteral("All"));
    EXPECT_EQ(plain[8].Caption, QStringLiteral("Actors"));
    EXPECT_EQ(plain[9].Id, 130);
    EXPECT_EQ(plain.back().Caption, QStringLiteral("Game"));
    const std::vector<InsertCategory> legacy = InsertCategories(true);
    // The setting adds 27 - 23 = 4 categories, all in one block after the Actors at index 8. They
    // take indexes 9 to 12, which moves category 130 from index 9 to 13.
    ASSERT_EQ(legacy.size(), 27u);
    EXPECT_EQ(legacy[9].Id, 120);
    EXPECT_EQ(legacy[12].Caption, QStringLiteral("Dynamic Objects"));
    EXPECT_EQ(legacy[13].Id, 130);
}

TEST_F(InsertListTest, ACommandsCategoryComesFromItsPath) {
    const struct {
        const char* path;
        int32_t category;
    } cases[] = {
        {"Main.Money", 280},
        {"_IfItem", 130},
        {"MsgBox.Input", 110},
        {"Main.SaveSetting", 101},
        {"_SetSwitch", 102},
        {"_SetCollection", 103},
        {"LoadMap", 240},
        {"Error", 100},
        {"Quit", 300},
        {"Main.WaitInterfaces", 250},
        {"Interface(*).SpawnField", 200},
        {"_IfEquip", 120},
        {"DOORACTION", 140},
        {"_IfMultiControl", 290},
        {"TURRETMAIN", 115},
        {"_Anything", 100},
        {"Wait", 999},
        {"Cursor.Show", 110},
        {"Custom.Reward", 2},
        {"Main.Member(*).Heal", 130},
        {"Main.Other", 110},
        {"Table.Cell", 104},
        {"Speaker(*).Play", 211},
        {"Sound.Stop", 270},
        {"Music.Stop", 270},
        {"ViewField(*).Zoom", 265},
        {"Database.Query", 320},
        {"Door(*).Lock(*).Code", 110},
        {"main.money", 110},
        {"Actor(*).Jump", 115},
    };
    // A full path can have a category of its own: "Main.Money" gives 280 while "Main.Other" gives
    // 110. The match respects case, so "main.money" falls to 110 as well.
    for (const auto& c : cases) {
        EXPECT_EQ(InsertCategoryOf(QString::fromLatin1(c.path)), c.category) << c.path;
    }
}

TEST_F(InsertListTest, TheSideListOffersEveryBasicCommandButTheStartWhateverTheButtons) {
    // Releasing the button of class A has to happen before Open, which reads the file. The side
    // list must ignore it, and the expanded list must obey it.
    ASSERT_TRUE(
        WriteIniString(settings_, QStringLiteral("Editor"), QStringLiteral("Event Class v2 A"), QStringLiteral("0")));
    InsertListState state = Open();
    EXPECT_FALSE(state.ClassPressed[0]);
    const std::vector<InsertEntry> side = Fill(state, InsertListElement::Side, AllInsertCategories);
    // Sorted by text; Char commands hidden without the legacy setting.
    EXPECT_EQ(Keys(side), (QStringList{"Custom.Reward", "Main.Member(*).Heal", "_If", "_MsgBox", "Cursor.Show",
                                       "PickUp(*).Take", "Wait"}));
    ASSERT_EQ(side.size(), 7u);
    // An entry holds key, text, icon and group. The order follows the text, not the key, so "Give
    // Reward" stands before "Heal Member" and "If".
    EXPECT_EQ(side[0], (InsertEntry{"Custom.Reward", "Give Reward", ".", 2}));
    EXPECT_EQ(side[2], (InsertEntry{"_If", "If", "_If", 101}));
    // Categories never registered (160, 999) put the entry in no group.
    EXPECT_EQ(side[5].Group, -1);
    EXPECT_EQ(side[6].Group, -1);
    EXPECT_FALSE(Expanded(state, AllInsertCategories).contains(QStringLiteral("_If")));

    GameSettings.LegacyTypedEvents = 1;
    InsertListState legacy = Open();
    const std::vector<InsertEntry> withChars = Fill(legacy, InsertListElement::Side, AllInsertCategories);
    // This has to be an ASSERT: for a missing key indexOf gives -1, and the cast below would turn
    // that into a huge index.
    ASSERT_TRUE(Keys(withChars).contains(QStringLiteral("Char(*).Walk")));
    EXPECT_EQ(withChars[size_t(Keys(withChars).indexOf(QStringLiteral("Char(*).Walk")))].Group, 120);
}

TEST_F(InsertListTest, SpecificsAreListedOnlyWhileTheirButtonIsPressedAndTheButtonIsRemembered) {
    InsertListState state = Open();
    // With no file the first three classes start pressed and "D" released, which hides "Jump
    // Actor" but keeps the two Doors of classes "B" and "C".
    EXPECT_EQ(state.ClassPressed, (ClassButtonStates{true, true, true, false}));
    QStringList listed = Expanded(state, AllInsertCategories);
    EXPECT_FALSE(listed.contains(QStringLiteral("Actor(*).Jump")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Door(*).Open")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Door(*).Lock")));
    // Class "E", an empty class and the start node are never listed.
    for (const char* never : {"Actor(*).Hidden", "Actor(*).Name", "_Start"}) {
        EXPECT_FALSE(listed.contains(QLatin1String(never))) << never;
    }

    // WriteClassButton is given the file but no state, so the pressed flag and the stored value
    // are set separately.
    state.ClassPressed[3] = true;
    WriteClassButton(settings_, ClassButtons()[3].Key, true);
    EXPECT_TRUE(Expanded(state).contains(QStringLiteral("Actor(*).Jump")));
    EXPECT_EQ(ReadIniString(settings_, QStringLiteral("Editor"), QStringLiteral("Event Class v2 D"), {}),
              QStringLiteral("1"));
    EXPECT_EQ(Open().ClassPressed, (ClassButtonStates{true, true, true, true}));

    WriteClassButton(settings_, ClassButtons()[1].Key, false);
    EXPECT_EQ(ReadIniString(settings_, QStringLiteral("Editor"), QStringLiteral("Event Class v2 B"), {}),
              QStringLiteral("0"));
    // The open state did not see the release of "B"; a new one reads it from the file and drops
    // "Open Door".
    InsertListState reopened = Open();
    EXPECT_FALSE(reopened.ClassPressed[1]);
    EXPECT_FALSE(Expanded(reopened, AllInsertCategories).contains(QStringLiteral("Door(*).Open")));
}

TEST_F(InsertListTest, ASearchListsTheCommandsWhoseAliasHoldsEveryWord) {
    InsertListState state = Open();
    // Extra blanks and letter case do not count. "Lock Door Tight" holds both words, while "Open
    // Door" lacks "lock".
    for (const QChar c : QStringLiteral("  dOOr   lock ")) TypeSearchKey(state.Search, c);
    EXPECT_EQ(Expanded(state, AllInsertCategories), QStringList{QStringLiteral("Door(*).Lock")});
    state.Search = SearchBoxText{};
    // The words may come in another order than in the alias.
    for (const QChar c : QStringLiteral("tight door")) TypeSearchKey(state.Search, c);
    EXPECT_EQ(Expanded(state), QStringList{QStringLiteral("Door(*).Lock")});
    state.Search = SearchBoxText{};
    // A single letter is enough and may stand anywhere in the alias: both Doors hold an "o", "If"
    // does not.
    TypeSearchKey(state.Search, QChar(u'o'));
    const QStringList one = Expanded(state);
    EXPECT_TRUE(one.contains(QStringLiteral("Door(*).Open")));
    EXPECT_TRUE(one.contains(QStringLiteral("Door(*).Lock")));
    EXPECT_FALSE(one.contains(QStringLiteral("_If")));
}

TEST_F(InsertListTest, TypedKeysReplaceThePlaceholderAndBackspaceOnTheLastRestoresIt) {
    SearchBoxText box;
    const SearchKeyResult first = TypeSearchKey(box, QChar(u'd'));
    EXPECT_TRUE(first.replacedPlaceholder);
    EXPECT_TRUE(first.restartTimer);
    EXPECT_TRUE(first.swallowed);
    EXPECT_EQ(box.text, QStringLiteral("d"));
    const SearchKeyResult second = TypeSearchKey(box, QChar(u'o'));
    EXPECT_FALSE(second.replacedPlaceholder);
    EXPECT_EQ(box.text, QStringLiteral("do"));
    // No character stands for Backspace. It is not swallowed, unlike the first typed letter, but
    // it does restart the timer.
    const SearchKeyResult back = TypeSearchKey(box, std::nullopt);
    EXPECT_FALSE(back.swallowed);
    EXPECT_TRUE(back.restartTimer);
    EXPECT_EQ(box.text, QStringLiteral("d"));
    TypeSearchKey(box, std::nullopt);
    EXPECT_TRUE(box.placeholder);
    EXPECT_EQ(box.text, QStringLiteral("Search"));
    // With the placeholder showing there is nothing to delete, so no new search is timed.
    const SearchKeyResult onPlaceholder = TypeSearchKey(box, std::nullopt);
    EXPECT_FALSE(onPlaceholder.restartTimer);
    EXPECT_FALSE(onPlaceholder.replacedPlaceholder);
    EXPECT_FALSE(onPlaceholder.swallowed);
}

TEST_F(InsertListTest, FillsKeepTheCategoryAndRecomputeTheLabelsOnlyForAllWithoutASearch) {
    InsertListState state = Open();
    EXPECT_EQ(Expanded(state, 140), (QStringList{"Door(*).Lock", "Door(*).Open"}));
    EXPECT_EQ(state.CurrentInsertCategory, 140);
    EXPECT_TRUE(state.LabelEnabled.at(300));  // a one-category fill leaves the labels
    EXPECT_EQ(Expanded(state), (QStringList{"Door(*).Lock", "Door(*).Open"}));

    Expanded(state, AllInsertCategories);
    EXPECT_EQ(state.CurrentInsertCategory, 0);
    QSet<int32_t> enabled;
    for (const auto& [id, on] : state.LabelEnabled) {
        if (on) enabled.insert(id);
    }
    // 115 is missing because the only Actor command that could be listed is of the released class
    // "D". PickUp and Wait are listed, but their categories have no label to enable.
    EXPECT_EQ(enabled, (QSet<int32_t>{0, 2, 101, 110, 130, 140}));

    // Releasing Advanced and Intermediate empties the Doors: its label goes
    // off, and a search that finds nothing there leaves it off.
    state.ClassPressed[1] = state.ClassPressed[2] = false;
    Expanded(state, AllInsertCategories);
    EXPECT_FALSE(state.LabelEnabled.at(140));
    TypeSearchKey(state.Search, QChar(u'd'));
    Expanded(state, AllInsertCategories);
    EXPECT_FALSE(state.LabelEnabled.at(140));
    EXPECT_TRUE(state.LabelEnabled.at(0));
}

TEST_F(InsertListTest, NoModelListsNothing) {
    InsertListState state = Open();
    // The icon callback is empty too, so the fill must get by without asking for an icon.
    EXPECT_TRUE(FillInsertList(state, InsertListElement::Side, 0, nullptr, {}).empty());
}

// In the outputs -1 is a free exit and another number the node it leads to.
ScriptNode WithExits(std::vector<int32_t> outputs, bool selected) {
    ScriptNode node;
    node.Outputs = std::move(outputs);
    node.Selected = selected;
    return node;
}

// A selected node decides alone: with a free exit it is accepted, without one the check fails even
// if another node has room. With no selection, a single node with a free exit gets selected; two
// such nodes are ambiguous and stay as they are.
TEST_F(InsertListTest, TheParentCheck) {
    const struct {
        const char* name;
        std::vector<ScriptNode> nodes;
        bool result;
        std::vector<bool> selectedAfter;
    } cases[] = {
        {"a selected node with a free exit", {WithExits({1}, false), WithExits({0, -1}, true)}, true, {false, true}},
        {"a selected node connected everywhere, another free",
         {WithExits({1}, true), WithExits({-1}, false)},
         false,
         {true, false}},
        {"nothing selected, one free node is chosen",
         {WithExits({1}, false), WithExits({-1}, false)},
         true,
         {false, true}},
        {"nothing selected, two free nodes", {WithExits({-1}, false), WithExits({-1}, false)}, false, {false, false}},
        {"no exits at all", {WithExits({}, false)}, false, {false}},
        {"an empty graph", {}, false, {}},
    };
    for (const auto& c : cases) {
        NodeCluster cluster;
        // The nodes are copied because the check may change their selection.
        cluster.Nodes = c.nodes;
        EXPECT_EQ(EnsureParentSelected(cluster), c.result) << c.name;
        std::vector<bool> selected;
        for (const ScriptNode& node : cluster.Nodes) selected.push_back(node.Selected);
        EXPECT_EQ(selected, c.selectedAfter) << c.name;
    }
}

}  // namespace
}  // namespace tk
