#pragma once

// What the start menu opens for the whole run and releases only when the
// player ends.

namespace tk {

// Releases, in this order, the speech voice, the audio device (with its
// sound font) and the Direct3D, DirectInput and root objects.
void ReleaseMediaDevices();

}  // namespace tk
