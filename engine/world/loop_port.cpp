/*
 * Sleeps or yields the calling thread, and hands the game loop its installed port, or one shared
 * NullLoopPort when none is installed.
 */
#include "engine/world/loop_port.h"

#include "engine/hooks/ports.h"

#include <chrono>
#include <thread>

namespace tk {

void SleepMilliseconds(int32_t milliseconds) {
    if (milliseconds <= 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LoopPort& Loop() {
    static NullLoopPort nullForm;
    LoopPort* installed = InstalledPorts().loop;
    return installed != nullptr ? *installed : nullForm;
}

}  // namespace tk
