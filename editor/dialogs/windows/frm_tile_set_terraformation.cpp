/*
 * Edits one terraformation graphic directly in the shared EditedTerraformation, so each choice
 * lands there at once and no working copy is held. Showing the dialog first refreshes its controls
 * and then starts the live preview, while OK, Cancel, Escape and the close box all end through the
 * live view's Finish. Mouse input on the source picture and on the preview arrives through one
 * event filter. The entry's texture is recorded at construction and handed to each remake, so
 * EditedTerraformation must be filled before the dialog is built.
 */
#include "editor/dialogs/windows/frm_tile_set_terraformation.h"

#include "editor/dialogs/tile_terraformation_rules.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/map/editor_matrices.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_scene.h"
#include "editor/map/tool_cursor.h"
#include "editor/map/windows/frm_tile_picker.h"
#include "editor/map/windows/presented_view.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/translate_form.h"
#include "engine/base/error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// Room for the 6 x 6 preview cells of 32 pixels, 192 in all, and 2 pixels more.
constexpr int32_t RenderSide = 194;
constexpr int32_t NeighbourSide = 37;
// The box frame takes one pixel on each side, which leaves 64 x 64 for the picture.
constexpr int32_t ImageSide = 66;
// The source picture holds every piece of a transition.
constexpr int32_t SourceSide = 128;

}  // namespace

// Members initialise in declaration order, so picRender already exists when the live view takes
// it, and entryTexture_ is read before an edit made here can remake the texture.
frmTileSetTerraformation::frmTileSetTerraformation(ResourceActionWindows& windows, EditorMedia* media,
                                                   int32_t panelSet, QWidget* parent)
    : QDialog(parent),
      picRender(Named(new PresentedView(media, this), "picRender")),
      frameGraphic(Named(new QGroupBox(QStringLiteral("Graphic"), this), "frameGraphic")),
      picFlicker(Named(new QWidget(frameGraphic), "picFlicker")),
      buttonNeighbour(Named(new QPushButton(picFlicker), "buttonNeighbour")),
      listStyle(Named(new QComboBox(picFlicker), "listStyle")),
      picImage(Named(new QLabel(picFlicker), "picImage")),
      buttonOK(Named(new QPushButton(QStringLiteral("OK"), this), "buttonOK")),
      buttonCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "buttonCancel")),
      windows_(windows),
      panelSet_(panelSet),
      entryTexture_(EditedTerraformation.Graphic.tgTexture),
      liveView_(std::make_unique<DialogLiveView>(this, media, picRender, true)) {
    setObjectName(QStringLiteral("frmTileSetTerraformation"));
    setWindowTitle(QStringLiteral("Tile Terraformation"));
    picRender->setFixedSize(RenderSide, RenderSide);
    // Without tracking, Qt sends moves only while a button is held, and the tool cursor would not
    // follow a hovering mouse.
    picRender->setMouseTracking(true);
    picRender->installEventFilter(this);
    buttonNeighbour->setFixedSize(NeighbourSide, NeighbourSide);
    buttonNeighbour->setIconSize(QSize(32, 32));
    // The row number is stored as Style, so the order is part of the data: Inside 0, Inside
    // (Overlay) 1, Outside 2.
    listStyle->addItems({QStringLiteral("Inside"), QStringLiteral("Inside (Overlay)"), QStringLiteral("Outside")});
    picImage->setFixedSize(ImageSide, ImageSide);
    picImage->setFrameShape(QFrame::Box);
    picImage->installEventFilter(this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* button : {buttonNeighbour, buttonOK, buttonCancel}) button->setAutoDefault(false);

    auto* controls = new QGridLayout(picFlicker);
    controls->addWidget(new QLabel(QStringLiteral("Neighbouring Tile (optional):"), picFlicker), 0, 0);
    controls->addWidget(buttonNeighbour, 0, 1);
    controls->addWidget(new QLabel(QStringLiteral("Style:"), picFlicker), 1, 0);
    controls->addWidget(listStyle, 1, 1);
    controls->addWidget(new QLabel(QStringLiteral("Source Image:"), picFlicker), 2, 0);
    controls->addWidget(picImage, 2, 1);
    auto* frame = new QVBoxLayout(frameGraphic);
    frame->addWidget(picFlicker);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(picRender, 0, Qt::AlignHCenter);
    whole->addWidget(frameGraphic);
    whole->addLayout(buttons);

    // activated fires only for the user's choice, so setting the row in Activate never writes
    // Style back.
    connect(listStyle, &QComboBox::activated, this, [](int index) {
        if (index >= 0) EditedTerraformation.Style = uint8_t(index);
    });
    connect(buttonNeighbour, &QPushButton::clicked, this, &frmTileSetTerraformation::ChooseNeighbour);
    connect(buttonOK, &QPushButton::clicked, this, [this] { liveView_->Finish(true); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { liveView_->Finish(false); });
    TranslateForm(this);
}

// Defined here because the header only declares DialogLiveView, and unique_ptr needs the whole
// type to delete it.
frmTileSetTerraformation::~frmTileSetTerraformation() = default;

void frmTileSetTerraformation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The texture is remade before the live view is told that the window is up.
    Activate();
    liveView_->Shown();
}

// The close box and Escape act as Cancel; a running preview closes the
// window once its loop has ended.
void frmTileSetTerraformation::reject() { liveView_->Finish(false); }

// Shown again, as at every activation: the picture, its texture, the style
// and the neighbour.
void frmTileSetTerraformation::Activate() {
    ShowGraphic(picImage, EditedTerraformation.Graphic);
    RemakeEditedTexture(entryTexture_);
    // A Style beyond the three rows, such as 5, shows no selection and stays stored until the user
    // picks a row.
    listStyle->setCurrentIndex(EditedTerraformation.Style < listStyle->count() ? EditedTerraformation.Style : -1);
    RefreshNeighbourTile();
}

void frmTileSetTerraformation::RefreshNeighbourTile() {
    QIcon icon;
    try {
        const Bitmap tile = RefreshNeighbourPreview();
        if (tile) icon = QIcon(QPixmap::fromImage(BitmapToImage(tile.get())));
    } catch (const Error&) {
        // A neighbour whose picture cannot be cut shows as none.
    }
    // Set outside the try, so an empty icon also clears the picture of an earlier neighbour.
    buttonNeighbour->setIcon(icon);
}

void frmTileSetTerraformation::ChooseNeighbour() {
    PrepareNeighbourPicker(panelSet_);
    if (PickTile(this)) {
        StorePickedNeighbour();
        RefreshNeighbourTile();
    }
    // Runs after a cancelled pick too, so the controls and the texture are refreshed however the
    // picker closed.
    Activate();
}

void frmTileSetTerraformation::ChangeSource(Qt::MouseButton button) {
    // A press that reports no change leaves the picture and the texture as they are.
    if (!GraphicBoxPressed(windows_, button, EditedTerraformation.Graphic, SourceSide, SourceSide, 0)) return;
    ShowGraphic(picImage, EditedTerraformation.Graphic);
    RemakeEditedTexture(entryTexture_);
}

void frmTileSetTerraformation::PaintPreview(Qt::MouseButtons buttons, float x, float y) {
    int32_t cellX = 0, cellY = 0;
    if (!PreviewCellAt(x, y, cellX, cellY)) return;
    // The whole button state is compared, so holding left and right together paints nothing, while
    // a drag with one button paints each cell it reports.
    if (buttons == Qt::LeftButton) SetPreviewCell(cellX, cellY, EditedTileSlot);
    if (buttons == Qt::RightButton) SetPreviewCell(cellX, cellY, NeighbourTileSlot);
    MapTool = 0;
    // Cells become map pixels: cell (3, 2) puts the cursor at (96, 64). This also happens when no
    // button is down.
    SetToolCursor(MakeVector(float(cellX * 32), float(cellY * 32), 0));
}

bool frmTileSetTerraformation::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // QLabel has no click signal, so the press is taken here, and returning true keeps it from the
    // label itself.
    if (watched == picImage && type == QEvent::MouseButtonPress) {
        ChangeSource(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    if (watched == picRender && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        PaintPreview(mouse->buttons(), float(mouse->position().x()), float(mouse->position().y()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tk
