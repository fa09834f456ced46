/*
 * Posts a comment and an e-mail address to the feedback server and reports how it went. Send
 * starts the request; netComment then reports through signals, which update the status label and
 * lead to Answered or Failed. The Send button is off from the click until a refusal or an error
 * turns it on again, so one post runs at a time. ShowFeedbackForm opens the form, modal or on its
 * own, depending on the owner.
 */
#include "editor/shell/frm_help_comment.h"

#include "editor/project/editor_paths.h"
#include "editor/shell/http_post.h"
#include "editor/shell/window_utilities.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tk {

frmHelpComment::frmHelpComment(FeedbackServer server, QWidget* parent)
    : QDialog(parent), server_(std::move(server)), netComment(new HttpPost(this)) {
    setObjectName(QStringLiteral("frmHelpComment"));
    setWindowTitle(QStringLiteral("So..."));
    // A replaceable member: Answered and Failed show their boxes through it, so a caller can put
    // in its own.
    showMessage = [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
        ShowMessageBox(this, icon, title, text);
    };
    auto* prompt = new QLabel(QStringLiteral(
        "Did you have any problems getting things going?  Most users consider this easy to use.  But if you had any "
        "problems, let us know so we can make it even easier!"));
    prompt->setWordWrap(true);
    txtComment = new QPlainTextEdit;
    txtComment->setObjectName(QStringLiteral("txtComment"));
    txtEmail = new QLineEdit;
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    cmdSend = new QPushButton(QStringLiteral("Send"));
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    lblNet = new QLabel(QStringLiteral("Waiting for user action."));
    lblNet->setObjectName(QStringLiteral("lblNet"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(prompt, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Problem:")), 1, 0, Qt::AlignTop);
    layout->addWidget(txtComment, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("E-Mail:")), 2, 0);
    layout->addWidget(txtEmail, 2, 1);
    layout->addWidget(lblNet, 3, 0, 1, 2);
    layout->addWidget(cmdSend, 4, 1, Qt::AlignRight);

    connect(cmdSend, &QPushButton::clicked, this, &frmHelpComment::Send);
    connect(netComment, &HttpPost::uploadProgress, this, [this] { lblNet->setText(QStringLiteral("Sending...")); });
    connect(netComment, &HttpPost::requestSent, this,
            [this] { lblNet->setText(QStringLiteral("Finished sending. Waiting for reply.")); });
    connect(netComment, &HttpPost::answered, this, &frmHelpComment::Answered);
    connect(netComment, &HttpPost::failed, this, &frmHelpComment::Failed);
}

frmHelpComment::~frmHelpComment() = default;

void frmHelpComment::done(int result) {
    // Drops a post still under way before the dialog closes. The close() after a successful post
    // passes here as well.
    netComment->Abort();
    QDialog::done(result);
}

void frmHelpComment::Send() {
    cmdSend->setEnabled(false);
    lblNet->setText(QStringLiteral("Connecting to %1.").arg(server_.Host));
    netComment->Start(server_.PageUrl(FeedbackPath), {{QStringLiteral("from"), txtEmail->text()},
                                                      {QStringLiteral("message"), txtComment->toPlainText()},
                                                      {QStringLiteral("version"), EditorVersionText()}});
}

void frmHelpComment::Answered(const QString& body) {
    lblNet->setText(QStringLiteral("Closed connection."));
    // Exactly "OK" is success without a server message. An answer such as "OK, noted" is shown and
    // still counts as success, while "Busy" is shown and leaves the form open for another try.
    if (body != QStringLiteral("OK")) showMessage(QMessageBox::Warning, server_.AnswerTitle(), body);
    if (!body.startsWith(QStringLiteral("OK"))) {
        cmdSend->setEnabled(true);
        return;
    }
    showMessage(QMessageBox::Information, windowTitle(), QStringLiteral("Thank you."));
    close();
}

void frmHelpComment::Failed(int number, const QString& description) {
    showMessage(QMessageBox::Critical, NetworkErrorTitle, NetworkErrorText(number, description));
    lblNet->setText(QStringLiteral("Connection errored."));
    // The typed text is kept, so the same comment can be sent again.
    cmdSend->setEnabled(true);
}

void ShowFeedbackForm(QWidget* owner) {
    FeedbackServer server = ReadFeedbackServer();
    if (!server.IsSet()) return;
    if (owner != nullptr) {
        // exec returns only after the form has closed, so a form on the stack lives long enough.
        frmHelpComment form(std::move(server), owner);
        form.exec();
        return;
    }
    // show returns at once, so the form must outlive this function. With no owner to delete it,
    // WA_DeleteOnClose does so when it closes.
    auto* form = new frmHelpComment(std::move(server));
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

}  // namespace tk
