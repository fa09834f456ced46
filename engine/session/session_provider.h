#pragma once

// The session's half of the ports: the run log and the error log, the
// audio back-end and the music list for saving and loading a game.

#include "engine/load/session_port.h"

namespace tk {

class SessionProvider final : public SessionPort {
public:
    void WriteLog(const QString& text) override;
    // A failure to write ERROR.LOG goes to the run log instead: reporting an
    // error never raises one.
    void ReportError(const QString& text) override;
    void StopAllSounds() override;
    void UpdateAudio() override;
    void RestoreMusic(const std::vector<MusicMemoryEntry>& music) override;
};

}  // namespace tk
