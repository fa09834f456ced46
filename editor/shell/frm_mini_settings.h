#pragma once

// The "General Settings" panel: the genre, the game icon, where a new game
// starts, the default interfaces and input sets, the performance limits and
// the start-up defaults of DATA.INI. Edits change the game settings at once;
// Save writes the game state, the icon file and DATA.INI.

#include "editor/resources/module/resource_action_windows.h"
#include "editor/shell/panel.h"

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tk {

class EditorMedia;

class frmMiniSettings : public Panel {
    Q_OBJECT

public:
    static constexpr int32_t InterfaceCount = 6;
    static constexpr int32_t InputCount = 4;

    // The windows run the icon's graphic actions (none: a press does
    // nothing); the media draw the location picker's map.
    explicit frmMiniSettings(std::unique_ptr<ResourceActionWindows> windows = nullptr, EditorMedia* media = nullptr,
                             QWidget* parent = nullptr);
    ~frmMiniSettings() override;

    // Writes the game state, the icon file and DATA.INI; a resolution that
    // is no whole number of at least 640 by 480, or a failed write, is
    // reported and leaves the panel dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }
    // Applies the three performance boxes.
    void Validate() override;

    QComboBox* listGenre = nullptr;
    QComboBox* lstMaps = nullptr;
    QPushButton* cmdStartingLocation = nullptr;
    QLabel* picIcon = nullptr;
    std::array<QComboBox*, InterfaceCount> lstInterfaces{};
    QLabel* lblDefaultScreen = nullptr;
    std::array<QComboBox*, InputCount> lstInputs{};
    QCheckBox* chkFreeze = nullptr;     // chkFeature(8)
    QCheckBox* chkConstrain = nullptr;  // chkFeature(16)
    QLineEdit* txtProcessRadius = nullptr;
    QLineEdit* txtMinCeiling = nullptr;
    QLineEdit* txtMinFramerate = nullptr;
    std::array<QLineEdit*, 2> txtboxVideo{};
    std::array<QCheckBox*, 3> checkVideo{};
    QCheckBox* checkVoice = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadSettings();
    void ShowLocation();
    void MarkDirty();
    void listGenre_Click();
    void lstMaps_Click();
    void cmdStartingLocation_Click();
    void lstInterfaces_Click(int32_t index);
    void lstInputs_Click(int32_t index);
    void chkFeature_Click();

    std::unique_ptr<ResourceActionWindows> windows_;
    EditorMedia* media_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
