/*
 * Draws an amplitude envelope as one grey bar per sample and lets the mouse, a preset or the time
 * box change it. The picture widget only shows its image and passes mouse events on; the frame
 * feeds them to the stroke object and redraws when that reports a change. Edits go straight
 * through the pointers given to Bind, so the bound samples and time span must stay alive while the
 * frame can be used. Until Bind is called, the graph stays empty and edits have no target.
 */
#include "editor/dialogs/windows/uc_amplitude_graph.h"

#include "editor/shell/controls/control_events.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/translate_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace tk {

namespace {

constexpr QRgb GraphBackground = 0xFF000040;

}  // namespace

AmplitudePicture::AmplitudePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picAmplitude"));
    // One widget pixel is one image pixel, so mouse positions need no scaling to reach a sample.
    setFixedSize(AmplitudeGraphWidth, AmplitudeGraphHeight);
    image = QImage(AmplitudeGraphWidth, AmplitudeGraphHeight, QImage::Format_RGB32);
    image.fill(GraphBackground);
}

void AmplitudePicture::paintEvent(QPaintEvent*) {
    // Painting only copies the finished image; the bars are drawn in DrawAmplitudeGraph, not here.
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void AmplitudePicture::mousePressEvent(QMouseEvent* event) {
    // Sends all buttons held, the new one included. A release has to name its button differently,
    // since buttons() no longer contains it by then.
    emit MouseDown(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void AmplitudePicture::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void AmplitudePicture::mouseReleaseEvent(QMouseEvent* event) {
    // The button released, as the host's mouse-up names it.
    emit MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), float(event->position().x()),
                 float(event->position().y()));
}

ucAmplitudeGraph::ucAmplitudeGraph(QWidget* parent)
    : QGroupBox(QStringLiteral("Amplitude Graph"), parent),
      picAmplitude(new AmplitudePicture(this)),
      buttonPreset(new QPushButton(QStringLiteral("P&reset"), this)),
      txtboxTimeSpan(new ucTime(this)),
      mnuPreset(new QMenu(QStringLiteral("Preset"), this)) {
    buttonPreset->setObjectName(QStringLiteral("buttonPreset"));
    txtboxTimeSpan->setObjectName(QStringLiteral("txtboxTimeSpan"));
    txtboxTimeSpan->setMin(0);
    mnuPreset->setObjectName(QStringLiteral("mnuPreset"));
    // Seven entries, so AmplitudePresetNames must hold at least that many. The loop index is both
    // the item's control index and the preset number.
    for (int32_t i = 0; i < 7; ++i) {
        QAction* item = mnuPreset->addAction(QString::fromLatin1(AmplitudePresetNames[i]));
        item->setObjectName(QStringLiteral("mnuPresetPreset"));
        item->setProperty(ControlIndexProperty, i);
        // i is captured by value, so each item keeps its own preset number after the loop ends.
        connect(item, &QAction::triggered, this, [this, i] { ApplyPreset(i); });
    }
    auto* grid = new QGridLayout(this);
    grid->addWidget(picAmplitude, 0, 0, 1, 3);
    grid->addWidget(buttonPreset, 1, 0);
    auto* label = new QLabel(QStringLiteral("&Time Span:"), this);
    label->setBuddy(txtboxTimeSpan);
    grid->addWidget(label, 1, 1);
    grid->addWidget(txtboxTimeSpan, 1, 2);

    connect(buttonPreset, &QPushButton::clicked, this,
            [this] { mnuPreset->popup(buttonPreset->mapToGlobal(buttonPreset->rect().bottomLeft())); });
    connect(txtboxTimeSpan, &ucTime::Change, this, [this] {
        if (timeSpan_) *timeSpan_ = txtboxTimeSpan->value();
    });
    connect(picAmplitude, &AmplitudePicture::MouseDown, this, [this](int16_t b, int16_t s, float x, float y) {
        // The stroke object returns whether samples changed, which spares a redraw for a press
        // that has no effect.
        if (samples_ && stroke_.Down(*samples_, b, s, x, y)) DrawAmplitudeGraph();
    });
    connect(picAmplitude, &AmplitudePicture::MouseMove, this, [this](int16_t b, int16_t s, float x, float y) {
        if (samples_ && stroke_.Move(*samples_, b, s, x, y)) DrawAmplitudeGraph();
    });
    connect(picAmplitude, &AmplitudePicture::MouseUp, this,
            [this](int16_t b, int16_t, float, float) { stroke_.Up(b); });
}

void ucAmplitudeGraph::Bind(AmplitudeSamples* samples, int32_t* timeSpan) {
    // Both pointers are dropped before the box is set, because its Change signal would otherwise
    // write the new value into the previously bound time span. timeSpan itself is read at once and
    // must not be null.
    samples_ = nullptr;
    timeSpan_ = nullptr;
    txtboxTimeSpan->setValue(*timeSpan);
    samples_ = samples;
    timeSpan_ = timeSpan;
    DrawAmplitudeGraph();
}

void ucAmplitudeGraph::DrawAmplitudeGraph() {
    QImage& image = picAmplitude->image;
    image.fill(GraphBackground);
    if (samples_) {
        for (int32_t i = 0; i < AmplitudeGraphWidth; ++i) {
            const uint8_t c = (*samples_)[size_t(i)];
            const QRgb grey = qRgb(c, c, c);
            // The loop below includes top, so a bar is one pixel taller than its height value: in
            // the 32-pixel graph a height of 10 fills rows 21 to 31, and 0 still leaves one pixel
            // at the bottom. A height above 31 would run off the image.
            const int32_t top = AmplitudeGraphHeight - 1 - AmplitudeBarHeight(c);
            for (int32_t y = AmplitudeGraphHeight - 1; y >= top; --y) image.setPixel(i, y, grey);
        }
    }
    picAmplitude->update();
}

void ucAmplitudeGraph::ApplyPreset(int32_t index) {
    if (samples_) ApplyAmplitudePreset(*samples_, index, AmplitudeRandom);
    // Redrawn by hand, since the samples changed without any mouse event.
    DrawAmplitudeGraph();
}

}  // namespace tk
