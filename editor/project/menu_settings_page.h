#pragma once

// The start-menu texts of a project's DATA.INI as the editor's startup menu
// page shows and writes them: twelve keys of [Main Menu], each with the
// default the page shows while the key is absent. The video and voice keys
// of the same section belong to the general settings and are never touched
// here.

#include <QString>

#include <array>
#include <cstddef>

namespace tk {

struct MenuTextKey {
    // The index of the page's text box: the window title and the button
    // captions share one array (no box 3); the web address has a box of its
    // own (website true, index 0).
    int box = 0;
    bool website = false;
    const char* label = "";
    const char* key = "";
    const char* defaultValue = "";
};

inline constexpr size_t MenuTextCount = 12;

// The keys in the order the page shows and writes them.
extern const std::array<MenuTextKey, MenuTextCount> MenuTextKeys;

using MenuTexts = std::array<QString, MenuTextCount>;

// The project folder's start-menu file (GameFolder at each call).
QString ProjectMenuSettingsFile();

// The texts as stored, a stored empty text as empty; the page's default
// only where the key (or the file) is missing.
MenuTexts ReadMenuTexts(const QString& file);
// Writes the twelve keys in their order with one save of the file, every
// other line kept as it was; each text reads back as given. False when the
// file could not be read or written (the old file is then left as it was).
bool WriteMenuTexts(const QString& file, const MenuTexts& texts);

}  // namespace tk
