// The range, gate, direction, rotation and yes/no rows: what they show and
// store at load, what their handlers store, their references, and the
// malformed slider types that become text rows.

#include "editor_script_editor/node_dial_fixture.h"

#include "engine/base/conversions.h"
#include "engine/session/logs.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>

namespace tk::test {
namespace {

using NodeDialRows = NodeDialFixture;

// The product is worked out in double and rounded to float once, at the end. 45 gives about
// 0.7854, the radians that dialValue holds and AngleChanged takes.
float Degrees(double degrees) { return float(double{Pi} / 180.0 * degrees); }

// A row number counts from 1 and ArgumentValues from 0, so row 1 writes ArgumentValues[0].
// LastLerpableRow stays 0 after the load: a selector row does not count as a value that a timed
// change could follow.
TEST_F(NodeDialRows, TheSelectorShowsItsThreePositionsAndLeavesTheLerpRowAlone) {
    ASSERT_TRUE(Open("_Selector", {"1"}));
    const RangeRowState& range = Row(1).range;
    EXPECT_TRUE(range.slider.visible);
    EXPECT_TRUE(range.label.visible);
    EXPECT_EQ(range.minimum, -1);
    EXPECT_EQ(range.maximum, 1);
    EXPECT_EQ(range.position, 1);
    EXPECT_EQ(range.largeChange, 1);
    EXPECT_EQ(range.caption, QStringLiteral("1"));
    EXPECT_EQ(editor.LastLerpableRow, 0);
    editor.RangeChanged(1, 0);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("0"));
    EXPECT_EQ(Row(1).range.caption, QStringLiteral("0"));
    ASSERT_EQ(editor.Accept().close, NodeCloseAction::Close);
    EXPECT_EQ(CurrentNode.Arguments, (Texts{"0"}));
}

// A position counts steps from the minimum: 0.5 / 0.1 = 5. The largest position, 10, stands for
// the value 1.
TEST_F(NodeDialRows, ThreeFieldsMakeTenStepsAcross) {
    ASSERT_TRUE(Open("_Fade", {"0.5", "0"}));
    const RangeRowState& range = Row(1).range;
    EXPECT_DOUBLE_EQ(range.step, 0.1);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 10);
    EXPECT_EQ(range.largeChange, 1);
    EXPECT_EQ(range.tickFrequency, 1);
    EXPECT_EQ(range.position, 5);
    EXPECT_EQ(editor.LastLerpableRow, 2);  // the NUMBER row below, after this row's own
    editor.RangeChanged(1, 6);
    // In double, 6 * 0.1 comes to 0.6000000000000001, so the text has to be rounded on its way
    // into ArgumentValues. A print at full precision would fail here.
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("0.6"));
    EXPECT_EQ(Row(1).range.slider.left, 200);
    EXPECT_EQ(Row(1).range.slider.width, 137);
}

// Loading already rewrites the argument: the stored number is divided by the step, rounded, held
// between 0 and 20, and multiplied back. 0.7 / 0.5 = 1.4 gives position 1 and the text 0.5, with
// no handler called. An angle row differs, as it keeps its stored text until the dial turns.
TEST_F(NodeDialRows, FiveFieldsPlaceTheStoredValueOnTheGridAtLoad) {
    struct Case {
        const char* stored;
        int32_t position;
        const char* kept;
    } cases[] = {
        {"0.7", 1, "0.5"},   // 1.4 steps
        {"1.25", 2, "1"},    // 2.5 steps: the even position
        {"1.75", 4, "2"},    // 3.5 steps: the even position
        {"10", 20, "10"},
        {"99", 20, "10"},    // past the maximum: the maximum
        {"-3", 0, "0"},
        {"", 0, "0"},        // a constant that is no number: the minimum
        {"\"x\"", 0, "0"},
    };
    // The two half-way cases work together: rounding halves up would turn 2.5 into 3, and cutting
    // the fraction off would turn 3.5 into 3. Half to even gives 2 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(Open("_Stepped", {QString::fromLatin1(c.stored)}));
        const RangeRowState& range = Row(1).range;
        EXPECT_DOUBLE_EQ(range.step, 0.5);
        EXPECT_EQ(range.maximum, 20);
        EXPECT_EQ(range.largeChange, 4);
        EXPECT_EQ(range.tickFrequency, 4);
        EXPECT_EQ(range.position, c.position);
        EXPECT_EQ(editor.ArgumentValues[0], QString::fromLatin1(c.kept));
    }
}

TEST_F(NodeDialRows, TheRangeLabelFollowsTheLocaleWhileTheTextKeepsItsPoint) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool opened = Open("_Fade", {"0.5", "0"});
    // The default locale is put back before the assertion. ASSERT_TRUE returns from the test on
    // failure, and the German default would then leak into tests that run later in the same
    // process.
    QLocale::setDefault(saved);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Row(1).range.caption, QStringLiteral("0,5"));
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("0.5"));
}

TEST_F(NodeDialRows, ARangeReferenceHidesTheSliderAndBackFromItStoresTheSlider) {
    ASSERT_TRUE(Open("_SelectorThen", {"1", "0"}));
    const int32_t constantTop = Row(2).label.top;
    ASSERT_TRUE(Open("_SelectorThen", {"Gold", "0"}));
    EXPECT_EQ(Row(2).label.top, constantTop - 10);
    EXPECT_FALSE(Row(1).range.slider.visible);
    // A reference that was stored at load leaves the range label visible; one picked later, as at
    // the end of this test, hides the label together with the slider.
    EXPECT_TRUE(Row(1).range.label.visible);
    EXPECT_EQ(Row(1).range.caption, QStringLiteral("-1"));  // step times the minimum
    EXPECT_TRUE(Row(1).text.visible);
    EXPECT_EQ(Row(1).textValue, QStringLiteral("Gold"));
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("Gold"));

    // "(None)": the slider again, and its value is the row's.
    editor.SetArgumentReference(1, QString());
    EXPECT_TRUE(Row(1).range.slider.visible);
    EXPECT_TRUE(Row(1).range.label.visible);
    EXPECT_FALSE(Row(1).text.visible);
    EXPECT_EQ(Row(2).label.top, constantTop);
    // Handing the row back stores what the hidden slider stands at, here the minimum -1, and not a
    // general 0.
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("-1"));

    editor.RangeChanged(1, 1);
    editor.SetArgumentReference(1, QStringLiteral("Score"));
    EXPECT_FALSE(Row(1).range.slider.visible);
    EXPECT_FALSE(Row(1).range.label.visible);
    EXPECT_EQ(Row(2).label.top, constantTop - 10);
    ASSERT_EQ(editor.Accept().close, NodeCloseAction::Close);
    EXPECT_EQ(CurrentNode.Arguments, (Texts{"Score", "0"}));
}

TEST_F(NodeDialRows, AMalformedSliderTypeBecomesATextRowWithALogLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(OpenLog(logPath));
    // The types are malformed in different ways: a wrong number of fields, none at all, a field
    // that is no number, a zero in the fourth field, and a range whose minimum equals its maximum,
    // which leaves the slider nowhere to move.
    const char* types[] = {
        "RANGE:0;1",       "RANGE:0;1;2;3",  "RANGE:0;1;10;0;1", "RANGE:1;1;1",
        "RANGE:0;a;1",     "RANGE:",         "GATES:2;2",        "GATES:x;2;25",
    };
    int32_t made = 0;
    for (const char* type : types) {
        SCOPED_TRACE(type);
        const QByteArray path = "SYSTEM._Malformed" + QByteArray::number(++made);
        const QByteArray arguments = QByteArray("Level ") + type + " Next NUMBER";
        Command(path.constData(), arguments.constData(), 2);
        // Skips the 7 characters of "SYSTEM.", because the node's path is stored without that
        // prefix.
        ASSERT_TRUE(Open(path.constData() + 7, {"3", "4"}));
        EXPECT_FALSE(Row(1).range.slider.exists);
        EXPECT_FALSE(Row(1).range.gates.exists);
        EXPECT_TRUE(Row(1).text.visible);
        EXPECT_EQ(Row(1).textValue, QStringLiteral("3"));
        EXPECT_EQ(Row(1).caption, QStringLiteral("Level:"));
        editor.TextChanged(1, QStringLiteral("7"));
        EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("7"));
        if (QByteArray(type).startsWith("GATES")) {
            EXPECT_FALSE(Row(1).useValue.exists);  // a gate count takes no reference
            continue;
        }
        // Back from a reference it stays a text row, in its place.
        const int32_t below = Row(2).label.top;
        editor.SetArgumentReference(1, QStringLiteral("Gold"));
        editor.SetArgumentReference(1, QString());
        EXPECT_TRUE(Row(1).text.visible);
        EXPECT_EQ(Row(2).label.top, below);
        // The 7 typed earlier is gone. A text row made from a range comes back from a reference
        // with 0, as a number row does.
        EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("0"));
    }
    // A gate count that is not a number is read as text too.
    ASSERT_TRUE(Open("_Gates", {"Gold", "0"}));
    EXPECT_FALSE(Row(1).range.gates.exists);
    EXPECT_EQ(Row(1).textValue, QStringLiteral("Gold"));
    CloseLog();
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    for (const char* type : types) EXPECT_TRUE(lines.contains(QLatin1String(type))) << type;
    EXPECT_TRUE(lines.contains(QStringLiteral("\"Gold\" is not a number")));
}

// A gate row takes 32 pixels instead of the 22 of a plain text row: its label sits at 32, 4 below
// the usual 28, and the next label follows at 60.
TEST_F(NodeDialRows, GatesShowTheirCountAtTheEndOfTheLabel) {
    ASSERT_TRUE(Open("_Gates", {"4", "0"}));
    NodeRow& row = Row(1);
    EXPECT_EQ(row.label.top, 28 + 4);
    EXPECT_EQ(row.caption, QStringLiteral("Exits: 4"));
    EXPECT_EQ(row.range.minimum, 2);
    EXPECT_EQ(row.range.maximum, 25);
    EXPECT_EQ(row.range.position, 4);
    EXPECT_EQ(row.range.gates.left, 168);
    EXPECT_FALSE(row.useValue.exists);
    EXPECT_EQ(Row(2).label.top, 28 + 16 + 16);
    editor.GatesChanged(1, 7);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("7"));
    EXPECT_EQ(Row(1).caption, QStringLiteral("Exits: 7"));
    editor.Resize(500);
    EXPECT_EQ(Row(1).range.gates.width, 500 - 173);

    ASSERT_TRUE(Open("_Gates", {"40", "0"}));  // past the maximum: the maximum
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("25"));
    EXPECT_EQ(Row(1).caption, QStringLiteral("Exits: 25"));
    ASSERT_TRUE(Open("_Gates", {}));  // a new row: the type's default
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("2"));
}

// Angles are kept in radians. Row 2 stores 1, which is about 57.3 degrees; the nearest multiple of
// 45 is 45, and the dial shows that while the argument stays 1. Snapping the text at load would
// alter a node that was merely opened and accepted.
TEST_F(NodeDialRows, AnglesStoreFourDecimalsAndSnapOnlyWhatTheDialShows) {
    ASSERT_TRUE(Open("_Turn", {"1.5708", "1", "0", "0"}));
    const AngleRowState& rotation = Row(1).angle;
    EXPECT_TRUE(rotation.rotation);
    EXPECT_EQ(rotation.snap, 0);
    EXPECT_FLOAT_EQ(rotation.dialValue, 1.5708f);
    EXPECT_EQ(rotation.dial.width, 64);
    const AngleRowState& facing = Row(2).angle;
    EXPECT_FALSE(facing.rotation);
    EXPECT_EQ(facing.snap, 45);
    EXPECT_FLOAT_EQ(facing.dialValue, Degrees(45));
    EXPECT_EQ(editor.ArgumentValues[1], QStringLiteral("1"));  // kept until the dial turns
    EXPECT_EQ(Row(3).angle.snap, 0);
    EXPECT_EQ(editor.LastLerpableRow, 4);

    editor.AngleChanged(1, Degrees(180));
    editor.AngleChanged(2, Degrees(90));
    editor.AngleChanged(3, Degrees(30));
    EXPECT_EQ(editor.ArgumentValues, (Texts{"3.1416", "1.5708", "0.5236", "0"}));
}

// Row 2 moves up 48 pixels when row 1 loads as a reference. The dial then has no number to show
// and rests at 0, which is the value stored once the reference is dropped.
TEST_F(NodeDialRows, AnAngleReferenceTakesSixPixelsAndBackFromItTheDialStores) {
    ASSERT_TRUE(Open("_Turn", {"0", "0", "0", "0"}));
    const int32_t constantTop = Row(2).label.top;
    ASSERT_TRUE(Open("_Turn", {"Heading", "0", "0", "0"}));
    EXPECT_EQ(Row(2).label.top, constantTop - 48);
    EXPECT_FALSE(Row(1).angle.dial.visible);
    EXPECT_EQ(Row(1).textValue, QStringLiteral("Heading"));
    EXPECT_FLOAT_EQ(Row(1).angle.dialValue, 0.0f);
    editor.SetArgumentReference(1, QString());
    EXPECT_TRUE(Row(1).angle.dial.visible);
    EXPECT_EQ(Row(2).label.top, constantTop);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("0"));
}

// An option's tag is the text it stores, and the bold option is the one tagged 1, wherever it
// stands. Row 2 turns the tags round: its Yes stores 0 and its No stores 1, so the stored 1
// selects the second option.
TEST_F(NodeDialRows, YesNoRowsTagTheirOptionsAndBoldTheOneThatStoresOne) {
    ASSERT_TRUE(Open("_Ask", {"", "1", "-1", "0", "1", "0", "0"}));
    struct Expect {
        int32_t row;
        const char* first;
        const char* second;
        const char* firstTag;
        int32_t bold;
        int32_t selected;
    } expects[] = {
        {1, "Yes", "No", "1", 0, 1},
        {2, "Yes", "No", "0", 1, 1},
        {3, "Yes", "No", "1", 0, 0},  // any number but 0 reads as the option that stores "1"
        {4, "Turn on", "Turn off", "1", 0, 1},
        {5, "Yes", "No", "1", 0, 0},  // one field: the design captions
        {6, "On", "Off", "1", 0, 1},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.row);
        const AngleRowState& options = Row(e.row).angle;
        EXPECT_TRUE(options.options.visible);
        EXPECT_EQ(options.captions[0], QString::fromLatin1(e.first));
        EXPECT_EQ(options.captions[1], QString::fromLatin1(e.second));
        EXPECT_EQ(options.tags[0], QString::fromLatin1(e.firstTag));
        EXPECT_EQ(options.bold, e.bold);
        EXPECT_EQ(options.tags[options.bold], QStringLiteral("1"));
        EXPECT_EQ(options.selected, e.selected);
    }
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("-1"));  // kept until a click
    // The second argument is an option's index, not its value: index 0 stores 1 in row 1 but 0 in
    // row 2, and index 1 stores 0 in row 3.
    editor.BoolClicked(1, 0);
    editor.BoolClicked(2, 0);
    editor.BoolClicked(3, 1);
    ASSERT_EQ(editor.Accept().close, NodeCloseAction::Close);
    EXPECT_EQ(CurrentNode.Arguments, (Texts{"1", "0", "0", "0", "1", "0", "0"}));

    ASSERT_TRUE(Open("_Ask", {}));  // new rows: BOOR's default picks its first option
    EXPECT_EQ(Row(3).angle.selected, 0);
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("1"));
}

// A reference hides the options but leaves their selection alone, so dropping it stores the tag of
// the option chosen before, here 1. Meanwhile the row is 2 pixels shorter.
TEST_F(NodeDialRows, AYesNoReferenceSwapsWithTheOptionsAndBackStoresTheSelectedOne) {
    ASSERT_TRUE(Open("_Ask", {"1", "0", "1", "0", "1", "0", "0"}));
    const int32_t below = Row(2).label.top;
    editor.SetArgumentReference(1, QStringLiteral("Ready"));
    EXPECT_FALSE(Row(1).angle.options.visible);
    EXPECT_EQ(Row(2).label.top, below - 2);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("Ready"));
    editor.SetArgumentReference(1, QString());
    EXPECT_TRUE(Row(1).angle.options.visible);
    EXPECT_EQ(Row(2).label.top, below);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("1"));
}

TEST_F(NodeDialRows, TriggerArgumentsLeftOutStayEmptyAndTickedTakeTheirDefault) {
    // The defaults, 0.5 and 3, differ from the minimums, 0 and 2, so a widget resting at its
    // minimum can be told from a row that took its default.
    Command("SYSTEM._Sliders", "Level RANGE:0;0.5;1 Exits GATES:2;3;25", 2);
    editor.TriggerArgumentMode = true;
    ASSERT_TRUE(Open("_Sliders", {"", ""}));
    EXPECT_EQ(editor.ArgumentValues, (Texts{"", ""}));
    EXPECT_FALSE(Row(1).range.slider.enabled);
    EXPECT_FALSE(Row(2).range.gates.enabled);
    EXPECT_EQ(Row(2).range.position, 2);
    EXPECT_EQ(Row(2).caption, QStringLiteral("Exits: 2"));

    editor.ParameterClicked(1, true);
    EXPECT_TRUE(Row(1).range.slider.enabled);
    EXPECT_EQ(Row(1).range.position, 5);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("0.5"));
    editor.Accept();
    EXPECT_EQ(CurrentNode.Arguments, (Texts{"0.5", ""}));
}

// Ticking fills in the default of the type: 1 for BOOR, 0 for BOOL and for DIRECTION. In row 1
// that also moves the selection from the "0" option to the other one.
TEST_F(NodeDialRows, TickedTriggerDialsAndOptionsTakeTheirDefault) {
    Command("SYSTEM._Choices", "Ready BOOR Flag BOOL Facing DIRECTION", 3);
    editor.TriggerArgumentMode = true;
    ASSERT_TRUE(Open("_Choices", {"", "", ""}));
    EXPECT_EQ(editor.ArgumentValues, (Texts{"", "", ""}));
    EXPECT_EQ(Row(1).angle.selected, 1);  // the empty text shows the "0" option
    editor.ParameterClicked(1, true);
    editor.ParameterClicked(2, true);
    editor.ParameterClicked(3, true);
    EXPECT_EQ(Row(1).angle.selected, 0);
    EXPECT_EQ(Row(2).angle.selected, 1);
    EXPECT_EQ(editor.ArgumentValues, (Texts{"1", "0", "0"}));
}

// Row 1 of this command is a slider and row 2 a number box, so no call here finds its widget. Row
// 9 does not exist: the handler has to check the number before it indexes the rows.
TEST_F(NodeDialRows, HandlersOfRowsWithoutTheWidgetChangeNothing) {
    ASSERT_TRUE(Open("_Fade", {"0.5", "3"}));
    editor.RangeChanged(2, 4);
    editor.GatesChanged(1, 4);
    editor.AngleChanged(1, 1.0f);
    editor.BoolClicked(1, 0);
    editor.RangeChanged(9, 1);
    EXPECT_EQ(editor.ArgumentValues, (Texts{"0.5", "3"}));
}

}  // namespace
}  // namespace tk::test
