/*
 * Edits an area-shaped map object through pointers into the dialog's own copy of its record. The
 * constructor makes the controls and wires them, Arrange places them, and the first show runs the
 * derived class's Fill. From then on the handlers write each accepted change straight into the
 * copy. OK stores the copy and checks the Scripting ID before closing, and the outcome is left in
 * the global DialogAccepted.
 */
#include "editor/dialogs/windows/area_object_form.h"

#include "editor/dialogs/light_rules.h"
#include "editor/dialogs/position_text.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/dialogs/windows/uc_amplitude_graph.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tk {

namespace {

// Upper limit of the radius in pixels. The box's own handler and Accept must use the same range.
constexpr int32_t MaximumRadius = 5000;

QLineEdit* Box(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

ucAngle* Dial(const char* name, QWidget* parent) {
    auto* dial = new ucAngle(parent);
    dial->setObjectName(QString::fromLatin1(name));
    dial->setFixedSize(48, 48);
    return dial;
}

}  // namespace

// The pointers in fields must stay valid as long as the form. They may point at members of the
// derived dialog, which are not constructed yet at this point, so nothing here reads or writes
// through them; only the handlers do, later. The order in which the controls are created is also
// their default tab order.
AreaObjectForm::AreaObjectForm(const QString& formName, const QString& caption, const AreaObjectFields& fields,
                               QWidget* parent)
    : QDialog(parent),
      txtboxTitle(Box("txtboxTitle", this)),
      txtboxName(Box("txtboxName", this)),
      txtboxPos(Box("txtboxPos", this)),
      checkOn(new QCheckBox(QStringLiteral("Currently Turned &On"), this)),
      txtboxRadius(Box("txtboxRadius", this)),
      angleStart(Dial("angleStart", this)),
      angleEnd(Dial("angleEnd", this)),
      labelFade(new QLabel(QStringLiteral("S&harpness:"), this)),
      sliderFade(new QSlider(Qt::Horizontal, this)),
      graph(new ucAmplitudeGraph(this)),
      buttonOK(new QPushButton(QStringLiteral("OK"), this)),
      buttonCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      fields_(fields) {
    setObjectName(formName);
    setWindowTitle(caption);
    checkOn->setObjectName(QStringLiteral("checkOn"));
    labelFade->setObjectName(QStringLiteral("labelFade"));
    labelFade->setBuddy(sliderFade);
    sliderFade->setObjectName(QStringLiteral("sliderFade"));
    sliderFade->setRange(0, 100);
    graph->setObjectName(QStringLiteral("frameAmplitude"));
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonOK->setDefault(true);
    prompts = ScriptingIdMessageBoxes(this);

    connect(txtboxName, &QLineEdit::textChanged, this, &AreaObjectForm::NameChanged);
    connect(txtboxTitle, &QLineEdit::textChanged, this, &AreaObjectForm::TitleChanged);
    connect(txtboxPos, &QLineEdit::textChanged, this, [this](const QString& text) {
        ApplyPositionText(text, *fields_.x, *fields_.y, *fields_.z, MapExtent.width, MapExtent.height);
    });
    // clicked comes only from the user, not from setChecked, so filling the form leaves the stored
    // byte alone. A stored 255, for example, shows as checked and stays 255 until the box is
    // clicked.
    connect(checkOn, &QCheckBox::clicked, this, [this](bool on) { *fields_.on = on ? 1 : 0; });
    // Checked on Enter or when the focus leaves, not at each key: typing 250 passes through 2 and
    // 25, which should not be judged.
    connect(txtboxRadius, &QLineEdit::editingFinished, this,
            [this] { ValidateLongBox(true, txtboxRadius, *fields_.radius, 0, MaximumRadius); });
    // Either dial normalises the stored start and end together, as the two describe one arc.
    connect(angleStart, &ucAngle::Change, this, [this] {
        *fields_.startAngle = angleStart->value();
        NormalizeAreaAngles(*fields_.startAngle, *fields_.endAngle);
    });
    connect(angleEnd, &ucAngle::Change, this, [this] {
        *fields_.endAngle = angleEnd->value();
        NormalizeAreaAngles(*fields_.startAngle, *fields_.endAngle);
    });
    connect(sliderFade, &QSlider::valueChanged, this, &AreaObjectForm::FadeChanged);
    connect(buttonOK, &QPushButton::clicked, this, &AreaObjectForm::Accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Escape and the window's close button all end in rejected. DialogAccepted is global,
    // so a true left by an earlier dialog has to be cleared here.
    connect(this, &QDialog::rejected, this, [] { DialogAccepted = false; });
}

// Call once per form, since it installs the form's layout. Row 0 of the returned grid is taken by
// the label and control, so the caller adds its further rows from row 1. Adding a control to a
// group box's grid also makes it that box's child.
QGridLayout* AreaObjectForm::Arrange(QGroupBox* ownFrame, const char* label, QWidget* control) {
    auto* ownGrid = new QGridLayout(ownFrame);
    ownGrid->addWidget(Label(label, control, ownFrame), 0, 0);
    ownGrid->addWidget(control, 0, 1);

    auto* top = new QGridLayout;
    top->addWidget(Label("Display Name:", txtboxTitle, this), 0, 0);
    top->addWidget(txtboxTitle, 0, 1);
    top->addWidget(Label("Scripting ID:", txtboxName, this), 1, 0);
    top->addWidget(txtboxName, 1, 1);
    top->addWidget(Label("&Position:", txtboxPos, this), 2, 0);
    top->addWidget(txtboxPos, 2, 1);
    top->addWidget(checkOn, 3, 0, 1, 2);

    auto* area = new QGroupBox(QStringLiteral("Area"), this);
    area->setObjectName(QStringLiteral("frameArea"));
    auto* areaGrid = new QGridLayout(area);
    areaGrid->addWidget(Label("&Radius (pixels):", txtboxRadius, area), 0, 0);
    areaGrid->addWidget(txtboxRadius, 0, 1, 1, 2);
    areaGrid->addWidget(Label("&Start and End Angles:", angleStart, area), 1, 0);
    areaGrid->addWidget(angleStart, 1, 1);
    areaGrid->addWidget(angleEnd, 1, 2);
    areaGrid->addWidget(labelFade, 2, 0);
    areaGrid->addWidget(sliderFade, 2, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(ownFrame);
    column->addWidget(area);
    column->addWidget(graph);
    column->addLayout(buttons);
    return ownGrid;
}

void AreaObjectForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can get further show events, for instance when restored after being minimised;
    // filling again would discard the edits made so far. Fill is virtual, so it could not run from
    // the constructor either.
    if (std::exchange(filled_, true)) return;
    // Must precede Fill, because FillShared and TitleChanged read it. A new object's Scripting ID
    // is free to edit; an existing one's goes through the confirmation first.
    editAllowed_ = PlacingNewObject;
    Fill();
}

void AreaObjectForm::FillShared() {
    txtboxName->setText(*fields_.name);
    // Read-only looking until the edit is allowed.
    QPalette palette = txtboxTitle->palette();
    if (!editAllowed_) palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    txtboxName->setPalette(palette);
    txtboxTitle->setText(*fields_.title);
    checkOn->setChecked(*fields_.on != 0);
    txtboxPos->setText(PositionText(*fields_.x, *fields_.y, *fields_.z));
    // setText signals only when the text differs, so the shown position is applied here in either
    // case.
    ApplyPositionText(txtboxPos->text(), *fields_.x, *fields_.y, *fields_.z, MapExtent.width, MapExtent.height);
    txtboxRadius->setText(QString::number(*fields_.radius));
    angleStart->setValue(*fields_.startAngle);
    angleEnd->setValue(*fields_.endAngle);
    // Moving the slider runs FadeChanged, so the copy's sharpness becomes the value that belongs
    // to the slider position.
    sliderFade->setValue(SharpnessPosition(*fields_.sharpness));
    // The graph is given the pointers themselves, not values.
    graph->Bind(fields_.amplitudes, fields_.timeSpan);
}

void AreaObjectForm::NameChanged() {
    // Set while the form is being filled and while TakeScriptingIdEdit puts the old name back;
    // both change the text without the user editing it.
    if (loading_) return;
    TakeScriptingIdEdit(txtboxName, *fields_.name, editAllowed_, loading_, this);
}

void AreaObjectForm::TitleChanged() {
    *fields_.title = txtboxTitle->text();
    // While the ID may be edited it follows the title: typing "Lamp" as the title puts "Lamp" in
    // the ID box too, replacing what was there. The change then reaches the name through
    // NameChanged.
    if (editAllowed_) txtboxName->setText(txtboxTitle->text());
}

void AreaObjectForm::FadeChanged() {
    *fields_.sharpness = SharpnessOfPosition(sliderFade->value());
    labelFade->setText(SharpnessLabel(sliderFade->value()));
}

void AreaObjectForm::Accept() {
    // The radius typed just before OK counts.
    ValidateLongBox(true, txtboxRadius, *fields_.radius, 0, MaximumRadius);
    // The check below gets only the object's index, not this form's copy, so the copy is stored
    // first.
    StoreCopy();
    // True means the ID was not settled, and the dialog stays open.
    if (CheckScriptingId(EditedObjectIndex, prompts)) return;
    // Set before accept, which ends exec; RunAreaObjectForm then returns this flag.
    DialogAccepted = true;
    accept();
}

}  // namespace tk
