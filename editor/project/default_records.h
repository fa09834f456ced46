#pragma once

// The records every new map, map object, script and resource of the editor
// starts from: one of each kind, built once when the editor starts and kept
// for the whole session. A command that makes a new record copies its
// kind's default.

#include "engine/language/script_records.h"
#include "engine/model/game_map.h"
#include "engine/model/map_objects.h"
#include "engine/model/resource_records.h"

#include <cstdint>

namespace tk {

extern EventScript DefaultScript;
extern GameMap DefaultMap;
extern Door DefaultDoor;
extern Light DefaultLight;
extern Speaker DefaultSpeaker;
extern PickUp DefaultPickUp;
extern SpawnPoint DefaultSpawnPoint;
// A plain zone; its TemplatePasses are kept one per actor template.
extern Zone DefaultZone;
extern TileSet DefaultTileSet;
extern SpriteSet DefaultSpriteSet;
extern DoorSet DefaultDoorSet;
extern TurretSet DefaultTurretSet;
extern Effect DefaultEffect;
extern Item DefaultItem;
extern Sound DefaultSound;
extern Font DefaultFont;
extern InputSet DefaultInputSet;
extern CustomEvent DefaultCustomEvent;
extern ActorTemplate DefaultActorTemplate;
// The script the script editors work on; a copy of DefaultScript at start.
extern EventScript CurrentScript;

// The default records and CurrentScript: blank records until
// BuildDefaultRecords fills them.
struct DefaultRecordGlobals {
    static void Reset();
};

// Fills the default records and CurrentScript, re-dimensions Maps to -1..1
// with the editor's scratch map at 1, turns the three detail switches on and
// sets TextInterval and the map views' zoom to 1. Running it again gives
// the same records.
void BuildDefaultRecords();

// The empty name interned as a symbol: always symbol 0, which records use
// for "no name".
int32_t InternEmptySymbol();

}  // namespace tk
