/*
 * Defines the session layer's global variables and puts them back to their starting values. A
 * single macro list pairs names with initial values and is expanded twice, with TK_DEFINE_GLOBAL
 * and with TK_RESET_GLOBAL, so the two cannot drift apart. ResetAll resets this group first and
 * the render layer's groups after it.
 */
#include "engine/session/globals.h"

#include "engine/base/globals_group.h"
#include "engine/render/globals.h"
#include "engine/session/audio_backend.h"
#include "engine/session/loading_progress.h"
#include "engine/session/loading_screen.h"
#include "engine/session/logs.h"
#include "engine/session/menu_settings.h"
#include "engine/session/menu_state.h"
#include "engine/session/music.h"
#include "engine/session/speech.h"
#include "engine/session/user_settings.h"

namespace tk {

// A global added here gets its definition and its reset together; the second argument stays empty
// where no initial value is spelled out. Notes inside the list must be block comments, because the
// line continuations would draw all the following entries into a // comment.
#define TK_SESSION_GLOBALS(X)                               \
    X(SoundEnabled, true)                                   \
    X(SoundFontFile, QString::fromLatin1(audio::DefaultSoundFont)) \
    X(MusicEnded, false)                                    \
    X(SpeechEnabled, false)                                 \
    X(VoiceIndex, 0)                                        \
    X(VoiceRate, 0)                                         \
    X(VoiceVolume, 100)                                     \
    /* loading_progress.h */                                \
    X(LoadingStatus, )                                      \
    X(LoadingProgress, 0.0)                                 \
    /* menu_state.h */                                      \
    X(ShopState, )                                          \
    X(InnState, )                                           \
    X(ScriptMessageBoxSettings, )                          \
    /* user_settings.h */                                   \
    X(SoundVolume, 100)                                     \
    X(DesignWidth, 800)                                     \
    X(DesignHeight, 600)                                    \
    X(AllowResolutionChange, true)                          \
    X(AllowFullscreenChange, true)                          \
    /* menu_settings.h */                                   \
    X(GameServerAddress, )                                  \
    X(MakerContactAddress, )                                \
    /* logs.h: an install point */                          \
    X(InstalledMessageLogSink, )

TK_SESSION_GLOBALS(TK_DEFINE_GLOBAL)

void SessionGlobals::Reset() {
    // The audio goes first, while SoundEnabled, SoundFontFile and the other settings still hold
    // the values it ran under.
    ReleaseAudio();
    TK_SESSION_GLOBALS(TK_RESET_GLOBAL)
    ResetLoadingProgress();
}

void SessionGlobals::ResetAll() {
    Reset();
    RenderGlobals::ResetAll();
}

}  // namespace tk
