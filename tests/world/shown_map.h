#pragma once

// A map seen through a shown interface: the interface is appended with one
// camera-view field looking at the map. For the world's tests and the idle
// session benchmark.

#include "engine/model/game_map.h"

#include <cstdint>

namespace tk::testing {

// Returns the interface's index.
inline int32_t AppendInterfaceShowing(int32_t map) {
    const int32_t hud = Maps.Append();
    Maps[hud].IsInterface = true;
    Maps[hud].Shown = 1;
    InterfaceField view;
    view.Kind = static_cast<uint8_t>(FieldKind::CameraView);
    view.FocusMap = map;
    Maps[hud].Fields.push_back(view);
    return hud;
}

}  // namespace tk::testing
