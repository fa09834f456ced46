/*
 * Writes small tips files into temporary folders, loads them into the tips window and compares the
 * label after each click on its button. A window also loads from the global share folder as it is
 * constructed, so tests that depend on this set the folder first and clear it when their scope
 * ends. The line reader is checked on raw bytes apart from any window. The last test answers the
 * upgrade notice in three ways and compares what exec returns.
 */
#include "editor/shell/tips_window.h"

#include "editor/project/editor_paths.h"
#include "editor/shell/upgrade_notice.h"
#include "editor_test_support.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The install layout is the folder while it lives.
struct ShareFolderAt {
    explicit ShareFolderAt(const QString& folder) { SetEditorShareFolder(folder); }
    // Clears the folder rather than restoring the earlier one, so two of these must not be nested.
    ~ShareFolderAt() { SetEditorShareFolder({}); }
};

QString TipsFile(const QTemporaryDir& folder, const QByteArray& bytes) {
    const QString path = folder.filePath(QStringLiteral("dyk.txt"));
    // Opened without text mode, so the line endings in the bytes reach the file unchanged on every
    // platform. The destructor closes the file before the caller reads it.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(TipsWindow, ShowsTheTipsInTurnAndStartsOverAtTheFirst) {
    QTemporaryDir folder;
    const QString path = TipsFile(folder, "First tip.\r\n\r\nThird tip.\r\n");
    frmHelpTip window;
    ASSERT_TRUE(window.LoadTips(path));
    EXPECT_EQ(window.Tips(), (QStringList{QStringLiteral("First tip."), QString(), QStringLiteral("Third tip.")}));
    QStringList shown{window.lblTipText->text()};
    // Loading already shows tip 1, so three clicks give the blank second tip, the third, and then
    // the first again.
    for (int i = 0; i < 3; ++i) {
        window.cmdNextTip->click();
        shown += window.lblTipText->text();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("First tip."), QString(), QStringLiteral("Third tip."),
                                  QStringLiteral("First tip.")}));

    frmHelpTip again;
    ASSERT_TRUE(again.LoadTips(path));
    EXPECT_EQ(again.lblTipText->text(), QStringLiteral("First tip.")) << "every opening starts at the first";
}

TEST(TipsWindow, AMissingFileLeavesTheWindowAsItWas) {
    QTemporaryDir folder;
    const ShareFolderAt layout(folder.path());  // no tips file there
    frmHelpTip window;
    window.lblTipText->setText(QStringLiteral("as designed"));
    EXPECT_FALSE(window.LoadTips(folder.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(window.LoadTips(QString()));
    EXPECT_FALSE(window.LoadTips(folder.path())) << "a folder is no tips file";
    window.cmdNextTip->click();
    EXPECT_EQ(window.lblTipText->text(), QStringLiteral("as designed"));
    EXPECT_EQ(window.CurrentTip(), 0);
}

TEST(TipsWindow, TheTipsFileIsReadFromTheInstallLayout) {
    QTemporaryDir folder;
    TipsFile(folder, "From the layout.\r\nSecond.\r\n");
    {
        const ShareFolderAt layout(folder.path());
        frmHelpTip window;
        EXPECT_EQ(window.Tips(), (QStringList{QStringLiteral("From the layout."), QStringLiteral("Second.")}));
        EXPECT_EQ(window.lblTipText->text(), QStringLiteral("From the layout."));
    }
    const ShareFolderAt installed(QStringLiteral(TK_SHARE_FOLDER));
    frmHelpTip window;
    EXPECT_FALSE(window.Tips().isEmpty());
    // Tips count from 1 here; the window without any tips reports 0.
    EXPECT_EQ(window.CurrentTip(), 1);
}

TEST(TipsWindow, LinesAreReadFromEitherEightBitForm) {
    // 0xE9 followed by a space is not valid UTF-8, so these bytes are read in the one-byte form,
    // where 0x80 is the euro sign. The next case is valid UTF-8, and ends its lines with LF, CR
    // and CRLF in turn.
    EXPECT_EQ(ReadTextLines("caf\xE9 \x80\r\nlast"), (QStringList{QStringLiteral(u"café €"), QStringLiteral("last")}));
    EXPECT_EQ(ReadTextLines("caf\xC3\xA9\nb\rc\r\n"), (QStringList{QStringLiteral(u"café"), QStringLiteral("b"),
                                                                  QStringLiteral("c")}));
    EXPECT_EQ(ReadTextLines("<b>not bold</b>"), QStringList{QStringLiteral("<b>not bold</b>")});
    EXPECT_TRUE(ReadTextLines(QByteArray()).isEmpty());
    // A tip is shown as its text, never as markup.
    frmHelpTip window;
    EXPECT_EQ(window.lblTipText->textFormat(), Qt::PlainText);
}

TEST(UpgradeNotice, OnlyIUnderstandAccepts) {
    const struct {
        const char* what;
        std::function<void(frmHelpNew*)> answer;
        bool accepted;
    } cases[] = {
        {"I Understand", [](frmHelpNew* notice) { notice->cmdOK->click(); }, true},
        {"Cancel", [](frmHelpNew* notice) { notice->cmdCancel->click(); }, false},
        {"close box", [](frmHelpNew* notice) { notice->close(); }, false},
    };
    for (const auto& c : cases) {
        frmHelpNew notice;
        EXPECT_EQ(notice.cmdOK->text(), QStringLiteral("I Understand"));
        // Queued before exec, which blocks until the handler has answered the notice.
        test::OnModal<frmHelpNew>(c.answer);
        EXPECT_EQ(notice.exec() == QDialog::Accepted, c.accepted) << c.what;
    }
}

}  // namespace
}  // namespace tk
