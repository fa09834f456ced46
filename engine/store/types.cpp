/*
 * Defines the two shared ids, both zeroed until UniqueIdAny is filled.
 */
#include "engine/store/types.h"

namespace tk {

UniqueId UniqueIdNone{};
UniqueId UniqueIdAny{};

}  // namespace tk
