#pragma once

// The frame "Amplitude Graph" of the light and speaker dialogs: the
// envelope drawn as 128 grey bars and edited with the left button, the
// preset menu and the time span. It edits the samples and time span it is
// bound to at once.

#include "editor/dialogs/amplitude_graph.h"

#include <QGroupBox>
#include <QImage>

#include <cstdint>

class QMenu;
class QPushButton;

namespace tk {

class ucTime;

// The graph area: its 128 x 32 drawing area, which hands on its mouse events.
class AmplitudePicture final : public QWidget {
    Q_OBJECT

public:
    explicit AmplitudePicture(QWidget* parent = nullptr);
    QImage image;

signals:
    void MouseDown(int16_t button, int16_t shift, float x, float y);
    void MouseMove(int16_t button, int16_t shift, float x, float y);
    void MouseUp(int16_t button, int16_t shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class ucAmplitudeGraph final : public QGroupBox {
    Q_OBJECT

public:
    explicit ucAmplitudeGraph(QWidget* parent = nullptr);

    // Sets the time span box and draws the samples.
    void Bind(AmplitudeSamples* samples, int32_t* timeSpan);
    void DrawAmplitudeGraph();
    // A preset item's click.
    void ApplyPreset(int32_t index);

    AmplitudePicture* picAmplitude;
    QPushButton* buttonPreset;
    ucTime* txtboxTimeSpan;
    QMenu* mnuPreset;

private:
    AmplitudeSamples* samples_ = nullptr;
    int32_t* timeSpan_ = nullptr;
    AmplitudeStroke stroke_;
};

}  // namespace tk
