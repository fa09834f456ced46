#pragma once

// The detail options: the three render details and the speed at which a
// message box reveals its text. OK writes the [Detail] keys of the user
// settings; Cancel and the close box change nothing.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tk {

class frmDetail : public QDialog {
    Q_OBJECT
public:
    // closed runs whenever the dialog closes (the start menu shows itself
    // again).
    explicit frmDetail(std::function<void()> closed = {}, QWidget* parent = nullptr);

    QCheckBox* checkTranslucent;
    QCheckBox* checkShade;
    QCheckBox* checkSpecular;
    QSlider* sliderTextInterval;
    QLabel* txtInfo;  // the interval's readout
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

private:
    void Load();
    void sliderTextInterval_Change();
    void buttonOK_Click();
};

}  // namespace tk
