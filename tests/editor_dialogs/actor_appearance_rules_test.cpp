// The actor dialog's appearance rules: the sprite lists' entries with their
// connections, a body's defaults, shared and stored colours, the dial's snap
// step and the attached effect's choice.

#include "editor/dialogs/actor_appearance_rules.h"

#include "../editor/actor_dialog_fixture.h"

#include "engine/model/globals.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using test::BodyHero;
using test::BodyRobot;

// The rules read the project's sprite sets from global tables. The fixture empties these before
// filling them, so that a test starts from the same project, and empties them again so that
// nothing reaches the next test.
class ActorAppearanceRules : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        test::FillActorDialogProject();
    }
    void TearDown() override { GameDataGlobals::ResetAll(); }

    // Reduces a list to its data values in display order, so that contents and order are compared
    // at once. A value of 0 or more is a sprite index, -1 is "(None)" and -3 stands for the
    // template's choice.
    static std::vector<int32_t> Data(const SpritePartList& list) {
        std::vector<int32_t> data;
        for (const SpritePartEntry& entry : list.entries) data.push_back(entry.data);
        return data;
    }
};

TEST_F(ActorAppearanceRules, PartListsShowTheSpritesThatFitTheBody) {
    Actor actor;
    const Actor view;
    actor.SpritePartIndex[PartBody] = BodyHero;
    struct Case {
        int32_t body, part, current;
        bool loading;
        std::vector<int32_t> data;
        int32_t selected;
    };
    // selected is a position in the list, not a sprite index. For the smiling face the data are
    // {-1, 0}: the sprite has index 0 but stands at position 1, after "(None)". A current value of
    // -2 adds an entry of its own in front and selects it at position 0, while -1 leaves nothing
    // selected.
    const Case cases[] = {
        {BodyHero, PartFace, test::FaceSmile, false, {-1, 0}, 1},
        {BodyHero, PartFace, test::FaceFrown, false, {-1, 0}, -1},  // the frown fits no body
        {BodyHero, PartFace, test::FaceFrown, true, {-1, 0, 1}, 2},  // still shown while filling
        {BodyHero, PartHair, -1, false, {-1, 1}, -1},  // "(None)" is never selected as such
        {BodyRobot, PartHair, -1, false, {-1, 0}, -1},   // bald holds no flag for the robot
        {-1, PartHair, -1, false, {-1, 0, 1}, -1},       // no body: every sprite
        {BodyHero, PartFace, -2, false, {-2, -1, 0}, 0},
        {BodyHero, PartMask, -1, false, {-1}, -1},
    };
    for (const Case& c : cases) {
        actor.SpritePartIndex[PartBody] = c.body;
        actor.SpritePartIndex[size_t(c.part)] = c.current;
        const SpritePartList list = SpritePartEntries(actor, view, c.part, false, c.loading);
        EXPECT_EQ(Data(list), c.data) << "part " << c.part << " current " << c.current;
        EXPECT_EQ(list.selected, c.selected) << "part " << c.part << " current " << c.current;
        // One entry leaves nothing to choose, so the mask list, which holds "(None)" alone, is
        // disabled.
        EXPECT_EQ(list.enabled, c.data.size() >= 2) << "part " << c.part;
        // Cleared so that only the body is carried into the next case, which sets its own.
        actor.SpritePartIndex[size_t(c.part)] = -1;
    }
    // The last case left the hero as the body, so this list holds "(None)" and the smile.
    const SpritePartList face = SpritePartEntries(actor, view, PartFace, false, false);
    ASSERT_EQ(face.entries.size(), 2u);
    EXPECT_EQ(face.entries[0].text, QStringLiteral("(None)"));
    EXPECT_EQ(face.entries[1].text, QStringLiteral("smile"));
}

TEST_F(ActorAppearanceRules, TemplateActorsListTheTemplateEntryAndItsValidBodies) {
    Actor actor;
    actor.TemplateIndex = test::TemplateGuardIndex;
    actor.SpritePartIndex[PartBody] = -3;
    // The view actor holds the parts that the template resolves to. Its body gives the -3 entry
    // its name, "(hero Look)", although the actor itself stores only -3.
    Actor view;
    view.SpritePartIndex[PartBody] = BodyHero;
    SpritePartList bodies = SpritePartEntries(actor, view, PartBody, false, false);
    EXPECT_EQ(Data(bodies), (std::vector<int32_t>{-1, -3, BodyHero})) << "the robot is not valid for the guard";
    EXPECT_EQ(bodies.selected, 1);
    EXPECT_EQ(bodies.entries[1].text, QStringLiteral("(hero Look)"));
    EXPECT_EQ(Data(SpritePartEntries(actor, view, PartBody, true, false)), (std::vector<int32_t>{-1, -3, 0, 1}))
        << "a template record lists every body";
    actor.TemplateIndex = test::TemplateStatueIndex;
    EXPECT_EQ(Data(SpritePartEntries(actor, view, PartBody, false, false)), (std::vector<int32_t>{-1, -3, 0, 1}))
        << "a template the body holds no flag for may use it";
    // With no sprite in the view to name the entry after, its text falls back to "(Template)".
    view.SpritePartIndex[PartFace] = -1;
    EXPECT_EQ(SpritePartEntries(actor, view, PartFace, false, false).entries[1].text, QStringLiteral("(Template)"));
}

TEST_F(ActorAppearanceRules, ABodyGivesItsDefaultPartsAndColors) {
    Actor actor;
    // The parts start out filled, so a -1 afterwards shows that the call cleared the part and did
    // not just leave it alone.
    actor.SpritePartIndex = {BodyHero, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A marker byte. A part that gains a sprite takes its identifier too, but a part cleared to -1
    // keeps the old bytes, so the identifier alone does not tell whether a part has a sprite.
    actor.SpritePartId[PartMask].bytes[0] = 0x77;
    TakeBodyDefaultParts(actor, SpriteSets[PartBody][BodyHero]);
    EXPECT_EQ(actor.SpritePartIndex[PartBody], BodyHero);
    EXPECT_EQ(actor.SpritePartIndex[PartFace], test::FaceSmile);
    EXPECT_EQ(actor.SpritePartId[PartFace].bytes[0], 0x20);
    EXPECT_EQ(actor.SpritePartIndex[PartHair], test::HairBald);
    EXPECT_EQ(actor.SpritePartId[PartHair].bytes[0], 0x31);
    EXPECT_EQ(actor.SpritePartIndex[PartHat], -1) << "a default beyond its category gives none";
    EXPECT_EQ(actor.SpritePartIndex[PartMask], -1);
    EXPECT_EQ(actor.SpritePartId[PartMask].bytes[0], 0x77) << "an identifier without a sprite stays";
    EXPECT_EQ(actor.SpritePartIndex[PartArms], 0) << "arms follow the body separately";

    // Button colours hold red in the low byte: 0x302010 is red 0x10, green 0x20 and blue 0x30. The
    // accessory's different blue shows that its colour is read separately from the body's.
    const std::array<int32_t, SpritePartCount> colors = BodyDefaultButtonColors(SpriteSets[PartBody][BodyHero]);
    EXPECT_EQ(colors[PartBody], 0x302010);
    EXPECT_EQ(colors[PartAccessory], 0x3B2010);

    // Comes after the defaults, because the arms take the body's index and the sleeves depend on
    // the shirt, which the defaults have just set.
    FollowBodyAndShirt(actor);
    EXPECT_EQ(actor.SpritePartIndex[PartArms], BodyHero);
    EXPECT_EQ(actor.SpritePartIndex[PartSleeves], -1) << "the shirt's default is none";
}

TEST_F(ActorAppearanceRules, SharedColorsFollowTheBody) {
    Actor actor;
    actor.SpritePartIndex[PartBody] = BodyHero;
    actor.SpritePartIndex[PartFace] = test::FaceSmile;
    actor.SpritePartIndex[PartHair] = test::HairCurly;
    // The result names the whole group that shares the colour, including the part asked about. A
    // part that does not share gives an empty list, not a list of itself.
    EXPECT_EQ(SharedColorParts(actor, PartFace), (std::vector<int32_t>{PartBody, PartFace}));
    EXPECT_TRUE(SharedColorParts(actor, PartHair).empty()) << "curly does not share";
    actor.SpritePartIndex[PartHair] = test::HairBald;
    EXPECT_EQ(SharedColorParts(actor, PartBody), (std::vector<int32_t>{PartBody, PartFace, PartHair}));
    // -3 is the template entry and no index into the sprite sets, so the face drops out of the
    // body's group and has none of its own.
    actor.SpritePartIndex[PartFace] = -3;
    EXPECT_EQ(SharedColorParts(actor, PartBody), (std::vector<int32_t>{PartBody, PartHair}));
    EXPECT_TRUE(SharedColorParts(actor, PartFace).empty());
}

TEST_F(ActorAppearanceRules, StoredColorsCarryTheOpacityArmsAndSleevesFollow) {
    Actor actor;
    std::array<int32_t, SpritePartCount> buttons{};
    // Each part gets a different multiple, so a colour stored under the wrong part would show.
    for (size_t part = 0; part < buttons.size(); ++part) buttons[part] = int32_t(0x010203 * (part + 1));
    StoreSpriteColors(actor, buttons, 0x80);
    for (int32_t part : SpriteRowParts)
        EXPECT_EQ(uint32_t(actor.SpritePartColor[size_t(part)]) >> 24, 0x80u) << part;
    // The arms and sleeves had button colours of their own in the array. These are ignored in
    // favour of the body's and the shirt's.
    EXPECT_EQ(actor.SpritePartColor[PartArms], actor.SpritePartColor[PartBody]);
    EXPECT_EQ(actor.SpritePartColor[PartSleeves], actor.SpritePartColor[PartShirt]);
    EXPECT_NE(actor.SpritePartColor[PartBody], actor.SpritePartColor[PartShirt]);
    // The body's button colour is 0x010203, that is red 3, green 2 and blue 1. Stored, red and
    // blue change places and the opacity goes on top: 0x80, 03, 02, 01.
    EXPECT_EQ(actor.SpritePartColor[PartBody], int32_t(0x80030201u)) << "the button colour's red is the low byte";
}

TEST_F(ActorAppearanceRules, TheDialSnapsByTheBodysDirections) {
    // A copy, so that the changes below do not reach the shared sprite set.
    SpriteSet body = SpriteSets[PartBody][BodyHero];
    EXPECT_EQ(BodySnapStep(nullptr), 0);
    EXPECT_EQ(BodySnapStep(&body), 90);
    // A picture in direction 5 halves the step from 90 to 45 degrees. Only tgKind 1 counts as a
    // picture here; with 2 the step goes back to 90.
    body.Poses[0].Directions[5].Graphics[0].tgKind = 1;
    EXPECT_EQ(BodySnapStep(&body), 45);
    body.Poses[0].Directions[5].Graphics[0].tgKind = 2;
    EXPECT_EQ(BodySnapStep(&body), 90) << "a model is no picture";
    // The extension's kind outweighs the poses: the pictures that gave 90 are still there, yet the
    // step is 0.
    body.Extension.Kind = 3;
    EXPECT_EQ(BodySnapStep(&body), 0);
    EXPECT_EQ(BodySnapStep(&SpriteSets[PartBody][BodyRobot]), 0) << "flat";
    // A picture in a diagonal direction by itself gives no step. The pose must be added first,
    // since a direction can only be set in a pose that exists.
    SpriteSet diagonalOnly;
    diagonalOnly.Poses.resize(1);
    diagonalOnly.Poses[0].Directions[1].Graphics[1].tgKind = 1;
    EXPECT_EQ(BodySnapStep(&diagonalOnly), 0);
    EXPECT_EQ(BodySnapStep(&SpriteSets[PartFace][0]), 0) << "no poses";
}

TEST_F(ActorAppearanceRules, ChoosingTheEffectSetsItsFlagsAndColors) {
    Actor actor;
    // These fields start at values other than the expected ones, so the checks below show that
    // choosing an effect sets them and drops the old playback state.
    actor.Effects[0].Looping = 0;
    actor.Effects[0].IsActorGraphic = 0;
    actor.Effects[0].Elapsed = 900;
    actor.Effects[0].LayerPlayback.resize(3);
    // The values are, in order, the effect, its colour and specular, the shadow flag, and the
    // shadow's colour and specular.
    ChooseAttachedEffect(actor, {1, int32_t(0x80102030u), 0x405060, 1, int32_t(0x11223344u), 0x556677});
    const EffectInstance& effect = actor.Effects[0];
    EXPECT_EQ(effect.EffectIndex, 1);
    EXPECT_EQ(effect.EffectId.bytes[0], 0x62);
    EXPECT_EQ(effect.Color, int32_t(0x80102030u));
    EXPECT_EQ(effect.Specular, 0x405060);
    EXPECT_EQ(effect.Shadow, 1);
    EXPECT_EQ(effect.ShadowColor, int32_t(0x11223344u));
    EXPECT_EQ(effect.ShadowSpecular, 0x556677);
    EXPECT_EQ(effect.Looping, 1);
    EXPECT_EQ(effect.IsActorGraphic, 1);
    EXPECT_EQ(effect.Elapsed, 0);
    EXPECT_TRUE(effect.LayerPlayback.empty()) << "an effect without layers plays nothing yet";

    // An actor without any effect gets its first slot even when the choice is -1, so Effects[0]
    // can be read after the call.
    actor.Effects.clear();
    ChooseAttachedEffect(actor, {-1, 0, 0, 0, 0, 0});
    ASSERT_EQ(actor.Effects.size(), 1u);
    EXPECT_EQ(actor.Effects[0].EffectIndex, -1);
}

}  // namespace
}  // namespace tk
