#pragma once

// The "Areas of Equipment" panel: one row per equipment area with its
// scripting ID, display name, icon and holding point, adding and removing
// areas (every actor's equipment list kept one entry per area, the items
// re-resolved) and Save, which writes the game state.

#include "editor/shell/panel.h"
#include "editor/shell/row_strip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace tk {

class ResourceActionWindows;

class frmMiniEquipment : public Panel {
    Q_OBJECT

public:
    static constexpr int32_t RowHeight = 117;

    // windows serve the graphic actions (none: a press on an icon does
    // nothing); clearObjectClipboard empties the main window's object
    // clipboard.
    frmMiniEquipment(std::unique_ptr<ResourceActionWindows> windows, std::function<void()> clearObjectClipboard,
                     QWidget* parent = nullptr);
    ~frmMiniEquipment() override;
    // The main window's panel of the "equipment" node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    // Empties the object clipboard and writes the game state; then no
    // area's scripting ID may be edited without asking. A failed write is
    // reported and leaves the panel dirty.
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
    QComboBox* listHoldingPoint(int32_t index) const { return RowControl(index, &Row::listHoldingPoint); }
    QToolButton* buttonRemove(int32_t index) const { return RowControl(index, &Row::buttonRemove); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* picStat = nullptr;
        QLineEdit* txtboxName = nullptr;
        QLineEdit* txtboxTitle = nullptr;
        QLabel* picIcon = nullptr;
        QComboBox* listHoldingPoint = nullptr;
        QToolButton* buttonRemove = nullptr;
    };

    template <typename Control>
    Control* RowControl(int32_t index, Control* Row::*control) const {
        const Row* row = RowAt(index);
        return row ? row->*control : nullptr;
    }
    const Row* RowAt(int32_t index) const;
    void AddRow(int32_t index);
    void Form_Load();
    void Form_Resize();
    void buttonAdd_Click();
    void buttonRemove_Click(int32_t index);
    void txtboxName_Change(int32_t index);
    void txtboxTitle_Change(int32_t index);
    void listHoldingPoint_Click(int32_t index);
    void picIcon_MouseDown(int32_t index, Qt::MouseButton button);

    std::unique_ptr<ResourceActionWindows> windows_;
    std::function<void()> clearObjectClipboard_;
    QPushButton* buttonAdd_ = nullptr;
    RowStrip strip_;
    std::vector<Row> rows_;
    bool dirty_ = false;
    bool filling_ = false;
};

}  // namespace tk
