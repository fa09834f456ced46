// The built-in boxes' table, its re-layout for the screen, and the slot
// names kept in the user settings.

#include "engine/session/builtin_boxes.h"

#include "engine/io/ini.h"
#include "session/message_box_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tk::testing {
namespace {

// Points GameUserFolder at a fresh temporary folder for each test, so the settings file starts out
// absent and a caption written by one test cannot reach the next. SetUp stops at the assertion if
// the folder could not be made, before the global is touched.
class BuiltInBoxesTest : public MessageBoxTest {
protected:
    void SetUp() override {
        MessageBoxTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        GameUserFolder = folder.path();
    }
    void TearDown() override {
        GameUserFolder.clear();
        MessageBoxTest::TearDown();
    }
    // A file that cannot be opened gives an empty array, so a missing settings file fails the byte
    // comparisons instead of stopping the test.
    QByteArray SettingsBytes() const {
        QFile file(UserSettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(BuiltInBoxesTest, SlotCaptionsReadBackAsTyped) {
    // Each caption holds something an ini reader may trim, strip or split on: outer blanks, an
    // equals sign, brackets, paired quotes and a lone quote.
    const QString captions[] = {
        QStringLiteral(" a=b [c] "), QStringLiteral("\"quoted\""), QStringLiteral("it's"),
        QStringLiteral("'"),         QStringLiteral("say \"hi\""), QStringLiteral("  "),
    };
    for (const QString& caption : captions) {
        ASSERT_TRUE(WriteSlotCaption(2, caption)) << caption.toStdString();
        EXPECT_EQ(SlotCaption(2), caption) << caption.toStdString();
    }
    // Every pass wrote the same key, so one entry is left, with the last caption. Its two blanks
    // are stored in quotes because unquoted padding is trimmed on reading.
    EXPECT_EQ(SettingsBytes(), QByteArray("[Save]\r\nSlot2=\"  \"\r\n"));
}

TEST_F(BuiltInBoxesTest, ACaptionIsOneLine) {
    // A CR LF pair becomes one space, not two, and a lone LF or CR also becomes one. A raw break
    // would end the entry early and spoil the lines after it.
    ASSERT_TRUE(WriteSlotCaption(0, QStringLiteral("first\r\nsecond\nthird\rfourth")));
    ASSERT_TRUE(WriteSlotCaption(1, QStringLiteral("next")));
    EXPECT_EQ(SlotCaption(0), QStringLiteral("first second third fourth"));
    EXPECT_EQ(SettingsBytes(), QByteArray("[Save]\r\nSlot0=first second third fourth\r\nSlot1=next\r\n"));
}

TEST_F(BuiltInBoxesTest, SettingsWrittenBeforeReadAsTheyDid) {
    QFile file(UserSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Covers lower-case names, bare LF endings, blanks round the value and both kinds of quotes.
    // Only a matching pair is stripped, so the unclosed quote of Slot3 stays in its caption.
    file.write("[save]\nslot0 =  padded  \nSlot1=\"quoted\"\nSlot2='single'\nSlot3=\"open\n");
    file.close();
    EXPECT_EQ(SlotCaption(0), QStringLiteral("padded"));
    EXPECT_EQ(SlotCaption(1), QStringLiteral("quoted"));
    EXPECT_EQ(SlotCaption(2), QStringLiteral("single"));
    EXPECT_EQ(SlotCaption(3), QStringLiteral("\"open"));
}

TEST_F(BuiltInBoxesTest, TheSlotListsShowTheCaptionsOrTheirDefaults) {
    ASSERT_TRUE(WriteSlotCaption(1, QStringLiteral("Cave \\Q run")));
    InitializeMessageBoxes(true);
    for (int32_t list : {SaveSlotListBox, LoadSlotListBox}) {
        const BuiltInMessageBox& box = MessageBoxes[size_t(list)];
        // OptionsUpper is the highest index, so 3 means four slots; slot index 0 is shown as "Slot
        // 1".
        ASSERT_EQ(box.OptionsUpper, 3);
        EXPECT_EQ(box.Options[0].Text, QStringLiteral("Slot 1"));
        EXPECT_EQ(box.Options[1].Text, QStringLiteral("Cave \\Q run")) << "a caption is never markup";
        // The backslash and the Q count as two plain glyphs: 4 + 1 + 2 + 1 + 3 = 11.
        EXPECT_EQ(box.Options[1].Glyphs.size(), 11u);
        EXPECT_EQ(box.Options[3].Text, QStringLiteral("Slot 4"));
    }
    EXPECT_EQ(MessageBoxes[SaveSlotListBox].Text, QStringLiteral("Save Game"));
    EXPECT_EQ(MessageBoxes[LoadFailureBox].Text, LoadFailureText);
    EXPECT_EQ(MessageBoxes[LoadFailureBox].Width, 14);
}

TEST_F(BuiltInBoxesTest, SizesFollowTheScreen) {
    Statistics.resize(5);
    EquipmentAreas.resize(3);
    InitializeMessageBoxes(true);
    // 640 / 32 = 20 columns, less one, gives 19.
    EXPECT_EQ(ScreenColumns, 19);
    const struct {
        int32_t box, width, height;
    } cases[] = {{27, 19, 1}, {15, 9, 5}, {18, 9, 12}, {16, 8, 6}, {17, 8, 3},
                 {11, 19, 12}, {13, 5, 2}, {30, 9, 7}, {33, 8, 3}, {3, 6, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(MessageBoxes[size_t(c.box)].Width, c.width) << "box " << c.box;
        EXPECT_EQ(MessageBoxes[size_t(c.box)].Height, c.height) << "box " << c.box;
    }
    // Eight columns of 32 pixels and one more column as the right margin: 640 - 256 - 32 = 352.
    EXPECT_EQ(MessageBoxes[16].HorizontalPosition, 640.0f - 8 * 32 - 32);
    EXPECT_EQ(MessageBoxes[16].OptionsUpper, 4);
    EXPECT_EQ(MessageBoxes[16].Options[4].IconU2, 1.0f);
    EXPECT_EQ(MessageBoxes[15].VerticalPosition, 64.0f);
    EXPECT_EQ(MessageBoxes[3].OptionsUpper, 11);
    EXPECT_EQ(MessageBoxes[3].Options[11].Text, QStringLiteral(" Exit!"));
}

TEST_F(BuiltInBoxesTest, ALaterLayoutKeepsWhatIsShown) {
    InitializeMessageBoxes(true);
    // The reference is used across both later layouts, so the table must keep its elements in
    // place.
    BuiltInMessageBox& list = MessageBoxes[SaveSlotListBox];
    list.Visible = true;
    list.SelectedOption = 2;
    list.Options[2].Text = QStringLiteral("kept");
    MessageBoxes[3].Width = 99;
    GameSettings.StyleColors[MessageBoxBorderColor] = 0x12345678;
    ScreenWidth = 1024;
    InitializeMessageBoxes(false);
    EXPECT_TRUE(list.Visible);
    EXPECT_EQ(list.SelectedOption, 2);
    EXPECT_EQ(list.Options[2].Text, QStringLiteral("kept"));
    EXPECT_EQ(list.BorderColor, 0x12345678);
    EXPECT_EQ(MessageBoxes[3].Width, 99) << "the keypad is built the first time only";
    // The width follows the new screen even in a later layout: 1024 / 32 - 1 = 31.
    EXPECT_EQ(MessageBoxes[27].Width, 31);

    // Passing true builds the boxes afresh, so the shown state and the changed option are lost.
    InitializeMessageBoxes(true);
    EXPECT_FALSE(list.Visible);
    EXPECT_EQ(list.Options[2].Text, QStringLiteral("Slot 3"));
}

}  // namespace
}  // namespace tk::testing
