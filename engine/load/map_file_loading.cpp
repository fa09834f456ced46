#include "engine/load/map_file_loading.h"

#include "engine/base/error.h"
#include "engine/base/types.h"
#include "engine/load/map_loading.h"
#include "engine/io/game_files.h"
#include "engine/io/project_files.h"
#include "engine/load/map_name_index.h"
#include "engine/model/game_map.h"

#include <optional>

namespace tk {

namespace {

// Scripts name maps by text: only a plain name of a file among the game's
// own may reach the file source, never a path, a drive or a stream.
bool IsSafeMapName(const QString& name) {
    return IsPlainFileName(name) && !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char(':'));
}

}  // namespace

void LoadMapFile(const QString& requested, bool interface, int32_t index, bool showProgress) {
    // A copy: the caller's text may lie in a record that reading moves.
    const QString name = requested;
    const QString fileName = name + (interface ? QStringLiteral(".qui") : QStringLiteral(".qmp"));
    std::optional<Bytes> bytes;
    if (IsSafeMapName(name)) bytes = GameFiles().ReadFile(fileName, GameFileSource::WholeFile);
    if (!bytes) {
        Fail((interface ? QStringLiteral("Interface") : QStringLiteral("Map")) + QStringLiteral(" file \"") + fileName +
             QStringLiteral("\" cannot be found."));
    }
    const bool append = index < 0;
    const int32_t formerUpperBound = Maps.UpperBound();
    ReadMap(std::move(*bytes), name, append ? -1 : index, showProgress);
    // The record read is the one appended first: reading it may append
    // placeholders for the maps it refers to after it. A file of another
    // version is declined without a record.
    const int32_t read = append ? formerUpperBound + 1 : index;
    if (append && Maps.UpperBound() <= formerUpperBound) return;
    if (Maps.Contains(read)) {
        Maps[read].IsInterface = interface;
        RefreshMapIndex(read);
    }
}

}  // namespace tk
