// The "New Game" dialog: a project made from a genre's template folders.

#include "editor/shell/frm_new.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/shell/controls/uc_graphic_list.h"
#include "editor/shell/warning_dialog.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/io/atomic_file.h"
#include "engine/load/globals.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "support/full_disk.h"
#include "support/resource_files.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace tk {
namespace {

const auto Resource = &test::ResourceFile;

// Builds a small template tree in a temporary share folder and registers three genres over it. The
// text of a template file names the folder it came from, so a test can tell from a project's files
// which layer won. The dialog's hooks write to events_ instead of touching a real editor.
class NewGame : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        ASSERT_TRUE(share_.isValid());
        // Restore also clears the share folder, so it has to run before the folder is set, not
        // after.
        Restore();
        SetEditorShareFolder(share_.path());
        // The second argument is the key that ends up in GameSettings.GenreKey, the third the list
        // of template folders in copying order. The last one is true for genres that stay greyed
        // until the assetless box is ticked. The order of these calls gives the list rows 0, 1 and
        // 2 that the tests pick.
        AddGenre(QStringLiteral("Action"), QStringLiteral("RPG Pro"), QStringLiteral("Base General Action Pro"),
                 QStringLiteral("Fight monsters."), false);
        AddGenre(QStringLiteral("Platforms"), QStringLiteral("Platformer"), QStringLiteral("Base General Platformer"),
                 QStringLiteral("Jump."), true);
        AddGenre(QStringLiteral("Blank"), QStringLiteral("Blank"), QStringLiteral("Base Blank"),
                 QStringLiteral("Nothing."), true);
        // The names overlap on purpose: a.txt is in Base and Pro, b.txt in Base and General, c.txt
        // in Base and Action, d.txt in Action and Pro. With the tags in the order Base, General,
        // Action, Pro, the later folder of each pair must win.
        WriteTemplate(QStringLiteral("Base/Copy/a.txt"), "base a");
        WriteTemplate(QStringLiteral("Base/Copy/b.txt"), "base b");
        WriteTemplate(QStringLiteral("Base/Copy/c.txt"), "base c");
        WriteTemplate(QStringLiteral("Base/Copy/.hidden"), "base hidden");
        WriteTemplate(QStringLiteral("General/Copy/b.txt"), "general b");
        // A folder inside Copy, which must not reach the project.
        WriteTemplate(QStringLiteral("General/Copy/Sub/x.txt"), "not copied");
        WriteTemplate(QStringLiteral("Action/Copy/c.txt"), "action c");
        WriteTemplate(QStringLiteral("Action/Copy/d.txt"), "action d");
        WriteTemplate(QStringLiteral("Pro/Copy/a.txt"), "pro a");
        // Differs from Action's d.txt by letter case alone, which on a case-sensitive disk would
        // leave two files if the copy compared names exactly.
        WriteTemplate(QStringLiteral("Pro/Copy/D.TXT"), "pro d");
        WriteTemplate(QStringLiteral("Blank/Copy/blank.txt"), "blank");
        // Lies beside Copy, not in it: a resource of the tag, which the project receives under the
        // number 0 as 0.qdy.
        WriteTemplate(QStringLiteral("Base/Fire.qdy"), Resource(100600, 'f', "fire"));
        // Asked for after the base class has set up the temporary home, so that the projects land
        // there.
        projects_ = GetProjectsFolder();
    }
    void TearDown() override {
        // The globals are put back while the temporary home still stands, in the reverse order of
        // SetUp.
        Restore();
        test::TemporaryHome::TearDown();
    }
    static void Restore() {
        GenreGlobals::Reset();
        EditorStateGlobals::Reset();
        LoadGlobals::Reset();
        GameDataGlobals::ResetAll();
        SetEditorShareFolder(QString());
    }
        void WriteTemplate(const QString& name, const QByteArray& bytes) { test::WriteTestFile(share_.filePath(QStringLiteral("Template/") + name), bytes); }
    static QByteArray Read(const QString& path) { return test::ReadTestFile(path); }
    std::unique_ptr<frmNew> Make() {
        NewGameHooks hooks;
        hooks.closeProject = [this](const QString& action) {
            events_ << QStringLiteral("close ") + action;
            // Read at the time of the call, so a test can set the answer before or after making
            // the dialog. False stands for a user who cancels the close.
            return closeAnswer_;
        };
        // Stands in for the loader and copies the globals as they are at this moment, which shows
        // that the dialog had set the name, folder and genre before asking for the load.
        hooks.loadNewProject = [this] {
            events_ << QStringLiteral("load ") + GameName;
            openedFolder_ = GameFolder;
            openedGenre_ = GameSettings.GenreKey;
        };
        hooks.showProjectList = [this] { events_ << QStringLiteral("project list"); };
        auto dialog = std::make_unique<frmNew>(hooks);
        dialog->show();
        return dialog;
    }
    static void Pick(frmNew& dialog, int32_t item) {
        dialog.listGenre->setListIndex(item);
        // The tests signal the click themselves after setting the index, as a user's click on the
        // row would.
        emit dialog.listGenre->Click();
    }
    // Answers the next message box, noting its title and text.
    void AnswerBox() {
        test::OnModal<QMessageBox>([this](QMessageBox* box) {
            boxes_ << box->windowTitle() + QStringLiteral(": ") + box->text();
            box->accept();
        });
    }
    // Hidden entries are left out here, since the filter does not ask for them.
    QStringList Projects() const { return QDir(projects_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir share_;
    QString projects_;
    QStringList events_;
    QStringList boxes_;
    QString openedFolder_;
    QString openedGenre_;
    bool closeAnswer_ = true;
};

TEST_F(NewGame, TheTagsAreCopiedInOrderLaterFilesReplacingEarlierOnes) {
    auto dialog = Make();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Game"));
    EXPECT_EQ(dialog->txtboxName->text(), QStringLiteral("New Game"));
    EXPECT_EQ(dialog->listGenre->ListIndex(), 0);
    EXPECT_EQ(dialog->listGenre->ItemHeight(), 64);
    dialog->txtboxName->setText(QStringLiteral("Quest"));
    test::ModalGuard guard;
    dialog->buttonOK->click();
    // A successful creation asks nothing.
    EXPECT_EQ(guard.Shown(), 0);

    const QString folder = projects_ + QStringLiteral("/Quest");
    // The open project is closed before the new one is loaded.
    EXPECT_EQ(events_, QStringList({QStringLiteral("close closing"), QStringLiteral("load Quest")}));
    EXPECT_EQ(openedFolder_, folder);
    EXPECT_EQ(openedGenre_, QStringLiteral("RPG Pro"));
    // Base wrote "base a" first and Pro, the last tag, replaced it. General was the last to hold
    // b.txt and Action the last to hold c.txt.
    EXPECT_EQ(Read(folder + QStringLiteral("/a.txt")), "pro a");
    EXPECT_EQ(Read(folder + QStringLiteral("/b.txt")), "general b");
    EXPECT_EQ(Read(folder + QStringLiteral("/c.txt")), "action c");
    EXPECT_EQ(Read(folder + QStringLiteral("/d.txt")), "pro d") << "replaced whatever its letter case";
    EXPECT_EQ(Read(folder + QStringLiteral("/.hidden")), "base hidden");
    EXPECT_EQ(Read(folder + QStringLiteral("/0.qdy")), Resource(100600, 'f', "fire")) << "the genre's resources";
    // Listing hidden entries too proves that Sub was not copied and that D.TXT and d.txt became
    // one file.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral(".hidden"), QStringLiteral("0.qdy"), QStringLiteral("a.txt"),
                           QStringLiteral("b.txt"), QStringLiteral("c.txt"), QStringLiteral("d.txt")}));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(NewGame, RefusedNamesCreateNothing) {
    // The folder that "quest" must collide with, although the letter case differs.
    ASSERT_TRUE(QDir(projects_).mkdir(QStringLiteral("Quest")));
    struct Case {
        QString name;
        QString shown;
    };
    // The two names with a line break show which answer comes first: "Quest\n" is reported as an
    // existing game, while "Town\n", which matches no folder, is reported for its special
    // character. The last name holds a delete character (0x7F) in the middle.
    const Case cases[] = {
        {QStringLiteral("quest"), QStringLiteral("Error: The game already exsists.")},
        {QStringLiteral(""), QStringLiteral("Error: Something must be specified for the name of the game.")},
        {QStringLiteral("-rf"), QStringLiteral("Error: The game name cannot begin with \"-\".")},
        {QStringLiteral("Quest\n"), QStringLiteral("Error: The game already exsists.")},
        {QStringLiteral("Town\n"), QStringLiteral("Error: Invalid game name containing special characters.")},
        {QStringLiteral("To") + QChar(0x7F) + QStringLiteral("wn"),
         QStringLiteral("Error: Invalid game name containing special characters.")},
    };
    for (const Case& c : cases) {
        auto dialog = Make();
        dialog->txtboxName->setText(c.name);
        // Emptied so that the comparison below sees the box of this case alone.
        boxes_.clear();
        AnswerBox();
        dialog->buttonOK->click();
        EXPECT_EQ(boxes_, QStringList({c.shown})) << c.name.toStdString();
        EXPECT_TRUE(dialog->isVisible());
    }
    // No close was requested in the whole loop, so the name is checked before the open project is
    // touched.
    EXPECT_TRUE(events_.isEmpty()) << "the open project stays open";
    EXPECT_EQ(Projects(), QStringList({QStringLiteral("Quest")}));
}

TEST_F(NewGame, AMissingTemplateFolderIsReported) {
    QTemporaryDir empty;
    // Replaces the fixture's share folder with one that has no Template folder in it.
    SetEditorShareFolder(empty.path());
    auto dialog = Make();
    AnswerBox();
    dialog->buttonOK->click();
    EXPECT_EQ(boxes_, QStringList({QStringLiteral("Error: Project folder cannot be found.  You must re-install "
                                                  "Tessark in order to resolve this issue.")}));
    // The missing folder is noticed before the open project would be closed.
    EXPECT_TRUE(events_.isEmpty());
    EXPECT_TRUE(Projects().isEmpty());
}

TEST_F(NewGame, AFailedCopyLeavesNoProjectFolderAndNothingOpen) {
    auto dialog = Make();
    dialog->txtboxName->setText(QStringLiteral("Quest"));
    AnswerBox();
    {
        // The full disk lasts for the click and ends with the block, so the checks afterwards run
        // under normal conditions.
        const testing::FullDisk full(0);
        dialog->buttonOK->click();
    }
    // An assertion that ends the test, because the next line reads the first box.
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_[0].startsWith(QStringLiteral("Error: The new game could not be made.")))
        << boxes_[0].toStdString();
    EXPECT_EQ(events_, QStringList({QStringLiteral("close closing")})) << "closed, never opened";
    // The folder had to be made before files could be copied into it, so an empty list means that
    // it was removed again.
    EXPECT_TRUE(Projects().isEmpty());
    EXPECT_TRUE(GameFolder.isEmpty());
    EXPECT_TRUE(GameName.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(NewGame, CancellingTheCloseOfTheOpenProjectCreatesNothing) {
    closeAnswer_ = false;
    auto dialog = Make();
    dialog->txtboxName->setText(QStringLiteral("Quest"));
    dialog->buttonOK->click();
    EXPECT_EQ(events_, QStringList({QStringLiteral("close closing")}));
    EXPECT_TRUE(Projects().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(NewGame, TheBlankTemplateAsksUntilTheWarningIsSuppressed) {
    // Arms an answer for one warning: tick sets its "again" box, proceed chooses between OK and
    // Cancel. It must be armed anew before a click that is expected to ask.
    auto answer = [this](bool tick, bool proceed) {
        test::OnModal<frmWarning>([this, tick, proceed](frmWarning* warning) {
            boxes_ << warning->lblText->text();
            warning->chkAgain->setChecked(tick);
            (proceed ? warning->cmdOK : warning->cmdCancel)->click();
        });
    };
    const QString text = QStringLiteral(
        "The \"Blank Template\" is intended only for experienced users. It does NOT even have input triggers, "
        "menues, and character/vehicle actor templates.");
    {
        auto dialog = Make();
        // The blank genre is greyed without this tick, and OK would be disabled.
        dialog->checkAssetless->setChecked(true);
        Pick(*dialog, 2);
        dialog->txtboxName->setText(QStringLiteral("One"));
        // Cancelled without the tick: nothing is closed or made, and the next click has to ask
        // again.
        answer(false, false);
        dialog->buttonOK->click();
        EXPECT_EQ(boxes_, QStringList({text}));
        EXPECT_TRUE(events_.isEmpty());
        EXPECT_TRUE(Projects().isEmpty());

        // Ticked and accepted: the project is made, and the warning is suppressed from here on.
        answer(true, true);
        dialog->buttonOK->click();
        EXPECT_EQ(events_, QStringList({QStringLiteral("close closing"), QStringLiteral("load One")}));
        EXPECT_EQ(Read(projects_ + QStringLiteral("/One/blank.txt")), "blank");
        EXPECT_EQ(openedGenre_, QStringLiteral("Blank"));
    }
    // A second dialog shows that the suppression outlives the window in which it was ticked.
    events_.clear();
    auto dialog = Make();
    // The new dialog is given the tick again, as the blank genre needs it whether or not the
    // warning is suppressed.
    dialog->checkAssetless->setChecked(true);
    Pick(*dialog, 2);
    dialog->txtboxName->setText(QStringLiteral("Two"));
    test::ModalGuard guard;
    dialog->buttonOK->click();
    EXPECT_EQ(guard.Shown(), 0);
    EXPECT_EQ(events_, QStringList({QStringLiteral("close closing"), QStringLiteral("load Two")}));
}

TEST_F(NewGame, GenresWithoutResourcesNeedTheCheckBox) {
    auto dialog = Make();
    struct Case {
        int32_t item;
        bool enabledUnticked;
    };
    // Row 0 is the genre added with false, rows 1 and 2 those added with true.
    const Case cases[] = {{0, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        // The previous round ended with the box ticked, so it is cleared before the unticked state
        // is checked.
        dialog->checkAssetless->setChecked(false);
        Pick(*dialog, c.item);
        EXPECT_EQ(dialog->buttonOK->isEnabled(), c.enabledUnticked) << c.item;
        EXPECT_EQ(dialog->ItemGreyed(c.item), !c.enabledUnticked) << c.item;
        dialog->checkAssetless->setChecked(true);
        EXPECT_TRUE(dialog->buttonOK->isEnabled()) << c.item;
        EXPECT_FALSE(dialog->ItemGreyed(c.item)) << c.item;
    }
}

TEST_F(NewGame, GreyedRowsDrawTheirPictureWithLessContrast) {
    auto dialog = Make();
    dialog->resize(500, 400);
    ASSERT_FALSE(Genres[1].picture.value<QImage>().isNull()) << "the genre pictures are the program's own";
    auto rows = [&dialog] {
        // Rows are 64 pixels high, so the first picture starts at y = 0 and the second at y = 64.
        const QImage surface = dialog->listGenre->picControls->grab().toImage();
        // The picture squares of the first two rows.
        return std::pair(surface.copy(0, 0, 64, 64), surface.copy(0, 64, 64, 64));
    };
    // Unticked, row 0 is drawn normally and row 1 greyed; ticked, both are normal. Row 0 must
    // therefore stay the same in the two pictures, and row 1 must change.
    dialog->checkAssetless->setChecked(false);
    const auto [normalUnticked, greyed] = rows();
    dialog->checkAssetless->setChecked(true);
    const auto [normalTicked, plain] = rows();
    EXPECT_EQ(normalUnticked, normalTicked);
    EXPECT_NE(greyed, plain);
}

TEST_F(NewGame, CancelReturnsToTheProjectListOnlyWhenItCameFromThere) {
    // Opened from the project list, cancelling brings the list back; opened from the File menu, it
    // reports nothing.
    for (const bool fromFileMenu : {false, true}) {
        events_.clear();
        auto dialog = Make();
        dialog->FromFileMenu = fromFileMenu;
        dialog->buttonCancel->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(events_, fromFileMenu ? QStringList() : QStringList({QStringLiteral("project list")}));
    }
    EXPECT_TRUE(Projects().isEmpty());
}

TEST(NewGameContrast, LowersContrastAroundMiddleGreyKeepingAlpha) {
    QImage picture(3, 1, QImage::Format_ARGB32);
    // Values at both ends and in the middle: 0 becomes 128 - 32 = 96, 255 becomes 128 + 31.75,
    // rounded to 160, and 128 stays. In the second pixel 200, 40 and 100 become 146, 106 and 121.
    picture.setPixel(0, 0, qRgba(0, 255, 128, 255));
    picture.setPixel(1, 0, qRgba(200, 40, 100, 77));
    picture.setPixel(2, 0, qRgba(10, 20, 30, 0));
    const QImage result = AdjustContrast(picture, -75);
    // 128 + (v - 128) / 4, rounded.
    EXPECT_EQ(result.pixel(0, 0), qRgba(96, 160, 128, 255));
    EXPECT_EQ(result.pixel(1, 0), qRgba(146, 106, 121, 77));
    // For a fully transparent pixel the alpha alone is checked, as its colour cannot be seen.
    EXPECT_EQ(QColor::fromRgba(result.pixel(2, 0)).alpha(), 0);
    // An amount of 0 leaves the pixel as it was.
    EXPECT_EQ(AdjustContrast(picture, 0).pixel(1, 0), picture.pixel(1, 0));
}

}  // namespace
}  // namespace tk
