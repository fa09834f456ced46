/*
 * Gives script arguments their starting values and turns stored argument texts into script source.
 * DefaultArgumentValue asks FixedDefault first, then ProjectDefault, and settles what is left by
 * the part of the keyword before its colon, so an exact keyword wins over its kind. Both lookups
 * answer through a found flag, because an empty text can be a real default. ProjectDefault reads
 * the shared project lists at the time of the call, so the same keyword can give another value
 * once those lists change.
 */
#include "editor/script/argument_types.h"

#include "engine/model/game_state.h"

#include <QStringList>

namespace tk {

namespace {

// The three characters between label and value in a labelled text such as "Slow":"1"; the outer
// quotes are not part of it.
const QString QuoteColonQuote = QStringLiteral("\":\"");

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

// The rows whose result is one fixed text, tested before the kind decides.
QString FixedDefault(const QString& keyword, bool& found) {
    struct Row {
        const char16_t* keyword;
        const char16_t* value;
    };
    // Values are script source, so string defaults carry their own double quotes. An empty value,
    // as for COMPLEXFLAG:CHARMOVE, is still a match: found becomes true and the caller does not go
    // on to its final "0".
    static const Row rows[] = {
        {u"COMPLEXFLAG:CHARMOVE", u""},
        {u"COLOR:ARGB", u"-16777216"}, {u"COLOR:RGB", u"-16777216"},
        {u"COLOR:WARGB", u"-1"}, {u"COLOR:WRGB", u"-1"},
        {u"NUMBER:PERCENT", u"1"}, {u"NUMBER:ALTERATION", u"1"}, {u"NUMBER:COUNT", u"1"}, {u"NUMBER:INDEX", u"1"},
        {u"NUMBER:PERCENTCENTER", u"0.5"},
        {u"TIME", u"1000"},
        {u"SWITCHVALUE", u"on"},
        {u"LOCATION:X", u"16"}, {u"LOCATION:X2", u"16"}, {u"LOCATION:Y", u"16"}, {u"LOCATION:Y2", u"16"},
        {u"MULTITEXT", u"\"\""}, {u"MULTICHOICES", u"\"\""}, {u"TEXT", u"\"\""},
        {u"ENUM:CHAR", u"\"main\""}, {u"ENUM:VEHICLE", u"\"main\""}, {u"ENUM:TURRET", u"\"main\""},
        {u"ENUM:DOOR", u"\"this\""}, {u"ENUM:ZONE", u"\"this\""}, {u"ENUM:MAPINTERFACE", u"\"this\""},
        {u"ENUM:DIRECTION", u"\"Down\""},
        {u"ENUM:CHARTEXTURETYPE", u"\"Body\""},
        {u"ENUM:TILESETTYPE", u"\"Floor\""},
        {u"ENUM:DOORSTYLE", u"\"None\""},
        {u"ENUM:AXIS", u"\"Z\""},
        {u"ENUM:SCREENPERSPECTIVE", u"\"45\""},
        {u"ENUM:SCREENTRANSITION", u"\"normal\""},
        {u"ENUM:DATABASE", u"\"MySQL\""},
        {u"ENUM:ACTORTEMPLATE", u"\"Actor\""},
    };
    for (const Row& row : rows) {
        // The whole keyword must match, case included: "NUMBER:COUNT" is a row here, while plain
        // "NUMBER" falls through to the kind test in DefaultArgumentValue.
        if (keyword == QStringView(row.keyword)) {
            found = true;
            return QString::fromUtf16(row.value);
        }
    }
    found = false;
    return {};
}

// The rows that read the project: found stays false when the list they read is empty.
QString ProjectDefault(const QString& keyword, int32_t panelKind, bool& found) {
    // Set before the tests so that each match can return at once; the fall-through at the end
    // takes it back.
    found = true;
    // On an interface panel the map default is "main", on any other panel "this". The interface
    // default on the next line mirrors this with the map panel.
    if (keyword == QLatin1String("ENUM:MAP")) return panelKind == PanelKindInterface ? Quoted("main") : Quoted("this");
    if (keyword == QLatin1String("ENUM:INTERFACE")) return panelKind == PanelKindMap ? Quoted("main") : Quoted("this");
    if (keyword == QLatin1String("ENUM:STAT") && !Statistics.empty()) {
        // The third statistic is preferred, the first is the fallback: with three entries index 2
        // is used, with two entries index 0. The emptiness test above keeps index 0 valid.
        return Quoted(Statistics.size() >= 3 ? Statistics[2].Name : Statistics[0].Name);
    }
    if (keyword == QLatin1String("ENUM:EQUIPMENTTYPE") && !EquipmentAreas.empty()) return Quoted(EquipmentAreas[0].Name);
    if (keyword == QLatin1String("ENUM:TEAM") && !Teams.empty()) return Quoted(Teams[0].Name);
    found = false;
    return {};
}

}  // namespace

const std::vector<QString>& ArgumentTypes() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later calls cost nothing.
    static const std::vector<QString> keywords = [] {
        std::vector<QString> all;
        for (const char* keyword : {
                 // fixed lists
                 "ENUM:COMPAREBOOL", "ENUM:KEYCOMBINATION", "ENUM:VEHICLEMOVING", "ENUM:VEHICLETURNING",
                 "ENUM:VEHICLERISING", "ENUM:AXIS", "ENUM:DOORSTYLE", "ENUM:SCREENPERSPECTIVE",
                 "ENUM:SCREENTRANSITION", "ENUM:ITEMUSAGE", "ENUM:VEHICLETYPE", "ENUM:CHARTEXTURETYPE",
                 "ENUM:TILESETTYPE", "ENUM:DIRECTION", "ENUM:DIRECTIONX", "ENUM:MOUSEBUTTON", "ENUM:DATABASE",
                 // resource and game-data lists
                 "ENUM:TILESET", "ENUM:TILESETX", "ENUM:CHARTEXTURE", "ENUM:EQUIPMENTTYPE", "ENUM:EQUIPMENTTYPEX",
                 "ENUM:ITEM", "ENUM:ITEMX", "ENUM:ITEM_WITH_PRICES", "ENUM:MAGIC", "ENUM:MAGICX", "ENUM:ITEMMAGIC",
                 "ENUM:ITEMMAGICX", "ENUM:EQUIPMENT", "ENUM:EQUIPMENTX", "ENUM:EFFECT", "ENUM:EFFECTX", "ENUM:MUSIC",
                 "ENUM:MUSICX", "ENUM:SOUND", "ENUM:SOUNDX", "ENUM:STAT", "ENUM:STATX", "ENUM:TEAM", "ENUM:TEAMX",
                 "ENUM:INPUT", "ENUM:CONTROL", "ENUM:MAPVARIABLE", "ENUM:ACTORVARIABLE", "ENUM:ACTORTEMPLATE",
                 "ENUM:ACTORTEMPLATEX", "ENUM:CHARPOSE", "ENUM:CHARPOSEX",
                 // map and map-object lists
                 "ENUM:MAP", "ENUM:INTERFACE", "ENUM:INTERFACEX", "ENUM:MAPINTERFACE", "ENUM:CHAR", "ENUM:CHARX",
                 "ENUM:ACTOR", "ENUM:ACTORX", "ENUM:MEMBER", "ENUM:VEHICLE", "ENUM:VEHICLEX", "ENUM:TURRET",
                 "ENUM:TURRETX", "ENUM:ZONE", "ENUM:OBJECT", "ENUM:OBJECTX", "ENUM:DOOR", "ENUM:SPAWN", "ENUM:LIGHT",
                 "ENUM:SPEAKER", "ENUM:FIELD", "ENUM:FIELDX", "ENUM:VIEWFIELD",
                 "SPECIAL:COMPARESIGN", "SPECIAL:LINE",
                 "NUMBER", "NUMBER:PERCENT", "NUMBER:PERCENTCENTER", "NUMBER:ALTERATION", "NUMBER:COUNT",
                 "NUMBER:INDEX",
                 "TEXT", "MULTITEXT", "MULTICHOICES", "VARIANT", "VARIANTA", "VARIANTB", "VARIANT:COLLECTION",
                 "COLOR", "COLOR:ARGB", "COLOR:RGB", "COLOR:WARGB", "COLOR:WRGB",
                 "LOCATION", "LOCATION:X", "LOCATION:X2", "LOCATION:Y", "LOCATION:Y2", "LOCATION:Z",
                 "TIME", "TIME:PORTION", "SWITCHVALUE", "COMPLEXFLAG:CHARMOVE", "RANGE", "GATES", "BOOL", "BOOLR",
                 "BOOR", "OPERATOR", "LERP",
                 // only the node editor, the canvas and the command text test these
                 "COMPARISON", "DIRECTION", "ROTATION", "TILE", "RECTL", "RECTT", "RECTR", "RECTB", "RECTF",
                 "RECTC", "VARIABLE", "SWITCH", "COLLECTION", "TABLE"}) {
            all.push_back(QString::fromLatin1(keyword));
        }
        return all;
    }();
    return keywords;
}

QString ArgumentKind(const QString& keyword) {
    // Only the first colon divides the keyword: "RANGE:a:b" has the kind "RANGE" and the rest
    // "a:b". ArgumentRest must cut at the same colon.
    const qsizetype colon = keyword.indexOf(u':');
    return colon < 0 ? keyword : keyword.left(colon);
}

QString ArgumentRest(const QString& keyword) {
    const qsizetype colon = keyword.indexOf(u':');
    return colon < 0 ? QString() : keyword.mid(colon + 1);
}

QString DefaultArgumentValue(const QString& keyword, int32_t panelKind) {
    bool found = false;
    // The order matters: "NUMBER:PERCENTCENTER" has to get its 0.5 here before the last line of
    // the method would give "0" to a keyword of the kind NUMBER.
    QString value = FixedDefault(keyword, found);
    if (found) return value;
    value = ProjectDefault(keyword, panelKind, found);
    if (found) return value;
    const QString kind = ArgumentKind(keyword);
    // Reached by enumerations without a row, and also by ENUM:STAT, ENUM:EQUIPMENTTYPE and
    // ENUM:TEAM while their project lists are empty. The argument then starts empty, not as "0".
    if (kind == QLatin1String("ENUM")) return {};
    if (kind == QLatin1String("RANGE") || kind == QLatin1String("GATES")) {
        // A keyword without a second field has no default.
        const QStringList fields = ArgumentRest(keyword).split(u';');
        // The second field is the default: "RANGE:1;5;10" gives "5". Bare "RANGE" has an empty
        // rest, which splits into one field and so gives an empty text.
        return fields.size() >= 2 ? fields[1] : QString();
    }
    if (kind == QLatin1String("BOOR")) return QStringLiteral("1");
    return QStringLiteral("0");
}

QString DefaultOperatorValue(const QString& previousKeyword) {
    // "+" makes the new value an addition to the old one; "0" stands for plain assignment in
    // BuildSetStatement.
    return previousKeyword == QLatin1String("NUMBER:ALTERATION") ? QStringLiteral("+") : QStringLiteral("0");
}

QString StripValueLabel(const QString& text) {
    // Spaces at both ends are cut by moving two positions, which cannot cross; a text of spaces
    // alone becomes empty and leaves at the length test.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    QString value = text.sliced(first, last - first);
    // Five characters are the shortest labelled form, an empty label with an empty value: "":"".
    // The length test also protects the read of value[1] below.
    if (value.size() < 5 || !value.contains(QuoteColonQuote) || !value.startsWith(u'"') || !value.endsWith(u'"')) {
        return value;
    }
    // A bar after the opening quote marks a reference whose two parts belong together: "|a":"b"
    // becomes the single string "|a:b".
    if (value[1] == u'|') return value.replace(QuoteColonQuote, QStringLiteral(":"));
    // Two characters past the start of the separator is the opening quote of the value, so the
    // quotes survive: in "Slow":"1" the separator is at 5, and the cut at 7 leaves "1" with both
    // quotes.
    return value.mid(value.lastIndexOf(QuoteColonQuote) + 2);
}

QString EscapeScriptText(const QString& text) {
    QString escaped = text;
    // A double quote would end the script string, so it becomes two single quotes. The line break
    // after it becomes one pilcrow, which keeps the literal on a single source line.
    escaped.replace(u'"', QStringLiteral("''"));
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\u00B6"));
    return escaped;
}

}  // namespace tk
