// The script's two views in one window over one script, as the script
// editor shows them: the text view colours and edits the script's text, the
// canvas paints its graph through the editor's device and edits it with the
// pointer and the Edit keys.

#include "editor/script_editor/windows/script_text_view.h"
#include "editor/script_editor/windows/script_text_refresh.h"
#include "editor/script_editor/windows/uc_script.h"

#include "script_canvas_fixture.h"

#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/mdi_main.h"
#include "engine/hooks/ports.h"
#include "engine/model/globals.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tk {
namespace {

using test::SendMouse;

// Edits one script through two views that sit as pages of a single QStackedWidget and work on the
// global CurrentScript. Set-up fills the colours and the script before the widgets are built. Each
// test then picks its page, shows the window and sends key or mouse events straight to the view.
// The text test runs the source through RefreshCode and then types into it. The canvas test loads
// the graph, reads painted pixels back through media_ and edits nodes, so its steps depend on the
// view state left by the earlier ones.
class ScriptViewsTest : public test::ScriptCanvasFixture {
protected:
    void SetUp() override {
        ScriptCanvasFixture::SetUp();
        // A failed ASSERT in the base set-up only returns from that function, so without this
        // check the rest would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // Both backgrounds get one colour, so a corner pixel can be compared with Back whichever
        // of the two is painted there.
        for (ScriptCanvasColor which : {ScriptCanvasColor::Background1, ScriptCanvasColor::Background2})
            ScriptCanvasColors[size_t(which)] = int32_t(Back);
        ScriptCanvasColors[size_t(ScriptCanvasColor::Node)] = int32_t(0xFFFFFFFFu);
        ScriptCanvasColors[size_t(ScriptCanvasColor::SelectedNode)] = int32_t(0xFFFFFFFFu);

        // RefreshCode has something to change on each line: if becomes IF, a=b gains spaces, print
        // becomes Print and loses the space before its comma, and endif becomes ENDIF.
        CurrentScript.Text = QStringLiteral("if a=b\r\n    print(\"hi\" , 2)\r\nendif");
        CurrentScript.HasClusterList = true;
        CurrentScript.NodeClusters.assign(1, NodeCluster{});
        std::vector<ScriptNode>& nodes = Nodes();
        // Outputs hold node indices: 1 leads from _Start to Say, and the negative value on Say
        // leads nowhere.
        nodes.resize(2);
        nodes[0].Path = QStringLiteral("_Start");
        nodes[0].Y = -60;
        nodes[0].Outputs = {1};
        nodes[1].Path = QStringLiteral("Say");
        nodes[1].Y = 60;
        nodes[1].Outputs = {-1};

        window_ = std::make_unique<QWidget>();
        pages_ = new QStackedWidget(window_.get());
        // Both views are made without a parent; addWidget hands them to pages_, which belongs to
        // window_, so the raw pointers are valid only while window_ lives.
        text_ = new ScriptTextView;
        canvas_ = new ucScript(&media_);
        canvas_->setObjectName(QStringLiteral("ucsMain"));
        pages_->addWidget(text_);
        pages_->addWidget(canvas_);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pages_);
        window_->resize(400, 300);
    }
    void TearDown() override {
        // The canvas was given the address of media_, so the widgets are destroyed before the base
        // fixture is taken down.
        window_.reset();
        ScriptCanvasFixture::TearDown();
    }
    void ShowInFront() { ScriptCanvasFixture::ShowInFront(window_.get()); }
    void Key(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effect can be checked on return.
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(to, &release);
    }
    // The pixel of the canvas that shows the world point.
    QPointF Pixel(float x, float y) const {
        // The view position maps to the middle of the canvas. With the view at (0, 0), zoom 2 and
        // a 400 by 300 canvas, the point (0, 60) lands on pixel (200, 270).
        const ScriptCanvasState& state = canvas_->State();
        return {(x - float(state.ViewX)) * state.Zoom + float(canvas_->width()) / 2.0f,
                (y - float(state.ViewY)) * state.Zoom + float(canvas_->height()) / 2.0f};
    }
    static std::vector<ScriptNode>& Nodes() { return CurrentScript.NodeClusters[0].Nodes; }

    static constexpr uint32_t Back = 0xFF2060A0u;
    std::unique_ptr<QWidget> window_;
    QStackedWidget* pages_ = nullptr;
    ScriptTextView* text_ = nullptr;
    ucScript* canvas_ = nullptr;
};

TEST_F(ScriptViewsTest, TheTextViewColoursAndEditsTheScript) {
    pages_->setCurrentWidget(text_);
    ShowInFront();
    // setPlainText emits the same change signals as typing, so Updating is held across it;
    // Modified must still be false further down.
    text_->Updating = true;
    text_->setPlainText(QString(CurrentScript.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    text_->Updating = false;
    RefreshCode(*text_, true);
    EXPECT_EQ(text_->toPlainText(), QStringLiteral("IF a = b\n    Print(\"hi\", 2)\nENDIF"));
    // The keyword shows in the scheme's keyword colour, not as the text.
    const QTextBlock first = text_->document()->firstBlock();
    // An empty line has no fragments, and reading its first one would be invalid.
    ASSERT_NE(first.begin(), first.end());
    // A fragment is a run of characters in one format, so the space after IF is expected to share
    // the keyword's colour. The last fragment of the line supplies the ordinary text colour to
    // compare with.
    const QTextFragment keyword = first.begin().fragment();
    EXPECT_EQ(keyword.text(), QStringLiteral("IF "));
    EXPECT_NE(keyword.charFormat().foreground().color(), (--first.end()).fragment().charFormat().foreground().color());
    EXPECT_FALSE(text_->Modified);

    // Caret moves alone change nothing; a typed line does, and Enter keeps
    // its indentation and colours it.
    QTextCursor cursor = text_->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::Down);
    cursor.movePosition(QTextCursor::EndOfBlock);
    text_->setTextCursor(cursor);
    // The caret stands at column 18 of the Print line, while the line above has only 8 characters.
    // Up must therefore land on a shorter line, and Down must still find column 18 again.
    const int lineEnd = text_->textCursor().position();
    Key(text_, Qt::Key_Up);
    Key(text_, Qt::Key_Down);
    EXPECT_EQ(text_->textCursor().position(), lineEnd) << "Down comes back to the column Up left";
    EXPECT_FALSE(text_->Modified);
    Key(text_, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The key code counts from Key_A, so e gives Key_A + 4, which is Key_E. The event text stays
    // lower case, and Exit is expected once Enter ends the line.
    for (QChar c : QStringLiteral("exit"))
        Key(text_, Qt::Key_A + (c.toUpper().unicode() - u'A'), Qt::NoModifier, QString(c));
    Key(text_, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(text_->Modified);
    EXPECT_TRUE(text_->toPlainText().startsWith(QStringLiteral("IF a = b\n    Print(\"hi\", 2)\n    Exit\n    ")))
        << text_->toPlainText().toStdString();
}

TEST_F(ScriptViewsTest, TheCanvasPaintsTheGraphAndEditsIt) {
    pages_->setCurrentWidget(canvas_);
    ShowInFront();
    QString fault;
    ASSERT_TRUE(canvas_->Model().LoadGraph(fault)) << fault.toStdString();
    canvas_->ZoomContents();
    canvas_->update();
    canvas_->SelectNode(-1, true);
    const QImage picture = media_.Presented(canvas_);
    ASSERT_EQ(picture.size(), canvas_->size());
    // Alpha is forced to opaque on both sides, so only the colour itself is compared.
    EXPECT_EQ(picture.pixel(3, 3) | 0xFF000000u, Back | 0xFF000000u);
    // Pixel uses the view as it stands, so the point is taken after ZoomContents.
    const QPointF say = Pixel(Nodes()[1].X, Nodes()[1].Y);
    EXPECT_NE(picture.pixel(say.toPoint()), picture.pixel(3, 3)) << "the Say box is painted";
    ASSERT_GT(Nodes()[1].Width, 0) << "the paint lays the nodes out";

    // A click selects the node, a drag moves it and the move can be undone.
    SendMouse(canvas_, QEvent::MouseMove, say, Qt::NoButton, Qt::NoButton);
    SendMouse(canvas_, QEvent::MouseButtonPress, say, Qt::LeftButton, Qt::LeftButton);
    const QPointF moved = say + QPointF(0, 20);
    // Qt reports no changed button for a move; the held button appears only in the last argument.
    // The release is the reverse.
    SendMouse(canvas_, QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
    SendMouse(canvas_, QEvent::MouseButtonRelease, moved, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Nodes()[1].Selected);
    // 20 pixels are 20 / Zoom world units, so only the direction of the move is checked.
    EXPECT_GT(Nodes()[1].Y, 60.0f);
    EXPECT_TRUE(canvas_->State().Changed);
    // The menu's handler runs before the state of Undo is read, and a disabled action would ignore
    // trigger().
    main_.mnuEdit_Click();
    ASSERT_TRUE(main_.mnuEditUndo->isEnabled());
    main_.mnuEditUndo->trigger();
    EXPECT_FLOAT_EQ(Nodes()[1].Y, 60.0f);

    // Delete through the Edit keys leaves the start node with a free exit.
    canvas_->SelectNode(1, true);
    Key(canvas_, Qt::Key_Delete);
    ASSERT_EQ(Nodes().size(), 1u);
    EXPECT_EQ(Nodes()[0].Path, QStringLiteral("_Start"));
    // The output held index 1, which no longer exists once Say is gone, so it has to turn
    // negative.
    EXPECT_LT(Nodes()[0].Outputs[0], 0);
}

}  // namespace
}  // namespace tk
