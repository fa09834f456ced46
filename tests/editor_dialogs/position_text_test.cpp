// The position boxes' text: the parts read up to the first that is not a
// number, and the stored numbers written back in their shortest plain form.

#include "editor/dialogs/position_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

TEST(PositionText, PartsAreReadUpToTheFirstThatIsNoNumber) {
    struct Case {
        const char* text;
        std::vector<double> parts;
    };
    const Case cases[] = {
        {"100, 200, 48", {100, 200, 48}},
        {" -40 ", {-40}},
        {"100", {100}},
        {"1.5,abc,7", {1.5}},
        {"", {}},
        {",5", {}},
        {"1, 2, 3, 4", {1, 2, 3, 4}},
        {"inf, 2", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PositionTextParts(QString::fromLatin1(c.text)), c.parts) << c.text;
}

TEST(PositionText, TheStoredNumbersInTheirShortestPlainForm) {
    EXPECT_EQ(PositionText(96, 192, 32), QStringLiteral("96, 192, 32"));
    EXPECT_EQ(PositionText(12.5f, -32, 0.1f), QStringLiteral("12.5, -32, 0.1"));
    EXPECT_EQ(PlainNumber(-0.0f), QStringLiteral("0"));
    EXPECT_EQ(PlainNumber(1e7f), QStringLiteral("10000000")) << "never the exponent form";
}

}  // namespace
}  // namespace tk
