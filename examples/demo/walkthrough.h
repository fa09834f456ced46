#pragma once

// A scripted walk-through of a game in the player's own windows: the start
// menu's buttons start each session, synthetic key frames reach the game as
// SDL key events, and after every frame of the game loop a condition on the
// world says whether the step is done. Each step reports one line; a step
// whose condition does not hold within its frames reports what it waited
// for and ends the walk.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {
struct StartMenuRun;
}

namespace tk::demo {

// The keys (their DirectInput codes) held down during one frame.
using KeyFrame = std::vector<uint8_t>;

enum class StepAction {
    // Key frames in the running game.
    Play,
    // The start menu's first button: a new game.
    NewGame,
    // The start menu's Load Game, then the button of the slot.
    LoadGame,
    // The game window's close box: the session ends as the loop sees it.
    CloseBox,
};

struct WalkStep {
    // What the step does, as its line names it.
    QString name;
    StepAction action = StepAction::Play;
    // LoadGame: the save slot whose button is pressed.
    int32_t slot = 0;
    // Played one a frame from the step's first frame of the game loop.
    std::vector<KeyFrame> keys;
    // Held after the key frames until the condition holds.
    KeyFrame hold;
    // The key frames played again and again until the condition holds: a
    // key tapped until the game takes it (a box that waits to be read).
    bool repeat = false;
    // Checked after each frame once the key frames are played; CloseBox
    // steps need none: the end of the session is theirs.
    std::function<bool()> condition;
    // The condition in words, for the line of a step that timed out.
    QString waitsFor;
    // Frames of the game loop the step may take.
    int32_t frameLimit = 600;
    // What the world shows once the condition holds; empty says nothing.
    std::function<QString()> outcome;
};

struct WalkOptions {
    // The game time of one frame: the tick counter stands still while the
    // loop runs and moves on by this much each frame, so that a walk does
    // the same whatever the machine's speed. A walking step may overshoot
    // its mark by one frame's way.
    int32_t frameMilliseconds = 60;
    // Each line as it is reported.
    std::function<void(const QString&)> print;
};

struct WalkResult {
    bool passed = false;
    std::vector<QString> lines;
};

// Runs the steps from the start menu shown now (run.menu); the first step
// starts a session, a CloseBox step ends it. Message boxes the host shows
// meanwhile are reported and fail the walk.
WalkResult RunWalk(StartMenuRun& run, const std::vector<WalkStep>& steps, const WalkOptions& options = {});

// Deletes the start menu's and the load-game dialog's windows, shown or
// waiting for their deletion, so that none outlives the run it refers to.
void DeleteMenuWindows();

// The demo's walk, from the start menu: a new game past its title screen,
// the villager asked twice (one choice, then the other, each reply read),
// the door opened onto the house, the pick-up walked onto, the game saved
// from its menu and the window closed; then the saved game loaded from the
// start menu, standing where it was saved with the item.
std::vector<WalkStep> DemoWalk();

// Press and release: the key down for one frame, then a frame without it.
std::vector<KeyFrame> Tap(uint8_t key);

// What the walk's conditions look at, for the local player.
// The name of the map the party is on; empty when none.
QString PartyMapName();
// The controlled member's actor's position; false when it has none.
bool PartyPosition(float& x, float& y, float& z);
// How many of the item (by name) the party and its members hold.
int32_t HeldItemCount(const QString& itemName);
// Some line of the on-screen message log holds the text.
bool MessageLogShows(const QString& text);
// The script's message box (box 0) is shown with a text holding this.
bool ScriptBoxShows(const QString& text);

}  // namespace tk::demo
