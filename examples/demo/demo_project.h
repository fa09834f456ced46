#pragma once

// The demo game built by the engine's own writers: every file of its project
// folder made in memory, then written out, and the game's data package
// packed from that folder. Two builds give the same bytes.
//
// Under the output folder:
//   project/Brightwater/   the project folder: INTRO.qst, the resource
//                          files, the maps and interfaces, SCRIPTTEST.qsc,
//                          DATA.INI, icon.ico, s0.bmp and s1.bmp (what the
//                          test-play engine and tk-dump read)
//   game/Brightwater/      the game as the player finds it: DATA.qRC and
//                          icon.ico

#include "engine/base/types.h"

#include <QString>

#include <vector>

namespace tk::demo {

// One file of the project folder and the group it belongs to.
struct DemoFile {
    QString group;
    QString name;
    Bytes bytes;
};

// The groups, in the order the files come.
inline const QString GameStateGroup = QStringLiteral("game state");
inline const QString ResourceGroup = QStringLiteral("resource sets");
inline const QString MapGroup = QStringLiteral("maps and interfaces");
inline const QString TestGroup = QStringLiteral("test script");
inline const QString MenuGroup = QStringLiteral("start menu, icon and system pictures");

// Every file of the project folder, in memory. The writers work on the
// game-data globals: they are reset before and after (GameDataGlobals), and
// the playing flag is put back as it was. Raises tk::Error when a script does
// not compile or a record cannot be written.
std::vector<DemoFile> BuildDemoFiles();

struct DemoPaths {
    QString projectFolder;  // <out>/project/<game>
    QString gameFolder;     // <out>/game/<game>
    QString package;        // gameFolder/DATA.qRC
    QString icon;           // gameFolder/icon.ico
};
DemoPaths DemoPathsUnder(const QString& outputFolder);

struct DemoProject {
    DemoPaths paths;
    std::vector<DemoFile> files;
};

// Builds the files, writes each into the project folder through a temporary
// file renamed over the old one, removes any other file left there by an
// earlier build, packs the package from the folder and puts the icon beside
// it. Raises tk::Error on any failure.
DemoProject BuildDemoProject(const QString& outputFolder);

}  // namespace tk::demo
