// The fonts panel offscreen: adding, editing and removing fonts, and a
// selected font keeping its stored sheet until an edit.

#include "editor/resources/frm_mini_fonts.h"

#include "editor/project/default_records.h"
#include "editor/resources/module/font_glyph_sheet.h"
#include "editor/resources/module/graphic_previews.h"
#include "engine/base/settings.h"
#include "engine/model/resources.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// These tests work the fonts panel through its widgets and compare three things: the global Fonts
// list, the drawn sheet and the numbered .qfo files in a temporary game folder. An edit marks a
// font as Changed, and a save writes the marked fonts and clears the marks. Most steps therefore
// begin with AddFonts and a save, so that later marks and files come from the action under test.
// The callback handed to the panel counts in cleared_. Drawing needs a real font family, so the
// tests are skipped where it is not installed.
class FrmMiniFontsTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        // Reset here and again in TearDown, so that default records do not carry over from one
        // test to the next.
        DefaultRecordGlobals::Reset();
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
            GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
    }
    void TearDown() override {
        DefaultRecordGlobals::Reset();
        SettingsPageTest::TearDown();
    }
    // Sorted by name, so the result can be compared with a literal list.
    QStringList Files() const { return QDir(game_.path()).entryList(QDir::Files, QDir::Name); }
    void AddFonts(frmMiniFonts& panel, const QStringList& names) {
        for (const QString& name : names) {
            // Adding selects the new font, so the three edits below land on it.
            panel.buttonAdd->click();
            panel.txtboxName->setText(name);
            panel.listFonts->setEditText(QStringLiteral("DejaVu Sans"));
            panel.txtboxFontSize->setText(QStringLiteral("12"));
        }
    }

    int cleared_ = 0;
    QTemporaryDir game_;
};

TEST_F(FrmMiniFontsTest, TheFirstFontStartsWithTheDefaultCharactersAndAnEditDrawsIt) {
    frmMiniFonts panel([this] { ++cleared_; });
    EXPECT_FALSE(panel.buttonRemove->isEnabled());
    EXPECT_FALSE(panel.txtboxName->isVisibleTo(&panel));
    panel.buttonAdd->click();
    // UpperBound is the last index, so 0 means one font.
    ASSERT_EQ(Fonts.UpperBound(), 0);
    EXPECT_TRUE(panel.Dirty());
    EXPECT_TRUE(Fonts[0].Changed);
    EXPECT_TRUE(panel.buttonRemove->isEnabled());
    // The 170 default characters have glyph records before a family has been chosen.
    EXPECT_EQ(Fonts[0].Glyphs.size(), 170u);

    panel.listFonts->setEditText(QStringLiteral("DejaVu Sans"));
    panel.txtboxFontSize->setText(QStringLiteral("100"));
    // The size is held between 6 and 72: the typed 100 is stored as 72, and empty text as 6.
    EXPECT_EQ(Fonts[0].Size, 72);
    // The typed text stays while the user is still typing. It is corrected when editing finishes.
    EXPECT_EQ(panel.txtboxFontSize->text(), QStringLiteral("100"));
    EXPECT_FALSE(panel.Sheet().isNull());
    EXPECT_EQ(Fonts[0].Glyphs.size(), 170u);
    EXPECT_GT(Fonts[0].Glyphs[1].Width, 0.0f);
    EXPECT_FALSE(panel.txtBadSize->isHidden());
    // setText does not emit this signal, so the test emits it by hand.
    emit panel.txtboxFontSize->editingFinished();
    EXPECT_EQ(panel.txtboxFontSize->text(), QStringLiteral("72"));
    panel.txtboxFontSize->setText(QString());
    EXPECT_EQ(Fonts[0].Size, 6);
    EXPECT_TRUE(panel.txtBadSize->isHidden());

    panel.Save();
    EXPECT_EQ(cleared_, 1);
    EXPECT_FALSE(panel.Dirty());
    EXPECT_FALSE(Fonts[0].Changed);
    EXPECT_EQ(Files(), QStringList{"0.qfo"});
}

// Selecting shows what the project holds: a later edit of another setting
// must not save glyphs this machine drew on a mere look.
TEST_F(FrmMiniFontsTest, SelectingShowsTheStoredSheetAndSavesNothingNew) {
    frmMiniFonts panel([this] { ++cleared_; });
    AddFonts(panel, {"A", "B"});
    panel.Save();
    ASSERT_GT(Fonts[0].Glyphs[1].Width, 0.0f);
    // Altering a stored width makes a redraw noticeable, since drawing the glyphs again would
    // replace it.
    Fonts[0].Glyphs[1].Width = 0.5f;
    const std::vector<FontGlyph> stored = Fonts[0].Glyphs;
    // With the file gone, a save that wrote font 0 again would bring it back. Finding just 1.qfo
    // afterwards proves that it was not written.
    QFile::remove(game_.filePath(QStringLiteral("0.qfo")));

    panel.listItems->setCurrentRow(0);
    EXPECT_EQ(Fonts[0].Glyphs, stored);
    EXPECT_EQ(panel.Sheet(), GraphicToPicture(Fonts[0].Picture));
    EXPECT_FALSE(panel.Dirty());
    panel.Save();
    EXPECT_EQ(Files(), QStringList{"1.qfo"});

    // Renaming draws nothing; an edit of the source draws it again.
    panel.txtboxName->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(Fonts[0].Glyphs, stored);
    EXPECT_EQ(panel.listItems->item(0)->text(), QStringLiteral("Renamed"));
    EXPECT_TRUE(panel.Dirty());
    // The bold box changes the source of the drawing, so the altered width is lost and the font is
    // marked for saving.
    panel.chkStyle[0]->click();
    EXPECT_EQ(Fonts[0].Bold, 1);
    EXPECT_NE(Fonts[0].Glyphs, stored);
    EXPECT_TRUE(Fonts[0].Changed);
}

TEST_F(FrmMiniFontsTest, RemovingFontOneOfFourRewritesTheFilesAfterIt) {
    frmMiniFonts panel([this] { ++cleared_; });
    AddFonts(panel, {"A", "B", "C", "D"});
    panel.Save();
    ASSERT_EQ(Files(), (QStringList{"0.qfo", "1.qfo", "2.qfo", "3.qfo"}));
    panel.listItems->setCurrentRow(1);
    test::AnswerQuestion(QMessageBox::Cancel);
    panel.buttonRemove->click();
    EXPECT_EQ(Fonts.UpperBound(), 3);
    EXPECT_FALSE(panel.Dirty());

    test::AnswerQuestion(QMessageBox::Ok);
    panel.buttonRemove->click();
    EXPECT_EQ(Fonts.UpperBound(), 2);
    EXPECT_TRUE(panel.Dirty());
    // The selection stays on row 1, which now shows C, the font that moved up from index 2.
    EXPECT_EQ(panel.listItems->currentRow(), 1);
    EXPECT_EQ(panel.txtboxName->text(), QStringLiteral("C"));
    // Font 0 is expected to be marked as well, although its index did not change.
    for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(Fonts[k].Changed) << k;
    panel.Save();
    // Three fonts remain, so the save also deletes the leftover 3.qfo.
    EXPECT_EQ(Files(), (QStringList{"0.qfo", "1.qfo", "2.qfo"}));

    for (int i = 0; i < 3; ++i) {
        // Each removal asks again and uses up one answer.
        test::AnswerQuestion(QMessageBox::Ok);
        panel.buttonRemove->click();
    }
    EXPECT_FALSE(panel.buttonRemove->isEnabled());
    EXPECT_FALSE(panel.buttonExport->isEnabled());
    EXPECT_FALSE(panel.txtboxName->isVisibleTo(&panel));
    panel.Save();
    EXPECT_EQ(Files(), QStringList());
}

TEST_F(FrmMiniFontsTest, ExportProposesTheCleanNameAndAppendsTheExtension) {
    frmMiniFonts panel([this] { ++cleared_; });
    // A slash cannot be part of a file name, so the dialog proposes "AB" while its title keeps
    // "A/B".
    AddFonts(panel, {"A/B"});
    panel.Save();
    struct Case {
        QString typed;
        QString written;
    };
    // "abc" gains the extension. "LOUD.QFO" already has it in capitals and must not become
    // "LOUD.QFO.qfo".
    for (const Case& c : {Case{"abc", "abc.qfo"}, Case{"LOUD.QFO", "LOUD.QFO"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        QString title;
        QString proposed;
        const QString typed = game_.filePath(c.typed);
        test::OnModal<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposed = name->text();
            name->setText(typed);
            // QFileDialog declares accept as protected, so it is called through QDialog, where it
            // is public. The virtual call still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        });
        panel.buttonExport->click();
        EXPECT_EQ(title, QStringLiteral("Export A/B"));
        EXPECT_EQ(proposed, QStringLiteral("AB"));
        EXPECT_TRUE(QFile::exists(game_.filePath(c.written)));
    }
    // Exporting writes a copy elsewhere and counts neither as an edit nor as a change to the font.
    EXPECT_FALSE(panel.Dirty());
    EXPECT_FALSE(Fonts[0].Changed);
}

TEST_F(FrmMiniFontsTest, TypingTheSampleRedrawsOnlyThePreview) {
    frmMiniFonts panel([this] { ++cleared_; });
    AddFonts(panel, {"A"});
    // Saved first, so that the clean state checked at the end is put to the test by the sample
    // text alone.
    panel.Save();
    const QImage before = panel.Preview();
    const std::vector<FontGlyph> glyphs = Fonts[0].Glyphs;
    panel.txtboxText->setPlainText(QStringLiteral("W"));
    EXPECT_NE(panel.Preview(), before);
    EXPECT_EQ(Fonts[0].Glyphs, glyphs);
    EXPECT_FALSE(panel.Dirty());
}

}  // namespace
}  // namespace tk
