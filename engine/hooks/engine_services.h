#pragma once

// What the map reader asks of engine parts built above it (the renderer, the
// script runner, the run log). Each part installs its implementation once at
// start-up; until then the null forms do nothing.

#include <QString>

#include <array>
#include <cstdint>
#include <utility>

namespace tk {

class EngineServices {
public:
    virtual ~EngineServices() = default;

    // Makes the map at this index ready to be drawn; nothing for an
    // interface or a map already prepared.
    virtual void PrepareMap(int32_t, bool) {}
    // Rebuilds the list of maps and interfaces drawn each frame (0: all).
    virtual void RefreshActiveMaps(int32_t) {}
    // Builds the cloud and rain particles of the map at this index.
    virtual void CreateWeather(int32_t) {}
    // Runs the event of the symbol on one object (owner kind 3: an actor)
    // of the map, with five related values (-1 none).
    virtual void FireEntityEvent(int32_t, int32_t, int32_t, int32_t, const std::array<int32_t, 5>&) {}
    // One line of the run log.
    virtual void WriteLog(const QString&) {}
    // The game's design screen width and height ("Video Width" and "Video
    // Height" of the start-menu settings).
    virtual std::pair<int32_t, int32_t> DesignScreenSize() { return {800, 600}; }
    // The box (x1, y1, x2, y2, z1, z2) of a door of the map at an opening,
    // from its position and opening style; the null form leaves it as given.
    virtual void GetDoorBox(int32_t /*mapIndex*/, int32_t /*doorIndex*/, float /*opening*/,
                            std::array<int32_t, 6>& /*box*/) {}
};

// The services in force; never null (the null forms until a part sets its own).
EngineServices& Services();
// Installs an implementation; nullptr restores the null forms. The caller
// keeps ownership and keeps the object alive while it is installed.
void SetEngineServices(EngineServices* services);

}  // namespace tk
