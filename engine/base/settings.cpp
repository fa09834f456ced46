#include "engine/base/settings.h"

namespace tk {

HostProgram CurrentHost = HostProgram::Editor;
bool PlayingFlag = false;
bool WorldFrozen = false;
bool QuitRequest = false;
QString GameFolder;
QString GameName;
QString UserFolder;
QString GameUserFolder;
int32_t FrameElapsed = 0;

}  // namespace tk
