// The actor dialog's behaviour, reward, statistics and equipment pages,
// hosted in a bare dialog as the actor dialog hosts them: filled from the
// CurrentObject actor, clicked and typed into, against what the actor holds.

#include "actor_pages_fixture.h"

#include "editor/dialogs/movement_rules.h"
#include "editor/dialogs/windows/frm_auto_movement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Drives the two pages as a user would, with clicks, typed text and list choices, and compares the
// result with the actor that A() returns. A test first sets up A(), because Open() builds the
// host, works out what the actor inherits and fills the pages in one go. Only then may it call
// Behaviour() or Rewards(), which dereference the host. Modal boxes are answered by handlers
// registered through test::OnModal before the click that opens them. The project lists and the
// edited actor are globals, so SetUp rebuilds them for each test.
class ActorPagesTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        test::ResetObjectDialogGroups();
        test::FillActorPagesProject();
        CurrentObject.actor = Actor{};
    }
    void TearDown() override {
        // The host goes first, so that no page outlives the project data it was filled from.
        host_.reset();
        test::ResetObjectDialogGroups();
        TemporaryHome::TearDown();
    }
    // The pages filled from the CurrentObject actor, shown.
    test::ActorPagesHost& Open() {
        // The host's constructor works out the inherited view, so a TemplateIndex set after this
        // point would not reach the pages. A second call in the same test destroys the earlier
        // host, and references into its pages dangle from then on.
        host_ = std::make_unique<test::ActorPagesHost>();
        host_->Fill();
        host_->dialog.resize(1400, 700);
        // Shown and given a round of events so that the layouts settle. The pixel positions
        // checked by some tests and the mouse points computed by DoubleClick depend on real
        // geometry.
        host_->dialog.show();
        QCoreApplication::processEvents();
        return *host_;
    }
    ActorBehaviourPage& Behaviour() { return *host_->behaviourPage; }
    ActorRewardPages& Rewards() { return *host_->rewardPages; }
    static Actor& A() { return EditedActor(); }

    std::unique_ptr<test::ActorPagesHost> host_;
};

// Looks an entry up by its stored number, not its row: a resource index, -1 for none or -3 for the
// inherited value. The result is the row, or -1 when the list has no such entry.
int FindData(const QComboBox* list, int data) { return list->findData(data); }

// ---------------------------------------------------------------- behaviour

TEST_F(ActorPagesTest, FramesAreNamedChildrenOfTheirPages) {
    // findChild searches at every depth, so comparing parentWidget is what proves that a frame
    // sits directly on its page. The host's nested layouts do not come between, since a layout is
    // not a widget.
    test::ActorPagesHost& host = Open();
    for (const char* name : {"frameAction", "frameTurret", "frameDriving", "frameTileBased", "frameBehaviourGeneral",
                             "frameRewards"})
        EXPECT_EQ(host.behaviour->findChild<QGroupBox*>(QLatin1String(name))->parentWidget(), host.behaviour) << name;
    for (const char* name : {"frameStatistics", "frameEquipment"})
        EXPECT_EQ(host.general->findChild<QGroupBox*>(QLatin1String(name))->parentWidget(), host.general) << name;
    const QSlider* speed = Behaviour().sliderSpeed;
    EXPECT_EQ(speed->minimum(), 0);
    EXPECT_EQ(speed->maximum(), 100);
    EXPECT_EQ(speed->pageStep(), 10);
    EXPECT_EQ(Behaviour().sliderMinVelocity->minimum(), -100);
    EXPECT_EQ(Behaviour().sliderAIWeaponInterval->minimum(), -5);
    EXPECT_EQ(Behaviour().sliderFOV->tickInterval(), 45);
}

TEST_F(ActorPagesTest, TheNewActorIsShownAsItIs) {
    Open();
    ActorBehaviourPage& page = Behaviour();
    EXPECT_EQ(page.sliderSpeed->value(), 20);
    // The slider counts degrees while the actor holds radians, as the 90 degree case in the slider
    // test shows.
    EXPECT_EQ(page.sliderFOV->value(), 45);
    EXPECT_EQ(page.sliderRange->value(), 360);
    EXPECT_EQ(page.sliderMinVelocity->value(), -15);
    EXPECT_EQ(page.txtboxRange->text(), "640");
    EXPECT_EQ(page.listTurnDirection->currentText(), "None");
    EXPECT_TRUE(page.checkType[0]->isChecked());
    EXPECT_TRUE(page.checkType[6]->isChecked());
    // Type 3 depends on water, and the new actor's 65 does not contain the water bit, 2.
    EXPECT_FALSE(page.checkType[3]->isEnabled());
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(page.checkExit[size_t(k)]->isChecked());
    EXPECT_FALSE(page.checkExit[4]->isChecked());
    EXPECT_EQ(page.listTeams->currentText(), "Monsters");
    EXPECT_EQ(page.listKeys->currentText(), "(None)");
    EXPECT_EQ(page.sliderAIWeaponInterval->value(), 0);
    // Filling the pages must leave the actor's bits alone. 65 is 1 + 64, the checked types 0 and
    // 6; 15 is 1 + 2 + 4 + 8, the first four exits.
    EXPECT_EQ(A().VehicleType, 65);
    EXPECT_EQ(A().Exits, 15);
    EXPECT_FLOAT_EQ(A().Speed, 0.2f);
}

TEST_F(ActorPagesTest, UncheckingWaterTakesSubmergeAndWhatNeedsIt) {
    // Water is 2; the other three bits are the kinds that fall with it. One click on water
    // therefore takes the value from 58 to 0, not to 56.
    A().VehicleType = 2 | 8 | 16 | 32;
    Open();
    ActorBehaviourPage& page = Behaviour();
    EXPECT_TRUE(page.checkType[KindSubmerge]->isChecked());
    EXPECT_TRUE(page.checkType[KindInstant]->isEnabled());
    page.checkType[KindWater]->click();
    // Each dependent kind must be both unchecked and disabled. Sustain has no flying bit to hold
    // it here, unlike in the next test.
    for (int kind : {KindSubmerge, KindInstant, KindSustain}) {
        EXPECT_FALSE(page.checkType[size_t(kind)]->isChecked()) << kind;
        EXPECT_FALSE(page.checkType[size_t(kind)]->isEnabled()) << kind;
    }
    EXPECT_EQ(A().VehicleType, 0);
    EXPECT_FALSE(page.sliderRise->isEnabled());
}

TEST_F(ActorPagesTest, FlyingWithSustainRisesButDoesNotFall) {
    // Flying is 4 and sustain 32. Sustain is available without water because the actor flies, and
    // while it is checked the fall slider has no use. Unchecking it leaves 4 and gives the fall
    // slider back.
    A().VehicleType = 4 | 32;
    Open();
    ActorBehaviourPage& page = Behaviour();
    EXPECT_TRUE(page.sliderRise->isEnabled());
    EXPECT_TRUE(page.labelRise->isEnabled());
    EXPECT_FALSE(page.sliderFall->isEnabled());
    EXPECT_FALSE(page.labelFall->isEnabled());
    page.checkType[KindSustain]->click();
    EXPECT_TRUE(page.sliderFall->isEnabled());
    EXPECT_EQ(A().VehicleType, 4);
}

TEST_F(ActorPagesTest, SlidersStoreTheirNumbersTheGuardedOnesOnlyOnceFilled) {
    // These values lie between slider steps on purpose: a handler that stores during filling gives
    // itself away by rounding them.
    A().Speed = 0.123f;
    A().TurnSpeed = 0.00123f;
    A().RiseSpeed = 0.256f;
    A().WeaponInterval = 0.9f;
    Open();
    ActorBehaviourPage& page = Behaviour();
    // The speed slider stores what it shows as soon as the filling moves it.
    EXPECT_EQ(page.sliderSpeed->value(), 12);
    // 0.123 is shown as 12 and comes back as 12 / 100. The turn and rise sliders below also show
    // rounded numbers, yet the actor keeps its exact values, because their handlers heed the
    // loading flag that Fill() sets.
    EXPECT_FLOAT_EQ(A().Speed, 0.12f);
    EXPECT_EQ(page.sliderTurn->value(), 12);
    EXPECT_FLOAT_EQ(A().TurnSpeed, 0.00123f);
    EXPECT_EQ(page.sliderRise->value(), 26);
    EXPECT_FLOAT_EQ(A().RiseSpeed, 0.256f);
    // An odd weapon factor stays until the slider moves.
    EXPECT_EQ(page.sliderAIWeaponInterval->value(), 0);
    EXPECT_FLOAT_EQ(A().WeaponInterval, 0.9f);
    // The slider has to leave 0 first. It already stands there, so setValue(0) at this point would
    // emit no change and 0.9 would stay.
    page.sliderAIWeaponInterval->setValue(2);
    EXPECT_FLOAT_EQ(A().WeaponInterval, 0.76f);
    page.sliderAIWeaponInterval->setValue(0);
    EXPECT_FLOAT_EQ(A().WeaponInterval, 1.0f);
    // The scales differ: turning is stored in ten-thousandths (50 gives 0.005), reversing in
    // hundredths (-40 gives -0.4) and acceleration in hundred-thousandths (7 gives 0.00007).
    page.sliderTurn->setValue(50);
    EXPECT_FLOAT_EQ(A().TurnSpeed, 0.005f);
    page.sliderMinVelocity->setValue(-40);
    EXPECT_FLOAT_EQ(A().ReverseSpeed, -0.4f);
    page.sliderAcceleration->setValue(7);
    EXPECT_FLOAT_EQ(A().Acceleration, 0.00007f);
    page.sliderFOV->setValue(90);
    EXPECT_NEAR(A().FieldOfView, 1.5707964f, 1e-6);
}

TEST_F(ActorPagesTest, GasAndVisualDistanceAreLimited) {
    Open();
    ActorBehaviourPage& page = Behaviour();
    struct Case {
        const char* gas;
        float stored;
        const char* range;
        int32_t distance;
    };
    // The order of the rows matters. "abc" is no number and leaves the gas of the row before,
    // 9999999, in place, while an empty box gives 0. Gas keeps its fraction, but the distance
    // drops it, so 1234.5 becomes 1234.
    const Case cases[] = {{"50", 50, "20000000", 16777215}, {"", 0, "", 0}, {"99999999", 9999999, "-5", 0},
                          {"abc", 9999999, "abc", 0}, {"12.5", 12.5f, "1234.5", 1234}};
    for (const Case& c : cases) {
        test::Type(page.txtboxGas, QString::fromLatin1(c.gas));
        EXPECT_FLOAT_EQ(A().MaxGas, c.stored) << c.gas;
        // One box sets both the tank's limit and its present filling.
        EXPECT_FLOAT_EQ(A().Gas, c.stored) << c.gas;
        test::Type(page.txtboxRange, QString::fromLatin1(c.range));
        EXPECT_EQ(A().VisualDistance, c.distance) << c.range;
        // The box is rewritten with the stored number, so an empty entry turns into "0" and
        // 20000000 into 16777215.
        EXPECT_EQ(page.txtboxRange->text(), QString::number(c.distance));
    }
}

TEST_F(ActorPagesTest, TemplateEntriesForEveryActorOfATemplateEvenAnUnresolvedOne) {
    struct Case {
        int32_t templateIndex;
        bool entries;
    };
    // -1 means no template, while -2 stands for a template that could not be resolved. The
    // inherited entries must appear for -2 too, or the actor's own -3 would have no entry to
    // select.
    for (const Case c : {Case{-1, false}, Case{-2, true}, Case{test::TemplateGuard, true}}) {
        // Starts each case from the defaults, since the pages of the case before edited this same
        // actor.
        A() = Actor{};
        A().TemplateIndex = c.templateIndex;
        Open();
        ActorBehaviourPage& page = Behaviour();
        for (QComboBox* list : {page.listActionIconsAlive, page.listActionIconsDead, page.listInterfaces})
            EXPECT_EQ(FindData(list, -3) >= 0, c.entries) << list->objectName().toStdString() << c.templateIndex;
        // Keys and teams offer no inherited entry, whether or not the actor has a template.
        for (QComboBox* list : {page.listKeys, page.listTeams}) EXPECT_EQ(FindData(list, -3), -1);
        if (c.entries) {
            // The actor's own -3 selects the inherited icon, named after it.
            EXPECT_EQ(page.listActionIconsAlive->currentData().toInt(), -3);
            EXPECT_EQ(page.listActionIconsAlive->currentText(),
                      c.templateIndex == test::TemplateGuard ? "(Loot)" : "(Template)");
        }
    }
}

TEST_F(ActorPagesTest, ListsStoreTheChosenResourceButNotWhileLoading) {
    // Starts on the first team, so that storing the second is a visible change.
    A().TeamIndex = 0;
    Open();
    ActorBehaviourPage& page = Behaviour();
    // The same choice is made twice, and the loading flag is the only difference between the two
    // outcomes.
    host_->state.loading = true;
    test::Choose(page.listTeams, FindData(page.listTeams, 1));
    EXPECT_EQ(A().TeamIndex, 0);
    host_->state.loading = false;
    test::Choose(page.listTeams, FindData(page.listTeams, 1));
    EXPECT_EQ(A().TeamIndex, 1);
    // The index and the id are stored together. The fixture gives the chosen resources a nonzero
    // id, so a handler that stored only the index would fail here.
    EXPECT_EQ(A().TeamId, Teams[1].Id);
    test::Choose(page.listActionIconsDead, FindData(page.listActionIconsDead, 1));
    EXPECT_EQ(A().DeadActionIconIndex, 1);
    EXPECT_EQ(A().DeadActionIconId, Effects[1].Id);
    test::Choose(page.listKeys, FindData(page.listKeys, test::ItemSword));
    EXPECT_EQ(A().KeyItemIndex, test::ItemSword);
    EXPECT_EQ(A().KeyItemId, Items[test::ItemSword].Id);
    test::Choose(page.listInterfaces, FindData(page.listInterfaces, 1));
    EXPECT_EQ(A().Interface.Kind, 1);
    // An interface is stored by its file name, "shop", not by the "Shop" shown in the list.
    // Choosing none must clear the name along with the kind.
    EXPECT_EQ(A().Interface.Name, "shop");
    test::Choose(page.listInterfaces, FindData(page.listInterfaces, -1));
    EXPECT_EQ(A().Interface.Kind, -1);
    EXPECT_EQ(A().Interface.Name, "");
    // Choose takes the row here, and the stored number differs from it: row 2 is stored as 1.
    test::Choose(page.listTurnDirection, 2);
    EXPECT_EQ(A().Turning, 1);
    page.checkExit[4]->click();
    // The fifth exit adds 16 to the default 15.
    EXPECT_EQ(A().Exits, 31);
    page.checkAuto->click();
    EXPECT_EQ(A().AutomaticControl, 1);
    page.checkCursorObstruct->click();
    EXPECT_EQ(A().CursorIgnoreObstructions, 1);
}

TEST_F(ActorPagesTest, GenericAiPutsTheAutoMovementAsideKeepingItsValue) {
    A().AutoMoveStyle = 1 + 2 + 32768;
    Open();
    ActorBehaviourPage& page = Behaviour();
    EXPECT_EQ(page.buttonAutoMovementStyle->text(), EditAutoMovement(1 + 2 + 32768));
    // Without the first AI flag the actor moves by its automatic style, so that button is enabled
    // and the finer AI settings are not. The click below swaps the two groups.
    EXPECT_TRUE(page.buttonAutoMovementStyle->isEnabled());
    EXPECT_FALSE(page.sliderAIWeaponInterval->isEnabled());
    EXPECT_FALSE(page.checkAI[1]->isEnabled());
    page.checkAI[0]->click();
    EXPECT_FALSE(page.buttonAutoMovementStyle->isEnabled());
    EXPECT_FALSE(page.labelAutoMovement->isEnabled());
    EXPECT_TRUE(page.sliderAIWeaponInterval->isEnabled());
    EXPECT_TRUE(page.checkAI[1]->isEnabled());
    EXPECT_EQ(A().AIFlags, 1);
    // The style is only put aside: its number must survive so that it applies again once the flag
    // is cleared.
    EXPECT_EQ(A().AutoMoveStyle, 1 + 2 + 32768);
    page.checkAI[1]->click();
    page.checkAI[0]->click();
    // Not unchecked while disabled.
    EXPECT_TRUE(page.checkAI[1]->isChecked());
    // The flags went from 1 to 3 and, with the first one cleared, to 2. The second flag still
    // counts although its box is now disabled.
    EXPECT_EQ(A().AIFlags, 2);
}

TEST_F(ActorPagesTest, TheAutoMovementButtonEditsThroughItsDialog) {
    A().AutoMoveStyle = 2;
    Open();
    // Registered before the click, because the click does not return until the modal form has
    // closed. The form starts with 2, and its first flag adds 1.
    test::OnModal<FrmCharAutoMovement>([](FrmCharAutoMovement* form) {
        form->chkFlag[0]->click();
        form->close();
    });
    Behaviour().buttonAutoMovementStyle->click();
    EXPECT_EQ(A().AutoMoveStyle, 3);
    EXPECT_EQ(Behaviour().buttonAutoMovementStyle->text(), MovementText);
    // Guards the comparison above, which two empty texts would also pass.
    EXPECT_FALSE(MovementText.isEmpty());
}

// ---------------------------------------------------------------- rewards

QStringList Rows(const QTreeWidget* list) {
    // Joins the four columns: name, count, chance and a last one holding the item's index, or -3
    // for an inherited row. "Sword|1|100|2" is thus one sword at 100 percent, item 2.
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = list->topLevelItem(r);
        rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2) +
                    QLatin1Char('|') + item->text(3);
    }
    return rows;
}

QStringList Available(const QListWidget* list) {
    QStringList texts;
    for (int r = 0; r < list->count(); ++r) texts << list->item(r)->text();
    return texts;
}

void SelectRow(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }

void SelectAvailable(QListWidget* list, const QString& text) {
    // An unknown text gives a null item, which clears the current row instead of picking another.
    list->setCurrentItem(list->findItems(text, Qt::MatchExactly).value(0));
}

TEST_F(ActorPagesTest, AnActorOfATemplateShowsWhatItInheritsBesideItsOwn) {
    A().TemplateIndex = test::TemplateGuard;
    A().Experience = 7;
    // The entry lists the chance before the count, the row the other way round: 60, 3 here is
    // shown as "Potion|3|60|0".
    A().Inventory = {InventoryEntry{test::ItemPotion, Items[test::ItemPotion].Id, 60, 3, 0}};
    Open();
    ActorRewardPages& pages = Rewards();
    EXPECT_EQ(Rows(pages.listSelected), (QStringList{"(Arrow)|20|80|-3", "Potion|3|60|0"}));
    EXPECT_NE(pages.listSelected->topLevelItem(0)->foreground(0).color(),
              pages.listSelected->topLevelItem(1)->foreground(0).color());
    EXPECT_EQ(pages.txtboxEXP->text(), "7");
    EXPECT_EQ(pages.txtboxTemplateReward[0]->text(), "50");
    EXPECT_FALSE(pages.txtboxTemplateReward[0]->isHidden());
    // Inheritance reaches through the guard to the soldier, whose 25000 is shown as $2.50, at
    // 10000 units to the dollar.
    EXPECT_EQ(pages.txtboxTemplateReward[1]->text(), "$2.50");
    // The templates set only experience and money, so the third amount has nothing to show.
    EXPECT_TRUE(pages.txtboxTemplateReward[2]->isHidden());
    ASSERT_NE(pages.txtboxTemplateStat[2], nullptr);
    EXPECT_EQ(pages.txtboxTemplateStat[2]->text(), "4");
}

TEST_F(ActorPagesTest, AnActorWithoutATemplateShowsNothingInherited) {
    Open();
    ActorRewardPages& pages = Rewards();
    for (QLineEdit* box : pages.txtboxTemplateReward) EXPECT_TRUE(box->isHidden());
    // The inherited statistic boxes are not even created without a template, whereas the reward
    // boxes exist and are hidden. Code that walks this list must expect null.
    for (QLineEdit* box : pages.txtboxTemplateStat) EXPECT_EQ(box, nullptr);
    EXPECT_EQ(pages.listSelected->topLevelItemCount(), 0);
    for (QComboBox* list : pages.listEquipment) EXPECT_EQ(FindData(list, -3), -1);
    // Magic is never offered.
    EXPECT_EQ(Available(pages.listAll), (QStringList{"Potion", "Sword", "Bow", "Arrow", "Helmet"}));
}

TEST_F(ActorPagesTest, AddRemoveAndClearMoveItemsBetweenTheLists) {
    A().TemplateIndex = test::TemplateGuard;
    Open();
    ActorRewardPages& pages = Rewards();
    SelectAvailable(pages.listAll, "Sword");
    pages.buttonRight->click();
    SelectAvailable(pages.listAll, "Potion");
    pages.buttonRight->click();
    // A new row starts with a count of 1 and a chance of 100. Inheriting arrows does not take them
    // off the available list; only the actor's own items leave it.
    EXPECT_EQ(Rows(pages.listSelected), (QStringList{"(Arrow)|20|80|-3", "Sword|1|100|2", "Potion|1|100|0"}));
    EXPECT_EQ(Available(pages.listAll), (QStringList{"Bow", "Arrow", "Helmet"}));
    // Three rows but two entries: the inherited row is not written into the actor, so row 1
    // belongs to entry 0.
    ASSERT_EQ(A().Inventory.size(), 2u);
    EXPECT_EQ(A().Inventory[0].ItemIndex, test::ItemSword);
    EXPECT_EQ(A().Inventory[0].ItemId, Items[test::ItemSword].Id);
    EXPECT_EQ(A().Inventory[1].Count, 1);
    EXPECT_EQ(A().Inventory[1].DropChance, 100);

    // The greyed row of the template stays.
    QString message, title;
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text(), title = box->windowTitle();
        box->accept();
    });
    SelectRow(pages.listSelected, 0);
    pages.buttonLeft->click();
    EXPECT_EQ(message, "You cannot remove reward items stored in a parent actor template.");
    EXPECT_EQ(title, "Template Error");
    EXPECT_EQ(pages.listSelected->topLevelItemCount(), 3);

    SelectRow(pages.listSelected, 1);
    pages.buttonLeft->click();
    EXPECT_EQ(Rows(pages.listSelected), (QStringList{"(Arrow)|20|80|-3", "Potion|1|100|0"}));
    // A removed item returns to the end of the available list, not to its old place.
    EXPECT_EQ(Available(pages.listAll).back(), "Sword");
    ASSERT_EQ(A().Inventory.size(), 1u);
    EXPECT_EQ(A().Inventory[0].ItemIndex, test::ItemPotion);

    pages.listAll->setCurrentItem(pages.listAll->findItems("Bow", Qt::MatchExactly).value(0));
    // Emits the signal directly, so no mouse position is needed; a double-click adds the item just
    // as the button does.
    Q_EMIT pages.listAll->itemDoubleClicked(pages.listAll->currentItem());
    EXPECT_EQ(pages.listSelected->topLevelItemCount(), 3);
    pages.buttonLeftAll->click();
    EXPECT_EQ(Rows(pages.listSelected), QStringList{"(Arrow)|20|80|-3"});
    EXPECT_TRUE(A().Inventory.empty());
    // All items except the magic one are available again.
    EXPECT_EQ(pages.listAll->count(), 5);
}

TEST_F(ActorPagesTest, LoadedAmmunitionFollowsItsRowAfterARemoval) {
    // Loaded ammunition has no column of its own. Removing the potion moves the bow from entry 1
    // to entry 0, and its 12 must move along instead of staying with the old position.
    A().Inventory = {InventoryEntry{test::ItemPotion, Items[test::ItemPotion].Id, 100, 2, 0},
                     InventoryEntry{test::ItemBow, Items[test::ItemBow].Id, 90, 1, 12}};
    Open();
    ActorRewardPages& pages = Rewards();
    SelectRow(pages.listSelected, 0);
    pages.buttonLeft->click();
    ASSERT_EQ(A().Inventory.size(), 1u);
    EXPECT_EQ(A().Inventory[0].ItemIndex, test::ItemBow);
    EXPECT_EQ(A().Inventory[0].LoadedAmmo, 12);
    EXPECT_EQ(A().Inventory[0].DropChance, 90);
}

// Sends real mouse events, because the column under the pointer decides what a double-click does:
// ask for the count, ask for the chance or remove the row. The list must be open and laid out
// before DoubleClick is called.
class RewardEditTest : public ActorPagesTest {
protected:
    // A double-click at the middle of the row in the column.
    void DoubleClick(int row, int column) {
        QTreeWidget* list = Rewards().listSelected;
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        const QHeaderView* header = list->header();
        // Takes x from the header's section, which allows for sideways scrolling, and y from the
        // row's rectangle.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, rect.center().y());
        // Item views receive their mouse events on the viewport, and the point is in its
        // coordinates.
        test::SendMouse(list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    }
};

TEST_F(RewardEditTest, ACountOutOfRangeIsAskedAgainAndAFractionTaken) {
    A().Inventory = {InventoryEntry{test::ItemPotion, Items[test::ItemPotion].Id, 40, 3, 0}};
    Open();
    QStringList seen;
    // Three boxes follow one another, so each handler registers the next one before accepting its
    // own. The 0 lies below the range, which brings up the error and then the question again.
    test::OnModal<QInputDialog>([&seen](QInputDialog* box) {
        seen << box->objectName() << box->windowTitle() << box->labelText() << box->textValue();
        test::OnModal<QMessageBox>([&seen](QMessageBox* message) {
            seen << message->windowTitle() << message->text();
            test::OnModal<QInputDialog>([](QInputDialog* again) {
                again->setTextValue(QStringLiteral("12.5"));
                again->accept();
            });
            message->accept();
        });
        box->setTextValue(QStringLiteral("0"));
        box->accept();
    });
    DoubleClick(0, 1);
    EXPECT_EQ(seen, (QStringList{"InputBox", "Potions", "How many Potions does this actor have?", "3", "Error",
                                 "Range must be between 1 and 9999."}));
    // The row keeps the typed 12.5, while the actor's whole-number count drops the fraction.
    EXPECT_EQ(Rows(Rewards().listSelected), QStringList{"Potion|12.5|40|0"});
    ASSERT_EQ(A().Inventory.size(), 1u);
    EXPECT_EQ(A().Inventory[0].Count, 12);
}

TEST_F(RewardEditTest, TheChanceColumnAsksForTheChanceAndCancelChangesNothing) {
    A().Inventory = {InventoryEntry{test::ItemPotion, Items[test::ItemPotion].Id, 40, 3, 0}};
    Open();
    QString prompt;
    test::OnModal<QInputDialog>([&prompt](QInputDialog* box) {
        prompt = box->labelText();
        box->reject();
    });
    DoubleClick(0, 2);
    EXPECT_EQ(prompt, "What is the probability of getting Potions for this actor?");
    EXPECT_EQ(A().Inventory[0].DropChance, 40);
    // A handler is registered afresh for the second question, as the first was used up by the
    // cancelled one.
    test::OnModal<QInputDialog>([](QInputDialog* box) {
        box->setTextValue(QStringLiteral("75"));
        box->accept();
    });
    DoubleClick(0, 2);
    EXPECT_EQ(A().Inventory[0].DropChance, 75);
    // Left of the count the row goes.
    DoubleClick(0, 0);
    EXPECT_TRUE(A().Inventory.empty());
}

TEST_F(RewardEditTest, ATemplateRowIsNotEdited) {
    A().TemplateIndex = test::TemplateGuard;
    Open();
    QString message;
    // Waits for a message instead of an input box: an inherited row is refused before any number
    // is asked for.
    test::OnModal<QMessageBox>([&message](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    DoubleClick(0, 1);
    EXPECT_EQ(message, "You cannot change information about reward items stored in a parent actor template.");
    EXPECT_EQ(Rows(Rewards().listSelected), QStringList{"(Arrow)|20|80|-3"});
}

TEST_F(ActorPagesTest, AmountsAreLimitedIntoTheActor) {
    Open();
    ActorRewardPages& pages = Rewards();
    test::Type(pages.txtboxPoints, QStringLiteral("20000000"));
    EXPECT_EQ(A().Points, 9999999);
    EXPECT_EQ(pages.txtboxPoints->text(), "9999999");
    test::Type(pages.txtboxEXP, QStringLiteral("-3"));
    EXPECT_EQ(A().Experience, 0);
    test::Type(pages.txtboxCash, QStringLiteral("12.5"));
    // 12.5 dollars at 10000 units each; the box is then rewritten in the money format. An empty
    // box below counts as 0.
    EXPECT_EQ(A().Money, 125000);
    EXPECT_EQ(pages.txtboxCash->text(), "$12.50");
    test::Type(pages.txtboxCash, QStringLiteral(""));
    EXPECT_EQ(A().Money, 0);
}

// ---------------------------------------------------------------- statistics and equipment

TEST_F(ActorPagesTest, StatisticsRowsAre20PixelsApartAndScrollWhenTheyDoNotFit) {
    // Must happen before Open(), which creates the rows. The fixture's first three statistics
    // stay, including the one with a relationship.
    Statistics.resize(13);
    for (size_t s = 3; s < Statistics.size(); ++s) Statistics[s].Title = QStringLiteral("Stat %1").arg(s);
    A().StatisticValues.assign(13, StatisticValue{});
    A().StatisticValues[12] = {77, 70};
    Open();
    ActorRewardPages& pages = Rewards();
    EXPECT_EQ(pages.txtboxStat[1], nullptr) << "a statistic with a relationship has no row";
    EXPECT_EQ(pages.txtboxStat[0]->y(), 0);
    EXPECT_EQ(pages.txtStat[0]->y(), 4);
    EXPECT_EQ(pages.txtStat[0]->text(), "Health:");
    EXPECT_EQ(pages.txtboxStat[2]->y(), 20);
    // Positions count visible rows, not statistics. Statistic 1 has no row, so statistic 12 stands
    // on row 11, at 220, and the twelve rows are 240 high.
    EXPECT_EQ(pages.txtboxStat[12]->y(), 11 * 20);
    EXPECT_EQ(pages.txtboxStat[12]->text(), "77");
    EXPECT_EQ(pages.picStats->height(), 12 * 20);

    pages.picHoldStats->setFixedHeight(100);
    // The new height has to take effect before UpdateScrollBars() measures it.
    QCoreApplication::processEvents();
    pages.UpdateScrollBars();
    EXPECT_TRUE(pages.scrollStats->isEnabled());
    // 240 of content less 100 visible leaves 140 to scroll, and one page is the visible height.
    EXPECT_EQ(pages.scrollStats->maximum(), 140);
    EXPECT_EQ(pages.scrollStats->pageStep(), 100);
    pages.scrollStats->setValue(60);
    EXPECT_EQ(pages.picStats->y(), -60);
    pages.picHoldStats->setFixedHeight(300);
    QCoreApplication::processEvents();
    pages.UpdateScrollBars();
    EXPECT_FALSE(pages.scrollStats->isEnabled());
    // Once everything fits, the content must return to the top. If it kept its offset of -60, the
    // first rows would be out of reach behind a disabled bar.
    EXPECT_EQ(pages.picStats->y(), 0);

    test::Type(pages.txtboxStat[2], QStringLiteral("12345678"));
    EXPECT_EQ(A().StatisticValues[2].Maximum, 9999999);
    // The one box sets both the maximum and the current value, each limited to 9999999.
    EXPECT_EQ(A().StatisticValues[2].Current, 9999999);
}

QStringList Entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

TEST_F(ActorPagesTest, EquipmentListsOfferTheAreasItemsAndTheTemplates) {
    A().TemplateIndex = test::TemplateGuard;
    A().Equipment.resize(2);
    // A helmet belongs to the other area. The hand's list must still offer it, after its own sword
    // and bow, or the actor's present item could not be shown.
    A().Equipment[0].ItemIndex = test::ItemHelmet;
    A().Equipment[1].ItemIndex = -3;
    Open();
    ActorRewardPages& pages = Rewards();
    ASSERT_EQ(pages.listEquipment.size(), 2u);
    EXPECT_EQ(pages.txtEquipment[1]->text(), "Head:");
    EXPECT_EQ(pages.listEquipment[1]->y(), 22);
    EXPECT_EQ(pages.txtEquipment[1]->y(), 27);
    EXPECT_EQ(Entries(pages.listEquipment[0]), (QStringList{"(None)", "(Template)", "Sword", "Bow", "Helmet"}));
    EXPECT_EQ(pages.listEquipment[0]->currentText(), "Helmet");
    // The guard's slots are -3 and pass the question on to the soldier, whose helmet names the
    // inherited entry. The soldier has nothing in hand, so the first list falls back to
    // "(Template)".
    EXPECT_EQ(Entries(pages.listEquipment[1]), (QStringList{"(None)", "(Helmet)", "Helmet"}));
    EXPECT_EQ(pages.listEquipment[1]->currentIndex(), 1);

    test::Choose(pages.listEquipment[0], 2);
    EXPECT_EQ(A().Equipment[0].ItemIndex, test::ItemSword);
    EXPECT_EQ(A().Equipment[0].ItemId, Items[test::ItemSword].Id);
    // While loading, choosing "(None)" must not reach the actor, so the sword stays.
    host_->state.loading = true;
    test::Choose(pages.listEquipment[0], 0);
    EXPECT_EQ(A().Equipment[0].ItemIndex, test::ItemSword);
}

}  // namespace
}  // namespace tk
