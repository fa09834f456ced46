#pragma once

// A dialog's live preview: the engine's game loop run inside one of the
// dialog's picture boxes, showing a map, until the dialog stops it; the
// editor's own view is put back afterwards. Previews nest (a dialog with a
// preview opens another), each in its own box and with its own stop flag.

#include "platform/gfx/types.h"

#include <functional>

namespace tk {

// What the preview needs of the dialog's picture box.
class PreviewBox {
public:
    virtual ~PreviewBox() = default;
    // The window the device presents into while the preview runs.
    virtual gfx::WindowHandle Window() = 0;
    // The drawing area in pixels.
    virtual double InnerWidth() = 0;
    virtual double InnerHeight() = 0;
};

struct PreviewRequest {
    int32_t map = 1;
    float zoom = 1;
    int32_t x = 0, y = 0;
    // MapExtent becomes the previewed map's size (an interface's: the
    // project's video size) for the time of the preview.
    bool setDesignSize = false;
    // Closes the dialog once its loop has ended, before the view is back.
    std::function<void()> closeDialog;
};

enum class PreviewOutcome {
    Ended,
    // The box's own preview runs already: the dialog was only activated again.
    AlreadyRunning,
    // As many previews are nested as there are boxes for.
    TooDeep,
};

struct PreviewLoopGlobals {
    static void Reset();
};

// Runs the preview in the box until StopPreview of that box; the dialog is
// closed and the editor's view restored when it returns Ended.
PreviewOutcome RunPreviewLoop(PreviewBox& box, const PreviewRequest& request);
// Ends the box's preview (its OK, Cancel or close); the previews it runs
// inside go on. False when no preview of the box runs.
bool StopPreview(PreviewBox& box);

}  // namespace tk
