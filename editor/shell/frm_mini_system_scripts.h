#pragma once

// The "System Triggers" page: the system scripts the designer may edit, each
// in the script editor over the page's own copy, which goes back into the
// game state only on Save.

#include "editor/project/system_triggers_page.h"
#include "editor/shell/panel.h"

#include <cstdint>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace tk {

class frmMiniSystemScripts : public Panel {
    Q_OBJECT

public:
    // Edits the script in the script editor of the kind and event over the
    // owner; true when it was accepted (the script then holds the result).
    using ScriptEdit = std::function<bool(EventScript& script, int32_t kind, int32_t event, QWidget* owner)>;

    // Without an edit function the script editor window is shown.
    explicit frmMiniSystemScripts(QWidget* parent = nullptr, ScriptEdit edit = {});

    // Puts the copy back into the game state and writes it; a failed write
    // is reported and leaves the page dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }

    // The copy the page edits.
    const SystemScriptsCopy& Scripts() const { return scripts_; }

    QLabel* txtInfo;
    QListWidget* listScripts;
    QPushButton* buttonScript;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buttonScript_Click();

    ScriptEdit edit_;
    SystemScriptsCopy scripts_;
    bool dirty_ = false;
};

}  // namespace tk
