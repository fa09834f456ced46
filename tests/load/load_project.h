#pragma once

// A small game made by the writers, for the tests of the load order: every
// kind of resource file, gaps and cycles where the loaders must stop or
// break them, interfaces to read, skip and drop, and maps that are only
// named. The files can be held as a data package or as a project folder.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/types.h"
#include "engine/hooks/host_port.h"
#include "engine/io/data_package.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/resource_records.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace tk::testing {

// An identifier that is not one of the built-in ones (16 equal bytes).
UniqueId TestId(uint8_t value);

inline const UniqueId MissingSoundId = TestId(0xEE);
inline const UniqueId TownId = TestId(0x70);
inline const UniqueId CaveId = TestId(0x71);
inline const UniqueId MenuId = TestId(0x60);
inline const UniqueId TestMenuId = TestId(0x61);

// Templates: 0 a root, 1 its child; 2 and 3 each other's parent; 4, 5, 6 a
// cycle of three; 7 its own parent.
inline constexpr int32_t ProjectTemplateCount = 8;

struct ProjectFile {
    QString name;
    Bytes bytes;
};

// The files of the game, in the order a package stores them: items 0, 1
// and 3 (a gap); body sprite sets 0 and 1, shirt set 0 and no other
// category; Menu.qui (two doors to Town), test~Menu.qui, the corrupt
// Broken.qui; Town.qmp and Cave.qmp, never loaded by the load order. Item 0
// names sound 0 and item 1 as its ammunition; item 1 names a sound that does
// not exist. The global lists are left empty.
std::vector<ProjectFile> BuildTestProject();

// The interface file's bytes of an empty interface (or map) with this name.
Bytes InterfaceFile(const QString& name, const UniqueId& id, bool isInterface, int32_t designWidth = 0);

// A picture of one byte.
Graphic Picture(uint8_t mark);

// The least records their writers and readers take.
Font ValidFont();
Effect ValidEffect();

// Empties the game's data (GameDataGlobals): every list the loaders fill.
void ClearGameData();

// Writes the files into a folder, and packs them into a package file.
void WriteProjectFolder(const std::vector<ProjectFile>& files, const QString& folder);
void WriteProjectPackage(const std::vector<ProjectFile>& files, const QString& folder, const QString& package);

// What the loaders tell the session, the script runner and the window system.
class LoadRecorder : public NullSessionPort, public NullScriptPort, public NullWorldPort {
public:
    struct Progress {
        QString text;
        double step;
    };
    void ShowLoadingProgress(const QString& text, double step) override { progress.push_back({text, step}); }
    void RunMapScript(int32_t mapIndex, int32_t scriptIndex) override {
        scripts.push_back({mapIndex, scriptIndex});
    }
    void RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) override {
        collisions.push_back({mapIndex, actorIndex});
    }
    void WriteLog(const QString& text) override { log.push_back(text); }
    // Fails the preparation of the map of this name, as a renderer may,
    // after a map was appended during its read (as its doors' placeholders
    // are).
    void PrepareMap(int32_t mapIndex, bool) override {
        if (failPreparing.isEmpty() || Maps[mapIndex].Name != failPreparing) return;
        Maps[Maps.Append()].Name = QStringLiteral("placeholder of ") + failPreparing;
        Fail(QStringLiteral("Out of video memory."));
    }

    std::vector<Progress> progress;
    std::vector<std::pair<int32_t, int32_t>> scripts;
    std::vector<std::pair<int32_t, int32_t>> collisions;
    QStringList log;
    QString failPreparing;
};

// A host whose yield records the phase it met and can ask to quit.
class YieldingHooks : public NullHost {
public:
    void PumpEvents() override {
        phases.push_back(LoopPhase);
        if (quitAt > 0 && int32_t(phases.size()) >= quitAt) QuitRequest = true;
    }
    // The yield from which on a quit is asked (1 the first); 0 never.
    int32_t quitAt = 0;
    QStringList phases;
};

}  // namespace tk::testing
