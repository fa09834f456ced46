#pragma once

// The maps and interfaces folder page: one centred button that creates a
// map or an interface, whichever folder the main window shows (PanelKind 1
// or 3 when the page is made).

#include "editor/shell/panel.h"

#include <functional>

class QPushButton;

namespace tk {

class mdiMain;

class frmMiniMaps : public Panel {
    Q_OBJECT

public:
    // create makes the new map or interface of the current PanelKind.
    explicit frmMiniMaps(std::function<void()> create, QWidget* parent = nullptr);

    QPushButton* buttonNew() const { return buttonNew_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CentreButton();

    std::function<void()> create_;
    QPushButton* buttonNew_;
};

// The page of either folder, its button making the new record through the
// main window's map commands.
Panel* MakeMapsFolderPage(mdiMain& main, QWidget* parent);

}  // namespace tk
