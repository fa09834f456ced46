// The text view's colour scheme: its entries from the editor options (or
// their defaults), the colour table fragments are inserted with, and the
// colours handed to widgets.

#include "editor/script_editor/text_color_scheme.h"

#include "editor/project/editor_options.h"
#include "editor/project/editor_paths.h"
#include "engine/base/error.h"
#include "engine/io/ini.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Lets GoogleTest print a QString in failure messages. It is found by argument-dependent lookup,
// so it has to stand in the global namespace, where QString is declared, and not inside tk.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk {
namespace {

std::vector<int32_t> Colors(const ColorScheme& scheme) {
    std::vector<int32_t> colors;
    for (const clsColor& entry : scheme) colors.push_back(entry.Color());
    return colors;
}

// The options are read from a settings file in a home of the test's own.
class TextColorSchemeTest : public ::testing::Test {
protected:
    // The environment is redirected before the reset, so options read later come from the
    // temporary home. After the reset they count as not yet read, which the test of the defaults
    // depends on.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
        qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/.config")).toUtf8());
        Reset();
    }
    void TearDown() override {
        Reset();
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    static void Reset() {
        EditorOptionGlobals::Reset();
        TextColorSchemeGlobals::Reset();
    }
    // Writes only to the settings file. The scheme shows the value after LoadEditorOptions has
    // run.
    static void Store(const char* key, int32_t value) {
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), EditorOptionsSection, QString::fromLatin1(key),
                                   QString::number(value)));
    }

private:
    QTemporaryDir home_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

// Colours are 0xRRGGBB in entry order. The list is indexed from 0 but Item counts from 1, so the
// keyword blue at index 1 is Item(2) and the comment green at index 4 is Item(5).
const std::vector<int32_t> DefaultScheme{0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0xFF0000};
const char* const DefaultTable =
    "\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green0\\blue255;"
    "\\red0\\green255\\blue0;\\red255\\green0\\blue0;";

TEST_F(TextColorSchemeTest, WithoutSettingsKeywordsAreBlueCommentsGreenErrorsRedOnWhite) {
    // Before the options are first read and after reading a missing file.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass runs before LoadEditorOptions and the second after it, so both paths to
        // the defaults are compared with the same values.
        const ColorScheme scheme = TextColorScheme();
        EXPECT_EQ(Colors(scheme), DefaultScheme) << pass;
        EXPECT_EQ(TextScripterBackgroundColor(), 0xFFFFFF) << pass;
        EXPECT_EQ(scheme.ColorTable(), DefaultTable) << pass;
        LoadEditorOptions();
    }
    EXPECT_EQ(TextColorTable, QString()) << "only UpdateColors sets the table";
    // UpdateColors is called on a temporary scheme and still has a lasting effect, because it
    // writes the shared TextColorTable.
    TextColorScheme().UpdateColors();
    EXPECT_EQ(TextColorTable, DefaultTable);
    EXPECT_EQ(SchemeQColor(TextColorScheme().Item(2)->Color()), QColor(0, 0, 255));
    EXPECT_EQ(SchemeQColor(TextColorScheme().Item(5)->Color()), QColor(0, 255, 0));
}

TEST_F(TextColorSchemeTest, StoredColoursKeepTheirNumbersAndIgnoreAlpha) {
    // As 32 bits, -1 is 0xFFFFFFFF. Dropping the top byte leaves 0xFFFFFF.
    Store("Text Scripter Normal Text Color", -1);  // opaque white, as the options page writes it
    Store("Text Scripter String Text Color", 0x00123456);
    // Values with the top bit set do not fit a positive int32_t, so they are stored as negative
    // decimal numbers and must survive being read back.
    Store("Text Scripter Symbol Text Color", static_cast<int32_t>(0x80ABCDEFu));
    Store("Text Scripter Error Text Color", static_cast<int32_t>(0xFF102030u));
    Store("Text Scripter Background Color", static_cast<int32_t>(0xFF405060u));
    LoadEditorOptions();
    const ColorScheme scheme = TextColorScheme();
    // The second and fifth entries have no stored value and keep their defaults, so settings are
    // applied one by one.
    EXPECT_EQ(Colors(scheme), (std::vector<int32_t>{0xFFFFFF, 0x0000FF, 0x123456, 0xABCDEF, 0x00FF00, 0x102030}));
    EXPECT_EQ(TextScripterBackgroundColor(), 0x405060);
    EXPECT_EQ(scheme.Item(6)->RTFColor(), "\\red16\\green32\\blue48;");
    EXPECT_EQ(SchemeQColor(scheme.Item(6)->Color()), QColor(0x10, 0x20, 0x30)) << "red is the high byte";
}

// Needs no settings file, so it runs without the fixture. The bytes split from the top: 0xFF8000
// gives 255, 128 and 0.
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
    // Keys are compared without regard to case, so "THIRD" collides with "Third". The refused
    // entry is not added, and the count stays at 3.
    EXPECT_THROW(scheme.Add(0, QStringLiteral("THIRD")), Error);
    EXPECT_EQ(scheme.count(), 3);
    EXPECT_EQ(scheme.ColorTable(), "\\red1\\green2\\blue3;\\red4\\green5\\blue6;\\red7\\green8\\blue9;");
    ASSERT_NE(scheme.Item(QStringLiteral("third")), nullptr);
    EXPECT_EQ(scheme.Item(QStringLiteral("third"))->Color(), 0x070809);
    // Positions run from 1 to the count. Positions outside that range give null, and so does an
    // empty key, although the second entry was added without one.
    EXPECT_EQ(scheme.Item(0), nullptr);
    EXPECT_EQ(scheme.Item(4), nullptr);
    EXPECT_EQ(scheme.Item(QString()), nullptr);
    // Removing the first entry moves the others down, so "third" is now found at position 2
    // instead of 3. A second removal finds nothing and returns false.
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
