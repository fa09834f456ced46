/*
 * Fills the fixed records of MessageBoxes and maps save slots to their files and stored names.
 * InitializeMessageBoxes works in layers: it computes ScreenColumns, gives boxes 1 to 43 common
 * colours and positions, then lets the two layout functions overwrite these box by box. Sizes
 * count cells of 32 pixels, so most follow from the screen size. Texts and options are written
 * only when firstTime is set, which lets a later call adapt the layout without losing them. Slot
 * names come from the user settings and become the options of the save and load lists.
 */
#include "engine/session/builtin_boxes.h"

#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/render/direct3d.h"
#include "engine/session/logs.h"
#include "engine/session/message_box_text.h"

#include <QDir>
#include <QStringList>

namespace tk {

namespace {

const QString SaveSection = QStringLiteral("Save");

// The key counts from 0 while the default caption counts from 1: slot 0 is stored under "Slot0"
// but shown as "Slot 1".
QString SlotKey(int32_t slot) { return QStringLiteral("Slot%1").arg(slot); }

// No range check is made: the index must lie within MessageBoxes. The callers here use 0 to 43.
BuiltInMessageBox& Box(int32_t index) { return MessageBoxes[size_t(index)]; }

// Text and its glyphs are set together; changing Text alone would leave the glyphs of the old text
// behind.
void SetText(BuiltInMessageBox& box, const QString& text) {
    box.Text = text;
    box.TextGlyphs = UnwrappedGlyphs(text);
}

// Replaces the whole option list, so nothing of the former options survives. OptionsUpper is the
// last index, not the count: eight texts give 7, an empty list gives -1.
void SetOptions(BuiltInMessageBox& box, const QStringList& texts) {
    box.Options.assign(size_t(texts.size()), MessageBoxOption{});
    for (qsizetype i = 0; i < texts.size(); ++i) {
        box.Options[size_t(i)].Text = texts[i];
        box.Options[size_t(i)].Glyphs = CharacterGlyphs(texts[i]);
    }
    box.OptionsUpper = int32_t(texts.size()) - 1;
}

// Makes options without texts, one for each entry the caller counts. A count of 0 gives
// OptionsUpper -1, as for a box without options.
void SetIconOptions(BuiltInMessageBox& box, size_t count) {
    box.Options.assign(count, MessageBoxOption{});
    for (MessageBoxOption& option : box.Options) {
        option.IconU2 = 1.0f;
        option.IconV2 = 1.0f;
    }
    box.OptionsUpper = int32_t(count) - 1;
}

QStringList SlotCaptions() {
    QStringList captions;
    for (int32_t slot = 0; slot < SaveSlotCount; ++slot) captions.push_back(SlotCaption(slot));
    return captions;
}

// With three columns the twelve options form the rows 1 2 3, 4 5 6, 7 8 9 and OK 0 Exit!. Indexes
// 0 to 8 therefore stand for the digits 1 to 9, index 9 for OK, 10 for the digit 0 and 11 for
// Exit!, so reordering the texts changes what an index means.
void BuildKeypad() {
    BuiltInMessageBox& box = Box(3);
    SetText(box, QStringLiteral("Please enter the code:"));
    box.InputMode = NumberEntry;
    box.MinimumValue = 1;
    box.MaximumValue = 5;
    box.Width = 6;
    box.Height = 6;
    box.Columns = 3;
    box.OptionWidth = 0;
    SetOptions(box, {QStringLiteral("    1"), QStringLiteral("    2"), QStringLiteral("    3"), QStringLiteral("    4"),
                     QStringLiteral("    5"), QStringLiteral("    6"), QStringLiteral("    7"), QStringLiteral("    8"),
                     QStringLiteral("    9"), QStringLiteral("  OK"), QStringLiteral("    0"), QStringLiteral(" Exit!")});
}

// Boxes 1 to 18: the notices, the keypad and the game menus' windows.
void LayOutFirstBoxes(bool firstTime, int32_t screenHeight, int32_t screenWidth) {
    const int32_t columns = ScreenColumns;
    // Only whole cells count: a height of 600 gives 18 rows and leaves 24 pixels over.
    const int32_t rows = screenHeight / 32;
    Box(1).Height = 1;
    Box(2).Height = 1;
    if (firstTime) {
        Box(1).OptionsUpper = -1;
        SetText(Box(2), QStringLiteral("There is nothing else."));
        Box(2).OptionsUpper = -1;
        BuildKeypad();
    }
    const struct {
        int32_t box, width;
        const char* text;
    } notices[] = {{4, 5, "Access denied!"}, {5, 4, "Access granted."}, {6, 3, "It is locked."}};
    for (const auto& n : notices) {
        Box(n.box).Width = n.width;
        Box(n.box).Height = 1;
        if (firstTime) {
            SetText(Box(n.box), QString::fromLatin1(n.text));
            Box(n.box).OptionsUpper = -1;
        }
    }
    BuiltInMessageBox& paged = Box(7);
    paged.VerticalPosition = 0.1f;
    paged.HeightSetting = 4;
    paged.Height = 4;
    if (firstTime) paged.OptionsUpper = -1;

    BuiltInMessageBox& menu = Box(8);
    menu.HorizontalPosition = 2.0f;
    menu.VerticalPosition = 0;
    menu.OptionsOnly = true;
    menu.Width = 5;
    menu.Height = 8;
    menu.OptionWidth = 3.0f;
    menu.DefaultOption = 0;
    // The position in this list is the option's index, from 0 for "Items" to 7 for "Quit Game";
    // DefaultOption 0 is thus "Items".
    if (firstTime)
        SetOptions(menu, {QStringLiteral("Items"), QStringLiteral("Magic"), QStringLiteral("Equipment"),
                          QStringLiteral("Status"), QStringLiteral("Restart"), QStringLiteral("Save Game"),
                          QStringLiteral("Load Game"), QStringLiteral("Quit Game")});
    for (int32_t i : {9, 10}) {
        BuiltInMessageBox& box = Box(i);
        box.OptionsOnly = box.OptionsHidden = true;
        box.HorizontalPosition = box.VerticalPosition = 0;
        box.Width = 13;
        box.Height = 14;
        box.OptionWidth = 11.0f;
        box.RowSpacing = 2.5f;
    }
    for (int32_t i : {11, 12}) {
        BuiltInMessageBox& box = Box(i);
        box.OptionsOnly = box.OptionIcons = true;
        box.OptionValues = i == 11;
        box.VerticalPosition = 2.0f;
        box.Width = columns;
        // For 18 rows this gives a height of 15 and 14 visible rows. VisibleRows is derived from
        // Height and has to be set after it.
        box.Height = rows - 3;
        box.VisibleRows = box.Height - 1;
        box.Columns = 2;
        // Each of the two columns gets half the width less two cells: 24 screen columns give 10.
        box.OptionWidth = float(columns / 2 - 2);
    }
    for (int32_t i : {13, 14}) {
        BuiltInMessageBox& box = Box(i);
        box.HorizontalPosition = 2.0f;
        box.VerticalPosition = 0;
        // Reads the width of box 10, so this loop must stay after the one that sets it to 13. With
        // 24 columns the result is 24 - 13 - 1 = 10.
        box.Width = columns - Box(10).Width - 1;
        box.Height = 2;
    }
    BuiltInMessageBox& b15 = Box(15);
    b15.PositionMode = 1;
    b15.HorizontalPosition = 0;
    // Boxes with PositionMode 1 are placed in pixels here, not cells. The pixels left over from
    // the whole rows are added above the box: a height of 600 gives 24 + 64 = 88.
    b15.VerticalPosition = float(screenHeight % 32 + 64);
    b15.Width = columns / 2;
    b15.Height = 5;
    b15.OptionWidth = float(b15.Width - 2);

    BuiltInMessageBox& b16 = Box(16);
    b16.OptionIcons = b16.HideSelector = true;
    b16.PositionMode = 1;
    b16.Width = columns / 2 - 1;
    // Aligns the box to the right with a margin of 32 pixels, so Width must be known first. On a
    // screen 800 wide, Width is 11 and the position 800 - 352 - 32 = 416.
    b16.HorizontalPosition = float(screenWidth - b16.Width * 32 - 32);
    b16.VerticalPosition = float(screenHeight % 32 + 64);
    b16.OptionWidth = float(b16.Width - 2);
    // One row more than there are statistics: six entries give 7. Statistics must be filled before
    // this runs, since the height and the option count both come from its size.
    b16.Height = int32_t(Statistics.size()) - 1 + 2;
    if (firstTime) SetIconOptions(b16, Statistics.size());

    BuiltInMessageBox& b17 = Box(17);
    b17.OptionIcons = b17.OptionsOnly = true;
    b17.HorizontalPosition = b17.VerticalPosition = 2.0f;
    b17.Width = columns / 2 - 1;
    b17.OptionWidth = float(b17.Width - 2);
    // Exactly one row for each equipment area, without the extra row of box 16.
    b17.Height = int32_t(EquipmentAreas.size()) - 1 + 1;
    if (firstTime) SetIconOptions(b17, EquipmentAreas.size());

    BuiltInMessageBox& b18 = Box(18);
    b18.OptionsOnly = b18.OptionIcons = b18.OptionValues = true;
    b18.HorizontalPosition = 0;
    b18.VerticalPosition = 2.0f;
    b18.Width = columns / 2;
    b18.OptionWidth = float(b18.Width - 2);
    b18.Height = rows - 3;
    b18.VisibleRows = b18.Height - 1;
}

// Boxes 19 to 43: the save and load menus and the shops' and battles'
// windows.
void LayOutLaterBoxes(bool firstTime, int32_t screenHeight) {
    const int32_t columns = ScreenColumns;
    const int32_t rows = screenHeight / 32;
    for (int32_t i : {SaveSlotListBox, LoadSlotListBox}) {
        BuiltInMessageBox& box = Box(i);
        box.Width = 6;
        box.Height = 5;
        box.OptionWidth = 4.0f;
        box.DefaultOption = 0;
        if (firstTime) {
            SetText(box, i == SaveSlotListBox ? QStringLiteral("Save Game") : QStringLiteral("Load Game"));
            // The captions are read from the user settings at this moment, one lookup for each
            // slot, and copied into the options.
            SetOptions(box, SlotCaptions());
        }
    }
    BuiltInMessageBox& name = Box(SlotNameBox);
    name.InputMode = TextEntry;
    name.MaximumValue = 10;
    name.Width = 6;
    name.Height = 2;
    const struct {
        int32_t box, width;
        QString text;
    } notices[] = {{SavedNoticeBox, 7, SavedNoticeText},
                   {24, 7, QStringLiteral("Game loaded successfully.")},
                   {LoadFailureBox, 14, LoadFailureText}};
    for (const auto& n : notices) {
        Box(n.box).Width = n.width;
        Box(n.box).Height = 1;
        if (firstTime) SetText(Box(n.box), n.text);
    }
    BuiltInMessageBox& quit = Box(26);
    quit.Width = 9;
    quit.Height = 3;
    quit.OptionWidth = 0;
    // Index 1 is "No", so the preselected answer does not quit.
    quit.DefaultOption = 1;
    if (firstTime) {
        SetText(quit, QStringLiteral("Are you sure you wish to quit?"));
        SetOptions(quit, {QStringLiteral("Yes"), QStringLiteral("No")});
    }
    for (int32_t i : {27, 32}) {
        Box(i).HorizontalPosition = 1.0f;
        Box(i).VerticalPosition = 0;
        Box(i).Width = columns;
        Box(i).Height = 1;
    }
    for (int32_t i : {28, 29, 35, 36, 37, 38, 39, 40, 41, 42}) {
        BuiltInMessageBox& box = Box(i);
        box.HorizontalPosition = 1.0f;
        box.VerticalPosition = 2.0f;
        box.Width = columns;
        // Box 40 is one row lower than the others; it also gets two options below where boxes 28
        // and 29 get three.
        box.Height = i == 40 ? 3 : 4;
    }
    for (int32_t i : {28, 29, 40}) {
        Box(i).OptionWidth = 5.0f;
        Box(i).DefaultOption = 0;
        // The options are blank placeholders that fix the count: OptionsUpper becomes 1 for box 40
        // and 2 for boxes 28 and 29.
        if (firstTime) SetOptions(Box(i), QStringList(i == 40 ? 2 : 3, QString()));
    }
    for (int32_t i : {30, 31}) {
        BuiltInMessageBox& box = Box(i);
        box.OptionsOnly = box.OptionValues = box.OptionIcons = true;
        box.PositionMode = 1;
        box.HorizontalPosition = 0;
        // Pixels again because of PositionMode 1: two cells of 32 from the top.
        box.VerticalPosition = 64;
        box.Width = columns / 2;
        box.Height = rows - 8;
        box.OptionWidth = float(box.Width - 2);
        box.VisibleRows = box.Height - 1;
    }
    for (int32_t i : {33, 34}) {
        BuiltInMessageBox& box = Box(i);
        box.InputMode = NumberEntry;
        // Only the lower limit is set here; MaximumValue keeps whatever the record holds.
        box.MinimumValue = 1;
        box.HorizontalPosition = 2.0f;
        box.VerticalPosition = 1.0f;
        box.Width = columns / 2 - 1;
        box.Height = 3;
    }
    BuiltInMessageBox& b43 = Box(43);
    b43.HorizontalPosition = b43.VerticalPosition = 2.0f;
    b43.Width = 5;
    b43.Height = 1;
}

}  // namespace

void InitializeMessageBoxes(bool firstTime) {
    // Must come first, as both layout functions read ScreenColumns. A width of 800 gives 25 - 1 =
    // 24.
    ScreenColumns = ScreenWidth / 32 - 1;
    if (firstTime) {
        WriteLog(QStringLiteral("Initializing message boxes for first time."));
        Box(0).TextSpeed = 1.0f;
        Box(0).MaximumValue = 2147483135;
        Box(0).Visible = false;
    }
    // Box 0 is left out and gets neither colours nor a position. This loop has to run before the
    // layout functions: the position 1, 1 is only a default, which they replace for many boxes,
    // such as 2, 0 for box 8.
    for (int32_t i = 1; i <= 43; ++i) {
        BuiltInMessageBox& box = Box(i);
        box.BackgroundColor = GameSettings.StyleColors[MessageBoxBackgroundColor];
        box.BorderColor = GameSettings.StyleColors[MessageBoxBorderColor];
        box.TextSpeed = 1.0f;
        box.HorizontalPosition = box.VerticalPosition = 1.0f;
        // Boxes 1 to 7 get their OptionsUpper in LayOutFirstBoxes instead.
        if (firstTime && i >= 8) {
            box.Visible = false;
            box.OptionsUpper = -1;
        }
    }
    LayOutFirstBoxes(firstTime, ScreenHeight, ScreenWidth);
    LayOutLaterBoxes(firstTime, ScreenHeight);
    if (firstTime) WriteLog(QStringLiteral("Finished initializing message boxes."));
}

// Texts and options go too, so only a call of InitializeMessageBoxes with firstTime set brings the
// boxes back in full.
void ClearMessageBoxes() { MessageBoxes = {}; }

QString UserSettingsPath() { return QDir(GameUserFolder).filePath(QStringLiteral("SETTINGS.INI")); }

QString SlotFilePath(int32_t slot) { return QDir(GameUserFolder).filePath(QStringLiteral("SAVE%1.qSV").arg(slot)); }

QString BackupFilePath() { return QDir(UserFolder).filePath(QStringLiteral("SAVEX.qSV")); }

QString SlotCaption(int32_t slot) {
    return ReadIniString(UserSettingsPath(), SaveSection, SlotKey(slot), QStringLiteral("Slot %1").arg(slot + 1));
}

// Changes the settings file only. The options of the save and load lists keep the old caption
// until they are set again.
bool WriteSlotCaption(int32_t slot, const QString& caption) {
    return WriteIniString(UserSettingsPath(), SaveSection, SlotKey(slot), OneLineIniValue(caption));
}

}  // namespace tk
