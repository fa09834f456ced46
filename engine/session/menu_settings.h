#pragma once

// The project's start-menu settings: the section [Main Menu] of the package
// entry "DATA.INI", read from the loaded package in memory.

#include "engine/io/ini.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace tk {

inline const QString MenuSettingsEntry = QStringLiteral("DATA.INI");
inline const QString MenuSettingsSection = QStringLiteral("Main Menu");

// The start menu's buttons.
inline constexpr int MenuButtonCount = 10;

// A caption of "#" hides its button (and empties the title or the footer).
struct MenuSettings {
    QString captionTitle = QStringLiteral("Title");
    QString footer = QStringLiteral("#");
    // Button 2 has no key of its own: it is always "#".
    std::array<QString, MenuButtonCount> captions = {
        QStringLiteral("Start New Game"), QStringLiteral("Load Saved Game"), QStringLiteral("#"),
        QStringLiteral("#"),              QStringLiteral("#"),               QStringLiteral("#"),
        QStringLiteral("#"),              QStringLiteral("#"),               QStringLiteral("#"),
        QStringLiteral("#")};
    QString websiteUrl = QStringLiteral("about:blank");
    bool fullscreen = true;
    int32_t videoWidth = 800;
    int32_t videoHeight = 600;
    bool resolutionChange = true;
    bool fullscreenChange = true;
    bool voice = false;
};

// The key of each button's caption; empty for button 2.
QString MenuCaptionKey(int index);

// Booleans are whole numbers, any but 0 true; a missing key gives its
// default.
MenuSettings ReadMenuSettings(const IniDocument& document);
MenuSettings ReadMenuSettings(std::span<const uint8_t> bytes);
// From the loaded package's DATA.INI, never written to a file; the defaults
// when the package has no such entry.
MenuSettings PackageMenuSettings();
// From a loose start-menu file (a project folder's DATA.INI); the
// defaults when it cannot be read.
MenuSettings FileMenuSettings(const QString& path);

// DesignWidth, DesignHeight, AllowResolutionChange and AllowFullscreenChange
// (session/user_settings.h) from the settings.
void ApplyDesignSettings(const MenuSettings& settings);

// The maker's web server of the start menu's game page (its
// "/client/game.php"); empty, the default, shows no page.
extern QString GameServerAddress;
// The contact e-mail address the start-up error boxes name; empty leaves
// that sentence out.
extern QString MakerContactAddress;

}  // namespace tk
