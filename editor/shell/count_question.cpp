/*
 * Supplies the dialogs and the number check as callbacks to the AskNewCount overload that takes
 * CountQuestions, which does the actual asking.
 */
#include "editor/shell/count_question.h"

#include "editor/project/editor_services.h"
#include "editor/shell/validation.h"

#include <QInputDialog>
#include <QMessageBox>

namespace tk {

int32_t AskNewCount(int32_t& count, const QString& what, int32_t minimum, int32_t maximum, QWidget* owner) {
    CountQuestions questions;
    questions.askNumber = [owner](const QString& prompt, const QString& title,
                                  const QString& proposed) -> std::optional<QString> {
        QInputDialog box(owner);
        box.setObjectName(QStringLiteral("InputBox"));
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(proposed);
        // Cancelling returns no value, which stays distinct from accepting an empty text.
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    };
    questions.confirm = [owner](const QString& question, const QString& title) {
        QMessageBox box(QMessageBox::NoIcon, title, question, QMessageBox::Ok | QMessageBox::Cancel, owner);
        // Plain text shows a question containing markup characters literally.
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Ok;
    };
    questions.readNumber = [](QString& text, int32_t& value, int32_t low, int32_t high) {
        ValidateLongText(false, text, value, low, high);
    };
    // The last argument selects the other overload, so this is no recursion. The callbacks use
    // owner, which must outlive the call.
    return AskNewCount(count, what, minimum, maximum, questions);
}

}  // namespace tk
