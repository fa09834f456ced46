/*
 * Drives the warning dialog through its real modal window and checks which answers leave a lasting
 * suppression. Each test first queues a reply with Answer or OnModal, then calls Display, which
 * does not return until that reply has pressed a button. A suppression is read back from the
 * Warnings section of the editor settings file. Where a stored suppression should keep the window
 * away, a ModalGuard stands in for the reply and its count has to stay at zero.
 */
#include "editor/shell/warning_dialog.h"

#include "editor/project/editor_paths.h"
#include "editor_test_support.h"

#include "engine/io/ini.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tk {
namespace {

class WarningDialog : public test::TemporaryHome {
protected:
    // Answers the next warning: ticks "Do not display this again." when asked, then
    // presses Continue or Cancel; notes the text it showed.
    void Answer(bool tick, bool proceed) {
        // Call this before Display: the reply has to be waiting when the modal window opens. The
        // flags are captured by value because Answer has returned by the time the reply runs.
        test::OnModal<frmWarning>([this, tick, proceed](frmWarning* dialog) {
            shownText_ = dialog->lblText->text();
            ++shown_;
            // Ticking comes before the click, since the click ends the dialog. A ticked box
            // disables Cancel, and click() on a disabled button does nothing, so Answer(true,
            // false) would leave the dialog open.
            dialog->chkAgain->setChecked(tick);
            (proceed ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
    }

    QString Stored(const QString& key) const {
        return ReadIniString(EditorSettingsFile(), QStringLiteral("Warnings"), key, QStringLiteral("<none>"));
    }

    QString shownText_;
    int shown_ = 0;
};

TEST_F(WarningDialog, ASuppressedTextCountsAsContinueWithoutAWindow) {
    const QString text = QStringLiteral("Lights inside walls do not display.");
    Answer(true, true);
    EXPECT_TRUE(frmWarning::Display(text, QString()));
    EXPECT_EQ(shownText_, text);
    EXPECT_EQ(Stored(text), QStringLiteral("1"));

    test::ModalGuard guard;
    EXPECT_TRUE(frmWarning::Display(text, QString()));
    EXPECT_EQ(guard.Shown(), 0);
}

TEST_F(WarningDialog, CancelAndAnUntickedContinueRecordNothing) {
    const QString text = QStringLiteral("The tile will not display in this view.");
    Answer(false, false);
    EXPECT_FALSE(frmWarning::Display(text, QString()));
    Answer(false, true);
    EXPECT_TRUE(frmWarning::Display(text, QString()));
    EXPECT_EQ(Stored(text), QStringLiteral("<none>"));
    // Stricter than the missing key: neither answer may even create the settings file.
    EXPECT_FALSE(QFile::exists(EditorSettingsFile()));
    Answer(false, true);
    EXPECT_TRUE(frmWarning::Display(text, QString()));
    EXPECT_EQ(shown_, 3) << "shown every time";

    test::OnModal<frmWarning>([](frmWarning* dialog) { dialog->close(); });
    EXPECT_FALSE(frmWarning::Display(text, QString())) << "the close box is Cancel";
}

TEST_F(WarningDialog, TickingTheBoxDisablesCancel) {
    // Both flags start at the opposite of what is expected, so a handler that never ran fails both
    // checks.
    bool afterTick = true, afterUntick = false;
    test::OnModal<frmWarning>([&](frmWarning* dialog) {
        dialog->chkAgain->setChecked(true);
        afterTick = dialog->cmdCancel->isEnabled();
        dialog->chkAgain->setChecked(false);
        afterUntick = dialog->cmdCancel->isEnabled();
        // Pressed only after the untick, when Cancel works again and can end the dialog.
        dialog->cmdCancel->click();
    });
    EXPECT_FALSE(frmWarning::Display(QStringLiteral("Switch the script to text?"), QString()));
    EXPECT_FALSE(afterTick);
    EXPECT_TRUE(afterUntick);
}

TEST_F(WarningDialog, KeysNameSuppressionsApartFromTheirText) {
    Answer(true, true);
    ASSERT_TRUE(frmWarning::Display(QStringLiteral("Exporting a big map takes long."), QStringLiteral("Map Export")));
    EXPECT_EQ(Stored(QStringLiteral("Map Export")), QStringLiteral("1"));
    {
        test::ModalGuard guard;
        EXPECT_TRUE(frmWarning::Display(QStringLiteral("Another text"), QStringLiteral("Map Export")));
        EXPECT_EQ(guard.Shown(), 0);
    }
    // The same text under another key is its own warning.
    Answer(false, false);
    EXPECT_FALSE(frmWarning::Display(QStringLiteral("Exporting a big map takes long."), QStringLiteral("Other")));
    // Only windows answered through Answer are counted: the first one and the one under "Other".
    EXPECT_EQ(shown_, 2);

    // An empty key and a key equal to the text share one suppression.
    Answer(true, true);
    // With an empty key the text itself becomes the key, so this stores "Shared", which the next
    // call passes as an explicit key.
    ASSERT_TRUE(frmWarning::Display(QStringLiteral("Shared"), QString()));
    test::ModalGuard guard;
    EXPECT_TRUE(frmWarning::Display(QStringLiteral("Some other wording"), QStringLiteral("Shared")));
    EXPECT_EQ(guard.Shown(), 0);
}

TEST_F(WarningDialog, TextsAnIniKeyCannotHoldAreKeptUnderTheirDigest) {
    // Both the equals sign and the line break would break up an ini line, so this text cannot
    // serve as its own key.
    const QString text = QStringLiteral("Speed = 0 while flying.\nThe actor cannot rise.");
    const QString key = frmWarning::SuppressionKey(text, QString());
    EXPECT_TRUE(key.startsWith(QStringLiteral("Text "))) << key.toStdString();
    // Five characters for the prefix "Text " and 40 for the digest, however long the text is.
    EXPECT_EQ(key.size(), 5 + 40);
    EXPECT_NE(frmWarning::SuppressionKey(QStringLiteral("a=b"), QString()), key);
    EXPECT_EQ(frmWarning::SuppressionKey(QStringLiteral("Plain text."), QString()), QStringLiteral("Plain text."));
    EXPECT_TRUE(frmWarning::SuppressionKey(QStringLiteral("[Section-like"), QString()).startsWith(QStringLiteral("Text ")));

    Answer(true, true);
    ASSERT_TRUE(frmWarning::Display(text, QString()));
    EXPECT_EQ(Stored(key), QStringLiteral("1"));
    test::ModalGuard guard;
    EXPECT_TRUE(frmWarning::Display(text, QString()));
    EXPECT_EQ(guard.Shown(), 0);
}

TEST_F(WarningDialog, DeletingTheSettingsFileShowsEveryWarningAgain) {
    const QString text = QStringLiteral("Importing over the resource replaces it.");
    Answer(true, true);
    ASSERT_TRUE(frmWarning::Display(text, QString()));
    // The assertion also proves that the ticked answer had written a file to remove.
    ASSERT_TRUE(QFile::remove(EditorSettingsFile()));
    Answer(false, false);
    EXPECT_FALSE(frmWarning::Display(text, QString()));
    EXPECT_EQ(shown_, 2);
}

}  // namespace
}  // namespace tk
