#pragma once

// The "Sounds and Music" panel: the project's sounds with their names, type
// (a sound effect or music, which plays one at a time) and maximum
// overlapping, the waveform of the selected sound, whose box runs the
// audio actions on a mouse release (the left button the default action,
// any other the pop-up).

#include "editor/resources/module/resource_action_windows.h"
#include "editor/resources/module/sound_waveform.h"
#include "editor/resources/resource_panel_frame.h"

#include <QLabel>

#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QRadioButton;

namespace tk {

class mdiMain;
struct Sound;

// picSound: shows the waveform and reports the button of a mouse release.
class SoundBox : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void released(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class frmMiniSounds : public ResourcePanelFrame {
    Q_OBJECT

public:
    struct Services {
        std::function<void()> clearObjectClipboard;
        // The audio actions' windows; required.
        std::unique_ptr<ResourceActionWindows> windows;
    };

    explicit frmMiniSounds(Services services, QWidget* parent = nullptr);
    ~frmMiniSounds() override;

    // The main window's panel of the sounds node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    // The waveform of the selected sound, drawn when it is not shown yet.
    void DrawSelected();

    QGroupBox* frameGeneral;
    QLineEdit* txtboxSimultaneous;
    QGroupBox* frameAuditory;
    // 0 "Sound Effect", 1 "Music".
    std::array<QRadioButton*, 2> optType{};
    SoundBox* picSound;

protected:
    void FillRecord(int32_t index) override;
    void Reload() override;
    void BeforeSave() override;
    QString ExportFilters() const override;

private:
    Sound* EditedSound();
    void TypeClicked(int32_t type);
    void ValidateOverlap();
    void SoundReleased(Qt::MouseButton button);
    void LockOverlap(bool locked);

    Services services_;
    // Shared with a drawing in progress, which stops once it is cleared.
    std::shared_ptr<WaveformState> drawing_ = std::make_shared<WaveformState>(0);
    // The sound whose waveform picSound shows; -1 none.
    int32_t waveIndex_ = -1;
};

}  // namespace tk
