/*
 * Defines the two special identifier values at namespace scope.
 */
#include "engine/base/types.h"

namespace tk {

UniqueId UniqueIdNone{};
UniqueId UniqueIdAny{};

}  // namespace tk
