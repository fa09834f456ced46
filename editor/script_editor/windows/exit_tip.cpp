/*
 * Creates the tip shown over a node's exit and updates it as the mouse moves. ExitTipMouseMove
 * keeps the state and decides what has to happen; the code here only carries that out on the
 * widget. Moving reuses the text already laid out, while rebuilding fetches the description,
 * measures it and places the tip anew.
 */
#include "editor/script_editor/windows/exit_tip.h"

#include "editor/shell/translate_form.h"

#include <QFont>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace tk {

QTextEdit* NewExitTip(QWidget* parent) {
    auto* tip = Named(new QTextEdit(parent), "tip");
    tip->setReadOnly(true);
    tip->setFrameShape(QFrame::NoFrame);
    // No scroll bars and no wrapping, because ExitTipMouseMoved sizes the widget to its text.
    tip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tip->setLineWrapMode(QTextEdit::NoWrap);
    tip->setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to the widget beneath, so a tip lying under the pointer does not
    // interrupt the movement that drives it.
    tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Lucida Console"));
    font.setPointSizeF(8.25);
    tip->setFont(font);
    tip->document()->setDocumentMargin(1);
    tip->hide();
    return tip;
}

void ExitTipMouseMoved(QTextEdit* tip, ExitTipState& state, const ScriptNode* hovered, int32_t hoverOutput, float x,
                       float y, QPoint pointer, bool buttonDown, const colObjectModel* model) {
    switch (ExitTipMouseMove(state, hoverOutput, x, y, buttonDown)) {
        case ExitTipAction::None:
            return;
        case ExitTipAction::Hide:
            tip->hide();
            return;
        case ExitTipAction::Move:
            tip->move(ExitTipMovedLeft(pointer.x(), tip->width()), pointer.y() + 28);
            return;
        case ExitTipAction::Rebuild:
            break;
    }
    // Without a hovered node the text stays empty, and an empty description hides the tip rather
    // than showing a blank box.
    const QString text = hovered ? ExitDescription(*hovered, hoverOutput, model) : QString();
    if (text.isEmpty()) {
        tip->hide();
        return;
    }
    tip->setHtml(RichFragmentHtml(text));
    QTextDocument* document = tip->document();
    // Lifts any width limit so that idealWidth gives the natural width of the longest line. It has
    // to come before both measurements.
    document->setTextWidth(-1);
    // Rounded up, 120.3 to 121 for instance, since rounding down could cut off the edge of the
    // text.
    const int32_t width = int32_t(std::ceil(document->idealWidth()));
    const ExitTipPlacement place = ExitTipPlace(pointer.x(), pointer.y(), width);
    tip->setGeometry(place.Left, place.Top, place.Width, int32_t(std::ceil(document->size().height())));
    // Brings the tip above its sibling widgets, which could otherwise cover it.
    tip->raise();
    tip->show();
}

}  // namespace tk
