#pragma once

// A destination map for the door and zone dialogs' Location button: a small
// map file "Cave.qmp" (display name "Dark Cave") written into the folder.

#include "engine/formats/map_file.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"

#include <QDir>
#include <QFile>

namespace tk::test {

inline bool WriteCaveMap(const QDir& folder) {
    const EditorFormScope editor(false);
    GameMap cave;
    cave.DisplayName = QStringLiteral("Dark Cave");
    cave.UpperX = 9, cave.UpperY = 9;
    PrepareMapForSave(cave);
    const Bytes bytes = BuildMapFile(cave);
    QFile file(folder.filePath(QStringLiteral("Cave.qmp")));
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

}  // namespace tk::test
