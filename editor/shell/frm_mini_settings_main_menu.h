#pragma once

// The "Startup Menu Settings" page: the start menu's title, button captions,
// footer and web address of the project's DATA.INI, read when the page is
// shown and written by Save.

#include "editor/shell/panel.h"

#include <vector>

class QLineEdit;

namespace tk {

class frmMiniSettingsMainMenu : public Panel {
    Q_OBJECT

public:
    explicit frmMiniSettingsMainMenu(QWidget* parent = nullptr);

    // Writes the twelve texts; a failed write is reported and leaves the
    // page dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }

    // The text boxes by index; null for 3 and indices past 11 (past 0 for
    // the web address).
    QLineEdit* txtboxMainMenu(int index) const;
    QLineEdit* txtboxWebsite(int index) const;

private:
    void LoadTexts();
    void Text_Change();

    // In the order of the file's keys.
    std::vector<QLineEdit*> boxes_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
