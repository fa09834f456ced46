#pragma once

// The devices a capture dialog listens to while it is open: the keyboard
// and the first attached game controller, and one tick of listening.

#include "editor/project/input_steps.h"

#include <optional>

class QWidget;

namespace tk {

// The keyboard (non-exclusive, foreground, no Windows key) and, when one is
// attached, the first game controller (non-exclusive, foreground) for the window.
void OpenCaptureDevices(QWidget* window);
void CloseCaptureDevices();
// The lowest key down; only when none is, the lowest controller button down.
std::optional<CapturedButton> PollCapture();

}  // namespace tk
