#pragma once

// The stored fields of maps, interfaces and their objects, described once
// (see fields.h) and walked by the map file's writer and reader and by
// tk-dump.

#include "engine/formats/fields.h"
#include "engine/model/game_map.h"

namespace tk {

// The form decides: a saved game adds the actor's run-time state.
template <typename Io>
void DescribeActor(Io& io, Rec<Io, Actor>& actor);

template <typename Io>
void DescribeEffectInstances(Io& io, const char* name, Rec<Io, std::vector<EffectInstance>>& instances);

template <typename Io>
void DescribeLight(Io& io, Rec<Io, Light>& light);

// Each description is compiled once for each walker.
#define TK_DESCRIBE_FOR_EVERY_WALKER(Describe, Record)          \
    template void Describe<FieldWriter>(FieldWriter&, const Record&); \
    template void Describe<FieldReader>(FieldReader&, Record&);       \
    template void Describe<FieldPrinter>(FieldPrinter&, const Record&)

}  // namespace tk
