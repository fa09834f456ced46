#pragma once

// The "Visual Settings" panel: the game's display toggles and the colours,
// each with an opacity, of the built-in message boxes. Edits change the game
// settings at once; Save writes the project's game state.

#include "editor/shell/common_dialog.h"
#include "editor/shell/panel.h"

#include <array>
#include <cstdint>
#include <map>

class QCheckBox;
class QPushButton;
class QSlider;

namespace tk {

class frmMiniSettingsVisual : public Panel {
    Q_OBJECT

public:
    static constexpr int32_t RowCount = 10;

    explicit frmMiniSettingsVisual(QWidget* parent = nullptr);

    // Writes the project's game state; a failed write is reported and leaves
    // the panel dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }

    // Stores the row's colour, or both colours of a text row, with the row's
    // opacity.
    void ApplyMessageBoxRow(int32_t row);

    // The check boxes 0, 2 and 3; null for any other index.
    QCheckBox* chkDisplay(int32_t index) const;
    QPushButton* cmdMessageBoxColor(int32_t row) const { return colors_.at(static_cast<size_t>(row)); }
    // Null for the rows with a single colour.
    QPushButton* cmdMessageBoxColor2(int32_t row) const { return colors2_.at(static_cast<size_t>(row)); }
    QSlider* sldMessageBoxOpacity(int32_t row) const { return opacities_.at(static_cast<size_t>(row)); }

private:
    void LoadSettings();
    void chkDisplay_Click();
    void PickColor(QPushButton* button, int32_t row);

    std::map<int32_t, QCheckBox*> display_;
    std::array<QPushButton*, RowCount> colors_{};
    std::array<QPushButton*, RowCount> colors2_{};
    std::array<QSlider*, RowCount> opacities_{};
    clsCommonDialog colorDialog_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
