// The shipped script catalogue as the editor installs it: the built-in node
// types with the pairs the compiler reads, the paths the insert list and the
// value picker name, type keywords the editor understands, a value list for
// every enumeration, no database or file-system entries, one spelling per
// keyword, and an insert list with every category filled.

#include "editor/script/argument_types.h"
#include "editor/script/node_types.h"
#include "editor/script/object_model.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/insert_list.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/script_editor/value_list_bodies.h"
#include "editor/script_editor/value_picker.h"
#include "editor_script_editor/value_list_fixture.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tk {
namespace {

// A string of this file's own, initialised when the program starts. InstalledFile further down is
// built from it, and initialisers within one file run in the order of definition, so this line has
// to stay above that one.
const QString InstalledFolder = QStringLiteral(TK_SHARE_FOLDER);
const QLatin1String CollectionSuffix(":COLLECTION");

std::string Text(const QString& text) { return text.toStdString(); }

// The builder receives a pointer to the caller's vector, not the vector itself. A temporary such
// as the default argument or a braced list lives until the end of the full expression holding the
// call, so the pointer is valid while BuildObjectModel runs. The result carries the model and the
// loader's messages; checking both is left to the caller.
ObjectModelLoad LoadInstalled(const std::vector<CustomEvent>& customEvents = {}) {
    ObjectModelSources sources;
    sources.folder = InstalledFolder;
    sources.customEvents = &customEvents;
    return BuildObjectModel(sources);
}

// The name/type pairs of a node's argument list.
struct Slot {
    QString name;
    QString type;
};

std::vector<Slot> Slots(const clsObjectModelNode& node) {
    // Empty parts are skipped, so a run of blanks counts as one separator and does not shift the
    // pairs.
    const QStringList words = node.Arguments.split(u' ', Qt::SkipEmptyParts);
    std::vector<Slot> pairs;
    // Words are taken two at a time, name then type. The bound i + 1 < size leaves out a last word
    // that has no partner: five words give two pairs, and no words give an empty list.
    for (qsizetype i = 0; i + 1 < words.size(); i += 2) pairs.push_back({words[i], words[i + 1]});
    return pairs;
}

// Every type keyword of the catalogue: argument pairs and return types, with
// the paths that use it.
std::map<QString, QStringList> KeywordUses(const colObjectModel& model) {
    // Keywords are kept as written, with any ":COLLECTION" ending, so a plain keyword and its
    // collection form are two keys. An entry comes into being together with its first path, so its
    // list is never empty and callers may take first() from it.
    std::map<QString, QStringList> uses;
    for (const clsObjectModelNode& node : model) {
        // A node that uses one keyword in two slots is listed twice under it. The lists serve to
        // name a place in failure messages, not to count nodes.
        for (const Slot& slot : Slots(node)) uses[slot.type] << node.Path;
        if (!node.ReturnType.isEmpty()) uses[node.ReturnType] << node.Path;
    }
    return uses;
}

QString WithoutCollection(QString keyword) {
    // Works on its own copy and takes off one suffix, colon included: "ENUM:DATABASE:COLLECTION"
    // becomes "ENUM:DATABASE". A keyword without the suffix comes back unchanged.
    if (keyword.endsWith(CollectionSuffix)) keyword.chop(CollectionSuffix.size());
    return keyword;
}

// Loads the installed catalogue afresh for each test, without custom events, and keeps it in
// model_ instead of the editor's global ObjectModel. A test of code that needs the global has to
// fill it itself.
class ObjectsXml : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        ObjectModelLoad load = LoadInstalled();
        // Loader messages are recorded as failures that do not stop the test, so they appear next
        // to whatever the test body finds. The assertions after them are fatal: when one fails in
        // SetUp, googletest skips the body, and no test dereferences a missing model.
        for (const ObjectModelMessage& message : load.messages)
            ADD_FAILURE() << Text(message.title) << ": " << Text(message.text);
        ASSERT_TRUE(load.model);
        model_ = std::move(load.model);
        // Many tests loop over the model's nodes, and such a loop passes when there is nothing to
        // visit. Asking for more than one entry keeps a nearly empty catalogue from counting as a
        // good one.
        ASSERT_GT(model_->count(), 1);
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameDataGlobals::ResetAll();
        ScriptEditorGlobals::ResetAll();
        // The editor's model belongs to no globals group.
        ObjectModel.reset();
    }

    const clsObjectModelNode* Node(const QString& path) const { return model_->ItemByKey(path); }

    std::unique_ptr<colObjectModel> model_;
};

TEST_F(ObjectsXml, EveryBuiltInTypeIsASystemMemberWithTheSlotsTheCompilerReads) {
    // The argument positions the compiler indexes.
    const std::map<QString, int32_t> fewest = {
        {"_If", 3}, {"_IfCase", 11}, {"_IfRange", 3}, {"_IfDifference", 3}, {"_IfDirection", 3},
        {"_IfCollection", 2}, {"_IfCollectionCount", 2}, {"_IfEquip", 3}, {"_IfActorEquip", 3},
        {"_IfActorTemplate", 2}, {"_SetSwitch", 2}, {"_SetCollection", 2}, {"_MsgBox2", 31}, {"_MsgBox3", 32},
        {"_InputBox", 2}, {"_NameMember", 2}, {"_ForLoop", 4}, {"_CollectionLoop", 2}, {"_ActorLoop", 3},
        {"_GateTimes", 1}, {"_GateChance", 1}, {"_RepeatLoop", 1}, {"_WhileLoop", 1}, {"_UntilLoop", 1},
        {"_Inn", 6}, {"_IfActorCollision", 2}, {"_IfLineCollision", 2}, {"_CharGoto2", 2}, {"_ActorGoto", 2},
        {"_Shop", 1}, {"_Shop2", 1}, {"_IfItemUsage", 2}, {"_IfMagicUsage", 2}, {"_IfBool", 1},
        {"_IfSwitch", 1}, {"_IfControl", 1}, {"_IfMultiControl", 1}, {"_IfSaveExists", 1}, {"_IfItem", 1},
        {"_MsgBox", 1}};
    const QSet<QString> continuous = {"_IfControl", "_IfMultiControl", "_IfActorTemplate"};
    const QSet<QString> containers = {
        "_SubNode", "_ForLoop", "_RepeatLoop", "_WhileLoop", "_UntilLoop", "_InfiniteLoop", "_CollectionLoop",
        "_ActorLoop"};
    // Commands that always have two exits: the condition holds or not.
    const QSet<QString> twoExits = {
        "_If", "_IfBool", "_IfSwitch", "_IfItem", "_IfItemUsage", "_IfMagicUsage", "_IfCollection",
        "_IfCollectionCount", "_IfEquip", "_IfActorEquip", "_GateOnce", "_GateTimes", "_GateChance", "_Shop",
        "_Shop2", "_Inn", "_CharGoto2", "_ActorGoto", "_IfDirection", "_IfSaveExists", "_IfActorCollision",
        "_IfLineCollision", "_IfControl", "_IfDifference"};
    // One exit per case, choice or weight: no pair of labels fits them.
    const QSet<QString> multiWay = {
        "_IfCase", "_IfActorTemplate", "_IfMultiControl", "_IfRange", "_GateRandom", "_GateRandomWeights",
        "_MsgBox", "_MsgBox2", "_MsgBox3"};

    // The root is asserted before the loop because each pass looks into its Children.
    const clsObjectModelNode* root = Node(QStringLiteral("SYSTEM"));
    ASSERT_NE(root, nullptr);
    for (const QStringView type : BuiltInNodeTypes) {
        const QString name = type.toString();
        // The type's first character is dropped and the prefix put in front: "_IfCase" gives the
        // prefix followed by "IfCase". The sets above are still searched with the full name,
        // underscore included.
        const QString path = BuiltInNodePrefix + name.mid(1);
        SCOPED_TRACE(Text(path));
        const clsObjectModelNode* node = Node(path);
        // A missing type is noted and skipped, so a single run lists all that are missing; a fatal
        // assertion would stop at the first.
        if (node == nullptr) {
            ADD_FAILURE() << "missing";
            continue;
        }
        // The lookup's answer is compared with the path asked for, so an entry found under a
        // differing spelling fails as well.
        EXPECT_EQ(node->Path, path) << "spelt otherwise";
        EXPECT_TRUE(root->Children.ContainsKey(path)) << "not a member of SYSTEM";
        EXPECT_EQ(node->Style, ObjectModelStyle::Method);
        // The stored count must agree with the pairs parsed from the argument text. With the two
        // tied together, the minimum below can be checked on the count alone.
        EXPECT_EQ(node->ArgumentCount, static_cast<int32_t>(Slots(*node).size())) << Text(node->Arguments);
        if (const auto need = fewest.find(name); need != fewest.end()) {
            EXPECT_GE(node->ArgumentCount, need->second);
        }
        // Other types may let their last argument repeat too (item usages, shop goods).
        if (continuous.contains(name)) {
            EXPECT_TRUE(node->ArgumentFlagContinious);
        }
        // A type without a compile rule never compiles a body of its own.
        if (name != QLatin1String("_CollectionLoopReverse")) {
            // Checked in both directions: a type in the set must be a container, and a type
            // outside it must not be one.
            EXPECT_EQ(node->Container, containers.contains(name));
        }
        if (name == QLatin1String("_Start")) {
            EXPECT_TRUE(node->PNC.isEmpty()) << Text(node->PNC);
        } else {
            EXPECT_FALSE(node->PNC.isEmpty());
        }
        // Two labels are joined by one semicolon, so a count of 1 stands for two exits. That
        // neither label is empty is checked by the loop at the end of this test.
        if (twoExits.contains(name)) {
            EXPECT_EQ(node->Branch.count(u';'), 1) << Text(node->Branch);
        }
        if (multiWay.contains(name)) {
            EXPECT_TRUE(node->Branch.isEmpty()) << Text(node->Branch);
        }
    }

    // The assignment reads the variable, the value, the operator and the duration.
    const clsObjectModelNode* set = Node(QStringLiteral("SYSTEM._SetVariable"));
    ASSERT_NE(set, nullptr);
    const std::vector<Slot> pairs = Slots(*set);
    // Fatal, because the lines below index up to pairs[3]. The second pair, the value, has its
    // presence checked but not its type.
    ASSERT_EQ(pairs.size(), 4u) << Text(set->Arguments);
    EXPECT_EQ(pairs[0].type, QLatin1String("VARIABLE"));
    EXPECT_EQ(pairs[2].type, QLatin1String("OPERATOR"));
    EXPECT_EQ(pairs[3].type, QLatin1String("LERP"));
    // The message boxes' choices come last, twenty of them.
    for (const auto& [path, settings] : {std::pair{"SYSTEM._MsgBox2", 10}, std::pair{"SYSTEM._MsgBox3", 11}}) {
        SCOPED_TRACE(path);
        const clsObjectModelNode* box = Node(QString::fromLatin1(path));
        ASSERT_NE(box, nullptr);
        const std::vector<Slot> cells = Slots(*box);
        // One leading slot, the settings, then the choices: 1 + 10 + 20 = 31 for _MsgBox2 and 1 +
        // 11 + 20 = 32 for _MsgBox3, the same numbers as their minimums in the map above. A
        // setting added to the catalogue changes both places.
        ASSERT_EQ(cells.size(), static_cast<size_t>(1 + settings + 20));
        // The first choice sits right behind the settings, at index 11 for _MsgBox2 and 12 for
        // _MsgBox3. A type other than MULTICHOICES from there on means that a setting has slipped
        // in among the choices.
        for (size_t k = 1 + settings; k < cells.size(); ++k)
            EXPECT_EQ(cells[k].type, QLatin1String("MULTICHOICES")) << "slot " << k;
    }

    // Every command that branches names both of its exits.
    for (const clsObjectModelNode& node : *model_) {
        // An empty Branch is allowed here, as for the types with one exit per case. The rule binds
        // just the nodes that give labels.
        if (node.Branch.isEmpty()) continue;
        // Splitting keeps empty parts, so "Yes;" gives two labels with the second empty and fails
        // the test below, where counting semicolons alone would let it through.
        const QStringList labels = node.Branch.split(u';');
        EXPECT_TRUE(labels.size() == 2 && !labels[0].isEmpty() && !labels[1].isEmpty())
            << Text(node.Path) << ": " << Text(node.Branch);
    }
}

TEST_F(ObjectsXml, TheInsertListsFixedPathsAndThePickersRootsExist) {
    // The short paths the insert list files under a category by name.
    const char* const fixed[] = {
        "_Shop", "_Shop2", "_Inn", "Main.Money", "Shop.Transaction", "Inn.Transaction", "Shop.Done", "Inn.Done",
        "Main.PrimaryMember", "Main.SwitchPrimaryMember", "_NameMember", "_IfItem", "Main.Experience",
        "Main.Points", "_InputBox", "_MsgBox", "_MsgBox2", "_MsgBox3", "Main.SystemMessage",
        "MsgBox.SelectedNumber", "MsgBox.Input", "_If", "_IfBool", "_IfCase", "_IfRange", "_IfDirection",
        "_SetVariable", "_SetMapVariable", "_ForLoop", "Main.SaveSetting", "_IfDifference", "_IfSwitch",
        "_SetSwitch", "_IfCollection", "_IfCollectionCount", "_CollectionLoop", "_CollectionLoopReverse",
        "_SetCollection", "LoadMap", "_IfLineCollision", "Pause", "Return", "Error", "Main.Save", "Main.SaveTo",
        "Main.Load", "Main.LoadFrom", "Main.Delete", "Main.SaveDisabled", "Quit", "Main.Paused", "Main.Restart",
        "_IfSaveExists", "Main.Speed", "Main.ChangeInterface", "Main.WaitInterfaces", "Interface(*).SpawnField",
        "_CharGoto2", "_IfEquip", "DOORACTION", "Main.WaitControl", "Main.WaitControl2", "_IfControl",
        "_IfMultiControl", "_IfActorTemplate", "_IfActorCollision", "_IfActorEquip", "_ActorGoto", "VEHICLEMAIN",
        "TURRETMAIN"};
    for (const char* shortPath : fixed) {
        const QString path = QStringLiteral("SYSTEM.") + QString::fromLatin1(shortPath);
        const clsObjectModelNode* node = Node(path);
        if (node == nullptr) {
            ADD_FAILURE() << "missing " << shortPath;
            continue;
        }
        EXPECT_EQ(node->Path, path) << "spelt otherwise";
        EXPECT_NE(InsertCategoryOf(InsertShortPath(*node)), 999) << shortPath;
    }

    // Objects addressed with an argument take it through "index".
    for (const char* object : {"SYSTEM.Actor(*)", "SYSTEM.Char(*)", "SYSTEM.Vehicle(*)", "SYSTEM.Turret(*)",
                               "SYSTEM.Object(*)", "SYSTEM.Main.Member(*)", "SYSTEM.Map(*)", "SYSTEM.Interface(*)"}) {
        const clsObjectModelNode* node = Node(QString::fromLatin1(object));
        if (node == nullptr) {
            ADD_FAILURE() << "missing " << object;
            continue;
        }
        EXPECT_EQ(node->Style, ObjectModelStyle::Object) << object;
        // The stored count and the parsed pairs are both held to one, so an argument text that
        // parses into another number of pairs fails even when the count is right.
        EXPECT_EQ(node->ArgumentCount, 1) << object << ": " << Text(node->Arguments);
        EXPECT_EQ(Slots(*node).size(), 1u) << object << ": " << Text(node->Arguments);
    }
    // The typed actors' members are offered again below Actor.
    for (const char* typed : {"SYSTEM.Char(*).", "SYSTEM.Vehicle(*).", "SYSTEM.Turret(*).", "SYSTEM.Object(*)."}) {
        // The prefix ends in a dot, so the object's own entry does not match and only what lies
        // below it is taken.
        const QString prefix = QString::fromLatin1(typed);
        int32_t members = 0;
        for (const clsObjectModelNode& node : *model_) {
            if (!node.Path.startsWith(prefix)) continue;
            ++members;
            // The part behind the prefix is carried over to Actor: a path "SYSTEM.Char(*).X" has
            // to exist as "SYSTEM.Actor(*).X" too.
            const QString copy = QStringLiteral("SYSTEM.Actor(*).") + node.Path.mid(prefix.size());
            EXPECT_TRUE(model_->ContainsKey(copy)) << Text(node.Path) << " has no copy " << Text(copy);
        }
        // Without a member the loop above would have compared nothing, so a prefix that matches no
        // path is a failure of its own.
        EXPECT_GT(members, 0) << typed;
    }

    // The picker's roots are model entries: each becomes a root node.
    PickerRequest request;
    request.requiredType = QStringLiteral("VARIANT");
    request.includeAll = true;
    // Custom events hang below their root, which an empty project prunes.
    CustomEvent reward;
    reward.Name = QStringLiteral("Reward");
    // BuildPickerTree is handed no model, so the one with the custom event is put into the global
    // ObjectModel before the call. The fixture's TearDown clears it again.
    ObjectModel = LoadInstalled({reward}).model;
    const PickerTree tree = BuildPickerTree(request, [](const QString&) { return true; });
    QSet<QString> roots;
    QSet<QString> keys;
    for (const PickerNode& node : tree.nodes) {
        keys << node.key;
        // A node without a parent key is a root. The keys of all nodes are gathered as well, since
        // the objects checked last may stand at any depth.
        if (node.parent.isEmpty()) roots << node.key;
    }
    for (const char* root : {"SYSTEM.Custom", "SYSTEM.Map(*).Variable(*)", "SYSTEM.Interface(*).Variable(*)",
                             "SYSTEM.Collection.Item", "SYSTEM.Table.Item"}) {
        // This looks in model_, loaded without custom events, so the catalogue itself has to hold
        // the root. The next check looks in the tree built from the model with the event.
        EXPECT_TRUE(model_->ContainsKey(QString::fromLatin1(root))) << root;
        EXPECT_TRUE(roots.contains(QString::fromLatin1(root))) << root;
    }
    for (const char* object : {"SYSTEM.Actor(*)", "SYSTEM.Main.Member(*)"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(object))) << object;
}

// A RANGE or GATES bound list: minimum, default, maximum (then step and
// page for RANGE), all numbers, the steps not zero.
QString BoundListFault(const QString& keyword) {
    const QString kind = ArgumentKind(keyword);
    const QStringList fields = ArgumentRest(keyword).split(u';');
    // GATES takes exactly three fields, the other kind three or five. So "RANGE:0;0;1;1" with four
    // fields and "GATES:1;2;3;4;5" with five are both faults. Passing this point means that
    // indices 0 to 2 exist.
    if (kind == QLatin1String("GATES") ? fields.size() != 3 : fields.size() != 3 && fields.size() != 5)
        return QStringLiteral("%1 fields").arg(fields.size());
    std::vector<double> numbers;
    for (const QString& field : fields) {
        bool number = false;
        numbers.push_back(field.toDouble(&number));
        if (!number || !std::isfinite(numbers.back())) return QStringLiteral("not a number: ") + field;
    }
    if (numbers[0] > numbers[2]) return QStringLiteral("minimum above maximum");
    // Both ends belong to the range: in "GATES:2;2;25" the default equals the minimum and is fine.
    if (numbers[1] < numbers[0] || numbers[1] > numbers[2]) return QStringLiteral("default outside the range");
    if (numbers.size() == 5 && (numbers[3] == 0 || numbers[4] == 0)) return QStringLiteral("a zero step");
    // An empty result means that no fault was found; callers test for that.
    return {};
}

TEST_F(ObjectsXml, EveryTypeKeywordIsOneTheEditorKnowsAndEveryBoundListParses) {
    const std::vector<QString>& vocabulary = ArgumentTypes();
    const QSet<QString> known(vocabulary.begin(), vocabulary.end());
    int32_t boundLists = 0;
    for (const auto& [keyword, paths] : KeywordUses(*model_)) {
        const std::string where = Text(keyword) + " in " + Text(paths.first());
        // The suffix goes first, so that the collection form of a keyword is judged by the same
        // rules as the plain one and does not end up in the last bound or label.
        const QString bare = WithoutCollection(keyword);
        const QString kind = ArgumentKind(bare);
        // The numbers in a bound list differ from use to use, so these keywords are judged by
        // their form and skip the vocabulary lookup at the end of the loop.
        if (kind == QLatin1String("RANGE") || kind == QLatin1String("GATES")) {
            ++boundLists;
            const QString fault = BoundListFault(bare);
            EXPECT_TRUE(fault.isEmpty()) << Text(fault) << ": " << where;
            continue;
        }
        if (kind == QLatin1String("BOOL") || kind == QLatin1String("BOOR") || kind == QLatin1String("BOOLR")) {
            // Labels of the two states, when given: "first;second".
            EXPECT_TRUE(bare == kind || ArgumentRest(bare).count(u';') == 1) << where;
            continue;
        }
        EXPECT_TRUE(known.contains(bare)) << "unknown keyword " << where;
    }
    // Shows that the branch for bound lists was reached at all; a catalogue without any would
    // otherwise pass unchecked.
    EXPECT_GT(boundLists, 0);
    // The fault finder itself tells good bound lists from bad ones.
    for (const char* good : {"RANGE:-1;0;1;1;1", "GATES:2;2;25", "RANGE:0;1;4"}) EXPECT_EQ(BoundListFault(good), "");
    for (const char* bad : {"RANGE:0;0;1;0;1", "RANGE:0;0;1;1", "GATES:2;x;25", "RANGE:5;0;1", "GATES:1;2;3;4;5"})
        EXPECT_NE(BoundListFault(bad), "") << bad;
}

// Every keyword BuildVariables answers with a list of its own.
QSet<QString> KeywordsWithLists() {
    QSet<QString> keywords;
    for (const auto family : {ArgumentValueLists(), ResourceValueLists(), MapValueLists()})
        for (const ValueListKeyword& entry : family) keywords << entry.keyword;
    return keywords;
}

// The lists over a small project: what the catalogue's enumerations offer.
class ObjectsXmlValueLists : public test::ValueListFixture {
protected:
    // The base fixture sets up its project first, then the script editor's groups are reset and
    // the catalogue is loaded. TearDown goes the other way round. Loader messages are not looked
    // at here, as the ObjectsXml fixture already turns them into failures.
    void SetUp() override {
        test::ValueListFixture::SetUp();
        ScriptEditorGlobals::ResetAll();
        ObjectModelLoad load = LoadInstalled();
        ASSERT_TRUE(load.model);
        model_ = std::move(load.model);
    }
    void TearDown() override {
        ScriptEditorGlobals::ResetAll();
        test::ValueListFixture::TearDown();
    }
    std::unique_ptr<colObjectModel> model_;
};

TEST_F(ObjectsXmlValueLists, EveryEnumerationHasAValueList) {
    const QSet<QString> withLists = KeywordsWithLists();
    // A keyword no list knows is told apart from a list that is merely empty.
    EXPECT_FALSE(withLists.contains(QStringLiteral("ENUM:NOSUCHLIST")));
    EXPECT_TRUE(test::BuildList(QStringLiteral("ENUM:NOSUCHLIST")).empty());

    int32_t enumerations = 0;
    for (const auto& [keyword, paths] : KeywordUses(*model_)) {
        // A collection of an enumeration is served by the plain keyword's list, so the suffix is
        // removed before the lookup and before the list is built.
        const QString bare = WithoutCollection(keyword);
        if (!bare.startsWith(QLatin1String("ENUM:"))) continue;
        ++enumerations;
        const std::string where = Text(bare) + " in " + Text(paths.first());
        EXPECT_TRUE(withLists.contains(bare)) << "no value list for " << where;
        // Lists that need a map or an actor are filled for the map the fixture edits.
        test::ListCall call;
        // The call starts from its defaults on each pass, so a slot chosen for one keyword does
        // not carry over to the next.
        if (bare == QLatin1String("ENUM:MAPVARIABLE")) call.selector = test::TownSlot;
        if (bare == QLatin1String("ENUM:VIEWFIELD")) call.mapIndex = test::HudSlot;
        if (bare == QLatin1String("ENUM:ACTORVARIABLE")) {
            call.selector = test::TownSlot;
            call.actorIndex = 0;
        }
        EXPECT_FALSE(test::BuildList(bare, call).empty()) << "an empty list for " << where;
    }
    EXPECT_GT(enumerations, 0);
}

TEST_F(ObjectsXml, NoDatabaseOrFileSystemEntryAndNoDatabaseList) {
    for (const clsObjectModelNode& node : *model_) {
        const QString shortPath = InsertShortPath(node);
        // The root is not put through InsertCategoryOf. It counts as 0, which passes both
        // comparisons below.
        const int32_t category = node.Path == QLatin1String("SYSTEM") ? 0 : InsertCategoryOf(shortPath);
        EXPECT_NE(category, 310) << Text(node.Path);
        EXPECT_NE(category, 320) << Text(node.Path);
        EXPECT_FALSE(shortPath.startsWith(QLatin1String("Database"), Qt::CaseInsensitive)) << Text(node.Path);
        EXPECT_FALSE(shortPath.startsWith(QLatin1String("FileSystem"), Qt::CaseInsensitive)) << Text(node.Path);
    }
    const std::map<QString, QStringList> uses = KeywordUses(*model_);
    // The collection form is asked for separately because KeywordUses keeps the suffix in its
    // keys.
    for (const char* keyword : {"ENUM:DATABASE", "ENUM:DATABASE:COLLECTION"}) {
        const auto found = uses.find(QString::fromLatin1(keyword));
        // The streamed text is evaluated only when the expectation fails, that is, when found
        // points at an entry. Reading found->second outside the message would dereference the end
        // iterator in the passing case.
        EXPECT_EQ(found, uses.end()) << keyword << " offered in " << Text(found->second.first());
    }
}

// The raw file: its element and attribute names with the line of their
// first use, and its "type" attributes with the path of their element.
struct RawFile {
    // Element names are stored with a leading "<", attribute names bare, so an element and an
    // attribute of the same name stay two entries. The number is a line of the XML file, for the
    // failure message.
    std::map<QString, qint64> names;
    std::vector<std::pair<QString, QString>> types;
};

RawFile ReadRaw(const QString& file) {
    QFile input(file);
    // The function returns a value, and googletest's fatal assertions need a void function, so a
    // file that does not open is reported without leaving. NoTypeKeywordHoldsABlank then stops on
    // the empty type list.
    EXPECT_TRUE(input.open(QIODevice::ReadOnly)) << Text(file);
    QXmlStreamReader xml(&input);
    RawFile raw;
    QStringList path;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Each start tag adds one part to the path and each end tag removes one; the reader
        // reports an end for self-closing elements too. An element without a name adds an empty
        // part, which keeps the two in balance.
        if (token == QXmlStreamReader::EndElement) path.removeLast();
        if (token != QXmlStreamReader::StartElement) continue;
        path << xml.attributes().value(QLatin1String("name")).toString();
        // emplace leaves an existing key alone, so the line kept is that of the first use.
        raw.names.emplace(QStringLiteral("<") + xml.name().toString(), xml.lineNumber());
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            raw.names.emplace(attribute.name().toString(), xml.lineNumber());
        if (xml.attributes().hasAttribute(QLatin1String("type")))
            raw.types.emplace_back(path.join(u'.'), xml.attributes().value(QLatin1String("type")).toString());
    }
    // atEnd() also turns true on a parse error, so the loop ends early on a malformed file. Only
    // this check tells that from a complete read.
    EXPECT_FALSE(xml.hasError()) << Text(xml.errorString());
    return raw;
}

const QString InstalledFile = InstalledFolder + QStringLiteral("/objects.xml");

TEST_F(ObjectsXml, NoTypeKeywordHoldsABlank) {
    // The raw file is read because the loaded model can no longer show the fault: Slots splits the
    // argument text at blanks. A type "A B" would give the pair of name and "A", then make "B" the
    // name of the next pair and shift all that follow.
    const RawFile raw = ReadRaw(InstalledFile);
    ASSERT_FALSE(raw.types.empty());
    for (const auto& [path, type] : raw.types) {
        EXPECT_FALSE(type.contains(u' ')) << Text(path) << ": \"" << Text(type) << '"';
        EXPECT_FALSE(type.isEmpty()) << Text(path);
    }
}

TEST_F(ObjectsXml, EveryKeywordHasOneSpelling) {
    // The comparison is case-sensitive, so "Name" would fail beside "name". A new element or
    // attribute in the catalogue has to be added here, elements with their "<".
    const QSet<QString> vocabulary = {"<node",  "<property", "<method",     "<function",  "<arg",
                                      "name",   "alias",     "malias",      "valias",     "index",
                                      "icon",   "type",      "collection",  "continuous", "container",
                                      "warning", "pnc",      "branch"};
    for (const auto& [name, line] : ReadRaw(InstalledFile).names)
        EXPECT_TRUE(vocabulary.contains(name)) << Text(name) << " on line " << line;

    // The caption merge reads the Y and Z coordinates under one spelling each.
    const std::map<QString, QStringList> uses = KeywordUses(*model_);
    for (const char* other : {"LOCATIONY:PIXEL", "LOCATIONZ:PIXEL", "LOCATION:PIXEL"}) {
        const auto found = uses.find(QString::fromLatin1(other));
        EXPECT_EQ(found, uses.end()) << other << " in " << Text(found->second.first());
    }
    for (const char* coordinate : {"LOCATION:Y", "LOCATION:Z"})
        EXPECT_TRUE(uses.contains(QString::fromLatin1(coordinate))) << coordinate;

    // A picked item usage stores the word the engine reads.
    bool showIds = false;
    ValueListEntries usages;
    BuildVariables(QStringLiteral("ENUM:ITEMUSAGE"), usages, -1, 0, showIds, -1, {});
    // Fatal, since the next line reads the first entry.
    ASSERT_FALSE(usages.entries.empty());
    // The quotation marks belong to the expected value: what is stored is a quoted word, not the
    // bare one.
    EXPECT_EQ(PickedEntryValue(usages.entries.front()), QLatin1String("\"continuous\""));
    for (const ValueListEntry& entry : usages.entries)
        EXPECT_FALSE(entry.text.contains(QLatin1String("continious"), Qt::CaseInsensitive)) << Text(entry.text);
}

// The categories of an expanded list of all categories, every class button
// pressed, that hold no entry.
QStringList EmptyCategories(const colObjectModel& model, bool legacyTypedEvents) {
    // The flag is set in the global settings and also handed to OpenInsertLists, so that code
    // reading either one sees the same choice. The setting is made before the lists are opened and
    // filled.
    GameSettings.LegacyTypedEvents = legacyTypedEvents ? 1 : 0;
    InsertListState state = OpenInsertLists(legacyTypedEvents, QString());
    state.ClassPressed.fill(true);
    const std::vector<InsertEntry> entries = FillInsertList(state, InsertListElement::Expanded,
                                                            AllInsertCategories, &model,
                                                            [](const QString&) { return true; });
    QSet<int32_t> filled;
    // An entry's Group is the Id of the category it is filed under, so the set ends up holding the
    // categories with at least one entry.
    for (const InsertEntry& entry : entries) filled << entry.Group;
    QStringList empty;
    for (const InsertCategory& category : state.Categories) {
        // The choice that stands for all categories is left out: it is what the list was asked
        // for, not a category expected to hold entries itself.
        if (category.Id != AllInsertCategories && !filled.contains(category.Id)) empty << category.Caption;
    }
    return empty;
}

TEST_F(ObjectsXml, TheInsertListFillsEveryCategory) {
    // The fixture's model was built without custom events, so exactly this category stays empty.
    // Comparing the whole list catches any other empty category by its caption, with the legacy
    // flag off and then on.
    EXPECT_EQ(EmptyCategories(*model_, false), QStringList{QStringLiteral("Custom Events")});
    EXPECT_EQ(EmptyCategories(*model_, true), QStringList{QStringLiteral("Custom Events")});

    CustomEvent reward;
    reward.Name = QStringLiteral("Reward");
    reward.DisplayName = QStringLiteral("Give Reward");
    ObjectModelLoad withEvent = LoadInstalled({reward});
    ASSERT_TRUE(withEvent.model);
    // The fixture checks the messages of its own load only, so this second load needs a check of
    // its own.
    EXPECT_TRUE(withEvent.messages.empty());
    // One custom event is enough to fill the last category, and the list of empty ones is then
    // itself empty.
    EXPECT_EQ(EmptyCategories(*withEvent.model, false), QStringList());
}

}  // namespace
}  // namespace tk
