#include "engine/session/loading_progress.h"

namespace tk {

bool IsLoadingFrame = false;

}  // namespace tk
