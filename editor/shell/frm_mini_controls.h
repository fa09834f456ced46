#pragma once

// The "Controls" page: one row per named control with its scripting ID,
// display name, 32 x 32 graphic and player 1's default keys and buttons;
// adding and deleting controls (input-set steps that name controls follow)
// and Save, which writes the game state.

#include "editor/shell/panel.h"
#include "editor/shell/row_strip.h"

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace tk {

class ResourceActionWindows;

class frmMiniControls : public Panel {
    Q_OBJECT

public:
    static constexpr int32_t RowHeight = 104;
    // Only player 1's list is shown; the per-player controls of row k and
    // player p have index k x 4 + p.
    static constexpr int32_t PlayersPerRow = 4;

    // windows serve the graphic actions (none: a press on a graphic does
    // nothing).
    explicit frmMiniControls(std::unique_ptr<ResourceActionWindows> windows, QWidget* parent = nullptr);
    ~frmMiniControls() override;
    // The main window's page of the "controls" node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    // Writes the game state; then no control's scripting ID may be edited
    // without asking. A failed write is reported and leaves the page dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }

    // The controls, for the main window and tests; null past the rows made.
    QPushButton* buttonAdd() const { return buttonAdd_; }
    QWidget* picHold() const { return strip_.picHold; }
    QWidget* picStats() const { return strip_.picStats; }
    QScrollBar* scrollWindow() const { return strip_.scrollWindow; }
    QWidget* picStat(int32_t index) const { return RowControl(index, &Row::picStat); }
    QLineEdit* txtboxName(int32_t index) const { return RowControl(index, &Row::txtboxName); }
    QLineEdit* txtboxTitle(int32_t index) const { return RowControl(index, &Row::txtboxTitle); }
    QLabel* picIcon(int32_t index) const { return RowControl(index, &Row::picIcon); }
    QLabel* txtInfoControl(int32_t index) const { return RowControl(index, &Row::txtInfoControl); }
    QToolButton* buttonRemove(int32_t index) const { return RowControl(index, &Row::buttonRemove); }
    // index is k x 4 + p; only p = 0 exists.
    QLabel* txtInfoPlayer(int32_t index) const { return PlayerControl(index, &Row::txtInfoPlayer); }
    QListWidget* listInput(int32_t index) const { return PlayerControl(index, &Row::listInput); }
    QPushButton* buttonInputAdd(int32_t index) const { return PlayerControl(index, &Row::buttonInputAdd); }
    QPushButton* buttonInputRemove(int32_t index) const { return PlayerControl(index, &Row::buttonInputRemove); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* picStat = nullptr;
        QLineEdit* txtboxName = nullptr;
        QLineEdit* txtboxTitle = nullptr;
        QLabel* picIcon = nullptr;
        QLabel* txtInfoControl = nullptr;
        QToolButton* buttonRemove = nullptr;
        QLabel* txtInfoPlayer = nullptr;
        QListWidget* listInput = nullptr;
        QPushButton* buttonInputAdd = nullptr;
        QPushButton* buttonInputRemove = nullptr;
    };

    template <typename Control>
    Control* RowControl(int32_t index, Control* Row::*control) const {
        const Row* row = RowAt(index);
        return row ? row->*control : nullptr;
    }
    template <typename Control>
    Control* PlayerControl(int32_t index, Control* Row::*control) const {
        return index % PlayersPerRow == 0 ? RowControl(index / PlayersPerRow, control) : nullptr;
    }
    const Row* RowAt(int32_t index) const;
    void AddRow(int32_t index);
    void FillBindings(int32_t index);
    void Form_Load();
    void Form_Resize();
    void buttonAdd_Click();
    void buttonRemove_Click(int32_t index);
    void buttonInputAdd_Click(int32_t index);
    void buttonInputRemove_Click(int32_t index);
    void txtboxName_Change(int32_t index);
    void txtboxTitle_Change(int32_t index);
    void picIcon_MouseDown(int32_t index, Qt::MouseButton button);

    std::unique_ptr<ResourceActionWindows> windows_;
    QPushButton* buttonAdd_ = nullptr;
    RowStrip strip_;
    std::vector<Row> rows_;
    // The translated "Player" caption, the base of every player label.
    QString playerCaption_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
