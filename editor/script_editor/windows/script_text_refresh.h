#pragma once

// The colouring applied to widgets: the script text view re-coloured (whole
// or around the caret) with the text colour scheme, and an expression box
// shown as valid or invalid.

class QLineEdit;
class QPlainTextEdit;

namespace tk {

// Re-colours the view's lines (all of them, or the caret's line and its
// neighbours), writing each changed line back in its normalised form with
// one character format per colour run. The caret keeps its place in the
// script and the selection its length; the view neither redraws nor scrolls
// while its lines are replaced, and the replacement is one undo step.
void RefreshCode(QPlainTextEdit& view, bool whole);

// Red with white text while the box's text is no valid expression; the
// button face and window text colours otherwise. The text is not changed.
void ColorizeExpressionBox(QLineEdit& box);

// The view's background: the scheme's background colour.
void SetTextViewBackground(QPlainTextEdit& view);

}  // namespace tk
