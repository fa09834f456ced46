/*
 * Shows a small dialog with three number boxes and moves the map view to the position entered.
 * GotoLocation turns the scroll position into map units, runs the dialog and turns the accepted
 * numbers back into scroll units before it moves the camera. In between, the dialog's three
 * numbers switch unit with the mode: SyncMode multiplies or divides them by the tile size and
 * ShowNumbers puts them in the boxes. pixels_ records the unit the numbers are in now, so it has
 * to change together with them.
 */
#include "editor/map/windows/frm_goto.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "engine/render/drawing_state.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace tk {

namespace {

constexpr int32_t TileSize = 32;

int32_t Rounded(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

FrmGoto::FrmGoto(QWidget* parent)
    : QDialog(parent),
      optionPixel_(new QRadioButton(QStringLiteral("Pixel"), this)),
      optionTile_(new QRadioButton(QStringLiteral("Tile"), this)) {
    setObjectName(QStringLiteral("frmGoto"));
    setWindowTitle(QStringLiteral("Goto Location"));
    auto* options = new QButtonGroup(this);
    options->addButton(optionPixel_, 1);
    options->addButton(optionTile_, 0);
    for (QRadioButton* option : {optionPixel_, optionTile_}) {
        option->setObjectName(QStringLiteral("optionMode"));
        option->setProperty(ControlIndexProperty, option == optionPixel_ ? 1 : 0);
    }
    // Tiles are chosen before the toggled signal is connected, so SyncMode does not run until
    // showEvent calls it.
    optionTile_->setChecked(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Mode:"), this), 0, 0);
    auto* modes = new QHBoxLayout;
    modes->addWidget(optionPixel_);
    modes->addWidget(optionTile_);
    grid->addLayout(modes, 0, 1);
    const std::array<QString, 3> labels{QStringLiteral("X:"), QStringLiteral("Y:"), QStringLiteral("Z:")};
    for (int i = 0; i < 3; ++i) {
        QLineEdit*& box = txtboxPos_[size_t(i)];
        box = new QLineEdit(QStringLiteral("0"), this);
        box->setObjectName(QStringLiteral("txtboxPos"));
        box->setProperty(ControlIndexProperty, i);
        grid->addWidget(new QLabel(labels[size_t(i)], this), i + 1, 0);
        grid->addWidget(box, i + 1, 1);
        connect(box, &QLineEdit::editingFinished, this, &FrmGoto::ReadBoxes);
    }
    auto* buttonOK = new QPushButton(QStringLiteral("OK"), this);
    auto* buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    TranslateForm(this);

    connect(optionPixel_, &QRadioButton::toggled, this, &FrmGoto::SyncMode);
    connect(buttonOK, &QPushButton::clicked, this, [this] {
        // The boxes are read first, in the unit on display. Checking the pixel option then runs
        // SyncMode, so the caller gets map units: 3 tiles become 96. In pixel mode the option does
        // not toggle and the numbers stay.
        ReadBoxes();
        optionPixel_->setChecked(true);
        accept();
    });
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmGoto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The values come in pixels; only the first showing converts them, so
    // coming back to the dialog keeps what it shows.
    if (std::exchange(activated_, true)) return;
    pixels_ = true;
    SyncMode();
}

void FrmGoto::SyncMode() {
    const bool pixels = optionPixel_->isChecked();
    // Without a change of mode nothing is converted; a second conversion would scale the numbers
    // by 32 again.
    if (pixels == pixels_) return;
    pixels_ = pixels;
    // Going to tiles drops the remainder: 100 pixels become tile 3, and going back gives 96.
    for (int32_t* v : {&GotoX, &GotoY, &GotoZ}) *v = pixels ? *v * TileSize : *v / TileSize;
    ShowNumbers();
}

void FrmGoto::ShowNumbers() {
    const std::array<int32_t, 3> values{GotoX, GotoY, GotoZ};
    for (size_t i = 0; i < 3; ++i) txtboxPos_[i]->setText(QString::number(values[i]));
}

void FrmGoto::ReadBoxes() {
    // The upper limit follows the unit: a map 640 wide allows 0 to 640 in pixels and 0 to 20 in
    // tiles.
    const int32_t unit = pixels_ ? 1 : TileSize;
    ValidateLongBox(true, txtboxPos_[0], GotoX, 0, MapExtent.width / unit);
    ValidateLongBox(true, txtboxPos_[1], GotoY, 0, MapExtent.height / unit);
    ValidateLongBox(true, txtboxPos_[2], GotoZ, 0, MapExtent.depth / unit);
}

bool GotoLocation(QWidget* parent) {
    // The scroll position is in view units, the dialog's in map units.
    const double zoom = ViewZoom > 0 ? ViewZoom : 1.0;
    FrmGoto form(parent);
    form.GotoX = Rounded(MapScrollX / zoom);
    // In the side view the vertical scroll stands for minus z, so z is read from it and y is left
    // at 0.
    form.GotoY = SideView ? 0 : Rounded(MapScrollY / zoom);
    form.GotoZ = SideView ? Rounded(-MapScrollY / zoom) : 0;
    if (form.exec() != QDialog::Accepted) return false;
    MapScrollX = Rounded(form.GotoX * zoom);
    MapScrollY = Rounded((SideView ? -form.GotoZ : form.GotoY) * zoom);
    UpdateEditorCamera();
    return true;
}

}  // namespace tk
