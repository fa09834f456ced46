/*
 * Turns the stored text of a node argument into what its row shows and typed text into what is
 * stored, and supplies the types, choices and names the rows offer. IsConstantValue draws the main
 * line: a constant has the type TEXT at once, while other text is looked up in the object model.
 * The two choice tables are built on first use and handed out by reference. Name lists and member
 * types are read afresh from project-wide state on each call, so they follow the project as it
 * changes.
 */
#include "editor/script_editor/node_argument_values.h"

#include "editor/script/argument_types.h"
#include "editor/script/object_model.h"
#include "editor/script/script_text_helpers.h"
#include "engine/base/conversions.h"
#include "engine/language/expression_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/script/value_ops.h"

#include <QRegularExpression>

namespace tk {

namespace {

// The value type of a member that yields a value, empty for any other text.
QString MemberReturnType(const QString& text) {
    // No object model, an unknown text and a null entry all end as the empty type, which
    // ReferenceType turns into TEXT.
    if (!ObjectModel || !ObjectModel->Exsist(text)) return {};
    const clsObjectModelNode* entry = ObjectModel->Item(text);
    if (!entry) return {};
    if (entry->Style != ObjectModelStyle::Function && entry->Style != ObjectModelStyle::Property) return {};
    return entry->ReturnType;
}

// Compares the whole text, prefix and case included. An ENUM kind missing from this list, such as
// ENUM:MAP, is returned by ReferenceType unchanged instead of becoming TEXT.
bool IsMapObjectKind(const QString& type) {
    static const QStringList kinds{
        QStringLiteral("ENUM:CHAR"),    QStringLiteral("ENUM:CHARX"),    QStringLiteral("ENUM:VEHICLE"),
        QStringLiteral("ENUM:VEHICLEX"), QStringLiteral("ENUM:OBJECT"),  QStringLiteral("ENUM:OBJECTX"),
        QStringLiteral("ENUM:FIELD"),   QStringLiteral("ENUM:VIEWFIELD"), QStringLiteral("ENUM:FIELDX"),
        QStringLiteral("ENUM:DOOR"),    QStringLiteral("ENUM:LIGHT"),    QStringLiteral("ENUM:SPEAKER"),
        QStringLiteral("ENUM:SPAWN"),   QStringLiteral("ENUM:TURRET"),   QStringLiteral("ENUM:TURRETX"),
        QStringLiteral("ENUM:ZONE"),    QStringLiteral("ENUM:ACTOR"),    QStringLiteral("ENUM:ACTORX")};
    return kinds.contains(type);
}

void AddNames(QStringList& names, const std::vector<ScriptVariable>& variables, bool skipHidden) {
    for (const ScriptVariable& variable : variables) {
        const QString name = KnownSymbolName(variable.Symbol);
        if (name.isEmpty() || (skipHidden && name.startsWith(u'_'))) continue;
        names.append(name);
    }
}

template <typename Record>
void AddProjectNames(QStringList& names, const std::vector<Record>& records) {
    for (const Record& record : records) {
        const QString name = KnownSymbolName(record.Symbol);
        if (!name.isEmpty()) names.append(name);
    }
}

}  // namespace

QString ReferenceType(const QString& text) {
    const QString textType = QStringLiteral("TEXT");
    if (IsConstantValue(text)) return textType;
    const QString type = MemberReturnType(text);
    if (type.isEmpty()) return textType;
    // The last colon ends the base: RECTL:A has the base RECTL and becomes NUMBER, while A:B:C has
    // the base A:B and is returned whole. A type without a colon skips the base list, which is why
    // a bare TILE is tested on its own.
    const int32_t colon = int32_t(type.lastIndexOf(u':'));
    if (colon < 0) return type == QLatin1String("TILE") ? QStringLiteral("NUMBER") : type;
    static const QStringList numberBases{QStringLiteral("LOCATION"), QStringLiteral("RECTL"), QStringLiteral("RECTT"),
                                         QStringLiteral("RECTR"),    QStringLiteral("RECTB"), QStringLiteral("RECTF"),
                                         QStringLiteral("RECTC"),    QStringLiteral("TILE")};
    const QString base = type.left(colon);
    if (numberBases.contains(base)) return QStringLiteral("NUMBER");
    if (base == QLatin1String("ENUM") && IsMapObjectKind(type)) return textType;
    return type;
}

ShownText TextRowDisplay(const QString& stored) {
    // Tested before the number, so a stored "007" shows 007 with its zeros, while a bare number is
    // parsed and shows as the value read.
    if (IsQuotedLiteral(stored)) return {stored.mid(1, stored.size() - 2), TextBoxMode::Literal};
    if (IsStrictNumberText(stored)) return {ValueText(ParseNumber(stored)), TextBoxMode::Literal};
    if (!stored.isEmpty()) return {stored, TextBoxMode::Reference};
    return {};
}

bool IsNumericText(const QString& text) {
    // Needs a digit on at least one side of the point: 5., .5 and -1e3 match, while a lone point,
    // 1e and the empty text do not. The pattern is built once and shared by later calls.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return number.match(text).hasMatch();
}

QString QuotedLiteral(const QString& text) {
    return QLatin1Char('"') + EscapeScriptText(text) + QLatin1Char('"');
}

const std::vector<ListChoice>& OperatorChoices() {
    static const std::vector<ListChoice> choices{
        {QStringLiteral("Set"), QStringLiteral("0")},      {QStringLiteral("Add"), QStringLiteral("+")},
        {QStringLiteral("Subtract"), QStringLiteral("-")}, {QStringLiteral("Multiply"), QStringLiteral("*")},
        {QStringLiteral("Divide"), QStringLiteral("/")},   {QStringLiteral("Exponent"), QStringLiteral("^")},
        {QStringLiteral("Modulus"), QStringLiteral("%")},  {QStringLiteral("Append"), QStringLiteral("&")}};
    return choices;
}

const std::vector<ListChoice>& ComparisonChoices() {
    static const std::vector<ListChoice> choices = [] {
        const QStringList captions{QStringLiteral("= (Equal)"),
                                   QStringLiteral("<> (Not Equal)"),
                                   QStringLiteral("< (Less Than)"),
                                   QStringLiteral("> (Greater Than)"),
                                   QStringLiteral("<= (Less Than or Equal)"),
                                   QStringLiteral(">= (Greater Than or Equal)"),
                                   QStringLiteral("Like (Similar)"),
                                   QStringLiteral("StartsWith "),
                                   QStringLiteral("EndsWith "),
                                   QStringLiteral("Contains ")};
        std::vector<ListChoice> all;
        for (const QString& caption : captions) {
            // "<= (Less Than or Equal)" is stored as <= and "Contains " as Contains, so the
            // trailing blank of the last three captions does not reach the stored text.
            const qsizetype blank = caption.indexOf(u' ');
            all.push_back({caption, blank < 0 ? caption : caption.left(blank)});
        }
        return all;
    }();
    return choices;
}

QStringList ArgumentNames(const QString& keyword, const EventScript& script) {
    QStringList names;
    if (keyword == QLatin1String("VARIABLE")) {
        AddNames(names, GlobalVariables, false);
    } else if (keyword == QLatin1String("SWITCH")) {
        AddProjectNames(names, Switches);
    } else if (keyword == QLatin1String("COLLECTION")) {
        AddProjectNames(names, Collections);
        return names;
    } else if (keyword == QLatin1String("TABLE")) {
        AddProjectNames(names, Tables);
        return names;
    } else {
        return names;
    }
    // Only VARIABLE and SWITCH get this far; collections and tables have returned with the
    // project's names alone, and an unknown keyword with none. Duplicates are not removed, so a
    // local that shares a global's name appears twice.
    AddNames(names, script.LocalVariables, true);
    AddNames(names, script.StaticVariables, true);
    // Parameters are offered for variables but not for switches, and keep a leading underscore
    // that would hide a local.
    if (keyword == QLatin1String("VARIABLE")) AddNames(names, script.Parameters, false);
    return names;
}

bool IsConstantValue(const QString& text) {
    return text.isEmpty() || IsStrictNumberText(text) || IsQuotedLiteral(text);
}

double NumberOfText(const QString& text) { return ToNumber(ParseNumber(text)); }

}  // namespace tk
