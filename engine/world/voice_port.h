#pragma once

// What the world asks of the session's speech voice: whether the user has
// voice on, and speaking a text. The null form: voice off, silent.

#include <QString>

#include <cstdint>

namespace tk {

// The flags of Speak that cut off what is spoken and speak without waiting.
inline constexpr int32_t VoiceSpeakAtOnce = 3;

class VoicePort {
public:
    virtual ~VoicePort() = default;

    // The user's voice setting is on.
    virtual bool VoiceEnabled() { return false; }
    // Speaks the text with the voice's flags.
    virtual void Speak(const QString& /*text*/, int32_t /*flags*/) {}
};

// The port in force; never null.
VoicePort& Voice();
// Puts the port in force (null: the null form). The caller keeps it alive
// while it is installed.
void InstallVoicePort(VoicePort* port);

}  // namespace tk
