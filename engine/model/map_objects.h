#pragma once

// The objects a map holds besides its actors, interface fields and bullets:
// doors, zones, blocking boxes, pick-ups, lights, speakers and spawn points,
// with the writers of their stored forms.

#include "engine/base/geometry_records.h"
#include "engine/language/script_records.h"
#include "engine/model/map_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

struct Door {
    QString Name;
    QString Title;
    float X = 0, Y = 0, Z = 0;
    int32_t DoorSetIndex = -1;
    UniqueId DoorSetId;
    uint8_t TileX = 0, TileY = 0;  // column 0-7, row 0-3 of the door-set picture
    uint8_t FlipHorizontal = 0, FlipVertical = 0;
    uint8_t DisableLighting = 0;
    int32_t Color = 0;
    int32_t Specular = 0;
    uint8_t Shadow = 0;
    int32_t ShadowColor = 0;
    int32_t ShadowSpecular = 0;
    uint8_t OpenStyle = 0;  // 0 cannot open
    float OpenAmount = 0;   // -1..1
    uint8_t NoDraw = 0;
    uint8_t NoRect = 0;
    float OpenAmountAtLoad = 0;  // run time
    int32_t OpenedBy = -1;       // run time
    // 0 went to open, 1 started opening, 2 finished opening; 3-9 stored only.
    std::array<EventScript, 10> Scripts;
    QString RequiredCode;
    int32_t KeyItemIndex = -1;
    UniqueId KeyItemId;
    int32_t AutoCloseTimer = 0;
    int32_t AutoCloseTime = 0;  // ms; 0 never closes by itself
    MapReference Destination;
    int32_t DestinationX = 0, DestinationY = 0, DestinationZ = 0;
    float OpenTarget = 0;
    CollisionBox Box;  // run time
};

struct Zone {
    QString Name;
    QString Title;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0, Floor = 0, Ceiling = 0;
    uint8_t NoRect = 0;
    uint8_t Block = 0;
    std::vector<EventScript> LegacyScripts;  // only while an old file is read
    std::vector<EventTrigger> Triggers;
    MapReference Destination;
    int32_t DestinationX = 0, DestinationY = 0, DestinationZ = 0;
    // Per actor template, in the order of ActorTemplates: 1 its actors pass.
    std::vector<uint8_t> TemplatePasses;
};

using BlockingBox = CollisionBox;

struct PickUp {
    float X = 0, Y = 0, Z = 0;
    uint8_t Flag = 0;  // no-collision flag
    uint8_t NoDraw = 0;
    uint8_t FlipVertical = 0, FlipHorizontal = 0;
    uint8_t DisableLighting = 0;
    int32_t Color = 0;
    int32_t Specular = 0;
    uint8_t Shadow = 0;
    int32_t ShadowColor = 0;
    int32_t ShadowSpecular = 0;
    int32_t ReturnTime = 0;
    int32_t ReturnTimer = 0;  // below 1 the pick-up can be taken
    // 0 the item and its count; 1 that item's ammunition item and its count.
    std::array<InventoryEntry, 2> Rewards;
    int64_t Money = 0;  // currency, x 10,000
    int32_t Experience = 0;
    int32_t Points = 0;
    int32_t EffectIndex = -1;  // the treasure-chest effect
    UniqueId EffectId;
    std::vector<EffectLayerState> EffectPlayback;  // run time
    int32_t EffectTime = 0;
    CollisionBox Box;  // run time
};

struct Light {
    QString Name;
    QString Title;
    float X = 0, Y = 0, Z = 0;
    int32_t Radius = 0;
    float StartAngle = 0, EndAngle = 0;
    uint8_t On = 0;
    uint8_t Red = 0, Green = 0, Blue = 0;
    std::array<uint8_t, 128> Amplitudes{};
    float AppliedAmplitude = 1;  // run time
    float Amplitude = 1;         // run time
    int32_t TimeSpan = 0;
    int32_t Time = 0;  // run time
    float Sharpness = 0;
    uint8_t Dark = 0;
    std::array<float, 2> LightingCache{};  // run time
    float FalloffFactor = 0;               // run time
};

struct Speaker {
    QString Name;
    QString Title;
    float X = 0, Y = 0, Z = 0;
    uint8_t On = 0;
    int32_t Radius = 0;
    float StartAngle = 0, EndAngle = 0;
    int32_t SoundIndex = -1;
    UniqueId SoundId;
    uint32_t Channel = 0;  // run time: the playing channel, 0 none
    std::array<uint8_t, 128> Amplitudes{};
    float Volume = 1;  // run time
    int32_t TimeSpan = 0;
    int32_t Time = 0;  // run time
    float Sharpness = 0;
};

struct SpawnPoint {
    QString Name;
    QString Title;
    float X = 0, Y = 0, Z = 0;
    uint8_t Paused = 0;
    int32_t InitialDelay = 0;
    int32_t Interval = 0;
    int32_t TickLimit = 0;  // 0 no limit
    int32_t PlayerDistance = 0;
    int32_t MaxSimultaneous = 0;
    // 0 initial tick, 1 every tick, 2 final tick, 3 killed all spawned.
    std::array<EventScript, 4> Scripts;
    int32_t TickCount = 0;
    int32_t KilledCount = 0;
    int32_t SpawnActor = -1;
    int32_t Elapsed = 0;
};

}  // namespace tk
