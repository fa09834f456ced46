/*
 * Checks the small window helpers one at a time: splitting packed values, enabling the controls of
 * a container, colour-keyed stretching, list and tree selection, redraw switching, help pages and
 * the folder dialog. The tests share no state of their own; each builds its widgets or images,
 * calls a helper and reads the result back from the Qt objects. The help test closes the browser
 * it opened, because ShownHelp searches all top-level windows of the application.
 */
#include "editor/shell/window_utilities.h"

#include "editor/shell/controls/uc_time.h"
#include "editor_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(WindowUtilities, WordsOfAPackedValue) {
    // Both halves come back unsigned: -65536 is 0xFFFF0000, which gives low 0 and high 65535
    // rather than -1.
    const struct {
        int32_t value, low, high;
    } cases[] = {{-65536, 0, 65535}, {-1, 65535, 65535}, {0x12345678, 0x5678, 0x1234}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoWord(c.value), c.low) << c.value;
        EXPECT_EQ(HiWord(c.value), c.high) << c.value;
    }
}

// isEnabled() is also false for a child of a disabled parent. This attribute is set only when the
// widget itself was disabled, so it shows which controls the helper really reached.
bool ExplicitlyDisabled(const QWidget* widget) { return widget->testAttribute(Qt::WA_ForceDisabled); }

TEST(WindowUtilities, SetControlsEnabledReachesTheControlsOfTheContainerOnly) {
    QWidget window;
    auto* frame = new QFrame(&window);
    auto* inside = new QPushButton(frame);
    auto* group = new QGroupBox(frame);
    auto* nested = new QCheckBox(group);
    auto* bar = new QToolBar(frame);
    auto* onBar = new QToolButton(bar);
    bar->addWidget(onBar);
    auto* time = new ucTime(frame);
    auto* outside = new QPushButton(&window);
    // Disabled beforehand to show that enabling the frame later turns this control on too, without
    // restoring its earlier state.
    nested->setEnabled(false);

    SetControlsEnabled(frame, false);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(ExplicitlyDisabled(inside));
    EXPECT_TRUE(ExplicitlyDisabled(group));
    EXPECT_TRUE(ExplicitlyDisabled(nested));
    EXPECT_TRUE(ExplicitlyDisabled(bar));
    EXPECT_FALSE(ExplicitlyDisabled(onBar)) << "a tool bar's controls keep their own state";
    EXPECT_TRUE(ExplicitlyDisabled(time));
    EXPECT_FALSE(ExplicitlyDisabled(time->txtTime[0])) << "a user control is one control";
    EXPECT_TRUE(outside->isEnabled());

    SetControlsEnabled(frame, true);
    // onBar was never disabled itself, so it is enabled again as soon as its tool bar and the
    // frame are.
    for (QWidget* control : std::initializer_list<QWidget*>{frame, inside, group, nested, bar, onBar, time, outside})
        EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
}

TEST(WindowUtilities, TransparentStretchBltKeepsTheDestinationUnderTheKeyColour) {
    QImage source(16, 16, QImage::Format_RGB32);
    // The whole source gets the key colour, then its top left 8 by 8 quarter turns red; only that
    // quarter should reach the destination.
    source.fill(QColor(255, 0, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) source.setPixelColor(x, y, QColor(200, 10, 20));
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb red = qRgb(200, 10, 20);

    QImage destination(40, 40, QImage::Format_RGB32);
    destination.fill(blue);
    {
        QPainter painter(&destination);
        // Scaling 16 to 32 doubles each pixel, so the red source columns 0 to 7 cover destination
        // columns 4 to 19. Column 20 is the first one from the key colour and stays blue; rows
        // work the same way.
        TransparentStretchBlt(source, QRect(0, 0, 16, 16), painter, QRect(4, 4, 32, 32), QColor(255, 0, 255));
    }
    EXPECT_EQ(destination.pixel(2, 2), blue) << "outside the target";
    EXPECT_EQ(destination.pixel(4, 4), red);
    EXPECT_EQ(destination.pixel(19, 19), red) << "eight source pixels stretched to sixteen";
    EXPECT_EQ(destination.pixel(20, 20), blue);
    EXPECT_EQ(destination.pixel(35, 4), blue);

    // A negative width mirrors: the red quarter lands at the right.
    destination.fill(blue);
    {
        QPainter painter(&destination);
        // The rectangle starts at its right edge, 36, and runs left over columns 35 down to 4.
        // Source column 0 lands at 35, and column 15, in the key colour, at 4.
        TransparentStretchBlt(source, QRect(0, 0, 16, 16), painter, QRect(36, 4, -32, 32), QColor(255, 0, 255));
    }
    EXPECT_EQ(destination.pixel(35, 4), red);
    EXPECT_EQ(destination.pixel(4, 4), blue);
}

TEST(WindowUtilities, ListSelectionAndFullRowStyle) {
    QListWidget list;
    for (int i = 0; i < 50; ++i) list.addItem(QStringLiteral("entry %1").arg(i));
    list.resize(100, 60);
    // Shown at a height of 60 so that only a few of the 50 rows fit; row 40 is visible only if
    // selecting it also scrolls.
    list.show();
    SelectListItem(&list, 40);
    EXPECT_EQ(list.currentRow(), 40);
    EXPECT_TRUE(list.item(40)->isSelected());
    EXPECT_TRUE(list.visualItemRect(list.item(40)).intersects(list.viewport()->rect())) << "scrolled into view";
    // Valid rows are 0 to 49, so 50 is the first index past the end.
    SelectListItem(&list, 50);
    EXPECT_EQ(list.currentRow(), 40) << "an index outside the list changes nothing";
    ClearListSelection(&list);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_FALSE(list.item(40)->isSelected());
    ClearListSelection(&list);  // nothing selected: nothing happens

    QTreeWidget tree;
    tree.setSelectionBehavior(QAbstractItemView::SelectItems);
    // The second argument says which style bits to change and the third gives their new values.
    // The same bit in both turns full row selection on; the bit in the mask with a value of 0, as
    // in the last call, turns it off.
    SetListViewExStyle(&tree, ListViewFullRowSelect, ListViewFullRowSelect);
    EXPECT_EQ(tree.selectionBehavior(), QAbstractItemView::SelectRows);
    SetListViewExStyle(&tree, 0x10000, 0x10000);
    EXPECT_EQ(tree.selectionBehavior(), QAbstractItemView::SelectRows) << "other bits leave it";
    SetListViewExStyle(&tree, ListViewFullRowSelect, 0);
    EXPECT_EQ(tree.selectionBehavior(), QAbstractItemView::SelectItems);
}

TEST(WindowUtilities, SetRedrawTurnsUpdatesOffAndOn) {
    QWidget widget;
    SetRedraw(&widget, false);
    EXPECT_FALSE(widget.updatesEnabled());
    SetRedraw(&widget, true);
    EXPECT_TRUE(widget.updatesEnabled());
}

// Finds a help window by type and visibility, so a browser that was closed but not yet deleted
// does not count; null when none is showing.
QTextBrowser* ShownHelp() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<QTextBrowser*>(widget); browser && browser->isVisible()) return browser;
    return nullptr;
}

TEST(WindowUtilities, HelpTopicsStayInsideTheHelpFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("help")));
    const QString help = root.filePath(QStringLiteral("help"));
    QFile page(help + QStringLiteral("/maps.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1 id=\"tools\">Map tools</h1></body></html>");
    page.close();
    // This file really exists beside the help folder, so the refusal of "../secret.html" cannot be
    // put down to a missing file.
    QFile outside(root.filePath(QStringLiteral("secret.html")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    EXPECT_FALSE(ShowHelpTopic(nullptr, help, QStringLiteral("../secret.html")));
    EXPECT_FALSE(ShowHelpTopic(nullptr, help, QStringLiteral("..\\secret.html")));
    EXPECT_FALSE(ShowHelpTopic(nullptr, help, QStringLiteral("missing.html")));
    // A refused topic must not leave an empty browser window behind either.
    EXPECT_EQ(ShownHelp(), nullptr);

    // The part after # is not part of the file name: maps.html is loaded and "tools" becomes the
    // fragment of the browser's source.
    ASSERT_TRUE(ShowHelpTopic(nullptr, help, QStringLiteral("maps.html#tools")));
    QTextBrowser* browser = ShownHelp();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Map tools")));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("tools"));
    browser->close();
}

TEST(WindowUtilities, BrowseForFolderGivesNothingWhenCancelled) {
    // Queued before the call, because BrowseForFolder waits for the dialog to end.
    test::OnModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Choose a folder")), QString());
}

}  // namespace
}  // namespace tk
