#pragma once

// The session's globals: sound on or off and the sound font (audio_backend.h),
// the end of the music (music.h), the voice settings (speech.h) and the
// message log's sink (logs.h). Reset releases the audio device and the voice
// and puts them back as the program starts.

namespace tk {

struct SessionGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
