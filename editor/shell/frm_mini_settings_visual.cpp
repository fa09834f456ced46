/*
 * Edits the display flags and the default message box colours held in GameSettings. Two tables
 * drive the page: one ties check boxes to flag fields, the other ties each colour row to one or
 * two entries of StyleColors. A row's buttons and slider hold its current colours and opacity; any
 * change to them leads to one method that reads the controls back and stores the packed values.
 * loading_ blocks that path while the controls are being filled, and Save writes the project
 * state.
 */
#include "editor/shell/frm_mini_settings_visual.h"

#include "editor/project/colors.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "engine/model/game_state.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tk {

namespace {

// Joins a check box's number and caption to the flag it edits, so building, loading and storing
// can all loop over one table.
struct DisplayBox {
    int32_t index;
    const char* caption;
    Flag GameSettingsRecord::*field;
};

// The numbers are box indices, not positions: 1 is not used, which is why the boxes are kept in a
// map.
const DisplayBox DisplayBoxes[] = {
    {0, "Action Icons", &GameSettingsRecord::MarkActionTargets},
    {2, "Damage Numbers", &GameSettingsRecord::ShowFloatingNumbers},
    {3, "Object Shadows", &GameSettingsRecord::DrawShadows},
};

// A colour row of the message box group. Both colours of a pair share the row's single opacity
// slider.
struct MessageBoxRow {
    const char* label;
    int32_t first;   // the entry of StyleColors the first button edits
    int32_t second;  // the second button's entry; -1 for a single colour
};

// The row number is the position in this table, and the entries together cover StyleColors 0 to 13
// once each. Row 2, for example, edits entries 2 and 3.
const MessageBoxRow Rows[frmMiniSettingsVisual::RowCount] = {
    {"Background Color:", 0, -1},         {"Border Color:", 1, -1},
    {"Text Color:", 2, 3},                {"Text Shadow Color:", 4, -1},
    {"Disabled Text Color:", 5, 6},       {"Disabled Selector Color:", 7, -1},
    {"Unselected Text Color:", 8, 9},     {"Unselected Selector Color:", 10, -1},
    {"Selected Text Color:", 11, 12},     {"Selected Selector Color:", 13, -1},
};

// Returns a reference so that callers can both read and assign an entry. The -1 of a single colour
// must be filtered out first, since the cast would turn it into a huge index.
int32_t& StyleColor(int32_t entry) { return GameSettings.StyleColors[static_cast<size_t>(entry)]; }

// All buttons of a column share one object name; the row is attached as a property to tell them
// apart.
QPushButton* MakeIndexed(QWidget* parent, const char* name, int32_t row) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty(ControlIndexProperty, row);
    button->setFixedWidth(48);
    return button;
}

}  // namespace

frmMiniSettingsVisual::frmMiniSettingsVisual(QWidget* parent) : Panel(parent) {
    setObjectName(QStringLiteral("frmMiniSettingsVisual"));
    setWindowTitle(QStringLiteral("Visual Settings"));
    auto* layout = new QVBoxLayout(this);

    auto* display = new QGroupBox(QStringLiteral("Display"), this);
    auto* displayLayout = new QVBoxLayout(display);
    for (const DisplayBox& entry : DisplayBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(entry.caption), display);
        box->setObjectName(QStringLiteral("chkDisplay"));
        box->setProperty(ControlIndexProperty, entry.index);
        connect(box, &QCheckBox::clicked, this, [this] { chkDisplay_Click(); });
        displayLayout->addWidget(box);
        display_[entry.index] = box;
    }
    layout->addWidget(display);

    auto* messageBox = new QGroupBox(QStringLiteral("Default Message Box"), this);
    auto* grid = new QGridLayout(messageBox);
    for (int32_t row = 0; row < RowCount; ++row) {
        const size_t at = static_cast<size_t>(row);
        grid->addWidget(new QLabel(QString::fromLatin1(Rows[at].label), messageBox), row, 0);
        colors_[at] = MakeIndexed(messageBox, "cmdMessageBoxColor", row);
        connect(colors_[at], &QPushButton::clicked, this, [this, row] { PickColor(colors_[static_cast<size_t>(row)], row); });
        grid->addWidget(colors_[at], row, 1);
        // Only pairs get a second button. Loading and storing make the same test before they use
        // colors2_.
        if (Rows[at].second >= 0) {
            colors2_[at] = MakeIndexed(messageBox, "cmdMessageBoxColor2", row);
            connect(colors2_[at], &QPushButton::clicked, this, [this, row] { PickColor(colors2_[static_cast<size_t>(row)], row); });
            grid->addWidget(colors2_[at], row, 2);
        }
        auto* slider = new QSlider(Qt::Horizontal, messageBox);
        slider->setObjectName(QStringLiteral("sldMessageBoxOpacity"));
        slider->setProperty(ControlIndexProperty, row);
        // Opacity is one byte, so this range lets the slider's value be cast to uint8_t without
        // loss.
        slider->setRange(0, 255);
        // A drag can raise both signals, and valueChanged also covers the keyboard. Storing a row
        // twice gives the same result, so the overlap does no harm.
        connect(slider, &QSlider::sliderMoved, this, [this, row] { ApplyMessageBoxRow(row); });
        connect(slider, &QSlider::valueChanged, this, [this, row] { ApplyMessageBoxRow(row); });
        grid->addWidget(slider, row, 3);
        opacities_[at] = slider;
    }
    layout->addWidget(messageBox);
    layout->addStretch(1);

    TranslateForm(this);
    LoadSettings();
}

QCheckBox* frmMiniSettingsVisual::chkDisplay(int32_t index) const {
    const auto found = display_.find(index);
    return found == display_.end() ? nullptr : found->second;
}

// Splits each stored colour into a button colour and an opacity. setValue emits valueChanged, so
// without loading_ filling a row would store it again at once, giving both colours of a pair the
// same opacity.
void frmMiniSettingsVisual::LoadSettings() {
    loading_ = true;
    for (int32_t row = 0; row < RowCount; ++row) {
        const size_t at = static_cast<size_t>(row);
        int32_t color = 0;
        uint8_t opacity = 0;
        ArgbToColor(StyleColor(Rows[at].first), color, opacity);
        SetButtonColor(colors_[at], color & 0xFFFFFF);
        // A pair's slider shows the second colour's opacity.
        if (Rows[at].second >= 0) {
            color = 0;
            // Replaces the opacity read from the first colour. If the pair holds 255 and 128, the
            // slider shows 128, and the next change in that row stores 128 for both.
            ArgbToColor(StyleColor(Rows[at].second), color, opacity);
            SetButtonColor(colors2_[at], color & 0xFFFFFF);
        }
        opacities_[at]->setValue(opacity);
    }
    for (const DisplayBox& entry : DisplayBoxes) chkDisplay(entry.index)->setChecked(GameSettings.*entry.field != 0);
    loading_ = false;
}

// Stores every display flag from its box, as -1 or 0, whichever box was clicked.
void frmMiniSettingsVisual::chkDisplay_Click() {
    if (loading_) return;
    for (const DisplayBox& entry : DisplayBoxes)
        GameSettings.*entry.field = chkDisplay(entry.index)->checkState() != Qt::Unchecked ? -1 : 0;
    dirty_ = true;
}

// The dialog starts from the button's present colour, and a negative result leaves the button as
// it is. The chosen colour must be on the button before the row is applied, because that is where
// it is read from.
void frmMiniSettingsVisual::PickColor(QPushButton* button, int32_t row) {
    if (loading_) return;
    colorDialog_.setColor(ButtonColor(button));
    if (const int32_t chosen = colorDialog_.ShowSimpleColor(this); chosen >= 0) SetButtonColor(button, chosen);
    ApplyMessageBoxRow(row);
}

// Packs the button colours with the slider's opacity into StyleColors. The controls are the source
// here, so they have to be up to date before the call.
void frmMiniSettingsVisual::ApplyMessageBoxRow(int32_t row) {
    if (loading_ || row < 0 || row >= RowCount) return;
    const size_t at = static_cast<size_t>(row);
    const auto opacity = static_cast<uint8_t>(opacities_[at]->value());
    StyleColor(Rows[at].first) = ColorToArgb(ButtonColor(colors_[at]), opacity);
    if (Rows[at].second >= 0) StyleColor(Rows[at].second) = ColorToArgb(ButtonColor(colors2_[at]), opacity);
    dirty_ = true;
}

// A failed write is reported by the helper and leaves dirty_ set.
void frmMiniSettingsVisual::Save() {
    Validate();
    if (SaveProjectStateReporting(this)) dirty_ = false;
}

}  // namespace tk
