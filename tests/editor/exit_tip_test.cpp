// The canvas's exit tip: shown with the exit's description below the
// pointer, moved while a button is held, hidden off an exit.

#include "editor/script_editor/windows/exit_tip.h"

#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace tk::test {
namespace {

ScriptNode Switch() {
    ScriptNode node;
    node.Path = QStringLiteral("_IfSwitch");
    node.Arguments = {QStringLiteral("Door{1}")};
    node.Outputs = {-1, -1};
    return node;
}

TEST(ExitTip, ShowsTheDescriptionBelowThePointerAndOnlyMovesWhileAButtonIsHeld) {
    QWidget canvas;
    canvas.resize(400, 300);
    canvas.show();
    QTextEdit* tip = NewExitTip(&canvas);
    EXPECT_EQ(tip->objectName(), QStringLiteral("tip"));
    EXPECT_FALSE(tip->isVisible());
    ExitTipState state;
    const ScriptNode node = Switch();

    ExitTipMouseMoved(tip, state, &node, 1, 5.0f, 6.0f, QPoint(200, 100), false, nullptr);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->toPlainText(), QStringLiteral("Door{1} is OFF"));
    const int width = int(std::ceil(tip->document()->idealWidth()));
    EXPECT_EQ(tip->y(), 128);
    EXPECT_EQ(tip->width(), width + 4);
    EXPECT_EQ(tip->x(), int(std::lround(200 - width / 2.0 + 2)));

    // Held button: moved along, the text kept although the exit changed.
    ExitTipMouseMoved(tip, state, &node, 0, 7.0f, 6.0f, QPoint(250, 120), true, nullptr);
    EXPECT_EQ(tip->toPlainText(), QStringLiteral("Door{1} is OFF"));
    EXPECT_EQ(tip->x(), int(std::lround(250 - tip->width() / 2.0)));
    EXPECT_EQ(tip->y(), 148);

    ExitTipMouseMoved(tip, state, &node, 0, 8.0f, 6.0f, QPoint(250, 120), false, nullptr);
    EXPECT_EQ(tip->toPlainText(), QStringLiteral("Door{1} is ON"));

    ExitTipMouseMoved(tip, state, nullptr, -1, 9.0f, 6.0f, QPoint(250, 120), false, nullptr);
    EXPECT_FALSE(tip->isVisible());

    // An exit without a description shows no tip.
    ScriptNode single;
    single.Path = QStringLiteral("_MsgBox");
    single.Arguments = {QStringLiteral("\"Hi\""), QStringLiteral("\"OK\"")};
    single.Outputs = {-1};
    ExitTipMouseMoved(tip, state, &single, 0, 10.0f, 6.0f, QPoint(250, 120), false, nullptr);
    EXPECT_FALSE(tip->isVisible());
}

}  // namespace
}  // namespace tk::test
