// Box 0's markup and layout, the option grid, number entry, paging with the
// reveal, and where a window goes on the screen.

#include "engine/session/message_box_text.h"

#include "engine/load/session_port.h"
#include "session/message_box_fixture.h"

#include <vector>

namespace tk::testing {
namespace {

using MessageBoxTextTest = MessageBoxTest;

std::vector<QString> Texts(const std::vector<MessageBoxOption>& options) {
    std::vector<QString> texts;
    for (const MessageBoxOption& option : options) texts.push_back(option.Text);
    return texts;
}

// The text is cut at \T first and everything after it is entry text, so "A\TB\QC" has the entry
// "B\QC" and no choices. What stands before it is then cut at each \Q, keeping empty choices. The
// marks count in upper case only.
TEST(MessageBoxMarkup, EntryIsFoundFirstThenChoices) {
    const struct {
        const char* text;
        const char* message;
        std::vector<QString> choices;
        bool entry;
        const char* entryText;
    } cases[] = {
        {"Hello\\QYes\\QNo", "Hello", {"Yes", "No"}, false, ""},
        {"Hi\\Q\\QB", "Hi", {"", "B"}, false, ""},
        {"Name?\\TBob", "Name?", {}, true, "Bob"},
        {"A\\TB\\QC", "A", {}, true, "B\\QC"},
        {"Q\\QA\\TX", "Q", {"A"}, true, "X"},
        {"lower \\q and \\t", "lower \\q and \\t", {}, false, ""},
        {"", "", {}, false, ""},
    };
    for (const auto& c : cases) {
        const MessageMarkup markup = SplitMessageMarkup(QString::fromUtf8(c.text));
        EXPECT_EQ(markup.Message, QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(markup.Choices, c.choices) << c.text;
        EXPECT_EQ(markup.WithEntry, c.entry) << c.text;
        EXPECT_EQ(markup.EntryText, QString::fromUtf8(c.entryText)) << c.text;
    }
}

// Number keeps the choice's place in the markup: the empty choice 0 is dropped and "B", alone in
// the list, is still number 1. A script that asks gets the number it wrote, not the row on the
// screen. OptionsUpper is the last index, so 0 means one option.
TEST_F(MessageBoxTextTest, AnEmptyChoiceIsSkippedButCounted) {
    SetMessageBoxText(QStringLiteral("Hi\\Q\\QB"));
    const BuiltInMessageBox& box = MessageBoxes[0];
    ASSERT_EQ(box.OptionsUpper, 0);
    EXPECT_EQ(Texts(box.Options), std::vector<QString>{QStringLiteral("B")});
    EXPECT_EQ(box.Options[0].Number, 1);
    EXPECT_TRUE(box.Visible);
    EXPECT_EQ(box.Width, 17);
    EXPECT_EQ(box.Height, 4) << "one line and one option, raised to the four rows asked for";
}

TEST_F(MessageBoxTextTest, LayoutSizesTheBoxAndMeasuresTheChoices) {
    SetMessageBoxText(QStringLiteral("Pick\\QWWWWWi\\QRed\\QGreen\\QBlue"));
    BuiltInMessageBox& box = MessageBoxes[0];
    EXPECT_EQ(box.OptionsUpper, 3);
    // A cell is 32 pixels, so 103 pixels are 3.2 cells, cut to 3.
    EXPECT_EQ(box.OptionWidth, 3.0f) << "WWWWWi is 103 pixels: 3 whole cells";
    EXPECT_EQ(box.Height, 5) << "one text line and four options";
    EXPECT_EQ(box.BackgroundColor, GameSettings.StyleColors[MessageBoxBackgroundColor]);
    EXPECT_EQ(box.VerticalPosition, 0.1f);

    // Choices are drawn as the characters given: a line break of a text is
    // a glyph of its own there.
    SetMessageBoxText(QString::fromUtf8("Pick\\Qa\xC2\xB6" "b"));
    // A choice does not break at the mark; it stays one option of three glyphs, each character's
    // glyph being its code less 32.
    ASSERT_EQ(box.OptionsUpper, 0);
    EXPECT_EQ(box.Options[0].Glyphs, (std::vector<int16_t>{'a' - 32, 0, 'b' - 32}));
}

TEST_F(MessageBoxTextTest, AnEmptyMessageIsOneLineWhateverCameBefore) {
    for (const bool font : {true, false}) {
        // The second round has no font, so the line count of an empty message must not depend on
        // one being loaded.
        if (!font) Fonts.Reset();
        // The literal is split before "four" and "five" because f is a hex digit and would be read
        // into the escape before it.
        SetMessageBoxText(QString::fromUtf8("one\xC2\xB6two\xC2\xB6three\xC2\xB6" "four\xC2\xB6" "five"));
        // Leaves a stale count of 5 behind, which the empty message has to overwrite with 1.
        MessageBoxes[0].LineCount = 5;  // what the font reports
        SetMessageBoxText(QString());
        // An empty message is stored as a single space.
        EXPECT_EQ(MessageBoxes[0].Text, QStringLiteral(" "));
        EXPECT_EQ(MessageBoxes[0].LineCount, 1) << "font loaded " << font;
        EXPECT_EQ(MessageBoxes[0].Height, 4);
    }
}

TEST_F(MessageBoxTextTest, AFaceNarrowsTheWrap) {
    QString text;
    // Each word is four glyphs of 8 pixels, so 14 words make 14 x 32 = 448.
    for (int word = 0; word < 14; ++word) text += QStringLiteral("xxx ");  // 448 pixels
    LayoutMessageBox(text, {}, false, QString());
    EXPECT_EQ(MessageBoxes[0].LineCount, 1) << "17 cells are 544 pixels";
    // A face takes four cells, 128 pixels, from the line and leaves 416. The width is worked out
    // during layout, so the text is laid out again after the change.
    MessageBoxFaceMap = 0;
    MessageBoxFaceActor = 2;
    LayoutMessageBox(text, {}, false, QString());
    EXPECT_EQ(MessageBoxes[0].LineCount, 2) << "448 pixels pass 544 - 128";
}

// Stands in for the speech output: it reports speech as enabled and keeps each text with its
// flags, in order.
class Voice : public NullSessionPort {
public:
    bool SpeechEnabled() override { return true; }
    void Speak(const QString& text, int32_t flags) override { spoken.push_back(QStringLiteral("%1 %2").arg(text).arg(flags)); }
    std::vector<QString> spoken;
};

TEST_F(MessageBoxTextTest, TheMessageIsSpokenInTheGamesOnly) {
    Voice voice;
    // Copied from the installed ports so that the fixture's text layout stays; the session port
    // alone is replaced.
    EnginePorts ports = InstalledPorts();
    ports.session = &voice;
    InstallPorts(ports);
    for (const HostProgram host : {HostProgram::Player, HostProgram::TestPlay, HostProgram::Editor}) {
        CurrentHost = host;
        SetMessageBoxText(QStringLiteral("Go?\\QYes\\QNo"));
    }
    CurrentHost = HostProgram::Editor;
    // Three hosts but two entries: the editor is silent. The spoken text is the message without
    // its choices.
    EXPECT_EQ(voice.spoken, (std::vector<QString>{QStringLiteral("Go? 3"), QStringLiteral("Go? 3")}));
}

// Twelve options in rows of three. Down from the foot of a column goes to the top of the next (10
// to 2), up from the top to the foot of the one before (1 to 9), and the two ends of the grid join
// (11 to 0). Left and right step by one index, across row ends.
TEST(MessageBoxGrid, ThreeColumnsWrapColumnByColumn) {
    const struct {
        int32_t from, arrow, to;
    } cases[] = {
        {10, ArrowDown, 2}, {11, ArrowDown, 0}, {1, ArrowUp, 9},   {0, ArrowUp, 11},   {4, ArrowDown, 7},
        {4, ArrowUp, 1},    {0, ArrowLeft, 11}, {11, ArrowRight, 0}, {5, ArrowRight, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveGridSelection(c.from, 3, 11, c.arrow), c.to) << c.from << " arrow " << c.arrow;
    EXPECT_EQ(MoveGridSelection(2, 0, 3, ArrowDown), 3) << "no columns is one";
    EXPECT_EQ(MoveGridSelection(3, 0, 3, ArrowDown), 0);
}

// Up and down step by 1, left and right by 10, and the result is held within the limits: 8 - 10 is
// -2 and becomes 1, 47 + 10 is 57 and becomes 50.
TEST(MessageBoxNumberEntry, StepsStopAtTheLimits) {
    const struct {
        int32_t value, arrow, to;
    } cases[] = {
        {3, ArrowUp, 4},    {5, ArrowUp, 5},    {3, ArrowDown, 2},  {1, ArrowDown, 1},  {25, ArrowLeft, 15},
        {8, ArrowLeft, 1},  {20, ArrowRight, 30}, {47, ArrowRight, 50}, {50, ArrowRight, 50},
    };
    for (const auto& c : cases) {
        // The cases carry no maximum of their own: values up to 5 are tried with 5, larger ones
        // with 50.
        const int32_t maximum = c.value > 5 ? 50 : 5;
        EXPECT_EQ(StepNumberEntry(c.value, 1, maximum, c.arrow), c.to) << c.value << " arrow " << c.arrow;
    }
    // Adding 10 here passes the 32-bit range, so the sum must not be formed in 32 bits before the
    // limit is applied.
    EXPECT_EQ(StepNumberEntry(2147483640, 0, 2147483647, ArrowRight), 2147483647);
    EXPECT_EQ(StepNumberEntry(-2147483640, -2147483647 - 1, 0, ArrowLeft), -2147483647 - 1);
}

TEST(MessageBoxNumberEntry, TextThatIsNoNumberReadsAsZero) {
    EXPECT_EQ(EntryNumber(QStringLiteral("42")), 42);
    EXPECT_EQ(EntryNumber(QStringLiteral(" -7 ")), -7);
    EXPECT_EQ(EntryNumber(QStringLiteral("2.5")), 2);
    EXPECT_EQ(EntryNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(EntryNumber(QString()), 0);
}

TEST_F(MessageBoxTextTest, ANumberEntryUsesTheKeyEvenAtItsLimit) {
    BuiltInMessageBox& box = MessageBoxes[3];
    box.Visible = true;
    box.InputMode = NumberEntry;
    box.MinimumValue = 1;
    box.MaximumValue = 5;
    box.InputText = QStringLiteral("5");
    Press(false, false, ArrowUp);
    UpdateMessageBox(3);
    EXPECT_EQ(box.InputText, QStringLiteral("5"));
    // The value could not rise, but the key is marked as used all the same, so nothing else acts
    // on this press.
    EXPECT_TRUE(Keys().ArrowHeld);
    // The arrow is still held, so this update changes nothing; Press then clears the held mark and
    // makes the next arrow new.
    UpdateMessageBox(3);
    Press(false, false, ArrowDown);
    UpdateMessageBox(3);
    UpdateMessageBox(3);
    EXPECT_EQ(box.InputText, QStringLiteral("4")) << "one step per press";
    // Text that is no number counts as 0; the step right makes 10, and the maximum brings it down
    // to 5.
    box.InputText = QStringLiteral("none");
    Press(false, false, ArrowRight);
    UpdateMessageBox(3);
    EXPECT_EQ(box.InputText, QStringLiteral("5"));
    // The glyphs are rebuilt along with the text, or the drawing would show the old number.
    EXPECT_EQ(box.InputGlyphs, std::vector<int16_t>{'5' - 32});
}

// Lines 1 to 6, each two characters and a break.
QString SixLines() { return QString::fromUtf8("l1\xC2\xB6l2\xC2\xB6l3\xC2\xB6l4\xC2\xB6l5\xC2\xB6l6"); }

// The lines a drawing shows: from FirstLine up to the last glyph revealed.
std::vector<int32_t> ShownLines(const BuiltInMessageBox& box, int32_t last) {
    // Walks the glyphs up to and including last, counting breaks to know the line. Lines are
    // numbered from 1 and listed once however many glyphs they show; a last of -1 gives an empty
    // list.
    std::vector<int32_t> lines;
    int32_t line = 0;
    for (int32_t i = 0; i <= last; ++i) {
        if (box.TextGlyphs[size_t(i)] == BreakGlyph) {
            ++line;
            continue;
        }
        if (line >= box.FirstLine && (lines.empty() || lines.back() != line + 1)) lines.push_back(line + 1);
    }
    return lines;
}

TEST_F(MessageBoxTextTest, APagedTextTurnsOneLinePerConfirm) {
    BuiltInMessageBox& box = MessageBoxes[0];
    box.TextSpeed = 1.0f;
    box.HeightSetting = 4;
    box.WidthSetting = 10;
    LayoutMessageBox(SixLines(), {}, false, QString());
    ASSERT_EQ(box.LineCount, 6);
    EXPECT_EQ(box.Height, 4);
    const std::vector<std::vector<int32_t>> pages = {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}};
    int32_t last = -1;
    for (size_t page = 0; page < pages.size(); ++page) {
        // Forty frames are 640 ms, while all 17 glyphs at 15 ms need 255, so each page is
        // certainly finished. The empty Press releases the confirm of the page before.
        for (int frame = 0; frame < 40; ++frame) {
            Press(false, false, 0);
            UpdateMessageBox(0);
            last = RevealMessageBoxText(box, FrameElapsed, TextInterval);
        }
        EXPECT_EQ(ShownLines(box, last), pages[page]) << "page " << page;
        EXPECT_EQ(box.PageFull, page + 1 < pages.size()) << "page " << page;
        Press(true, false, 0);
        UpdateMessageBox(0);
        // On the last page confirm stays unused, so that a script waiting for it can still see the
        // press.
        EXPECT_EQ(Keys().EnterHeld, page + 1 < pages.size()) << "a full page uses confirm";
    }
    EXPECT_TRUE(box.TextRevealed);
    EXPECT_EQ(box.FirstLine, 2) << "the last page takes no confirm";
}

TEST_F(MessageBoxTextTest, ConfirmBeforeThePageIsFullIsSwallowed) {
    BuiltInMessageBox& box = MessageBoxes[0];
    box.TextSpeed = 1.0f;
    box.HeightSetting = 4;
    LayoutMessageBox(SixLines(), {}, false, QString());
    // Nothing has been revealed yet. The press is marked as used, so it can neither turn the page
    // nor reach a script.
    Press(true, false, 0);
    UpdateMessageBox(0);
    EXPECT_TRUE(Keys().EnterHeld);
    EXPECT_EQ(box.FirstLine, 0);
}

TEST_F(MessageBoxTextTest, TheRevealKeepsTheTimeOfShortFrames) {
    BuiltInMessageBox& box = MessageBoxes[0];
    box.TextSpeed = 1.0f;
    LayoutMessageBox(QString(10, u'a'), {}, false, QString());
    // Glyph n shows from n x 15 ms on (rounded to the nearest glyph).
    std::vector<int32_t> shown;
    // Each frame is only a fifth of a glyph, so the time must add up over the frames; rounding
    // each one separately would never show a second glyph. Entry k stands at (k + 1) x 3 ms: 6 /
    // 15 is 0.4 and gives glyph 0, 9 / 15 is 0.6 and gives glyph 1.
    for (int frame = 1; frame <= 50; ++frame) shown.push_back(RevealMessageBoxText(box, 3, 15));
    EXPECT_EQ(shown[1], 0) << "6 ms";
    EXPECT_EQ(shown[2], 1) << "9 ms: more than half a glyph";
    EXPECT_EQ(shown[9], 2) << "30 ms";
    EXPECT_EQ(shown[44], 9) << "135 ms: the whole text";
    EXPECT_EQ(shown[41], 8) << "126 ms";
    EXPECT_TRUE(box.TextRevealed);
    // Fifty frames are 150 ms, but the time stops at the last glyph, 9 x 15 = 135.
    EXPECT_EQ(box.RevealTime, 135) << "a complete text holds the time of its glyphs";
}

TEST_F(MessageBoxTextTest, NoGlyphTimeShowsTheWholeTextAtOnce) {
    BuiltInMessageBox& box = MessageBoxes[0];
    // With either factor at 0 a glyph takes no time, and the first call must already return the
    // last index, 4 for "hello".
    for (const auto& [speed, interval] : {std::pair{0.0f, 15}, std::pair{1.0f, 0}}) {
        box.TextSpeed = speed;
        LayoutMessageBox(QStringLiteral("hello"), {}, false, QString());
        EXPECT_EQ(RevealMessageBoxText(box, 1, interval), 4) << speed << " " << interval;
        EXPECT_TRUE(box.TextRevealed);
    }
}

TEST_F(MessageBoxTextTest, TheSelectorGlidesToTheSelection) {
    SetMessageBoxText(QStringLiteral("Pick\\QRed\\QGreen\\QBlue"));
    BuiltInMessageBox& box = MessageBoxes[0];
    Press(false, false, ArrowDown);
    UpdateMessageBox(0);
    EXPECT_EQ(box.SelectedOption, 1);
    EXPECT_FLOAT_EQ(box.CursorRow, 0.16f);
    // Seven updates in all would reach 1.12; the cursor is held at the selected row instead of
    // running past it.
    for (int frame = 0; frame < 6; ++frame) UpdateMessageBox(0);
    EXPECT_EQ(box.SelectedOption, 1) << "a held arrow moves once";
    EXPECT_EQ(box.CursorRow, 1.0f) << "it lands on the row exactly";
    Press(false, false, ArrowUp);
    UpdateMessageBox(0);
    EXPECT_EQ(box.SelectedOption, 0);
    // The cursor is still on its way to row 0; the selection moves on without waiting for it.
    Press(false, false, ArrowUp);
    UpdateMessageBox(0);
    EXPECT_EQ(box.SelectedOption, 2) << "up from the top wraps";

    SetMessageBoxText(QStringLiteral("One\\Qonly"));
    Press(false, false, ArrowDown);
    UpdateMessageBox(0);
    EXPECT_EQ(box.SelectedOption, 0) << "a single option never moves";
    // The arrow is not used up when there is nothing to move to.
    EXPECT_FALSE(Keys().ArrowHeld);
}

TEST(MessageBoxWindow, PlacedByFactorsOrPixels) {
    BuiltInMessageBox box;
    box.Width = 17;
    box.Height = 4;
    box.HorizontalPosition = 1.0f;
    box.VerticalPosition = 0.1f;
    const WindowCorner centred = MessageBoxWindowCorner(box, 640, 480);
    // The window is one cell larger each way than the box: 18 x 32 = 576 wide and 5 x 32 = 160
    // high. The factor is applied to half the free space: 64 / 2 x 1.0 = 32 across and 320 / 2 x
    // 0.1 = 16 down.
    EXPECT_EQ(centred.X, 32);
    EXPECT_EQ(centred.Y, 16);
    box.HorizontalPosition = 2.0f;
    EXPECT_EQ(MessageBoxWindowCorner(box, 640, 480).X, 64) << "against the right edge: 640 - 576";
    // In this mode the positions are pixels and the size of the window plays no part.
    box.PositionMode = 1;
    box.HorizontalPosition = 12.5f;
    box.VerticalPosition = 13.5f;
    const WindowCorner pixels = MessageBoxWindowCorner(box, 640, 480);
    EXPECT_EQ(pixels.X, 12) << "halves to even";
    EXPECT_EQ(pixels.Y, 14);
}

}  // namespace
}  // namespace tk::testing
