/*
 * Checks the common dialog class, both its plain settings and the Qt file and colour dialogs it
 * opens. A Show call blocks, so each test first registers a handler that plays the user while the
 * dialog is open, then reads the answer from the return value and the instance. Within one test
 * the instance is kept across calls, so its filter, flags, path and colours carry over from one
 * dialog to the next.
 */
#include "editor/shell/common_dialog.h"

#include "editor_test_support.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(CommonDialog, AFreshInstanceOffersAllFiles) {
    const clsCommonDialog dialog;
    EXPECT_EQ(dialog.Filters(), QStringLiteral("All Files (*.*)|*.*"));
    EXPECT_EQ(dialog.FilterIndex(), 1);
    EXPECT_EQ(dialog.Filter(), QStringLiteral("*.*"));
    EXPECT_EQ(dialog.FileFlags(), 2627590);
    EXPECT_EQ(dialog.ColorFlags(), 259);
    EXPECT_EQ(dialog.Color(), 0);
}

TEST(CommonDialog, FiltersRoundTripAndTheIndexPicksAPattern) {
    clsCommonDialog dialog;
    const QString filters = QStringLiteral("Images|*.bmp;*.png|Sounds (*.wav)|*.wav|All|*.*");
    dialog.setFilters(filters);
    EXPECT_EQ(dialog.Filters(), filters);
    // The list is pairs of text and pattern, and the index counts pairs from 1: index 2 gives
    // "*.wav". 0 and 4 lie outside the three pairs and give an empty pattern.
    const char* const expected[] = {"", "*.bmp;*.png", "*.wav", "*.*", ""};
    for (int32_t index = 0; index <= 4; ++index) {
        dialog.setFilterIndex(index);
        EXPECT_EQ(dialog.Filter(), QString::fromUtf8(expected[index])) << index;
    }
}

// Gives each test a folder of real files, since an open dialog takes only files that exist, and a
// fresh dialog instance that starts in that folder.
class CommonFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        for (const char* name : {"a.txt", "b.txt", "c.txt", "tool"}) {
            QFile file(folder_.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The file without a suffix is made executable for its owner, as a program is on a Unix
        // system.
        QFile::setPermissions(folder_.filePath(QStringLiteral("tool")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dialog_.setInitPath(folder_.path());
    }

    // Types the names into the open dialog and confirms it.
    static void Choose(const QString& typed) {
        // The names are captured by value, because the handler runs after this function has
        // returned, when the caller's Show call opens the dialog.
        test::OnModal<QFileDialog>([typed](QFileDialog* shown) {
            // The name box is found by the object name Qt gives it in its own file dialog; a
            // native dialog would have no such child.
            auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            // Exactly the typed names, whatever the dialog proposed.
            for (auto* view : shown->findChildren<QAbstractItemView*>()) view->clearSelection();
            edit->setText(typed);
            // QFileDialog makes accept() protected, so it is called through the base class, where
            // it is public. The virtual call still runs the file dialog's own version.
            static_cast<QDialog*>(shown)->accept();
        });
    }

    QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir folder_;
    clsCommonDialog dialog_;
};

TEST_F(CommonFileDialog, MultipleOpenGivesEveryChosenPath) {
    // Several names are typed each in quotes with spaces between, the form in which Qt's file
    // dialog reads more than one.
    Choose(QStringLiteral("\"a.txt\" \"b.txt\" \"c.txt\""));
    EXPECT_EQ(dialog_.ShowMultipleOpen(nullptr, QStringLiteral("Import")),
              (QStringList{Path("a.txt"), Path("b.txt"), Path("c.txt")}));
    EXPECT_EQ(dialog_.FileFlags() & FileAllowMultiSelect, 0) << "the bit is for that call only";
    EXPECT_EQ(dialog_.title(), QStringLiteral("Import"));

    Choose(QStringLiteral("b.txt"));
    EXPECT_EQ(dialog_.ShowMultipleOpen(nullptr, QString()), QStringList{Path("b.txt")});
    EXPECT_EQ(dialog_.filename(), Path("b.txt"));
    EXPECT_EQ(dialog_.FileTitle(), QStringLiteral("b.txt"));

    // Typed out of alphabetical order, to show that the result keeps the order given and that the
    // first name becomes the instance's filename.
    Choose(QStringLiteral("\"c.txt\" \"a.txt\""));
    EXPECT_EQ(dialog_.ShowMultipleOpen(nullptr, QString()), (QStringList{Path("c.txt"), Path("a.txt")}));
    EXPECT_EQ(dialog_.filename(), Path("c.txt")) << "with several, the first";
    EXPECT_EQ(dialog_.FileTitle(), QStringLiteral("c.txt"));

    // A cancelled call gives an empty list and must also take back the multi-select bit it had
    // set.
    test::OnModal<QFileDialog>([](QFileDialog* shown) { shown->reject(); });
    EXPECT_TRUE(dialog_.ShowMultipleOpen(nullptr, QString()).isEmpty());
    EXPECT_EQ(dialog_.FileFlags(), DefaultFileFlags);
}

TEST_F(CommonFileDialog, TheFilterTheUserEndsWithIsKept) {
    dialog_.setFilters(QStringLiteral("Text|*.txt|All Files (*.*)|*.*"));
    test::OnModal<QFileDialog>([](QFileDialog* shown) {
        // "*.*" is offered to Qt as "*", because in Qt the former matches only names with a dot
        // and would leave out "tool".
        EXPECT_EQ(shown->nameFilters(), (QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("All Files (*)")}));
        shown->selectNameFilter(shown->nameFilters()[1]);
        shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("tool"));
        static_cast<QDialog*>(shown)->accept();
    });
    EXPECT_EQ(dialog_.ShowSimpleOpen(nullptr, QStringLiteral("Open")), Path("tool"));
    // Qt's list counts from 0 and the instance from 1, so entry [1] comes back as 2. The pattern
    // read back is the original "*.*", not the one shown.
    EXPECT_EQ(dialog_.FilterIndex(), 2);
    EXPECT_EQ(dialog_.Filter(), QStringLiteral("*.*"));
}

TEST_F(CommonFileDialog, AnApplicationIsAnExecutableFile) {
    dialog_.setFilters(QStringLiteral("Application (*.exe)|*.exe"));
    // Starts without flags, so the check below fails if the handler never ran.
    QDir::Filters shownFilter;
    test::OnModal<QFileDialog>([&](QFileDialog* shown) {
        shownFilter = shown->filter();
        // The ".exe" pattern is widened to every name, and the executable flag does the selecting
        // instead.
        EXPECT_EQ(shown->nameFilters(), QStringList{QStringLiteral("Application (*)")});
        shown->reject();
    });
    EXPECT_EQ(dialog_.ShowSimpleOpen(nullptr, QStringLiteral("Select Program")), QString());
    EXPECT_TRUE(shownFilter & QDir::Executable);
}

TEST_F(CommonFileDialog, SaveProposesTheNameAndGivesTheChosenPath) {
    dialog_.setFilename(QStringLiteral("export.png"));
    test::OnModal<QFileDialog>([](QFileDialog* shown) {
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_EQ(edit->text(), QStringLiteral("export.png"));
        edit->setText(QStringLiteral("picture.png"));
        static_cast<QDialog*>(shown)->accept();
    });
    EXPECT_EQ(dialog_.ShowSimpleSave(nullptr, QStringLiteral("Export")), Path("picture.png"));
    EXPECT_EQ(dialog_.FileTitle(), QStringLiteral("picture.png"));
    // The second dialog is cancelled: the call gives an empty path, while the instance keeps the
    // earlier one.
    test::OnModal<QFileDialog>([](QFileDialog* shown) { shown->reject(); });
    EXPECT_EQ(dialog_.ShowSimpleSave(nullptr, QStringLiteral("Export")), QString());
    EXPECT_EQ(dialog_.filename(), Path("picture.png")) << "cancelling keeps the last path";
}

TEST(CommonDialog, ColoursAndEachInstancesCustomColours) {
    // Qt keeps one set of custom colours for the whole program. This value must be hidden while an
    // instance's dialog is open and be back afterwards.
    QColorDialog::setCustomColor(3, QColor(1, 2, 3));
    clsCommonDialog first;
    first.setColor(0x00FF00);

    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        EXPECT_EQ(shown->currentColor(), QColor(0, 255, 0)) << "starts from the given colour";
        EXPECT_EQ(QColorDialog::customColor(3), QColor(0, 0, 0)) << "the instance's own custom colours";
        // Changes a custom colour and then cancels; the instance must keep the change even so.
        QColorDialog::setCustomColor(3, QColor(10, 20, 30));
        shown->reject();
    });
    // -1 means cancelled; it cannot be mistaken for a colour, whose three bytes make it zero or
    // more.
    EXPECT_EQ(first.ShowSimpleColor(nullptr), -1);
    EXPECT_EQ(first.Color(), 0x00FF00);
    // Red is in the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, read from the right.
    EXPECT_EQ(first.CustomColors()[3], 0x1E140A);
    EXPECT_EQ(QColorDialog::customColor(3), QColor(1, 2, 3)) << "the program's custom colours are back";

    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        EXPECT_EQ(QColorDialog::customColor(3), QColor(10, 20, 30)) << "offered again on the same instance";
        shown->setCurrentColor(QColor(255, 0, 0));
        static_cast<QDialog*>(shown)->accept();
    });
    EXPECT_EQ(first.ShowSimpleColor(nullptr), 0x0000FF);
    EXPECT_EQ(first.Color(), 0x0000FF);

    // Made after the first instance stored its colours, so a shared set would show 10, 20, 30 here
    // instead of black.
    clsCommonDialog second;
    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        EXPECT_EQ(QColorDialog::customColor(3), QColor(0, 0, 0)) << "another instance has its own";
        shown->reject();
    });
    EXPECT_EQ(second.ShowSimpleColor(nullptr), -1);
}

}  // namespace
}  // namespace tk
