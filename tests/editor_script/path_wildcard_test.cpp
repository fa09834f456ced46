/*
 * Checks that PathWildcard matches a whole text against "*", "?", "#" and bracket sets, and that
 * patterns with very many stars still come to an answer.
 */
#include "catalogue_test_support.h"

#include "editor/script/path_wildcard.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(PathWildcard, MatchesTheFourWildcards) {
    struct Row {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // The pattern has to cover the text from start to end, so "ACTOR(*)" refuses "XACTOR()". Round
    // brackets are literal, a star may stand for nothing, and inside square brackets it is an
    // ordinary character: "[*]" matches "*" but not "A".
    const Row rows[] = {
        {"ACTOR(*)", "ACTOR()", true},
        {"ACTOR(*)", "ACTOR(1)", true},
        {"ACTOR(*)", "ACTOR", false},
        {"ACTOR(*)", "XACTOR()", false},
        {"*", "", true},
        {"", "", true},
        {"", "A", false},
        {"A*B*C", "AXXBYYC", true},
        {"A*B*C", "AXXBYYCD", false},
        {"A*B*C", "ABC", true},
        {"?B", "AB", true},
        {"?B", "B", false},
        {"#X", "7X", true},
        {"#X", "AX", false},
        {"[A-C]Z", "BZ", true},
        {"[A-C]Z", "DZ", false},
        {"[!A-C]Z", "DZ", true},
        {"[!A-C]Z", "AZ", false},
        {"[XY]", "Y", true},
        {"[*]", "*", true},
        {"[*]", "A", false},
        {"[A", "A", false},  // an unclosed set matches nothing
        {"[]", "", false},
        {"A.B", "A.B", true},
        {"**A", "A", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PathWildcard(row.pattern).Matches(QString::fromLatin1(row.text)), row.matches)
            << row.pattern << " on " << row.text;
    }
}

TEST(PathWildcard, StarsAgainstALongTextAnswerAtOnce) {
    // Backtracking into every star tries each split of the text: with a
    // regular expression or a recursive matcher this does not end.
    const QString text(10000, u'a');
    EXPECT_FALSE(PathWildcard(QString(10000, u'*') + "b").Matches(text));
    EXPECT_TRUE(PathWildcard(QString(10000, u'*') + "a").Matches(text));
    // Letters between the stars mean that merging neighbouring stars is not enough to stay fast;
    // the final "b", absent from the text, forces a failure.
    QString alternating;
    for (int i = 0; i < 100; ++i) alternating += "*a";
    EXPECT_FALSE(PathWildcard(alternating + "*b").Matches(text));
    EXPECT_TRUE(PathWildcard(alternating + "*").Matches(text));
}

}  // namespace
}  // namespace tk
