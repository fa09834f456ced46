#pragma once

// The built-in message boxes 1 to 43: their fixed texts, options, sizes,
// positions and colours, built at every session start and every load, and
// laid out again for the screen; the save slots' files and names.

#include <QString>

#include <cstdint>

namespace tk {

inline constexpr int32_t SaveSlotCount = 4;
// The boxes of the save and load menus.
inline constexpr int32_t SaveSlotListBox = 19;
inline constexpr int32_t SlotNameBox = 20;
inline constexpr int32_t SavedNoticeBox = 21;
inline constexpr int32_t LoadSlotListBox = 23;
inline constexpr int32_t LoadFailureBox = 25;

inline const QString SavedNoticeText = QStringLiteral("Game saved successfully.");
inline const QString LoadFailureText = QStringLiteral("Game file does not exist or couldn't be read properly.");

// With firstTime every box is built from scratch (box 0 hidden); otherwise
// only what depends on the screen and the game's colours is set again, and
// texts, options, Visible and entries are kept.
void InitializeMessageBoxes(bool firstTime);
// Every box back to an empty record.
void ClearMessageBoxes();

// "SETTINGS.INI" in the GameUserFolder.
QString UserSettingsPath();
// Slot n's saved game, "SAVE<n>.qSV" in the GameUserFolder, and the backup
// of the running game, "SAVEX.qSV" in the UserFolder.
QString SlotFilePath(int32_t slot);
QString BackupFilePath();
// Slot n's name as stored in the user settings, "Slot <n + 1>" by default.
QString SlotCaption(int32_t slot);
// Stores slot n's name as one line that reads back as given.
bool WriteSlotCaption(int32_t slot, const QString& caption);

}  // namespace tk
