/*
 * Builds the door set panel and carries edits straight into the shared DoorSets list. Selecting a
 * record runs FillRecord, which shows its pictures and puts the tile marker back at the corner
 * cell. Typing in the name box goes to NameChanged, while mouse events on the pictures pass
 * through eventFilter to PressPicture or TilesMove. The selected row doubles as the index into
 * DoorSets, so list and vector must keep the same order. Name and picture edits mark the panel
 * dirty; moving the marker does not.
 */
#include "editor/resources/frm_mini_doors.h"

#include "editor/resources/graphic_box.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/door_sets.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/row_strip.h"
#include "editor/shell/translate_form.h"
#include "engine/model/resources.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace tk {
namespace {

constexpr int32_t PreviewSize = 64;

// The label has no parent yet; the layout it is added to gives it one, and with it an owner.
QLabel* PictureBox(int32_t size) {
    auto* box = new QLabel();
    box->setFixedSize(size, size);
    return box;
}

}  // namespace

frmMiniDoors::frmMiniDoors(Services services, QWidget* parent)
    : ResourcePanelFrame(std::make_unique<DoorSetRecords>(), services.clearObjectClipboard, parent),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("frmMiniDoors"));
    setWindowTitle(QStringLiteral("Doors"));
    // A door set has a name only: the frame's scripting-ID handling is not used.
    disconnect(txtboxName, &QLineEdit::textChanged, this, nullptr);
    // Connect only after the disconnect above, which drops every textChanged connection from this
    // box to the panel and would take this one too.
    connect(txtboxName, &QLineEdit::textChanged, this, [this] { NameChanged(); });
    txtboxTitle->hide();

    frameGeneral = Named(new QGroupBox(QStringLiteral("General"), this), "frameGeneral");
    auto* general = new QHBoxLayout(frameGeneral);
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"));
    nameLabel->setBuddy(txtboxName);
    general->addWidget(nameLabel);
    general->addWidget(txtboxName, 1);

    frameVisual = Named(new QGroupBox(QStringLiteral("Visual"), this), "frameVisual");
    auto* visual = new QGridLayout(frameVisual);
    const std::array<std::pair<const char*, const char*>, 3> boxes{
        {{"picFull", "&Full:"}, {"picFrame", "&Affected"}, {"picEtc", "&Unaffected:"}}};
    // The position here is the index eventFilter hands to PressPicture, so the order has to match
    // the DoorPicture values FillRecord uses for the same boxes.
    for (size_t i = 0; i < boxes.size(); ++i) {
        picBoxes[i] = Named(PictureBox(PreviewSize), boxes[i].first);
        picBoxes[i]->setFrameShape(QFrame::Box);
        picBoxes[i]->installEventFilter(this);
        visual->addWidget(new QLabel(QString::fromLatin1(boxes[i].second)), 0, int(i));
        visual->addWidget(picBoxes[i], 1, int(i));
    }
    picFull = picBoxes[0];
    picFrame = picBoxes[1];
    picEtc = picBoxes[2];

    frameTiles = Named(new QGroupBox(QStringLiteral("Tiles"), this), "frameTiles");
    auto* tiles = new QVBoxLayout(frameTiles);
    picTiles = Named(PictureBox(DoorPictureSize), "picTiles");
    picTiles->installEventFilter(this);
    squareTiles = Named(new QFrame(picTiles), "squareTiles");
    squareTiles->setFrameShape(QFrame::Box);
    // The marker lies on top of picTiles; without this attribute it would take the presses made on
    // it, and the filter on picTiles would not see them.
    squareTiles->setAttribute(Qt::WA_TransparentForMouseEvents);
    squareTiles->setGeometry(0, 0, DoorCellWidth, DoorCellHeight);
    tiles->addWidget(picTiles);

    auto* page = new QVBoxLayout(this);
    page->addWidget(frameGeneral);
    page->addWidget(frameVisual);
    page->addWidget(frameTiles);
    page->addStretch(1);
    recordControls_ = {frameGeneral, frameVisual, frameTiles};

    TranslateForm(this);
    // Runs last because Reload uses recordControls_ and the boxes built above.
    Reload();
}

frmMiniDoors::~frmMiniDoors() = default;

// The lambda keeps a reference to the main window, which therefore has to outlive the panel.
Panel* frmMiniDoors::Make(mdiMain& main, QWidget* parent) {
    Services services;
    services.windows = std::make_unique<MainResourceWindows>(main);
    services.clearObjectClipboard = [&main] { main.ClearObjectClipboard(); };
    return new frmMiniDoors(std::move(services), parent);
}

// With no door sets the three groups are hidden and Remove and Export disabled. The loop is
// bounded by both the list and the vector, so a difference in length is harmless to it.
void frmMiniDoors::Reload() {
    ResourcePanelFrame::Reload();
    // The list shows the names, which are all a door set has.
    for (int32_t i = 0; i < listItems->count() && i < int32_t(DoorSets.size()); ++i)
        listItems->item(i)->setText(DoorSets[size_t(i)].Name);
    const bool any = !DoorSets.empty();
    for (QWidget* control : recordControls_) control->setVisible(any);
    buttonRemove->setEnabled(any);
    buttonExport->setEnabled(any);
    ShowNameBoxPlain();
}

void frmMiniDoors::FillRecord(int32_t index) {
    const DoorSet& set = DoorSets.at(size_t(index));
    ShowNameBoxPlain();
    ShowGraphic(picFull, set.Pictures[size_t(DoorPicture::Full)]);
    ShowGraphic(picTiles, set.Pictures[size_t(DoorPicture::Full)]);
    ShowGraphic(picFrame, set.Pictures[size_t(DoorPicture::Affected)]);
    ShowGraphic(picEtc, set.Pictures[size_t(DoorPicture::Unaffected)]);
    // As a press of the left button at the grid's corner.
    selectedTileCell_ = -1;
    // The -1 set before keeps TilesMove from returning early when the previous record left the
    // marker on the same cell.
    TilesMove(QPointF(0, 0), Qt::LeftButton);
}

void frmMiniDoors::ShowNameBoxPlain() { tk::ShowIdEditable(txtboxName, true); }

QString frmMiniDoors::ExportFilters() const { return QStringLiteral("Qel door (*.qdo)|*.qdo"); }

void frmMiniDoors::Save() {
    ResourcePanelFrame::Save();
    ShowNameBoxPlain();
}

void frmMiniDoors::NameChanged() {
    if (Filling()) return;
    const int32_t row = Selected();
    if (row < 0) {
        // Blocks the signal so that clearing the box does not call this handler again.
        const QSignalBlocker block(txtboxName);
        txtboxName->clear();
        return;
    }
    DoorSets[size_t(row)].Name = txtboxName->text();
    if (QListWidgetItem* item = listItems->item(row)) item->setText(txtboxName->text());
    SetDirty(true);
}

void frmMiniDoors::PressPicture(size_t picture, Qt::MouseButton button) {
    const int32_t row = Selected();
    if (row < 0 || !services_.windows) return;
    Graphic& graphic = DoorSets[size_t(row)].Pictures[picture];
    // A false result leaves the panel's dirty state alone. The graphic reference is not used after
    // this call, since the list may have changed meanwhile.
    if (!GraphicBoxPressed(*services_.windows, button, graphic, DoorPictureSize, DoorPictureSize, 0)) return;
    // The action may have run the event loop: show whatever is selected now.
    ShowSelected();
    SetDirty(true);
}

void frmMiniDoors::TilesMove(QPointF at, Qt::MouseButtons buttons) {
    // An exact match: a drag with left and right held together is ignored.
    if (buttons != Qt::LeftButton) return;
    const QRect area = picTiles->contentsRect();
    // Floor keeps positions just outside the picture negative during a drag: -0.5 becomes -1,
    // where a plain cast would give 0 and count as inside.
    const int32_t cell = DoorTileCell(int32_t(std::floor(at.x())) - area.left(),
                                      int32_t(std::floor(at.y())) - area.top(), area.width(), area.height());
    if (cell == selectedTileCell_) return;
    selectedTileCell_ = cell;
    const DoorCellCorner corner = DoorTileCellCorner(cell);
    squareTiles->move(area.left() + corner.x, area.top() + corner.y);
}

bool frmMiniDoors::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == picTiles && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Forgetting the cell makes a left press place the marker again even on the same cell.
        // Another button also resets it, but TilesMove then returns and the marker stays put.
        if (type == QEvent::MouseButtonPress) selectedTileCell_ = -1;
        TilesMove(mouse->position(), mouse->buttons());
        return true;
    }
    if (type == QEvent::MouseButtonPress)
        for (size_t i = 0; i < picBoxes.size(); ++i)
            if (watched == picBoxes[i]) {
                PressPicture(i, static_cast<QMouseEvent*>(event)->button());
                return true;
            }
    return ResourcePanelFrame::eventFilter(watched, event);
}

}  // namespace tk
