/*
 * Checks the value picker from the type rules up to the text it hands back. Trees are built from
 * the fixture's global project and flattened to keys or child texts, so that a comparison covers
 * both content and order. The pick tests go on from a key to the finished reference, with a
 * callback standing in for the argument dialog and CurrentNode carrying the arguments between the
 * two. The type and search box tests need no project and run without the fixture.
 */
#include "value_picker_fixture.h"

#include "editor/script_editor/node_editor_model.h"

#include <QStringList>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of QString
// and not move into tk::test. The quotes make an empty string visible in a failure message.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk::test {
namespace {

// Keeps the order of the nodes, so comparing the result also checks their order.
QStringList Keys(const PickerTree& tree) {
    QStringList keys;
    for (const PickerNode& node : tree.nodes) keys << node.key;
    return keys;
}

// Compares the parent key exactly, so deeper descendants are left out.
QStringList ChildTexts(const PickerTree& tree, const QString& parent) {
    QStringList texts;
    for (const PickerNode& node : tree.nodes) {
        if (node.parent == parent) texts << node.text;
    }
    return texts;
}

// The pointer leads into the tree's own nodes and is valid while that tree lives. With a temporary
// tree it may be used until the end of the full expression, as the calls on Build(...) do.
const PickerNode* Find(const PickerTree& tree, const QString& key) {
    for (const PickerNode& node : tree.nodes) {
        if (node.key == key) return &node;
    }
    return nullptr;
}

TEST(ValuePickerTypes, PatternsAndGroups) {
    struct Case {
        const char* required;
        const char* offered;
        bool fits;
    };
    // The first type is the required one and the order matters: ENUM:INTERFACE takes
    // ENUM:MAPINTERFACE, while ENUM:MAP refuses ENUM:INTERFACE. Case counts too, as "number"
    // refuses "NUMBER". A suffix can decide the result: COLOR:RGB takes COLOR:ARGB, but bare COLOR
    // does not.
    const Case cases[] = {
        {"NUMBER", "NUMBER", true},           {"NUMBER", "RANGE:0;9;1;1;1", true},
        {"NUMBER", "LOCATION:X", true},       {"NUMBER", "RECT", true},
        {"RECTL", "NUMBER:COUNT", true},      {"NUMBER", "TEXT", false},
        {"NUMBER", "LOCATION", false},        {"number", "NUMBER", false},
        {"TEXT", "MULTITEXT", true},          {"TEXT", "VARIANTB", true},
        {"ENUM:FIELDX", "NUMBER", true},      {"ENUM:FIELDS", "NUMBER", false},
        {"ENUM:MAPINTERFACE", "ENUM:MAP", true}, {"ENUM:INTERFACE", "ENUM:MAPINTERFACE", true},
        {"ENUM:MAP", "ENUM:INTERFACE", false},   {"ENUM:ITEM", "ENUM:MAGIC", false},
        {"ENUM:ITEMMAGIC", "ENUM:MAGICX", true}, {"ENUM:ITEM_WITH_PRICES", "ENUM:EQUIPMENT", true},
        {"DIRECTION:8", "ROTATION", true},       {"TIME:PORTION", "LERP", true},
        {"BOOLR", "BOOL", false},             {"BOOLR", "BOOLR", true},
        {"BOOR:Quiet;Noisy", "BOOL", true},   {"COLOR", "COLOR:ARGB", false},
        {"COLOR:RGB", "COLOR:ARGB", true},    {"ENUM:STAT", "ENUM:TEAM", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreTypesCompatible(c.required, c.offered), c.fits) << c.required << " / " << c.offered;
    }
    // Pins the size of the table, so adding or dropping a group has to be done here as well.
    EXPECT_EQ(CompatibilityGroups().size(), 24u);
    EXPECT_TRUE(MatchesTypePattern("*", ""));
    // The first star takes "xx" and the second takes nothing. In the next pattern the text goes on
    // after its B, and since no star ends the pattern, the match fails.
    EXPECT_TRUE(MatchesTypePattern("A*B*C", "AxxBC"));
    EXPECT_FALSE(MatchesTypePattern("A*B", "AxBx"));
}

using ValuePickerTree = PickerFixture;

TEST_F(ValuePickerTree, CollectionRequirementOffersCollectionsAndCollectionMembers) {
    // The first two keys, the empty one and the quoted empty text, head the tree whatever type is
    // required. Actor and Game are here because each has one member that returns a collection.
    const QStringList expected{"",
                               "\"\"",
                               "Col",
                               "SYSTEM.Bag",
                               "SYSTEM.Actor(*)",
                               "SYSTEM.Actor(*).Items",
                               "SYSTEM.Game",
                               "SYSTEM.Game.Names"};
    EXPECT_EQ(Keys(Build("VARIANT:COLLECTION")), expected);
    // The search for "A" removes nothing: Bag, Carried Items and Player Names all contain that
    // letter once case is ignored, and their parents stay with them.
    EXPECT_EQ(Keys(Build("VARIANT:COLLECTION", false, "A")), expected);
    EXPECT_EQ(ChildTexts(Build("VARIANT:COLLECTION"), "Col"), QStringList{"Bag"});

    // Include All brings back variables, roots and every member kind.
    const PickerTree all = Build("VARIANT:COLLECTION", true);
    for (const char* key : {"LVar", "Swi", "Col", "SYSTEM.Map(*).Variable(*)", "SYSTEM.Actor(*).Name",
                            "SYSTEM.Actor(*).Secret"}) {
        EXPECT_NE(Find(all, key), nullptr) << key;
    }
    // Methods yield no value, so even Include All leaves them out.
    EXPECT_EQ(Find(all, "SYSTEM.Actor(*).Say"), nullptr);
}

TEST_F(ValuePickerTree, NumberRequirementOffersFittingMembers) {
    const PickerTree tree = Build("NUMBER");
    // Several types fit a number here: Health is a RANGE, X a LOCATION:X, and Data and the map
    // variable are VARIANT.
    for (const char* key : {"SYSTEM.Actor(*).Health", "SYSTEM.Actor(*).X", "SYSTEM.Actor(*).Distance",
                            "SYSTEM.Actor(*).Data", "SYSTEM.Game.Clock.Hour", "SYSTEM.Game.Sum",
                            "SYSTEM.Map(*).Width", "SYSTEM.Map(*).Variable(*)", "SYSTEM.Collection.Item"}) {
        EXPECT_NE(Find(tree, key), nullptr) << key;
    }
    // Text, colour, yes/no, collection, class "E", method, hidden object, and
    // an object with none of its members offered.
    for (const char* key : {"SYSTEM.Actor(*).Name", "SYSTEM.Actor(*).Tint", "SYSTEM.Actor(*).Visible",
                            "SYSTEM.Actor(*).Items", "SYSTEM.Actor(*).Secret", "SYSTEM.Actor(*).Say",
                            "SYSTEM.Char(*)", "SYSTEM.Char(*).Speed", "SYSTEM.Words", "SYSTEM.Words.Label",
                            "SYSTEM._If", "SYSTEM.Collection", "Col", "Swi"}) {
        EXPECT_EQ(Find(tree, key), nullptr) << key;
    }
    // The rooted member stands at the root, not below its object.
    EXPECT_TRUE(Find(tree, "SYSTEM.Map(*).Variable(*)")->parent.isEmpty());
    // Unlike the rooted member, this one hangs below its object, two levels under Game.
    EXPECT_EQ(Find(tree, "SYSTEM.Game.Clock.Hour")->parent, "SYSTEM.Game.Clock");
    EXPECT_EQ(Find(tree, "SYSTEM.Actor(*).X")->text, "Position X");
    // The first node is selected when the tree opens.
    EXPECT_EQ(tree.selected, 0);
}

TEST_F(ValuePickerTree, VariantMembersFitEveryRequirementAndBareColourOnlyUniversal) {
    for (const char* required : {"NUMBER", "TEXT", "COLOR", "ENUM:ACTOR", "BOOL", "TIME", "TILE", "MULTITEXT"}) {
        const PickerTree tree = Build(required);
        EXPECT_NE(Find(tree, "SYSTEM.Actor(*).Data"), nullptr) << required;
        EXPECT_NE(Find(tree, "SYSTEM.Map(*).Variable(*)"), nullptr) << required;
    }
    const PickerTree bare = Build("COLOR");
    EXPECT_EQ(Find(bare, "SYSTEM.Actor(*).Tint"), nullptr);
    EXPECT_EQ(Find(bare, "SYSTEM.Game.Colour"), nullptr);
    // No member of Game fits a bare colour, Clock's hour included, so the object goes too.
    EXPECT_EQ(Find(bare, "SYSTEM.Game"), nullptr);
    const PickerTree argb = Build("COLOR:ARGB");
    EXPECT_NE(Find(argb, "SYSTEM.Actor(*).Tint"), nullptr);
    EXPECT_NE(Find(argb, "SYSTEM.Game.Colour"), nullptr);
    // A multi-line text takes any value.
    EXPECT_NE(Find(Build("MULTITEXT"), "SYSTEM.Actor(*).Distance"), nullptr);
}

TEST_F(ValuePickerTree, SwitchesOnlyForYesNoAndVariantRequirements) {
    struct Case {
        const char* required;
        bool all;
        bool switches;
    };
    // Switches depend on the exact required type: BOOL brings them, but BOOL with its own labels
    // does not. The last row shows Include All overriding that for NUMBER.
    const Case cases[] = {{"BOOL", false, true},     {"BOOR", false, true},     {"BOOLR", false, true},
                          {"VARIANT", false, true},  {"VARIANTA", false, true}, {"VARIANTB", false, true},
                          {"NUMBER", false, false},  {"TEXT", false, false},    {"BOOL:Yes;No", false, false},
                          {"NUMBER", true, true}};
    for (const Case& c : cases) {
        const PickerTree tree = Build(c.required, c.all);
        EXPECT_EQ(Find(tree, "Swi") != nullptr, c.switches) << c.required;
        // The switch named like a global variable is that variable's node.
        if (c.switches) {
            EXPECT_EQ(ChildTexts(tree, "Swi"), QStringList{"DoorOpen"}) << c.required;
        }
    }
}

TEST_F(ValuePickerTree, HiddenUnnamedAndRepeatedVariablesListedOnce) {
    const PickerTree tree = Build("VARIANT", true);
    // Locals and statics share one category, locals first. The name with a leading underscore is
    // dropped.
    EXPECT_EQ(ChildTexts(tree, "LVar"), (QStringList{"Score", "Counter"}));
    EXPECT_EQ(ChildTexts(tree, "PVar"), QStringList{"Target"});
    // The global Score is missing because the local of that name already took the key
    // SYSTEM.Score. The unnamed global is skipped.
    EXPECT_EQ(ChildTexts(tree, "Var"), QStringList{"Gold"});
    EXPECT_EQ(ChildTexts(tree, "Col"), QStringList{"Bag"});
    EXPECT_EQ(Keys(tree).count("SYSTEM.Score"), 1);
    EXPECT_EQ(Find(tree, "SYSTEM._hidden"), nullptr);
    for (const PickerNode& node : tree.nodes) {
        // The node with NoneKey is the one allowed to have no text; a blank anywhere else would
        // mean an unnamed record got in.
        if (node.key != NoneKey) {
            EXPECT_FALSE(node.text.isEmpty()) << node.key.toStdString();
        }
    }
}

TEST_F(ValuePickerTree, SearchWordsInAnyOrderAndCaseKeepObjects) {
    // Both words must occur in the shown text, here "Health Points". The actor stays as the parent
    // of a match, while objects left without a matching member are pruned.
    const QStringList expected{"", "\"\"", "SYSTEM.Actor(*)", "SYSTEM.Actor(*).Health"};
    EXPECT_EQ(Keys(Build("NUMBER", false, "POINTS health")), expected);
    EXPECT_EQ(Keys(Build("NUMBER", false, "health Points")), expected);
    // Variables by their names, roots by their display texts.
    EXPECT_EQ(Keys(Build("NUMBER", false, "gol")), (QStringList{"", "\"\"", "Var", "SYSTEM.Gold"}));
    // "Map Variable" holds both words. It stands at the root, so it brings no parent along, and
    // Map itself goes because "Map Width" lacks one of the words.
    EXPECT_EQ(Keys(Build("NUMBER", false, "variable map")), (QStringList{"", "\"\"", "SYSTEM.Map(*).Variable(*)"}));
}

TEST_F(ValuePickerTree, ImagesFallBackToTheParentsImage) {
    const PickerTree tree = Build("NUMBER");
    EXPECT_EQ(Find(tree, "SYSTEM.Actor(*)")->image, "actor");
    EXPECT_EQ(Find(tree, "SYSTEM.Actor(*).Health")->image, "actor");
    EXPECT_EQ(Find(tree, "SYSTEM.Map(*).Width")->image, "map");
    // Neither Clock nor Game has an image in the set, so the fallback ends with an empty name.
    EXPECT_EQ(Find(tree, "SYSTEM.Game.Clock.Hour")->image, "");
    EXPECT_EQ(Find(tree, "LVar")->image, ".");
    // Variables do not go through the model's icons; they show the same "." as their category.
    EXPECT_EQ(Find(tree, "SYSTEM.Score")->image, ".");
    EXPECT_EQ(Find(Build("VARIANT:COLLECTION"), "SYSTEM.Bag")->image, "Collection");
}

TEST_F(ValuePickerTree, SelectRefusesObjectsAndCategories) {
    struct Case {
        const char* key;
        bool enabled;
    };
    // SelectEnabled is given just the key, without a tree. Both empty choices are allowed, and so
    // is a variable such as SYSTEM.Gold, which is no member of the object model.
    const Case cases[] = {{"", true},
                          {"\"\"", true},
                          {"LVar", false},
                          {"Col", false},
                          {"SYSTEM.Actor(*)", false},
                          {"SYSTEM.Game.Clock", false},
                          {"SYSTEM.Actor(*).Name", true},
                          {"SYSTEM.Map(*).Variable(*)", true},
                          {"SYSTEM.Gold", true}};
    for (const Case& c : cases) EXPECT_EQ(SelectEnabled(c.key), c.enabled) << c.key;
}

// An object with members, and an empty object that pruning takes away.
PickerTree BuildWithMembers(int32_t members) {
    // Replaces the fixture's model in the global, so a test calling this twice gets a fresh model
    // each time. The script and game data records stay as SetUp left them.
    auto model = std::make_unique<colObjectModel>();
    model->Add("SYSTEM", "SYSTEM", ObjectModelStyle::Object, {}, 0);
    model->Add("SYSTEM.Big", "Big", ObjectModelStyle::Object, {}, 0);
    for (int32_t i = 0; i < members; ++i) {
        const QString name = QStringLiteral("P%1").arg(i);
        // The return type is what makes the member fit the NUMBER request below; without it the
        // count would not follow from the parameter.
        model->Add("SYSTEM.Big." + name, name, ObjectModelStyle::Property, {}, 3).ReturnType = "NUMBER";
    }
    model->Add("SYSTEM.Empty", "Empty", ObjectModelStyle::Object, {}, 0);
    ObjectModel = std::move(model);
    PickerRequest request;
    request.requiredType = QStringLiteral("NUMBER");
    return BuildPickerTree(request, PickerImageExists);
}

TEST_F(ValuePickerTree, ExpandedBelowThirtyOneModelNodes) {
    const PickerTree thirty = BuildWithMembers(29);
    // 29 members and Big make 30. The SYSTEM root, the pruned Empty and the variable nodes are not
    // counted.
    EXPECT_EQ(thirty.modelNodes, 30);
    EXPECT_EQ(Find(thirty, "SYSTEM.Empty"), nullptr);
    EXPECT_TRUE(Find(thirty, "SYSTEM.Big")->expanded);
    EXPECT_TRUE(Find(thirty, "")->expanded);
    // Being under the limit opens model objects and the root, but not the variable categories.
    EXPECT_FALSE(Find(thirty, "LVar")->expanded);

    // One more member makes 31, and from there the whole tree starts collapsed, the root included.
    const PickerTree more = BuildWithMembers(30);
    EXPECT_EQ(more.modelNodes, 31);
    for (const PickerNode& node : more.nodes) EXPECT_FALSE(node.expanded) << node.key.toStdString();
}

using ValuePickerPick = PickerFixture;

TEST_F(ValuePickerPick, ReferenceTextsWithoutArguments) {
    bool asked = false;
    // The assignment is also the result, so the callback records the call and accepts in one step.
    const auto ask = [&] { return asked = true; };
    // An empty text is a real result here, distinct from std::nullopt, which means that nothing
    // was picked.
    EXPECT_EQ(BuildPickedValue("", ask), QString());
    EXPECT_EQ(BuildPickedValue("\"\"", ask), QString("\"\""));
    EXPECT_EQ(BuildPickedValue("SYSTEM.Gold", ask), QString("Gold"));
    EXPECT_EQ(BuildPickedValue("SYSTEM.Game.Clock.Hour", ask), QString("Game.Clock.Hour"));
    // Data itself takes no argument, but the actor's index has to be asked for. Without a callback
    // that cannot be done, so there is no result.
    EXPECT_EQ(BuildPickedValue("SYSTEM.Actor(*).Data", {}), std::nullopt);
    EXPECT_FALSE(asked);
}

TEST_F(ValuePickerPick, MembersTakeTheirArgumentsFromTheNodeDialog) {
    struct Case {
        const char* key;
        const char* command;
        size_t texts;
        std::vector<QString> typed;
        const char* expected;
    };
    // The texts column is the number of argument slots prepared, which can exceed the number used:
    // the map variable gets 5 and fills 2. Typed text is tidied on the way: " 2 " becomes 2, and
    // for an actor argument "Town":"Bob" keeps just "Bob". In a plain text argument the inner
    // quotes around the colon go, so "|a":"b" becomes "|a:b".
    const std::vector<Case> cases = {
        {"SYSTEM.Map(*).Variable(*)", "Map(*).Variable(*)", 5, {"x", "y"}, "Map(x).Variable(y)"},
        {"SYSTEM.Game.Sum", "Game.Sum", 3, {"a", "b"}, "Game.Sum(a,b)"},
        {"SYSTEM.Actor(*).Distance", "Actor(*).Distance", 2, {"1", "\"Town\":\"Bob\""},
         "Actor(1).Distance(\"Bob\")"},
        {"SYSTEM.Actor(*).Stock", "Actor(*).Stock", 5, {" 2 ", "\"Sword\""}, "Actor(2).Stock(\"Sword\")"},
        {"SYSTEM.Actor(*).Name", "Actor(*).Name", 4, {"Hero"}, "Actor(Hero).Name"},
        {"SYSTEM.Actor(*).Data", "Actor(*).Data", 1, {"3"}, "Actor(3).Data"},
        // A filled-in text is not searched again.
        {"SYSTEM.Map(*).Variable(*)", "Map(*).Variable(*)", 5, {"(*)", "y"}, "Map((*)).Variable(y)"},
        {"SYSTEM.Collection.Item", "Collection.Item", 2, {"\"|a\":\"b\""}, "Collection.Item(\"|a:b\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Planted so that the callback can see it was cleared before the dialog is asked.
        CurrentNode.SecondText = "left over";
        // Runs in the middle of BuildPickedValue, after CurrentNode has been prepared and before
        // its arguments are read back. Writing the typed texts there and returning true is what
        // accepting the dialog amounts to.
        const auto ask = [&] {
            EXPECT_EQ(CurrentNode.Path, c.command);
            // Compares with a vector of that many empty strings, so it checks the number of slots
            // and that nothing remains from the previous case.
            EXPECT_EQ(CurrentNode.Arguments, std::vector<QString>(c.texts));
            EXPECT_TRUE(CurrentNode.SecondText.isEmpty());
            for (size_t i = 0; i < c.typed.size(); ++i) CurrentNode.Arguments[i] = c.typed[i];
            return true;
        };
        EXPECT_EQ(BuildPickedValue(c.key, ask), QString(c.expected));
    }
}

TEST_F(ValuePickerPick, CancelledArgumentDialogKeepsThePickerOpen) {
    int asked = 0;
    // The comma expression counts the call and returns false, which stands for Cancel. Two
    // arguments are needed, yet the count of 1 shows that one dialog covers both and is not shown
    // again after a refusal.
    EXPECT_EQ(BuildPickedValue("SYSTEM.Map(*).Variable(*)", [&] { return ++asked, false; }), std::nullopt);
    EXPECT_EQ(asked, 1);
}

TEST(ValuePickerSearchBox, TypingAndBackspace) {
    SearchBoxText box;
    // std::nullopt stands for Backspace. On the untouched box it must not eat into the placeholder
    // word.
    SearchBoxKeyPress(box, std::nullopt);
    EXPECT_TRUE(box.placeholder);
    EXPECT_EQ(box.text, "Search");
    // The first character replaces the placeholder instead of being added to it.
    SearchBoxKeyPress(box, QChar('a'));
    SearchBoxKeyPress(box, QChar(' '));
    SearchBoxKeyPress(box, QChar('b'));
    EXPECT_FALSE(box.placeholder);
    EXPECT_EQ(box.text, "a b");
    // Two steps remove the "b" and then the space, leaving "a": a space counts as a character like
    // the others.
    for (int i = 0; i < 2; ++i) SearchBoxKeyPress(box, std::nullopt);
    EXPECT_EQ(box.text, "a");
    EXPECT_FALSE(box.placeholder);
    // Deleting the last character brings the placeholder back, so the box is not left blank.
    SearchBoxKeyPress(box, std::nullopt);
    EXPECT_TRUE(box.placeholder);
    EXPECT_EQ(box.text, "Search");
}

}  // namespace
}  // namespace tk::test
