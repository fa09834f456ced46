/*
 * Tears down in one call the devices that outlast a single session, leaving the shared root object
 * until last.
 */
#include "player/media_devices.h"

#include "engine/input/input_devices.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/speech.h"

namespace tk {

void ReleaseMediaDevices() {
    ReleaseSpeech();
    ReleaseAudio();
    ReleaseDirect3D();
    ReleaseDirectInput();
    ReleaseDirectX();
}

}  // namespace tk
