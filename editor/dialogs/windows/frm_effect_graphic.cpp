#include "editor/dialogs/windows/frm_effect_graphic.h"

#include "editor/dialogs/effect_graphic_rules.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/project/colors.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/clock.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/render/direct3d.h"
#include "engine/render/texture_table.h"
#include "engine/world/game_loop.h"

#include "platform/gfx/texture_loader.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tk {

namespace {

constexpr uint32_t MagentaKey = 0xFFFF00FFu;
constexpr int32_t PreviewSize = 256;
constexpr int32_t ImageBoxSize = 64;

template <typename T>
T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QString Indexed(const char* name, size_t i) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i); }

QSlider* NewSlider(QWidget* parent, const QString& name, int maximum) {
    auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
    slider->setRange(0, maximum);
    return slider;
}

// The graphic's preview texture, kept in the graphic; none without a
// device or for a graphic that holds no picture.
void CreatePreviewTexture(Graphic& graphic) {
    if (!RenderDevice || graphic.tgKind != calvix::GraphicPicture || graphic.tgPicture.empty()) return;
    if (TextureRef texture = CreateTextureFromBytes(graphic.tgPicture, 0, 0, MagentaKey, gfx::FormatA8R8G8B8,
                                                    gfx::ImageFilterPoint, 1, gfx::ImageFilterPoint))
        graphic.tgTexture = AddTexture(std::move(texture));
}

}  // namespace

EffectGraphicView::EffectGraphicView(EditorMedia* media, QWidget* parent) : QWidget(parent), media_(media) {
    setObjectName(QStringLiteral("picRender"));
    setFixedSize(PreviewSize, PreviewSize);
}

gfx::WindowHandle EffectGraphicView::Window() { return media_ ? media_->HandleOf(this) : 0; }

void EffectGraphicView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (media_) painter.drawImage(QPoint(0, 0), media_->Presented(this));
}

frmEffectGraphic::frmEffectGraphic(EditorMedia* media, QWidget* owner, ResourceActionWindows* windows)
    : QDialog(owner), media_(media), windows_(windows) {
    setObjectName(QStringLiteral("frmEffectGraphic"));
    setWindowTitle(QStringLiteral("Effect Graphic"));
    QLayout* left = BuildGraphicColumn();
    QLayout* right = BuildModeColumn();
    LayOutColumns(this, left, right, OkCancelRow(this, buttonOK, buttonCancel));
    ConnectBoxes();
    TranslateForm(this);
    // The field keeps whatever it holds; the box is never shown.
    checkRelative->hide();
}

frmEffectGraphic::~frmEffectGraphic() = default;

QLayout* frmEffectGraphic::BuildGraphicColumn() {
    auto* frame = Named(new QGroupBox(QStringLiteral("Graphic"), this), QStringLiteral("frameGraphic"));
    auto* grid = new QGridLayout(frame);
    picImage = Named(new QLabel(frame), QStringLiteral("picImage"));
    picImage->setFixedSize(ImageBoxSize, ImageBoxSize);
    picImage->setFrameShape(QFrame::Box);
    picImage->installEventFilter(this);
    grid->addWidget(new QLabel(QStringLiteral("Source Image:"), frame), 0, 0);
    grid->addWidget(picImage, 0, 1, Qt::AlignRight);
    int row = 1;
    const auto addRow = [&](const char* label, QWidget* box) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), frame), row, 0);
        grid->addWidget(box, row++, 1);
    };
    addRow("Default Width:", txtboxWidth = Named(new QLineEdit(frame), QStringLiteral("txtboxWidth")));
    addRow("Default Height:", txtboxHeight = Named(new QLineEdit(frame), QStringLiteral("txtboxHeight")));
    addRow("Frames:", txtboxFrames = Named(new QLineEdit(frame), QStringLiteral("txtboxFrames")));
    addRow("Tiles per Row:", txtboxTileX = Named(new QLineEdit(frame), QStringLiteral("txtboxTileX")));
    addRow("Tiles per Column:", txtboxTileY = Named(new QLineEdit(frame), QStringLiteral("txtboxTileY")));
    txtboxGraphicSpeed = Named(new ucTime(frame, 0), QStringLiteral("txtboxGraphicSpeed"));
    addRow("Duration (sec/frame):", txtboxGraphicSpeed);
    listDrawingMode = Named(new QComboBox(frame), QStringLiteral("listDrawingMode"));
    listDrawingMode->addItems({QStringLiteral("Blend (Default)"), QStringLiteral("Additive"), QStringLiteral("Lit Blend")});
    addRow("Drawing Mode:", listDrawingMode);

    tabsView = Named(new QTabBar(this), QStringLiteral("tabsView"));
    const char* tabs[][2] = {{"45°", "Standard 45° View"},
                             {"Front", "Front (XZ) View"},
                             {"Top", "Top (XY) View"},
                             {"3D", "Perspective"}};
    for (const auto& [caption, tip] : tabs) {
        const int index = tabsView->addTab(QString::fromUtf8(caption));
        tabsView->setTabToolTip(index, QString::fromUtf8(tip));
    }
    picRender = new EffectGraphicView(media_, this);

    auto* column = new QVBoxLayout;
    column->addWidget(frame);
    column->addWidget(tabsView);
    column->addWidget(picRender);
    column->addStretch();
    return column;
}

QLayout* frmEffectGraphic::BuildModeColumn() {
    const QString captions[] = {QStringLiteral("Flat Graphic"), QStringLiteral("Overlay"),
                                QStringLiteral("Particle Generation")};
    for (size_t i = 0; i < optionMode.size(); ++i)
        optionMode[i] = Named(new QRadioButton(captions[i], this), Indexed("optionMode", i));
    auto* modes = new QHBoxLayout;
    modes->addWidget(optionMode[0]);
    modes->addWidget(optionMode[1]);

    frameParticles = Named(new QFrame(this), QStringLiteral("frameParticles"));
    static_cast<QFrame*>(frameParticles)->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frameParticles);
    grid->addWidget(new QLabel(QStringLiteral("Minimum:"), frameParticles), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Maximum:"), frameParticles), 0, 2);
    for (size_t i = 0; i < txtboxParticle.size(); ++i)
        txtboxParticle[i] = Named(new QLineEdit(frameParticles), Indexed("txtboxParticle", i));
    for (size_t i = 0; i < uctParticle.size(); ++i) {
        uctParticle[i] = Named(new ucTime(frameParticles, 1), Indexed("uctParticle", i));
        uctParticle[i]->setMin(i < 2 ? 1 : 10);
    }
    for (size_t i = 0; i < sliderParticle.size(); ++i)
        sliderParticle[i] = NewSlider(frameParticles, Indexed("sliderParticle", i), 360);
    for (size_t i = 0; i < buttonParticleColor.size(); ++i) {
        buttonParticleColor[i] = Named(new QPushButton(frameParticles), Indexed("buttonParticleColor", i));
        sliderParticleOpacity[i] = NewSlider(frameParticles, Indexed("sliderParticleOpacity", i), 255);
    }
    int row = 1;
    const auto addPair = [&](const char* label, QWidget* minimum, QWidget* maximum) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), frameParticles), row, 0);
        grid->addWidget(minimum, row, 1);
        grid->addWidget(maximum, row++, 2);
    };
    const auto boxes = [&](const char* label, size_t first) {
        addPair(label, txtboxParticle[first], txtboxParticle[first + 1]);
    };
    addPair("Lifetime (sec):", uctParticle[0], uctParticle[1]);
    addPair("Frequency (sec):", uctParticle[2], uctParticle[3]);
    boxes("Limit Amount:", 0);
    boxes("Starting Size (%):", 2);
    boxes("Size Change (%):", 4);
    addPair("Starting Rotation:", sliderParticle[0], sliderParticle[1]);
    boxes("Rotation Change:", 18);
    boxes("Starting Distance X:", 20);
    boxes("Starting Distance Y:", 22);
    boxes("Starting Distance Z:", 24);
    boxes("Starting Speed X:", 6);
    boxes("Starting Speed Y:", 8);
    boxes("Starting Speed Z:", 10);
    boxes("Speed Change X:", 12);
    boxes("Speed Change Y:", 14);
    boxes("Speed Change Z:", 16);
    addPair("Starting Color:", buttonParticleColor[0], buttonParticleColor[1]);
    addPair("Starting Opacity:", sliderParticleOpacity[0], sliderParticleOpacity[1]);
    addPair("Ending Color:", buttonParticleColor[2], buttonParticleColor[3]);
    addPair("Ending Opacity:", sliderParticleOpacity[2], sliderParticleOpacity[3]);
    checkRelative = Named(new QCheckBox(QStringLiteral("Position Relative to Source (no trailing)"), frameParticles),
                          QStringLiteral("checkRelative"));
    grid->addWidget(checkRelative, row, 0, 1, 3);

    auto* column = new QVBoxLayout;
    column->addLayout(modes);
    column->addWidget(optionMode[2]);
    column->addWidget(frameParticles);
    column->addStretch();
    return column;
}

void frmEffectGraphic::AddBox(QLineEdit* box, std::function<void(bool)> store) {
    boxes_.emplace_back(box, store);
    connect(box, &QLineEdit::textChanged, this, [this, store] {
        if (!DialogLoading) store(false);
    });
    // Leaving the box rewrites it, also while loading.
    connect(box, &QLineEdit::editingFinished, this, [store] { store(true); });
}

void frmEffectGraphic::ConnectBoxes() {
    const auto longBox = [this](QLineEdit* box, int32_t EffectFrame::*field, int32_t minimum) {
        AddBox(box, [box, field, minimum](bool writeBack) {
            ValidateLongBox(writeBack, box, EditedEffectFrame.*field, minimum, 2147483647);
        });
    };
    const auto byteBox = [this](QLineEdit* box, uint8_t EffectFrame::*field) {
        AddBox(box, [box, field](bool writeBack) { ValidateByteBox(writeBack, box, EditedEffectFrame.*field, 1, 255); });
    };
    longBox(txtboxWidth, &EffectFrame::Width, 1);
    longBox(txtboxHeight, &EffectFrame::Height, 0);
    byteBox(txtboxFrames, &EffectFrame::FrameCount);
    byteBox(txtboxTileX, &EffectFrame::TilesPerRow);
    byteBox(txtboxTileY, &EffectFrame::TilesPerColumn);
    for (int32_t i = 0; i < ParticleBoxCount; ++i) {
        QLineEdit* box = txtboxParticle[size_t(i)];
        const ParticleBoxRange r = ParticleBoxRangeOf(i);
        AddBox(box, [box, i, r](bool writeBack) {
            if (int32_t* limit = ParticleLimitField(EditedEffectFrame, i))
                ValidateLongBox(writeBack, box, *limit, int32_t(r.minimum), int32_t(r.maximum));
            else
                ValidateSingleBox(writeBack, box, *ParticleSingleField(EditedEffectFrame, i), r.minimum, r.maximum,
                                  r.scale);
        });
    }
    connect(txtboxGraphicSpeed, &ucTime::Change, this, [this] {
        if (!DialogLoading) EditedEffectFrame.FrameDuration = txtboxGraphicSpeed->value();
    });
    for (int32_t i = 0; i < 4; ++i) {
        connect(uctParticle[size_t(i)], &ucTime::Change, this, [this, i] {
            if (!DialogLoading) ParticleTimeField(EditedEffectFrame, i) = uctParticle[size_t(i)]->value();
        });
        connect(sliderParticleOpacity[size_t(i)], &QSlider::valueChanged, this, [this, i] {
            if (!DialogLoading) StoreColor(i);
        });
        connect(buttonParticleColor[size_t(i)], &QPushButton::clicked, this, [this, i] { buttonParticleColor_Click(i); });
    }
    for (int32_t i = 0; i < 2; ++i)
        connect(sliderParticle[size_t(i)], &QSlider::valueChanged, this, [this, i](int degrees) {
            if (!DialogLoading) StartRotationField(EditedEffectFrame, i) = RotationSliderRadians(degrees);
        });
    connect(listDrawingMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!DialogLoading && index >= 0) EditedEffectFrame.DrawingMode = uint8_t(index);
    });
    for (int32_t i = 0; i < 3; ++i)
        connect(optionMode[size_t(i)], &QRadioButton::clicked, this, [this, i] { optionMode_Click(i); });
    connect(checkRelative, &QCheckBox::clicked, this,
            [](bool checked) { EditedEffectFrame.RelativeToSource = checked ? 1 : 0; });
    connect(buttonOK, &QPushButton::clicked, this, &frmEffectGraphic::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, &frmEffectGraphic::buttonCancel_Click);
}

void frmEffectGraphic::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // The preview loop runs inside the activation, once the dialog is up.
    QTimer::singleShot(0, this, &frmEffectGraphic::Activate);
}

void frmEffectGraphic::Activate() {
    // Ended before it was first activated: nothing left to preview.
    if (finished_) return;
    Fill();
    if (media_ && RenderDevice) RunPreview();
}

void frmEffectGraphic::Fill() {
    EffectFrame& f = EditedEffectFrame;
    DialogLoading = true;
    ShowGraphic(picImage, f.Picture);
    if (!FindTexture(f.Picture.tgTexture)) CreatePreviewTexture(f.Picture);
    txtboxWidth->setText(QString::number(f.Width));
    txtboxHeight->setText(QString::number(f.Height));
    txtboxFrames->setText(QString::number(f.FrameCount));
    txtboxTileX->setText(QString::number(f.TilesPerRow));
    txtboxTileY->setText(QString::number(f.TilesPerColumn));
    txtboxGraphicSpeed->setValue(f.FrameDuration);
    listDrawingMode->setCurrentIndex(f.DrawingMode < 3 ? f.DrawingMode : -1);
    for (int32_t i = 0; i < 4; ++i) uctParticle[size_t(i)]->setValue(ParticleTimeField(f, i));
    for (int32_t i = 0; i < ParticleBoxCount; ++i) {
        const int32_t* limit = ParticleLimitField(f, i);
        txtboxParticle[size_t(i)]->setText(limit ? QString::number(*limit) : SingleText(ParticleBoxShown(f, i)));
    }
    for (int32_t i = 0; i < 2; ++i) sliderParticle[size_t(i)]->setValue(RotationSliderDegrees(f.StartRotation[size_t(i)]));
    for (int32_t i = 0; i < 4; ++i) {
        int32_t color = 0;
        uint8_t opacity = 0;
        ArgbToColor(ParticleColorField(f, i), color, opacity);
        sliderParticleOpacity[size_t(i)]->setValue(opacity);
        SetButtonColor(i, color & 0xFFFFFF);
    }
    checkRelative->setChecked(f.RelativeToSource != 0);
    if (f.Mode < optionMode.size()) optionMode[f.Mode]->setChecked(true);
    optionMode_Click(f.Mode);
    DialogLoading = false;
}

void frmEffectGraphic::SetButtonColor(int32_t index, int32_t color) {
    colors_.at(size_t(index)) = color;
    ShowBack(buttonParticleColor[size_t(index)], uint32_t(color));
}

void frmEffectGraphic::StoreColor(int32_t index) {
    ParticleColorField(EditedEffectFrame, index) =
        ColorToArgb(colors_.at(size_t(index)), uint8_t(sliderParticleOpacity[size_t(index)]->value()));
}

void frmEffectGraphic::optionMode_Click(int32_t index) {
    SetControlsEnabled(frameParticles, index == 2);
    if (!DialogLoading) EditedEffectFrame.Mode = uint8_t(index);
}

void frmEffectGraphic::buttonParticleColor_Click(int32_t index) {
    colorDialog_.setColor(colors_.at(size_t(index)));
    const int32_t chosen = colorDialog_.ShowSimpleColor(this);
    if (chosen != -1) SetButtonColor(index, chosen);
    StoreColor(index);
}

bool frmEffectGraphic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picImage && event->type() == QEvent::MouseButtonPress) {
        picImage_MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmEffectGraphic::picImage_MouseDown(Qt::MouseButton button) {
    if (!windows_) return;
    Graphic& graphic = EditedEffectFrame.Picture;
    if (!GraphicBoxPressed(*windows_, button, graphic, 0, 0, 0)) return;
    ShowGraphic(picImage, graphic);
    // The effect's own copy of the graphic keeps the texture it names.
    graphic.tgTexture = 0;
    CreatePreviewTexture(graphic);
    int32_t width = 0, height = 0;
    GetGraphicSize(GraphicToPicture(graphic), width, height);
    EditedEffectFrame.Width = width;
    EditedEffectFrame.Height = height;
    txtboxWidth->setText(QString::number(width));
    txtboxHeight->setText(QString::number(height));
}

void frmEffectGraphic::RunPreview() {
    previewEffect_ = EffectGraphicPreview(EditedEffectFrame);
    previewPlayback_ = EffectGraphicPlayback();
    const gfx::WindowHandle before = PresentParameters.deviceWindow;
    const gfx::WindowHandle window = picRender->Window();
    ResetDeviceWindow(window);
    previewStop_ = false;
    previewing_ = true;
    LastFrameTick = TickCount();
    const QScreen* shown = screen();
    const int32_t interval = PreviewPassInterval(shown ? shown->refreshRate() : 0);
    QPointer<frmEffectGraphic> alive(this);
    QElapsedTimer pass;
    while (!previewStop_) {
        pass.start();
        const int32_t now = TickCount();
        FrameElapsed = now - LastFrameTick;
        LastFrameTick = now;
        if (DrawEffectGraphicPass(previewEffect_, previewPlayback_, EditedEffectFrame, tabsView->currentIndex(),
                                  AnimationClock(now), window))
            picRender->update();
        QCoreApplication::processEvents();
        if (!alive) return;
        // No faster than the screen shows the passes.
        const qint64 rest = interval - pass.elapsed();
        if (!previewStop_ && rest > 0) {
            QEventLoop wait;
            QTimer::singleShot(int(rest), &wait, &QEventLoop::quit);
            wait.exec();
            if (!alive) return;
        }
    }
    previewing_ = false;
    if (RenderDevice && before != 0) ResetDeviceWindow(before);
    QDialog::done(DialogAccepted ? Accepted : Rejected);
}

void frmEffectGraphic::Finish(bool accepted) {
    DialogAccepted = accepted;
    previewStop_ = true;
    finished_ = true;
    if (!previewing_) QDialog::done(accepted ? Accepted : Rejected);
}

void frmEffectGraphic::buttonOK_Click() {
    // The box being edited completes its validation first.
    QWidget* focus = focusWidget();
    for (const auto& [box, store] : boxes_)
        if (box == focus) store(true);
    Finish(true);
}

void frmEffectGraphic::buttonCancel_Click() { Finish(false); }

void frmEffectGraphic::reject() { Finish(false); }

void frmEffectGraphic::closeEvent(QCloseEvent* event) {
    DialogAccepted = false;
    previewStop_ = true;
    finished_ = true;
    // The running preview ends the dialog once its loop has returned.
    if (previewing_) event->ignore();
    else QDialog::closeEvent(event);
}

bool EditEffectGraphic(QWidget* owner, EditorMedia* media, ResourceActionWindows* windows) {
    QPointer<frmEffectGraphic> dialog = new frmEffectGraphic(media, owner, windows);
    dialog->exec();
    if (!dialog) return false;
    const bool accepted = dialog->DialogAccepted;
    delete dialog;
    return accepted;
}

}  // namespace tk
