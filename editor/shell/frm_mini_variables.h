#pragma once

// The "Global Variables / Switches / Collections" page: one button per
// project-wide list of script identifiers, each opening the Variables
// dialog on its list. The dialog's opener replaces the list at once; the
// page only remembers that the game state must be written.

#include "editor/shell/panel.h"

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace tk {

class frmMiniVariables : public Panel {
    Q_OBJECT

public:
    // The lists, by button index: global variables, switches, collections
    // and tables.
    static constexpr int32_t ListCount = 4;

    // Opens the Variables dialog on the list of the kind over the owner;
    // true when the dialog reported a change.
    using VariablesEdit = std::function<bool(int32_t kind, QWidget* owner)>;

    // Without an edit function the Variables dialog is shown.
    explicit frmMiniVariables(QWidget* parent = nullptr, VariablesEdit edit = {});

    // Writes the game state; a failed write is reported and leaves the page
    // dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }

    QWidget* picHold;
    std::array<QPushButton*, ListCount> cmdVariables{};
    std::array<QLabel*, ListCount> lblInfo{};

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmdVariables_Click(int32_t index);

    VariablesEdit edit_;
    bool dirty_ = false;
};

}  // namespace tk
