/*
 * Turns clicks and typed numbers into calls on one LogisticsModel, while a LogisticsCanvas built
 * on the same model shows the frames. The model's EditMode holds the active tool: values from 0 up
 * are holding points, and the named logistics_mode values stand for the rectangle, polygon and
 * extension tools. The working data lie in globals such as LogisticsShape,
 * LogisticsExtensionGraphic and LogisticsFramePictures, so they must be filled before the dialog
 * is constructed. Loading is true while code fills the controls, and handlers that test it then
 * leave the model alone. OpenGraphicLogistics runs one dialog from start to end, and
 * RegisterGraphicLogisticsDialog makes it reachable through SpriteDialogs.
 */
#include "editor/resources/frm_graphic_logistics.h"

#include "editor/project/genres.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/sprite_dialogs.h"
#include "editor/resources/sprite_preview_view.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/warning_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tk {

namespace {

constexpr int32_t PanelWidth = 260;
constexpr int32_t Margin = 8;

// The row number is the layer value exchanged with the model, from 0 for the first entry to 12 for
// the last; "Mask and Hat" is 4. Reordering the entries would change what stored layers mean.
const QStringList PointLayers{
    QStringLiteral("* Below All"),       QStringLiteral("Body and Face"),
    QStringLiteral("Face and Hair"),     QStringLiteral("Hair and Mask"),
    QStringLiteral("Mask and Hat"),      QStringLiteral("Hat and Shoes"),
    QStringLiteral("Shoes and Pants"),   QStringLiteral("Pants and Belts"),
    QStringLiteral("Belts and Shirts"),  QStringLiteral("* Shirts and Close Arm"),
    QStringLiteral("Close Arm and Close Sleeve"), QStringLiteral("Close Sleeve and Extra"),
    QStringLiteral("* Above All")};

// Returns the widget it was given, so that naming fits inside the expression that creates it.
template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QRadioButton* Option(const QString& name, const QString& caption, QWidget* parent) {
    auto* option = Named(new QRadioButton(caption, parent), name);
    // The dialog's own code ticks and unticks the tools, across the frames.
    option->setAutoExclusive(false);
    // Qt refuses to untick the ticked button of an exclusive group, so with auto-exclusion left on
    // ClearToolSelection could not empty a frame.
    return option;
}

// Takes 0xRRGGBB; whatever the top byte holds, the colour comes out opaque.
QColor LightColor(uint32_t rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

}  // namespace

// The request is kept by reference and must outlive the dialog. The canvas receives a reference to
// model_, so model_ has to stay declared before canvas_ in the class, because members are
// constructed in declaration order.
frmGraphicLogistics::frmGraphicLogistics(Services services, GraphicLogisticsRequest& request,
                                         std::function<void()> updatePoints, QWidget* owner)
    : QDialog(owner),
      services_(std::move(services)),
      request_(request),
      model_(request, GenreHasTag(QStringLiteral("Platformer")), std::move(updatePoints)),
      canvas_(this, model_) {
    setObjectName(QStringLiteral("frmGraphicLogistics"));
    setWindowTitle(QStringLiteral("Graphic Logistics"));
    BuildControls();
    TranslateForm(this);
    for (size_t k = 0; k < optPoints.size(); ++k) {
        QPalette palette = optPoints[k]->palette();
        // WindowText is the palette role that draws a radio button's caption, so each caption
        // takes the colour with the same index in HoldingPointColors.
        palette.setColor(QPalette::WindowText, LightColor(HoldingPointColors[k]));
        optPoints[k]->setPalette(palette);
        optPoints[k]->show();
    }
    // The extension kind can also change from the canvas; the combo box then follows through this
    // callback.
    canvas_.kindChanged = [this] { ShowExtensionKind(); };
    canvas_.Build(LogisticsFramePictures);
    ClearToolSelection();
    // The dialog opens with no tool ticked, and EditMode has to agree with that until ChooseTool
    // runs.
    model_.EditMode = logistics_mode::None;
    LoadValues();
    // Platformer projects are offered the rectangle alone.
    optCollision[1]->setVisible(!model_.Platformer());
    chkRotate->setVisible(request_.ShowRotate);
    fraPoints->setVisible(request_.ShowPoints);
    fraExtension->setVisible(request_.ShowPoints);
    picPreview->setVisible(request_.ShowPoints);
    resize(900, 620);
    // Publishes the preview widget so that the sprite panel's animation timer can draw into it
    // while this dialog is the active window. Without holding points the preview is hidden and is
    // not published.
    if (request_.ShowPoints) SpriteDialogs::LogisticsPreview() = picPreview;
}

frmGraphicLogistics::~frmGraphicLogistics() {
    // Cleared only if it still points to this dialog's widget, so another dialog's registration
    // survives. The widget still exists here, since Qt deletes child widgets after this body has
    // run.
    if (SpriteDialogs::LogisticsPreview() == picPreview) SpriteDialogs::LogisticsPreview() = nullptr;
}

// Creates the widgets, lays them out, and connects them last. Everything has a Qt parent, which
// deletes it; the member pointers do not own anything. It must run before the rest of the
// constructor, which uses these pointers.
void frmGraphicLogistics::BuildControls() {
    auto* panel = new QWidget(this);
    panel->setGeometry(Margin, Margin, PanelWidth, 600);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    fraCollision = Named(new QGroupBox(QStringLiteral("Collision"), panel), QStringLiteral("fraCollision"));
    optCollision[0] = Option(QStringLiteral("optCollision0"), QStringLiteral("Rectangle"), fraCollision);
    optCollision[1] = Option(QStringLiteral("optCollision1"), QStringLiteral("Polygon"), fraCollision);
    cmdClearCollision = Named(new QPushButton(QStringLiteral("Clear"), fraCollision), QStringLiteral("cmdClearCollision"));
    chkRotate = Named(new QCheckBox(QStringLiteral("Rotate with direction/orientation change."), fraCollision),
                      QStringLiteral("chkRotate"));
    txtInfo[1] = Named(new QLabel(QStringLiteral("Rectangle Base (pixels):"), fraCollision), QStringLiteral("txtInfo1"));
    txtBase = Named(new QLineEdit(QStringLiteral("0"), fraCollision), QStringLiteral("txtBase"));
    txtInfo[0] = Named(new QLabel(QStringLiteral("Depth (pixels):"), fraCollision), QStringLiteral("txtInfo0"));
    txtDepth = Named(new QLineEdit(QStringLiteral("0"), fraCollision), QStringLiteral("txtDepth"));
    auto* collision = new QVBoxLayout(fraCollision);
    for (QWidget* widget : std::initializer_list<QWidget*>{optCollision[0], optCollision[1], cmdClearCollision,
                                                           chkRotate, txtInfo[1], txtBase, txtInfo[0], txtDepth})
        collision->addWidget(widget);

    fraPoints = Named(new QGroupBox(QStringLiteral("Item Holding Points"), panel), QStringLiteral("fraPoints"));
    auto* points = new QVBoxLayout(fraPoints);
    for (int32_t k = 0; k < HoldingPointCount; ++k) {
        optPoints[size_t(k)] = Option(QStringLiteral("optPoints%1").arg(k),
                                      QStringLiteral("Holding Point %1").arg(k + 1), fraPoints);
        points->addWidget(optPoints[size_t(k)]);
    }
    txtInfo[5] = Named(new QLabel(QStringLiteral("Holding Point Layer:"), fraPoints), QStringLiteral("txtInfo5"));
    lstPointLayer = Named(new QComboBox(fraPoints), QStringLiteral("lstPointLayer"));
    lstPointLayer->addItems(PointLayers);
    buttonCopy = Named(new QPushButton(QStringLiteral("Copy All Points"), fraPoints), QStringLiteral("buttonCopy"));
    buttonPaste = Named(new QPushButton(QStringLiteral("Paste All Points"), fraPoints), QStringLiteral("buttonPaste"));
    buttonFlip = Named(new QPushButton(QStringLiteral("Mirror Points"), fraPoints), QStringLiteral("buttonFlip"));
    buttonSwap = Named(new QPushButton(QStringLiteral("Swap Two"), fraPoints), QStringLiteral("buttonSwap"));
    for (QWidget* widget : std::initializer_list<QWidget*>{txtInfo[5], lstPointLayer, buttonCopy, buttonPaste,
                                                           buttonFlip, buttonSwap})
        points->addWidget(widget);

    fraExtension = Named(new QGroupBox(QStringLiteral("Miscellaneous Points"), panel), QStringLiteral("fraExtension"));
    optExtension = Option(QStringLiteral("optExtension"), QStringLiteral("Extension Point"), fraExtension);
    lstExtension = Named(new QComboBox(fraExtension), QStringLiteral("lstExtension"));
    lstExtension->addItems({QStringLiteral("None"), QStringLiteral("Motor"), QStringLiteral("Propeller"),
                            QStringLiteral("Turret")});
    txtInfo[6] = Named(new QLabel(QStringLiteral("Extension Graphic:"), fraExtension), QStringLiteral("txtInfo6"));
    picExtension = Named(new QLabel(fraExtension), QStringLiteral("picExtension"));
    picExtension->setFixedSize(64, 64);
    picExtension->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A QLabel has no clicked signal, so its mouse presses are caught in eventFilter.
    picExtension->installEventFilter(this);
    auto* extension = new QVBoxLayout(fraExtension);
    for (QWidget* widget : std::initializer_list<QWidget*>{optExtension, lstExtension, txtInfo[6], picExtension})
        extension->addWidget(widget);

    picPreview = new SpritePreviewView(services_.media, panel);
    picPreview->setFixedSize(256, 256);

    column->addWidget(fraCollision);
    column->addWidget(fraPoints);
    column->addWidget(fraExtension);
    column->addWidget(picPreview);
    column->addStretch(1);

    // 8 + 260 + 8 = 276, the x at which the canvas starts, just right of the panel and its margin.
    const int32_t left = Margin + PanelWidth + Margin;
    canvas_.picHoldPoints->move(left, Margin);
    canvas_.scrollVPoints->move(0, Margin);
    canvas_.scrollHPoints->move(left, 0);

    // The tools use clicked, which setChecked does not emit, so the ticking done by ChooseTool and
    // ClearToolSelection does not call back into ChooseTool.
    connect(optCollision[0], &QRadioButton::clicked, this, [this] { ChooseTool(logistics_mode::Rectangle); });
    connect(optCollision[1], &QRadioButton::clicked, this, [this] { ChooseTool(logistics_mode::Polygon); });
    connect(optExtension, &QRadioButton::clicked, this, [this] { ChooseTool(logistics_mode::Extension); });
    // The point's index is itself the mode: "Holding Point 3" selects mode 2.
    for (int32_t k = 0; k < HoldingPointCount; ++k)
        connect(optPoints[size_t(k)], &QRadioButton::clicked, this, [this, k] { ChooseTool(k); });
    connect(cmdClearCollision, &QPushButton::clicked, this, [this] { model_.ClearShape(); });
    // Unlike clicked, toggled also fires when LoadValues sets the box, hence the test of Loading.
    connect(chkRotate, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!Loading) model_.SetRotate(ticked);
    });
    // textEdited reports typing alone, not setText, and asks for no validation; editingFinished,
    // on Enter or loss of focus, validates the final text.
    connect(txtBase, &QLineEdit::textEdited, this, [this] { BoxChanged(txtBase, true, false); });
    connect(txtDepth, &QLineEdit::textEdited, this, [this] { BoxChanged(txtDepth, false, false); });
    connect(txtBase, &QLineEdit::editingFinished, this, [this] { BoxChanged(txtBase, true, true); });
    connect(txtDepth, &QLineEdit::editingFinished, this, [this] { BoxChanged(txtDepth, false, true); });
    connect(lstPointLayer, &QComboBox::activated, this, &frmGraphicLogistics::lstPointLayer_Click);
    connect(lstExtension, &QComboBox::activated, this, [this](int index) {
        if (!Loading) model_.SetExtensionKind(index);
    });
    connect(buttonCopy, &QPushButton::clicked, this, [this] {
        model_.CopyPoints();
        buttonPaste->setEnabled(true);
    });
    connect(buttonPaste, &QPushButton::clicked, this, &frmGraphicLogistics::buttonPaste_Click);
    connect(buttonFlip, &QPushButton::clicked, this, [this] { model_.MirrorPoints(); });
    connect(buttonSwap, &QPushButton::clicked, this, [this] { model_.SwapTwo(); });
}

// Copies the globals and the model's numbers into the controls. Loading stays set throughout, so
// that showing a value is not taken for an edit of it.
void frmGraphicLogistics::LoadValues() {
    Loading = true;
    chkRotate->setChecked(LogisticsShape.rotates != 0);
    ShowExtensionKind();
    ShowGraphic(picExtension, LogisticsExtensionGraphic.Picture);
    txtDepth->setText(QString::number(model_.DepthValue()));
    txtBase->setText(QString::number(model_.BaseValue()));
    Loading = false;
}

void frmGraphicLogistics::ShowExtensionKind() {
    // LoadValues calls this with Loading already set and the canvas may call it without, so the
    // earlier value is restored; a plain false would lift the caller's guard too soon.
    const bool loading = Loading;
    Loading = true;
    lstExtension->setCurrentIndex(LogisticsExtensionGraphic.Kind);
    Loading = loading;
}

// Leaves EditMode untouched, so the caller has to set it to match. The layer list and the point
// buttons are hidden too, as they apply only while a holding point is chosen.
void frmGraphicLogistics::ClearToolSelection() {
    for (QRadioButton* option : optPoints) option->setChecked(false);
    for (QRadioButton* option : optCollision) option->setChecked(false);
    optExtension->setChecked(false);
    for (QWidget* widget : std::initializer_list<QWidget*>{txtInfo[5], lstPointLayer, buttonCopy, buttonPaste,
                                                           buttonFlip, buttonSwap})
        widget->hide();
}

// Makes the given mode the active tool and shows its controls. A mode that is neither a point,
// Rectangle nor Polygon falls through to the extension button, so None must not be passed. The
// named modes have to be negative, or the first test would use them as an index into optPoints.
void frmGraphicLogistics::ChooseTool(int32_t mode) {
    if (Loading) return;
    ClearToolSelection();
    Loading = true;
    QRadioButton* option = mode >= 0                           ? optPoints[size_t(mode)]
                           : mode == logistics_mode::Rectangle ? optCollision[0]
                           : mode == logistics_mode::Polygon   ? optCollision[1]
                                                               : optExtension;
    // Needed even when the active tool is clicked again: without auto-exclusion that click unticks
    // the button.
    option->setChecked(true);
    // Set before the model is asked for PointLayer(), which takes no point number.
    model_.EditMode = mode;
    if (mode >= 0) {
        for (QWidget* widget : std::initializer_list<QWidget*>{txtInfo[5], lstPointLayer, buttonCopy, buttonPaste,
                                                               buttonFlip, buttonSwap})
            widget->show();
        buttonPaste->setEnabled(model_.CanPaste());
        lstPointLayer->setCurrentIndex(model_.PointLayer());
    }
    Loading = false;
}

void frmGraphicLogistics::lstPointLayer_Click(int index) {
    // A combo box reports -1 when it has no current row.
    if (!Loading && index >= 0) model_.SetPointLayer(index);
}

void frmGraphicLogistics::BoxChanged(QLineEdit* box, bool isBase, bool validate) {
    if (Loading) return;
    // Starts from the model's present number, which ValidateLongBox receives together with the
    // permitted range, 0 to LogisticsMaxHeight. The result goes back to the model on each call,
    // while typing as well as at the end.
    int32_t value = isBase ? model_.BaseValue() : model_.DepthValue();
    ValidateLongBox(validate, box, value, 0, LogisticsMaxHeight);
    if (isBase)
        model_.SetBase(value);
    else
        model_.SetDepth(value);
    if (!validate) model_.RedrawAllFrames();
}

void frmGraphicLogistics::buttonPaste_Click() {
    if (!model_.CanPaste()) return;
    if (!frmWarning::Display(
            QStringLiteral("Are you sure you want to overwite your action points with those in the clipboard?"), {},
            this))
        return;
    model_.PastePoints();
    // Choosing the first point again makes the layer list show the pasted layer instead of the old
    // one.
    ChooseTool(0);
}

void frmGraphicLogistics::picExtension_MouseDown(Qt::MouseButton button) {
    if (!services_.windows) return;
    // A reference to the global, so the picture chosen below changes the extension graphic in
    // place.
    SpriteExtension& extension = LogisticsExtensionGraphic;
    if (!GraphicBoxPressed(*services_.windows, button, extension.Picture, 0, 0, 0)) return;
    // Width and Height are stored beside the picture and must be refreshed whenever it changes.
    GetGraphicSize(GraphicToPicture(extension.Picture), extension.Width, extension.Height);
    ShowGraphic(picExtension, extension.Picture);
    // This edit does not go through the model, so the request is marked here.
    request_.Changed = true;
}

bool frmGraphicLogistics::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picExtension && event->type() == QEvent::MouseButtonPress) {
        picExtension_MouseDown(static_cast<QMouseEvent*>(event)->button());
        // Swallows the press; everything else goes on to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmGraphicLogistics::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    canvas_.Place(width(), height());
}

// The inner block destroys the dialog, and with it the canvas built on LogisticsFramePictures,
// before those pictures are cleared.
void OpenGraphicLogistics(frmGraphicLogistics::Services services, QWidget* owner, GraphicLogisticsRequest& request,
                          const std::function<void()>& updatePoints) {
    {
        frmGraphicLogistics dialog(std::move(services), request, updatePoints, owner);
        dialog.exec();
    }
    LogisticsFramePictures.clear();
}

// The registered function keeps a reference to main and the bare media pointer, so both must last
// as long as it can be called. Services are made anew for each opening, because the dialog takes
// ownership of the windows object.
void RegisterGraphicLogisticsDialog(mdiMain& main, EditorMedia* media) {
    SpriteDialogs::RegisterGraphicLogistics(
        [&main, media](QWidget* owner, GraphicLogisticsRequest& request, const std::function<void()>& updatePoints) {
            frmGraphicLogistics::Services services;
            services.windows = std::make_unique<MainResourceWindows>(main);
            services.media = media;
            OpenGraphicLogistics(std::move(services), owner, request, updatePoints);
        });
}

}  // namespace tk
