// The items panel driven offscreen over a project of three statistics, two
// bodies with a shirt that fits both, two sounds and two effects: adding
// and naming an item, the boxes' validation, the frames the gate values
// enable, the usage bits, the script editor, removing and saving with the
// files read back, and the export as a package holding each sound once.

#include "editor/resources/frm_mini_items.h"

#include "editor_resources/item_fixture.h"
#include "editor_resources/scripted_action_windows.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include "editor/resources/item_sections.h"
#include "editor/resources/module/item_settings.h"
#include "editor/shell/controls/uc_time.h"
#include "engine/base/settings.h"
#include "engine/formats/item_file.h"
#include "engine/formats/resource_package.h"
#include "engine/formats/sound_file.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

using item_fixture::ReadFileBytes;

// Each test gets a filled project and a fresh temporary game folder, and drives the panel through
// its public widgets. Results are read from the widgets, from the shared Items list and from the
// files on disk. The windows the panel would open are replaced by services, so a test decides
// beforehand how the script editor answers and afterwards reads what it was asked. The panel is a
// local of each test and so dies before the fixture, which its service callbacks point into.
class FrmMiniItemsTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        item_fixture::FillProject();
        ASSERT_TRUE(game_.isValid());
        // Saves go to this folder, so a test can count its files and find nothing there but what
        // it wrote.
        GameFolder = game_.path();
    }

    // Builds the panel with services that capture this fixture, so the panel must not outlive it.
    // The script service edits the script in place and returns whether the edit was accepted.
    std::unique_ptr<frmMiniItems> MakePanel() {
        frmMiniItems::Services services;
        services.windows = std::make_unique<test::ScriptedActionWindows>();
        services.editScript = [this](EventScript& script, int32_t kind, int32_t event) {
            // The request is recorded before the answer is chosen, so a refused edit still shows
            // which kind and event were asked for.
            scriptKind_ = kind;
            scriptEvent_ = event;
            if (!acceptScript_) return false;
            script.ConditionPrefix = QStringLiteral("edited");
            return true;
        };
        services.releaseScriptResources = [this] { ++released_; };
        auto panel = std::make_unique<frmMiniItems>(std::move(services));
        panel->resize(900, 700);
        return panel;
    }
    // Types the text and leaves the box, as the user would.
    static void Type(QLineEdit* box, const QString& text) {
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    static void Leave(QWidget* control) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(control, &out);
    }
    // Picks an entry by its stored data instead of its row. Qt emits activated only for a user's
    // choice, not for setCurrentIndex, so the signal is emitted by hand. A failed assertion
    // returns from this helper only and the calling test runs on.
    static void Choose(QComboBox* list, int32_t data) {
        const int position = list->findData(data);
        ASSERT_GE(position, 0) << data;
        list->setCurrentIndex(position);
        emit list->activated(position);
    }

    QTemporaryDir game_;
    bool acceptScript_ = true;
    // Both start at -1, a value that no request in these tests passes, so an editor that was never
    // opened can be told from one opened for event 0.
    int32_t scriptKind_ = -1;
    int32_t scriptEvent_ = -1;
    int32_t released_ = 0;
};

TEST_F(FrmMiniItemsTest, AddingTheFirstItemShowsTheControlsAndTheNameFollows) {
    auto panel = MakePanel();
    // The panel is not shown here, so isVisible would be false for every child. isVisibleTo asks
    // whether the child would appear if the panel were.
    EXPECT_FALSE(panel->frameGeneral->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->tabsSection->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    EXPECT_FALSE(panel->buttonExport->isEnabled());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Items and Magic"));

    panel->buttonAdd->click();
    ASSERT_EQ(Items.size(), 1u);
    EXPECT_TRUE(panel->frameGeneral->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->buttonRemove->isEnabled());
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(Items[0].Changed);
    EXPECT_EQ(panel->txtboxName->text(), QStringLiteral("Item"));
    EXPECT_EQ(panel->txtboxPrice->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(panel->listEvents->currentItem()->text(), QStringLiteral("Source / Used"));
    EXPECT_EQ(panel->listAmmo->currentText(), QStringLiteral("(Self)"));
    // The slider works in percent of the stored fraction: 75 on the slider is 0.75 in the item, so
    // a new item starts at full accuracy.
    EXPECT_EQ(panel->sliderWeaponAccuracy->value(), 100);

    panel->txtboxTitle->setText(QStringLiteral("Sword"));
    EXPECT_EQ(Items[0].DisplayName, QStringLiteral("Sword"));
    // While the item has not been saved, its Name is kept equal to the title typed. The saving
    // test below shows where this ends.
    EXPECT_EQ(Items[0].Name, QStringLiteral("Sword"));
    EXPECT_EQ(panel->listItems->item(0)->text(), QStringLiteral("Sword"));
    panel->txtboxDescription->setPlainText(QStringLiteral("Sharp."));
    EXPECT_EQ(Items[0].Description, QStringLiteral("Sharp."));
}

TEST_F(FrmMiniItemsTest, BoxesStoreTheirClampedValuesOnLeaving) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    // The reference stays good because no item is added or removed after this point.
    Item& item = Items[0];
    Type(panel->txtboxPrice, QStringLiteral("5"));
    // Prices are stored in ten-thousandths: 5 becomes 5 * 10000 = 50000 and is shown again as
    // $5.00.
    EXPECT_EQ(item.Price, 50000);
    EXPECT_EQ(panel->txtboxPrice->text(), QStringLiteral("$5.00"));
    Type(panel->txtboxPrice, QStringLiteral("10000000"));
    // 10000000 would be 100000000000 in stored units, so it is cut to the highest price,
    // 99999999900, which is $9,999,999.99. The value does not fit in 32 bits, hence the LL.
    EXPECT_EQ(item.Price, 99999999900LL);
    Type(panel->txtboxWeight, QStringLiteral("12345678"));
    EXPECT_EQ(item.Weight, 9999999);
    EXPECT_EQ(panel->txtboxWeight->text(), QStringLiteral("9999999"));
    // An empty weight box counts as zero. Text that is no number is treated differently, as the
    // slash depth below shows.
    Type(panel->txtboxWeight, QString());
    EXPECT_EQ(item.Weight, 0);
    Type(panel->txtboxWeaponBulletRange, QStringLiteral("0"));
    // The range has a lower bound of 1, so a typed 0 is raised to it.
    EXPECT_EQ(item.ProjectileRange, 1);
    Type(panel->txtboxWeaponBulletVerticalVelocity, QStringLiteral("-3"));
    EXPECT_EQ(item.VerticalSpeed, 0.0f);
    Type(panel->txtboxWeaponSlashDepth, QStringLiteral("12"));
    // Text that is not a number leaves the stored 12 alone, and the box goes back to showing it.
    Type(panel->txtboxWeaponSlashDepth, QStringLiteral("abc"));
    EXPECT_EQ(item.SlashDistance, 12);
    EXPECT_EQ(panel->txtboxWeaponSlashDepth->text(), QStringLiteral("12"));
    panel->sliderWeaponAccuracy->setValue(75);
    // 0.75 has an exact binary form, so comparing floats for equality holds here.
    EXPECT_EQ(item.Accuracy, 0.75f);
    panel->listBulletBounce->setCurrentIndex(2);
    Leave(panel->listBulletBounce);
    EXPECT_EQ(item.ProjectileReaction, 2);
}

// The gates react to the text changing, so the boxes are set here without being left. A number
// typed into a gate box reaches the item at once, and the frames that depend on it follow.
TEST_F(FrmMiniItemsTest, GateValuesEnableTheirFramesWhileTyping) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    EXPECT_FALSE(panel->frameImpact->isEnabled());
    EXPECT_FALSE(panel->frameWeaponBullet->isEnabled());
    panel->txtboxWeaponBulletCount->setText(QStringLiteral("3"));
    EXPECT_EQ(Items[0].ProjectileCount, 3);
    EXPECT_TRUE(panel->frameImpact->isEnabled());
    EXPECT_TRUE(panel->frameWeaponBullet->isEnabled());
    // An emptied count box is stored as 0, which closes the gate just as a typed 0 would.
    panel->txtboxWeaponBulletCount->clear();
    EXPECT_EQ(Items[0].ProjectileCount, 0);
    EXPECT_FALSE(panel->frameImpact->isEnabled());

    EXPECT_TRUE(panel->frameAmmo->isEnabled());
    // The clip size is put straight into the item to show that closing the ammunition gate only
    // disables the frame: the value behind it survives.
    Items[0].ClipSize = 6;
    panel->txtboxWeaponBulletAmmo->setText(QStringLiteral("0"));
    EXPECT_FALSE(panel->frameAmmo->isEnabled());
    EXPECT_EQ(Items[0].ClipSize, 6);

    // Leaving a gate box does not mark the panel unsaved again.
    panel->SetDirty(false);
    Leave(panel->txtboxWeaponBulletAmmo);
    EXPECT_FALSE(panel->Dirty());

    panel->optionType[1]->click();
    EXPECT_EQ(Items[0].Type, 1);
    EXPECT_FALSE(panel->frameInventory->isEnabled());
    panel->optionType[0]->click();
    EXPECT_TRUE(panel->frameInventory->isEnabled());

    EXPECT_FALSE(panel->gridStats->picHold->isEnabled());
    EquipmentArea area;
    area.Name = area.Title = QStringLiteral("Hand");
    EquipmentAreas.push_back(area);
    panel->listItems->setCurrentRow(0);
    // Row 0 is already current, so setCurrentRow emits nothing. The signal is sent by hand to make
    // the panel load the item again, so that the equipment list offers the area just added.
    emit panel->listItems->currentRowChanged(0);
    Choose(panel->listEquipment, 0);
    EXPECT_EQ(Items[0].EquipmentArea.Index, 0);
    EXPECT_TRUE(panel->gridStats->picHold->isEnabled());

    panel->gridTargetStats->checkCommonStatistics[0]->click();
    EXPECT_EQ(Items[0].TargetStatsMode, 0);
    EXPECT_FALSE(panel->gridTargetStats->picHold->isEnabled());
    panel->gridTargetStats->checkCommonStatistics[1]->click();
    // The position of a button is not the mode it stores: button 0 stores 0, while button 1 stores
    // 2. Only the second opens the grid.
    EXPECT_EQ(Items[0].TargetStatsMode, 2);
    EXPECT_TRUE(panel->gridTargetStats->picHold->isEnabled());
}

TEST_F(FrmMiniItemsTest, UsageIsRebuiltFromTheBoxesAndThePartyBoxFollowsTheTargets) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    // Box n stands for the bit 1 << n. A new item has boxes 1, 2, 3 and 6 ticked: 2 + 4 + 8 + 64 =
    // 78.
    EXPECT_EQ(Items[0].Usage, 78);
    panel->checkUsage[5]->click();
    EXPECT_EQ(Items[0].Usage, 78 + 32);
    panel->checkUsage[3]->click();
    // Unticking box 3 disables box 5 because neither box 3 nor box 4 is ticked any more, yet the
    // bit 32 stays in the usage: 78 + 32 - 8 = 102. Ticking box 4 enables box 5 again.
    EXPECT_EQ(Items[0].Usage, 78 + 32 - 8);
    EXPECT_FALSE(panel->checkUsage[5]->isEnabled());
    panel->checkUsage[4]->click();
    EXPECT_TRUE(panel->checkUsage[5]->isEnabled());
    panel->checkUsage[0]->click();
    EXPECT_EQ(Items[0].Usage, 1 + 2 + 4 + 16 + 32 + 64);
}

TEST_F(FrmMiniItemsTest, ListsStoreTheChosenReferenceWithItsIdentifier) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    panel->buttonAdd->click();
    // Taken after both items are added, since growing the list could move its elements and leave
    // an earlier reference dangling.
    Item& item = Items[1];
    panel->listBulletImpactTexture->setCurrentIndex(panel->listBulletImpactTexture->findData(1));
    // Here the choice is stored by leaving the list, not by the activated signal that Choose
    // sends.
    Leave(panel->listBulletImpactTexture);
    EXPECT_EQ(item.ResultEffect.Index, 1);
    EXPECT_EQ(item.ResultEffect.Id, Effects[1].Id);
    panel->listBulletImpactTexture->setCurrentIndex(panel->listBulletImpactTexture->findData(-1));
    Leave(panel->listBulletImpactTexture);
    EXPECT_EQ(item.ResultEffect.Index, -1);
    // Choosing the entry with data -1 clears the index only. The identifier of the effect chosen
    // before stays in the item.
    EXPECT_EQ(item.ResultEffect.Id, Effects[1].Id);

    panel->listAmmo->setCurrentIndex(panel->listAmmo->findData(0));
    Leave(panel->listAmmo);
    EXPECT_EQ(item.AmmunitionItem.Index, 0);
    EXPECT_EQ(item.AmmunitionItem.Id, Items[0].Id);
    panel->listAmmo->setCurrentIndex(panel->listAmmo->findData(-1));
    Leave(panel->listAmmo);
    EXPECT_EQ(item.AmmunitionItem.Index, -1);
}

TEST_F(FrmMiniItemsTest, RemovingTheOnlyItemHidesTheControlsAndTheSaveDeletesItsFile) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    test::SaveQuietly(*panel);
    // An item's file is named after its position in the list. Without this check, a save that
    // wrote nothing would also pass the test for deletion at the end.
    ASSERT_TRUE(QFile::exists(game_.filePath(QStringLiteral("0.qit"))));
    // The answer has to be arranged before the click, because the question is modal and the click
    // does not return until it is closed.
    test::AnswerQuestion(QMessageBox::Ok);
    panel->buttonRemove->click();
    EXPECT_TRUE(Items.empty());
    EXPECT_FALSE(panel->frameGeneral->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    EXPECT_TRUE(panel->Dirty());
    test::SaveQuietly(*panel);
    EXPECT_FALSE(QFile::exists(game_.filePath(QStringLiteral("0.qit"))));
}

TEST_F(FrmMiniItemsTest, TheScriptEditorStoresOnlyWhenAccepted) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    panel->SetDirty(false);
    acceptScript_ = false;
    panel->listEvents->setCurrentRow(2);
    panel->buttonScript->click();
    EXPECT_EQ(scriptKind_, 5);
    EXPECT_EQ(scriptEvent_, 2);
    // The resources are released once although the edit was refused, so the release does not
    // depend on the answer.
    EXPECT_EQ(released_, 1);
    EXPECT_TRUE(Items[0].EventScripts[2].ConditionPrefix.isEmpty());
    EXPECT_FALSE(panel->Dirty());
    acceptScript_ = true;
    panel->buttonScript->click();
    EXPECT_EQ(Items[0].EventScripts[2].ConditionPrefix, QStringLiteral("edited"));
    // The selected row picks the script: with row 2 chosen, the script of event 1 stays empty.
    EXPECT_TRUE(Items[0].EventScripts[1].ConditionPrefix.isEmpty());
    EXPECT_TRUE(panel->Dirty());
}

TEST_F(FrmMiniItemsTest, RemovingAndSavingRewriteTheMovedItemsAndDeleteTheLastFile) {
    auto panel = MakePanel();
    for (QChar letter : QStringLiteral("ABCDE")) {
        panel->buttonAdd->click();
        panel->txtboxTitle->setText(letter);
    }
    test::SaveQuietly(*panel);
    EXPECT_FALSE(panel->Dirty());
    EXPECT_EQ(QDir(game_.path()).entryList(QDir::Files).size(), 5);

    // Row 2 is C. The first removal is cancelled and changes nothing. The second takes C out, D
    // and E move up by one, and the selection stays on row 2, which is now D.
    panel->listItems->setCurrentRow(2);
    test::AnswerQuestion(QMessageBox::Cancel);
    panel->buttonRemove->click();
    EXPECT_EQ(Items.size(), 5u);
    test::AnswerQuestion(QMessageBox::Ok);
    panel->buttonRemove->click();
    ASSERT_EQ(Items.size(), 4u);
    EXPECT_EQ(panel->listItems->currentRow(), 2);
    EXPECT_EQ(panel->txtboxTitle->text(), QStringLiteral("D"));
    EXPECT_TRUE(panel->Dirty());

    // A value typed but not left is stored by the save.
    panel->show();
    QApplication::setActiveWindow(panel.get());
    panel->txtboxWeight->setFocus();
    // The save can only pick up the typed weight if the box really has the focus, so this is
    // checked first. Showing and activating the window is what makes setFocus take effect.
    ASSERT_EQ(QApplication::focusWidget(), panel->txtboxWeight);
    panel->txtboxWeight->setText(QStringLiteral("7"));
    test::SaveQuietly(*panel);
    EXPECT_EQ(Items[2].Weight, 7);
    // The files must follow the new positions: 2.qit now holds D instead of C, 3.qit holds E, and
    // 4.qit is gone.
    EXPECT_EQ(QDir(game_.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"0.qit", "1.qit", "2.qit", "3.qit"}));
    const Item read = ReadItemRecord(ReadFileBytes(game_.filePath(QStringLiteral("2.qit"))));
    EXPECT_EQ(read.DisplayName, QStringLiteral("D"));
    // A saved item's scripting ID no longer follows its display name.
    panel->txtboxTitle->setText(QStringLiteral("Dagger"));
    EXPECT_EQ(Items[2].Name, QStringLiteral("D"));
}

TEST_F(FrmMiniItemsTest, AFailedSaveIsShownAndKeepsTheItemMarked) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    GameFolder = UnwritableFolder();
    QString title;
    test::AnswerQuestion(QMessageBox::Ok, &title);
    panel->Save();
    // The title is filled in when the box is answered, so a title that is not empty shows that the
    // failure was reported.
    EXPECT_FALSE(title.isEmpty());
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(Items[0].Changed);
}

TEST_F(FrmMiniItemsTest, ExportWritesEachSoundOnceAfterTheItem) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    panel->txtboxTitle->setText(QStringLiteral("Horn"));
    Choose(panel->listEmptySound, 1);
    // Both lists take the same sound, so a package that wrote one entry for each reference would
    // hold three entries instead of two.
    Choose(panel->listReloadSound, 1);
    EXPECT_EQ(Items[0].EmptySound.Id, Sounds[1].Id);
    const QString path = game_.filePath(QStringLiteral("horn"));
    // The handler is set before the click, which blocks in the dialog. The path is given without a
    // suffix, and the file is later read with .qrs added, so choosing the first filter has to
    // supply it. QFileDialog makes accept protected, hence the call through QDialog, which still
    // reaches the override.
    test::OnModal<QFileDialog>([path](QFileDialog* dialog) {
        dialog->selectNameFilter(dialog->nameFilters().at(0));
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    panel->buttonExport->click();

    const ResourcePackage package = ReadResourcePackage(ReadFileBytes(path + QStringLiteral(".qrs")));
    ASSERT_EQ(package.Entries.size(), 2u);
    // An entry's name is only the file extension. The order counts: the item comes first, then the
    // sounds it refers to.
    EXPECT_EQ(package.Entries[0].Name, QStringLiteral(".qit"));
    EXPECT_EQ(package.Entries[0].Data, BuildItemFile(Items[0]));
    EXPECT_EQ(package.Entries[1].Name, QStringLiteral(".qso"));
    EXPECT_EQ(package.Entries[1].Data, BuildSoundFile(Sounds[1]));
}

}  // namespace
}  // namespace tk
