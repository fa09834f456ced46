#pragma once

// The "Include" dialog: the accessories connected to a body, each with a
// check box, from which the designer picks those that go into the body's
// resource package; and the export of a sprite as a package that asks it.

#include "editor/resources/module/sprite_export.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

namespace tk {

class frmSpriteInclude : public QDialog {
    Q_OBJECT

public:
    explicit frmSpriteInclude(QWidget* owner = nullptr);

    // Adds an unchecked entry with the text and the item data.
    void AddEntry(const QString& text, int32_t itemData);
    // The item data of the checked entries, in list order.
    std::vector<int32_t> CheckedItemData() const;

    // True after OK, false after Cancel or a close.
    bool DialogAccepted = false;

    QListWidget* listClothing;
    // 0 "Uncheck All", 1 "Check All".
    std::array<QPushButton*, 2> buttonCheck;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

private:
    void SetAllChecked(bool checked);
};

// The records of the sprite's package: the sprite itself and, for a body,
// the accessories ticked in the dialog shown over the owner (none offered
// when none fits it). Nothing when the dialog is cancelled.
std::optional<std::vector<SpriteRecordRef>> ChooseSpriteExportRecords(QWidget* owner, int32_t category,
                                                                      int32_t index);

// The export command for a path the designer chose: asks for the records,
// saves the package (".qrs" appended when missing) and reports a failed save
// in a message box. True when the package was saved.
bool ExportSpriteAsPackage(QWidget* owner, const QString& path, int32_t category, int32_t index);

}  // namespace tk
