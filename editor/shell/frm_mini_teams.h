#pragma once

// The "Team Alliances" panel: one name box per team in a row strip and a
// column strip, and the matrix of the teams' relations, kept symmetric.
// Teams change in memory at every edit; Save writes the game state.

#include "editor/shell/panel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace tk {

class frmMiniTeams : public Panel {
    Q_OBJECT

public:
    static constexpr int32_t CellWidth = 116;
    static constexpr int32_t CellHeight = 20;

    // clearObjectClipboard empties the main window's object clipboard,
    // whose records name teams by index.
    explicit frmMiniTeams(std::function<void()> clearObjectClipboard, QWidget* parent = nullptr);
    // The main window's panel of the "teams" node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    // Re-links the team references and writes the project's game state; a
    // failed write is reported and leaves the panel dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }

    // Paints the cell of the relation of team column toward team row.
    void DrawTeamCell(int32_t column, int32_t row);

    // The controls, for the main window and tests.
    QLineEdit* txtboxTeam1(int32_t index) const;
    QLineEdit* txtboxTeam2(int32_t index) const;
    QWidget* picTeams(int32_t index) const { return picTeams_[size_t(index)]; }
    QTableWidget* matrix() const { return matrix_; }
    QScrollBar* scrollH() const { return scrollH_; }
    QScrollBar* scrollV() const { return scrollV_; }
    QPushButton* buttonMax() const { return buttonMax_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void AddNameBoxes(int32_t index);
    void SizeStrips();
    void buttonMax_Click();
    void picTeams_MouseDown(Qt::MouseButton button, const QPoint& at);
    void txtboxTeam_Change(int32_t strip, int32_t index);
    void scrollH_Change(int32_t value);
    void scrollV_Change(int32_t value);

    std::function<void()> clearObjectClipboard_;
    std::array<QLabel*, 3> picFace_{};
    std::array<QWidget*, 3> picHold_{};
    std::array<QWidget*, 3> picTeams_{};
    QTableWidget* matrix_ = nullptr;
    std::array<std::vector<QLineEdit*>, 2> names_;
    QLabel* lblTeams_ = nullptr;
    QLabel* lblAlliances_ = nullptr;
    QScrollBar* scrollH_ = nullptr;
    QScrollBar* scrollV_ = nullptr;
    QPushButton* buttonMax_ = nullptr;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
