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
QString LoopPhase;
int32_t TestMode = 0;
QString TestName;
int32_t FrameElapsed = 0;

}  // namespace tk
