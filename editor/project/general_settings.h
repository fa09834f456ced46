#pragma once

// The start-up defaults the general settings page keeps in the project
// folder's DATA.INI (section "Main Menu"): the screen mode, the resolution
// and whether voice starts on.

#include "engine/io/ini.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tk {

// The smallest resolution a game can start in.
inline constexpr int32_t MinimumVideoWidth = 640;
inline constexpr int32_t MinimumVideoHeight = 480;

struct VideoDefaults {
    bool fullscreen = true;
    bool fullscreenChange = true;
    bool resolutionChange = true;
    bool voice = true;
    int32_t width = 800;
    int32_t height = 600;

    bool operator==(const VideoDefaults&) const = default;
};

// A missing key gives its default; any whole number but 0 is true, and a
// width or height below the smallest (text that is no number reads as 0) is
// raised to it.
VideoDefaults ReadVideoDefaults(const IniDocument& document);
// Sets the six keys in their order, switches as "1" or "0".
void WriteVideoDefaults(IniDocument& document, const VideoDefaults& defaults);

// A typed width or height: whole decimal digits (blanks around allowed) of
// at least the minimum; none for anything else.
std::optional<int32_t> ParseVideoSize(const QString& text, int32_t minimum);

// The project folder's DATA.INI.
QString DataIniPath(const QString& folder);
// The defaults when the file is missing or cannot be read.
VideoDefaults LoadVideoDefaults(const QString& folder);
// Sets the keys in the file, keeping the rest of it; raises when the
// existing file cannot be read (nothing is written then) or the write fails.
void SaveVideoDefaults(const QString& folder, const VideoDefaults& defaults);

}  // namespace tk
