// Actor linking and templates: the references of an actor, a placed copy of
// a template that allows no changes, the equipment bonus, the old flying
// bodies, the collision, the template procedures and the inheritance with
// its cycles broken.

#include "engine/load/actor_linking.h"
#include "engine/load/linking.h"
#include "load/load_test_support.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

// Gives each test a few small resource lists to link against. No identifier occurs in two lists,
// so a reference that was looked up in the wrong list cannot end at the expected index.
class ActorLinkingTest : public LoadTest {
protected:
    void SetUp() override {
        LoadTest::SetUp();
        FillIds(SpriteSets[PartBody], {Id(1), Id(2)});
        // The box is x -4 to 4, y -2 to 6 and z 0 to 30, relative to the actor. The collision test
        // works out its expected numbers from it.
        SpriteSets[PartBody][1].Collision = {-4, -2, 4, 6, 0, 30, {}, 0, 0};
        SpriteSets[PartBody][1].Options = 2;  // marked as a legacy vehicle
        FillIds(SpriteSets[PartShirt], {Id(3)});
        FillIds(SpriteSets[PartHat], {Id(4)});
        FillIds(Items, {Id(10), Id(11)});
        FillIds(Effects, {Id(20), Id(21)});
        FillIds(Teams, {Id(30), Id(31)});
        FillIds(Statistics, {Id(40), Id(41)});
        FillIds(EquipmentAreas, {Id(50)});
        // Item 1, whose identifier is Id(11), adds 5 to statistic 0. The list has no second entry,
        // so statistic 1 gets no bonus.
        Items[1].EquipStatistics = {5};
    }

    // An actor with a statistic value for each statistic and an equipment slot.
    static Actor Placed() {
        Actor actor;
        actor.StatisticValues = {{100, 90}, {7, 7}};
        actor.Equipment.resize(1);
        return actor;
    }

    // Appends a template and returns its index. A parent is given the way a loaded file gives it,
    // as the unresolved index -2 with an identifier, so a test that walks the parents without
    // linking first has to write the resolved TemplateIndex itself.
    static int32_t AddTemplate(const UniqueId& id, int32_t parent = -1) {
        ActorTemplate actorTemplate;
        actorTemplate.Id = id;
        actorTemplate.BaseActor = Placed();
        actorTemplate.DefaultActor = Placed();
        if (parent >= 0) {
            actorTemplate.BaseActor.TemplateIndex = -2;
            actorTemplate.BaseActor.TemplateId = ActorTemplates[size_t(parent)].Id;
        }
        ActorTemplates.push_back(actorTemplate);
        return UpperBoundOf(ActorTemplates);
    }
};

// One reference before and after linking: index and id are what the actor holds, want is the index
// expected. Negative indices are states: -1 is no reference, -2 one that could not be resolved and
// -3 one taken from the template.
struct ReferenceCase {
    const char* what;
    int32_t index;
    UniqueId id;
    int32_t want;
};

TEST_F(ActorLinkingTest, ReferencesFollowTheActorRule) {
    // The identifier wins over a stored index: 3 with Id(4) becomes 0, the place of that hat. An
    // index without an identifier is kept, as 5 shows, and -1 and -3 are left alone even when the
    // identifier would be found.
    const ReferenceCase cases[] = {
        {"found", -2, Id(4), 0},
        {"stale index renumbered", 3, Id(4), 0},
        {"none: unresolved becomes none", -2, UniqueIdNone, -1},
        {"none: an index stays", 5, UniqueIdNone, 5},
        {"any: unresolved becomes the template's", -2, UniqueIdAny, -3},
        {"other: unresolved", 0, Id(99), -2},
        {"none untouched", -1, Id(4), -1},
        {"the template's untouched", -3, Id(4), -3},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Actor actor;
        actor.SpritePartIndex[PartHat] = c.index;
        actor.SpritePartId[PartHat] = c.id;
        actor.TeamIndex = c.index;
        // The table is written for hats. Id(4) is swapped for Id(30), the first team, so that a
        // found reference means index 0 in both lists.
        actor.TeamId = c.id == Id(4) ? Id(30) : c.id;
        // The two flags are keepOwnData and templateRecord, as the equipment test below names
        // them. With true and false the actor is linked but takes over no template's base actor.
        LinkActor(actor, true, false);
        EXPECT_EQ(actor.SpritePartIndex[PartHat], c.want);
        // Teams take no "any": it is an identifier like others there.
        EXPECT_EQ(actor.TeamIndex, c.id == UniqueIdAny ? -2 : c.want);
    }
}

TEST_F(ActorLinkingTest, EveryReferenceOfAnActorIsLinked) {
    Actor actor = Placed();
    actor.SpritePartIndex[PartBody] = -2;
    actor.SpritePartId[PartBody] = Id(2);
    // Arms and sleeves hold no identifier here. They follow the body and the shirt whatever they
    // held before, so 0 becomes 1 with the body and 6 becomes 0 with the shirt.
    actor.SpritePartIndex[PartArms] = 0;
    actor.SpritePartIndex[PartShirt] = -2;
    actor.SpritePartId[PartShirt] = Id(3);
    actor.SpritePartIndex[PartSleeves] = 6;
    actor.Inventory = {InventoryEntry{-2, Id(11)}, InventoryEntry{0, UniqueIdNone}};
    actor.Equipment[0].ItemIndex = -2;
    actor.Equipment[0].ItemId = UniqueIdAny;
    actor.ActionIconIndex = -2;
    actor.ActionIconId = Id(21);
    actor.DeadActionIconIndex = -2;
    actor.DeadActionIconId = UniqueIdAny;
    EffectInstance attached;
    attached.EffectIndex = -2;
    attached.EffectId = Id(20);
    // A wrong size on purpose: the effect's single frame below has two keys, so linking must
    // replace these three playback states with two.
    attached.LayerPlayback.resize(3);
    Effects[0].Graphics.resize(1);
    Effects[0].Timeline = {{EffectKey{}, EffectKey{}}};
    actor.AttachedEffects = {attached};
    actor.Effects[0].EffectIndex = -2;
    actor.Effects[0].EffectId = UniqueIdAny;
    actor.KeyItemIndex = -2;
    actor.KeyItemId = Id(10);
    // Index 1 is a valid team but disagrees with the identifier. Id(30) is team 0, and the
    // identifier decides.
    actor.TeamIndex = 1;
    actor.TeamId = Id(30);
    LinkActor(actor, true, false);
    EXPECT_EQ(actor.SpritePartIndex[PartBody], 1);
    EXPECT_EQ(actor.SpritePartIndex[PartArms], 1);
    EXPECT_EQ(actor.SpritePartIndex[PartShirt], 0);
    EXPECT_EQ(actor.SpritePartIndex[PartSleeves], 0);
    EXPECT_EQ(actor.Inventory[0].ItemIndex, 1);
    // An entry with an index but no identifier keeps both as they are; linking does not look up
    // the identifier of item 0.
    EXPECT_EQ(actor.Inventory[1].ItemId, UniqueIdNone);  // not completed
    EXPECT_EQ(actor.Equipment[0].ItemIndex, -3);
    EXPECT_EQ(actor.ActionIconIndex, 1);
    EXPECT_EQ(actor.DeadActionIconIndex, -3);
    EXPECT_EQ(actor.AttachedEffects[0].EffectIndex, 0);
    // Made afresh: one state per layer of the effect's first frame.
    EXPECT_EQ(actor.AttachedEffects[0].LayerPlayback.size(), 2u);
    EXPECT_EQ(actor.Effects[0].EffectIndex, -2);  // "any" is no effect of an instance
    EXPECT_EQ(actor.KeyItemIndex, 0);
    EXPECT_EQ(actor.TeamIndex, 0);
}

// Unlike the other references, a template index of -1 does not stop the search: with Id(61) it
// becomes 1. An identifier that is not found gives -2 even over the valid index 0, and without an
// identifier -2 becomes -1 while 1 stays.
TEST_F(ActorLinkingTest, TheTemplateIsAlwaysFoundByIdentifier) {
    AddTemplate(Id(60));
    AddTemplate(Id(61));
    const std::tuple<int32_t, UniqueId, int32_t> cases[] = {
        {-1, Id(61), 1}, {0, Id(99), -2}, {-2, UniqueIdNone, -1}, {1, UniqueIdNone, 1}};
    for (const auto& [index, id, want] : cases) {
        Actor actor;
        actor.TemplateIndex = index;
        actor.TemplateId = id;
        LinkActor(actor, true, false);
        EXPECT_EQ(actor.TemplateIndex, want);
    }
}

TEST_F(ActorLinkingTest, APlacedCopyOfAFixedTemplateBecomesItsBaseActorKeepingItsOwnPlace) {
    const int32_t t = AddTemplate(Id(60));
    ActorTemplate& fixed = ActorTemplates[size_t(t)];
    // A template that is not changeable makes its placed copies take the base actor's values when
    // they are linked without keepOwnData.
    fixed.Changeable = 0;
    Actor& base = fixed.BaseActor;
    base.Name = QStringLiteral("Character Base");
    base.Title = QStringLiteral("Guard");
    base.Speed = 3.5f;
    // The base actor gets a place, a route and navigation values of its own, so copying one of
    // them by mistake would show in the placed actor.
    base.X = base.Y = base.Z = 1;
    base.Route = {9};
    base.NavCellX = base.NavCellY = 1;
    base.NavDirection = 0.5f;

    Actor actor = Placed();
    actor.Name = QStringLiteral("Character Placed");
    actor.Title = QStringLiteral("Own title");
    actor.X = 64, actor.Y = 96, actor.Z = 8;
    actor.Direction = 1.25f;
    actor.Route = {2, 3};
    actor.FollowActor = 4;
    actor.PlayerIndex = 1;
    actor.PartySlot = 2;
    actor.NavCellX = 7, actor.NavCellY = 8;
    actor.NavDirection = 2.5f;
    actor.TemplateIndex = -2;
    actor.TemplateId = Id(60);

    // Copied before the first link, so both actors start out equal and only the keepOwnData flag
    // tells them apart.
    Actor kept = actor;
    LinkActor(kept, true, false);  // a map's actor keeps its own values
    EXPECT_EQ(kept.Title, QStringLiteral("Own title"));

    LinkActor(actor, false, false);
    EXPECT_EQ(actor.Title, QStringLiteral("Guard"));
    EXPECT_EQ(actor.Speed, 3.5f);
    EXPECT_EQ(actor.Name, QStringLiteral("Character Placed"));
    EXPECT_EQ(actor.X, 64);
    EXPECT_EQ(actor.Y, 96);
    EXPECT_EQ(actor.Z, 8);
    EXPECT_EQ(actor.Direction, 1.25f);
    EXPECT_EQ(actor.Route, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(actor.FollowActor, 4);
    EXPECT_EQ(actor.PlayerIndex, 1);
    EXPECT_EQ(actor.PartySlot, 2);
    EXPECT_EQ(actor.NavCellX, 7);
    EXPECT_EQ(actor.NavCellY, 8);
    EXPECT_EQ(actor.NavDirection, 2.5f);
    // The base actor has no template of its own, so the copy's reference to its template has to
    // survive the takeover too; otherwise the actor would forget where it came from.
    EXPECT_EQ(actor.TemplateIndex, t);
    EXPECT_EQ(actor.TemplateId, Id(60));
}

TEST_F(ActorLinkingTest, EquipmentAddsItsBonusOnlyToAPlacedActorWhilePlaying) {
    struct Case {
        bool playing, keepOwnData, templateRecord;
        int32_t wantMaximum, wantCurrent;
    };
    // The first row is the only one that gets the bonus: 100 + 5 and 90 + 5. Each row after it
    // changes just one of the three flags, which shows that every condition is needed by itself.
    const Case cases[] = {
        {true, false, false, 105, 95},
        {true, true, false, 100, 90},
        {true, false, true, 100, 90},
        {false, false, false, 100, 90},
    };
    for (const Case& c : cases) {
        PlayingFlag = c.playing;
        Actor actor = Placed();
        actor.Equipment[0].ItemIndex = -2;
        actor.Equipment[0].ItemId = Id(11);
        LinkActor(actor, c.keepOwnData, c.templateRecord);
        // The item reference is resolved in every case; only the bonus depends on the flags.
        EXPECT_EQ(actor.Equipment[0].ItemIndex, 1);
        EXPECT_EQ(actor.StatisticValues[0].Maximum, c.wantMaximum);
        EXPECT_EQ(actor.StatisticValues[0].Current, c.wantCurrent);
        EXPECT_EQ(actor.StatisticValues[1].Maximum, 7);  // no bonus for statistic 1
    }
}

TEST_F(ActorLinkingTest, OldActorsOnALegacyVehicleBodyFly) {
    // The boundary lies between 100641 and 100642. Up to it the bits 0x34 are added to the vehicle
    // type the actor already has, so 65 becomes 117; later versions keep 65.
    const std::pair<int32_t, int32_t> cases[] = {{100641, 65 | 0x34}, {100500, 65 | 0x34}, {100642, 65}};
    for (const auto& [version, want] : cases) {
        Actor actor;
        actor.SourceVersion = version;
        actor.SpritePartIndex[PartBody] = -2;
        actor.SpritePartId[PartBody] = Id(2);
        LinkActor(actor, true, false);
        EXPECT_EQ(actor.VehicleType, want) << version;
    }
    // A body without the mark changes nothing.
    Actor plain;
    // Old enough for the change, so only the missing mark on body 0 can be what keeps the type at
    // 65.
    plain.SourceVersion = 100400;
    plain.SpritePartIndex[PartBody] = -2;
    plain.SpritePartId[PartBody] = Id(1);
    LinkActor(plain, true, false);
    EXPECT_EQ(plain.VehicleType, 65);
}

TEST_F(ActorLinkingTest, TheCollisionIsTheBodysShapeOrTheDefaultAtTheActor) {
    Actor actor;
    actor.X = 100, actor.Y = 200, actor.Z = 10;
    LinkActor(actor, true, false);
    EXPECT_EQ(actor.BodyShape, DefaultCollisionShape);
    // Without a body the default shape is moved to the actor: x from 100 - 12 to 100 + 12, y from
    // 200 - 8 to 200 + 16, z from 10 to 10 + 64.
    EXPECT_EQ(actor.BodyBox, (CollisionBox{88, 192, 112, 216, 10, 74}));

    actor.SpritePartIndex[PartBody] = -2;
    actor.SpritePartId[PartBody] = Id(2);
    // Only x is scaled: -4 and 4 become -8 and 8, giving 92 to 108, while y runs unscaled from 198
    // to 206. BodyShape stays the sprite's own shape; the scale goes into BodyBox alone.
    actor.ScaleX = 2;
    LinkActor(actor, true, false);
    EXPECT_EQ(actor.BodyShape, SpriteSets[PartBody][1].Collision);
    EXPECT_EQ(actor.BodyBox, (CollisionBox{92, 198, 108, 206, 10, 40}));
}

TEST_F(ActorLinkingTest, WhilePlayingAnActorTakesItsOwnInterfacesFields) {
    PlayingFlag = true;
    GameMap menu;
    menu.Name = QStringLiteral("Menu");
    menu.IsInterface = true;
    menu.Fields.resize(2);
    menu.Fields[1].Name = QStringLiteral("Health");
    menu.SpawnPoints.resize(1);
    Maps.Append(GameMap{});  // a map of the same name is no interface
    Maps[0].Name = QStringLiteral("Menu");
    Maps.Append(menu);
    Actor actor;
    // The name is matched without regard to case. Map 0 bears it too but is no interface, so the
    // kind becomes 1, the index of the map that is one.
    actor.Interface = {-2, QStringLiteral("menu"), {}};
    actor.InterfaceState = 3;
    LinkActor(actor, true, false);
    EXPECT_EQ(actor.Interface.Kind, 1);
    ASSERT_EQ(actor.InterfaceFields.size(), 2u);
    EXPECT_EQ(actor.InterfaceFields[1].Name, QStringLiteral("Health"));
    EXPECT_EQ(actor.InterfaceSpawnPoints.size(), 1u);
    // The state 3 belonged to the actor before its fields were replaced, so it is reset along with
    // them.
    EXPECT_EQ(actor.InterfaceState, -1);

    // An unknown interface named by index keeps its kind; the template's stays -3.
    Actor stale;
    stale.Interface = {5, QStringLiteral("Gone"), {}};
    LinkActor(stale, true, false);
    EXPECT_EQ(stale.Interface.Kind, 5);
    EXPECT_TRUE(stale.InterfaceFields.empty());
    Actor inherits;
    LinkActor(inherits, true, false);
    EXPECT_EQ(inherits.Interface.Kind, -3);
}

TEST_F(ActorLinkingTest, ApplyingATemplateFillsWhatTheActorLeavesAndAddsWhatAddsUp) {
    // The actor takes over interface kind 0, an index into Maps, so a map 0 has to exist.
    Maps.Append(GameMap{});
    Actor t = Placed();
    t.Interface = {0, QStringLiteral("Hud"), Id(70)};
    t.Equipment[0].ItemIndex = 1;
    t.Equipment[0].ItemId = Id(11);
    t.SpritePartIndex[PartHat] = 0;
    t.SpritePartId[PartHat] = Id(4);
    t.ActionIconIndex = 1;
    t.DeadActionIconIndex = 0;
    t.StatisticValues = {{1, 2}, {3, 4}};
    t.Inventory = {InventoryEntry{0, Id(10)}};
    t.Money = 50000;
    t.Experience = 12;
    t.Points = 3;
    EventTrigger fromTemplate;
    fromTemplate.Event = 8;
    fromTemplate.Script.Text = QStringLiteral("x = 1");
    fromTemplate.Script.Statements.resize(1);
    EventTrigger alreadyInherited = fromTemplate;
    // This trigger already points at trigger 0 of template 2. Applying t must pass that origin on
    // and not record t as the source.
    alreadyInherited.Script.TemplateIndex = 2;
    alreadyInherited.Script.TemplateTrigger = 0;
    t.Triggers = {fromTemplate, alreadyInherited};
    t.Variables = {ObjectVariable{17, Variant(int32_t(4))}};

    Actor actor = Placed();
    // The -3 marks what the actor leaves to the template. Only the kind and the name are taken
    // over; the identifier Id(71) stays the actor's own.
    actor.Interface = {-3, QStringLiteral("*"), Id(71)};
    actor.Equipment[0].ItemIndex = -3;
    actor.SpritePartIndex[PartHat] = -3;
    actor.SpritePartIndex[PartShirt] = 0;
    actor.ActionIconIndex = -3;
    // An icon the actor names itself is not replaced, so the template's 0 is ignored here.
    actor.DeadActionIconIndex = 1;
    actor.Inventory = {InventoryEntry{1, Id(11)}};
    actor.Money = 10000;
    actor.Triggers = {EventTrigger{}};
    // The last argument is the template's index, which is recorded in the scripts handed down.
    ApplyTemplateToActor(actor, t, 4);

    EXPECT_EQ(actor.Interface.Kind, 0);
    EXPECT_EQ(actor.Interface.Name, QStringLiteral("Hud"));
    EXPECT_EQ(actor.Interface.Id, Id(71));
    EXPECT_EQ(actor.Equipment[0].ItemIndex, 1);
    EXPECT_EQ(actor.SpritePartIndex[PartHat], 0);
    EXPECT_EQ(actor.SpritePartId[PartHat], Id(4));
    EXPECT_EQ(actor.SpritePartIndex[PartShirt], 0);
    EXPECT_EQ(actor.ActionIconIndex, 1);
    EXPECT_EQ(actor.DeadActionIconIndex, 1);
    // The template's values, plus the bonus of the equipment taken over.
    EXPECT_EQ(actor.StatisticValues[0].Maximum, 100 + 1 + 5);
    EXPECT_EQ(actor.StatisticValues[0].Current, 90 + 2 + 5);
    // 7 + 3; the item's bonus reaches statistic 0 only.
    EXPECT_EQ(actor.StatisticValues[1].Maximum, 10);
    ASSERT_EQ(actor.Inventory.size(), 2u);
    EXPECT_EQ(actor.Inventory[1].ItemIndex, 0);
    EXPECT_EQ(actor.Money, 60000);
    EXPECT_EQ(actor.Experience, 12);
    EXPECT_EQ(actor.Points, 3);
    ASSERT_EQ(actor.Triggers.size(), 3u);
    EXPECT_EQ(actor.Triggers[1].Script.TemplateIndex, 4);
    // The trigger's place in the template's list, not in the actor's, where it now stands at 1. A
    // script handed down this way is kept as a reference, so its text and statements are emptied.
    EXPECT_EQ(actor.Triggers[1].Script.TemplateTrigger, 0);
    EXPECT_TRUE(actor.Triggers[1].Script.Text.isEmpty());
    EXPECT_TRUE(actor.Triggers[1].Script.Statements.empty());
    EXPECT_EQ(actor.Triggers[2].Script.TemplateIndex, 2);
    EXPECT_EQ(actor.Triggers[2].Script.Text, QStringLiteral("x = 1"));
    ASSERT_EQ(actor.Variables.size(), 1u);
    EXPECT_EQ(actor.Variables[0].Symbol, 17);

    // Not a template's own record: the scripts stay.
    Actor plain;
    // With -1 there is no template index to refer to, so the actor needs the text itself.
    ApplyTemplateToActor(plain, t, -1);
    EXPECT_EQ(plain.Triggers[0].Script.Text, QStringLiteral("x = 1"));
    EXPECT_EQ(plain.Triggers[0].Script.TemplateIndex, -1);

    // A record applied to itself doubles what adds up.
    ApplyTemplateToActor(t, t, -1);
    EXPECT_EQ(t.Inventory.size(), 2u);
    EXPECT_EQ(t.Money, 100000);
}

TEST_F(ActorLinkingTest, WhilePlayingAPlacedActorTakesItsRootTemplatesBaseActor) {
    PlayingFlag = true;
    const int32_t parent = AddTemplate(Id(60));
    const int32_t variant = AddTemplate(Id(61), parent);
    ActorTemplates[size_t(variant)].Variant = 1;
    // Resolved by hand, because the root is found by following indices and AddTemplate leaves -2
    // here.
    ActorTemplates[size_t(variant)].BaseActor.TemplateIndex = parent;
    // The two amounts tell the templates apart: 70000 can only come from the root, 1 only from the
    // variant itself.
    ActorTemplates[size_t(parent)].BaseActor.Money = 70000;
    ActorTemplates[size_t(variant)].BaseActor.Money = 1;

    Actor actor = Placed();
    actor.TemplateIndex = -2;
    actor.TemplateId = Id(61);
    LinkActor(actor, false, false);
    EXPECT_EQ(actor.TemplateIndex, variant);
    EXPECT_EQ(actor.Money, 70000);  // the variant's root is its parent

    // Keeping its own data, or in the editor, it takes nothing.
    Actor kept = Placed();
    // TemplateIndex keeps its default, since a template is found by identifier alone.
    kept.TemplateId = Id(61);
    LinkActor(kept, true, false);
    EXPECT_EQ(kept.Money, 0);
    PlayingFlag = false;
    LinkActor(kept, false, false);
    EXPECT_EQ(kept.Money, 0);
}

// The walk goes on while the current template is a variant and stops at the first that is not.
// With only c marked it ends at b, with b marked as well at a, and a template that is no variant
// is its own root.
TEST_F(ActorLinkingTest, RootTemplateFollowsVariantsUpToTheFirstNonVariant) {
    const int32_t a = AddTemplate(Id(60));
    const int32_t b = AddTemplate(Id(61), a);
    const int32_t c = AddTemplate(Id(62), b);
    ActorTemplates[size_t(b)].BaseActor.TemplateIndex = a;
    ActorTemplates[size_t(c)].BaseActor.TemplateIndex = b;
    ActorTemplates[size_t(c)].Variant = 1;
    EXPECT_EQ(RootTemplate(c), b);
    ActorTemplates[size_t(b)].Variant = 1;
    EXPECT_EQ(RootTemplate(c), a);
    EXPECT_EQ(RootTemplate(a), a);
    // A cycle of variants ends rather than turning for ever.
    ActorTemplates[size_t(a)].Variant = 1;
    ActorTemplates[size_t(a)].BaseActor.TemplateIndex = c;
    const int32_t root = RootTemplate(c);
    // Which member of the cycle comes out is left open; the test asks only that the call returns a
    // valid index.
    EXPECT_TRUE(root >= a && root <= c);
}

TEST_F(ActorLinkingTest, AnActorFromAVariantIsRecordedAsItsParentWithTheParentApplied) {
    const int32_t p = AddTemplate(Id(60));
    const int32_t v = AddTemplate(Id(61), p);
    ActorTemplates[size_t(v)].BaseActor.TemplateIndex = p;
    ActorTemplates[size_t(v)].Variant = 1;
    ActorTemplates[size_t(v)].DefaultActor.Title = QStringLiteral("Variant");
    ActorTemplates[size_t(v)].DefaultActor.Money = 1;
    ActorTemplates[size_t(p)].DefaultActor.Money = 20;  // placeable: its default actor is applied
    ActorTemplates[size_t(p)].BaseActor.Money = 300;

    Actor actor;
    // The variant's default actor adds its parent's default actor: 1 + 20 = 21. The 300 of the
    // parent's base actor would show if the wrong record were used.
    ActorFromTemplate(actor, v, false);
    EXPECT_EQ(actor.TemplateIndex, p);
    EXPECT_EQ(actor.TemplateId, Id(60));
    EXPECT_EQ(actor.Title, QStringLiteral("Variant"));
    EXPECT_EQ(actor.Money, 21);

    // Not a variant: the template itself, nothing applied.
    ActorTemplates[size_t(v)].Variant = 0;
    // The same actor is passed again. Its 21 must be gone, so the call replaces the old contents
    // before it adds anything.
    ActorFromTemplate(actor, v, false);
    EXPECT_EQ(actor.TemplateIndex, v);
    EXPECT_EQ(actor.Money, 1);

    // From the base actor every parent is applied; a parent that is not
    // placeable gives its base actor.
    ActorTemplates[size_t(p)].Placeable = 0;
    ActorTemplates[size_t(v)].BaseActor.Money = 4000;
    // With true the base actors count: 4000 + 300. The template is no longer a variant, yet its
    // parent is applied and recorded all the same.
    ActorFromTemplate(actor, v, true);
    EXPECT_EQ(actor.TemplateIndex, p);
    EXPECT_EQ(actor.Money, 4300);

    EXPECT_THROW(ActorFromTemplate(actor, 7, false), Error);
}

TEST_F(ActorLinkingTest, InheritanceAppliesParentsFirstAndBreaksEveryCycle) {
    PlayingFlag = true;
    // 0 and 1 are each other's parents, 2 is its own parent, 3, 4 and 5 form
    // a cycle of three, 6 inherits from 4 and 7 from 6; 8 has no parent and
    // 9 a parent that does not exist.
    for (uint8_t n = 0; n < 10; ++n) AddTemplate(Id(uint8_t(60 + n)));
    // Written as child and parent. AddTemplate cannot build these links itself, since a cycle
    // needs parents that are added later than their children.
    const std::pair<int32_t, int32_t> parents[] = {{0, 1}, {1, 0}, {2, 2}, {3, 4}, {4, 5}, {5, 3}, {6, 4}, {7, 6}};
    for (const auto& [child, parent] : parents) {
        ActorTemplates[size_t(child)].BaseActor.TemplateIndex = -2;
        ActorTemplates[size_t(child)].BaseActor.TemplateId = Id(uint8_t(60 + parent));
    }
    ActorTemplates[9].BaseActor.TemplateIndex = -2;
    ActorTemplates[9].BaseActor.TemplateId = Id(99);
    for (ActorTemplate& actorTemplate : ActorTemplates) actorTemplate.BaseActor.Points = 1;

    ApplyTemplateInheritance();

    // A cycle is cut where the walk would return to a template it has already passed. From 0 it
    // reaches 1, whose parent is 0, so 1 loses its parent; from 3 it goes through 4 to 5, so 5
    // loses its. Template 9 keeps -2, because a parent that is not found is no cycle.
    const int32_t wantParent[] = {1, -1, -1, 4, 5, -1, 4, 6, -1, -2};
    // Only the three templates whose parent was cut, 1, 2 and 5, are marked as changed.
    const bool wantChanged[] = {false, true, true, false, false, true, false, false, false, false};
    for (size_t t = 0; t < ActorTemplates.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(ActorTemplates[t].Parent(), wantParent[t]);
        EXPECT_EQ(ActorTemplates[t].Changed, wantChanged[t]);
        EXPECT_TRUE(ActorTemplates[t].InheritanceApplied);
        if (wantParent[t] == -1) {
            // The identifier has to go with the index. Templates are found by identifier even when
            // the index is -1, so one left behind would close the cycle again at the next link.
            EXPECT_EQ(ActorTemplates[t].BaseActor.TemplateId, UniqueIdNone);
        }
    }
    // Parent first: each base actor holds its own point and its parent's sum.
    const int32_t wantPoints[] = {2, 1, 1, 3, 2, 1, 3, 4, 1, 1};
    for (size_t t = 0; t < ActorTemplates.size(); ++t) EXPECT_EQ(ActorTemplates[t].BaseActor.Points, wantPoints[t]) << t;

    // A second call applies nothing again and ends.
    ApplyTemplateInheritance();
    for (size_t t = 0; t < ActorTemplates.size(); ++t) EXPECT_EQ(ActorTemplates[t].BaseActor.Points, wantPoints[t]) << t;
}

}  // namespace
}  // namespace tk::testing
