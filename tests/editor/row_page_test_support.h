#pragma once

// Helpers of the tests of the pages with one row per record: the delete
// question and the scripting-ID warning answered, and the scrolling of the
// rows checked.

#include "editor/shell/warning_dialog.h"
#include "editor_test_support.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tk::test {

// The next message box is answered, its title and text noted.
inline void AnswerQuestion(QMessageBox::StandardButton answer, QString* title = nullptr, QString* text = nullptr) {
    OnModal<QMessageBox>([=](QMessageBox* box) {
        if (title) *title = box->windowTitle();
        if (text) *text = box->text();
        box->button(answer)->click();
    });
}

inline void AnswerWarning(bool proceed) {
    OnModal<frmWarning>([proceed](frmWarning* warning) { (proceed ? warning->cmdOK : warning->cmdCancel)->click(); });
}

// The page shows rows records of rowHeight below its strip's top at 32:
// the bar scrolls them while they overflow, is disabled when they fit,
// and an added record scrolls to the end.
template <typename Page>
void ExpectRowsScroll(Page& page, int32_t rowHeight, int32_t rows, int32_t width) {
    page.resize(width, 400);
    page.show();
    const int visible = 400 - 32;
    EXPECT_EQ(page.picHold()->height(), visible);
    EXPECT_EQ(page.scrollWindow()->height(), visible);
    ASSERT_TRUE(page.scrollWindow()->isEnabled());
    EXPECT_EQ(page.scrollWindow()->maximum(), rows * rowHeight - visible);
    EXPECT_EQ(page.scrollWindow()->pageStep(), visible);
    page.scrollWindow()->setValue(250);
    EXPECT_EQ(page.picStats()->y(), -250);
    // Tall enough for every row: back at the top, nothing to scroll.
    page.resize(width, 32 + rows * rowHeight);
    EXPECT_FALSE(page.scrollWindow()->isEnabled());
    EXPECT_EQ(page.scrollWindow()->maximum(), 0);
    EXPECT_EQ(page.picStats()->y(), 0);
    page.resize(width, 400);
    page.buttonAdd()->click();
    EXPECT_EQ(page.scrollWindow()->value(), (rows + 1) * rowHeight - visible);
    EXPECT_EQ(page.picStats()->y(), -((rows + 1) * rowHeight - visible));
}

}  // namespace tk::test
