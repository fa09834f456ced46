// The "Include" dialog and the export of a sprite as a resource package:
// the accessories a body offers, the ticked ones packed after it, Cancel
// writing nothing, other sprites packed alone without a question, and a
// failed save shown.

#include "editor/resources/frm_sprite_include.h"

#include "editor_test_support.h"
#include "engine/base/user_folders.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "support/sprite_export_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tk {
namespace {

using test::FileBytes;

// Reads the rows from top to bottom, so comparing the result with an expected list checks the
// order of the entries as well as their wording.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

// Each comparison adds 0 or 1, so an empty list gives 0.
int CheckedCount(const QListWidget* list) {
    int checked = 0;
    for (int row = 0; row < list->count(); ++row) checked += list->item(row)->checkState() == Qt::Checked;
    return checked;
}

// The export sets: the hat and the shirt fit body 0, the shirt also body 1.
class SpriteInclude : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        test::BuildSpriteExportSets({1, 0}, {1, 1});
    }
    void TearDown() override {
        ResetAll();
        test::TemporaryHome::TearDown();
    }
    // The sprite sets are globals that outlive the fixture object. Some tests add sets or clear
    // FittingBodies, and without this reset those changes would reach the tests that run later.
    static void ResetAll() {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }
    // The expected bytes come from the same builder functions the editor code provides. The tests
    // therefore pin which records are packed and in which order, not the package format itself.
    static Bytes PackageOf(const std::vector<SpriteRecordRef>& records) {
        return BuildResourcePackage(SpriteExportEntries(records));
    }
    // Adds no extension. Tests pass a bare name such as "knight" to the export and then look for
    // "knight.qrs", which checks that the export appends the extension.
    QString Path(const char* name) const { return Home() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(SpriteInclude, BodyPackageHoldsTheTickedAccessoriesAndNoStagingFile) {
    QStringList texts;
    // Starts at -1, a value CheckedCount cannot return, so an action that never ran is told apart
    // from a list without ticks.
    int checkedAtStart = -1;
    // The action is registered before the export because the export call does not return until the
    // dialog has been answered. The locals captured by reference are filled by the time it does.
    test::OnModal<frmSpriteInclude>([&](frmSpriteInclude* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Include"));
        texts = Texts(dialog->listClothing);
        checkedAtStart = CheckedCount(dialog->listClothing);
        // QListWidget::item gives null for a row that is not there. With the count check a short
        // list shows up as a failed comparison below instead of a crash here.
        if (dialog->listClothing->count() > 1) dialog->listClothing->item(1)->setCheckState(Qt::Checked);
        dialog->buttonOK->click();
    });
    EXPECT_TRUE(ExportSpriteAsPackage(nullptr, Path("knight"), 0, 0));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Hats: Cap"), QStringLiteral("Shirts: Tunic")}));
    EXPECT_EQ(checkedAtStart, 0);
    // Row 1 is the shirt, category 8 index 0. The hat, category 4, was left unticked and so is
    // missing from the expected records.
    EXPECT_EQ(FileBytes(Path("knight.qrs")), PackageOf({{0, 0}, {8, 0}}));
    // The package is built in memory: nothing is staged in the user folder.
    EXPECT_FALSE(QFile::exists(GetUserFolder() + QStringLiteral("/TEMP.DAT")));
    EXPECT_TRUE(QDir(GetUserFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(SpriteInclude, CheckAllAndUncheckAllDecideWhatIsPacked) {
    struct Case {
        int32_t body;
        int button;  // 1 Check All, 0 Uncheck All
        std::vector<SpriteRecordRef> records;
    };
    // With every box ticked, body 0 takes the hat and the shirt, while body 1 takes the shirt
    // alone because the hat does not fit it. All three rounds write the same body.qrs, so each one
    // also has to replace the package of the round before.
    for (const Case& c : {Case{0, 1, {{0, 0}, {4, 0}, {8, 0}}}, Case{0, 0, {{0, 0}}}, Case{1, 1, {{0, 1}, {8, 0}}}}) {
        test::OnModal<frmSpriteInclude>([&](frmSpriteInclude* dialog) {
            // One tick is set by hand first, so that Uncheck All has something to clear. Without
            // it the second case would pass even if the button did nothing.
            dialog->listClothing->item(0)->setCheckState(Qt::Checked);
            dialog->buttonCheck[size_t(c.button)]->click();
            dialog->buttonOK->click();
        });
        EXPECT_TRUE(ExportSpriteAsPackage(nullptr, Path("body.qrs"), 0, c.body));
        EXPECT_EQ(FileBytes(Path("body.qrs")), PackageOf(c.records)) << c.body << " " << c.button;
    }
}

TEST_F(SpriteInclude, EntryDataIsCategoryTimes65536PlusIndexAndTheTickedOnesArePacked) {
    // The three sets get indices 0, 1 and 2 in category 11. The scarf fits only body 0, so for
    // body 1 the list skips index 1 and the buckle stands in row 2 of the list with index 2 of its
    // category.
    test::AddSpriteSet(11, "Cape", {0, 1});
    test::AddSpriteSet(11, "Scarf", {1, 0});
    test::AddSpriteSet(11, "Belt buckle", {0, 1});
    QStringList texts;
    std::vector<int32_t> itemData;
    QStringList captions;
    test::OnModal<frmSpriteInclude>([&](frmSpriteInclude* dialog) {
        texts = Texts(dialog->listClothing);
        for (int row = 0; row < dialog->listClothing->count(); ++row)
            itemData.push_back(dialog->listClothing->item(row)->data(Qt::UserRole).toInt());
        captions << dialog->findChild<QLabel*>(QStringLiteral("txtInfo"))->text() << dialog->buttonCheck[1]->text()
                 << dialog->buttonCheck[0]->text();
        // Tick the buckle and the shirt, out of list order.
        dialog->listClothing->item(2)->setCheckState(Qt::Checked);
        dialog->listClothing->item(0)->setCheckState(Qt::Checked);
        dialog->buttonOK->click();
    });
    EXPECT_TRUE(ExportSpriteAsPackage(nullptr, Path("ogre"), 0, 1));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Shirts: Tunic"), QStringLiteral("Accessories: Cape"),
                                  QStringLiteral("Accessories: Belt buckle")}));
    // The factor leaves the lower 16 bits for the index. The buckle's value is 11 * 65536 + 2 =
    // 720898; dividing by 65536 gives category 11 with remainder 2.
    EXPECT_EQ(itemData, (std::vector<int32_t>{8 * 65536, 11 * 65536, 11 * 65536 + 2}));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Connected accessories to include:"), QStringLiteral("Check All"),
                                     QStringLiteral("Uncheck All")}));
    // The body first, then the ticked entries in list order.
    EXPECT_EQ(FileBytes(Path("ogre.qrs")), PackageOf({{0, 1}, {8, 0}, {11, 2}}));
}

TEST_F(SpriteInclude, BodyWithoutAccessoriesOffersAnEmptyListAndPacksItselfOnOk) {
    // A zero for both bodies means that the set fits neither, so the hat and the shirt drop out of
    // every body's list.
    for (SpriteSet& set : SpriteSets[4]) set.FittingBodies = {0, 0};
    for (SpriteSet& set : SpriteSets[8]) set.FittingBodies = {0, 0};
    int shown = -1;
    test::OnModal<frmSpriteInclude>([&](frmSpriteInclude* dialog) {
        shown = dialog->listClothing->count();
        dialog->buttonOK->click();
    });
    EXPECT_TRUE(ExportSpriteAsPackage(nullptr, Path("ogre"), 0, 1));
    // Had the dialog been skipped for want of accessories, the value would still be -1. An empty
    // list is offered all the same, and OK is still needed.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(FileBytes(Path("ogre.qrs")), PackageOf({{0, 1}}));
}

TEST_F(SpriteInclude, CancelledIncludeWritesNothing) {
    // The old file carries the name the export would write to for "knight", so any write made
    // despite the cancel would change its three bytes.
    QFile old(Path("knight.qrs"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    test::OnModal<frmSpriteInclude>([](frmSpriteInclude* dialog) {
        // A tick is set before leaving, to show that the choice has no effect unless OK is
        // pressed.
        dialog->listClothing->item(0)->setCheckState(Qt::Checked);
        dialog->buttonCancel->click();
    });
    EXPECT_FALSE(ExportSpriteAsPackage(nullptr, Path("knight"), 0, 0));
    EXPECT_EQ(FileBytes(Path("knight.qrs")), (Bytes{'o', 'l', 'd'}));
    // The close box answers as Cancel does.
    test::OnModal<frmSpriteInclude>([](frmSpriteInclude* dialog) {
        dialog->listClothing->item(0)->setCheckState(Qt::Checked);
        dialog->close();
    });
    EXPECT_FALSE(ExportSpriteAsPackage(nullptr, Path("knight"), 0, 0));
    EXPECT_EQ(FileBytes(Path("knight.qrs")), (Bytes{'o', 'l', 'd'}));
    // An empty path also counts as not exported. No dialog action is registered for this call.
    EXPECT_FALSE(ExportSpriteAsPackage(nullptr, QString(), 0, 0));
}

TEST_F(SpriteInclude, OtherSpritesArePackedAloneWithoutAQuestion) {
    // Created before the exports so that it counts every modal window they might open.
    test::ModalGuard guard;
    // The extension is recognised whatever its case: the file stays "cap.QRS" and does not become
    // "cap.QRS.qrs". The next call covers a name without one.
    EXPECT_TRUE(ExportSpriteAsPackage(nullptr, Path("cap.QRS"), 4, 0));
    EXPECT_TRUE(ExportSpriteAsPackage(nullptr, Path("tunic"), 8, 0));
    EXPECT_EQ(guard.Shown(), 0);
    EXPECT_EQ(FileBytes(Path("cap.QRS")), PackageOf({{4, 0}}));
    EXPECT_EQ(FileBytes(Path("tunic.qrs")), PackageOf({{8, 0}}));
}

TEST_F(SpriteInclude, FailedSaveIsShown) {
    // The path already ends in .qrs, so the text in the message can be compared with it unchanged.
    const QString path = UnwritableFolder() + QStringLiteral("/cap.qrs");
    QString shown;
    test::NoteMessageBox(shown);
    EXPECT_FALSE(ExportSpriteAsPackage(nullptr, path, 4, 0));
    EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
    // A failed save must not leave a partial file behind.
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace tk
