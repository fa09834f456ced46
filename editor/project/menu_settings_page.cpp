/*
 * Reads and writes the start-menu texts of an INI file, with one table driving both directions. A
 * text's position in MenuTexts is its row in MenuTextKeys, and that row supplies the key and the
 * default. Reading falls back to the row's default, while writing stores whatever text it is
 * given.
 */
#include "editor/project/menu_settings_page.h"

#include "editor/project/general_settings.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/session/menu_settings.h"

#include <utility>
#include <vector>

namespace tk {

// Reordering rows changes which text each index means, so code that indexes MenuTexts must follow.
// The strings are decoded as UTF-8 wherever they are used.
const std::array<MenuTextKey, MenuTextCount> MenuTextKeys{{
    {0, false, "Window Title:", "Caption Title", "Welcome to [Game]!"},
    {1, false, "Start New Game:", "Start New Game", "Start New Game"},
    {2, false, "Load Saved Game:", "Load Saved Game", "Load Saved Game"},
    {4, false, "Video Options:", "Video Options", "Video Options"},
    {5, false, "Detail Options:", "Detail Options", "Detail Options"},
    {6, false, "Input Options:", "Input Options", "Input Options"},
    {7, false, "Sound Options:", "Sound Options", "Sound Options"},
    {8, false, "Voice Options:", "Voice Options", "Voice Options"},
    {9, false, "Website:", "Website", "Go to [Game] Website!"},
    {10, false, "Quit (required):", "Quit", "Quit [Game]"},
    {11, false, "Footer:", "Footer", "Copyright \u00A9 [Name], [Year Range]"},
    // No built-in address: the designer gives the game's own.
    {0, true, "URL (if website button exists):", "Website URL", ""},
}};

QString ProjectMenuSettingsFile() { return DataIniPath(GameFolder); }

MenuTexts ReadMenuTexts(const QString& file) {
    // A file that cannot be loaded counts as an empty document, so every text comes back as its
    // default.
    const IniDocument document = IniDocument::Load(file).value_or(IniDocument());
    MenuTexts texts;
    for (size_t k = 0; k < MenuTextCount; ++k)
        texts[k] = document.ReadString(MenuSettingsSection, QString::fromUtf8(MenuTextKeys[k].key),
                                       QString::fromUtf8(MenuTextKeys[k].defaultValue));
    return texts;
}

bool WriteMenuTexts(const QString& file, const MenuTexts& texts) {
    // All pairs are collected first so that a single call can save them together.
    std::vector<std::pair<QString, QString>> values;
    values.reserve(MenuTextCount);
    for (size_t k = 0; k < MenuTextCount; ++k) {
        // An empty text is stored as an empty value, never as no key.
        QString value = OneLineIniValue(texts[k]);
        if (value.isNull()) value = QStringLiteral("");
        values.emplace_back(QString::fromUtf8(MenuTextKeys[k].key), value);
    }
    return WriteIniStrings(file, MenuSettingsSection, values);
}

}  // namespace tk
