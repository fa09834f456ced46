#pragma once

// What the light and speaker dialogs share: the names, position, on switch,
// the frame "Area" (radius, angles, sharpness), the frame "Amplitude Graph"
// and OK and Cancel, over the fields of the dialog's own copy of the record.
// Each dialog adds its own frame between the first rows and "Area".

#include "editor/map/map_panel_state.h"
#include "editor/map/scripting_id_check.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace tk {

class ucAngle;
class ucAmplitudeGraph;

// The copy's fields the shared controls edit.
struct AreaObjectFields {
    QString* name;
    QString* title;
    float *x, *y, *z;
    uint8_t* on;
    int32_t* radius;
    float *startAngle, *endAngle;
    float* sharpness;
    std::array<uint8_t, 128>* amplitudes;
    int32_t* timeSpan;
};

class AreaObjectForm : public QDialog {
    Q_OBJECT

public:
    // The opener's call: creates nothing more, the dialog fills itself when it opens.
    void start() {}

    QLineEdit* txtboxTitle;
    QLineEdit* txtboxName;
    QLineEdit* txtboxPos;
    QCheckBox* checkOn;
    QLineEdit* txtboxRadius;
    ucAngle* angleStart;
    ucAngle* angleEnd;
    QLabel* labelFade;
    QSlider* sliderFade;
    ucAmplitudeGraph* graph;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    // The Scripting ID check's message boxes on OK.
    ScriptingIdPrompts prompts;

protected:
    AreaObjectForm(const QString& formName, const QString& caption, const AreaObjectFields& fields, QWidget* parent);
    // Lays the form out with the dialog's own frame after the first rows;
    // the frame's first row is the labelled control. Answers the frame's grid.
    QGridLayout* Arrange(QGroupBox* ownFrame, const char* label, QWidget* control);
    // Sets the shared controls from the copy (the loading flag set by the caller).
    void FillShared();
    // Writes the copy into CurrentObject's record.
    virtual void StoreCopy() = 0;

    void showEvent(QShowEvent* event) override;
    // Fills the controls from CurrentObject once, when the dialog first opens.
    virtual void Fill() = 0;

    // The slider's handler: Sharpness and the label follow its position.
    void FadeChanged();

    bool loading_ = false;

private:
    void NameChanged();
    void TitleChanged();
    void Accept();

    AreaObjectFields fields_;
    bool editAllowed_ = false;
    bool filled_ = false;
};

// The object dialog runner of a form: shown modally over the owner, DialogAccepted answered.
template <typename Form>
bool RunAreaObjectForm(QWidget* owner) {
    Form form(owner);
    form.start();
    form.exec();
    return DialogAccepted;
}

}  // namespace tk
