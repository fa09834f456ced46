// The actor dialog's rules: what an actor inherits, what each use hides,
// typed positions, the preview's drag angle, the caption and OK's warnings.

#include "editor/dialogs/actor_dialog_rules.h"

#include "../editor/actor_dialog_fixture.h"

#include "engine/model/globals.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// The tests change global records such as ActorDefaults, so the globals are reset and filled
// before each test and reset again after it. Without this, one test's defaults or templates would
// leak into the next.
class ActorDialogRules : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        test::FillActorDialogProject();
    }
    void TearDown() override { GameDataGlobals::ResetAll(); }
};

TEST_F(ActorDialogRules, TheTemplateViewInheritsTriggersOnlyForTemplateRecords) {
    Actor actor;
    // The defaults get two triggers so that an empty list in the views below proves they were left
    // out, not that there was nothing to inherit.
    ActorDefaults.Triggers.resize(2);
    ActorDefaults.StatisticValues = {{10, 10}, {5, 5}};
    // Without a template the view is built from the defaults, except that the first statistic
    // comes out as 0 instead of 10. The second keeps its 5.
    const Actor none = ActorTemplateView(actor, {});
    EXPECT_TRUE(none.Triggers.empty());
    EXPECT_EQ(none.StatisticValues[0].Maximum, 0) << "the default's first statistic is not inherited";
    EXPECT_EQ(none.StatisticValues[1].Maximum, 5);

    actor.TemplateIndex = test::TemplateSoldierIndex;
    EXPECT_TRUE(ActorTemplateView(actor, {}).Triggers.empty());
    EXPECT_TRUE(ActorTemplateView(actor, {true, false, false}).Triggers.empty()) << "a party member";
    // Either of the last two flags of the use lets the template's triggers through; a placed actor
    // and a party member see none.
    for (const ActorDialogUse use : {ActorDialogUse{false, true, false}, ActorDialogUse{false, false, true}}) {
        const Actor view = ActorTemplateView(actor, use);
        ASSERT_EQ(view.Triggers.size(), 1u);
        EXPECT_EQ(view.Triggers[0].Event, 3);
        EXPECT_EQ(view.SpritePartIndex[PartBody], test::BodyHero);
    }
    // The use here would show a template's triggers, so the empty list comes from index 9 having
    // no template. The defaults' two triggers do not step in either.
    actor.TemplateIndex = 9;
    EXPECT_TRUE(ActorTemplateView(actor, {false, false, true}).Triggers.empty()) << "a missing template is none";
}

// The lock comes from the template the actor refers to, here the statue. The guard's template does
// not lock, and neither does having no template. The second and third flags of the use lift the
// lock even for the statue.
TEST_F(ActorDialogRules, OnlyAPlacedActorOfALockedTemplateIsLocked) {
    Actor actor;
    EXPECT_FALSE(ActorLockedByTemplate(actor, {}));
    actor.TemplateIndex = test::TemplateGuardIndex;
    EXPECT_FALSE(ActorLockedByTemplate(actor, {}));
    actor.TemplateIndex = test::TemplateStatueIndex;
    EXPECT_TRUE(ActorLockedByTemplate(actor, {}));
    EXPECT_TRUE(ActorLockedByTemplate(actor, {true, false, false})) << "a party member too";
    EXPECT_FALSE(ActorLockedByTemplate(actor, {false, true, false}));
    EXPECT_FALSE(ActorLockedByTemplate(actor, {false, false, true}));
}

TEST_F(ActorDialogRules, EachUseHidesItsControls) {
    const auto names = [](std::initializer_list<const char*> list) {
        QStringList result;
        for (const char* name : list) result << QString::fromLatin1(name);
        return result;
    };
    // These position and direction controls are hidden in each of the three special uses. The
    // lists are compared with their order, so a reordering in the rules fails here too.
    const QStringList place = names({"labelPos", "txtboxPos", "labelDirection", "angleDirection"});
    EXPECT_TRUE(ActorHiddenControls({}, false).isEmpty());
    EXPECT_EQ(ActorHiddenControls({true, false, false}, false),
              names({"labelTitle", "txtboxTitle"}) + place +
                  names({"frameStatistics", "frameEquipment", "frameTileBased", "frameTurret", "frameRewards"}));
    EXPECT_EQ(ActorHiddenControls({false, true, false}, false),
              names({"labelTitle", "txtboxTitle", "labelName", "txtboxName"}) + place +
                  names({"frameGeneral", "frameAction", "frameTileBased", "frameTurret"}));
    EXPECT_EQ(ActorHiddenControls({false, false, true}, false), names({"labelName", "txtboxName"}) + place);

    const QStringList locked = ActorHiddenControls({}, true);
    EXPECT_EQ(locked.size(), 15);
    // A locked actor can still be named, placed and turned, so those controls must stay out of the
    // list.
    for (const char* kept : {"labelName", "txtboxName", "txtboxPos", "angleDirection", "picRender"})
        EXPECT_FALSE(locked.contains(QString::fromLatin1(kept))) << kept;
    for (const char* frame : {"txtboxTitle", "frameSprite", "frameTriggers", "frameVariables", "frameDriving",
                              "frameBehaviourGeneral", "frameAttachedEffect"})
        EXPECT_TRUE(locked.contains(QString::fromLatin1(frame))) << frame;
    // For a locked party member the two lists are joined: the position goes because of the party
    // use, the sprite frame because of the lock. The title is in both lists and must appear just
    // once.
    const QStringList party = ActorHiddenControls({true, false, false}, true);
    EXPECT_TRUE(party.contains(QStringLiteral("txtboxPos")) && party.contains(QStringLiteral("frameSprite")));
    EXPECT_EQ(party.count(QStringLiteral("txtboxTitle")), 1);
}

// A typed number is first rounded to a whole one, then taken down to a multiple of 16 and kept
// between 0 and the extent. So 31.5 becomes 32 and stays 32, while 15.4 becomes 15 and drops to 0.
// Outside the extent, -20 ends at 0 and 9999 at 240.
TEST_F(ActorDialogRules, TypedPositionsSnapToSixteenWithinTheExtent) {
    const MapExtentRecord extent{320, 240, 64};
    struct Case {
        const char* text;
        float x, y, z;
    };
    // The actor stands at (160, 80, 32) before each text.
    const Case cases[] = {
        {"100, 40, 7", 96, 32, 0},   {"50", 48, 80, 32},          {"abc", 160, 80, 32},
        {"20, x, 20", 16, 80, 32},   {"-20, 9999, 64", 0, 240, 64}, {"31.5, 32.5, 47.5", 32, 32, 48},
        {"15.4, 16, 65", 0, 16, 64}, {"", 160, 80, 32},
    };
    for (const Case& c : cases) {
        Actor actor;
        actor.X = 160, actor.Y = 80, actor.Z = 32;
        ApplyActorPositionText(actor, QString::fromLatin1(c.text), extent);
        EXPECT_EQ(actor.X, c.x) << c.text;
        EXPECT_EQ(actor.Y, c.y) << c.text;
        EXPECT_EQ(actor.Z, c.z) << c.text;
    }
}

// Y grows downwards, so a point below the centre is at 90 degrees. Angles are rounded to whole
// degrees and negative ones wrap: (90, 49) is about -1.4 degrees and gives 359.
TEST_F(ActorDialogRules, ThePreviewDragAngleRunsClockwiseFromTheRight) {
    struct Case {
        double x, y;
        int32_t shift;
        int32_t angle;
    };
    // A preview 100 wide: the centre is (50, 50).
    const Case cases[] = {
        {90, 50, 0, 0},   {50, 90, 0, 90},   {10, 50, 0, 180},  {50, 10, 0, 270},  {90, 90, 0, 45},
        {10, 10, 0, 225}, {90, 49, 0, 359},  {90, 60, 0, 14},   {90, 60, 1, 15},   {90, 60, 2, 15},
        {90, 45, 4, 360}, {90, 75, 0, 32},   {90, 75, 1, 30},   {50, 50, 0, 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewDragAngle(c.x, c.y, 100, c.shift), c.angle) << c.x << ", " << c.y << " shift " << c.shift;
}

TEST_F(ActorDialogRules, TheCaptionNamesTheTemplate) {
    Actor actor;
    EXPECT_EQ(ActorCaption(actor), QStringLiteral("Actor"));
    actor.TemplateIndex = test::TemplateGuardIndex;
    EXPECT_EQ(ActorCaption(actor), QStringLiteral("Actor: Guard"));
    // An index without a template falls back to the plain caption and must not be used to look up
    // a name.
    actor.TemplateIndex = 7;
    EXPECT_EQ(ActorCaption(actor), QStringLiteral("Actor"));
}

// The two flags say whether the driving frame and the turret frame are shown. A warning about a
// hidden frame would ask the user to correct something out of reach, so each flag silences its own
// group.
TEST_F(ActorDialogRules, OkAsksAboutShownFramesOnly) {
    const QString fly = QStringLiteral("The actor is set to fly, but the rising speed is 0.");
    const QString turn = QStringLiteral("The actor is set to act as a turret/camera, but the turning speed is 0.");
    const QString range = QStringLiteral("The actor is set to act as a turret/camera, but the turning range is 0.");
    const QString ai = QStringLiteral("The actor is set to act as a turret/camera, but also has AI enabled.");
    Actor actor;
    // The value 4 is the flying bit of VehicleType. The combination 1, 2 and 64 further down
    // leaves it out, so a rising speed of 0 is then no problem.
    actor.VehicleType = 4;
    EXPECT_EQ(ActorOkWarnings(actor, true, true), std::vector<QString>{fly});
    EXPECT_TRUE(ActorOkWarnings(actor, false, true).empty()) << "the driving frame is hidden";
    actor.RiseSpeed = 0.5f;
    EXPECT_TRUE(ActorOkWarnings(actor, true, true).empty());
    actor.VehicleType = 1 | 2 | 64;
    actor.RiseSpeed = 0;
    EXPECT_TRUE(ActorOkWarnings(actor, true, true).empty()) << "no flying";

    actor.AutomaticControl = 1;
    actor.TurnSpeed = 0;
    actor.TurningRange = 0;
    // Bit 1 of AIFlags is what counts as enabled AI; with 2 alone, as below, the AI warning
    // disappears. The warnings come in a fixed order: speed, range, AI.
    actor.AIFlags = 1 | 2;
    EXPECT_EQ(ActorOkWarnings(actor, true, true), (std::vector<QString>{turn, range, ai}));
    EXPECT_TRUE(ActorOkWarnings(actor, true, false).empty()) << "the turret frame is hidden";
    actor.TurnSpeed = 1;
    actor.AIFlags = 2;
    EXPECT_EQ(ActorOkWarnings(actor, false, true), std::vector<QString>{range});
    // With AutomaticControl at 0 the actor is no turret, so the turning range of 0 no longer
    // matters.
    actor.AutomaticControl = 0;
    EXPECT_TRUE(ActorOkWarnings(actor, false, true).empty());
}

}  // namespace
}  // namespace tk
