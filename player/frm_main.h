#pragma once

// The play window: one play session per call of start, from the run log
// opened to the teardown, on SDL2; the game loop is the only loop while it
// runs.

#include <QString>

#include <functional>

struct SDL_Window;
union SDL_Event;

namespace tk {

// What a program adds to the player's session at three of its steps; an
// empty step does nothing.
struct SessionSteps {
    // The device is up and the window shown; the game is loaded next.
    std::function<void()> shown;
    // The game has started; its loop runs next.
    std::function<void()> beforeLoop;
    // The game's data is released, at the end of every session whose device
    // came up.
    std::function<void()> dataReleased;
};

class frmMain {
public:
    frmMain();
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Runs one session: an empty save file starts a new game, anything else
    // is the path of a saved game (emptied once tried). Returns when the
    // session is over.
    void start(QString& saveFile);

    // Whether the last start loaded its game and ran the game loop to its
    // end without an error raised.
    bool Played() const { return played_; }

    // Run when the window is unloaded at the end of a session: the start
    // menu shows itself again.
    std::function<void()> unloaded;
    SessionSteps steps;

    // The SDL window while it is loaded (during start), else null.
    SDL_Window* Window() const { return window_; }
    // Makes the window (hidden, with its caption and icon) when it is not
    // loaded yet; false with SDL's reason in the run log when it cannot.
    bool Load();
    // Destroys the window; its Unload event runs.
    void Unload();

    // The window's events as the host pumps them: its close box, its
    // activation, and text typed into the active message box.
    void HandleEvent(const SDL_Event& event);
    // One typed character (8 is backspace) for the built-in message box
    // whose number is MenuState, when it takes text.
    void KeyPress(int code);

private:
    bool IsMine(const SDL_Event& event) const;

    SDL_Window* window_ = nullptr;
    bool played_ = false;
};

}  // namespace tk
