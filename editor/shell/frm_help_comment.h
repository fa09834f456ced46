#pragma once

// The feedback form: a short problem report and an e-mail address posted
// to the feedback server's "/client/contact.php" as the fields from,
// message and version. Shown modally from Help > Contact and, once, on its
// own after the first close of the editor.

#include "editor/project/editor_addresses.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tk {

class HttpPost;

inline const QString FeedbackPath = QStringLiteral("/client/contact.php");

class frmHelpComment : public QDialog {
    Q_OBJECT

public:
    explicit frmHelpComment(FeedbackServer server, QWidget* parent = nullptr);
    ~frmHelpComment() override;

    // The message boxes (default: ShowMessageBox owned by the form).
    std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)> showMessage;

    QPlainTextEdit* txtComment;
    QLineEdit* txtEmail;
    QPushButton* cmdSend;
    QLabel* lblNet;

public slots:
    // Closing the form drops its connection.
    void done(int result) override;

private:
    void Send();
    void Answered(const QString& body);
    void Failed(int number, const QString& description);

    FeedbackServer server_;
    HttpPost* netComment;
};

// Help > Contact (owner: modal) and the first shut-down (no owner: shown
// on its own, deleted when closed). Nothing when no server is set.
void ShowFeedbackForm(QWidget* owner);

}  // namespace tk
