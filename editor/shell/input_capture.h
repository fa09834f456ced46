#pragma once

// The devices a capture dialog listens to while it is open: the keyboard
// and the first attached game controller, and one tick of listening.

#include "editor/project/input_steps.h"

class QLineEdit;
class QWidget;

namespace tk {

// The keyboard (non-exclusive, foreground, no Windows key) and, when one is
// attached, the first game controller (non-exclusive, foreground) for the window.
void OpenCaptureDevices(QWidget* window);
void CloseCaptureDevices();
// One tick of a capture dialog: while the box is enabled, the button down
// becomes the kind and code and the box shows its name. True on a capture;
// without one nothing changes.
bool CaptureTick(QLineEdit* box, int32_t& kind, int32_t& code);

}  // namespace tk
