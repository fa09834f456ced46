// The bug report's rules: what Send refuses, the "Hmm..." question, the
// info text and the upload's status line.

#include "editor/project/bug_report.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Runs the bug form's plain functions on hand-made input and compares their results, with no
// window or network involved. The first test feeds form contents to the send check and problem
// flags to the non-crash question; the second compares the composed report, the shortened version
// and the progress line as exact text. The tests share no state, so they can run in any order.
TEST(BugReportChecks, SendRefusesMissingOrDoubledSendersAndAsksAboutNonCrashes) {
    const QString needOne = QStringLiteral(
        "You must either provide your user name and password, or an e-mail address to submit a bug report.");
    const QString onlyOne =
        QStringLiteral("You must only specify your user name and password, or an e-mail address, not both.");
    // One picked problem is enough for the send check; rows with problem set to false pass an
    // all-false array instead.
    std::array<bool, BugProblemCount> error{};
    error[1] = true;
    struct Case {
        const char* user;
        const char* password;
        const char* email;
        bool project;
        bool problem;
        QString refusal;
    };
    // Half a login counts as no sender, so "bob" without a password gets needOne. With an e-mail
    // beside it, even that half login gets onlyOne. An empty refusal means the report may go.
    for (const Case& c : {Case{"bob", "", "", true, true, needOne}, Case{"", "pw", "", true, true, needOne},
                          Case{"", "", "", true, true, needOne}, Case{"bob", "", "b@x", true, true, onlyOne},
                          Case{"bob", "pw", "b@x", true, true, onlyOne}, Case{"bob", "pw", "", true, true, {}},
                          Case{"", "", "b@x", true, true, {}},
                          Case{"", "", "b@x", false, true, QStringLiteral("You must select a project to submit.")},
                          Case{"", "", "b@x", true, false, QStringLiteral("You must pick a problem from the left.")}}) {
        const BugFormInput input{QString::fromLatin1(c.user), QString::fromLatin1(c.password),
                                 QString::fromLatin1(c.email), c.project,
                                 c.problem ? error : std::array<bool, BugProblemCount>{}};
        EXPECT_EQ(BugSendRefusal(input), c.refusal) << c.user << "/" << c.password << "/" << c.email;
    }
    std::array<bool, BugProblemCount> glitch{};
    glitch[4] = true;
    EXPECT_TRUE(AsksNonCrashQuestion(glitch)) << "Visual glitch. alone";
    glitch[3] = true;
    EXPECT_FALSE(AsksNonCrashQuestion(glitch)) << "with an error";
}

TEST(BugReportChecks, TheInfoTextAndTheUploadStatus) {
    const BugInfo info{{QStringLiteral("Error loading a project."), QStringLiteral("Other.")},
                       QStringLiteral("1.2.003"),
                       QStringLiteral("bob"),
                       QStringLiteral("b@x"),
                       QStringLiteral("Quest"),
                       QStringLiteral("It broke."),
                       QStringLiteral("Old Town"),
                       QStringLiteral("Bob")};
    EXPECT_EQ(BugInfoText(info), QStringLiteral("Problem(s):\r\nError loading a project.\r\nOther.\r\n\r\n"
                                                 "Version:\r\n1.2.003\r\n\r\nUser:\r\nbobb@x\r\n\r\n"
                                                 "Project:\r\nQuest\r\n\r\nDescription:\r\nIt broke.\r\n\r\n"
                                                 "Map:\r\nOld Town\r\n\r\nObjects:\r\nBob\r\n\r\n"));
    // The middle part loses its leading zeros while the last keeps them: 002 becomes 2, 045 stays
    // 045.
    EXPECT_EQ(BugInfoVersion(QStringLiteral("1.002.045")), QStringLiteral("1.2.045"));
    struct Case {
        int64_t sent, length;
        const char* status;
    };
    // Halves go to the even number: 1536 bytes are 1.5 KB and 2560 are 2.5 KB, both shown as 2,
    // and 512 bytes show as 0. 5000 bytes are about 4.88 KB, shown as 5.
    for (const Case& c : {Case{4096, 4096, "Sent 4 of 4 KB."}, Case{4096, 5000, "Sent 4 of 5 KB."},
                          Case{1536, 2560, "Sent 2 of 2 KB."}, Case{512, 0, "Sent 0 of 0 KB."}})
        EXPECT_EQ(UploadStatusText(c.sent, c.length), QString::fromLatin1(c.status)) << c.sent;
}

}  // namespace
}  // namespace tk
