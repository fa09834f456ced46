// The read context as the loader fills it from the installed ports: the
// fields of a read are sized with the render port's text layout, warnings
// go to the session's error report, and the design screen size is the
// session's.

#include "engine/load/read_context.h"

#include "engine/formats/field_layout.h"
#include "engine/formats/render_port.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tk {
namespace {

// Three lines of 10 for every text.
class ThreeLines final : public NullRenderPort {
public:
    std::vector<int16_t> WrapText(int32_t, const QString&, int32_t, int32_t& lineCount) override {
        lineCount = 3;
        return std::vector<int16_t>(3, 65);
    }
    int32_t LineHeight(int32_t) override { return 10; }
};

class ReportingSession final : public NullSessionPort {
public:
    void ReportError(const QString& text) override { errors.push_back(text); }
    std::pair<int32_t, int32_t> DesignScreenSize() override { return {1024, 768}; }
    std::vector<QString> errors;
};

class ReadContextTest : public ::testing::Test {
protected:
    void TearDown() override { InstallPorts({}); }

    // A map holding one text field with a font, read in the project form.
    static GameMap MapWithText() {
        GameMap map;
        InterfaceField field;
        field.FontIndex = 0;
        field.Height = 5;
        field.Value = Variant(QStringLiteral("a b c"));
        map.Fields.push_back(field);
        return map;
    }
};

TEST_F(ReadContextTest, FieldsAreSizedWithTheInstalledRenderPort) {
    ThreeLines render;
    EnginePorts ports;
    ports.render = &render;
    InstallPorts(ports);
    const ReadContext context = SessionReadContext();
    EXPECT_EQ(context.Layout, &render);

    GameMap map = MapWithText();
    FinishReadField(map, 0, FieldForm{FormatVersion, StoredForm::Project, context});
    EXPECT_EQ(map.Fields[0].LineCount, 3);
    EXPECT_EQ(map.Fields[0].FittedHeight, 30);
    EXPECT_EQ(map.Fields[0].GlyphLines.size(), 3u);
}

TEST_F(ReadContextTest, WithoutARenderPortAFieldHasNoLines) {
    InstallPorts({});
    const ReadContext context = SessionReadContext();
    EXPECT_EQ(context.Layout, nullptr);

    GameMap map = MapWithText();
    FinishReadField(map, 0, FieldForm{FormatVersion, StoredForm::Project, context});
    EXPECT_EQ(map.Fields[0].LineCount, 0);
    EXPECT_EQ(map.Fields[0].FittedHeight, 0);
    EXPECT_TRUE(map.Fields[0].GlyphLines.empty());
}

TEST_F(ReadContextTest, WarningsAndTheScreenSizeAreTheSessions) {
    ReportingSession session;
    EnginePorts ports;
    ports.session = &session;
    InstallPorts(ports);
    const ReadContext context = SessionReadContext();
    EXPECT_EQ(context.ScreenWidth, 1024);
    EXPECT_EQ(context.ScreenHeight, 768);
    context.Warn(QStringLiteral("a script will not run"));
    ASSERT_EQ(session.errors.size(), 1u);
    EXPECT_EQ(session.errors[0], QStringLiteral("a script will not run"));
}

}  // namespace
}  // namespace tk
