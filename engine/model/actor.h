#pragma once

// One character, vehicle, turret or dynamic object: the actors of a map, the
// party members (actors of the global map) and the two actor records of every
// actor template. The member defaults are the default actor's values.

#include "engine/base/geometry_records.h"
#include "engine/language/script_records.h"
#include "engine/model/interface_field.h"
#include "engine/model/map_objects.h"
#include "engine/model/map_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// The twelve sprite parts, each from the sprite category of the same number.
// Arms follow the body and sleeves the shirt, so those two are not stored.
enum SpritePart : int {
    PartBody = 0,
    PartFace = 1,
    PartHair = 2,
    PartMask = 3,
    PartHat = 4,
    PartShoes = 5,
    PartPants = 6,
    PartBelt = 7,
    PartShirt = 8,
    PartArms = 9,
    PartSleeves = 10,
    PartAccessory = 11,
    SpritePartCount = 12,
};

inline constexpr std::array<int32_t, SpritePartCount> DefaultSpritePartColors = {
    int32_t(0xFFFFD060u), int32_t(0xFFFFD060u), int32_t(0xFF8C4800u), int32_t(0xFFFFFFFFu),
    int32_t(0xFFFFFFFFu), int32_t(0xFFFFFFFFu), int32_t(0xFF2222FFu), int32_t(0xFFFFFFFFu),
    int32_t(0xFFFF2222u), int32_t(0xFFFFD060u), int32_t(0xFFFF2222u), int32_t(0xFFFFFFFFu),
};

// The default actor's appearance: one instance with no effect that loops and
// turns with the actor.
inline std::vector<EffectInstance> DefaultActorEffects() {
    EffectInstance instance;
    instance.Looping = 1;
    instance.IsActorGraphic = 1;
    return {instance};
}

// RunFlags bit: the actor was put somewhere this frame, so its pick-ups and
// zones are looked at.
inline constexpr int32_t ActorMoved = 1;

struct Actor {
    QString Name;  // its first word gives the kind: "Character ", "Vehicle ", "Turret "
    QString Title;
    float X = 0, Y = 0, Z = 0;
    int32_t SourceVersion = 0;  // run time: the version of the file it was read from
    float ScaleX = 1, ScaleY = 1, ScaleZ = 1;
    int32_t TemplateIndex = -1;
    UniqueId TemplateId;
    float VelocityX = 0, VelocityY = 0;
    float VelocityZ = 0;
    float Velocity = 0;
    float StrafeVelocity = 0;
    float Floor = 0;            // run time
    float DirectionAngleY = 0;  // run time
    float Direction = 0;        // radians, 0 east, pi/2 south
    int32_t AliveTime = 0;
    int32_t DyingTime = 0;
    int32_t TimeSinceHurt = -1;
    int32_t PoseTime = 0;
    // Run time, the clocks of the character system: the walking clock, the
    // time left of the hurt pose and of the current use (ms), and the
    // equipment area of that use (-1 none).
    int32_t WalkTime = 0;
    int32_t HurtPoseTime = 0;
    int32_t UseTimer = 0;
    int32_t UseArea = -1;
    uint8_t ActivityFlag = 0;
    uint8_t ManualControl = 0;
    uint8_t AutomaticControl = 0;
    uint8_t FlashRepeat = 0;
    uint8_t InMap = 0;
    uint8_t CrossingMapEdge = 0;
    uint8_t InCamera = 0;
    uint8_t CrossingCameraEdge = 0;
    uint8_t CursorIgnoreObstructions = 0;
    uint8_t FlipHorizontal = 0;
    uint8_t FlipVertical = 0;
    uint8_t DisableLighting = 0;
    uint8_t Shadow = 1;
    // -1 none, -2 unresolved, -3 the template's.
    std::array<int32_t, SpritePartCount> SpritePartIndex = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<UniqueId, SpritePartCount> SpritePartId{};
    std::array<int32_t, SpritePartCount> SpritePartColor = DefaultSpritePartColors;
    int32_t Specular = 0;
    int32_t ShadowColor = 0x22000000;
    int32_t ShadowSpecular = 0;
    float Gas = 0;
    float MaxGas = 0;
    float Speed = 0.2f;
    float ReverseSpeed = -0.15f;
    float Acceleration = 0;
    float TurnSpeed = 0;
    float RiseSpeed = 0;
    float FallSpeed = 0;
    int32_t Exits = 15;
    int32_t VehicleType = 65;
    int32_t VisualDistance = 640;
    float FieldOfView = 0.7853982f;
    float TurningRange = 6.2831855f;
    float TurningRangeMin = 0, TurningRangeMax = 0;
    int32_t LifeState = 0;
    int32_t RunFlags = 0;  // bit 0 ActorMoved
    uint8_t NonExistent = 0;
    uint8_t NoDraw = 0;
    uint8_t NoRect = 0;
    uint8_t Block = 1;
    uint8_t CanMove = 1;
    std::vector<EffectInstance> AttachedEffects;  // attached by scripts
    std::vector<EffectInstance> Effects = DefaultActorEffects();
    int32_t FlashColor = 0;
    int32_t FlashCount = 0;
    int32_t FlashTime = 0;
    int32_t FlashPeriod = 0;  // ms, the whole flash; 0 none
    int32_t PoseSymbol = 0;
    int32_t PoseDuration = 0;
    bool PosePlaying = false;  // run time: a script's pose is playing
    int32_t InVehicle = -1;
    // Run time: -1 while the actor asks its remote charges to go off.
    int16_t EquipmentDetonate = 0;
    int32_t InTurret = -1;
    int32_t SpawnPointIndex = -1;
    int32_t RemovalRequest = -1;
    int32_t PlayerIndex = -1;
    int32_t PartySlot = -1;
    int32_t AutoMoveStyle = 0;
    CollisionBox RegionBox;
    int32_t FollowActor = -1;
    int32_t TouchingActor = 0;
    int32_t StepParameter = 0;
    float MoveTimer = 0;
    // Run time: the distance left of an automatic step; while above 0 the
    // step owns the collision box.
    float StepRemaining = 0;
    // Run time: the actor an automatic step is taken with, -1 none.
    int32_t StepPartner = -1;

    // Automatic movement: run time, the wait left before the next movement
    // code is taken (ms) and the direction of the step under way (0 west,
    // clockwise).
    int32_t WaitTime = 0;
    int32_t StepDirection = 0;
    std::vector<int32_t> Path;
    std::vector<int32_t> Route;
    int32_t RoutePosition = 0;
    int16_t MovementX = 0, MovementY = 0, MovementZ = 0;  // run time
    int16_t Accelerating = 0;
    int16_t Turning = 0;
    int16_t Strafing = 0;
    int16_t Rising = 0;
    std::vector<Push> Supports;
    std::vector<InventoryEntry> Inventory;
    std::vector<EquipmentSlot> Equipment;  // one per equipment area
    std::vector<StatisticValue> StatisticValues = {StatisticValue{10, 10}};  // one per statistic
    int32_t Experience = 0;
    int64_t Money = 0;  // currency, x 10,000
    int32_t Points = 0;
    int32_t ActionIconIndex = -3;
    UniqueId ActionIconId;
    int32_t DeadActionIconIndex = -3;
    UniqueId DeadActionIconId;
    int16_t ActionRequest = 0;  // run time
    int32_t KeyItemIndex = -1;
    UniqueId KeyItemId;
    int32_t Child = -1;
    double AnimationRate = 0, AnimationPhase = 0;  // run time
    int32_t HopTime = 0;                           // run time: the floating number's rise
    float HopVelocity = 0, HopHeight = 0;
    int32_t PopupValue = 0;                        // run time: the floating number shown
    MapReference Interface = {-3, QStringLiteral("*"), {}};
    int32_t InterfaceState = 0;                      // run time
    std::vector<InterfaceField> InterfaceFields;     // run time
    std::vector<SpawnPoint> InterfaceSpawnPoints;    // run time
    int32_t TeamIndex = 1;
    UniqueId TeamId;
    int32_t AIFlags = 0;
    int32_t AIState = 0;
    int32_t AISub = 0;  // run time: the movement code the AI moves by
    int32_t AITimer = 0;
    int32_t NavCellX = 0, NavCellY = 0;
    float NavDirection = 0;
    float WeaponInterval = 1;
    int32_t AIFocusActor = -1;
    std::vector<EventScript> LegacyScripts;  // only while an old file is read
    std::vector<EventTrigger> Triggers;
    std::vector<ObjectVariable> Variables;
    CollisionBox BodyBox;      // run time
    CollisionShape BodyShape;  // run time
    std::vector<int32_t> Zones;
    int32_t LastTouchedActor = -1;
    // Run time, the character system's later steps: the boxes in front of
    // the actor that an action request reaches (ReachBox only while
    // ReachOverObstacle is set), and set once the actor fell below the
    // lowest level with no ground under it: it stays there, no longer
    // falling, until a script puts it back on the map.
    CollisionBox ActionBox;
    CollisionBox ReachBox;
    int16_t ReachOverObstacle = 0;
    uint8_t FallenOut = 0;

    // Character system (item clocks): run time, the ms since the actor last
    // moved; the movement steps set it to 0.
    int32_t IdleTime = 0;
};

}  // namespace tk
