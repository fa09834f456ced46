/*
 * Keeps one map linker in force, with a null one whenever none is installed.
 */
#include "engine/formats/map_linking.h"

namespace tk {

namespace {
MapLinker nullLinker;
MapLinker* currentLinker = &nullLinker;
}  // namespace

MapLinker& Linker() { return *currentLinker; }

void SetMapLinker(MapLinker* linker) { currentLinker = linker ? linker : &nullLinker; }

}  // namespace tk
