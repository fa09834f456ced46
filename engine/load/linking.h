#pragma once

// Linking by identifier: records of different files name each other by
// UniqueId; after the resource sets are read (and again after a restart or a
// loaded game) these procedures turn the identifiers into array indices and
// complete the identifiers of references older files stored by index only.

#include "engine/base/types.h"

#include <cstdint>

namespace tk {

// Keeps the identifier look-ups of one linking pass: a list searched often
// while a pass is open gets an identifier-to-index table, built once. Every
// linking procedure opens one of its own; a caller that links many records
// in a row (every item, every sprite set) opens one around the whole loop so
// that the tables serve all of it. Passes nest; the tables go when the
// outermost one ends. No record's identifier may change while one is open.
class LinkingPass {
public:
    LinkingPass();
    ~LinkingPass();
    LinkingPass(const LinkingPass&) = delete;
    LinkingPass& operator=(const LinkingPass&) = delete;
};

// The first record, from index 0 up, whose identifier equals id; -1 for the
// none identifier and -2 otherwise when there is none.
int32_t FindInputSetById(const UniqueId& id);
int32_t FindActorTemplateById(const UniqueId& id);

// The input-set and team references of GameSettings.
void LinkDefaultInputSets();
void LinkDefaultTeam();

// One record each.
void LinkItem(int32_t itemIndex);
void LinkTileSet(int32_t tileSetType, int32_t index);
void LinkSpriteSet(int32_t category, int32_t index);
void LinkPlayerItems(int32_t playerIndex);
void LinkActorTemplate(int32_t templateIndex);

}  // namespace tk
