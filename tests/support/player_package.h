#pragma once

// A small game as the player finds it, made by our own writers: a folder
// named after the game holding the data package DATA.qRC and the window icon
// icon.ico. The package holds the start-menu file DATA.INI, the game state
// INTRO.qst (whose start map is the package's one map and whose system
// script 0 quits the game after a short pause), one font, that map and the
// window skin s0.bmp.

#include "engine/base/types.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tk::testing {

// What becomes of INTRO.qst.
enum class PlayerGameState {
    Valid,
    // Cut short: ReadGameState fails on it.
    Broken,
    // No entry of that name in the package.
    Missing,
};

inline const QString PlayerStartMapName = QStringLiteral("Start");
inline const QString PlayerTitleName = QStringLiteral("Title");
inline const QString MenuSettingsSection = QStringLiteral("Main Menu");

// The [Main Menu] keys a game ships with: every caption, some of them "#"
// (Detail, Input, Voice Options and Website hidden), the window shown in a
// 640 x 480 window, resolution and full-screen changes allowed, no voice.
std::vector<std::pair<QString, QString>> DefaultMenuSettings();

struct PlayerPackageOptions {
    // The game folder's name, which becomes the GameName.
    QString gameName = QStringLiteral("TestGame");
    // DATA.INI's [Main Menu] keys, in file order.
    std::vector<std::pair<QString, QString>> menu = DefaultMenuSettings();
    PlayerGameState gameState = PlayerGameState::Valid;
    // How long system script 0 pauses before it quits.
    int32_t quitAfterMilliseconds = 50;
    // The text of system script 0 ("|" breaks lines); empty: the pause and
    // the quit above.
    QString startScript;
    // Further entries packed after the game's own (resource sets, say), in
    // order.
    std::vector<std::pair<QString, Bytes>> extraEntries;
    // Run on the game data just before the game state is written: further
    // records of the state (the controls, say).
    std::function<void()> moreGameState;
    // Every entry is also left as a loose file in the game folder, as a
    // project folder holds it.
    bool looseFiles = false;
    // Not empty: the package also holds the interface Title.qui, the game's
    // default interface, designed at 640 x 480, whose one field "Caption"
    // shows this text in the font, 100 pixels wide and 20 high at (96, 40).
    QString titleText;

    // Sets a [Main Menu] key (added at the end when new); a null value
    // removes it.
    PlayerPackageOptions& Menu(const QString& key, const QString& value);
};

struct PlayerPackage {
    QTemporaryDir root;
    // root/<gameName>, the GameFolder.
    QString folder;
    // folder/DATA.qRC and folder/icon.ico.
    QString package;
    QString icon;
    // The entries as written, by name, in package order.
    std::vector<std::pair<QString, Bytes>> entries;

    // The bytes written for the entry of this name; empty when none.
    const Bytes* Entry(const QString& name) const;
};

// Builds the game in a fresh temporary folder. The writers write the
// editor's form, so the game data (GameDataGlobals) is reset before and
// after, and the playing flag is put back as it was. Raises tk::Error when
// a file cannot be written.
std::unique_ptr<PlayerPackage> BuildPlayerPackage(const PlayerPackageOptions& options = {});

// The small files by bytes: a 16 x 16 icon of one 32-bit image, and a BMP
// of 24 bits per pixel whose pixels are drawn from x, y.
Bytes BuildIconFile();
Bytes BuildBitmapFile(int32_t width, int32_t height, uint32_t (*colour)(int32_t x, int32_t y));

}  // namespace tk::testing
