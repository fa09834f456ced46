// The feedback form against a loopback server, and the server setting that
// enables it and the bug report.

#include "editor/shell/frm_help_comment.h"

#include "editor/project/editor_addresses.h"
#include "editor/project/editor_paths.h"
#include "editor/shell/frm_bug.h"
#include "editor/shell/http_post.h"
#include "editor/shell/mdi_main.h"
#include "editor_test_support.h"
#include "loopback_server.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tk {
namespace {

using Shown = test::ShownBox;

// Runs the form against a server inside the test. Message boxes are recorded in shown_ in the
// order they appear, so no test has to close one, and the temporary home keeps the server setting
// apart from the user's own.
class FeedbackForm : public test::TemporaryHome {
protected:
    // A form on the server, its boxes recorded, shown as the user sees it.
    std::unique_ptr<frmHelpComment> Form(const QString& address) {
        // The setting is written before the form is built, because ReadFeedbackServer reads it for
        // the constructor.
        test::LoopbackServer::ConfigureServer(address, QStringLiteral("Maker"));
        auto form = std::make_unique<frmHelpComment>(ReadFeedbackServer());
        // The replacement captures the fixture, so the form must not outlive it; the tests hold
        // the form in a local variable. The list keeps growing until a test clears it.
        form->showMessage = [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
            shown_.push_back({icon, title, text});
        };
        form->show();
        return form;
    }
    std::vector<Shown> shown_;
};

TEST_F(FeedbackForm, AnOkAnswerThanksAndClosesAfterOnePostOfTheThreeFields) {
    test::LoopbackServer server({"OK"});
    auto form = Form(server.Address());
    form->txtComment->setPlainText(QStringLiteral("It would not start.\nTwice."));
    form->txtEmail->setText(QStringLiteral("me@example.org"));
    form->cmdSend->click();
    // Checked straight after the click, before the event loop runs again, so this is the state
    // while the post is under way. The disabled button prevents a second post.
    EXPECT_FALSE(form->cmdSend->isEnabled());
    EXPECT_EQ(form->lblNet->text(), QStringLiteral("Connecting to 127.0.0.1."));
    ASSERT_TRUE(test::WaitFor([&] { return !form->isVisible(); }));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Icon, QMessageBox::Information);
    EXPECT_EQ(shown_[0].Text, QStringLiteral("Thank you."));

    ASSERT_EQ(server.Requests().size(), 1u);
    const test::MultipartRequest request = test::SplitMultipart(server.Requests()[0]);
    EXPECT_TRUE(request.Head.startsWith("POST /client/contact.php HTTP/1.1\r\n")) << request.Head.toStdString();
    EXPECT_TRUE(request.Head.contains("multipart/form-data; boundary="));
    // The declared length has to match the body exactly, or a server would cut the last part short
    // or wait for more.
    EXPECT_EQ(test::DeclaredLength(request.Head), request.Body.size());
    ASSERT_EQ(request.Parts.size(), 3u);
    EXPECT_EQ(request.Parts[0].Head, "Content-Disposition: form-data; name=\"from\"");
    EXPECT_EQ(request.Parts[0].Body, "me@example.org");
    EXPECT_EQ(request.Parts[1].Head, "Content-Disposition: form-data; name=\"message\"");
    EXPECT_EQ(request.Parts[1].Body, "It would not start.\nTwice.");
    EXPECT_EQ(request.Parts[2].Head, "Content-Disposition: form-data; name=\"version\"");
    EXPECT_EQ(request.Parts[2].Body, EditorVersionText().toUtf8());
}

TEST_F(FeedbackForm, OtherAnswersAreShownAsTheServerSaysThem) {
    struct Case {
        QByteArray answer;
        bool closes;
    };
    // Only a bare OK passes silently. An answer that merely begins with OK is shown first and then
    // followed by the thanks, giving two boxes; any other answer gives one and keeps the form
    // open.
    for (const Case& c : {Case{"OK, but tell us more.", true}, Case{"<b>Busy</b>, try later.", false}}) {
        shown_.clear();
        test::LoopbackServer server({c.answer});
        auto form = Form(server.Address());
        form->cmdSend->click();
        // For a closing answer the first box is not the end, so the wait goes on until the form is
        // hidden. Otherwise the thanks could still be missing when the boxes are counted.
        ASSERT_TRUE(test::WaitFor([&] { return !shown_.empty() && (!c.closes || !form->isVisible()); }))
            << c.answer.toStdString();
        EXPECT_EQ(shown_[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(shown_[0].Title, QStringLiteral("Maker Says"));
        EXPECT_EQ(shown_[0].Text, QString::fromUtf8(c.answer));
        EXPECT_EQ(form->lblNet->text(), QStringLiteral("Closed connection."));
        if (c.closes) {
            ASSERT_EQ(shown_.size(), 2u);
            EXPECT_EQ(shown_[1].Text, QStringLiteral("Thank you."));
        } else {
            EXPECT_EQ(shown_.size(), 1u);
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(form->cmdSend->isEnabled()) << "ready to send again";
        }
    }
}

TEST_F(FeedbackForm, ARefusedConnectionShowsTheNetworkErrorAndAllowsARetry) {
    auto form = Form(test::LoopbackServer::RefusingAddress());
    form->cmdSend->click();
    ASSERT_TRUE(test::WaitFor([&] { return !shown_.empty(); }));
    EXPECT_EQ(shown_[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(shown_[0].Title, QStringLiteral("Network Error"));
    // Only the start of the text is compared, leaving the detail after it open.
    EXPECT_TRUE(shown_[0].Text.startsWith(QStringLiteral("Network Error "))) << shown_[0].Text.toStdString();
    EXPECT_EQ(form->lblNet->text(), QStringLiteral("Connection errored."));
    EXPECT_TRUE(form->cmdSend->isEnabled());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FeedbackForm, AMessageHoldingABoundaryAndPartHeadersArrivesAsOneField) {
    test::LoopbackServer server({"OK"});
    auto form = Form(server.Address());
    // The text holds a complete delimiter line and a version field of its own. Were it to end the
    // part early, the split would find more than three parts and a version of 9.9.9.
    const QString forged = QStringLiteral(
        "hello\r\n--AaB03x\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n9.9.9\r\n--AaB03x--");
    form->txtComment->setPlainText(forged);
    form->txtEmail->setText(QStringLiteral("a@b\r\nContent-Type: text/html"));
    form->cmdSend->click();
    ASSERT_TRUE(test::WaitFor([&] { return !form->isVisible(); }));
    ASSERT_EQ(server.Requests().size(), 1u);
    const test::MultipartRequest request = test::SplitMultipart(server.Requests()[0]);
    ASSERT_EQ(request.Parts.size(), 3u);
    // QPlainTextEdit keeps line breaks as LF.
    EXPECT_EQ(request.Value("message"), form->txtComment->toPlainText().toUtf8());
    EXPECT_TRUE(request.Value("message").contains("--AaB03x"));
    EXPECT_EQ(request.Value("version"), EditorVersionText().toUtf8());
    // The line break in the address box must not add a header: the part's head is still the one
    // Content-Disposition line.
    EXPECT_EQ(request.Parts[0].Head, "Content-Disposition: form-data; name=\"from\"");
}

TEST_F(FeedbackForm, ClosingTheFormDropsThePost) {
    test::LoopbackServer server({"OK"});
    auto form = Form(server.Address());
    form->cmdSend->click();
    form->close();
    EXPECT_FALSE(form->isVisible());
    // The condition is never true, so this simply lets events run until the limit of 300 is used
    // up, giving a late answer the chance to arrive.
    test::WaitFor([] { return false; }, 300);
    EXPECT_TRUE(shown_.empty()) << "no answer reaches a closed form";
}

TEST_F(FeedbackForm, AReplyPastTheCapFailsThePost) {
    // One byte over the limit is enough. The reply is then reported as a network error instead of
    // being shown as the server's words, and the form can send again.
    test::LoopbackServer server({QByteArray(HttpPost::ReplyLimit + 1, 'x')});
    auto form = Form(server.Address());
    form->cmdSend->click();
    ASSERT_TRUE(test::WaitFor([&] { return !shown_.empty(); }));
    EXPECT_EQ(shown_[0].Title, QStringLiteral("Network Error"));
    EXPECT_TRUE(form->cmdSend->isEnabled());
}

TEST_F(FeedbackForm, TheServerSettingIsSchemeHostPortAndName) {
    struct Case {
        QString address;
        QString scheme;
        QString host;
        int port;
    };
    // The scheme is stored in lower case and the closing slash is dropped. A port of -1 means that
    // none was given. An address with another scheme, or with none, leaves all fields empty, so
    // IsSet is false.
    for (const Case& c : {Case{QStringLiteral("https://bugs.example.org"), QStringLiteral("https"),
                               QStringLiteral("bugs.example.org"), -1},
                          Case{QStringLiteral("HTTP://127.0.0.1:8080/"), QStringLiteral("http"),
                               QStringLiteral("127.0.0.1"), 8080},
                          Case{QStringLiteral("ftp://example.org"), {}, {}, -1}, Case{{}, {}, {}, -1},
                          Case{QStringLiteral("example.org"), {}, {}, -1}}) {
        const FeedbackServer server = ParseFeedbackServer(c.address, QStringLiteral("Maker"));
        EXPECT_EQ(server.IsSet(), !c.host.isEmpty()) << c.address.toStdString();
        EXPECT_EQ(server.Scheme, c.scheme) << c.address.toStdString();
        EXPECT_EQ(server.Host, c.host) << c.address.toStdString();
        EXPECT_EQ(server.Port, c.port) << c.address.toStdString();
    }
    const FeedbackServer server = ParseFeedbackServer(QStringLiteral("https://bugs.example.org:444"), {});
    // The page's path is appended to scheme, host and port, so a port that was given has to appear
    // in the result.
    EXPECT_EQ(server.PageUrl(BugReportPath).toString(), QStringLiteral("https://bugs.example.org:444/client/bug.php"));
    EXPECT_EQ(server.AnswerTitle(), QStringLiteral("bugs.example.org Says")) << "no name: the host";
}

TEST_F(FeedbackForm, WithoutAServerNothingIsPostedAndTheMenuItemsAreHidden) {
    {
        test::ModalGuard guard;
        ShowFeedbackForm(nullptr);
        ShowBugReport(nullptr);
        EXPECT_EQ(guard.Shown(), 0);
        // The guard counts modal windows only, so the top-level widgets are searched too for a
        // form left open or hidden.
        for (const QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(widget->inherits("tk::frmHelpComment") || widget->inherits("tk::frmBug"));
    }
    MainWindowOpeners empty;
    AddFeedbackOpeners(empty);
    // With no server the openers stay empty, and the main window hides the menu items whose opener
    // is empty.
    EXPECT_FALSE(empty.bugReport);
    EXPECT_FALSE(empty.feedback);
    mdiMain window;
    window.SetOpeners(empty);
    // A QAction's visibility is a property of its own, so it can be tested without showing the
    // window.
    EXPECT_FALSE(window.mnuHelpBug->isVisible());
    EXPECT_FALSE(window.mnuHelpContact->isVisible());

    // Nothing connects to this server; it is enough that the setting names one.
    test::LoopbackServer::ConfigureServer(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("Maker"));
    MainWindowOpeners set;
    AddFeedbackOpeners(set);
    EXPECT_TRUE(set.bugReport);
    EXPECT_TRUE(set.feedback);
    // Setting the openers again on the same window must bring the hidden items back.
    window.SetOpeners(set);
    EXPECT_TRUE(window.mnuHelpBug->isVisible());
    EXPECT_TRUE(window.mnuHelpContact->isVisible());
}

}  // namespace
}  // namespace tk
