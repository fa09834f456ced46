#pragma once

// Building the open project into something a player runs: a plain game
// folder (the player under the game's name, its library and the data
// package) or one installer bundle file (the setup program, the marker
// "Qel", then the player files, the package, the icon and the closing
// text, each after its 32-bit little-endian length).

#include "engine/base/types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// The folder that holds the player and the setup program: the editor
// program's parent folder. Tests point it at a fixture; empty puts the
// default back.
QString EngineFolder();
void SetEngineFolder(const QString& folder);

// The setup program that heads every bundle, in the engine folder.
inline const QString SetupProgramName = QStringLiteral("pellmor-setup");

struct BuildFile {
    QString source;  // in the engine folder
    QString target;  // in the game folder
};

// The player program (written under the game's name) and its library.
std::vector<BuildFile> PlayerBuildFiles(const QString& engineFolder, const QString& gameName);

// The window's first output folder: "<desktop>/<game> Setup/".
QString DefaultBuildOutput(const QString& desktop, const QString& gameName);
// The folder the typed text names: outer blanks removed, "." and ".." steps
// and doubled or trailing separators folded.
QString BuildOutputFolder(const QString& typed);
// True when the output is the project folder, followed through symbolic
// links and compared without regard to case.
bool IsProjectFolderItself(const QString& output, const QString& project);

// "<game> Setup".
QString InstallerBundleName(const QString& gameName);
// "[game]" CR LF "title=" and the game's name without its control
// characters, one Windows-1252 byte per character ("?" for one it lacks).
Bytes InstallerClosingText(const QString& gameName);
enum class BuildKind { Installer, PlainFiles };

struct GameBuildRequest {
    QString outputText;
    BuildKind kind = BuildKind::Installer;
    QString projectFolder;
    QString gameName;
    bool hasIcon = false;  // the game icon holds a picture
    QString engineFolder;
    // Writes the project's data package; raises tk::Error when it fails or
    // is cancelled, leaving no package.
    std::function<void()> pack;
};

// The error number of a cancelled build (the user's interruption).
inline constexpr int32_t BuildCancelled = 18;

// Runs the build. A cancel raised by the pack passes through as it is; any
// other failure raises tk::Error whose text is the message of
// the step that failed; the bundle and the package are then gone, and so
// is whatever this build put into the output folder.
void BuildGame(const GameBuildRequest& request);

}  // namespace tk
