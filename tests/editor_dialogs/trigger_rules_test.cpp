// The trigger list's rules: rows over the inherited and own triggers, the
// pieces of a drawn row by argument type, the Edit menu's state, copy,
// delete and paste, and the events offered from the object model.

#include "editor/dialogs/trigger_globals.h"

#include "editor/dialogs/trigger_rules.h"
#include "editor/script/object_model.h"
#include "engine/language/symbol_table.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include "editor_dialogs/trigger_test_support.h"

namespace tk {
namespace {

using test::MakeTrigger;

// Stands in for the duration formatter that the row functions take as a parameter, so its angle
// brackets reveal which arguments were treated as times. The tests work on global lists:
// InheritedTriggers and CurrentTriggers form the rows, TriggerClipboard with its filled flag feeds
// paste, and ObjectModel supplies aliases and argument types. The fixture clears them around each
// test. A row number counts through the inherited triggers first, so most operations must turn it
// into an index of the own list before they act.
QString FakeDuration(int32_t milliseconds) { return QStringLiteral("<%1 ms>").arg(milliseconds); }

// The drawn row as one text, an icon written as [icon n].
QString Drawn(const TriggerRowText& row) {
    QString text;
    // An iconTemplate of 0 or more is an index into ActorTemplates and replaces the text; a
    // negative one marks a text piece.
    for (const TriggerPiece& piece : row.pieces)
        text += piece.iconTemplate >= 0 ? QStringLiteral("[icon %1]").arg(piece.iconTemplate) : piece.text;
    return text;
}

class TriggerRules : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs before and after each test, because the lists, the clipboard and the model are globals.
    // Tests that need the model call BuildModel themselves; without it there are no events to
    // offer.
    static void Reset() {
        TriggerListGlobals::Reset();
        GameDataGlobals::ResetAll();
        ObjectModel.reset();
    }
    static void AddEvent(const char* path, const char* alias, const char* arguments, int32_t count) {
        const QString full = QString::fromLatin1(path);
        // The node's own name is the last part of the path, "Touched" for
        // "SYSTEM.Trigger.Zone.Touched"; the alias is the caption shown to the user.
        clsObjectModelNode& node = ObjectModel->Add(full, full.section(u'.', -1), ObjectModelStyle::Method,
                                                    QString::fromLatin1(arguments), count);
        node.SetAlias(QString::fromLatin1(alias));
    }
    // The argument strings alternate names and types, and the count is passed separately. "Zones"
    // exists to catch a path comparison that forgets the dot after "Zone".
    static void BuildModel() {
        ObjectModel = std::make_unique<colObjectModel>();
        AddEvent("SYSTEM.Trigger.Zone.Touched", "Touched by Actor", "Template ENUM:ACTORTEMPLATE", 1);
        AddEvent("SYSTEM.Trigger.Actor.Killed", "Killed", "", 0);
        AddEvent("SYSTEM.Trigger.Actor.Timer", "Every", "Delay TIME Looping BOOL:Yes;No Reverse BOOLR:On;Off", 3);
        AddEvent("SYSTEM.Trigger.Zone.Entered", "Entered", "", 0);
        AddEvent("SYSTEM.Trigger.Zones.Odd", "Odd", "", 0);
    }
};

TEST_F(TriggerRules, RowsShowTheInheritedTriggersFirst) {
    InheritedTriggers = {MakeTrigger("Trigger.Actor.A"), MakeTrigger("Trigger.Actor.B")};
    CurrentTriggers = {MakeTrigger("Trigger.Actor.C"), MakeTrigger("Trigger.Actor.D", {}, "x")};
    ASSERT_EQ(TriggerRowCount(), 4);
    struct Case {
        int32_t row;
        bool valid, inherited;
        int32_t index, own;
        const char* event;
    };
    // The index counts within the list the row belongs to: row 2 is index 0 of CurrentTriggers, as
    // two inherited rows come first. The own index is -1 for inherited rows and for rows outside
    // the list.
    const Case cases[] = {
        {-1, false, false, -1, -1, nullptr},
        {0, true, true, 0, -1, "Trigger.Actor.A"},
        {1, true, true, 1, -1, "Trigger.Actor.B"},
        {2, true, false, 0, 0, "Trigger.Actor.C"},
        {3, true, false, 1, 1, "Trigger.Actor.D"},
        {4, false, false, -1, -1, nullptr},
    };
    for (const Case& c : cases) {
        const TriggerRow row = TriggerRowAt(c.row);
        EXPECT_EQ(row.valid, c.valid) << c.row;
        EXPECT_EQ(row.inherited, c.inherited) << c.row;
        EXPECT_EQ(row.index, c.index) << c.row;
        EXPECT_EQ(OwnTriggerIndex(c.row), c.own) << c.row;
        const EventTrigger* trigger = TriggerAtRow(c.row);
        if (c.event == nullptr)
            EXPECT_EQ(trigger, nullptr) << c.row;
        else
            EXPECT_EQ(SymbolName(trigger->Event), QString::fromLatin1(c.event)) << c.row;
    }
    // Two inherited rows plus own index 1 make row 3.
    EXPECT_EQ(FirstScriptedTriggerRow(), 3) << "the first own trigger with script text";
    CurrentTriggers[1].Script.Text.clear();
    InheritedTriggers[0].Script.Text = QStringLiteral("inherited text does not count");
    EXPECT_EQ(FirstScriptedTriggerRow(), -1);
}

TEST_F(TriggerRules, ArgumentsAreShownByTheirTypes) {
    struct Case {
        const char* type;
        const char* value;
        const char* shown;
    };
    // BOOL shows its first word for 1 and its second for 0; BOOLR is the reverse. Other numbers
    // show nothing, while text that is no number is shown as it stands. "1.0" counts as 1, so the
    // value is read as a number and not compared as text. A BOOL without words leaves the value
    // alone.
    const Case cases[] = {
        {"BOOL:Yes;No", "1", "Yes"},       {"BOOL:Yes;No", "0", "No"},    {"BOOL:Yes;No", "2", ""},
        {"BOOL:Yes;No", "abc", "abc"},     {"BOOL:Yes;No", "1.0", "Yes"}, {"BOOLR:On;Off", "0", "On"},
        {"BOOLR:On;Off", "1", "Off"},      {"BOOLR:On;Off", "-1", ""},    {"BOOLR:On;Off", "x", "x"},
        {"TIME", "1500", "<1500 ms>"},     {"TIME", "soon", "soon"},      {"NUMBER", "1", "1"},
        {"", "1", "1"},                    {"BOOL", "1", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriggerArgumentText(QString::fromLatin1(c.type), QString::fromLatin1(c.value), FakeDuration),
                  QString::fromLatin1(c.shown))
            << c.type << " " << c.value;
}

TEST_F(TriggerRules, ARowIsTheAliasAndItsNonEmptyArguments) {
    BuildModel();
    // One template with a picture, one with a model and one with its icon left at the default;
    // only the picture may be drawn as an icon.
    ActorTemplates.resize(3);
    ActorTemplates[0].Name = QStringLiteral("Goblin");
    ActorTemplates[0].Icon.tgKind = calvix::GraphicPicture;
    ActorTemplates[1].Name = QStringLiteral("Golem");
    ActorTemplates[1].Icon.tgKind = calvix::GraphicModel;
    ActorTemplates[2].Name = QStringLiteral("Ghost");
    struct Case {
        EventTrigger trigger;
        const char* drawn;
        bool grey;
    };
    // Empty arguments are skipped together with their comma, but the types still go by position:
    // with the first one empty, the next two read "Yes" and "Off". An argument of "2" is not empty
    // although its BOOL text is, so its comma remains. The template name must be stored in quotes
    // to be found. A row is grey when its trigger has no script text.
    const Case cases[] = {
        {MakeTrigger("Trigger.Actor.Timer", {QStringLiteral("1500")}), "Every (<1500 ms>)", true},
        {MakeTrigger("Trigger.Actor.Timer", {QString(), QStringLiteral("1"), QStringLiteral("1")}, "x"),
         "Every (Yes, Off)", false},
        {MakeTrigger("Trigger.Actor.Timer", {QStringLiteral("5"), QStringLiteral("2"), QString()}), "Every (<5 ms>, )",
         true},
        {MakeTrigger("Trigger.Actor.Killed", {}, "x"), "Killed", false},
        {MakeTrigger("Trigger.Actor.Killed", {QString(), QString()}), "Killed", true},
        {MakeTrigger("Trigger.Zone.Touched", {QStringLiteral("\"Goblin\"")}), "Touched by Actor ([icon 0])", true},
        {MakeTrigger("Trigger.Zone.Touched", {QStringLiteral("\"Golem\"")}), "Touched by Actor (\"Golem\")", true},
        {MakeTrigger("Trigger.Zone.Touched", {QStringLiteral("\"Ghost\"")}), "Touched by Actor (\"Ghost\")", true},
        {MakeTrigger("Trigger.Zone.Touched", {QStringLiteral("\"Missing\"")}), "Touched by Actor (\"Missing\")", true},
        {MakeTrigger("Trigger.Zone.Touched", {QStringLiteral("Goblin")}), "Touched by Actor (Goblin)", true},
        // No node: the event's own name, its arguments without types.
        {MakeTrigger("Trigger.Zone.Gone", {QStringLiteral("1")}), "Trigger.Zone.Gone (1)", true},
    };
    for (const Case& c : cases) {
        const TriggerRowText row = TriggerRowPieces(c.trigger, FakeDuration);
        EXPECT_EQ(Drawn(row), QString::fromLatin1(c.drawn));
        EXPECT_EQ(row.grey, c.grey) << c.drawn;
    }
}

TEST_F(TriggerRules, ADamagedTriggerNamesNoEventInsteadOfFailing) {
    BuildModel();
    EventTrigger damaged = MakeTrigger("Trigger.Actor.Timer", {QStringLiteral("1500")});
    // An index past the end of the symbol table. The name must come back empty, and without a node
    // the argument has no type, so 1500 is shown raw.
    damaged.Event = Symbols.Count() + 3;
    EXPECT_EQ(Drawn(TriggerRowPieces(damaged, FakeDuration)), QStringLiteral(" (1500)"));
    TriggerClipboardFilled = true;
    TriggerClipboard = damaged;
    EXPECT_FALSE(TriggerPasteAllowed(QStringLiteral("Actor")));
}

TEST_F(TriggerRules, PasteTakesOnlyTriggersOfTheListsKind) {
    InheritedTriggers = {MakeTrigger("Trigger.Actor.A")};
    CurrentTriggers = {MakeTrigger("Trigger.Actor.B")};
    struct Case {
        const char* clipboard;  // none: the clipboard is empty
        const char* path;
        bool paste;
    };
    // The event must start with "Trigger.", the path and another dot. This rules out
    // "Trigger.Zones.Odd" for "Zone", and also "Trigger.Zone", which names no event below the
    // group.
    const Case cases[] = {
        {nullptr, "Zone", false},
        {"Trigger.Zone.Touched", "Zone", true},
        {"Trigger.Zone.Touched", "Actor", false},
        {"Trigger.Actor.Killed", "Zone", false},
        {"Trigger.Actor.Killed", "Actor", true},
        {"Trigger.Zones.Odd", "Zone", false},
        {"Trigger.Zone", "Zone", false},
    };
    for (const Case& c : cases) {
        // The flag alone says whether the clipboard holds something; the trigger is set in either
        // case.
        TriggerClipboardFilled = c.clipboard != nullptr;
        TriggerClipboard = MakeTrigger(c.clipboard ? c.clipboard : "");
        EXPECT_EQ(TriggerPasteAllowed(QString::fromLatin1(c.path)), c.paste) << c.clipboard << " " << c.path;
        // Paste depends on the clipboard and the path, while the other commands depend on the row.
        EXPECT_EQ(TriggerEditMenuState(1, QString::fromLatin1(c.path)).paste, c.paste);
    }
    // With one inherited and one own trigger only row 1 is an own one: -1 is no selection, 0 is
    // inherited and 2 lies past the end.
    for (int32_t row : {-1, 0, 2}) {
        const TriggerEditState state = TriggerEditMenuState(row, QStringLiteral("Actor"));
        EXPECT_FALSE(state.cut || state.copy || state.del || state.edit) << "no own trigger at row " << row;
    }
    const TriggerEditState own = TriggerEditMenuState(1, QStringLiteral("Actor"));
    EXPECT_TRUE(own.cut && own.copy && own.del && own.edit);
}

TEST_F(TriggerRules, CopyDeleteAndPasteActOnOwnTriggersOnly) {
    InheritedTriggers = {MakeTrigger("Trigger.Actor.A")};
    CurrentTriggers = {MakeTrigger("Trigger.Actor.B", {QStringLiteral("7")}, "first"), MakeTrigger("Trigger.Actor.C")};
    // A refused copy must also leave the clipboard unfilled, which the next check shows.
    EXPECT_FALSE(CopyTrigger(0)) << "inherited";
    EXPECT_FALSE(TriggerClipboardFilled);
    EXPECT_FALSE(DeleteTrigger(0));
    EXPECT_FALSE(DeleteTrigger(3));
    ASSERT_EQ(CurrentTriggers.size(), 2u);

    EXPECT_TRUE(CopyTrigger(1));
    EXPECT_TRUE(TriggerClipboardFilled);
    EXPECT_EQ(TriggerClipboard.Script.Text, QStringLiteral("first")) << "the script is copied too";
    // Paste appends to the own list and returns the new row: one inherited plus own index 2 is row
    // 3.
    EXPECT_EQ(PasteTrigger(), 3);
    ASSERT_EQ(CurrentTriggers.size(), 3u);
    EXPECT_EQ(CurrentTriggers[2].Arguments, std::vector<QString>{QStringLiteral("7")});

    EXPECT_TRUE(DeleteTrigger(1));
    ASSERT_EQ(CurrentTriggers.size(), 2u);
    EXPECT_EQ(SymbolName(CurrentTriggers[0].Event), QStringLiteral("Trigger.Actor.C")) << "the later ones move up";
    // Row 1 twice, because the remaining trigger moves up into it after the first deletion.
    EXPECT_TRUE(DeleteTrigger(1));
    EXPECT_TRUE(DeleteTrigger(1));
    EXPECT_TRUE(CurrentTriggers.empty());
    EXPECT_EQ(TriggerRowCount(), 1);
}

TEST_F(TriggerRules, TheAddMenuOffersTheEventsBelowThePath) {
    EXPECT_TRUE(TriggerEventChoices(QStringLiteral("Zone")).empty()) << "no model loaded";
    BuildModel();
    const std::vector<TriggerEventChoice> zone = TriggerEventChoices(QStringLiteral("Zone"));
    // The choices keep the order in which the events were added, so "Touched by Actor" comes
    // before "Entered".
    ASSERT_EQ(zone.size(), 2u) << "Trigger.Zones.Odd is another group";
    EXPECT_EQ(zone[0].alias, QStringLiteral("Touched by Actor"));
    EXPECT_EQ(zone[0].path, QStringLiteral("SYSTEM.Trigger.Zone.Touched"));
    EXPECT_EQ(zone[0].argumentCount, 1);
    EXPECT_EQ(zone[1].alias, QStringLiteral("Entered"));
    EXPECT_EQ(TriggerEventChoices(QStringLiteral("Actor")).size(), 2u);
    EXPECT_TRUE(TriggerEventChoices(QString()).empty());

    // The stored command lacks the leading "SYSTEM." of the model path; the script kind below is
    // asked for with this shorter form.
    EXPECT_EQ(TriggerCommandText(zone[0].path), QStringLiteral("Trigger.Zone.Touched"));
    EXPECT_EQ(TriggerScriptKind(QStringLiteral("Trigger.Zone.Touched"), 7), 0);
    EXPECT_EQ(TriggerScriptKind(QStringLiteral("Trigger.Actor.Killed"), 7), 1);
    // Zone gives 0 and Actor 1; any other group returns the second argument unchanged, here 7.
    EXPECT_EQ(TriggerScriptKind(QStringLiteral("Trigger.Door.Opened"), 7), 7);

    // The new trigger is in row 0 as nothing is inherited. Its empty arguments are kept, so later
    // ones would not lose their position.
    EXPECT_EQ(AddTrigger(QStringLiteral("Trigger.Zone.Entered"), {QString(), QString()}), 0);
    ASSERT_EQ(CurrentTriggers.size(), 1u);
    EXPECT_EQ(SymbolName(CurrentTriggers[0].Event), QStringLiteral("Trigger.Zone.Entered"));
    EXPECT_EQ(CurrentTriggers[0].Arguments.size(), 2u);
    EXPECT_TRUE(CurrentTriggers[0].Script.Text.isEmpty());
}

}  // namespace
}  // namespace tk
