// Placeholders until the project loader lands; removed by it.
#include "editor/project/map_entries.h"
#include "editor/project/project_loader.h"
#include "editor/project/project_saving.h"

#include "engine/base/error.h"

namespace tk {

bool SaveMapWithBackup(const QString&) { return false; }
void SaveProjectState() { throw Error{-1, QStringLiteral("not built")}; }
void LoadProject(bool, bool, ProjectLoaderWindow&) {}

void ListMapEntries() {}
void GetMapEntryName(int32_t& kind, QString&, int32_t index, bool) { kind = index; }

}  // namespace tk
