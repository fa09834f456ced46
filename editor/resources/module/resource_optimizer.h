#pragma once

// The resource optimiser without its window: every picture of the fonts,
// sprite sets, effects, tile sets, doors and items re-encoded losslessly as
// PNG, every record of those kinds and of the sounds rewritten through its
// kind's Save, and the files whose size changed with the room saved in all.
// The window shows the progress and asks for a cancel through the port.

#include <calvix/records.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>

namespace tk {

using calvix::Graphic;

// Re-encodes a picture Graphic's bytes as PNG at the best compression and
// keeps them when they are shorter than the stored ones. JPEG and JPEG-2000
// pictures, models, empty Graphics and bytes that do not decode or encode
// are left as they are. True when the bytes changed.
bool OptimizeGraphic(Graphic& graphic);

// The size of each record's file before the run, by path; a file that is
// missing counts as 0 bytes.
using ResourceSizeTable = std::map<QString, int64_t>;

// What the run shows and asks on its way.
struct ResourceOptimizerPort {
    // Adds a line to the list and selects it, so that the list scrolls to it.
    std::function<void(const QString& line)> addLine;
    std::function<void()> clearLines;
    std::function<void(int32_t maximum)> setProgressMaximum;
    std::function<void(int32_t value)> setProgress;
    // Handles the pending window events; a request to close the window
    // arrives here and sets the cancel flag.
    std::function<void()> processEvents;
    std::function<bool()> cancelled;
    // The kind's panel writes every record of the kind whose changed flag is
    // set, each to a temporary file renamed over the old one, and is unloaded.
    std::function<void(int32_t kindBit)> save;
};

struct ResourceOptimizeResult {
    ResourceSizeTable sizesBefore;
    // Whole kilobytes of the files before less those after, file by file
    // (each size divided by 1024 with truncation); negative when files grew.
    int32_t savedKilobytes = 0;
    // "Kind: name" of each record whose file size changed.
    QStringList changed;
    bool cancelled = false;
};

// The run over the records of the project folder: the optimising pass,
// kind by kind, each kind saved once all its records were done unless the
// cancel flag is set; then the measuring pass over every record. The list
// shows the changed files at the end.
ResourceOptimizeResult OptimizeResources(const QString& folder, const ResourceOptimizerPort& port);

// The total as megabytes, rounded to two decimals (halves to even), in the
// shortest form with the user's decimal separator, then " MB": "-0.5 MB".
QString SavedMegabytesText(int32_t kilobytes);

}  // namespace tk
