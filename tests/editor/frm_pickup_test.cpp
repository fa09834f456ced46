// The pick-up dialog: opened on a pick-up, typed into and closed with OK or
// Cancel, against what the CurrentObject pick-up then holds; and its live
// preview fitted to the chest.

#include "editor/dialogs/windows/frm_pickup.h"

#include "object_dialog_test_support.h"
#include "editor/dialogs/pickup_rules.h"
#include "preview_dialog_test_support.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_loop.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/system_colors.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/world/globals.h"
#include "engine/world/loop_port.h"
#include "engine/world/view_clamp.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <numbers>

namespace tk {
namespace {

// The dialog edits the global CurrentObject in place, with lists taken from the global Items and
// Effects. Each test therefore starts from the same filled pick-up, and the globals are reset
// before and after it.
class FrmPickupTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        Items.resize(3);
        const char* names[] = {"Arrow", "Fire", "Bow"};
        for (size_t i = 0; i < Items.size(); ++i) {
            Items[i].DisplayName = QString::fromLatin1(names[i]);
            Items[i].Description = QStringLiteral("About ") + Items[i].DisplayName;
            // The three items get the different ids 1, 2 and 3 in their first byte, so a reward
            // stored with the wrong item's id is noticed.
            Items[i].Id.bytes[0] = uint8_t(i + 1);
        }
        // Type 1 makes "Fire" magic, which the item list leaves out unless the pick-up already
        // holds it.
        Items[1].Type = 1;
        // "Bow" uses "Arrow" as ammunition. That enables the ammunition box while the bow is
        // chosen, and adds the "Used by" line to the arrow's description.
        Items[2].AmmunitionItem = {0, Items[0].Id};
        Effects.resize(2);
        Effects[0].DisplayName = QStringLiteral("Chest");
        Effects[1].DisplayName = QStringLiteral("Barrel");
        Effects[1].BoxLeft = -16, Effects[1].BoxRight = 16;
        PickUp& p = CurrentObject.pickUp;
        p.X = 80, p.Y = 48.5f, p.Z = 0;
        // The first reward is three bows. The Count of the second reward, set below, is the number
        // in the ammunition box.
        p.Rewards[0] = {2, Items[2].Id, 100, 3, 0};
        p.Rewards[1].Count = 40;
        p.Money = 125000;  // $12.50
        p.Experience = 7, p.Points = 9;
        p.ReturnTime = 50000;
        p.EffectIndex = 0;
        // The top byte is the opacity, 0x80 or 128, and the rest is the colour 0x336699. The cast
        // is needed because the value does not fit a positive int32_t.
        p.Color = int32_t(0x80336699u);
        p.Specular = 0x00112233;
        p.Shadow = 1, p.DisableLighting = 1;
        // Run asks for a dialog by object kind, so the pick-up dialog has to be registered for
        // that kind first.
        RegisterPickUpDialog();
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() { test::ResetObjectDialogGroups(); }
    // Sets the action before opening, since the dialog is modal and the call returns once it is
    // closed. The action must therefore close the form. The result is true when the dialog was
    // accepted.
    static bool Run(std::function<void(FrmPickup*)> action) {
        test::OnModal<FrmPickup>(std::move(action));
        return ShowObjectDialog(object_kind::PickUp, nullptr);
    }
};

// Compares field by field, with floats compared exactly, because an untouched dialog must not
// round a position through its text. Of the second reward just the Count is compared. A new field
// of PickUp has to be added here, or a change that OK makes to it goes unnoticed.
bool Same(const PickUp& a, const PickUp& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.Rewards[0].ItemIndex == b.Rewards[0].ItemIndex &&
           a.Rewards[0].ItemId == b.Rewards[0].ItemId && a.Rewards[0].Count == b.Rewards[0].Count &&
           a.Rewards[1].Count == b.Rewards[1].Count && a.Money == b.Money && a.Experience == b.Experience &&
           a.Points == b.Points && a.ReturnTime == b.ReturnTime && a.EffectIndex == b.EffectIndex &&
           a.EffectId == b.EffectId && a.Color == b.Color && a.Specular == b.Specular && a.NoDraw == b.NoDraw &&
           a.FlipHorizontal == b.FlipHorizontal && a.FlipVertical == b.FlipVertical && a.Shadow == b.Shadow &&
           a.DisableLighting == b.DisableLighting;
}

TEST_F(FrmPickupTest, OkWithoutAChangeStoresThePickUpUnchanged) {
    const PickUp before = CurrentObject.pickUp;
    EXPECT_TRUE(Run([](FrmPickup* form) {
        EXPECT_EQ(form->windowTitle(), "Item");
        auto* pos = test::Find<QLineEdit>(form, "txtboxPos");
        EXPECT_EQ(pos->text(), "80, 48.5, 0");
        EXPECT_TRUE(pos->isReadOnly());
        EXPECT_EQ(test::Find<QLineEdit>(form, "txtboxCash")->text(), "$12.50");
        EXPECT_EQ(test::Find<QComboBox>(form, "listTexture")->currentText(), "Chest");
        EXPECT_EQ(test::Find<QComboBox>(form, "listItems")->currentText(), "Bow");
        EXPECT_EQ(test::Find<QSlider>(form, "sliderOpacity")->value(), 0x80);
        EXPECT_EQ(test::Find<QLabel>(form, "labelOpacity")->text(), "Opacity: 128");
        // ButtonColor answers with red in the lowest byte and without the opacity: 0x80336699 has
        // red 0x33, green 0x66 and blue 0x99, which gives 0x996633.
        EXPECT_EQ(ButtonColor(test::Find<QPushButton>(form, "buttonColor")), 0x996633);
        EXPECT_EQ(test::Find<ucTime>(form, "txtboxReturn")->value(), 50000);
        EXPECT_TRUE(test::Find<QLineEdit>(form, "txtboxAmmo")->isEnabled());
        test::Click(form, "buttonOK");
    }));
    EXPECT_TRUE(Same(CurrentObject.pickUp, before));
}

TEST_F(FrmPickupTest, NumbersAreCorrectedWhenTheBoxIsLeft) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    // Empty text and values that are too low become the lowest allowed number, 1 for the count and
    // 0 for the others. Values that are too high become 9999999, or $9999999.99 for money. Text
    // that is no number brings back the stored value, so "abc" gives 3 or $12.50.
    const Case cases[] = {
        {"txtboxCount", "", "1"},         {"txtboxCount", "0", "1"},
        {"txtboxCount", "20000000", "9999999"}, {"txtboxCount", "abc", "3"},
        {"txtboxAmmo", "", "0"},          {"txtboxPoints", "-5", "0"},
        {"txtboxEXP", "12000000", "9999999"},   {"txtboxCash", "12.5", "$12.50"},
        {"txtboxCash", "-3", "$0.00"},    {"txtboxCash", "123456789", "$9999999.99"},
        {"txtboxCash", "", "$0.00"},      {"txtboxCash", "abc", "$12.50"},
    };
    FrmPickup form;
    form.start();
    for (const Case& c : cases) {
        auto* box = test::Find<QLineEdit>(&form, c.box);
        test::Type(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.box << " " << c.typed;
        form.start();  // the next case from the fixture's values
        // The last case may have changed the stored count and money. They go back to 3 and 125000
        // because unreadable text falls back on them.
        CurrentObject.pickUp.Rewards[0].Count = 3;
        CurrentObject.pickUp.Money = 125000;
    }
    // Money is stored in ten-thousandths of a dollar, so one cent is 100. Leaving the box writes
    // the record at once, without OK.
    test::Type(test::Find<QLineEdit>(&form, "txtboxCash"), QStringLiteral("0.01"));
    EXPECT_EQ(CurrentObject.pickUp.Money, 100);
    test::Type(test::Find<QLineEdit>(&form, "txtboxCount"), QStringLiteral("20000000"));
    // The record gets the corrected number, not the one that was typed.
    EXPECT_EQ(CurrentObject.pickUp.Rewards[0].Count, 9999999);
}

TEST_F(FrmPickupTest, ANullPickUpIsRefusedUntilItGivesSomething) {
    PickUp& p = CurrentObject.pickUp;
    // No item, no chest, no money, experience or points makes the pick-up null. The 40 pieces of
    // ammunition left in the second reward do not count as giving something. The reference p sees
    // what the dialog stores later.
    p.Rewards[0].ItemIndex = -1, p.EffectIndex = -1, p.Money = 0, p.Experience = 0, p.Points = 0;
    EXPECT_TRUE(Run([](FrmPickup* form) {
        QString said;
        // The message box opens inside the click on OK, so its handler has to be ready before that
        // click.
        test::OnModal<QMessageBox>([&said](QMessageBox* box) {
            said = box->text();
            box->accept();
        });
        test::Click(form, "buttonOK");
        EXPECT_EQ(said, QString::fromLatin1(NullPickUpMessage));
        EXPECT_TRUE(form->isVisible());
        // Typed just before OK, without leaving the box.
        test::Find<QLineEdit>(form, "txtboxCash")->setText(QStringLiteral("0.01"));
        // setText alone does not tell the form that editing has finished, so OK must take over the
        // text of the boxes itself before it checks for a null pick-up.
        test::Click(form, "buttonOK");
    }));
    EXPECT_EQ(p.Money, 100);

    // With the money gone again, the one point is all this pick-up gives. It still has neither
    // item nor chest.
    p.Money = 0;
    EXPECT_TRUE(Run([](FrmPickup* form) {
        test::Find<QLineEdit>(form, "txtboxPoints")->setText(QStringLiteral("1"));
        test::Click(form, "buttonOK");
    })) << "points alone are accepted";
}

TEST_F(FrmPickupTest, TheItemListOffersItemsAndDescribesTheChosenOne) {
    FrmPickup form;
    form.start();
    auto* items = test::Find<QComboBox>(&form, "listItems");
    // Row 0 is the choice of no item, followed by "Arrow" and "Bow". Rows are not item indices:
    // row 1 stores index 0.
    ASSERT_EQ(items->count(), 3);  // magic is not offered
    EXPECT_EQ(items->itemText(1), "Arrow");
    auto* description = test::Find<QPlainTextEdit>(&form, "txtboxDescription");
    auto* ammo = test::Find<QLineEdit>(&form, "txtboxAmmo");
    auto* count = test::Find<QLineEdit>(&form, "txtboxCount");
    EXPECT_EQ(description->toPlainText(), "About Bow");

    test::Choose(items, 1);
    EXPECT_EQ(CurrentObject.pickUp.Rewards[0].ItemIndex, 0);
    EXPECT_EQ(CurrentObject.pickUp.Rewards[0].ItemId, Items[0].Id);
    // The second line is looked up in reverse, by finding the items that use this one as
    // ammunition.
    EXPECT_EQ(description->toPlainText(), "About Arrow\nUsed by: Bow");
    EXPECT_FALSE(ammo->isEnabled());
    EXPECT_EQ(CurrentObject.pickUp.Rewards[1].Count, 40) << "the ammunition is kept";

    // Choosing no item sets the index to -1 and disables the boxes, but they keep their last text
    // and the count of 3 is still shown.
    test::Choose(items, 0);
    EXPECT_EQ(CurrentObject.pickUp.Rewards[0].ItemIndex, -1);
    EXPECT_FALSE(description->isEnabled());
    EXPECT_FALSE(count->isEnabled());
    EXPECT_EQ(count->text(), "3");
    EXPECT_EQ(description->toPlainText(), "About Arrow\nUsed by: Bow");

    // Item 1 is the magic one. A pick-up that already holds it must still show its name, although
    // the list did not offer it before.
    CurrentObject.pickUp.Rewards[0].ItemIndex = 1;
    form.start();
    EXPECT_EQ(items->currentText(), "Fire");
}

TEST_F(FrmPickupTest, ChecksColoursAndChestAreStoredAtOnce) {
    FrmPickup form;
    form.start();
    PickUp& p = CurrentObject.pickUp;
    // Each click flips a flag. The fixture starts with the shadow on, so it ends at 0, while the
    // other two end at 1.
    test::Find<QCheckBox>(&form, "checkNoDraw")->click();
    test::Find<QCheckBox>(&form, "checkFlipV")->click();
    test::Find<QCheckBox>(&form, "checkShadow")->click();
    EXPECT_EQ((std::array{p.NoDraw, p.FlipVertical, p.FlipHorizontal, p.Shadow}),
              (std::array<uint8_t, 4>{1, 1, 0, 0}));
    // The slider replaces just the top byte: 0x80336699 becomes 0xFF336699.
    test::Find<QSlider>(&form, "sliderOpacity")->setValue(255);
    EXPECT_EQ(p.Color, int32_t(0xFF336699u));
    test::OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x44, 0x55, 0x66));
        dialog->accept();
    });
    test::Find<QPushButton>(&form, "buttonSpecular")->click();
    EXPECT_EQ(p.Specular, 0x00445566) << "a glow has no opacity";
    // Rejecting the colour dialog must leave the colour as it was, including the opacity set
    // above.
    test::OnModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    test::Find<QPushButton>(&form, "buttonColor")->click();
    EXPECT_EQ(p.Color, int32_t(0xFF336699u));

    auto* chest = test::Find<QComboBox>(&form, "listTexture");
    // Row 0 means no chest and is stored as -1, so row 2 is effect 1.
    test::Choose(chest, 2);
    EXPECT_EQ(p.EffectIndex, 1);
    test::Choose(chest, 0);
    EXPECT_EQ(p.EffectIndex, -1);
    test::Find<ucTime>(&form, "txtboxReturn")->setValue(2000);
    // The signal is sent by hand after the value is set, as an edit by the user would send it, and
    // the form then stores the time.
    Q_EMIT test::Find<ucTime>(&form, "txtboxReturn")->Change();
    EXPECT_EQ(p.ReturnTime, 2000);
}

TEST_F(FrmPickupTest, CancelAndTheCloseBoxAnswerNotAccepted) {
    EXPECT_FALSE(Run([](FrmPickup* form) { test::Click(form, "buttonCancel"); }));
    EXPECT_FALSE(Run([](FrmPickup* form) { form->close(); }));
}

// A zoom of 1.5 plays the part of the editor's own view, which the preview has to give back when
// the dialog ends. The single point keeps the pick-up from being null, so OK is accepted even
// after the chest is taken away.
class FrmPickupPreviewTest : public test::PreviewDialogTest {
protected:
    void SetUp() override {
        PreviewDialogTest::SetUp();
        Maps.Resize(1);
        Effects.resize(1);
        Effects[0].BoxRight = 32;
        CurrentObject.pickUp.EffectIndex = 0;
        CurrentObject.pickUp.Points = 1;
        ViewZoom = 1.5f;
    }
};

TEST_F(FrmPickupPreviewTest, ThePreviewFitsTheChestAndPutsTheViewBack) {
    InstallPreviewPorts();
    EditorMedia media;
    const float root = float(1 / std::numbers::sqrt2);
    test::OnModal<FrmPickup>([root](FrmPickup* form) {
        // The checks wait 20 milliseconds so that the dialog's own event loop has run and the
        // preview has set its view. With the form as context, the timer does not fire once the
        // form is gone.
        QTimer::singleShot(20, form, [form, root] {
            // About 1.414 and not the 1.5 of the fixture, so the preview has put its own zoom in
            // place of the editor's.
            EXPECT_FLOAT_EQ(ViewZoom, 2 * root);
            auto* chest = test::Find<QComboBox>(form, "listTexture");
            chest->setCurrentIndex(0);
            // Setting the index from code does not emit activated, which Qt keeps for a choice by
            // the user, so the test emits it.
            Q_EMIT chest->activated(0);
            EXPECT_EQ(CurrentObject.pickUp.EffectIndex, -1);
            EXPECT_EQ(ViewZoom, 1.0f);
            EXPECT_EQ((std::array{ViewOrigin.x, ViewOrigin.y}), (std::array{-64.0f, -64.0f}));
            // The view origin is kept twice, as floats and as rounded integers, and both must
            // follow when the chest changes.
            EXPECT_EQ((std::array{ViewOriginRounded[0], ViewOriginRounded[1]}), (std::array{-64, -64}));
            form->findChild<QPushButton*>(QStringLiteral("buttonOK"))->click();
        });
    });
    // The form is built directly instead of through Run, so that it gets the media its preview
    // needs. start loads the pick-up and has to come before exec.
    FrmPickup form(&media);
    form.start();
    form.exec();
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(ViewZoom, 1.5f) << "the editor's view is back";
}

TEST_F(FrmPickupPreviewTest, AnUnresolvedChestSurvivesThePreviewAndOk) {
    InstallPreviewPorts();
    EditorMedia media;
    // An index of -2 with an id marks a chest that is named but not found, unlike -1, which means
    // no chest.
    CurrentObject.pickUp.EffectIndex = -2;
    CurrentObject.pickUp.EffectId.bytes[3] = 9;
    const UniqueId kept = CurrentObject.pickUp.EffectId;
    test::OnModal<FrmPickup>([](FrmPickup* form) {
        QTimer::singleShot(20, form, [form] {
            // No row is selected, not even the one for no chest, so OK has no choice to write and
            // must keep both the index and the id.
            EXPECT_EQ(test::Find<QComboBox>(form, "listTexture")->currentIndex(), -1);
            EXPECT_FLOAT_EQ(ViewZoom, 1.0f);
            test::Click(form, "buttonOK");
        });
    });
    FrmPickup form(&media);
    form.start();
    form.exec();
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(CurrentObject.pickUp.EffectIndex, -2);
    EXPECT_EQ(CurrentObject.pickUp.EffectId, kept);
}

}  // namespace
}  // namespace tk
