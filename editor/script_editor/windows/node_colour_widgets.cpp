// The node dialog's widgets of the colour rows (the colour button and the
// opacity slider) and of the movement rows (the button that opens the
// auto-movement or the movement-list dialog).

#include "editor/script_editor/windows/node_row_widgets.h"

#include "editor/dialogs/movement_rules.h"
#include "editor/dialogs/windows/frm_auto_movement.h"
#include "editor/dialogs/windows/frm_movement_list.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/system_colors.h"

#include <QPushButton>
#include <QSlider>

namespace tk {

namespace {

constexpr int OpacityPage = 8;
constexpr int OpacityTicks = 32;
const QString PlainCaption = QStringLiteral(". . .");

// The dialog's colour chooser: one for the dialog's lifetime, so that its
// custom colours stay from one colour row's click to the next.
class ColourChooser final : public QObject {
public:
    explicit ColourChooser(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("ColorDialog")); }
    clsCommonDialog dialog;
};

clsCommonDialog& ColourChooserOf(frmScriptNode& window) {
    auto* chooser = window.findChild<ColourChooser*>(QStringLiteral("ColorDialog"), Qt::FindDirectChildrenOnly);
    if (chooser == nullptr) chooser = new ColourChooser(&window);
    return chooser->dialog;
}

void ColourClicked(frmScriptNode& window, int32_t row) {
    NodeEditorModel& model = window.Model();
    const NodeEditorModel::ColourChoice choice = model.ColourClicked(row);
    if (choice.choose) {
        clsCommonDialog& chooser = ColourChooserOf(window);
        chooser.setColor(choice.colour);
        model.ColourChosen(row, chooser.ShowSimpleColor(&window));
    }
    window.ShowState();
}

void MovementClicked(frmScriptNode& window, int32_t row) {
    NodeEditorModel& model = window.Model();
    switch (model.ComplexFlagClicked(row)) {
    case NodeEditorModel::MovementDialog::AutoMovement:
        ShowAutoMovement(MovementValue, &window);
        model.MovementDialogClosed(row);
        break;
    case NodeEditorModel::MovementDialog::MovementList:
        // OK or Cancel, the row takes the list the dialog leaves.
        EditMovementList(&window);
        model.MovementDialogClosed(row);
        break;
    case NodeEditorModel::MovementDialog::None:
        break;
    }
    window.ShowState();
}

QPushButton* Button(const RowWidgetPlace& place, const char* name) {
    auto* button = RowControl(new QPushButton(place.content), name, size_t(place.row));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

void BuildColourWidgets(const RowWidgetPlace& place, const NodeRow& state, ColourWidgets& widgets) {
    frmScriptNode* window = &place.dialog;
    const int32_t row = place.row;
    if (state.colour.button.exists) {
        QPushButton* button = Button(place, "cmdCOLOR");
        QObject::connect(button, &QPushButton::clicked, button, [window, row] { ColourClicked(*window, row); });
        widgets.button = button;
    }
    if (state.colour.opacity.exists) {
        auto* slider = RowControl(new QSlider(Qt::Horizontal, place.content), "sldCOLOR", size_t(place.row));
        slider->setRange(0, 255);
        slider->setSingleStep(1);
        slider->setPageStep(OpacityPage);
        slider->setTickInterval(OpacityTicks);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setValue(255);
        QObject::connect(slider, &QSlider::valueChanged, slider, [window, row](int value) {
            window->Model().OpacityChanged(row, value);
            window->ShowState();
        });
        widgets.opacity = slider;
    }
    if (state.complexFlag.exists) {
        QPushButton* flag = Button(place, "cmdCOMPLEXFLAG");
        flag->setText(PlainCaption);
        QObject::connect(flag, &QPushButton::clicked, flag, [window, row] { MovementClicked(*window, row); });
        widgets.flag = flag;
    }
}

void ShowColourWidgets(NodeRow& state, ColourWidgets& widgets) {
    const ColourRowState& colour = state.colour;
    if (widgets.button != nullptr) {
        if (widgets.shownColour != colour.colour) {
            widgets.shownColour = colour.colour;
            widgets.button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                                              .arg(DisplayColor(uint32_t(colour.colour)).name()));
        }
        PlaceRowWidget(widgets.button, colour.button);
    }
    if (widgets.opacity != nullptr) {
        auto* slider = static_cast<QSlider*>(widgets.opacity);
        slider->setValue(colour.opacityValue);
        PlaceRowWidget(slider, colour.opacity);
    }
    if (widgets.flag != nullptr) {
        auto* flag = static_cast<QPushButton*>(widgets.flag);
        // The description is worded by the auto-movement dialog itself.
        if (colour.flagDescribed != widgets.described ||
            (colour.flagDescribed && colour.flagValue != widgets.describedValue)) {
            widgets.described = colour.flagDescribed;
            widgets.describedValue = colour.flagValue;
            flag->setText(colour.flagDescribed ? EditAutoMovement(colour.flagValue) : PlainCaption);
        }
        PlaceRowWidget(flag, state.complexFlag);
    }
}

}  // namespace tk
