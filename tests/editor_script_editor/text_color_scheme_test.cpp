// The text view's colour scheme: its entries from the editor options (or
// their defaults), the colour table fragments are inserted with, and the
// colours handed to widgets.

#include "editor/script_editor/text_color_scheme.h"

#include "editor/project/editor_options.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk {
namespace {

std::vector<int32_t> Colors(const ColorScheme& scheme) {
    std::vector<int32_t> colors;
    for (const clsColor& entry : scheme) colors.push_back(entry.Color());
    return colors;
}

// The scheme follows the option globals the options loader fills.
class TextColorSchemeTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        EditorOptionGlobals::Reset();
        TextColorSchemeGlobals::Reset();
    }
};

const std::vector<int32_t> DefaultScheme{0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0xFF0000};
const char* const DefaultTable =
    "\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green0\\blue255;"
    "\\red0\\green255\\blue0;\\red255\\green0\\blue0;";

TEST_F(TextColorSchemeTest, WithoutSettingsKeywordsAreBlueCommentsGreenErrorsRedOnWhite) {
    const ColorScheme scheme = TextColorScheme();
    EXPECT_EQ(Colors(scheme), DefaultScheme);
    EXPECT_EQ(TextScripterBackgroundColor(), 0xFFFFFF);
    EXPECT_EQ(scheme.ColorTable(), DefaultTable);
    EXPECT_EQ(TextColorTable, QString()) << "only UpdateColors sets the table";
    scheme.UpdateColors();
    EXPECT_EQ(TextColorTable, DefaultTable);
    EXPECT_EQ(SchemeQColor(scheme.Item(2)->Color()), QColor(0, 0, 255));
    EXPECT_EQ(SchemeQColor(scheme.Item(5)->Color()), QColor(0, 255, 0));
}

TEST_F(TextColorSchemeTest, StoredColoursKeepTheirNumbersAndIgnoreAlpha) {
    // As the options loader stores them: ARGB, opaque white written as -1.
    colColors = {-1, static_cast<int32_t>(0xFF0000FFu), 0x00123456, static_cast<int32_t>(0x80ABCDEFu),
                 static_cast<int32_t>(0xFF00FF00u), static_cast<int32_t>(0xFF102030u)};
    TextScriptBackColor = static_cast<int32_t>(0xFF405060u);
    const ColorScheme scheme = TextColorScheme();
    EXPECT_EQ(Colors(scheme), (std::vector<int32_t>{0xFFFFFF, 0x0000FF, 0x123456, 0xABCDEF, 0x00FF00, 0x102030}));
    EXPECT_EQ(TextScripterBackgroundColor(), 0x405060);
    EXPECT_EQ(scheme.Item(1)->RTFColor(), "\\red255\\green255\\blue255;");
    EXPECT_EQ(scheme.Item(6)->RTFColor(), "\\red16\\green32\\blue48;");
    EXPECT_EQ(SchemeQColor(scheme.Item(6)->Color()), QColor(0x10, 0x20, 0x30)) << "red is the high byte";
}

TEST(ColorSchemeEntries, ColourBytesTableAndKeys) {
    clsColor color;
    color.SetColor(0x00FF8000);
    EXPECT_EQ(color.RTFColor(), "\\red255\\green128\\blue0;");
    color.SetColor(0x7F123456);
    EXPECT_EQ(color.Color(), 0x123456);
    EXPECT_EQ(color.R, 0x12);
    EXPECT_EQ(color.G, 0x34);
    EXPECT_EQ(color.B, 0x56);

    ColorScheme scheme;
    scheme.Add(0x010203, QStringLiteral("first"));
    scheme.Add(0x040506);
    scheme.Add(0x070809, QStringLiteral("Third"));
    EXPECT_THROW(scheme.Add(0, QStringLiteral("THIRD")), Error);
    EXPECT_EQ(scheme.count(), 3);
    EXPECT_EQ(scheme.ColorTable(), "\\red1\\green2\\blue3;\\red4\\green5\\blue6;\\red7\\green8\\blue9;");
    ASSERT_NE(scheme.Item(QStringLiteral("third")), nullptr);
    EXPECT_EQ(scheme.Item(QStringLiteral("third"))->Color(), 0x070809);
    EXPECT_EQ(scheme.Item(0), nullptr);
    EXPECT_EQ(scheme.Item(4), nullptr);
    EXPECT_EQ(scheme.Item(QString()), nullptr);
    EXPECT_TRUE(scheme.Remove(QStringLiteral("FIRST")));
    EXPECT_FALSE(scheme.Remove(QStringLiteral("first")));
    EXPECT_EQ(Colors(scheme), (std::vector<int32_t>{0x040506, 0x070809}));
    EXPECT_EQ(scheme.Item(QStringLiteral("third")), scheme.Item(2)) << "keys follow their entries";
    EXPECT_TRUE(scheme.Remove(1));
    EXPECT_FALSE(scheme.Remove(2));
    EXPECT_EQ(Colors(scheme), (std::vector<int32_t>{0x070809}));
}

}  // namespace
}  // namespace tk
