/*
 * Checks that IsQuotedLiteral accepts text made up entirely of quoted strings, single or joined by
 * colons.
 */
#include "catalogue_test_support.h"

#include "editor/script/script_text_helpers.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(ScriptTextHelpers, IsQuotedLiteral) {
    // Quotes at both ends are not enough: "a" + "b" has code between its strings, and a lone quote
    // cannot both open and close.
    const std::pair<QString, bool> rows[] = {
        {"", false},
        {"\"", false},
        {"\"\"", true},
        {"\"Down\"", true},
        {"\"a\" + \"b\"", false},
        {"\"Town\":\"Gate\"", true},
        {"\"|Town\":\"Gate\":\"x\"", true},
        {" \"a\"", false},
        {"\"a\" ", false},
        {"\"a\"b\"", false},
        {"\"\\cf1\"", true},
        {"12", false},
        {"Actor(\"x\").Name", false},
    };
    for (const auto& [text, quoted] : rows) EXPECT_EQ(IsQuotedLiteral(text), quoted) << text.toStdString();
}

}  // namespace
}  // namespace tk
