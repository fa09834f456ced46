#pragma once

// The captions of a script canvas node: a title and a few lines of text
// made from its command and argument values, and the box size they need,
// which the node keeps for the canvas's hit tests. Sizes are world units;
// texts are measured in the node fonts' pixels and scaled by the text scale.

#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

class clsObjectModelNode;

// The editor's own fonts: titles in -2, text lines in -3.
inline constexpr int32_t NodeTitleFont = -2;
inline constexpr int32_t NodeTextFont = -3;

// A duration in milliseconds as the editor writes it (seconds, or minutes
// and seconds); while none is given, durations read as their milliseconds.
extern std::function<QString(int32_t)> NodeDurationText;

struct ScriptNodeCaptionGlobals {
    static void Reset();
};

// What one zoom makes of the fonts: world units per font pixel, and the
// line heights of the two fonts in whole world units (rounded up).
struct NodeTextMetrics {
    float textScale = 1.0f;
    int32_t titleLineHeight = 0;
    int32_t textLineHeight = 0;
};
// Text keeps its pixel size down to a zoom of 0.65 and shrinks below it.
NodeTextMetrics NodeTextMetricsForZoom(float zoom);

struct ScriptNodeCaption {
    QString title;
    std::vector<QString> lines;
    // The command's catalogue entry; null for a command the model lacks.
    const clsObjectModelNode* command = nullptr;
};

// The node's title and lines; sets its Width and Height (at least 64 x 40).
// A command the object model lacks (or no model) reads "???" with only its
// comment line.
ScriptNodeCaption LayOutScriptNode(ScriptNode& node, const NodeTextMetrics& metrics);

}  // namespace tk
