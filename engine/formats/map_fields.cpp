// Each description compiled once for each of the engine's walkers.

#include "engine/formats/map_fields_actor.h"
#include "engine/formats/room_writer.h"

namespace tk {

template void DescribeEffectInstances<FieldWriter>(FieldWriter&, const char*, const std::vector<EffectInstance>&);
template void DescribeEffectInstances<FieldReader>(FieldReader&, const char*, std::vector<EffectInstance>&);
template void DescribeEffectInstances<FieldPrinter>(FieldPrinter&, const char*, const std::vector<EffectInstance>&);
TK_DESCRIBE_IN_ROOM(DescribeActor, Actor);
TK_DESCRIBE_IN_ROOM(DescribeLight, Light);

}  // namespace tk
