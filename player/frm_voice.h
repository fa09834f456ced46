#pragma once

// The voice options: spoken menus and texts on or off, the voice, its speed
// and its volume. OK writes the [Voice] keys of the user settings; the new
// voice takes effect when the start menu is activated again. Cancel and the
// close box change nothing.

#include <QDialog>

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QSlider;

namespace tk {

class frmVoice : public QDialog {
    Q_OBJECT
public:
    // closed runs whenever the dialog closes (the start menu shows itself
    // again).
    explicit frmVoice(std::function<void()> closed = {}, QWidget* parent = nullptr);

    QCheckBox* checkEnable;
    QListWidget* listVoices;
    QSlider* sliderRate;
    QSlider* sliderVolume;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

private:
    void Load();
    void buttonOK_Click();
};

}  // namespace tk
