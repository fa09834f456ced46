#pragma once

// The value texts of a node's argument rows: what a stored text shows as,
// what a typed text is stored as, the value type a reference yields, the
// fixed choices of the operator and comparison lists and the names a
// variable, switch, collection or table row offers.

#include "engine/language/script_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tk {

// How a single-line value box shows its text, told by its background: the
// window colour for a constant, the button face for a reference, red with
// white text for a reference that does not parse.
enum class TextBoxMode { Literal, Reference, ReferenceError };

// The type keyword of the value an argument text yields: "TEXT" for the
// empty text, a number, a quoted literal and anything that is no function
// or property of the object model; else the member's return type, a
// location, rectangle or tile kind reduced to "NUMBER" and a map-object
// kind to "TEXT".
QString ReferenceType(const QString& text);

// What a text box row shows for its stored text: a quoted literal without
// its quotes and a number in its read form as constants, any other
// non-empty text as a reference.
struct ShownText {
    QString text;
    TextBoxMode mode = TextBoxMode::Literal;
};
ShownText TextRowDisplay(const QString& stored);

// A constant value text: empty, a strict number or one quoted literal;
// any other text is a reference.
bool IsConstantValue(const QString& text);
// The number a value text begins with (0 when none), as ParseNumber reads it.
double NumberOfText(const QString& text);

// A complete decimal number, blanks around it, a sign, a point and an
// exponent allowed: the typing rules' test of a number.
bool IsNumericText(const QString& text);
// The typed text as a quoted literal: escaped and between double quotes.
QString QuotedLiteral(const QString& text);

// One entry of a fixed drop-down list and the text stored for it.
struct ListChoice {
    QString caption;
    QString stored;
};
// "Set" .. "Append", stored "0", "+", "-", "*", "/", "^", "%", "&".
const std::vector<ListChoice>& OperatorChoices();
// "= (Equal)" .. "Contains ", each stored as its caption before the first blank.
const std::vector<ListChoice>& ComparisonChoices();

// The names a list row of the keyword (VARIABLE, SWITCH, COLLECTION,
// TABLE) offers, in order: the project's lists and then the script's own
// variables, unnamed entries and the script's "_" locals left out.
QStringList ArgumentNames(const QString& keyword, const EventScript& script);

}  // namespace tk
