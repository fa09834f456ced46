/*
 * Holds the installed voice port and hands out a shared silent one when none is.
 */
#include "engine/world/voice_port.h"

namespace tk {

namespace {

VoicePort* installed = nullptr;

}  // namespace

VoicePort& Voice() {
    static VoicePort nullForm;
    return installed != nullptr ? *installed : nullForm;
}

void InstallVoicePort(VoicePort* port) { installed = port; }

}  // namespace tk
