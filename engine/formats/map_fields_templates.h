#pragma once

// Every description of map_fields.h with its definition, for a walker of
// its own (the engine's three are compiled in map_fields*.cpp).

#include "engine/formats/map_fields_actor.h"
#include "engine/formats/map_fields_objects.h"
#include "engine/formats/map_fields_sections.h"
