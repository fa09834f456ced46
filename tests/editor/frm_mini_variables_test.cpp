// The global variables page: each button opens the Variables dialog on its
// list, a reported change marks the page dirty, and Save writes the lists
// as the dialog's opener left them.

#include "editor/shell/frm_mini_variables.h"

#include "editor/script_editor/variable_pickers.h"
#include "editor/script_editor/windows/frm_variables.h"
#include "engine/language/symbol_table.h"
#include "settings_page_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using VariablesPage = test::SettingsPageTest;

// The edit function stands in for the dialog and returns whether something changed. It reads
// answer by reference, so one page can be driven through both outcomes.
TEST_F(VariablesPage, EachButtonOpensItsListAndOnlyAReportedChangeMarksThePage) {
    const char* const captions[] = {"Edit Global Variables", "Edit Switches", "Edit Collections", "Edit Tables"};
    std::vector<int32_t> kinds;
    bool answer = false;
    frmMiniVariables page(nullptr, [&](int32_t kind, QWidget*) {
        kinds.push_back(kind);
        return answer;
    });
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Global Variables / Switches / Collections"));
    // The captions are in list order, so button k must open kind k, and a false answer must leave
    // the page clean each time.
    for (int32_t k = 0; k < frmMiniVariables::ListCount; ++k) {
        EXPECT_EQ(page.cmdVariables[size_t(k)]->text(), QLatin1String(captions[k]));
        page.cmdVariables[size_t(k)]->click();
        EXPECT_FALSE(page.Dirty()) << k;
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(page.lblInfo[1]->text().startsWith(QStringLiteral("Switches: They are identifiers")));

    answer = true;
    page.cmdVariables[2]->click();
    EXPECT_TRUE(page.Dirty());
    EXPECT_EQ(kinds.back(), 2);
}

// Without a function the page opens the real dialog. It is modal, so the handler is set up before
// the click, and closing it unchanged must not mark the page.
TEST_F(VariablesPage, WithoutAnEditFunctionTheVariablesDialogOpensOnTheList) {
    frmMiniVariables page;
    QString title;
    test::OnModal<frmVariables>([&title](frmVariables* dialog) {
        title = dialog->windowTitle();
        dialog->close();
    });
    page.cmdVariables[3]->click();
    EXPECT_EQ(title, QStringLiteral("Tables"));
    EXPECT_FALSE(page.Dirty());
}

TEST_F(VariablesPage, SavedSwitchesAreThereWhenTheProjectIsReadAgain) {
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    // The save and the read back both use this temporary folder.
    GameFolder = game.path();
    Switches = {Switch{InternSymbol(u"Opened"), -1}};
    // The dialog adds a second switch, off, named "Closed".
    frmMiniVariables page(nullptr, [](int32_t kind, QWidget*) {
        // Uses the real EditGlobalVariables with a function in place of its dialog. The row is
        // appended to EditedVariables, so the existing switch stays in front of it; returning true
        // accepts the rows.
        return EditGlobalVariables(kind, [](const VariablesDialogOptions&) {
            EditedVariable row;
            row.Symbol = InternSymbol(u"Closed");
            row.Value = Variant(false);
            EditedVariables.push_back(row);
            return true;
        });
    });
    page.cmdVariables[1]->click();
    ASSERT_TRUE(page.Dirty());
    test::SaveQuietly(page);
    EXPECT_FALSE(page.Dirty());

    // Replaces the lists in memory with those from disk, so the checks below do not just see the
    // edited values again.
    test::ReadSavedState();
    ASSERT_EQ(Switches.size(), 2u);
    EXPECT_EQ(KnownSymbolName(Switches[0].Symbol), QStringLiteral("Opened"));
    // A switch that is on is stored as -1 and one that is off as 0, which is what the false
    // Variant above becomes.
    EXPECT_EQ(Switches[0].Value, -1);
    EXPECT_EQ(KnownSymbolName(Switches[1].Symbol), QStringLiteral("Closed"));
    EXPECT_EQ(Switches[1].Value, 0);
}

TEST_F(VariablesPage, FailedSaveIsReportedAndKeepsThePageDirty) {
    frmMiniVariables page(nullptr, [](int32_t, QWidget*) { return true; });
    page.cmdVariables[0]->click();
    EXPECT_FALSE(test::FailedSaveMessage(page, Home()).isEmpty());
    // The change is not on disk yet, so the page must still offer to save it.
    EXPECT_TRUE(page.Dirty());
}

TEST_F(VariablesPage, TheButtonsStayCentredInThePage) {
    frmMiniVariables page(nullptr, [](int32_t, QWidget*) { return false; });
    // One size is taller and the other wider, so both directions are checked again after a resize.
    for (const QSize size : {QSize(900, 700), QSize(1200, 500)}) {
        page.resize(size);
        // Showing the page and processing events delivers the pending resize, which places the
        // buttons.
        page.show();
        QApplication::processEvents();
        EXPECT_EQ(page.picHold->x(), (size.width() - page.picHold->width()) / 2) << size.width();
        EXPECT_EQ(page.picHold->y(), (size.height() - page.picHold->height()) / 2) << size.height();
    }
}

}  // namespace
}  // namespace tk
