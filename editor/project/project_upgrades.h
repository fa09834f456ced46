#pragma once

// An older project brought up to the present form once its state and sets
// are read: loose audio files, the old wall picture, the legacy resource
// kinds, the fixed actor templates, the changed records written back, the
// HUD interface and very old maps re-saved. Each step is gated by the
// version the state file began with.

#include <QString>

#include <cstdint>

namespace tk {

class ProjectLoaderWindow;

struct ProjectUpgradeResult {
    // The notice of re-saved old maps was shown: the state is written back.
    bool oldMapsNoticeShown = false;
};

// Every upgrade step but the writing back of the state file, in order; the
// window's progress bar shows the re-saving of old maps.
ProjectUpgradeResult RunProjectUpgrades(int32_t stateVersion, ProjectLoaderWindow& window);

// The sound step's work for one pattern ("*.wav"): each file of the
// project folder that matches it in any case and that the audio decoders
// accept becomes a new sound set holding the file's bytes, written at once
// as the next numbered sound file; the audio file stays where it is.
void UpgradeSoundFiles(const QString& pattern);

}  // namespace tk
