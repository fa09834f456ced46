// The startup menu page: its boxes show the project's start-menu texts (the
// page's defaults where a key is absent), filling them marks nothing,
// typing marks the page, and Save writes what the boxes hold, keeps the
// general settings' keys and reports a file it cannot write.

#include "editor/shell/frm_mini_settings_main_menu.h"

#include "editor/project/general_settings.h"
#include "editor/project/translation.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "support/resource_files.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The temporary home doubles as the project folder, so DATA.INI lies directly in it and each test
// starts from the file it puts there itself, or from none.
class StartupMenuPage : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        SettingsGlobals::Reset();
        TranslationGlobals::Reset();
        // Comes after the resets so that none of them can take the folder away again; Home() is
        // asked for once the base class has set up.
        GameFolder = Home();
    }
    void TearDown() override {
        // The globals go back to their defaults before the base class tears down, so the next test
        // does not inherit this one's folder.
        SettingsGlobals::Reset();
        TranslationGlobals::Reset();
        TemporaryHome::TearDown();
    }
    QString File() const { return QDir(Home()).filePath(QStringLiteral("DATA.INI")); }
    void Put(const QByteArray& bytes) const { test::WriteTestFile(File(), bytes); }
    QByteArray Stored() const { return test::ReadTestFile(File()); }
};

TEST_F(StartupMenuPage, AProjectWithoutTheFileShowsThePagesDefaults) {
    frmMiniSettingsMainMenu page;
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Startup Menu Settings"));
    // The indices leave out 3: the page has no box there, which the null checks after the loop pin
    // down together with 12, the first index past the end.
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, "Welcome to [Game]!"}, {1, "Start New Game"}, {2, "Load Saved Game"}, {4, "Video Options"},
                 {5, "Detail Options"},     {6, "Input Options"},  {7, "Sound Options"},   {8, "Voice Options"},
                 {9, "Go to [Game] Website!"}, {10, "Quit [Game]"}, {11, "Copyright \u00A9 [Name], [Year Range]"}};
    for (const auto& c : cases) {
        // An ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(page.txtboxMainMenu(c.index), nullptr) << c.index;
        EXPECT_EQ(page.txtboxMainMenu(c.index)->text(), QString::fromUtf8(c.text)) << c.index;
    }
    EXPECT_EQ(page.txtboxMainMenu(3), nullptr);
    EXPECT_EQ(page.txtboxMainMenu(12), nullptr);
    ASSERT_NE(page.txtboxWebsite(0), nullptr);
    EXPECT_EQ(page.txtboxWebsite(0)->text(), QString());
    EXPECT_EQ(page.txtboxWebsite(1), nullptr);
    // Each box has its label.
    const QList<QLabel*> labels = page.findChildren<QLabel*>(QStringLiteral("txtInfo"));
    // Eleven menu texts and one website address make twelve labels. The size is asserted first
    // because a fixed position is read next.
    ASSERT_EQ(labels.size(), 12);
    // Labels are counted without a gap while box indices skip 3, so position 9 in the run 0, 1, 2,
    // 4, 5, 6, 7, 8, 9, 10 belongs to box 10.
    QLabel* quitLabel = labels[9];
    EXPECT_EQ(quitLabel->text(), QStringLiteral("Quit (required):"));
    EXPECT_EQ(quitLabel->buddy(), page.txtboxMainMenu(10));
    EXPECT_FALSE(page.Dirty());
    // Showing the defaults must not store them; the file comes into being with a save.
    EXPECT_FALSE(QFile::exists(File()));
}

TEST_F(StartupMenuPage, StoredTextsAreShownAsTheyStandAndFillingMarksNothing) {
    Put("[Main Menu]\r\nWebsite=\r\nQuit=#\r\nWebsite URL=https://example.org/\r\nFooter=\xC2\xA9 Me\r\n");
    frmMiniSettingsMainMenu page;
    EXPECT_EQ(page.txtboxMainMenu(9)->text(), QString());
    EXPECT_EQ(page.txtboxMainMenu(10)->text(), QStringLiteral("#"));
    EXPECT_EQ(page.txtboxMainMenu(11)->text(), QString::fromUtf8("\u00A9 Me"));
    EXPECT_EQ(page.txtboxWebsite(0)->text(), QStringLiteral("https://example.org/"));
    EXPECT_EQ(page.txtboxMainMenu(0)->text(), QStringLiteral("Welcome to [Game]!"));
    EXPECT_FALSE(page.Dirty());
}

TEST_F(StartupMenuPage, TypingMarksThePageAndSaveWritesTheBoxesKeepingTheOtherKeys) {
    // Two keys of the same section that this page has no box for; they must outlive its save.
    Put("[Main Menu]\r\nVideo Width=1024\r\nVoice=0\r\n");
    frmMiniSettingsMainMenu page;
    // setText emits textChanged but not textEdited, so the page's mark has to hang on something
    // that also notices text set by code.
    page.txtboxMainMenu(2)->setText(QStringLiteral("#"));
    EXPECT_TRUE(page.Dirty());
    page.txtboxMainMenu(9)->clear();
    page.txtboxWebsite(0)->setText(QStringLiteral("https://example.org/game"));
    {
        // The guard counts message boxes while it lives; a count of 0 shows that Save had nothing
        // to report.
        test::ModalGuard none;
        page.Save();
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_FALSE(page.Dirty());
    const QByteArray stored = Stored();
    // The keys already in the file keep their place and values, and the new ones follow in box
    // order. A box nobody touched is written too, so its default becomes a stored text.
    EXPECT_TRUE(stored.startsWith("[Main Menu]\r\nVideo Width=1024\r\nVoice=0\r\nCaption Title=Welcome to [Game]!\r\n"
                                  "Start New Game=Start New Game\r\nLoad Saved Game=#\r\n"));
    // A cleared box is written as an empty key instead of being left out; without the key,
    // reopening would bring the default text back.
    EXPECT_TRUE(stored.contains("\r\nWebsite=\r\nQuit=Quit [Game]\r\n"));
    EXPECT_TRUE(stored.endsWith("\r\nWebsite URL=https://example.org/game\r\n"));

    frmMiniSettingsMainMenu reopened;
    for (int index : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(reopened.txtboxMainMenu(index)->text(), page.txtboxMainMenu(index)->text()) << index;
    EXPECT_EQ(reopened.txtboxWebsite(0)->text(), QStringLiteral("https://example.org/game"));
    EXPECT_FALSE(reopened.Dirty());
}

TEST_F(StartupMenuPage, AFailedSaveIsReportedAndKeepsThePageDirty) {
    // A directory of that name takes the file's place, so the file cannot be opened for writing,
    // whatever rights the test runs with.
    ASSERT_TRUE(QDir(Home()).mkdir(QStringLiteral("DATA.INI")));
    frmMiniSettingsMainMenu page;
    page.txtboxMainMenu(0)->setText(QStringLiteral("Quest"));
    QString shown;
    // Set up before Save, because the message box is modal and Save does not return until
    // something closes it.
    test::OnModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    page.Save();
    EXPECT_TRUE(shown.contains(QStringLiteral("DATA.INI"))) << shown.toStdString();
    EXPECT_TRUE(page.Dirty());
    EXPECT_EQ(page.txtboxMainMenu(0)->text(), QStringLiteral("Quest"));
}

#ifdef TK_DEMO_PROJECT
// The demo game's DATA.INI, opened on the page and saved unchanged, keeps
// its bytes; so does a save of the general page's video keys.
TEST_F(StartupMenuPage, TheDemoGamesFileSavedUnchangedKeepsItsBytes) {
    const QByteArray demo = test::ReadTestFile(QDir(QStringLiteral(TK_DEMO_PROJECT)).filePath(QStringLiteral("DATA.INI")));
    // Without real content the byte comparisons below would prove nothing.
    ASSERT_FALSE(demo.isEmpty());
    Put(demo);
    frmMiniSettingsMainMenu page;
    // Marks the page by hand, since typing would change a text and with it the bytes expected
    // back.
    page.SetDirty(true);
    {
        test::ModalGuard none;
        page.Save();
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_EQ(Stored(), demo);
    // The general page's keys go through a different pair of functions into the same file, so
    // their round trip is checked on its own.
    SaveVideoDefaults(Home(), LoadVideoDefaults(Home()));
    EXPECT_EQ(Stored(), demo);
}
#endif

}  // namespace
}  // namespace tk
