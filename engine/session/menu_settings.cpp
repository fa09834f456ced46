/*
 * Turns start-menu settings text into a MenuSettings. The package and loose-file entry points,
 * like the byte overload, end in the one reader that takes an IniDocument; without a source they
 * return a default MenuSettings. That reader starts from the defaults and passes each field's
 * current value as the fallback for its key. Nothing takes effect in the session until
 * ApplyDesignSettings copies values into the session's globals.
 */
#include "engine/session/menu_settings.h"

#include "engine/io/data_package.h"
#include "engine/session/user_settings.h"

#include <optional>

namespace tk {

namespace {

// Indexed by button number, in step with MenuSettings::captions; a null entry marks a button
// without a key.
const std::array<const char*, MenuButtonCount> CaptionKeys = {
    "Start New Game", "Load Saved Game", nullptr,   "Video Options", "Detail Options",
    "Input Options",  "Sound Options",   "Voice Options", "Website",  "Quit"};

}  // namespace

QString MenuCaptionKey(int index) {
    // The range is tested before the array is read, so -1 or 10 gives an empty string, as button 2
    // does.
    if (index < 0 || index >= MenuButtonCount || !CaptionKeys[size_t(index)]) return {};
    return QLatin1String(CaptionKeys[size_t(index)]);
}

MenuSettings ReadMenuSettings(const IniDocument& document) {
    MenuSettings settings;
    const auto text = [&](const char* key, const QString& defaultValue) {
        return document.ReadString(MenuSettingsSection, QLatin1String(key), defaultValue);
    };
    const auto number = [&](const char* key, int32_t defaultValue) {
        return document.ReadInteger(MenuSettingsSection, QLatin1String(key), defaultValue);
    };
    // The default goes through the number reader as -1 or 0: a missing key with default true reads
    // as -1, hence true, and a stored 0 gives false.
    const auto boolean = [&](const char* key, bool defaultValue) { return number(key, defaultValue ? -1 : 0) != 0; };
    settings.captionTitle = text("Caption Title", settings.captionTitle);
    settings.footer = text("Footer", settings.footer);
    // Button 2 is skipped, so its caption keeps the default "#".
    for (int i = 0; i < MenuButtonCount; ++i)
        if (CaptionKeys[size_t(i)]) settings.captions[size_t(i)] = text(CaptionKeys[size_t(i)], settings.captions[size_t(i)]);
    settings.websiteUrl = text("Website URL", settings.websiteUrl);
    settings.fullscreen = boolean("Fullscreen", settings.fullscreen);
    settings.videoWidth = number("Video Width", settings.videoWidth);
    settings.videoHeight = number("Video Height", settings.videoHeight);
    settings.resolutionChange = boolean("Resolution Change", settings.resolutionChange);
    settings.fullscreenChange = boolean("Fullscreen Change", settings.fullscreenChange);
    settings.voice = boolean("Voice", settings.voice);
    return settings;
}

MenuSettings ReadMenuSettings(std::span<const uint8_t> bytes) { return ReadMenuSettings(IniDocument::FromBytes(bytes)); }

MenuSettings PackageMenuSettings() {
    if (FindPackageEntry(MenuSettingsEntry) < 0) return {};
    return ReadMenuSettings(GetPackageEntry(MenuSettingsEntry));
}

MenuSettings FileMenuSettings(const QString& path) {
    const std::optional<IniDocument> document = IniDocument::Load(path);
    return document ? ReadMenuSettings(*document) : MenuSettings{};
}

// Copies the size and the two change permissions; fullscreen and voice are left for the caller to
// use.
void ApplyDesignSettings(const MenuSettings& settings) {
    DesignWidth = settings.videoWidth;
    DesignHeight = settings.videoHeight;
    AllowResolutionChange = settings.resolutionChange;
    AllowFullscreenChange = settings.fullscreenChange;
}

}  // namespace tk
