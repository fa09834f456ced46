#pragma once

// The input devices and their snapshots (input_devices.h). Reset releases the
// devices and puts the snapshots back as the program starts.

namespace tk {

struct InputGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
