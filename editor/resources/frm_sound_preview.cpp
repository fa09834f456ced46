/*
 * Plays the sound, draws its waveform and ties the two together by one scale, bytesPerPixel_. The
 * first showing starts the channel and queues the drawing. The timer turns the play position into
 * markerX_ by dividing by the scale, and Seek turns a mouse position into bytes by multiplying.
 * While the scale is 0, both do nothing.
 */
#include "editor/resources/frm_sound_preview.h"

#include "editor/shell/translate_form.h"
#include "engine/session/audio_backend.h"
#include "platform/audio/audio.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace tk {

namespace {

constexpr int PreviewWidth = 576;
constexpr int PreviewHeight = 192;
constexpr int MarkerInterval = 10;
constexpr int PlayFrequency = 44100;
// The least time one pixel stands for. Over 575 pixels that is 11.5 seconds, so a shorter sound
// ends before the right edge.
constexpr double ShortestPixelSeconds = 0.02;

// A looping channel of the bytes, tried as the decoders are: tracker
// music, a stream, then MIDI. 0 when none accepts them.
audio::Handle OpenPreviewChannel(audio::Device& device, const Bytes& sound) {
    if (sound.empty()) return 0;
    const uint32_t flags = audio::FlagLoop;
    if (const auto music = device.LoadMusic(sound.data(), sound.size(), flags, PlayFrequency)) return music;
    if (const auto stream = device.CreateStream(sound.data(), sound.size(), flags)) return stream;
    return device.CreateMidiStream(sound.data(), sound.size(), flags, PlayFrequency);
}

}  // namespace

frmViewAudio::frmViewAudio(QWidget* owner) : QDialog(owner), marker_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmViewAudio"));
    setWindowTitle(QStringLiteral("Preview Sound/Music"));
    setFixedSize(PreviewWidth, PreviewHeight);
    marker_->setInterval(MarkerInterval);
    connect(marker_, &QTimer::timeout, this, &frmViewAudio::MoveMarker);
    TranslateForm(this);
}

// The device is asked for again and may be gone by now, in which case there is nothing to stop or
// free.
frmViewAudio::~frmViewAudio() {
    marker_->stop();
    drawing_ = 0;
    if (channel_ == 0) return;
    if (audio::Device* device = AudioDevice()) {
        device->Stop(channel_);
        device->Free(channel_);
    }
}

void frmViewAudio::SetSound(const Bytes& sound) { sound_ = sound; }

void frmViewAudio::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    StartPlaying();
    // Drawn once the window's loop runs, so that it paints column by column.
    QTimer::singleShot(0, this, &frmViewAudio::DrawSound);
}

void frmViewAudio::StartPlaying() {
    audio::Device* device = AudioDevice();
    if (!device) return;
    channel_ = OpenPreviewChannel(*device, sound_);
    // When Play fails, channel_ is kept for the destructor to free, while the scale stays 0 and
    // the marker never starts.
    if (channel_ == 0 || !device->Play(channel_, true)) return;
    const int64_t shortest = device->SecondsToBytes(channel_, ShortestPixelSeconds);
    const int64_t length = device->Length(channel_);
    // A length of 1150000 bytes gives 1150000 / 575 = 2000 a pixel; if 0.02 seconds take 3528
    // bytes, the larger 3528 wins. An unknown length falls back to that least scale.
    bytesPerPixel_ = std::max(length > 0 ? length / (width() - 1) : 0, shortest);
    marker_->start();
}

void frmViewAudio::DrawSound() {
    // Closed before the drawing began.
    if (!isVisible()) return;
    // Each partial picture is painted at once by repaint. processEvents then lets the marker, the
    // mouse and a close request in, so the window's state can change before DrawWaveform returns.
    const QImage picture = DrawWaveform(sound_, drawing_, width(), height(), [this](const QImage& sofar) {
        waveform_ = sofar;
        repaint();
        QCoreApplication::processEvents();
    });
    waveform_ = picture;
    update();
}

void frmViewAudio::MoveMarker() {
    if (bytesPerPixel_ == 0) return;
    const audio::Device* device = AudioDevice();
    if (!device) return;
    const int64_t position = device->Position(channel_);
    if (position < 0) return;
    markerX_ = float(double(position) / double(bytesPerPixel_));
    update();
}

void frmViewAudio::Seek(double x) {
    if (bytesPerPixel_ == 0) return;
    if (audio::Device* device = AudioDevice()) device->SetPosition(channel_, std::llround(x * double(bytesPerPixel_)));
}

void frmViewAudio::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Seek(event->position().x());
}

void frmViewAudio::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) Seek(event->position().x());
}

void frmViewAudio::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!waveform_.isNull()) painter.drawImage(0, 0, waveform_);
    painter.setPen(Qt::white);
    painter.drawLine(QPointF(markerX_, 0), QPointF(markerX_, height()));
}

void frmViewAudio::closeEvent(QCloseEvent* event) {
    drawing_ = 0;
    QDialog::closeEvent(event);
}

// Escape ends the dialog through here without a close event, so drawing_ is reset in both places.
void frmViewAudio::done(int result) {
    drawing_ = 0;
    QDialog::done(result);
}

}  // namespace tk
