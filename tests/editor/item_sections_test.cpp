// The items panel's "Graphic/Audio" tab, its statistic grids and the sound
// lists' preview, driven offscreen over a project of three statistics (one
// related), two bodies, two sounds and two effects.

#include "editor/resources/item_sections.h"

#include "editor/dialogs/windows/frm_speaker.h"
#include "editor/project/colors.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor_resources/scripted_action_windows.h"
#include "editor_test_support.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "widget_driving.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

// Identifiers differ in their first byte. The fixed last byte keeps even Id(0) different from an
// identifier that was never set.
UniqueId Id(uint8_t first) {
    UniqueId id{};
    id.bytes[0] = first;
    id.bytes[15] = 0xAB;
    return id;
}

// The flags in fits follow the order of the bodies in SpriteSets[0]: {0, 1} fits the second body
// and not the first. The bodies themselves pass an empty list.
SpriteSet Sprite(const char* name, uint8_t id, std::vector<uint8_t> fits) {
    SpriteSet sprite;
    sprite.Name = sprite.DisplayName = QString::fromLatin1(name);
    sprite.Id = Id(id);
    sprite.FittingBodies = std::move(fits);
    return sprite;
}

// A statistic with a relationship is derived from others, and the grids give it no row.
Statistic Stat(const char* title, const char* relationship = "") {
    Statistic statistic;
    statistic.Name = statistic.Title = QString::fromLatin1(title);
    statistic.Relationship = QString::fromLatin1(relationship);
    return statistic;
}

std::vector<QString> Texts(const QComboBox* list) {
    std::vector<QString> texts;
    for (int i = 0; i < list->count(); ++i) texts.push_back(list->itemText(i));
    return texts;
}

// As the user's click on the entry of that data.
void Pick(QComboBox* list, int32_t data) {
    // findData gives -1 for data that is not in the list. The assertion then leaves this helper,
    // while the calling test goes on with a recorded failure.
    const int position = list->findData(data);
    ASSERT_GE(position, 0) << data;
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so the signal is sent by hand.
    list->setCurrentIndex(position);
    emit list->activated(position);
}

// Builds the project anew for each test and replaces the preview's audio by functions that write
// to log_. A test can thus check which sound was loaded, played and freed, and in which order,
// without any audio device.
class ItemSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // The position in this list is the body's index, which also selects the entry of an item's
        // ClothingSprites.
        SpriteSets[0] = {Sprite("Human", 1, {}), Sprite("Orc", 2, {})};
        // Shirts: one for both bodies, one for the orc only.
        SpriteSets[8] = {Sprite("Tunic", 3, {1, 1}), Sprite("Mail", 4, {0, 1})};
        SpriteSets[4] = {Sprite("Cap", 5, {1, 1})};
        Sounds.resize(3);
        for (size_t i = 0; i < Sounds.size(); ++i) {
            Sounds[i].Name = Sounds[i].DisplayName = QStringLiteral("Sound%1").arg(i);
            Sounds[i].Id = Id(uint8_t(10 + i));
            // Each sound has a different length, so the size in the log names it: "load 2" is
            // Sound1.
            Sounds[i].Data = Bytes(i + 1, 7);
        }
        Sounds[2].Kind = SoundStream;  // not a sound effect
        Effects.resize(2);
        Effects[0].DisplayName = QStringLiteral("Spark");
        Effects[1].DisplayName = QStringLiteral("Smoke");
        Effects[1].Id = Id(21);
        Statistics = {Stat("HP"), Stat("Strength", "HP / 2"), Stat("Defence")};
        Items.resize(2);
        // One entry for each of the two bodies.
        Items[0].ClothingSprites.resize(2);
        Items[1].ClothingSprites.resize(2);
        Items[1].ClothingColors.fill(ColorToArgb(0x00FFFFFF, 255));
        SoundEnabled = true;
        SpeakerPreviewAudio = {
            [this](const Bytes& data) -> uint32_t {
                log_.push_back("load " + std::to_string(data.size()));
                // Handles count up from 1, so a test can tell from the number which load a later
                // play or free belongs to.
                return ++handles_;
            },
            [this](uint32_t sample) { log_.push_back("play " + std::to_string(sample)); },
            [this](uint32_t sample) { log_.push_back("stop " + std::to_string(sample)); },
            [this](uint32_t sample) { log_.push_back("free " + std::to_string(sample)); }};
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        GameDataGlobals::ResetAll();
        SpeakerPreviewGlobals::Reset();
        SessionGlobals::Reset();
        EditorOptionGlobals::Reset();
        GraphicActionGlobals::Reset();
    }
    // Empties the log as it returns it, so each check sees just the calls made since the last one.
    std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

    std::vector<std::string> log_;
    uint32_t handles_ = 0;
    test::ScriptedActionWindows windows_;
};

using Log = std::vector<std::string>;

// Holds the section under test and counts its edited signals, which is how the tests tell a stored
// change from mere display.
class GraphicsSection : public ItemSectionsTest {
protected:
    void SetUp() override {
        ItemSectionsTest::SetUp();
        section_ = std::make_unique<ItemGraphicsSection>(windows_);
        QObject::connect(section_.get(), &ItemGraphicsSection::edited, [this] { ++edits_; });
    }
    void TearDown() override {
        // The section goes first: its destructor may still free a preview through the audio
        // functions, and those write to the fixture's log.
        section_.reset();
        ItemSectionsTest::TearDown();
    }
    // The element is the number of the control, not of the sprite set: the shirt list is element 2
    // but offers SpriteSets[8], and the hat is element 7 with SpriteSets[4]. Sprites and colours
    // in the item are indexed by sprite set.
    QComboBox* Part(int32_t element) { return section_->listCharTexture[size_t(element)]; }
    QPushButton* ColorButton(int32_t element) { return section_->buttonCharColor[size_t(element)]; }

    std::unique_ptr<ItemGraphicsSection> section_;
    int edits_ = 0;
};

TEST_F(GraphicsSection, ShowingAnItemFillsTheListsAndStoresNothing) {
    Items[1].UseSound = {1, Id(11)};
    // An index of -2 marks a reference whose target was deleted. It adds a "(Deleted)" entry to
    // the list, which items without such a reference do not get.
    Items[1].TargetEffect = {-2, Id(99)};
    Items[1].PickUpSize = 40;
    Items[1].ClothingSprites[0].Sprites[8] = 0;
    const Item before = Items[1];
    section_->ShowItem(1);

    EXPECT_EQ(edits_, 0);
    EXPECT_EQ(Items[1].UseSound, before.UseSound);
    EXPECT_EQ(Items[1].ClothingSprites[0].Sprites, before.ClothingSprites[0].Sprites);
    EXPECT_EQ(section_->txtboxPickup->text(), QStringLiteral("40"));
    EXPECT_EQ(Texts(section_->listEquipmentBody), (std::vector<QString>{"Human", "Orc"}));
    EXPECT_TRUE(section_->listEquipmentBody->isEnabled());
    // Sound effects only, and the stored one chosen.
    EXPECT_EQ(Texts(section_->listUseSound), (std::vector<QString>{"(None)", "Sound0", "Sound1"}));
    EXPECT_EQ(section_->listUseSound->currentData().toInt(), 1);
    EXPECT_EQ(Texts(section_->listTargetEffect), (std::vector<QString>{"(Deleted)", "(None)", "Spark", "Smoke"}));
    EXPECT_EQ(section_->listTargetEffect->currentData().toInt(), -2);
    // The first body's shirts: the orc's mail does not fit the human.
    EXPECT_EQ(Texts(Part(2)), (std::vector<QString>{"(None)", "Tunic"}));
    // The entry's data is the index in the sprite set, so 0 is the tunic although "(None)" stands
    // above it.
    EXPECT_EQ(Part(2)->currentData().toInt(), 0);
    EXPECT_TRUE(ColorButton(2)->isEnabled());
    EXPECT_FALSE(ColorButton(7)->isEnabled()) << "no hat";
    EXPECT_EQ(ButtonColor(ColorButton(5)), 0xFFFFFF);
}

TEST_F(GraphicsSection, WithOneBodyTheBodyListIsDisabledAndShowsIt) {
    // With a single body there is nothing to choose, but its name is still shown.
    SpriteSets[0].resize(1);
    section_->ShowItem(0);
    EXPECT_EQ(Texts(section_->listEquipmentBody), (std::vector<QString>{"Human"}));
    EXPECT_EQ(section_->listEquipmentBody->currentIndex(), 0);
    EXPECT_FALSE(section_->listEquipmentBody->isEnabled());
}

TEST_F(GraphicsSection, AShirtForOneBodyAlsoSetsItsSleevesAndLeavesTheOtherBody) {
    // The first body gets known values, so that a write meant for the second one would show up
    // here.
    Items[0].ClothingSprites[0].Sprites.fill(-1);
    Items[0].ClothingSprites[0].Sprites[4] = -2;
    section_->ShowItem(0);
    EXPECT_TRUE(ColorButton(7)->isEnabled()) << "a deleted hat keeps its colour button";
    section_->listEquipmentBody->setCurrentIndex(1);
    emit section_->listEquipmentBody->activated(1);
    EXPECT_EQ(edits_, 0) << "choosing the body stores nothing";
    // The mail's flags are {0, 1}, so it appears now that the second body is chosen.
    EXPECT_EQ(Texts(Part(2)), (std::vector<QString>{"(None)", "Tunic", "Mail"}));
    EXPECT_FALSE(ColorButton(2)->isEnabled());

    // Data 1 is the mail. The choice goes to the shirt (8) and the sleeves (10) of the second
    // body, and both entries of the first body checked below stay as they were.
    Pick(Part(2), 1);
    EXPECT_EQ(edits_, 1);
    EXPECT_TRUE(ColorButton(2)->isEnabled());
    EXPECT_EQ(Items[0].ClothingSprites[1].Sprites[8], 1);
    EXPECT_EQ(Items[0].ClothingSprites[1].Sprites[10], 1);
    EXPECT_EQ(Items[0].ClothingSprites[0].Sprites[8], -1);
    EXPECT_EQ(Items[0].ClothingSprites[0].Sprites[4], -2);

    // Choosing none clears the sleeves together with the shirt.
    Pick(Part(2), -1);
    EXPECT_FALSE(ColorButton(2)->isEnabled());
    EXPECT_EQ(Items[0].ClothingSprites[1].Sprites[10], -1);
}

TEST_F(GraphicsSection, AChosenColourIsStoredOpaqueWithTheSleevesAndACancelOnlyRestores) {
    // The item needs a shirt, as the colour button is disabled without one.
    Items[1].ClothingSprites[0].Sprites[8] = 0;
    Items[1].ClothingColors[8] = Items[1].ClothingColors[10] = 0x20102030;
    Items[1].ClothingColors[3] = 0x7F405060;
    section_->ShowItem(1);
    // Has to be set up before the click, which does not return until the dialog is closed.
    test::OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x44, 0x55, 0x66));
        dialog->accept();
    });
    ColorButton(2)->click();
    EXPECT_EQ(edits_, 1);
    // The button's colour has red in its lowest byte while the item stores ARGB: 44 55 66 is
    // 0x665544 on the button and 0xFF445566 in the item.
    EXPECT_EQ(ButtonColor(ColorButton(2)), 0x665544);
    EXPECT_EQ(uint32_t(Items[1].ClothingColors[8]), 0xFF445566u);
    EXPECT_EQ(Items[1].ClothingColors[10], Items[1].ClothingColors[8]);
    EXPECT_EQ(uint32_t(Items[1].ClothingColors[3]), 0xFF405060u) << "every part is stored opaque";

    // A nearly transparent white on another part shows what a cancel does: the colour stays, its
    // alpha goes from 0x10 to 0xFF, and no edit is reported.
    Items[1].ClothingColors[6] = 0x10FFFFFF;
    test::OnModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    ColorButton(2)->click();
    EXPECT_EQ(edits_, 1) << "a cancelled dialog does not mark the item";
    EXPECT_EQ(uint32_t(Items[1].ClothingColors[8]), 0xFF445566u);
    EXPECT_EQ(uint32_t(Items[1].ClothingColors[6]), 0xFFFFFFFFu);
}

TEST_F(GraphicsSection, SoundsStoreTheirIdentifierAndPreviewWhileTheListHasTheFocus) {
    section_->ShowItem(0);
    EXPECT_TRUE(TakeLog().empty()) << "showing plays nothing";
    test::Focus(section_->listTargetSound, QEvent::FocusIn);
    EXPECT_TRUE(TakeLog().empty()) << "(None) plays nothing";
    Pick(section_->listTargetSound, 1);
    EXPECT_EQ(Items[0].TargetSound, (Reference{1, Id(11)}));
    EXPECT_EQ(edits_, 1);
    // Sound1 has two bytes and is the first load, so it gets handle 1.
    EXPECT_EQ(TakeLog(), (Log{"load 2", "play 1"}));
    Pick(section_->listTargetSound, 0);
    // The old sample is freed before the next is loaded, so the section holds one preview at a
    // time.
    EXPECT_EQ(TakeLog(), (Log{"free 1", "load 1", "play 2"}));
    test::Focus(section_->listTargetSound, QEvent::FocusOut);
    EXPECT_EQ(TakeLog(), (Log{"free 2"}));
    // The preview is already gone, so leaving again must not free the handle twice.
    test::Focus(section_->listTargetSound, QEvent::FocusOut);
    EXPECT_TRUE(TakeLog().empty());

    // None keeps the identifier that was stored.
    Pick(section_->listTargetSound, -1);
    // Just the index becomes -1; Id(10) is left from Sound0, picked before.
    EXPECT_EQ(Items[0].TargetSound, (Reference{-1, Id(10)}));
    TakeLog();

    // Without the editor's audio the choice is stored and nothing plays.
    SoundEnabled = false;
    Pick(section_->listUseSound, 1);
    EXPECT_EQ(Items[0].UseSound, (Reference{1, Id(11)}));
    EXPECT_TRUE(TakeLog().empty());

    SoundEnabled = true;
    test::Focus(section_->listUseSound, QEvent::FocusIn);
    // Entering a list previews the sound already chosen in it. The handle is 3 because the choice
    // made with audio off loaded nothing.
    EXPECT_EQ(TakeLog(), (Log{"load 2", "play 3"}));
    section_.reset();
    EXPECT_EQ(TakeLog(), (Log{"free 3"})) << "the panel going frees the preview";
}

TEST_F(GraphicsSection, EffectsPickUpSizeAndLightingStoreOnLeavingAndClicking) {
    section_->ShowItem(0);
    // Only the index is set, without activated, so the value can reach the item by the loss of
    // focus alone.
    section_->listUseEffect->setCurrentIndex(section_->listUseEffect->findData(1));
    test::Focus(section_->listUseEffect, QEvent::FocusOut);
    EXPECT_EQ(Items[0].UseEffect, (Reference{1, Id(21)}));
    EXPECT_EQ(edits_, 1);
    test::Focus(section_->listUseEffect, QEvent::FocusOut);
    EXPECT_EQ(edits_, 2) << "leaving again marks the item again";

    // 500 is above the limit: 128 is stored and written back into the box, so the text and the
    // item agree.
    section_->txtboxPickup->setText(QStringLiteral("500"));
    test::Focus(section_->txtboxPickup, QEvent::FocusOut);
    EXPECT_EQ(Items[0].PickUpSize, 128);
    EXPECT_EQ(section_->txtboxPickup->text(), QStringLiteral("128"));
    EXPECT_EQ(edits_, 3);

    // The starting value is read rather than assumed; the click has to flip it between 0 and 1.
    const uint8_t unlit = Items[0].HoldingFramesUnlit;
    section_->checkFace->click();
    EXPECT_EQ(Items[0].HoldingFramesUnlit, unlit == 1 ? 0 : 1);
    EXPECT_EQ(edits_, 4);
}

TEST_F(GraphicsSection, GraphicActionsStoreOnlyWhatChangedAndTheHoldingFramesSize) {
    section_->ShowItem(1);
    // Right: the menu, dismissed.
    test::SendMouse(section_->picBig, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    // The menu was opened once and no answer was queued, which counts as dismissing it.
    ASSERT_EQ(windows_.menus.size(), 1u);
    EXPECT_EQ(Items[1].Icon.tgKind, calvix::GraphicNone);
    EXPECT_EQ(edits_, 0);

    // Width and height differ, so storing them the wrong way round would fail the checks below.
    windows_.clipboard = QImage(32, 16, QImage::Format_ARGB32);
    windows_.clipboard.fill(0xFF204060u);
    // The answer must be queued before the press, because the menu is asked for while the press is
    // handled.
    windows_.menuAnswers = {resource_action::Paste};
    test::SendMouse(section_->picWeaponHold, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton,
                    Qt::RightButton);
    EXPECT_EQ(Items[1].HoldingFrames.tgKind, calvix::GraphicPicture);
    EXPECT_EQ(Items[1].HoldingFramesWidth, 32);
    EXPECT_EQ(Items[1].HoldingFramesHeight, 16);
    EXPECT_EQ(edits_, 1);
    EXPECT_EQ(Items[1].Icon.tgKind, calvix::GraphicNone);
}

// ------------------------------------------------------------------ grids

class StatisticGrids : public ItemSectionsTest {
protected:
    int edits_ = 0;
    void Count(ItemStatisticGrid& grid) { QObject::connect(&grid, &ItemStatisticGrid::edited, [this] { ++edits_; }); }
};

// Boxes are looked up by statistic index, while their place follows the visible rows. Statistic 1
// is related and has none, so statistic 2 takes the second row at y 20, and two rows of 20 give
// the height of 40.
TEST_F(StatisticGrids, RelatedStatisticsGetNoRowAndTheOthersCloseUp) {
    ItemStatisticGrid grid(ItemStatisticList::UseCost);
    Count(grid);
    ASSERT_NE(grid.Box(0), nullptr);
    EXPECT_EQ(grid.Box(1), nullptr);
    QLineEdit* defence = grid.Box(2);
    ASSERT_NE(defence, nullptr);
    EXPECT_EQ(defence->objectName(), QStringLiteral("txtboxUseStat"));
    EXPECT_EQ(defence->property(ControlIndexProperty).toInt(), 2);
    EXPECT_EQ(grid.Box(0)->y(), 0);
    EXPECT_EQ(defence->y(), 20);
    EXPECT_EQ(grid.Label(2)->y(), 24);
    EXPECT_EQ(grid.Label(2)->text(), QStringLiteral("Defence:"));
    EXPECT_EQ(grid.picRows->height(), 40);

    Items[0].UseStatistics = {5, 6, 7};
    grid.ShowItem(0);
    EXPECT_EQ(defence->text(), QStringLiteral("7"));
    EXPECT_EQ(edits_, 0);
    // Negative values are allowed, 12345678 is cut to the maximum of 9999999, and an empty box
    // counts as 0. The box then shows what was stored.
    const std::vector<std::pair<QString, int32_t>> typed{{"-20", -20}, {"12345678", 9999999}, {"", 0}};
    for (const auto& [text, stored] : typed) {
        defence->setText(text);
        test::Focus(defence, QEvent::FocusOut);
        EXPECT_EQ(Items[0].UseStatistics[2], stored) << text.toStdString();
        EXPECT_EQ(defence->text(), QString::number(stored));
    }
    EXPECT_EQ(edits_, 3);
    // The related statistic has no box, and its stored value survives the edits of the others.
    EXPECT_EQ(Items[0].UseStatistics[1], 6);
}

TEST_F(StatisticGrids, EachGridEnablesAsTheItemAllowsAndKeepsItsValues) {
    ItemStatisticGrid equipment(ItemStatisticList::Equipment);
    ItemStatisticGrid target(ItemStatisticList::TargetImpact);
    Count(target);
    Items[0].EquipmentArea.Index = -1;
    // The mode is a set of bits, 1 for the first check and 2 for the second, so 1 shows just the
    // first as checked.
    Items[0].TargetStatsMode = 1;
    Items[0].TargetStatistics = {3, 0, 4};
    equipment.ShowItem(0);
    target.ShowItem(0);
    EXPECT_EQ(equipment.Box(0)->objectName(), QStringLiteral("txtboxStat"));
    EXPECT_FALSE(equipment.Box(0)->isEnabled());
    EXPECT_TRUE(target.Box(2)->isEnabled());
    ASSERT_NE(target.checkCommonStatistics[0], nullptr);
    EXPECT_TRUE(target.checkCommonStatistics[0]->isChecked());
    EXPECT_FALSE(target.checkCommonStatistics[1]->isChecked());

    // Adds bit 2 to the mode, 1 + 2 = 3. The next two clicks clear both bits, and at 0 the boxes
    // are disabled while their values stay in the item.
    target.checkCommonStatistics[1]->click();
    EXPECT_EQ(Items[0].TargetStatsMode, 3);
    target.checkCommonStatistics[0]->click();
    target.checkCommonStatistics[1]->click();
    EXPECT_EQ(Items[0].TargetStatsMode, 0);
    EXPECT_EQ(edits_, 3);
    EXPECT_FALSE(target.Box(2)->isEnabled());
    EXPECT_TRUE(target.checkCommonStatistics[0]->isEnabled()) << "the checks stay usable";
    EXPECT_EQ(Items[0].TargetStatistics, (std::vector<int32_t>{3, 0, 4}));

    Items[0].EquipmentArea.Index = 0;
    // Reads the item's area again without a new ShowItem, so the boxes follow a change made
    // elsewhere.
    equipment.UpdateEnabled();
    EXPECT_TRUE(equipment.Box(0)->isEnabled());
}

TEST_F(StatisticGrids, TheRowsScrollOnlyWhileTheyOverflow) {
    ItemStatisticGrid few(ItemStatisticList::Equipment);
    few.ShowItem(0);
    EXPECT_FALSE(few.scroll->isEnabled());
    EXPECT_EQ(few.picRows->y(), 0);

    // One of the 30 statistics is still the related one, which leaves 29 rows of 20 pixels. The
    // scroll range is the part of those 580 pixels that does not fit into the view.
    Statistics.resize(30);
    Items[0].EquipmentArea.Index = 0;
    ItemStatisticGrid many(ItemStatisticList::Equipment);
    many.ShowItem(0);
    const int viewport = many.picHold->height();
    ASSERT_TRUE(many.scroll->isEnabled());
    EXPECT_EQ(many.scroll->maximum(), 29 * 20 - viewport);
    EXPECT_EQ(many.scroll->pageStep(), viewport);
    many.scroll->setValue(50);
    // The rows move up by the scroll value inside their holder.
    EXPECT_EQ(many.picRows->y(), -50);

    // Statistics removed since: the rows are rebuilt and start at the top.
    Statistics.resize(3);
    // Showing an item notices the changed number of statistics. Two rows remain, so the old offset
    // of 50 has to go or they would stay out of view.
    many.ShowItem(0);
    EXPECT_EQ(many.Box(20), nullptr);
    EXPECT_FALSE(many.scroll->isEnabled());
    EXPECT_EQ(many.picRows->y(), 0);
}

}  // namespace
}  // namespace tk
