#pragma once

// The one entry point through which every graphic box acts on the Graphic
// it shows: replace or insert from a file, edit in an outside program,
// preview, export, cut, copy, paste and clear, or first the resource
// pop-up to choose one. A box passes 12 (the default action) for the left
// button and 11 (the pop-up) for any other.

#include "editor/resources/module/resource_action_windows.h"

#include <calvix/records.h>

#include <cstdint>

namespace tk {

using calvix::Graphic;

// The action codes of the resource pop-up, shared with the audio actions;
// 5 and 9 are its separators.
namespace resource_action {
inline constexpr int32_t Replace = 0;
inline constexpr int32_t Edit = 1;
inline constexpr int32_t EditWithAlpha = 2;
inline constexpr int32_t Preview = 3;
inline constexpr int32_t Export = 4;
inline constexpr int32_t Cut = 6;
inline constexpr int32_t Copy = 7;
inline constexpr int32_t Paste = 8;
inline constexpr int32_t Clear = 10;
inline constexpr int32_t Popup = 11;
inline constexpr int32_t Default = 12;
}  // namespace resource_action

// The flags of a call.
inline constexpr int32_t GraphicNoSizeLimits = 2;   // no 2048 maximum, no power-of-two question
inline constexpr int32_t GraphicModelsAllowed = 4;  // the Replace dialog may offer 3-D models
inline constexpr int32_t GraphicCopyForCut = 8;     // Copy reports success (set by Cut)

// The action being performed, read by the import's end and by the audio
// actions, which share the pop-up.
extern int32_t ResourceMenuChoice;
// The editor's own copy of the last picture copied, with its stored bytes;
// empty at start and kept until the editor ends.
extern Graphic GraphicClipboard;

struct GraphicActionGlobals {
    static void Reset();
};

// Performs the action on the Graphic and answers true when it changed it.
// requiredWidth and requiredHeight: 0 and 0 accept any size, else the
// exact size a new picture must have.
bool DoGraphicAction(ResourceActionWindows& windows, int32_t action, Graphic& graphic, int32_t requiredWidth,
                     int32_t requiredHeight, int32_t flags);

}  // namespace tk
