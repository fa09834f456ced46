// The on-screen message log: errors merged and counted, entries fading and
// going, the log drawn from the bottom up, and the log without a font.

#include "engine/session/message_log.h"

#include "render/render_fixture.h"
#include "world/text_layout_fonts.h"

#include "engine/base/settings.h"
#include "engine/model/globals.h"
#include "engine/session/globals.h"
#include "engine/model/message_log.h"
#include "engine/render/texture_table.h"
#include "engine/session/logs.h"
#include "engine/session/session_provider.h"
#include "engine/world/frame_update.h"
#include "engine/world/text_layout.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace tk {
namespace {

// Records the drawing calls and sends reported errors to the on-screen log. The temporary folder
// serves as the game's user folder, and TearDown puts back the globals that SetUp and Age change.
class MessageLogTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        GameDataGlobals::ResetAll();
        testing::LoadTestFont();
        ScreenWidth = 640;
        ASSERT_TRUE(dir.isValid());
        GameUserFolder = dir.path();
        PlayingFlag = true;
        // ReportError reaches MessageLog through this sink; the tests that report errors depend on
        // it.
        InstallMessageLogSink();
    }
    void TearDown() override {
        GameUserFolder.clear();
        PlayingFlag = false;
        FrameElapsed = 0;
        GameDataGlobals::ResetAll();
        RecordedDrawing::TearDown();
        SessionGlobals::Reset();
    }
    // Ages the whole log in one step, as a single frame of that length would.
    static void Age(int32_t ms) {
        FrameElapsed = ms;
        RunMessageSystem();
    }
    // The expected glyphs come from the same font and width the log uses, so they hold the same
    // line breaks.
    static std::vector<int16_t> Wrapped(const QString& text) {
        int32_t lines = 0;
        return WrapText(0, text, ScreenWidth, lines);
    }

    QTemporaryDir dir;
};

TEST_F(MessageLogTest, AnErrorReportedThreeTimesIsOneLineCountingItsRepeats) {
    for (int i = 0; i < 3; ++i) {
        ReportError(QStringLiteral("Script error"));
        Age(4000);
    }
    ASSERT_EQ(MessageLog.size(), 1u);
    const MessageLogEntry& entry = MessageLog[0];
    EXPECT_EQ(entry.Text, QStringLiteral("Script error"));
    EXPECT_EQ(entry.Count, 3);
    // Twelve seconds have passed in all, but each repeat sets the age back to 0, so only the last
    // 4000 ms count.
    EXPECT_EQ(entry.Age, 4000);
    // The count is in the glyphs alone; Text stays plain, since the next repeat is compared with
    // it.
    EXPECT_EQ(entry.Glyphs, Wrapped(QStringLiteral("Script error x3")));
    EXPECT_EQ(entry.LineCount, 1);
}

TEST_F(MessageLogTest, OnlyAYoungEntryOfTheSameTextTakesARepeat) {
    AddSystemMessage(QStringLiteral("a"), true);
    AddSystemMessage(QStringLiteral("b"), true);
    AddSystemMessage(QStringLiteral("a"), false);  // always a new entry
    AddSystemMessage(QStringLiteral("A"), true);   // another text
    Age(9999);
    // The repeat makes the oldest "a" young again, while the second "a" goes on ageing; that is
    // why their ages are 1 and 10000 at the end.
    AddSystemMessage(QStringLiteral("a"), true);  // counts on the oldest "a"
    // This millisecond takes "b" from 9999 to 10000, where an entry stops taking repeats, so the
    // next "b" becomes a fifth entry.
    Age(1);
    AddSystemMessage(QStringLiteral("b"), true);  // "b" has begun to fade
    ASSERT_EQ(MessageLog.size(), 5u);
    EXPECT_EQ(MessageLog[0].Count, 2);
    EXPECT_EQ(MessageLog[0].Age, 1);
    EXPECT_EQ(MessageLog[1].Count, 1);
    EXPECT_EQ(MessageLog[2].Count, 1);
    EXPECT_EQ(MessageLog[2].Age, 10000);
    EXPECT_EQ(MessageLog[4].Text, QStringLiteral("b"));
}

TEST_F(MessageLogTest, AnErrorOnSeveralLinesBreaksItsLineInTheLog) {
    ReportError(QStringLiteral("First\r\nSecond"));
    ASSERT_EQ(MessageLog.size(), 1u);
    // Carriage return and line feed together become one break mark, not two, which would leave an
    // empty line between.
    EXPECT_EQ(MessageLog[0].Text, QStringLiteral("First\u00B6Second"));
    EXPECT_EQ(MessageLog[0].LineCount, 2);
    EXPECT_EQ(MessageLog[0].Glyphs[5], LineBreakMark);
}

TEST_F(MessageLogTest, EntriesFadeFromTenSecondsAndGoAfterFifteen) {
    AddSystemMessage(QStringLiteral("x"), false);
    // Halfway through the fade from 10000 to 15000 ms: the opaque colours drop from FF to 80, and
    // the shadow, which starts at 80, to 40.
    Age(12500);
    const MessageLogColours half = MessageLogColoursAt(MessageLog[0].Age);
    EXPECT_EQ(uint32_t(half.top), 0x80FFFFFFu);
    EXPECT_EQ(uint32_t(half.bottom), 0x80909090u);
    EXPECT_EQ(uint32_t(half.shadow), 0x40000000u);
    const MessageLogColours young = MessageLogColoursAt(9999);
    EXPECT_EQ(uint32_t(young.top), 0xFFFFFFFFu);
    EXPECT_EQ(uint32_t(young.bottom), 0xFF909090u);
    EXPECT_EQ(uint32_t(young.shadow), 0x80000000u);
    Age(2500);
    // At exactly 15000 ms the entry is fully transparent but still there; it goes one millisecond
    // later.
    ASSERT_EQ(MessageLog.size(), 1u);
    EXPECT_EQ(MessageLogColoursAt(MessageLog[0].Age).top & 0xFF000000, 0);
    Age(1);
    EXPECT_TRUE(MessageLog.empty());
}

TEST_F(MessageLogTest, TheLogIsDrawnUpwardFromTheBottomNewestLowest) {
    const QString pilcrow = QString(QChar(TextLineBreak));
    AddSystemMessage("a" + pilcrow + "b", false);
    Age(12500);
    AddSystemMessage(QStringLiteral("c"), false);
    DrawMessageLog(480);
    const auto calls = device->CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(calls.size(), 6u);  // each glyph with its shadow
    std::vector<std::pair<float, uint32_t>> glyphs;  // top edge, top colour
    // A glyph's shadow is drawn before it, so the glyphs are the odd calls.
    for (size_t i = 1; i < calls.size(); i += 2) {
        std::array<ScreenVertex, 4> v{};
        std::memcpy(v.data(), calls[i].data.data(), sizeof v);
        // Vertices lie half a pixel up and to the left of the pixel edge; adding 0.5 gives whole
        // positions.
        glyphs.emplace_back(v[1].y + 0.5f, v[1].diffuse);
        EXPECT_EQ(v[1].x + 0.5f, 0.0f);
    }
    // The newest first, at the bottom; the older entry's two lines above it.
    EXPECT_EQ(glyphs[0], std::make_pair(464.0f, 0xFFFFFFFFu));
    // Lines are 16 pixels high. Within the older entry the order is still downward, "a" at 432 and
    // "b" at 448, above "c" at 464.
    EXPECT_EQ(glyphs[1], std::make_pair(432.0f, 0x80FFFFFFu));
    EXPECT_EQ(glyphs[2], std::make_pair(448.0f, 0x80FFFFFFu));
    EXPECT_TRUE(device->CallsNamed("SetTexture").empty());
}

TEST_F(MessageLogTest, WithoutAFontAnEntryKeepsItsTextsBytesAndIsNotDrawn) {
    Fonts.Reset();
    AddSystemMessage(QStringLiteral("\u00E9!\u20AC"), true);
    ASSERT_EQ(MessageLog.size(), 1u);
    // Without a font the characters become single bytes of the Windows code page, where the euro
    // sign is 0x80.
    EXPECT_EQ(MessageLog[0].Glyphs, (std::vector<int16_t>{0xE9, 0x21, 0x80}));
    AddSystemMessage(QStringLiteral("\u00E9!\u20AC"), true);
    // The repeat adds the bytes of " x2", so counting works without a font too.
    EXPECT_EQ(MessageLog[0].Glyphs, (std::vector<int16_t>{0xE9, 0x21, 0x80, 0x20, 0x78, 0x32}));
    DrawMessageLog(480);
    EXPECT_TRUE(device->Calls().empty());
}

TEST_F(MessageLogTest, EveryResetOfTheDataEmptiesTheLog) {
    AddSystemMessage(QStringLiteral("x"), false);
    SessionProvider session;
    // Called directly on the provider, with no data load around it, to show that this step by
    // itself empties the log.
    session.ResetSessionState();
    EXPECT_TRUE(MessageLog.empty());
}

}  // namespace
}  // namespace tk
