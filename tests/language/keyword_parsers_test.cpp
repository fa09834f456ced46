/*
 * Checks which codes the keyword parsers give for names and number texts, and how they refuse the
 * rest. Rows name their parser by string and one helper looks it up, so parsers of the same
 * signature share two tables. Accepted texts are parsed with raising on, so a refusal cannot pass
 * as the code 0; refused texts are parsed twice, once quietly for the 0 and once for the message.
 * Directions and rotations take a Variant instead of a text and so have tests of their own, the
 * last one covering kinds of value that both refuse.
 */
#include "engine/language/keyword_parsers.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tk {
namespace {

using TextParser = std::function<int32_t(const QString&, bool)>;

struct KeywordCase {
    const char* parser;
    const char* text;
    int32_t value;  // what the text gives
};

const std::pair<const char*, TextParser> Parsers[] = {
    {"door", ParseDoorOpenStyle},
    {"transition", ParseScreenTransition},
    {"axis", ParseAxis},
    {"usage", ParseItemUsage},
    {"driving", ParseDrivingSpecification},
    {"sprite", ParseSpriteType},
    {"layer", ParseTileSetLayer},
    {"boolean", [](const QString& text, bool raise) { return int32_t(ParseBoolean(text, raise)); }},
};

int32_t Parse(const char* parser, const QString& text, bool raise) {
    for (const auto& [name, parse] : Parsers) {
        // QLatin1String compares the characters; comparing the pointers would depend on whether
        // equal literals share storage.
        if (QLatin1String(name) == QLatin1String(parser)) return parse(text, raise);
    }
    ADD_FAILURE() << "no parser " << parser;
    // No row expects -999, so a misspelt parser name fails the comparison as well as the lookup.
    return -999;
}

// Blanks around a text and its letter case do not matter, and a code is also accepted as digits: "
// Squeeze Up " and "8" both give 8. Booleans do not keep their number: "2" and "-1" give 1.
const KeywordCase ValidCases[] = {
    {"door", "none", 0},
    {"door", "  Squeeze Up ", 8},
    {"door", "8", 8},
    {"door", "rotate left (down only)", 4},
    {"door", "ROTATE RIGHT (UP ONLY)", 5},
    {"door", "slide right", 17},
    {"door", "hide split vertical", 18},
    {"door", "slide split horizontal", 20},
    {"door", "20", 20},
    {"transition", "instant", -3},
    {"transition", "-3", -3},
    {"transition", "Normal", -4},
    {"transition", "-4", -4},
    {"axis", "z", 0},
    {"axis", "0", 0},
    {"axis", "Y", 1},
    {"axis", "1", 1},
    {"usage", "continuous", 1},
    {"usage", "sellable", 64},
    {"usage", "16", 16},
    {"driving", "land", 1},
    {"driving", "auto-climb/strafe", 64},
    {"driving", "32", 32},
    {"sprite", "body", 0},
    {"sprite", "Accessory", 11},
    {"sprite", "9", 9},
    {"layer", "floor", 0},
    {"layer", "upper", 2},
    {"layer", "1", 1},
    {"boolean", " Yes ", 1},
    {"boolean", "true", 1},
    {"boolean", "ON", 1},
    {"boolean", "1", 1},
    {"boolean", "no", 0},
    {"boolean", "False", 0},
    {"boolean", "off", 0},
    {"boolean", "0", 0},
    {"boolean", "2", 1},
    {"boolean", "-1", 1},
    {"boolean", "0.0", 1},
    {"boolean", "", 0},
};

TEST(KeywordParsers, TextGivesItsCode) {
    for (const auto& row : ValidCases) {
        EXPECT_EQ(Parse(row.parser, QString::fromUtf8(row.text), true), row.value) << row.parser << " " << row.text;
    }
}

struct InvalidCase {
    const char* parser;
    const char* text;
    const char* message;
};

// Digits must be spelled exactly as the code: "08" and "+8" fail although "8" is a valid door
// style. The message quotes the text as given, so " walls " keeps its blanks there.
const InvalidCase InvalidCases[] = {
    {"door", "08", "Door open style \"08\" is invalid."},
    {"door", "21", "Door open style \"21\" is invalid."},
    {"door", "slide down", "Door open style \"slide down\" is invalid."},
    {"door", "+8", "Door open style \"+8\" is invalid."},
    {"transition", "0", "Screen transition type \"0\" is invalid."},
    {"transition", "fade", "Screen transition type \"fade\" is invalid."},
    {"axis", "x", "Axis \"x\" is invalid."},
    {"usage", "3", "Item usage \"3\" is invalid."},
    {"usage", "Continous", "Item usage \"Continous\" is invalid."},
    {"driving", "0", "Driving specification \"0\" is invalid."},
    {"sprite", "3.0", "Sprite type \"3.0\" is invalid."},
    {"layer", " walls ", "Tile-set layer \" walls \" is invalid."},
    {"boolean", "maybe", "Boolean \"maybe\" is invalid."},
};

TEST(KeywordParsers, InvalidTextRaisesItsMessageOrGivesZero) {
    for (const auto& row : InvalidCases) {
        const QString text = QString::fromUtf8(row.text);
        // This 0 is also the code of valid texts such as door "none" and axis "z", so a caller
        // that does not raise cannot tell the two apart.
        EXPECT_EQ(Parse(row.parser, text, false), 0) << row.text;
        try {
            Parse(row.parser, text, true);
            ADD_FAILURE() << "no error for " << row.text;
        } catch (const Error& error) {
            EXPECT_EQ(error.number, -1);
            EXPECT_EQ(error.text, QString::fromUtf8(row.message));
        }
    }
}

TEST(KeywordParsers, Directions) {
    // Numbers and number texts are angles in radians, with 0 to the right and positive angles
    // turning down, folded into one turn and matched to the nearest quarter. 8 becomes 8 - 6.28 =
    // 1.72, close to 1.57, and gives 6, down. True counts as -1, nearest to -1.57, and gives 2,
    // up. Names are not cut to quarters: " NorthWest " gives the diagonal 1.
    const std::pair<Variant, int32_t> rows[] = {
        {Variant(1.0), 6},           {Variant(-3.0), 0},       {Variant(0.0f), 4},
        {Variant(int32_t(8)), 6},    {Variant(true), 2},       {Variant(QStringLiteral("1.0")), 6},
        {Variant(QStringLiteral("0")), 4}, {Variant(QStringLiteral("8")), 6},
        {Variant(QStringLiteral(" NorthWest ")), 1}, {Variant(QStringLiteral("leftdown")), 7},
        {Variant(QStringLiteral("right")), 4},       {Variant(QStringLiteral("up")), 2},
        {Variant(std::numeric_limits<double>::infinity()), 0},
    };
    for (const auto& [value, direction] : rows) {
        EXPECT_EQ(ParseDirection(value, false, true), direction) << (value.isText() ? value.asText().toStdString() : "");
    }
    // A huge angle is folded at once rather than step by step.
    EXPECT_EQ(ParseDirection(Variant(1e30), false, true) % 2, 0);
    // With the second argument true a blank text counts as 8 and does not raise, even with raising
    // on; with both flags off it gives 0.
    EXPECT_EQ(ParseDirection(Variant(QString()), true, true), 8);
    EXPECT_EQ(ParseDirection(Variant(QStringLiteral("  ")), true, true), 8);
    EXPECT_EQ(ParseDirection(Variant(QString()), false, false), 0);
    try {
        ParseDirection(Variant(QStringLiteral("Up-ish")), true, true);
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.text, "Direction \"Up-ish\" is invalid.");
    }
}

TEST(KeywordParsers, Rotations) {
    // Up is negative because angles grow downwards: up is -pi/2, south is pi/2. West is +pi but
    // northwest is -3pi/4, so the sign changes between those two neighbours.
    EXPECT_EQ(ParseRotation(Variant(QStringLiteral("up")), true), -1.5707964f);
    EXPECT_EQ(ParseRotation(Variant(QStringLiteral("West")), true), 3.1415927f);
    EXPECT_EQ(ParseRotation(Variant(QStringLiteral("northwest")), true), -2.3561945f);
    EXPECT_EQ(ParseRotation(Variant(QStringLiteral("rightdown")), true), 0.7853982f);
    EXPECT_EQ(ParseRotation(Variant(QStringLiteral("south")), true), 1.5707964f);
    EXPECT_EQ(ParseRotation(Variant(QStringLiteral("east")), true), 0.0f);
    // Numbers are passed on unfolded: 10 is more than a full turn of about 6.28 and still comes
    // back as 10.
    EXPECT_EQ(ParseRotation(Variant(int32_t(10)), true), 10.0f);
    EXPECT_EQ(ParseRotation(Variant(QStringLiteral("-2.5")), true), -2.5f);
    EXPECT_EQ(ParseRotation(Variant(QString()), false), 0.0f);
    try {
        ParseRotation(Variant(QString()), true);
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.text, "Rotation/angle/direction \"\" is invalid.");
    }
}

TEST(KeywordParsers, OtherKindsOfValueAlwaysRaise) {
    // Raising is off in both calls, yet both must throw: the flag covers texts that match no
    // keyword, not kinds of value that cannot be converted. A list holding "up" is refused too,
    // not unwrapped.
    for (const Variant& value : {Variant(), Variant::MakeNull(), Variant(std::vector<int32_t>{1}),
                                 Variant(std::vector<QString>{QStringLiteral("up")}), Variant::MakeError(5)}) {
        try {
            ParseDirection(value, true, false);
            ADD_FAILURE();
        } catch (const Error& error) {
            EXPECT_EQ(error.text, "Unsupported data-type to convert direction.");
        }
        try {
            ParseRotation(value, false);
            ADD_FAILURE();
        } catch (const Error& error) {
            EXPECT_EQ(error.text, "Unsupported data-type to convert rotation/angle/direction.");
        }
    }
}

}  // namespace
}  // namespace tk
