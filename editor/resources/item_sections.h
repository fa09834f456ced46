#pragma once

// Parts of the items panel built apart from it: the "Graphic/Audio" tab,
// the statistic grids, and the preview every sound list of the panel
// shares. Each shows Items(index) and stores an edit into it at once.

#include "editor/resources/module/item_clothing.h"
#include "editor/resources/module/item_statistic_grid.h"
#include "editor/resources/module/resource_action_windows.h"
#include "editor/shell/common_dialog.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tk {

struct Item;
struct Reference;

class ItemGraphicsSection : public QWidget {
    Q_OBJECT

public:
    explicit ItemGraphicsSection(ResourceActionWindows& windows, QWidget* parent = nullptr);
    ~ItemGraphicsSection() override;

    // Fills the controls from Items(index), storing nothing while it does;
    // -1 shows no item.
    void ShowItem(int32_t index);
    // Enables the controls as the item's type and usage allow.
    void UpdateEnabled();

    QGroupBox* frameGeneralGraphics;
    QLabel* picBig;
    QLabel* picWeaponHold;
    QLineEdit* txtboxPickup;
    QCheckBox* checkFace;
    QGroupBox* frameUser;
    QComboBox* listUseSound;
    QComboBox* listUseEffect;
    QGroupBox* frameTarget;
    QComboBox* listTargetSound;
    QComboBox* listTargetEffect;
    QGroupBox* frameClothing;
    QComboBox* listEquipmentBody;
    // Elements 2 to 8 (ClothingControls); 0 and 1 stay null.
    std::array<QComboBox*, 9> listCharTexture{};
    std::array<QPushButton*, 9> buttonCharColor{};

signals:
    // An edit was stored into the item: the panel marks it changed.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Item* ShownItem();
    void FillBodies();
    int32_t SelectedBody() const;
    void ChooseBody();
    void FillClothingList(int32_t element);
    void FollowClothingChoice(int32_t element);
    void StoreClothing();
    void ChooseColor(int32_t element);
    void StoreColors(Item& item);
    void PressGraphic(bool holding, Qt::MouseButton button);
    void StoreSound(QComboBox* list, Reference Item::*field);
    void StoreEffect(QComboBox* list, Reference Item::*field);

    ResourceActionWindows& windows_;
    clsCommonDialog colorDialog_;
    int32_t item_ = -1;
    bool loading_ = false;
};

// The rows of one whole number per statistic; the target impact's grid
// also holds the two check boxes of what the impact changes.
class ItemStatisticGrid : public QWidget {
    Q_OBJECT

public:
    explicit ItemStatisticGrid(ItemStatisticList list, QWidget* parent = nullptr);
    ~ItemStatisticGrid() override;

    void ShowItem(int32_t index);
    void UpdateEnabled();

    // Element i of the arrays belongs to statistic i; statistics without a
    // row have none.
    QLineEdit* Box(int32_t statistic) const;
    QLabel* Label(int32_t statistic) const;
    QWidget* picHold;
    QWidget* picRows;
    QScrollBar* scroll;
    // The target impact's "Current Value" and "Base (Maximum) Value"; null
    // in the other grids.
    std::array<QCheckBox*, 2> checkCommonStatistics{};

signals:
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildRows();
    bool RowsCurrent() const;
    void StoreBox(int32_t statistic);
    void StoreMode();

    struct Row {
        int32_t statistic = 0;
        QString caption;
        QLabel* label = nullptr;
        QLineEdit* box = nullptr;
    };

    ItemStatisticList list_;
    int32_t item_ = -1;
    bool loading_ = false;
    std::vector<Row> rows_;
};

// The sound list plays the chosen sound while it has the focus, and stops
// it when it loses the focus or the panel goes.
void AttachSoundPreview(QComboBox* list);

}  // namespace tk
