#pragma once

// Parts of the items panel built apart from it: the "Graphic/Audio" tab,
// the statistic grids, and the preview every sound list of the panel
// shares. Each shows Items(index) and stores an edit into it at once.

#include "editor/resources/module/resource_action_windows.h"

#include <QWidget>

#include <cstdint>

class QComboBox;

namespace tk {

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

signals:
    // An edit was stored into the item: the panel marks it changed.
    void edited();

private:
    ResourceActionWindows& windows_;
    int32_t item_ = -1;
};

// The three grids of one whole number per statistic.
enum class ItemStatisticList { UseCost, Equipment, TargetImpact };

class ItemStatisticGrid : public QWidget {
    Q_OBJECT

public:
    explicit ItemStatisticGrid(ItemStatisticList list, QWidget* parent = nullptr);
    ~ItemStatisticGrid() override;

    void ShowItem(int32_t index);
    void UpdateEnabled();

signals:
    void edited();

private:
    ItemStatisticList list_;
    int32_t item_ = -1;
};

// The sound list plays the chosen sound while it has the focus, and stops
// it when it loses the focus or the panel goes.
void AttachSoundPreview(QComboBox* list);

}  // namespace tk
