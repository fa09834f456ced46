#pragma once

// The video options: display adapter, device, full-screen mode or window
// size. OK writes the [Render] keys of the user settings; Cancel and the
// close box change nothing.

#include "platform/gfx/types.h"

#include <QDialog>
#include <QMetaType>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tk {

class frmVideo : public QDialog {
    Q_OBJECT
public:
    // closed runs whenever the dialog closes (the start menu shows itself
    // again). Without a display adapter the dialog says so and closes as
    // soon as it is shown.
    explicit frmVideo(std::function<void()> closed = {}, QWidget* parent = nullptr);

    QListWidget* listAdapter;
    QListWidget* listDevice;
    QListWidget* listDisplayMode;
    // The labels of the mode list's row and of the size boxes' row.
    QLabel* labelDisplay = nullptr;
    QLabel* labelWindow = nullptr;
    QCheckBox* checkWindow;
    std::array<QLineEdit*, 2> txtboxSize;  // width, height
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void listAdapter_Click();
    void checkWindow_Click();
    void buttonOK_Click();
    void SelectSavedMode();
    void BoundSizeBoxes();

    bool noAdapter_ = false;
    QLabel* sizeSeparator_ = nullptr;
};

}  // namespace tk

// A display mode rides in its listDisplayMode entry's Qt::UserRole.
Q_DECLARE_METATYPE(tk::gfx::DisplayMode)
