#pragma once

// "Speaker": every property of one speaker on the map, edited on a copy of
// CurrentObject's speaker that OK writes back. Choosing a sound plays it
// once as a preview.

#include "editor/dialogs/windows/area_object_form.h"
#include "engine/base/types.h"
#include "engine/model/map_objects.h"

#include <functional>

class QComboBox;

namespace tk {

// The audio calls of the sound preview, on the run's audio device by
// default; tests record them instead. Handles are 0 for none.
struct SoundPreviewAudio {
    // A sample from the file's bytes that plays once at a time; 0 when it
    // cannot be loaded.
    std::function<uint32_t(const Bytes& data)> load;
    // A channel of the sample, played from its start.
    std::function<void(uint32_t sample)> play;
    std::function<void(uint32_t sample)> stop;
    std::function<void(uint32_t sample)> free;
};
extern SoundPreviewAudio SpeakerPreviewAudio;

struct SpeakerPreviewGlobals {
    static void Reset();
};

class FrmSpeaker final : public AreaObjectForm {
    Q_OBJECT

public:
    explicit FrmSpeaker(QWidget* parent = nullptr);
    ~FrmSpeaker() override;

    const Speaker& EditedSpeaker() const { return speaker_; }
    // The sample the preview plays, 0 none.
    uint32_t PreviewSample() const { return previewSample_; }

    QGroupBox* frameSound;
    QComboBox* listSound;

protected:
    void Fill() override;
    void StoreCopy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SoundChosen();
    void PlaySoundPreview();
    void StopSoundPreview();

    Speaker speaker_;
    uint32_t previewSample_ = 0;
};

// The speaker tool's dialog, found by its kind.
void RegisterSpeakerDialog();

}  // namespace tk
