#pragma once

// The player's host port: message boxes (SDL's over the game window while it
// exists, Qt's over the start menu otherwise) and pumping Qt's and SDL's
// events on the one thread; every other hook keeps the null host's answer,
// which is the player's.

#include "engine/hooks/host_port.h"

#include <QString>

#include <functional>

struct SDL_Window;

namespace tk {

class frmMain;
class SdlMedia;

// The title of a box raised with an empty caption.
inline const QString PlayerTitle = QStringLiteral("Pellmor");

// One message box to show: parent is the game window, or null over the
// start menu.
struct PlayerMessageBox {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    SDL_Window* parent = nullptr;
};

class PlayerHost : public NullHost {
public:
    PlayerHost();

    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool IsDisplayWindowed() override;
    // Qt's pending events, then every SDL event, each handed to the input
    // layer, the media platform and the game window.
    void PumpEvents() override;

    // The game window while a session runs; null when it is unloaded.
    void SetGameWindow(frmMain* window) { gameWindow_ = window; }
    frmMain* GameWindow() const { return gameWindow_; }
    void SetMedia(SdlMedia* media) { media_ = media; }

    // Shows a box and returns when it is closed; a test puts a recorder here,
    // since a modal box would wait for a user.
    std::function<void(const PlayerMessageBox&)> display;

private:
    frmMain* gameWindow_ = nullptr;
    SdlMedia* media_ = nullptr;
};

// The real display: SDL_ShowSimpleMessageBox over the parent, QMessageBox
// without one.
void ShowPlayerMessageBox(const PlayerMessageBox& box);

// The box as one entry of standard error: the program, the caption and the
// text, each line break of the text a new line.
void PrintPlayerMessageBox(const char* program, const PlayerMessageBox& box);

}  // namespace tk
