/*
 * Lays out single script nodes against evenly spaced block fonts and a small object model, then
 * checks the text and box size that result. A node holds a path, argument values as text and an
 * optional comment; LayOutScriptNode returns the title, lines and matched command, and writes
 * Width and Height into the node it is given. Layout also reads the global fonts, duration
 * formatter and object model, so these must be in place before it is called. With glyphs of fixed
 * width, each expected size can be worked out by hand.
 */
#include "editor/script_editor/script_node_captions.h"

#include "editor/script/object_model.h"
#include "editor_script_editor/node_test_fonts.h"

#include "engine/model/globals.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using Lines = std::vector<QString>;

// Titles 8 pixels a character, text lines 10; at scale 1 the title line is
// 14 high and a text line 12, so four text lines fill the 48-unit block.
constexpr NodeTextMetrics UnitScale{1.0f, 14, 12};

// The tests swap fonts and even drop the model midway, so the globals are reset both before and
// after each one; otherwise a changed font would alter the sizes the next test expects.
class ScriptNodeCaptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Fonts[NodeTitleFont] = test::EvenFont(8, 14);
        Fonts[NodeTextFont] = test::EvenFont(10, 12);
        // Gives the bare number of seconds, so 1500 becomes "1.5". The " s" in "Score += 5 (1.5
        // s)" comes from the layout, while a TIME argument shows the number alone.
        NodeDurationText = [](int32_t ms) { return QString::number(ms / 1000.0); };
        // Must exist before the first Add, which goes straight through this pointer.
        ObjectModel = std::make_unique<colObjectModel>();
        Add("SYSTEM._If", "If", "");
        Add("SYSTEM._SetVariable", "Set Variable", "");
        Add("SYSTEM._MsgBox", "Message", "");
        // This object has an argument of its own, so a command beneath it takes its own values one
        // place later: for Tint the first value is the Actor Index and the second the Colour.
        Add("SYSTEM.Actor(*)", "Actor", "Actor_Index NUMBER", "Actor(*)");
        Add("SYSTEM.Actor(*).Tint", "Tint", "Colour COLOR:ARGB Plain COLOR:RGB");
        Add("SYSTEM.Actor(*).Move", "Move", "X LOCATION:X Y LOCATION:Y Z LOCATION:Z Speed NUMBER");
        Add("SYSTEM.Board(*)", "Board", "", "Board(*)");
        Add("SYSTEM.Board(*).Mark", "Mark", "Cell NUMBER");
        Add("SYSTEM.Screen.Place", "Place", "X NUMBER Y LOCATIONY:PIXEL Z LOCATIONZ:PIXEL");
        Add("SYSTEM.Screen.Fade", "Fade", "Value NUMBER Op OPERATOR Time LERP");
        Add("SYSTEM.Screen.Show", "Show", "Shown BOOL:On;Off Hidden BOOLR:Off;On Wait TIME");
        Add("SYSTEM.Screen.Say", "Say", "Spoken_Text TEXT");
        Add("SYSTEM.Party.Add", "Add", "Member TEXT").ArgumentFlagContinious = true;
        Add("SYSTEM.Screen.Title", "A title that is far wider than the text", "Caption TEXT");
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        GameDataGlobals::Reset();
        ScriptNodeCaptionGlobals::Reset();
        ObjectModel.reset();
    }

    // An empty id falls back to the part after the last dot, so "SYSTEM.Screen.Fade" is named
    // "Fade". Returning a reference lets the caller set flags on the stored entry.
    static clsObjectModelNode& Add(const char* path, const char* title, const char* arguments, const char* id = "") {
        const QString text = QString::fromLatin1(path);
        const QString name = *id ? QString::fromLatin1(id) : text.section(u'.', -1);
        clsObjectModelNode& node = ObjectModel->Add(text, name, ObjectModelStyle::Method,
                                                    QString::fromLatin1(arguments), 0);
        node.SetMAlias(QString::fromLatin1(title));
        return node;
    }

    // Takes the path without the "SYSTEM." that the model entries carry. Width and Height are left
    // for the layout to fill in.
    static ScriptNode Node(const char* path, Lines arguments, const char* comment = "") {
        ScriptNode node;
        node.Path = QString::fromLatin1(path);
        node.Arguments = std::move(arguments);
        node.SecondText = QString::fromLatin1(comment);
        return node;
    }
};

struct LinesCase {
    const char* path;
    Lines arguments;
    Lines lines;
};

TEST_F(ScriptNodeCaptionsTest, CommandsReadAsTheirValues) {
    // Colours travel as signed decimal text, so 0xFFFF0000 is written "-65536". Alpha 0x80 is 128
    // / 255, shown as 50.2%; full alpha shows no percentage, and an RGB argument leaves alpha out.
    const QString argb = QString::number(int32_t(0x80FF0000u)), opaque = QString::number(int32_t(0xFFFF0000u));
    const std::vector<LinesCase> cases{
        {"_SetVariable", {"Score", "5", "+", "1500"}, {"Score += 5 (1.5 s)"}},
        {"_SetVariable", {"Score", "5", "0", "abc"}, {"Score = 5 (abc ms)"}},
        {"_SetVariable", {"Score", "5", "-", "0"}, {"Score -= 5"}},
        {"_SetVariable", {"Score", "5"}, {"Score = 5"}},
        {"_SetVariable", {"Score"}, {""}},
        {"_If", {"a", "=", "b", "And", "c"}, {"a = b And c"}},
        // The object's own argument comes first.
        {"Actor(*).Tint", {"1", argb, argb}, {"Actor Index: 1", "Colour: r:255 g:0 b:0 (50.2%)", "Plain: r:255 g:0 b:0"}},
        {"Actor(*).Tint", {"1", opaque, "red"}, {"Actor Index: 1", "Colour: r:255 g:0 b:0", "Plain: red"}},
        {"Screen.Show", {"1", "1", "1500"}, {"Shown: On", "Hidden: On", "Wait: 1.5"}},
        {"Screen.Show", {"0", "0", "soon"}, {"Shown: Off", "Hidden: Off", "Wait: soon"}},
        {"Screen.Show", {"2", "x"}, {"Shown: ", "Hidden: x"}},
        {"Screen.Fade", {"3", "-", "250"}, {"Value -= 3 (0.25 s)"}},
        {"Screen.Fade", {"3", "0", "0"}, {"Value = 3"}},
        // Both the map coordinates and the pixel ones join the line of x.
        {"Actor(*).Move", {"2", "10", "20", "30", "4"}, {"Actor Index: 2", "Position: 10, 20, 30", "Speed: 4"}},
        {"Screen.Place", {"4", "5", "6"}, {"Position: 4, 5, 6"}},
        // An object without arguments of its own shifts nothing.
        {"Board(*).Mark", {"7"}, {"Cell: 7"}},
        {"Screen.Say", {"hi", "there"}, {"Spoken Text: hi", "???: there"}},
        {"Party.Add", {"Ann", "Bob", "Cy"}, {"Member: Ann", "Member: Bob", "Member: Cy"}},
    };
    // Narrow text, so that no line here reaches the line width.
    Fonts[NodeTextFont] = test::EvenFont(4, 12);
    for (const LinesCase& c : cases) {
        ScriptNode node = Node(c.path, c.arguments);
        SCOPED_TRACE(node.Path.toStdString() + " " + QStringList(node.Arguments.begin(), node.Arguments.end()).join(',').toStdString());
        const ScriptNodeCaption caption = LayOutScriptNode(node, UnitScale);
        EXPECT_EQ(caption.lines, c.lines);
        EXPECT_NE(caption.title, QStringLiteral("???"));
    }
}

TEST_F(ScriptNodeCaptionsTest, AnUnknownCommandKeepsOnlyItsCommentUnderQuestionMarks) {
    ScriptNode node = Node("Nowhere.Thing", {"1", "2"}, "note");
    const ScriptNodeCaption caption = LayOutScriptNode(node, UnitScale);
    EXPECT_EQ(caption.title, QStringLiteral("???"));
    EXPECT_EQ(caption.lines, Lines{"note"});
    // Null here although a title is present, so a caller must test the command before following
    // it.
    EXPECT_EQ(caption.command, nullptr);
    // "???" is 24 + 48 wide, "note" 40 + 48; 14 + 12 + 8 high, below the least.
    EXPECT_EQ(node.Width, 88);
    EXPECT_EQ(node.Height, 40);

    ObjectModel.reset();
    ScriptNode alone = Node("_If", {"a"});
    EXPECT_EQ(LayOutScriptNode(alone, UnitScale).title, QStringLiteral("???")) << "no model loaded";
    EXPECT_EQ(alone.Width, 72);
}

TEST_F(ScriptNodeCaptionsTest, AMessageBreaksBetweenCharactersAndTheBlockKeepsFourLines) {
    // 19 characters of 10 pixels fit the 192 of a line.
    const QString message = QString(19, u'a') + QString(19, u'b') + QString(5, u'c');
    ScriptNode node = Node("_MsgBox", {message});
    ScriptNodeCaption caption = LayOutScriptNode(node, UnitScale);
    EXPECT_EQ(caption.lines, (Lines{QString(19, u'a'), QString(19, u'b'), QString(5, u'c')}));
    EXPECT_EQ(node.Width, 190 + 48);
    EXPECT_EQ(node.Height, 14 + 3 * 12 + 8);

    // The comment takes the first of the four lines, leaving three for a message of four pieces.
    // The last of those becomes "...", so neither the c nor the d piece is shown.
    ScriptNode noted = Node("_MsgBox", {message + QString(19, u'd')}, "why");
    caption = LayOutScriptNode(noted, UnitScale);
    EXPECT_EQ(caption.lines, (Lines{"why", QString(19, u'a'), QString(19, u'b'), "..."}));
    EXPECT_EQ(noted.Height, 14 + 4 * 12 + 8);
}

TEST_F(ScriptNodeCaptionsTest, BoxesFitTheirTextsButNeverShrinkBelowTheLeastSize) {
    // A title wider than the line limit widens the box; text lines are cut.
    ScriptNode titled = Node("Screen.Title", {QString(40, u'x')});
    ScriptNodeCaption caption = LayOutScriptNode(titled, UnitScale);
    const QString title = QStringLiteral("A title that is far wider than the text");
    EXPECT_EQ(caption.title, title);
    // The title is not held to the 192 limit: 39 characters of 8 give 312, plus 48 makes 360.
    EXPECT_EQ(titled.Width, 8 * int32_t(title.size()) + 48);
    ASSERT_EQ(caption.lines.size(), 1u);
    // "Caption: " and ten x make 190 pixels; the 20th character overflows.
    EXPECT_EQ(caption.lines[0], QStringLiteral("Caption: ") + QString(7, u'x') + QStringLiteral("..."));

    // At zoom 2 the texts halve in world units, the least size stays.
    Fonts[NodeTitleFont] = test::EvenFont(8, 15);
    // Line heights come from the current fonts, so the 15 pixel title font has to be set before
    // this call.
    const NodeTextMetrics zoomed = NodeTextMetricsForZoom(2);
    EXPECT_FLOAT_EQ(zoomed.textScale, 0.5f);
    EXPECT_EQ(zoomed.titleLineHeight, 8) << "7.5 rounded up";
    EXPECT_EQ(zoomed.textLineHeight, 6);
    ScriptNode small = Node("_If", {"a"});
    LayOutScriptNode(small, zoomed);
    // "If" is 16 font pixels, 8 world units at half scale; with the unscaled 48 that is 56, raised
    // to 64. The height, 8 + 6 + 8 = 22, is likewise raised to 40.
    EXPECT_EQ(small.Width, 64);
    EXPECT_EQ(small.Height, 40);
    ScriptNode wide = Node("Screen.Say", {QString(30, u'w')});
    caption = LayOutScriptNode(wide, zoomed);
    // The line limit stays 192 world units: 384 font pixels at half scale,
    // so 35 of the 43 characters and the dots, 380 pixels.
    EXPECT_EQ(caption.lines[0].size(), 38);
    EXPECT_TRUE(caption.lines[0].endsWith(QStringLiteral("w...")));
    EXPECT_EQ(wide.Width, 190 + 48);

    // Below zoom 0.65 the scale stops growing: 0.5 gives about 1.54 instead of 2, so on screen the
    // text is about 77% of its font size.
    const NodeTextMetrics shrunk = NodeTextMetricsForZoom(0.5f);
    EXPECT_FLOAT_EQ(shrunk.textScale, 1 / 0.65f) << "text shrinks only below 0.65";
    EXPECT_EQ(shrunk.textLineHeight, 19) << "12 / 0.65 rounded up";
}

}  // namespace
}  // namespace tk
