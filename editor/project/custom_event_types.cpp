/*
 * Translates between the stored type text of a parameter and the option, boxes and list index that
 * a panel shows for it. The Options table drives both directions: FormatParameterType starts from
 * a row's tag and appends settings, ParseParameterType looks for the row whose tag fits and splits
 * what follows the colon. Object types also need the keys from ParameterEnumList, because the
 * settings hold a position in that list, not the key itself.
 */
#include "editor/project/custom_event_types.h"

#include "editor/script/object_model.h"
#include "engine/base/conversions.h"
#include "engine/base/variant.h"

#include <QStringList>

#include <iterator>

namespace tk {

namespace {

// The row numbers are the option numbers, so OptionText, OptionBool, OptionRange, OptionEnum and
// OptionGates must be adjusted whenever a row is inserted or moved. A tag ending in ":" is a
// prefix that FormatParameterType completes.
const std::array<ParameterTypeOption, ParameterTypeOptionCount> Options{{
    {"Text", "TEXT", true},
    {"Paragraph (Multi-Line Text)", "MULTITEXT", true},
    {"Number", "NUMBER", true},
    {"Direction (Angle)", "DIRECTION", true},
    {"Color", "COLOR:RGB", true},
    {"Color with Transparency", "COLOR:ARGB", true},
    {"Toggle", "BOOL:", true},
    {"Ranged Number", "RANGE:", true},
    {"Object Listing", "ENUM:", true},
    {"Direction (Cardinal)", "ENUM:DIRECTION", true},
    {"X", "LOCATION:X", false},
    {"Y", "LOCATION:Y", false},
    {"Z", "LOCATION:Z", false},
    {"Branch Possibilities", "GATES:", false},
}};

// Always lists the row in both modes; Only lists it just when legacy typed events are on.
enum class Legacy { Always, Only };

struct EnumRow {
    const char* key;
    // Adds a second entry after the plain one, with "X" appended to the key: MAP is followed by
    // MAPX.
    bool withNone;
    Legacy legacy = Legacy::Always;
};

// The rows whose text is the alias of "SYSTEM." + the path in the same
// place of EnumPaths.
const EnumRow EnumRows[] = {
    {"MAP", true},
    {"INTERFACE", true},
    {"ACTOR", true},
    {"CHAR", true, Legacy::Only},
    {"VEHICLE", true, Legacy::Only},
    {"TURRET", true, Legacy::Only},
    {"OBJECT", true, Legacy::Only},
    {"ZONE", false},
    {"DOOR", false},
    {"SPAWN", false},
    {"LIGHT", false},
    {"SPEAKER", false},
    {"FIELD", true},
    {"ITEMMAGIC", true},
    {"EQUIPMENT", true},
    {"DOORSTYLE", false},
    {"CHARTEXTURETYPE", false},
    {"CHARTEXTURE", false},
    {"EQUIPMENTTYPE", true},
    {"EFFECT", true},
    {"MUSIC", true},
    {"SOUND", true},
    {"STAT", true},
    {"TEAM", true},
    {"ACTORTEMPLATE", true},
};

const char* const EnumPaths[] = {
    "Map(*)", "Interface(*)", "Actor(*)", "Char(*)", "Vehicle(*)", "Turret(*)", "Object(*)", "Zone(*)", "Door(*)",
    "Spawn(*)", "Light(*)", "Speaker(*)", "Field(*)", "Item(*)", "Char(*).Equipment(*)", "Door(*).OpenStyle",
    "Char(*).Texture(*)", "Char(*).Texture(*)", "Equipment(*)", "Object(*).Texture", "Map(*).Music",
    "Speaker(*).Sound", "Stat(*)", "Char(*).Team", "Actor(*).Template",
};
// This catches a row added to one table only. Two paths in the wrong order still compile and would
// put the wrong text beside a key.
static_assert(std::size(EnumRows) == std::size(EnumPaths));

const clsObjectModelNode* Node(const colObjectModel* model, const char* path) {
    // A null model gives a null node, so the list can be built without a model and then shows keys
    // as texts.
    return model ? model->Item(QStringLiteral("SYSTEM.") + QLatin1String(path)) : nullptr;
}

QString Alias(const colObjectModel* model, const char* path, const QString& missing) {
    const clsObjectModelNode* node = Node(model, path);
    return node ? node->Alias() : missing;
}

QString EnumText(const colObjectModel* model, size_t row) {
    const QString key = QLatin1String(EnumRows[row].key);
    const char* path = EnumPaths[row];
    if (key == QLatin1String("DOORSTYLE")) return Alias(model, "Door(*)", key) + u' ' + Alias(model, path, key);
    if (key == QLatin1String("CHARTEXTURETYPE")) return QStringLiteral("Sprite ") + Alias(model, path, key);
    // This row and CHARTEXTURETYPE share one path; the node's VAlias instead of its Alias tells
    // their texts apart.
    if (key == QLatin1String("CHARTEXTURE")) {
        const clsObjectModelNode* node = Node(model, path);
        return QStringLiteral("Sprite ") + (node ? node->VAlias() : key);
    }
    return Alias(model, path, key);
}

}  // namespace

const std::array<ParameterTypeOption, ParameterTypeOptionCount>& ParameterTypeOptions() { return Options; }

int32_t OptionOfKeyword(const QString& keyword) {
    for (int32_t k = 0; k < ParameterTypeOptionCount; ++k) {
        const QString tag = QLatin1String(Options[size_t(k)].tag);
        // "BOOL:" loses its colon and equals "BOOL". A tag without a colon loses a letter instead,
        // so "TEXT" is compared as "TEX" and the keyword "TEXT" finds nothing.
        if (tag.chopped(1) == keyword) return k;
    }
    return -1;
}

std::vector<ParameterEnumEntry> ParameterEnumList(const colObjectModel* model, bool legacyTypedEvents) {
    std::vector<ParameterEnumEntry> entries;
    for (size_t row = 0; row < std::size(EnumRows); ++row) {
        // Skipping rows moves the later positions: ZONE is entry 6 without the legacy rows and
        // entry 14 with them. An enumIndex therefore holds only for keys listed with the same
        // flag.
        if (EnumRows[row].legacy == Legacy::Only && !legacyTypedEvents) continue;
        const QString text = EnumText(model, row);
        const QString key = QLatin1String(EnumRows[row].key);
        entries.push_back({text, key});
        if (EnumRows[row].withNone) entries.push_back({text + QStringLiteral(" (with None)"), key + u'X'});
    }
    return entries;
}

QString BoolTypePart(const QString& text) {
    QString part = text;
    // The semicolon separates the two texts in the stored form, so one inside a text would be read
    // back as a boundary. "Yes; sir" becomes "Yes__sir".
    part.replace(u';', u'_');
    part.replace(u' ', u'_');
    return part;
}

QString NumberTypePart(const QString& text) {
    const Variant number = ParseNumber(text);
    if (number.type() == Variant::Long) return QString::number(number.asLong());
    // Never an exponent: "E" would not read back as the same bound.
    QString plain = QString::number(number.asDouble(), 'f', 15);
    while (plain.endsWith(u'0')) plain.chop(1);
    // Fifteen decimals mean there is a point, which stops the loop above before it reaches zeros
    // of the whole part: 2.5 is trimmed from "2.500000000000000" to "2.5", and 10.0 to "10." and
    // then "10".
    if (plain.endsWith(u'.')) plain.chop(1);
    // A tiny negative number such as -1e-20 rounds to "-0.000000000000000" and is trimmed to "-0".
    return plain == QLatin1String("-0") ? QStringLiteral("0") : plain;
}

QString FormatParameterType(int32_t option, const ParameterTypeSettings& settings,
                            const std::vector<QString>& enumKeys) {
    if (option < 0 || option >= ParameterTypeOptionCount) return {};
    QString type = QLatin1String(Options[size_t(option)].tag);
    const auto numbers = [&type](const std::array<QString, 3>& boxes) {
        type += NumberTypePart(boxes[0]) + u';' + NumberTypePart(boxes[1]) + u';' + NumberTypePart(boxes[2]);
    };
    if (option == OptionBool) {
        type += BoolTypePart(settings.boolTexts[0]) + u';' + BoolTypePart(settings.boolTexts[1]);
    } else if (option == OptionRange) {
        numbers(settings.range);
    } else if (option == OptionGates) {
        numbers(settings.gates);
    } else if (option == OptionEnum && settings.enumIndex >= 0 && size_t(settings.enumIndex) < enumKeys.size()) {
        // An index outside the keys leaves the bare "ENUM:", which ParseParameterType accepts and
        // reads as the first entry.
        type += enumKeys[size_t(settings.enumIndex)];
    }
    return type;
}

ParsedParameterType ParseParameterType(const QString& type, const std::vector<QString>& enumKeys) {
    ParsedParameterType parsed;
    for (int32_t k = 0; k < ParameterTypeOptionCount; ++k) {
        // Whole tags are tried before prefixes, so that "ENUM:DIRECTION" gets its own option
        // instead of being taken for "ENUM:" with an object key. A bare "RANGE:" also ends here,
        // with the initial settings.
        if (type == QLatin1String(Options[size_t(k)].tag)) {
            parsed.option = k;
            return parsed;
        }
    }
    const qsizetype colon = type.indexOf(u':');
    if (colon < 0) return parsed;
    const QString prefix = type.left(colon + 1);
    for (int32_t k = 0; k < ParameterTypeOptionCount && parsed.option < 0; ++k)
        if (prefix == QLatin1String(Options[size_t(k)].tag)) parsed.option = k;
    const QString keyword = type.left(colon);
    const QStringList parts = type.mid(colon + 1).split(u';');
    const auto fill = [&parts](auto& boxes) {
        // Missing parts leave their boxes alone, but an empty part counts as given: "RANGE:;7"
        // yields "", "7" and the initial "10". Parts beyond the last box are dropped.
        for (size_t k = 0; k < boxes.size() && qsizetype(k) < parts.size(); ++k) boxes[k] = parts[qsizetype(k)];
    };
    if (keyword == QLatin1String("BOOL")) {
        fill(parsed.settings.boolTexts);
    } else if (keyword == QLatin1String("RANGE")) {
        fill(parsed.settings.range);
    } else if (keyword == QLatin1String("GATES")) {
        fill(parsed.settings.gates);
    } else if (keyword == QLatin1String("ENUM")) {
        for (size_t k = 0; k < enumKeys.size(); ++k) {
            // The split yields at least one part, even from empty text, so parts[0] exists.
            if (enumKeys[k] == parts[0]) {
                parsed.settings.enumIndex = int32_t(k);
                break;
            }
        }
    }
    return parsed;
}

}  // namespace tk
