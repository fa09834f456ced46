/*
 * Lists the adapters, devices and display modes that Direct3D reports and stores the user's choice
 * in the shared video settings. The constructor builds and connects the controls and then calls
 * Load. Selecting an adapter row runs listAdapter_Click, which refills the device and mode lists
 * and sets new bounds on the size boxes. The check box switches between the mode list and the size
 * boxes, and buttonOK_Click reads whichever of the two is in use. The saved settings change only
 * there; until then the choices live in the controls.
 */
#include "player/frm_video.h"

#include "player/option_dialog.h"

#include "engine/hooks/host_port.h"
#include "engine/render/direct3d.h"
#include "engine/session/user_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

namespace tk {

namespace {

constexpr int MinimumWidth = 640;
constexpr int MinimumHeight = 480;
constexpr int DescriptionLimit = 512;

// The text ends at its first NUL, or at the end of the string when it has none.
QString AdapterDescription(const gfx::AdapterIdentifier& identifier) {
    const std::string& text = identifier.description;
    // The limit counts characters, not the UTF-8 bytes they take.
    QString description = QString::fromUtf8(text.data(), qsizetype(std::min(text.find('\0'), text.size())));
    // When the unit at index 511 is the first half of a surrogate pair the cut falls there, at 511
    // instead of 512, so the entry never ends in half a character.
    if (description.size() > DescriptionLimit)
        description.truncate(description.at(DescriptionLimit - 1).isHighSurrogate() ? DescriptionLimit - 1
                                                                                     : DescriptionLimit);
    return description;
}

// Example: 1024 x 768 at 60 Hz in format 22, with a depth of 32 bits, reads "1024x768x60Hz 32bit
// ID:22".
QString ModeText(const gfx::DisplayMode& mode) {
    const int32_t format = int32_t(mode.format);
    return QStringLiteral("%1x%2x%3Hz %4bit ID:%5")
        .arg(mode.width)
        .arg(mode.height)
        .arg(mode.refreshRate)
        .arg(GetFormatBitDepth(format))
        .arg(format);
}

// The item must not be null; buttonOK_Click tests currentItem before it calls this.
gfx::DisplayMode ModeOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).value<gfx::DisplayMode>(); }

}  // namespace

frmVideo::frmVideo(std::function<void()> closed, QWidget* parent)
    : QDialog(parent),
      listAdapter(new QListWidget(this)),
      listDevice(new QListWidget(this)),
      listDisplayMode(new QListWidget(this)),
      checkWindow(new QCheckBox(QStringLiteral("Enable Windowed Mode"), this)),
      txtboxSize{new QLineEdit(this), new QLineEdit(this)},
      buttonOK(new QPushButton(QStringLiteral("&OK"), this)),
      buttonCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setObjectName(QStringLiteral("frmVideo"));
    setWindowTitle(QStringLiteral("Video Options"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Adapter :"), this), 0, 0);
    grid->addWidget(listAdapter, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Device :"), this), 1, 0);
    grid->addWidget(listDevice, 1, 1);
    labelDisplay = new QLabel(QStringLiteral("Display :"), this);
    grid->addWidget(labelDisplay, 2, 0);
    grid->addWidget(listDisplayMode, 2, 1);
    grid->addWidget(checkWindow, 3, 1);
    auto* size = new QHBoxLayout;
    size->addWidget(txtboxSize[0]);
    sizeSeparator_ = new QLabel(QStringLiteral("x"), this);
    size->addWidget(sizeSeparator_);
    size->addWidget(txtboxSize[1]);
    labelWindow = new QLabel(QStringLiteral("Window :"), this);
    grid->addWidget(labelWindow, 4, 0);
    grid->addLayout(size, 4, 1);
    grid->addLayout(OptionButtonRow(this, buttonOK, buttonCancel, std::move(closed)), 5, 0, 1, 2);

    // Connected before Load, which relies on this signal to fill the device and mode lists when it
    // selects the adapter's row.
    connect(listAdapter, &QListWidget::currentRowChanged, this, &frmVideo::listAdapter_Click);
    connect(checkWindow, &QCheckBox::toggled, this, &frmVideo::checkWindow_Click);
    connect(buttonOK, &QPushButton::clicked, this, &frmVideo::buttonOK_Click);
    Load();
}

void frmVideo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Closed from the event loop, so that show, open and exec all return.
    if (noAdapter_) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// The order matters: the adapter row comes first because selecting it rebuilds the other lists,
// and only then can the saved device and mode be looked up in them. Rows are added in the order of
// Adapters, so a row number doubles as the adapter index.
void frmVideo::Load() {
    Adapters.clear();
    ListAdapters();
    for (const gfx::AdapterIdentifier& adapter : Adapters) listAdapter->addItem(AdapterDescription(adapter));
    if (listAdapter->count() == 0) {
        // Load runs in the constructor, before there is a visible dialog to close, so the flag
        // leaves the closing to showEvent.
        noAdapter_ = true;
        Host().ShowMessage(
            QStringLiteral("DirectX 8 : Direct3D 8 wasn't able to detect any display adapters.  You probably don't "
                           "have the latest drivers for your video card.  Could you please try to download them.  "
                           "We do not offer any support on this subject at this time."),
            QStringLiteral("DirectX 8 : Direct3D 8 General Error"), MessageIcon::Information);
        return;
    }
    // A saved adapter that is gone falls back to the first, so OK always
    // has an adapter and a device to store.
    listAdapter->setCurrentRow(AdapterIndex >= 0 && AdapterIndex < listAdapter->count() ? AdapterIndex : 0);
    // The adapter's selection has already put the device list on its first row; this moves it to
    // the saved kind, and the first row stays when that kind is not listed.
    for (int i = 0; i < listDevice->count(); ++i)
        if (listDevice->item(i)->data(Qt::UserRole).toInt() == DeviceKind) listDevice->setCurrentRow(i);
    SelectSavedMode();
    // setText does not enforce the validator, so a saved size outside the bounds is shown as it is
    // and is only refused by OK.
    txtboxSize[0]->setText(QString::number(ScreenWidth));
    txtboxSize[1]->setText(QString::number(ScreenHeight));
    checkWindow->setChecked(Windowed);
    // setChecked emits toggled only on a change, and a new box starts unchecked. With Windowed
    // false no signal comes, so this call hides the size boxes.
    checkWindow_Click();
    checkWindow->setEnabled(AllowFullscreenChange);
    for (QLineEdit* box : txtboxSize) box->setEnabled(AllowResolutionChange);
    SpeakDialogTitle(this);
}

// The saved mode itself, else one of its size at another refresh rate, else
// the first.
void frmVideo::SelectSavedMode() {
    // Row of the first mode with the saved size, or -1. Example: 800 x 600 at 75 Hz is saved and
    // the rows are 640 x 480 at 60, 800 x 600 at 60 and 800 x 600 at 85; no row matches fully, so
    // row 1 is selected.
    int sameSize = -1;
    for (int i = 0; i < listDisplayMode->count(); ++i) {
        const gfx::DisplayMode mode = ModeOf(listDisplayMode->item(i));
        // Compared in 64 bits, so that a negative saved value cannot equal a large unsigned one.
        if (int64_t(mode.width) != ScreenWidth || int64_t(mode.height) != ScreenHeight) continue;
        if (int64_t(mode.refreshRate) == ScreenRefresh && int64_t(mode.format) == ScreenFormat) {
            listDisplayMode->setCurrentRow(i);
            return;
        }
        if (sameSize < 0) sameSize = i;
    }
    if (listDisplayMode->count() > 0) listDisplayMode->setCurrentRow(std::max(sameSize, 0));
}

void frmVideo::listAdapter_Click() {
    const int adapter = listAdapter->currentRow();
    // The row is -1 when the list has no current entry.
    if (adapter < 0 || !Direct3D) return;
    listDevice->clear();
    listDisplayMode->clear();
    gfx::DeviceCaps caps;
    // The capabilities themselves are not read; a query that succeeds is what puts the device kind
    // in the list.
    if (Direct3D->GetDeviceCaps(uint32_t(adapter), gfx::DeviceHardware, caps) == gfx::Ok) {
        auto* item = new QListWidgetItem(QStringLiteral("Hardware Accelerated Rendering"), listDevice);
        item->setData(Qt::UserRole, int(gfx::DeviceHardware));
    }
    if (Direct3D->GetDeviceCaps(uint32_t(adapter), gfx::DeviceReference, caps) == gfx::Ok) {
        auto* item = new QListWidgetItem(QStringLiteral("Software Rendering"), listDevice);
        item->setData(Qt::UserRole, int(gfx::DeviceReference));
    }
    if (listDevice->count() > 0) listDevice->setCurrentRow(0);
    DisplayModes.clear();
    ListDisplayModes(adapter);
    for (const gfx::DisplayMode& mode : DisplayModes) {
        // Small modes are left out of the list but stay in DisplayModes, which BoundSizeBoxes
        // reads in full.
        if (mode.width < MinimumWidth || mode.height < MinimumHeight) continue;
        // With the resolution fixed, only modes of the design size are listed, at whatever refresh
        // rate and format they come. The list can end up empty, and OK then refuses full screen.
        if (!AllowResolutionChange && (int64_t(mode.width) != DesignWidth || int64_t(mode.height) != DesignHeight))
            continue;
        // The mode itself rides with its entry: OK never reads the text back.
        auto* item = new QListWidgetItem(ModeText(mode), listDisplayMode);
        item->setData(Qt::UserRole, QVariant::fromValue(mode));
    }
    // Must follow ListDisplayModes, since the bounds are taken from the modes of the adapter just
    // chosen.
    BoundSizeBoxes();
}

// A window is at least 640 x 480 and at most the adapter's largest mode in
// each direction; the boxes take whole numbers only.
void frmVideo::BoundSizeBoxes() {
    uint32_t widest = 0, tallest = 0;
    // The two maxima may come from different modes: 1280 x 1024 and 1600 x 900 together allow 1600
    // x 1024.
    for (const gfx::DisplayMode& mode : DisplayModes) {
        widest = std::max(widest, mode.width);
        tallest = std::max(tallest, mode.height);
    }
    const int bottoms[] = {MinimumWidth, MinimumHeight};
    const uint32_t tops[] = {widest, tallest};
    // Plain digits, as OK reads them: the user's locale would also let
    // group separators through ("1,024"), which read as no number.
    QLocale digits = QLocale::c();
    digits.setNumberOptions(QLocale::RejectGroupSeparator);
    for (int i = 0; i < 2; ++i) {
        // With no modes the maxima are 0 and are raised to 640 and 480, so the range never turns
        // upside down; the upper limit keeps the conversion to int from overflowing.
        const int top = int(std::clamp<uint32_t>(tops[i], uint32_t(bottoms[i]), uint32_t(INT32_MAX)));
        const QValidator* previous = txtboxSize[i]->validator();
        auto* validator = new QIntValidator(bottoms[i], top, txtboxSize[i]);
        validator->setLocale(digits);
        txtboxSize[i]->setValidator(validator);
        // setValidator does not delete the validator it replaces. Without this, one more would
        // stay with the box after each change of adapter; it goes only once the box no longer uses
        // it.
        delete previous;
    }
}

// A row's label goes with its control, so that no row is left with a label
// and nothing beside it.
void frmVideo::checkWindow_Click() {
    const bool windowed = checkWindow->isChecked();
    labelDisplay->setHidden(windowed);
    listDisplayMode->setHidden(windowed);
    labelWindow->setHidden(!windowed);
    sizeSeparator_->setHidden(!windowed);
    for (QLineEdit* box : txtboxSize) box->setHidden(!windowed);
}

void frmVideo::buttonOK_Click() {
    const bool windowed = checkWindow->isChecked();
    // OK stores only what it can: a size typed within the bounds, or a listed
    // mode; otherwise the dialog stays open on the control to correct.
    if (windowed) {
        for (QLineEdit* box : txtboxSize) {
            // A disabled box is not tested: the user could not correct it, and its value is not
            // stored.
            if (box->isEnabled() && !box->hasAcceptableInput()) {
                box->setFocus();
                return;
            }
        }
    } else if (!listDisplayMode->currentItem()) {
        listDisplayMode->setFocus();
        return;
    }
    AdapterIndex = listAdapter->currentRow();
    // Without a selected device DeviceKind keeps its value.
    if (const QListWidgetItem* device = listDevice->currentItem()) DeviceKind = device->data(Qt::UserRole).toInt();
    if (windowed) {
        // Disabled boxes hold the size as it was.
        if (txtboxSize[0]->isEnabled()) ScreenWidth = txtboxSize[0]->text().toInt();
        if (txtboxSize[1]->isEnabled()) ScreenHeight = txtboxSize[1]->text().toInt();
        Windowed = true;
    } else {
        // Refresh rate and format are stored only for full screen, so choosing a window keeps the
        // last ones. Width and height are shared by both kinds, and a window's size replaces the
        // full-screen one.
        const gfx::DisplayMode mode = ModeOf(listDisplayMode->currentItem());
        ScreenWidth = int32_t(mode.width);
        ScreenHeight = int32_t(mode.height);
        ScreenRefresh = int32_t(mode.refreshRate);
        ScreenFormat = int32_t(mode.format);
        Windowed = false;
    }
    // All values are set and written before accept, so whatever runs on closing finds the new
    // settings.
    WriteVideoSettings();
    accept();
}

}  // namespace tk
