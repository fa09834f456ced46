#pragma once

// The facts of the demo game that a scripted walk through it relies on: its
// name and folders, the maps and where things stand on them, the texts the
// scripts show, and the keys that play it. Positions are map units (32 a
// cell, x east, y south); a cell (cx, cy) has its centre at
// (32 cx + 16, 32 cy + 16).

#include <QString>

#include <cstdint>

namespace tk::demo {

// ---- the game and its folders

// The game's folder name, which becomes its GameName.
inline const QString DemoGameName = QStringLiteral("Brightwater");
// Under the generator's output folder: the project folder the test-play
// engine and tk-dump read (<out>/project/Brightwater), and the game's folder
// the player reads (<out>/game/Brightwater, holding DATA.qRC and icon.ico).
inline const QString DemoProjectSubfolder = QStringLiteral("project");
inline const QString DemoGameSubfolder = QStringLiteral("game");

// ---- maps

inline const QString VillageMapName = QStringLiteral("Village");
inline const QString HouseMapName = QStringLiteral("House");
// Both maps are 20 x 15 cells: one 640 x 480 screen.
inline constexpr int32_t MapColumns = 20;
inline constexpr int32_t MapRows = 15;
inline constexpr int32_t CellUnits = 32;

// The centre of a cell, in map units.
constexpr int32_t CellCentre(int32_t cell) { return cell * CellUnits + CellUnits / 2; }

// A cell of a map.
struct Cell {
    int32_t x = 0;
    int32_t y = 0;
};

// Where a new game starts: on the village, facing south.
inline constexpr Cell StartCell{5, 8};
inline constexpr int32_t StartX = CellCentre(StartCell.x);
inline constexpr int32_t StartY = CellCentre(StartCell.y);

// ---- the village

// The villager stands here, facing south; the player asks him by standing in
// the cell below him and pressing the action key.
inline const QString VillagerName = QStringLiteral("Character Villager");
inline constexpr Cell VillagerCell{8, 5};
inline constexpr Cell VillagerTalkCell{8, 6};

// A door's picture stands on the south edge of the door's cell, this many
// cells high: the door's cell and the one above it. Its leaf, where it
// blocks, lies along that edge, so a door is met from the south at its
// leaf, in front of the picture; from the north the wall around the
// picture has to stop the player before he is behind it.
inline constexpr int32_t DoorPictureRows = 2;

// The house's door sits in its south wall; the player opens it by standing
// in the cell below it and pressing the action key. The door opens and the
// player arrives in the house at HouseArrivalCell.
inline const QString VillageDoorName = QStringLiteral("Village Door");
inline constexpr Cell VillageDoorCell{15, 3};
inline constexpr Cell VillageDoorUseCell{15, 4};
// Where the player stands on coming back out of the house.
inline constexpr Cell VillageArrivalCell{15, 5};

// ---- the house

// The way back out: a door in the house's south wall, opened from the cell
// above its picture. The wall is as thick as the picture is high, so that
// it stops the player coming from the room before the picture.
inline const QString HouseDoorName = QStringLiteral("House Door");
inline constexpr Cell HouseDoorCell{10, 14};
inline constexpr int32_t HouseSouthWallRows = DoorPictureRows;
inline constexpr Cell HouseDoorUseCell{HouseDoorCell.x, HouseDoorCell.y - DoorPictureRows};
inline constexpr Cell HouseArrivalCell{HouseDoorCell.x, HouseDoorUseCell.y - 1};

// The pick-up: walking onto its cell takes it, and a sparkle plays on the
// player.
inline constexpr Cell PickUpCell{10, 5};

// ---- interfaces

// Shown the whole game: the map view over the whole screen and the status
// field in its top-left corner.
inline const QString ScreenInterfaceName = QStringLiteral("Screen");
// The title screen a new game opens with, until the Action control is
// pressed; the player cannot move meanwhile.
inline const QString TitleInterfaceName = QStringLiteral("Title");
inline const QString TitleText = QStringLiteral("Brightwater");
inline const QString TitlePrompt = QStringLiteral("Press Space to begin");

// ---- the texts

// The villager's question and its two choices (in this order), and his
// reply to each.
inline const QString QuestionText = QStringLiteral("Good day! Have you come to see the old house?");
inline const QString ChoiceYes = QStringLiteral("Yes, I have.");
inline const QString ChoiceNo = QStringLiteral("No, just passing.");
inline const QString ReplyYes = QStringLiteral("Then take a look inside. Mind the dust!");
inline const QString ReplyNo = QStringLiteral("Safe travels, then.");

// The item the pick-up gives, how many, and the message-log line it writes:
// the pick-up script puts the item's name between the two parts.
inline const QString ItemName = QStringLiteral("Crystal");
inline constexpr int32_t ItemCountGiven = 1;
inline const QString PickUpLogBefore = QStringLiteral("You found a ");
inline const QString PickUpLogAfter = QStringLiteral(".");
inline const QString PickUpLogLine = PickUpLogBefore + ItemName + PickUpLogAfter;

// The status field's text: this prefix followed by the count held.
inline const QString StatusPrefix = QStringLiteral("Crystals: ");

// The script test (SCRIPTTEST.qsc, which drovane's /scripttest plays): it
// writes this line in the message log and as the key of the section in the
// settings file of the game's user folder, pauses so that the line can be
// read, and ends the test.
inline const QString ScriptTestFile = QStringLiteral("SCRIPTTEST.qsc");
inline const QString ScriptTestLine = QStringLiteral("The script test ran.");
inline const QString ScriptTestSection = QStringLiteral("Script Test");
inline const QString ScriptTestKey = QStringLiteral("Result");
inline constexpr int32_t ScriptTestPause = 2000;  // ms

// ---- keys (DirectInput key codes)

inline constexpr int32_t KeyWalkLeft = 203;
inline constexpr int32_t KeyWalkUp = 200;
inline constexpr int32_t KeyWalkRight = 205;
inline constexpr int32_t KeyWalkDown = 208;
// The "Action" control: activates what the player stands at, and closes a
// message box (a box's choice moves with the up and down arrows). Enter is
// bound to it as well.
inline constexpr int32_t KeyAction = 57;   // Space
inline constexpr int32_t KeyConfirm = 28;  // Enter
// Opens the game's menu, a message box whose first choice saves the game to
// SaveSlot, second returns to the game and third quits to the start menu.
inline constexpr int32_t KeyMenu = 1;  // Escape
inline const QString MenuText = QStringLiteral("Game menu");
inline const QString MenuSave = QStringLiteral("Save the game");
inline const QString MenuBack = QStringLiteral("Back to the game");
inline const QString MenuQuit = QStringLiteral("Quit to the start menu");
inline constexpr int32_t MenuSaveChoice = 0;
inline constexpr int32_t MenuBackChoice = 1;
inline constexpr int32_t MenuQuitChoice = 2;
// The slot the menu saves to: SAVE0.qSV in the game's user folder, the first
// slot the start menu's Load Game lists.
inline constexpr int32_t SaveSlot = 0;
inline const QString SavedText = QStringLiteral("The game is saved.");

}  // namespace tk::demo
