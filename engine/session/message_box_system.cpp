/*
 * Runs the built-in message boxes and the save and load slot menus as a state machine. MenuState
 * is 0 when no menu is open, otherwise the index of the box whose handler gets the keys.
 * RunMessageBoxSystem calls one handler per run, and a handler moves on by setting MenuState and
 * the boxes' Visible flags together. Saving goes from the slot list through the name box to a
 * notice; loading goes through LoadGameWithBackup, which keeps a copy of the running game to fall
 * back on.
 */
#include "engine/session/message_box_system.h"

#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/script/saved_games.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/message_box_text.h"
#include "engine/world/frame_update.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace tk {

namespace {

BuiltInMessageBox& Box(int32_t index) { return MessageBoxes[size_t(index)]; }

// A press counts while the key is down and not yet marked held. Handlers mark it held once they
// have acted, so the same press does not also answer the next box. Null keys never count as
// pressed.
bool ConfirmPressed(const Player* keys) { return keys && keys->EnterDown && !keys->EnterHeld; }
bool CancelPressed(const Player* keys) { return keys && keys->EscapeDown && !keys->EscapeHeld; }
void UseConfirm(Player* keys) {
    if (keys) keys->EnterHeld = true;
}
void UseCancel(Player* keys) {
    if (keys) keys->EscapeHeld = true;
}

void Show(int32_t index) {
    Box(index).Visible = true;
    Box(index).RevealTime = 0;
}

void ShowText(int32_t index, const QString& text) {
    Box(index).Text = text;
    Box(index).TextGlyphs = UnwrappedGlyphs(text);
    Show(index);
}

// Hides just the boxes listed, so a caller names each box its menu may have left visible.
void CloseMenu(std::initializer_list<int32_t> boxes) {
    MenuState = 0;
    for (int32_t index : boxes) Box(index).Visible = false;
}

// Exact comparison: with option 3 selected, a cursor row of 2.9 has not arrived, and confirm is
// ignored until it is 3.
bool SelectorArrived(const BuiltInMessageBox& box) { return box.CursorRow == float(box.SelectedOption); }

void TopmostBox(Player* keys) {
    // Searches from the highest index down, so one visible box is updated and those below it wait.
    for (int32_t index = MessageBoxCount - 1; index >= 0; --index) {
        if (!Box(index).Visible) continue;
        UpdateMessageBox(index);
        return;
    }
    if (CancelPressed(keys)) UseCancel(keys);
}

void SaveSlots(Player* keys) {
    BuiltInMessageBox& list = Box(SaveSlotListBox);
    UpdateMessageBox(SaveSlotListBox);
    if (CancelPressed(keys)) {
        CloseMenu({SaveSlotListBox});
        UseCancel(keys);
        return;
    }
    if (!SelectorArrived(list) || !ConfirmPressed(keys)) return;
    const int32_t slot = list.SelectedOption;
    // The list stays visible beneath the name box, and its SelectedOption still tells SlotName
    // which slot is meant.
    MenuState = SlotNameBox;
    // Slots count from 0 in the code and from 1 in the text: slot 0 is shown as "slot 1".
    ShowText(SlotNameBox, QStringLiteral("New name for slot %1:").arg(slot + 1));
    BuiltInMessageBox& name = Box(SlotNameBox);
    name.InputText = SlotCaption(slot);
    name.InputGlyphs = CharacterGlyphs(name.InputText);
    UseConfirm(keys);
}

// Saves the running game to the slot; false (reported) when it failed.
bool SaveToSlot(int32_t slot) {
    try {
        SaveGame(SlotFilePath(slot));
    } catch (const std::exception& error) {
        Session().ReportError(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void SlotName(Player* keys) {
    if (CancelPressed(keys)) {
        MenuState = SaveSlotListBox;
        Box(SlotNameBox).Visible = false;
        UseCancel(keys);
        return;
    }
    if (!ConfirmPressed(keys)) return;
    const int32_t slot = Box(SaveSlotListBox).SelectedOption;
    BuiltInMessageBox& name = Box(SlotNameBox);
    // An empty name becomes one space before the glyphs and the caption are made from it.
    if (name.InputText.isEmpty()) name.InputText = QStringLiteral(" ");
    const std::vector<int16_t> glyphs = CharacterGlyphs(name.InputText);
    // Both lists show the same slots, so the new caption goes into each; a slot beyond a list's
    // OptionsUpper is skipped there.
    for (int32_t list : {SaveSlotListBox, LoadSlotListBox})
        if (slot >= 0 && slot <= Box(list).OptionsUpper) Box(list).Options[size_t(slot)].Glyphs = glyphs;
    WriteSlotCaption(slot, name.InputText);
    const bool saved = SaveToSlot(slot);
    MenuState = SavedNoticeBox;
    ShowText(SavedNoticeBox, saved ? SavedNoticeText : SaveFailedText);
    UseConfirm(keys);
}

void SavedNotice(Player* keys) {
    if (!ConfirmPressed(keys) && !CancelPressed(keys)) return;
    CloseMenu({SavedNoticeBox, SlotNameBox, SaveSlotListBox});
    // Either key closes the notice, and both are marked held, so neither reaches what comes next.
    UseConfirm(keys);
    UseCancel(keys);
}

void LoadSlots(Player* keys) {
    BuiltInMessageBox& list = Box(LoadSlotListBox);
    UpdateMessageBox(LoadSlotListBox);
    if (CancelPressed(keys)) {
        CloseMenu({LoadSlotListBox});
        UseCancel(keys);
        return;
    }
    if (!SelectorArrived(list) || !ConfirmPressed(keys)) return;
    // May replace the whole game state, so the code after it looks the keys up again through
    // LocalKeys() instead of using the pointer taken before.
    const SlotLoad outcome = LoadGameWithBackup(SlotFilePath(list.SelectedOption));
    if (outcome == SlotLoad::Loaded) {
        // The load has put the boxes back; no menu stays open over the game.
        CloseMenu({LoadSlotListBox});
        UseConfirm(LocalKeys());
        return;
    }
    MenuState = LoadFailureBox;
    ShowText(LoadFailureBox, outcome == SlotLoad::BackupFailed ? BackupFailedText : LoadFailureText);
    // A restored game may have rebuilt the boxes: the list goes back under
    // the notice, so the menu never waits unseen.
    Box(LoadSlotListBox).Visible = true;
    UseConfirm(LocalKeys());
}

void LoadFailure(Player* keys) {
    if (!CancelPressed(keys) && !ConfirmPressed(keys)) return;
    // Goes back to the list without OpenSlotMenu, which would reset the selection to the default
    // option.
    MenuState = LoadSlotListBox;
    Box(LoadFailureBox).Visible = false;
    Box(LoadSlotListBox).Visible = true;
    UseCancel(keys);
    UseConfirm(keys);
}

}  // namespace

void RunMessageBoxSystem() {
    // Looked up on each run; when there is no player the handlers get null, and the key helpers
    // then do nothing.
    Player* keys = LocalKeys();
    switch (MenuState) {
    case 0: TopmostBox(keys); break;
    case SaveSlotListBox: SaveSlots(keys); break;
    case SlotNameBox: SlotName(keys); break;
    case SavedNoticeBox: SavedNotice(keys); break;
    case LoadSlotListBox: LoadSlots(keys); break;
    case LoadFailureBox: LoadFailure(keys); break;
    default: break;
    }
}

bool BuiltInMessageBoxOpen() {
    // Looks at boxes 0 to 6 by their Visible flags; MenuState plays no part.
    for (int32_t index = 0; index <= 6; ++index)
        if (Box(index).Visible) return true;
    return false;
}

void OpenSlotMenu(int32_t box) {
    if (box != SaveSlotListBox && box != LoadSlotListBox) return;
    MenuState = box;
    BuiltInMessageBox& list = Box(box);
    Show(box);
    list.SelectedOption = list.DefaultOption;
    // The cursor starts on the selected row, so SelectorArrived holds at once and confirm works
    // without waiting for a glide.
    list.CursorRow = float(list.DefaultOption);
}

SlotLoad LoadGameWithBackup(const QString& path) {
    // Only a file is a saved game: a folder of the slot's name is none.
    if (!QFileInfo(path).isFile()) return SlotLoad::Missing;
    const QString backup = BackupFilePath();
    try {
        // The backup must exist before the load begins, since a failed load is undone from it; if
        // it cannot be written, the running game is left as it is.
        SaveGame(backup);
    } catch (const std::exception& error) {
        Session().ReportError(QString::fromUtf8(error.what()));
        return SlotLoad::BackupFailed;
    }
    // LoadGame returns 0 for success and an error number otherwise.
    if (LoadGame(path) == 0) {
        QFile::remove(backup);
        return SlotLoad::Loaded;
    }
    if (const int32_t restored = LoadGame(backup); restored != 0) {
        // The backup is the only copy of the running game left: it stays.
        Session().ReportError(QStringLiteral("The running game could not be restored from \"%1\" (error %2).")
                                  .arg(backup)
                                  .arg(restored));
        return SlotLoad::Failed;
    }
    // The running game is back from the backup, so the copy can go; the result is still Failed
    // because the requested game was not loaded.
    QFile::remove(backup);
    return SlotLoad::Failed;
}

}  // namespace tk
