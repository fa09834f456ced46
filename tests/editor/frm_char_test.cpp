// The actor dialog over CurrentObject's actor in its four uses: what each
// hides, the body and its parts, colours, position, direction, the warnings
// and the Scripting ID checks of OK, Cancel and the close box.

#include "editor/dialogs/windows/frm_char.h"

#include "actor_dialog_fixture.h"
#include "object_dialog_test_support.h"

#include "editor/dialogs/actor_appearance_rules.h"
#include "editor/dialogs/trigger_globals.h"
#include "editor/dialogs/windows/actor_appearance_page.h"
#include "editor/dialogs/windows/actor_behaviour_page.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <numbers>

namespace tk {
namespace {

using test::BodyHero;
using test::BodyRobot;

// The dialog edits CurrentObject.actor directly, so tests change a control and read the actor.
// Some build a frmChar and call start without showing it; those about OK, Cancel or the return
// value run EditActor or ShowObjectDialog and act from an OnModal handler registered beforehand.
class FrmCharTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        test::FillActorDialogProject();
        MapTool = object_kind::Actor;
        Maps.Resize(PreviewMapSlot);
        // Positions are limited to this extent, which the position test relies on.
        MapExtent = {320, 240, 64};  // the small map that is open
        Actor& actor = CurrentObject.actor;
        actor.Name = QStringLiteral("Bob");
        actor.Title = QStringLiteral("Old Bob");
        actor.X = 160, actor.Y = 80, actor.Z = 32;
        actor.SpritePartIndex[PartBody] = BodyHero;
        EditedObjectIndex = -1;
        // Off by default. While it is set, the Scripting ID follows the display name, which the
        // names test switches on itself.
        PlacingNewObject = false;
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        test::ResetObjectDialogGroups();
        SettingsGlobals::Reset();
        Maps.Resize(-1);
    }
    // Not hidden by the dialog (the page holding it may not be shown).
    static bool Shown(const QWidget* form, const QString& name) {
        const auto* control = form->findChild<QWidget*>(name);
        // A misspelt name fails here, so the false returned below cannot pass for a hidden
        // control.
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control != nullptr && control->isVisibleTo(control->parentWidget());
    }
    static void PickColor(QPushButton* button, QColor color) {
        // The handler is registered before the click, because the click does not return while the
        // colour dialog is open.
        test::OnModal<QColorDialog>([color](QColorDialog* dialog) {
            dialog->setCurrentColor(color);
            dialog->accept();
        });
        button->click();
    }
    static int IndexOf(QComboBox* list, int32_t data) { return list->findData(data); }
    // The item data are the indices stored in the actor, with -1 for no part, so a list can be
    // compared without regard to its captions.
    static std::vector<int32_t> Data(QComboBox* list) {
        std::vector<int32_t> data;
        for (int i = 0; i < list->count(); ++i) data.push_back(list->itemData(i).toInt());
        return data;
    }
};

// Five combinations of use and template. Every control in the list is checked in both senses, so
// one that is hidden wrongly fails just like one that stays visible.
TEST_F(FrmCharTest, EachUseHidesItsControls) {
    const QStringList all = {
        "labelName",      "txtboxName",          "labelTitle",      "txtboxTitle",    "labelPos",
        "txtboxPos",      "labelDirection",      "angleDirection",  "frameSprite",    "frameGeneral",
        "frameAttachedEffect", "frameStatistics", "frameEquipment", "frameTriggers",  "frameRewards",
        "frameAction",    "frameTurret",         "frameDriving",    "frameTileBased", "frameBehaviourGeneral",
        "picRender"};
    struct Case {
        ActorDialogMode mode;
        int32_t templateIndex;
        QStringList hidden;
    };
    const Case cases[] = {
        {ActorDialogMode::MapActor, test::TemplateGuardIndex, {}},
        {ActorDialogMode::PartyMember,
         -1,
         {"labelTitle", "txtboxTitle", "labelPos", "txtboxPos", "labelDirection", "angleDirection", "frameStatistics",
          "frameEquipment", "frameTileBased", "frameTurret", "frameRewards"}},
        {ActorDialogMode::ChangeableBase,
         test::TemplateGuardIndex,
         {"labelTitle", "txtboxTitle", "labelName", "txtboxName", "labelPos", "txtboxPos", "labelDirection",
          "angleDirection", "frameGeneral", "frameAction", "frameTileBased", "frameTurret"}},
        {ActorDialogMode::TemplateRecord,
         test::TemplateStatueIndex,
         {"labelName", "txtboxName", "labelPos", "txtboxPos", "labelDirection", "angleDirection"}},
        {ActorDialogMode::MapActor,
         test::TemplateStatueIndex,
         {"labelTitle", "txtboxTitle", "frameSprite", "frameGeneral", "frameAttachedEffect", "frameStatistics",
          "frameEquipment", "frameTriggers", "frameRewards", "frameAction", "frameTurret", "frameDriving",
          "frameTileBased", "frameBehaviourGeneral"}},
    };
    for (const Case& c : cases) {
        // The template and the mode must both be set before start, which decides from them what to
        // hide.
        CurrentObject.actor.TemplateIndex = c.templateIndex;
        frmChar form;
        form.setMode(c.mode);
        form.start();
        for (const QString& name : all)
            EXPECT_EQ(Shown(&form, name), !c.hidden.contains(name))
                << name.toStdString() << " in use " << int(c.mode) << " template " << c.templateIndex;
        EXPECT_FALSE(Shown(&form, QStringLiteral("frameVariables")));
    }
}

// Starts from a robot with parts that do not all fit, switches to the hero, then to no body, and
// follows the stored parts, the colours and the offered lists at each step.
TEST_F(FrmCharTest, ABodyChangeResetsThePartsAndColoursAndRefillsTheLists) {
    Actor& actor = CurrentObject.actor;
    actor.SpritePartIndex[PartBody] = BodyRobot;
    actor.SpritePartIndex[PartFace] = test::FaceFrown;
    actor.SpritePartIndex[PartHair] = test::HairCurly;
    actor.SpritePartIndex[PartHat] = 0;
    // The alpha of 0x60 is chosen to be recognisable: a body change must replace the colours below
    // it and keep the alpha.
    actor.SpritePartColor.fill(int32_t(0x60FFFFFFu));
    frmChar form;
    form.start();
    ActorAppearancePage& page = *form.appearance;
    EXPECT_EQ(Data(page.listTexture[PartFace]), (std::vector<int32_t>{-1, 0, 1})) << "the frown stays listed";
    // A stored part that does not fit the body is added to the list, so opening the dialog does
    // not lose it.
    EXPECT_EQ(page.listTexture[PartFace]->currentData().toInt(), test::FaceFrown);
    EXPECT_EQ(Data(page.listTexture[PartHair]), (std::vector<int32_t>{-1, 0}));
    EXPECT_FALSE(page.listTexture[PartMask]->isEnabled()) << "only \"(None)\"";
    EXPECT_EQ(form.angleDirection->Snap(), 0) << "a flat body turns freely";
    EXPECT_EQ(actor.SpritePartIndex[PartFace], test::FaceFrown) << "filling stores nothing";

    // Choosing the body as a user would runs the reset. The parts below change to the hero's
    // defaults: smile, bald and no hat.
    test::Choose(page.listTexture[PartBody], IndexOf(page.listTexture[PartBody], BodyHero));
    EXPECT_EQ(actor.SpritePartIndex[PartBody], BodyHero);
    // The stored ID must change along with the index.
    EXPECT_EQ(actor.SpritePartId[PartBody].bytes[0], 0x10);
    EXPECT_EQ(actor.SpritePartIndex[PartFace], test::FaceSmile);
    EXPECT_EQ(actor.SpritePartIndex[PartHair], test::HairBald);
    EXPECT_EQ(actor.SpritePartIndex[PartHat], -1);
    // The arms have no choice of their own here and take the index of the body.
    EXPECT_EQ(actor.SpritePartIndex[PartArms], BodyHero);
    EXPECT_EQ(form.angleDirection->Snap(), 90);
    for (int32_t part = 0; part < SpritePartCount; ++part) {
        // Arms take the colour of the body and sleeves that of the shirt; other parts have their
        // own. The expected value is 0x60102030 plus the number of the part the colour comes from.
        const int32_t source = part == PartArms ? PartBody : part == PartSleeves ? PartShirt : part;
        EXPECT_EQ(actor.SpritePartColor[size_t(part)], int32_t(0x60102030u + uint32_t(source))) << part;
    }
    // The frown is no longer stored, so it drops out of the list, unlike when the dialog was
    // opened.
    EXPECT_EQ(Data(page.listTexture[PartFace]), (std::vector<int32_t>{-1, 0}));
    EXPECT_EQ(page.listTexture[PartFace]->currentData().toInt(), test::FaceSmile);
    EXPECT_EQ(Data(page.listTexture[PartHair]), (std::vector<int32_t>{-1, 1}));
    EXPECT_EQ(page.listTexture[PartHair]->currentData().toInt(), test::HairBald);

    test::Choose(page.listTexture[PartBody], IndexOf(page.listTexture[PartBody], -1));
    for (int32_t part : SpriteRowParts) EXPECT_EQ(actor.SpritePartIndex[size_t(part)], -1) << part;
    EXPECT_FALSE(page.buttonColor[PartBody]->isEnabled());
    // With no body there is nothing to fit, and both faces are offered.
    EXPECT_EQ(Data(page.listTexture[PartFace]), (std::vector<int32_t>{-1, 0, 1}));
}

// Body, face and arms form one colour group here, and hair stands outside it. Picking from either
// end of the group must reach all of it.
TEST_F(FrmCharTest, SharingPartsTakeAPickedColourAndOpacityIsEveryAlpha) {
    Actor& actor = CurrentObject.actor;
    actor.SpritePartIndex[PartFace] = test::FaceSmile;   // shares the body colour
    actor.SpritePartIndex[PartHair] = test::HairCurly;   // does not (nor fit the hero: listed while it stays)
    // An alpha of 0xC0 shows that a picked colour replaces red, green and blue but not the
    // opacity: 0xC0FFFFFF becomes 0xC0112233.
    actor.SpritePartColor.fill(int32_t(0xC0FFFFFFu));
    frmChar form;
    form.start();
    ActorAppearancePage& page = *form.appearance;
    PickColor(page.buttonColor[PartFace], QColor(0x11, 0x22, 0x33));
    for (int32_t part : {PartBody, PartFace, PartArms})
        EXPECT_EQ(actor.SpritePartColor[size_t(part)], int32_t(0xC0112233u)) << part;
    EXPECT_EQ(actor.SpritePartColor[PartHair], int32_t(0xC0FFFFFFu));
    EXPECT_EQ(actor.SpritePartColor[PartHat], int32_t(0xC0FFFFFFu));

    PickColor(page.buttonColor[PartHair], QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(actor.SpritePartColor[PartHair], int32_t(0xC0445566u));
    EXPECT_EQ(actor.SpritePartColor[PartBody], int32_t(0xC0112233u)) << "a part that does not share changes alone";

    // Picking on the body reaches the face and arms in the same way, and leaves the hair's colour
    // from the step before.
    PickColor(page.buttonColor[PartBody], QColor(0x77, 0x88, 0x99));
    for (int32_t part : {PartBody, PartFace, PartArms})
        EXPECT_EQ(actor.SpritePartColor[size_t(part)], int32_t(0xC0778899u)) << part;
    EXPECT_EQ(actor.SpritePartColor[PartHair], int32_t(0xC0445566u));
    EXPECT_FALSE(page.buttonColor[PartShirt]->isEnabled()) << "no shirt";

    page.sliderOpacity->setValue(128);
    // The slider's 128 is 0x80 for every part, including those with nothing chosen. The cast to
    // unsigned matters: shifting the negative signed value would give 0xFFFFFF80.
    for (int32_t part = 0; part < SpritePartCount; ++part)
        EXPECT_EQ(uint32_t(actor.SpritePartColor[size_t(part)]) >> 24, 0x80u) << part;
}

TEST_F(FrmCharTest, PositionsSnapWhereTheyAreShown) {
    Actor& actor = CurrentObject.actor;
    actor.X = 100, actor.Y = 40, actor.Z = 7;
    {
        frmChar form;
        form.start();
        // Each value expected from 100, 40, 50 and 7 is the largest multiple of 16 not above it:
        // 96, 32, 48 and 0.
        EXPECT_EQ(actor.X, 96) << "held snapped as soon as the dialog is filled";
        EXPECT_EQ(actor.Y, 32);
        EXPECT_EQ(actor.Z, 0);
        test::Type(form.txtboxPos, QStringLiteral("500, 40, 7"));
        // 500 lies beyond the map's width of 320 and is held at that edge.
        EXPECT_EQ(actor.X, 320) << "limited to the map";
        EXPECT_EQ(form.txtboxPos->text(), QStringLiteral("320, 32, 0"));
        // A single number changes X and leaves Y and Z as they were.
        form.txtboxPos->setText(QStringLiteral("50"));
        EXPECT_EQ(actor.X, 48);
        EXPECT_EQ(actor.Y, 32);
        // Text without a number changes nothing, so the actor keeps its last position while the
        // user is still typing.
        form.txtboxPos->setText(QStringLiteral("abc"));
        EXPECT_EQ(actor.X, 48);
        form.txtboxPos->setText(QStringLiteral("100, 40, 7"));
        EXPECT_EQ(actor.X, 96);
        EXPECT_EQ(actor.Y, 32);
        EXPECT_EQ(actor.Z, 0);
    }
    // A party member's and a template's position is not shown: it stays as
    // stored whatever map is open.
    for (ActorDialogMode mode : {ActorDialogMode::PartyMember, ActorDialogMode::TemplateRecord}) {
        // 1000 is outside the open map and 7 is off the grid, so either limiting or snapping would
        // show in the checks below.
        actor.X = 1000, actor.Y = 1000, actor.Z = 7;
        actor.Name.clear();  // checked for map actors only
        // OK is clicked from the handler because EditActor blocks until the dialog closes.
        test::OnModal<frmChar>([](frmChar* form) { form->buttonOK->click(); });
        EXPECT_TRUE(EditActor(mode, nullptr)) << int(mode);
        EXPECT_EQ(actor.X, 1000);
        EXPECT_EQ(actor.Y, 1000);
        EXPECT_EQ(actor.Z, 7);
    }
}

TEST_F(FrmCharTest, OkAsksBeforeAFlyingActorWithoutRisingSpeedLeaves) {
    Actor& actor = CurrentObject.actor;
    actor.VehicleType = 4;
    actor.RiseSpeed = 0;
    bool asked = false;
    // ShowObjectDialog is called with an object kind, so the actor dialog is registered for it
    // first.
    RegisterActorDialog();
    test::OnModal<frmChar>([&asked](frmChar* form) {
        ASSERT_NE(form->behaviour->frameDriving, nullptr);
        // The handler for the warning is set up inside the one for the dialog, before the click,
        // since the warning opens modally within that click.
        test::OnModal<frmWarning>([&asked](frmWarning* warning) {
            asked = warning->lblText->text() == QStringLiteral("The actor is set to fly, but the rising speed is 0.");
            warning->cmdCancel->click();
        });
        form->buttonOK->click();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(form->isVisible()) << "Cancel keeps the dialog open";
        // A fresh handler for the second warning. This time OK lets the dialog close, and
        // ShowObjectDialog returns true.
        test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
        form->buttonOK->click();
    });
    EXPECT_TRUE(ShowObjectDialog(object_kind::Actor, nullptr));

    // A party member's turret frame is hidden: nothing to ask about it.
    actor.VehicleType = 1;
    // Automatic control with a turning speed of 0 is a turret setting, while vehicle type 1 takes
    // the flying warning out of play.
    actor.AutomaticControl = 1;
    actor.TurnSpeed = 0;
    // Starting at -1 tells a handler that did not run from a dialog that raised no warning.
    int warnings = -1;
    test::OnModal<frmChar>([&warnings](frmChar* form) {
        // Only a warning would run an event loop while the guard lives.
        test::ModalGuard guard;
        form->buttonOK->click();
        warnings = guard.Shown();
    });
    EXPECT_TRUE(EditActor(ActorDialogMode::PartyMember, nullptr));
    EXPECT_EQ(warnings, 0);
}

TEST_F(FrmCharTest, TheCloseBoxIsCancel) {
    test::OnModal<frmChar>([](frmChar* form) {
        // Set to true beforehand, so that the false found afterwards must come from closing the
        // dialog.
        DialogAccepted = true;
        form->close();
    });
    EXPECT_FALSE(EditActor(ActorDialogMode::MapActor, nullptr));
    EXPECT_FALSE(DialogAccepted);
    test::OnModal<frmChar>([](frmChar* form) { form->buttonCancel->click(); });
    EXPECT_FALSE(EditActor(ActorDialogMode::MapActor, nullptr));
}

// First how display name and Scripting ID follow each other, then how triggers travel: they are
// held in CurrentTriggers while the dialog is open and go back to the actor on OK.
TEST_F(FrmCharTest, TheNamesCaptionAndTriggers) {
    Actor& actor = CurrentObject.actor;
    PlacingNewObject = true;  // a new actor: its Scripting ID follows the display name
    {
        frmChar form;
        form.start();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Actor"));
        EXPECT_EQ(form.txtboxName->text(), QStringLiteral("Bob")) << "filling does not copy the display name";
        form.txtboxTitle->setText(QStringLiteral("Guard Bob"));
        EXPECT_EQ(actor.Title, QStringLiteral("Guard Bob"));
        EXPECT_EQ(actor.Name, QStringLiteral("Guard Bob"));
    }
    PlacingNewObject = false;
    {
        frmChar form;
        form.start();
        // Same edit as before, but with PlacingNewObject off the title changes alone.
        form.txtboxTitle->setText(QStringLiteral("Tall Bob"));
        EXPECT_EQ(actor.Name, QStringLiteral("Guard Bob")) << "without leave the ID stays";
    }
    actor.TemplateIndex = test::TemplateStatueIndex;
    PlacingNewObject = true;
    {
        frmChar form;
        form.start();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Actor: Statue"));
        // The display name is hidden for this template, so the copying runs the other way, from
        // the ID to the title.
        form.txtboxName->setText(QStringLiteral("Stone"));
        EXPECT_EQ(actor.Name, QStringLiteral("Stone"));
        EXPECT_EQ(actor.Title, QStringLiteral("Stone")) << "a locked template's actor shows its ID";
    }

    actor.TemplateIndex = test::TemplateGuardIndex;
    actor.Triggers.resize(2);
    actor.Triggers[1].Event = 9;
    test::OnModal<frmChar>([](frmChar* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Actor: Guard"));
        EXPECT_EQ(CurrentTriggers.size(), 2u);
        EXPECT_TRUE(InheritedTriggers.empty()) << "a map actor inherits no triggers";
        // Changes the working list, not the actor. The actor's count falls from 2 to 1 when OK
        // stores the list.
        CurrentTriggers.pop_back();
        form->buttonOK->click();
    });
    EXPECT_TRUE(EditActor(ActorDialogMode::MapActor, nullptr));
    EXPECT_EQ(actor.Triggers.size(), 1u);

    actor.TemplateIndex = test::TemplateSoldierIndex;
    test::OnModal<frmChar>([](frmChar* form) {
        // Edited as a template record, the soldier does show an inherited trigger, unlike the map
        // actor above.
        ASSERT_EQ(InheritedTriggers.size(), 1u);
        EXPECT_EQ(InheritedTriggers[0].Event, 3);
        // Emptied and then cancelled: the actor must keep the one trigger it had.
        CurrentTriggers.clear();
        form->buttonCancel->click();
    });
    EXPECT_FALSE(EditActor(ActorDialogMode::TemplateRecord, nullptr));
    EXPECT_EQ(actor.Triggers.size(), 1u) << "Cancel takes no triggers back";
}

TEST_F(FrmCharTest, GeneralFlagsMagnificationEffectAndDirection) {
    Actor& actor = CurrentObject.actor;
    actor.NonExistent = 0;
    actor.ScaleX = 1.5f;
    frmChar form;
    form.start();
    ActorAppearancePage& page = *form.appearance;
    // The box shows per cent: a scale of 1.5 reads 150, and 250 typed below stores 2.5.
    EXPECT_EQ(page.txtboxWidth->text(), QStringLiteral("150"));
    EXPECT_TRUE(page.checkExistent->isChecked());
    // The box is the inverse of the field, so clearing it sets NonExistent to 1.
    page.checkExistent->click();
    EXPECT_EQ(actor.NonExistent, 1);
    page.checkBlock->click();
    EXPECT_EQ(actor.Block, 0);
    page.txtboxWidth->setText(QStringLiteral("250"));
    EXPECT_EQ(actor.ScaleX, 2.5f);
    test::Type(page.txtboxHeight, QStringLiteral("0"));
    // Zero is replaced by a tiny positive number, so the scale does not become 0.
    EXPECT_FLOAT_EQ(actor.ScaleY, 1E-9f);
    page.txtboxDepth->setText(QStringLiteral("x"));
    EXPECT_EQ(actor.ScaleZ, 1.0f) << "no number keeps the scale";

    EXPECT_FALSE(page.buttonEffectColor->isEnabled());
    // Choosing an effect fills in its index, ID and looping flag together and enables the colour
    // button.
    test::Choose(page.listEffects, IndexOf(page.listEffects, 1));
    EXPECT_TRUE(page.buttonEffectColor->isEnabled());
    EXPECT_EQ(actor.Effects[0].EffectIndex, 1);
    EXPECT_EQ(actor.Effects[0].EffectId.bytes[0], 0x62);
    EXPECT_EQ(actor.Effects[0].Looping, 1);
    page.sliderEffectOpacity->setValue(0x40);
    EXPECT_EQ(uint32_t(actor.Effects[0].Color) >> 24, 0x40u);

    // The preview's drag sets the dial, which the hero's four directions snap.
    const auto press = [&form](QPointF at, Qt::KeyboardModifiers modifiers) {
        // The event is sent straight to the preview, so it is handled at once and the form need
        // not be on screen.
        QMouseEvent event(QEvent::MouseButtonPress, at, form.picRender->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(form.picRender, &event);
    };
    const double w = form.picRender->contentsRect().width();
    // A point straight below the centre. Screen Y grows downwards, so this is 90 degrees, or pi /
    // 2.
    press({w / 2, w - 1}, Qt::NoModifier);
    EXPECT_FLOAT_EQ(actor.Direction, float(std::numbers::pi / 2));
    // The point lies 40 left of the centre and 30 above it, which gives 180 + 36.87 degrees.
    press({w / 2 - 40, w / 2 - 30}, Qt::ShiftModifier);  // 216.87 degrees: 210 with Shift, then 180
    EXPECT_FLOAT_EQ(actor.Direction, float(std::numbers::pi));
}

}  // namespace
}  // namespace tk
