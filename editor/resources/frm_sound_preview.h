#pragma once

// "Preview Sound/Music": plays a sound's bytes in a loop on the run's audio
// device, shows its waveform across the window with a marker that follows
// the play position, and seeks to where the left button presses or drags.
// The opener sets the sound, then shows the window modally. Nothing is
// written back.

#include "editor/resources/module/sound_waveform.h"
#include "engine/base/types.h"

#include <QDialog>
#include <QImage>

#include <cstdint>

class QTimer;

namespace tk {

class frmViewAudio : public QDialog {
    Q_OBJECT

public:
    explicit frmViewAudio(QWidget* owner = nullptr);
    ~frmViewAudio() override;

    void SetSound(const Bytes& sound);

    // The channel playing the sound, 0 when none could be opened.
    uint32_t PreviewChannel() const { return channel_; }
    // Audio bytes per pixel of the width; 0 until playback has started.
    int64_t BytesPerPixel() const { return bytesPerPixel_; }
    double MarkerX() const { return markerX_; }
    const QImage& Waveform() const { return waveform_; }
    WaveformState DrawingState() const { return drawing_; }
    // The marker's step, run by the timer every 10 ms.
    void MoveMarker();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void done(int result) override;

private:
    void StartPlaying();
    void DrawSound();
    void Seek(double x);

    Bytes sound_;
    uint32_t channel_ = 0;
    int64_t bytesPerPixel_ = 0;
    WaveformState drawing_ = 0;
    QImage waveform_;
    double markerX_ = 0;
    bool activated_ = false;
    QTimer* marker_;
};

}  // namespace tk
