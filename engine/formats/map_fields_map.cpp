// Each description compiled once for each of the engine's walkers.

#include "engine/formats/map_fields_sections.h"

namespace tk {

TK_DESCRIBE_FOR_EVERY_WALKER(DescribeMapHeader, GameMap);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeMapBody, GameMap);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeMapObjects, GameMap);

}  // namespace tk
