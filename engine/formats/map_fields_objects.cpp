// Each description compiled once for each of the engine's walkers.

#include "engine/formats/map_fields_objects.h"
#include "engine/formats/map_read_context.h"
#include "engine/formats/room_writer.h"

namespace tk {

TK_DESCRIBE_IN_ROOM(DescribeDoor, Door);
TK_DESCRIBE_IN_ROOM(DescribeZone, Zone);
TK_DESCRIBE_IN_ROOM(DescribeBlockingBox, BlockingBox);
TK_DESCRIBE_IN_ROOM(DescribePickUp, PickUp);
TK_DESCRIBE_IN_ROOM(DescribeSpeaker, Speaker);
TK_DESCRIBE_IN_ROOM(DescribeBullet, Bullet);
TK_DESCRIBE_IN_ROOM(DescribeSpawnPoint, SpawnPoint);
TK_DESCRIBE_IN_ROOM(DescribeField, InterfaceField);

}  // namespace tk
