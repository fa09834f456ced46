#pragma once

// The "Body Connections" dialog: for one body sprite, which sprites of each
// clothing and accessory category fit it, which of them it wears by default
// and the default colour of each part. It has no OK or Cancel: every change
// goes at once into the sprite sets, whose next save writes them.

#include "editor/resources/module/sprite_connections.h"
#include "editor/shell/common_dialog.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tk {

class frmSpriteConnections : public QDialog {
    Q_OBJECT

public:
    explicit frmSpriteConnections(int32_t body, QWidget* owner = nullptr);

    // Indexed by sprite category; null for the categories without a column.
    std::array<QListWidget*, SpritePartCount> listLinksClothing{};
    std::array<QPushButton*, SpritePartCount> buttonLinksClothingCheck{};
    std::array<QPushButton*, SpritePartCount> buttonLinksClothingUncheck{};
    std::array<QComboBox*, SpritePartCount> listDefaultClothing{};
    std::array<QPushButton*, SpritePartCount> buttonColor{};
    // 0 "Check All Accessories", 1 "Uncheck All Accessories".
    std::array<QPushButton*, 2> buttonCheck{};

private:
    void BuildColumn(int32_t category);
    void FillLists();
    void FillDefaultList(int32_t category);
    void SetAllLinks(int32_t category, bool value);
    void listLinksClothing_ItemCheck(int32_t category, QListWidgetItem* entry);
    void listDefaultClothing_Click(int32_t category);
    void buttonColor_Click(int32_t category);

    BodyConnectionsEdit edit_;
    clsCommonDialog colorDialog_;
    bool Loading = false;
};

// Shows the dialog modally over the owner for the body, its title followed
// by the suffix.
bool ShowSpriteConnections(QWidget* owner, int32_t body, const QString& titleSuffix);
// Makes the sprite panel's "Edit Connections to Accessories" open it.
void RegisterSpriteConnectionsDialog();

}  // namespace tk
