#pragma once

// The sound options: sound effects and music on or off, and the master
// volume. OK writes the [Sound2] keys of the user settings; Cancel and the
// close box change nothing.

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;
class QSlider;

namespace tk {

class frmSound : public QDialog {
    Q_OBJECT
public:
    // closed runs whenever the dialog closes (the start menu shows itself
    // again).
    explicit frmSound(std::function<void()> closed = {}, QWidget* parent = nullptr);

    QCheckBox* checkEnable;
    QSlider* sliderVolume;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

private:
    void Load();
    void buttonOK_Click();
};

}  // namespace tk
