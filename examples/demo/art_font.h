#pragma once

// The demo's bitmap font: every printable ASCII character drawn from a dot
// pattern written below, each dot two pixels square with a dark border.

#include "engine/model/resource_records.h"

namespace tk::demo {

// Glyphs sorted by code, the blank first (glyph 0 stands in for missing
// characters, and its height is the line height); the sheet 256 x 256.
Font DrawFont();

}  // namespace tk::demo
