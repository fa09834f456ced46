// Each description compiled once for each of the engine's walkers.

#include "engine/formats/map_fields_objects.h"
#include "engine/formats/map_read_context.h"

namespace tk {

TK_DESCRIBE_FOR_EVERY_WALKER(DescribeDoor, Door);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeZone, Zone);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeBlockingBox, BlockingBox);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribePickUp, PickUp);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeSpeaker, Speaker);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeBullet, Bullet);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeSpawnPoint, SpawnPoint);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeField, InterfaceField);

}  // namespace tk
