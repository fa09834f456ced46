#pragma once

// The load-game dialog of the start menu: one button per save slot, enabled
// when that slot's saved game exists; a click plays it.

#include "engine/session/builtin_boxes.h"

#include <QWidget>

#include <array>

class QPushButton;

namespace tk {

struct StartMenuRun;

class frmStartLoad : public QWidget {
    Q_OBJECT

public:
    explicit frmStartLoad(StartMenuRun& run);

    // A new instance loaded and shown.
    static frmStartLoad* ShowDialog(StartMenuRun& run);

    void Load();
    void ClickSlot(int index);

    std::array<QPushButton*, SaveSlotCount> buttonSlot{};

protected:
    // Closing by the user shows the start menu again.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Unload();

    StartMenuRun& run_;
    bool unloaded_ = false;
};

}  // namespace tk
