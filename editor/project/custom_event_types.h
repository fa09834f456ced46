#pragma once

// The type texts of custom-event parameters ("TEXT", "BOOL:Yes;No",
// "RANGE:0;5;10", "ENUM:MAPX", ...): the type options the custom events
// panel offers, reading a stored text into an option and its settings, and
// writing the option and settings back. The object model splits a custom
// event's argument list at blanks, so no text written here holds one.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

class colObjectModel;

struct ParameterTypeOption {
    const char* caption;
    // The whole type text, or its keyword and ":" when settings follow.
    const char* tag;
    // Hidden options stay selectable by code, so that a stored type keeps working.
    bool shown;
};

inline constexpr int32_t ParameterTypeOptionCount = 14;
inline constexpr int32_t OptionText = 0;
inline constexpr int32_t OptionBool = 6;
inline constexpr int32_t OptionRange = 7;
inline constexpr int32_t OptionEnum = 8;
inline constexpr int32_t OptionGates = 13;

// In the order of the panel's option array.
const std::array<ParameterTypeOption, ParameterTypeOptionCount>& ParameterTypeOptions();

// The first option whose tag without its last character is the keyword
// ("BOOL", "RANGE", "GATES"), -1 none: the option a settings box belongs to.
int32_t OptionOfKeyword(const QString& keyword);

// What the settings boxes and the object list hold.
struct ParameterTypeSettings {
    // Text for 1, text for 0.
    std::array<QString, 2> boolTexts{QStringLiteral("Yes"), QStringLiteral("No")};
    // Minimum, default, maximum.
    std::array<QString, 3> range{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10")};
    std::array<QString, 3> gates{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("10")};
    int32_t enumIndex = 0;
};

// One entry of the object list: its text and its key ("MAP", "MAPX", ...).
struct ParameterEnumEntry {
    QString text;
    QString key;
};

// The object list in its order, its texts the aliases of the model's nodes
// (the key where the model lacks a node); the Char, Vehicle, Turret and
// Object entries only with the legacy typed events.
std::vector<ParameterEnumEntry> ParameterEnumList(const colObjectModel* model, bool legacyTypedEvents);

// A BOOL text as stored: every ";" and blank becomes "_".
QString BoolTypePart(const QString& text);
// A RANGE or GATES bound as stored: the leading number of the text in plain
// decimal form, 0 when there is none.
QString NumberTypePart(const QString& text);

// The type text of the option with the settings; enumKeys are the object
// list's keys.
QString FormatParameterType(int32_t option, const ParameterTypeSettings& settings,
                            const std::vector<QString>& enumKeys);

// A stored type text read into an option (-1 when none matches) and its
// settings; settings the text does not give keep their initial values, and
// an unknown object key leaves the list on its first entry.
struct ParsedParameterType {
    int32_t option = -1;
    ParameterTypeSettings settings;
};
ParsedParameterType ParseParameterType(const QString& type, const std::vector<QString>& enumKeys);

}  // namespace tk
