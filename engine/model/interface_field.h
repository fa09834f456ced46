#pragma once

// One element of an interface: text or picture, units, graph, transition,
// window, static effect or camera view, with its fourteen event scripts.

#include "engine/language/script_records.h"
#include "engine/model/map_records.h"
#include "engine/base/variant.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// What a field draws.
enum class FieldKind : uint8_t {
    TextGraphic = 0,
    Units = 1,
    Graph = 2,
    TransitionSingleEffect = 3,
    Window = 4,
    StaticEffect = 5,
    CameraView = 6,
};

// The colour set in use; the colour arrays hold the active colour at 0 and
// the colour of state s at s + 1.
enum class FieldState : uint8_t { Normal = 0, Unselected = 1, Selected = 2, Disabled = 3 };

enum class FieldStyle : uint8_t { Custom = 0, Background = 1, Border = 2, Text = 3, Selector = 4 };

// The event scripts of a field, by the number the script runner is given.
enum FieldScript : int {
    FieldActivated = 0,
    FieldGotHighlight = 1,
    FieldLostHighlight = 2,
    FieldRetrieveValue = 3,
    FieldRetrieveMaximum = 4,
    FieldRetrieveVisibility = 5,
    FieldRetrieveSelectable = 6,
    FieldRetrieveDisabled = 7,
    FieldSpawnCollection = 8,
    FieldRetrieveWidth = 9,
    FieldRetrieveHeight = 10,
    FieldRetrieveEffect = 11,
    FieldRetrieveColor1 = 12,
    FieldRetrieveColor2 = 13,
    FieldScriptCount = 14,
};

// A view's viewport in screen pixels and its depth range.
struct FieldViewport {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0, MaxZ = 1;
};

// One interface action run when a field is activated.
struct FieldAction {
    int32_t ActionKind = 0;       // 1 hide, 2 show, 3 activate
    int32_t InterfaceIndex = -1;  // -2 by InterfaceName, -4 by InterfaceId, unresolved
    QString InterfaceName;
    UniqueId InterfaceId;
};

struct InterfaceField {
    QString Name;
    QString Title;
    float X = 0, Y = 0, Z = 0;
    QString LookupName;  // run time: Name trimmed and lower-cased
    uint8_t DisableLighting = 0;
    int32_t Width = 0, Height = 0;
    int32_t Depth = 0;
    int32_t FittedHeight = 0;  // run time
    int32_t LoadWidth = 0, LoadHeight = 0;
    int32_t LineSpacing = 0;
    uint8_t Shadow = 0;
    uint8_t NoDraw = 0;
    uint8_t NonExistent = 0;
    uint8_t Selectable = 0;
    uint8_t Disabled = 0;
    uint8_t RealTime = 0;
    uint8_t PixelCursor = 0;
    uint8_t CurrentSelectable = 0;
    std::vector<FieldAction> Actions;
    uint8_t InterfacesAfterTriggers = 0;
    uint8_t Style = 0;  // FieldStyle
    std::array<int32_t, 5> Color1{};
    std::array<int32_t, 5> Color2{};
    int32_t Specular = 0;
    std::array<int32_t, 5> ShadowColor{};
    int32_t ShadowSpecular = 0;
    uint8_t State = 0;  // FieldState
    int32_t Associated = -1;
    int32_t Spawner = -1;
    int32_t SpawnedCount = 0;
    int32_t DisplayTime = 0;  // run time
    Variant Value;
    Variant MaxValue;
    uint8_t ValueSetByScript = 0;
    uint8_t Kind = 0;  // FieldKind
    int32_t FontIndex = -1;
    UniqueId FontId;
    std::vector<int16_t> GlyphLines;  // run time; 234 breaks a line
    int32_t LineCount = 0;            // run time
    uint8_t DisplayStyle = 0;
    uint8_t Fractions = 0;
    uint8_t Shape = 0;  // 0 Pie, 1 Bar, 2 Rotating Dial
    float StartAngle = 0, EndAngle = 0;
    int32_t PanFromX = 0, PanFromY = 0, PanFromZ = 0;
    int32_t PanToX = 0, PanToY = 0, PanToZ = 0;
    int32_t PanTime = 0, PanDuration = 0;
    int32_t FadeColor = 0;
    uint8_t FadeState = 0;
    int32_t FadeValue = 0;
    int32_t FadeTime = 0, FadeDuration = 0;
    uint8_t FlashRepeat = 0;
    int32_t FlashColor = 0;
    int32_t FlashCount = 0;
    int32_t FlashTime = 0, FlashPeriod = 0;
    uint8_t ShakeRepeat = 0;
    float ShakeStrength = 0;  // the shake's direction angle
    int32_t ShakeValue1 = 0, ShakeValue2 = 0;
    int32_t ShakeTime = 0, ShakePeriod = 0;
    int32_t CameraMode = 0;  // 0 tilted orthographic, 1 perspective, 2 plain orthographic
    float Tilt = 0.7853982f;
    float Orbit = -1.5707964f;
    float Roll = 0;
    float Distance = 1000;
    uint8_t SideView = 0;
    uint8_t Panning = 0;
    int32_t Player = 0;
    int32_t FocusMap = -1, FocusActor = -1;
    int32_t EffectIndex = -1;
    UniqueId EffectId;
    std::vector<EffectLayerState> EffectPlayback;  // run time
    uint8_t AlignH = 0, AlignV = 0;
    uint8_t Orientation = 0;
    int32_t EdgeFlags = 0;
    int32_t CollectionOffsetX = 0, CollectionOffsetY = 0;
    int32_t CollectionColumns = 1;
    float Rotation = 0;
    std::array<EventScript, FieldScriptCount> Scripts;
    // Run time, the camera of the view's last drawing, for the actors'
    // camera-edge events: -1 once a drawing filled them; the viewport and
    // the world, view and projection matrices (row-major, row vectors).
    int16_t ViewMatricesValid = 0;
    FieldViewport LastViewport;
    std::array<float, 16> LastWorld{}, LastView{}, LastProjection{};
};

}  // namespace tk
