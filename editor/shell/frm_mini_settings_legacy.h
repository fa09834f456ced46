#pragma once

// The "Legacy Settings" panel: the game settings' legacy flags, one check
// box each, changed in memory at every click and saved with the project's
// game state.

#include "editor/shell/panel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>

class QCheckBox;

namespace tk {

class frmMiniSettingsLegacy : public Panel {
    Q_OBJECT

public:
    // The check box indices in the flags' stored order (no 8 and no 16).
    static constexpr std::array<int32_t, 17> FeatureIndices{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18};

    explicit frmMiniSettingsLegacy(QWidget* parent = nullptr);

    // Writes the project's game state; a failed write is reported and leaves
    // the panel dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }

    // The check box array by index; null for 8, 16 and indices past 18.
    QCheckBox* chkFeature(int32_t index) const;

private:
    void LoadFlags();
    void chkFeature_Click();

    std::map<int32_t, QCheckBox*> features_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
