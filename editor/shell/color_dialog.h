#pragma once

// "Color": one colour with its opacity, as the packed ARGB value the engine
// uses. The colour button opens the colour dialog; the slider sets the
// opacity. The opener sets ColorValue, shows the window modally and reads
// ColorValue back when exec() answers QDialog::Accepted (OK; Cancel, Escape
// and the close box reject).

#include "editor/shell/common_dialog.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QSlider;

namespace tk {

class frmColor : public QDialog {
    Q_OBJECT

public:
    explicit frmColor(QWidget* owner = nullptr);

    int32_t ColorValue = 0;

    QLabel* lblColor;
    QPushButton* buttonColor;
    QLabel* lblOpacity;
    QSlider* sliderOpacity;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

    // The window's colour dialog, kept for the window's lifetime.
    clsCommonDialog CommonDialog;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void buttonColor_Click();
    void sliderOpacity_Change();

    bool loaded_ = false;
};

}  // namespace tk
