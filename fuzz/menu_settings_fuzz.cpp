// Arbitrary bytes as the project's DATA.INI: the start-menu settings are
// read from them in memory, as the player reads them from its package, and
// applied to the design settings.

#include "engine/session/menu_settings.h"
#include "engine/session/user_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tk::MenuSettings settings = tk::ReadMenuSettings(std::span<const uint8_t>(data, size));
    if (settings.captions[2] != QStringLiteral("#")) std::abort();
    for (const QString& caption : settings.captions)
        if (caption.size() > tk::IniValueLimit) std::abort();
    tk::ApplyDesignSettings(settings);
    if (tk::DesignWidth != settings.videoWidth || tk::DesignHeight != settings.videoHeight) std::abort();
    return 0;
}
