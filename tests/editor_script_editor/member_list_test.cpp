/*
 * Follows the script editor's typing aids from the text before the caret to the list and tip they
 * offer, and on to the word that a pick replaces. A scan finds the object, the open call and the
 * argument number; the refresh looks these up in the global ObjectModel and returns entries and
 * tip text. The fixture parses that model from a short XML text and plays the view: it keeps the
 * help state and the flags for a shown list and tip, and passes them into the next refresh. What a
 * refresh returns thus depends on those before it in the same test. The word tests at the end need
 * neither model nor state.
 */
#include "editor/script_editor/member_list.h"

#include "editor/script/object_model_loader.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo through the namespace of the argument's type. QString is global, so
// inside tk this would not be found and failures would not print readable text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk {
namespace {

// A catalogue with an indexed object holding a hidden member, a method with
// two arguments, a repeating call, a property and a member that names no
// entry (the "sound" element).
const char* const HelpModel = R"xml(<node name="SYSTEM">
  <node name="Actor(*)" index="ENUM:ACTOR">
    <property name="Name" type="TEXT"/>
    <method name="Move">
      <arg name="X" type="NUMBER"/>
      <arg name="Speed" type="TIME"/>
    </method>
    <function name="Distance" type="NUMBER"/>
    <method name="_Walk"/>
    <node name="Pack"/>
  </node>
  <method name="Print" continuous="YES">
    <arg name="Text" type="TEXT"/>
    <arg name="More" type="VARIANT"/>
  </method>
  <method name="Foo">
    <arg name="A" type="NUMBER"/>
    <arg name="B" type="TEXT"/>
  </method>
  <property name="Gold" type="NUMBER"/>
  <method name="_If"/>
  <sound name="Beep"/>
</node>)xml";

class MemberListTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::move(ObjectModel);
        ObjectModelLoad load = BuildObjectModelFromText(QByteArray(HelpModel), {});
        // If this ends SetUp early, GoogleTest still calls TearDown, which puts the saved model
        // back.
        ASSERT_TRUE(load.messages.empty());
        ObjectModel = std::move(load.model);
    }
    void TearDown() override { ObjectModel = std::move(saved_); }

    // Each argument's values as one entry naming its type.
    static void Values(const QString& keyword, ValueListSink& sink) { sink.add({"<" + keyword + ">", {}, {}}); }

    // The caret is taken to be at the end of the text. The shown flags are passed in but not
    // updated; that is left to Show.
    TextHelpUpdate Refresh(const QString& text, bool request = false, bool keep = false) {
        return RefreshTextHelp(state_, text, static_cast<int32_t>(text.size()), request, keep, listShown_,
                               tipShown_, Values);
    }
    // Refreshes as the view does and remembers what it shows.
    TextHelpUpdate Show(const QString& text, bool request = false, bool keep = false) {
        TextHelpUpdate update = Refresh(text, request, keep);
        // An update without changes means that the aids stay as they are, so its flags are not
        // taken over.
        if (update.changed) {
            listShown_ = update.showList;
            tipShown_ = update.showTip;
        }
        return update;
    }

    static std::vector<QString> Texts(const std::vector<ValueListEntry>& entries) {
        std::vector<QString> texts;
        for (const ValueListEntry& entry : entries) texts.push_back(entry.text);
        return texts;
    }
    static std::vector<QString> Underlined(const TipText& tip) {
        std::vector<QString> texts;
        // A run is a start and a length within the tip: in "X NUMBER, Speed TIME" the second
        // argument is the run from 10 with length 10.
        for (const TipRun& run : tip.underlined) texts.push_back(tip.text.mid(run.start, run.length));
        return texts;
    }

    TextHelpState state_;
    bool listShown_ = false;
    bool tipShown_ = false;
    std::unique_ptr<colObjectModel> saved_;
};

TEST_F(MemberListTest, ReadsTheLineBeforeTheCaret) {
    struct Row {
        QString text;
        QString object;
        QString callee;
        int32_t argument;
        bool closed;
    };
    // Arguments count from 1, which is also the value outside a call. Commas inside an inner group
    // or a quoted text do not count, so "Foo(x + (a," is still at 1 and the quoted row at 2. An
    // object and a callee can both be found, as in "Foo(Actor(2).".
    const Row rows[] = {
        {"Actor(1).", "Actor(1)", "", 1, false},
        {"x = Actor(1).Na", "Actor(1)", "", 1, false},
        {"Actor(1).Move(", "", "Actor(1).Move", 1, false},
        {"Actor(1).Move(3, ", "", "Actor(1).Move", 2, false},
        {"Foo(x + (a,", "", "Foo", 1, false},
        {"Foo(a, (b), c", "", "Foo", 3, false},
        {"Foo(\"a,(b\", ", "", "Foo", 2, false},
        {"Foo(1)", "", "", 1, true},
        {"Foo(Actor(2).", "Actor(2)", "Foo", 1, false},
        {"SET y = 1\nBar(Foo(1), ", "", "Bar", 2, false},
        {"", "", "", 1, false},
    };
    for (const Row& row : rows) {
        const TextHelpScan scan = ScanBeforeCaret(row.text, static_cast<int32_t>(row.text.size()));
        EXPECT_EQ(scan.object, row.object) << row.text.toStdString();
        EXPECT_EQ(scan.callee, row.callee) << row.text.toStdString();
        EXPECT_EQ(scan.argument, row.argument) << row.text.toStdString();
        EXPECT_EQ(scan.afterClosedCall, row.closed) << row.text.toStdString();
    }
}

TEST_F(MemberListTest, PlacesTheListAfterTheDelimiterAndTheTipAfterTheParenthesis) {
    const QString text = "SET a = 1\n  Actor(1).Move(2, ab";
    const TextHelpScan scan = ScanBeforeCaret(text, static_cast<int32_t>(text.size()));
    // Positions count from the start of the whole text. "SET a = 1" and its line break take 0 to
    // 9, so the second line starts at 10, the tip at 26 and the list at 29.
    EXPECT_EQ(scan.lineStart, 10);
    EXPECT_EQ(scan.listPosition, text.lastIndexOf(' ') + 1);
    // The search starts at 20 to pass over the parenthesis of "Actor(1)".
    EXPECT_EQ(scan.tipPosition, text.indexOf('(', 20) + 1);
    const QString member = "Actor(1).";
    EXPECT_EQ(ScanBeforeCaret(member, 9).listPosition, 9);
    // A bare word at the line start has no delimiter before it.
    EXPECT_EQ(ScanBeforeCaret("x\nGo", 4).listPosition, 2);
}

TEST_F(MemberListTest, ListsAnIndexedObjectsMembersWithoutBuiltInOnes) {
    const TextHelpUpdate update = Show("Actor(1).");
    ASSERT_TRUE(update.changed);
    EXPECT_TRUE(update.showList);
    EXPECT_FALSE(update.showTip);
    // "Actor(1)" finds the entry "Actor(*)", whatever the index. The members keep the catalogue's
    // order, "_Walk" is left out for its underscore, a function shares the method icon and a
    // nested object has none.
    const std::vector<ValueListEntry> expected{
        {"Name", MemberIconProperty, {}},
        {"Move", MemberIconMethod, {}},
        {"Distance", MemberIconMethod, {}},
        {"Pack", {}, {}},
    };
    EXPECT_EQ(update.entries, expected);
}

TEST_F(MemberListTest, TheGlobalObjectTypedOutShowsNothing) {
    // The name is recognised in either case, and even a started member such as "Pr", which "Print"
    // would match, brings up no list.
    for (const QString& text : {QStringLiteral("System."), QStringLiteral("SYSTEM."), QStringLiteral("system.Pr")}) {
        const TextHelpUpdate update = Refresh(text, true);
        EXPECT_FALSE(update.changed) << text.toStdString();
        EXPECT_FALSE(state_.HelpRequested) << "the refresh stops before the request is noted";
    }
}

TEST_F(MemberListTest, HelpOnAnEmptyLineListsTheGlobalsAndSkipsMissingEntries) {
    // The caret is on the empty second line, so there is neither object nor call and the request
    // falls back to the global object.
    const TextHelpUpdate asked = Show("SET a = 1\n", true);
    ASSERT_TRUE(asked.changed);
    EXPECT_TRUE(asked.showList);
    // "Beep" is listed as a member but has no entry of its own.
    const std::vector<QString> globals{"Actor", "Print", "Foo", "Gold"};
    // "Actor(*)" is listed without its index, and "_If" is hidden like other underscore names.
    EXPECT_EQ(Texts(asked.entries), globals);
    EXPECT_EQ(state_.HelpObject, GlobalObjectPath);

    // A caret move keeps the request: nothing changed, nothing rebuilt.
    EXPECT_FALSE(Show("SET a = 1\n", false, true).changed);
    EXPECT_TRUE(state_.HelpRequested);
    // A typed blank ends it, and the list goes.
    const TextHelpUpdate blank = Show("SET a = 1\n ");
    EXPECT_TRUE(blank.changed);
    EXPECT_FALSE(blank.showList);
    EXPECT_FALSE(state_.HelpRequested);
}

TEST_F(MemberListTest, HelpRightAfterAClosedCallDoesNotFallBackToTheGlobals) {
    // Here too the scan finds no object and no open call, just as on an empty line. Only its note
    // of a closed call keeps the globals away.
    const TextHelpUpdate update = Show("Foo(1)", true);
    EXPECT_TRUE(update.entries.empty());
    EXPECT_FALSE(update.showList);
    EXPECT_TRUE(state_.HelpObject.isEmpty());
}

TEST_F(MemberListTest, TheTipUnderlinesTheArgumentUnderTheCaretAndListsItsValues) {
    const TextHelpUpdate first = Show("Actor(1).Move(");
    ASSERT_TRUE(first.changed);
    EXPECT_TRUE(first.showTip);
    EXPECT_EQ(first.tip.text, "X NUMBER, Speed TIME");
    EXPECT_EQ(Underlined(first.tip), std::vector<QString>{"X NUMBER"});
    EXPECT_EQ(Texts(first.entries), std::vector<QString>{"<NUMBER>"});
    EXPECT_TRUE(first.showList);

    // The comma moves the caret to argument 2. The tip text stays the same, and only the underline
    // and the listed values move on.
    const TextHelpUpdate second = Show("Actor(1).Move(5,");
    EXPECT_EQ(second.tip.text, "X NUMBER, Speed TIME");
    EXPECT_EQ(Underlined(second.tip), std::vector<QString>{"Speed TIME"});
    EXPECT_EQ(Texts(second.entries), std::vector<QString>{"<TIME>"});

    // Nested grouping: the comma inside "(a," is not Foo's.
    const TextHelpUpdate grouped = Show("Foo(x + (a,");
    EXPECT_EQ(state_.HelpArgument, 1);
    EXPECT_EQ(Underlined(grouped.tip), std::vector<QString>{"A NUMBER"});
}

TEST_F(MemberListTest, TipTextsOfRepeatingCallsPropertiesAndIndexedObjects) {
    struct Row {
        QString text;
        QString tip;
        std::vector<QString> underlined;
        std::vector<QString> values;
    };
    // "Print" repeats its last argument: the caret is at the fourth of two, so both are underlined
    // and the values of both are listed. An ordinary call marks just the caret's argument.
    const Row rows[] = {
        // Every argument up to the caret's, the last one beyond the count.
        {"Print(\"a\", 1, 2, ", "Text TEXT, More VARIANT", {"Text TEXT", "More VARIANT"}, {"<TEXT>", "<VARIANT>"}},
        {"Print(", "Text TEXT, More VARIANT", {"Text TEXT"}, {"<TEXT>"}},
        // An indexed object called by its bare name.
        {"Actor(", "Actor ENUM:ACTOR", {"Actor ENUM:ACTOR"}, {"<ENUM:ACTOR>"}},
        // A property always shows its one value, underlined.
        {"Gold(1, ", "Gold NUMBER", {"Gold NUMBER"}, {"<NUMBER>"}},
        // No arguments, no tip.
        {"Actor(1).Distance(", "", {}, {}},
        {"Nothing(", "", {}, {}},
    };
    for (const Row& row : rows) {
        // Each row starts from an empty state, so that nothing remembered from the row before can
        // make its refresh count as unchanged.
        state_ = {};
        const TextHelpUpdate update = Refresh(row.text);
        EXPECT_EQ(update.tip.text, row.tip) << row.text.toStdString();
        EXPECT_EQ(Underlined(update.tip), row.underlined) << row.text.toStdString();
        EXPECT_EQ(Texts(update.entries), row.values) << row.text.toStdString();
        EXPECT_EQ(update.showTip, !row.tip.isEmpty()) << row.text.toStdString();
    }
}

TEST_F(MemberListTest, AnUnchangedRefreshDoesNothingWhileTheAidsAreShown) {
    ASSERT_TRUE(Show("Actor(1).Move(").changed);
    // The same call and argument as before, with both aids still shown, leave nothing to do.
    EXPECT_FALSE(Show("Actor(1).Move(", false, true).changed);
    // Once the tip is hidden (Escape) the same offer is rebuilt.
    tipShown_ = false;
    listShown_ = false;
    const TextHelpUpdate again = Show("Actor(1).Move(");
    EXPECT_TRUE(again.changed);
    EXPECT_TRUE(again.showTip);
    // Kept hidden while only the caret moves.
    tipShown_ = false;
    listShown_ = false;
    // Clearing the state makes the offer count as new. It is still worked out, but a caret move
    // must not bring back aids that are hidden.
    state_ = {};
    const TextHelpUpdate moved = Show("Actor(1).Move(", false, true);
    EXPECT_TRUE(moved.changed);
    EXPECT_FALSE(moved.showTip);
    EXPECT_FALSE(moved.showList);
}

TEST_F(MemberListTest, NoModelOffersNothing) {
    // TearDown moves the saved model back over the empty pointer, so the reset does not outlast
    // this test.
    ObjectModel.reset();
    const TextHelpUpdate update = Refresh("Actor(1).Move(", true);
    EXPECT_TRUE(update.tip.text.isEmpty());
    EXPECT_TRUE(update.entries.empty());
}

TEST(MemberListWords, FindsTheWordAPickReplaces) {
    struct Row {
        QString text;
        int32_t caret;
        WordSpan span;
    };
    // A span is start and length. After a delimiter it is empty, as {9, 0} behind "Actor(1).", so
    // a pick inserts there without replacing anything.
    const Row rows[] = {
        {"Actor(1).Na", 11, {9, 2}},
        {"Actor(1).", 9, {9, 0}},
        {"a = bc+de", 6, {4, 2}},
        // The word goes on past the caret.
        {"Actor(1).Nam", 10, {9, 3}},
        {"x\nabc", 4, {2, 3}},
        // "&" and quotes do not end a word here.
        {"a&b\"c", 5, {0, 5}},
        {"", 0, {0, 0}},
    };
    for (const Row& row : rows) EXPECT_EQ(WordAtCaret(row.text, row.caret), row.span) << row.text.toStdString();
}

TEST(MemberListWords, APickInsertsTheTagOrTheNameBeforeItsDetail) {
    struct Row {
        ValueListEntry entry;
        QString value;
    };
    // The third field is the tag, which wins over the text when set. Otherwise the detail in
    // parentheses is cut off, while a blank inside a quoted text does not end it.
    const Row rows[] = {
        {{"Name (detail)", {}, {}}, "Name"},
        {{"Name (detail)", {}, "\"Bob\""}, "\"Bob\""},
        {{"\"two words\"", {}, {}}, "\"two words\""},
        {{"\"Bob\" (character)", {}, {}}, "\"Bob\""},
        {{"Plain", {}, {}}, "Plain"},
    };
    for (const Row& row : rows) EXPECT_EQ(InsertedMemberValue(row.entry), row.value) << row.entry.text.toStdString();
}

TEST(MemberListWords, TrackingSelectsTheFirstEntryBeginningWithTheWord) {
    const std::vector<QString> entries{"Name", "Move", "Moved"};
    // Case is ignored and the first match wins: "mo" begins both "Move" and "Moved" and gives
    // index 1, while "MOVED" is too long for "Move" and gives 2. An empty word selects nothing.
    EXPECT_EQ(TrackedEntry("Actor(1).mo", 11, entries), 1);
    EXPECT_EQ(TrackedEntry("Actor(1).MOVED", 14, entries), 2);
    EXPECT_EQ(TrackedEntry("Actor(1).x", 10, entries), -1);
    EXPECT_EQ(TrackedEntry("Actor(1).", 9, entries), -1);
}

}  // namespace
}  // namespace tk
