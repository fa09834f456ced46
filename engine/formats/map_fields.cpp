// Each description compiled once for each of the engine's walkers.

#include "engine/formats/map_fields_actor.h"

namespace tk {

template void DescribeEffectInstances<FieldWriter>(FieldWriter&, const char*, const std::vector<EffectInstance>&);
template void DescribeEffectInstances<FieldReader>(FieldReader&, const char*, std::vector<EffectInstance>&);
template void DescribeEffectInstances<FieldPrinter>(FieldPrinter&, const char*, const std::vector<EffectInstance>&);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeActor, Actor);
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeLight, Light);

}  // namespace tk
