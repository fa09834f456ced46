#pragma once

// The test-play engine's windows: the player's start menu and play window
// with the test engine's differences. The command line names the project
// folder and the test; the start menu reads the project's loose DATA.INI,
// copies old user files instead of moving them, has no web panel in a test
// mode and only Start and Quit working, and in a test mode runs one session
// without ever being shown. The session writes the crash flag the editor
// reads once the engine has ended, and lists the controls when asked to.

#include <QString>

#include <functional>

namespace tk {

struct StartMenuRun;

// Parses the command line and sets TestMode, TestName, TestPositionX, Y
// and Z, GameFolder, GameName and the user folders from it. False with the
// message to show when the line is empty or refused; nothing is set then.
bool ApplyTestCommandLine(const QString& commandLine, QString& error);

// TestShowControls and TestSoundEnabled from [Editor] "Test Game Show
// Controls" and "Test Game Enable Sound" of the editor's settings file
// (SETTINGS.INI in the user's folder), each on unless it reads 0.
void ReadTestOptions();

// One play session in the player's play window, with the crash flag "-1"
// once the window is shown, the control list before the game loop (when
// TestShowControls is on) and "0" once the data is released unless the loop
// failed. Its unloading brings the start menu back (unloaded) only when
// TestMode is 0. True when the game was loaded and its loop ran to its end.
bool RunTestSession(QString& saveFile, const std::function<void()>& unloaded);

// The start menu's run as the test engine has it, for the TestMode set.
void MakeTestStartMenu(StartMenuRun& run);

}  // namespace tk
