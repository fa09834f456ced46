#include "engine/session/session_provider.h"

#include "engine/base/error.h"
#include "engine/session/audio_backend.h"
#include "engine/session/logs.h"
#include "engine/session/music.h"

namespace tk {

void SessionProvider::WriteLog(const QString& text) { tk::WriteLog(text); }

void SessionProvider::ReportError(const QString& text) {
    try {
        tk::ReportError(text);
    } catch (const Error& error) {
        tk::WriteLog(error.text);
    }
}

void SessionProvider::StopAllSounds() { tk::StopAllSounds(); }

// The audio layer mixes on its own thread; what waits for the main thread
// is its notices.
void SessionProvider::UpdateAudio() { PumpAudio(); }

void SessionProvider::RestoreMusic(const std::vector<MusicMemoryEntry>& music) { tk::RestoreMusic(music, 0); }

}  // namespace tk
