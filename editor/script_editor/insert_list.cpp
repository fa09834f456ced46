/*
 * Turns the object model into the entries of the two insert lists and decides whether an insertion
 * has a parent. OpenInsertLists prepares an InsertListState, and FillInsertList then runs every
 * node through the offer, class, category and search tests in that order. The state is shared both
 * ways: a fill reads the class buttons and search text, and an expanded fill writes back the
 * category and the label states. Labels exist only after OpenInsertLists, and a fill before it
 * gives every entry group -1. TypeSearchKey and EnsureParentSelected work on their own arguments
 * and need no list state.
 */
#include "editor/script_editor/insert_list.h"

#include "editor/project/editor_options.h"
#include "editor/project/text_procedures.h"
#include "engine/io/ini.h"
#include "engine/model/game_state.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tk {

namespace {

// Commands whose category their path alone decides.
const QHash<QString, int32_t>& FixedCategories() {
    // Built once, on the first call. Paths are matched whole and with regard to case, and an entry
    // here beats every later rule: "_IfItem" gives 130, where its underscore alone would give 100.
    static const QHash<QString, int32_t> table = [] {
        QHash<QString, int32_t> fixed;
        const auto put = [&fixed](int32_t category, std::initializer_list<const char*> paths) {
            for (const char* path : paths) fixed.insert(QString::fromLatin1(path), category);
        };
        put(280,
            {"_Shop", "_Shop2", "_Inn", "Main.Money", "Shop.Transaction", "Inn.Transaction", "Shop.Done", "Inn.Done"});
        put(130, {"Main.PrimaryMember", "Main.SwitchPrimaryMember", "_NameMember", "_IfItem", "Main.Experience",
                  "Main.Points"});
        put(110, {"_InputBox", "_MsgBox", "_MsgBox2", "_MsgBox3", "Main.SystemMessage", "MsgBox.SelectedNumber",
                  "MsgBox.Input"});
        put(101, {"_If", "_IfBool", "_IfCase", "_IfRange", "_IfDirection", "_SetVariable", "_SetMapVariable",
                  "_ForLoop", "Main.SaveSetting", "_IfDifference"});
        put(102, {"_IfSwitch", "_SetSwitch"});
        put(103,
            {"_IfCollection", "_IfCollectionCount", "_CollectionLoop", "_CollectionLoopReverse", "_SetCollection"});
        put(240, {"LoadMap", "_IfLineCollision"});
        // These have neither an underscore nor a dot, so without this row they would fall to
        // RootCommandCategory.
        put(100, {"Pause", "Return", "Error"});
        put(300, {"Main.Save", "Main.SaveTo", "Main.Load", "Main.LoadFrom", "Main.Delete", "Main.SaveDisabled", "Quit",
                  "Main.Paused", "Main.Restart", "_IfSaveExists", "Main.Speed"});
        put(250, {"Main.ChangeInterface", "Main.WaitInterfaces"});
        // The object part "Interface(*)" would put this command in 250; the row moves it to the
        // fields.
        put(200, {"Interface(*).SpawnField"});
        put(120, {"_CharGoto2", "_IfEquip"});
        put(140, {"DOORACTION"});
        put(290, {"Main.WaitControl", "Main.WaitControl2", "_IfControl", "_IfMultiControl"});
        put(115, {"_IfActorTemplate", "_IfActorCollision", "_IfActorEquip", "_ActorGoto", "VEHICLEMAIN", "TURRETMAIN"});
        return fixed;
    }();
    return table;
}

// The category of a command by the object it belongs to.
const QHash<QString, int32_t>& ObjectPartCategories() {
    // The keys are whole object parts, including "(*)". Some ids, such as 160, 230 and 310, have
    // no row in InsertCategories, so their commands get group -1 and turn up under "All".
    static const QHash<QString, int32_t> table{
        {QStringLiteral("Custom"), 2},           {QStringLiteral("Collection"), 103},
        {QStringLiteral("Table"), 104},          {QStringLiteral("Cursor"), 110},
        {QStringLiteral("Actor(*)"), 115},       {QStringLiteral("Char(*)"), 120},
        {QStringLiteral("Main.Member(*)"), 130}, {QStringLiteral("Door(*)"), 140},
        {QStringLiteral("Vehicle(*)"), 150},     {QStringLiteral("PickUp(*)"), 160},
        {QStringLiteral("Turret(*)"), 170},      {QStringLiteral("Spawn(*)"), 180},
        {QStringLiteral("Object(*)"), 190},      {QStringLiteral("Field(*)"), 200},
        {QStringLiteral("Light(*)"), 210},       {QStringLiteral("Speaker(*)"), 211},
        {QStringLiteral("Zone(*)"), 220},        {QStringLiteral("Blocking(*)"), 230},
        {QStringLiteral("Map(*)"), 240},         {QStringLiteral("Interface(*)"), 250},
        {QStringLiteral("Screen"), 260},         {QStringLiteral("ViewField(*)"), 265},
        {QStringLiteral("Music"), 270},          {QStringLiteral("Sound"), 270},
        {QStringLiteral("Input(*)"), 290},       {QStringLiteral("FileSystem"), 310},
        {QStringLiteral("Database"), 320},
    };
    return table;
}

// The catch-alls of the rules.
constexpr int32_t StructureCategory = 100;
// No label is registered under this id, so such commands are listed without a group.
constexpr int32_t RootCommandCategory = 999;
constexpr int32_t OtherObjectCategory = 110;

// Written without "SYSTEM." because it is compared with the result of InsertShortPath.
const QString StartNodePath = QStringLiteral("_Start");

// Gives -1 for a letter without a button, so callers must test the result before indexing with it.
int32_t ClassButtonIndex(const QString& classLetter) {
    const auto& buttons = ClassButtons();
    for (int32_t i = 0; i < ClassButtonCount; ++i) {
        if (buttons[size_t(i)].Key == classLetter) return i;
    }
    return -1;
}

// The side list ignores the buttons. In the expanded list a letter without a button is refused
// just like one whose button is up.
bool PassesClassTest(const InsertListState& state, InsertListElement list, const QString& classLetter) {
    if (list == InsertListElement::Side) return classLetter == ClassBasic;
    if (classLetter == ClassNeverOffered) return false;
    const int32_t button = ClassButtonIndex(classLetter);
    return button >= 0 && state.ClassPressed[size_t(button)];
}

// The stable sort keeps model order between texts that differ only in letter case.
void SortByText(std::vector<InsertEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const InsertEntry& a, const InsertEntry& b) {
        return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
    });
}

// An exit holding -1 is free. A node without any exits has none free and cannot be a parent.
bool HasFreeExit(const ScriptNode& node) {
    return std::find(node.Outputs.begin(), node.Outputs.end(), -1) != node.Outputs.end();
}

}  // namespace

// Row order is display order, not id order: 130 follows 190. With the legacy setting off, 23 of
// the 27 rows remain, and commands of the four dropped categories keep their id but lose their
// group.
std::vector<InsertCategory> InsertCategories(bool legacyTypedEvents) {
    struct Row {
        int32_t id;
        const char* caption;
        bool legacyOnly;
    };
    static const Row rows[] = {
        {0, "All", false},
        {2, "Custom Events", false},
        {100, "Structure", false},
        {101, "Variables", false},
        {102, "Switches", false},
        {103, "Collections", false},
        {104, "Tables", false},
        {110, "System", false},
        {115, "Actors", false},
        {120, "Characters", true},
        {150, "Vehicles", true},
        {170, "Turrets/Cameras", true},
        {190, "Dynamic Objects", true},
        {130, "Party Members", false},
        {140, "Doors", false},
        {180, "Timers/Spawns", false},
        {200, "Fields", false},
        {210, "Lights", false},
        {211, "Speakers", false},
        {220, "Zones", false},
        {240, "Maps", false},
        {250, "Interfaces", false},
        {260, "Camera", false},
        {270, "Audio", false},
        {280, "Retail", false},
        {290, "Input Sets", false},
        {300, "Game", false},
    };
    std::vector<InsertCategory> categories;
    for (const Row& row : rows) {
        if (!row.legacyOnly || legacyTypedEvents) categories.push_back({row.id, QString::fromLatin1(row.caption)});
    }
    return categories;
}

// Cuts seven characters, the length of "SYSTEM.", without checking that they are that prefix:
// "SYSTEM.Main.Save" becomes "Main.Save".
QString InsertShortPath(const clsObjectModelNode& node) { return node.Path.mid(7); }

// The order of the tests matters, since each later one is a broader rule. "Main.Save" is found in
// the fixed table as 300, an unlisted "_" path gives 100, and an unlisted command directly under
// "Main" ends at 110.
int32_t InsertCategoryOf(const QString& shortPath) {
    const auto fixed = FixedCategories().constFind(shortPath);
    if (fixed != FixedCategories().constEnd()) return *fixed;
    if (shortPath.startsWith(u'_')) return StructureCategory;
    // The last dot is needed because an object part may contain dots itself: "Main.Member(*).X"
    // must yield "Main.Member(*)", which is 130, and not "Main".
    const qsizetype dot = shortPath.lastIndexOf(u'.');
    if (dot < 0) return RootCommandCategory;
    return ObjectPartCategories().value(shortPath.left(dot), OtherObjectCategory);
}

bool IsOfferedForInsert(const clsObjectModelNode& node) {
    return !node.PNC.isEmpty() && node.Worth() && InsertShortPath(node) != StartNodePath;
}

// ClassButtonStates is indexed by position in this array, so reordering the buttons also changes
// which state belongs to which letter.
const std::array<ClassButton, ClassButtonCount>& ClassButtons() {
    static const std::array<ClassButton, ClassButtonCount> buttons{{
        {ClassBasic, QStringLiteral("Basic")},
        {ClassIntermediate, QStringLiteral("Intermediate")},
        {ClassAdvanced, QStringLiteral("Advanced")},
        {ClassSpecifics, QStringLiteral("Specifics")},
    }};
    return buttons;
}

// A missing key falls back to the button's default, and any stored number other than 0 counts as
// pressed.
ClassButtonStates ReadClassButtons(const QString& settingsFile) {
    ClassButtonStates pressed{};
    for (int32_t i = 0; i < ClassButtonCount; ++i) {
        const QString& key = ClassButtons()[size_t(i)].Key;
        pressed[size_t(i)] = ReadIniInteger(settingsFile, EditorOptionsSection, EventClassOptionKey(key),
                                            EventClassOptionDefault(key) ? 1 : 0) != 0;
    }
    return pressed;
}

// Changes the settings file only; ClassPressed in an open InsertListState has to be updated by the
// caller.
void WriteClassButton(const QString& settingsFile, const QString& key, bool pressed) {
    WriteIniString(settingsFile, EditorOptionsSection, EventClassOptionKey(key),
                   pressed ? QStringLiteral("1") : QStringLiteral("0"));
}

InsertListState OpenInsertLists(bool legacyTypedEvents, const QString& settingsFile) {
    InsertListState state;
    state.Categories = InsertCategories(legacyTypedEvents);
    // A fill changes existing labels but never adds one, so each category needs its entry here.
    for (const InsertCategory& category : state.Categories) state.LabelEnabled[category.Id] = true;
    state.ClassPressed = ReadClassButtons(settingsFile);
    return state;
}

// The state is updated before the model is checked, so an expanded fill without a model still
// remembers its category. Filling 280 and then LastFilledInsertCategory shows 280 again.
std::vector<InsertEntry> FillInsertList(InsertListState& state, InsertListElement list, int32_t category,
                                        const colObjectModel* model, const ImageExists& imageExists) {
    const bool expanded = list == InsertListElement::Expanded;
    if (expanded) {
        if (category == LastFilledInsertCategory) {
            category = state.CurrentInsertCategory;
        } else {
            state.CurrentInsertCategory = category;
        }
        // Without a search, a fill of "All" first disables the other labels, and the loop enables
        // those that receive an entry. During a search this reset is skipped, so labels can be
        // switched on but not off.
        if (category == AllInsertCategories && state.Search.placeholder) {
            for (auto& [id, enabled] : state.LabelEnabled) enabled = id == AllInsertCategories;
        }
    }
    std::vector<InsertEntry> entries;
    if (!model) return entries;
    QSet<QString> keys;  // the lists refuse a key twice, whatever its letter case
    for (const clsObjectModelNode& node : *model) {
        if (!IsOfferedForInsert(node) || !PassesClassTest(state, list, node.PNC)) continue;
        const QString key = InsertShortPath(node);
        const int32_t nodeCategory = InsertCategoryOf(key);
        const bool found = state.Search.placeholder || MatchesAllWords(state.Search.text, node.MAlias());
        if (!found || (category != nodeCategory && category != AllInsertCategories)) continue;
        // Tested after the filters, so a rejected node does not use up its key; of several
        // accepted nodes the first in the model wins.
        if (keys.contains(key.toLower())) continue;
        keys.insert(key.toLower());
        const QString icon = imageExists && imageExists(node.Icon()) ? node.Icon() : QStringLiteral(".");
        const auto label = state.LabelEnabled.find(nodeCategory);
        // Both the entry's group and the label update depend on this, so a category without a
        // label is neither grouped nor enabled.
        const bool registered = label != state.LabelEnabled.end() && nodeCategory != AllInsertCategories;
        entries.push_back({key, node.MAlias(), icon, registered ? nodeCategory : -1});
        if (expanded && category == AllInsertCategories && registered) label->second = true;
    }
    SortByText(entries);
    return entries;
}

// A Backspace on the placeholder returns early with all flags false and leaves the box alone.
SearchKeyResult TypeSearchKey(SearchBoxText& box, std::optional<QChar> typed) {
    SearchKeyResult result;
    if (!typed && box.placeholder) return result;
    // Must be read before the key reaches the box, which may end the placeholder state.
    result.replacedPlaceholder = typed && box.placeholder;
    SearchBoxKeyPress(box, typed);
    result.restartTimer = true;
    result.swallowed = typed.has_value();
    return result;
}

// A selected node without a free exit blocks the automatic choice, even if exactly one other node
// has one. With nothing selected and two free nodes the choice is ambiguous, and the answer is
// false.
bool EnsureParentSelected(NodeCluster& cluster) {
    bool anySelected = false;
    int32_t counted = 0;
    ScriptNode* last = nullptr;
    for (ScriptNode& node : cluster.Nodes) {
        const bool free = HasFreeExit(node);
        if (node.Selected) {
            anySelected = true;
            if (free) return true;
        } else if (free) {
            ++counted;
            last = &node;
        }
    }
    // A count of 1 also guarantees that last is set.
    if (!anySelected && counted == 1) {
        last->Selected = true;
        return true;
    }
    return false;
}

}  // namespace tk
