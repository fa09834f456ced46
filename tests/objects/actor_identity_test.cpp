// The actor table's identity and appearance names, row by row through
// AccessObjectProperty on the property layer's test world, then a few
// scripts through the compiler and the executor.

#include "objects/object_world.h"
#include "objects/property_table.h"

#include "engine/base/conversions.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"
#include "engine/script/dispatch.h"
#include "engine/world/actor_indices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// The world's appearance resources: effects, sprites and templates.
constexpr int32_t SparkEffect = 0, SmokeEffect = 1;
// These are positions in the sprite list that AddAppearances assigns to PartHat, so the order
// there and the values here must agree. The two hats differ in one way that the colour rows lean
// on: the helmet's options are 8 and the cap's are 0. Swapping them would turn the "follows the
// body" rows into the opposite case.
constexpr int32_t HelmetHat = 0, CapHat = 1;  // the helmet takes the body colour
constexpr int32_t TunicShirt = 0;             // takes the body colour
// Positions in ActorTemplates in the order AddAppearances appends them, which holds as long as
// that list is empty when it runs. Beast stays outside the guard's line of templates, so it serves
// as the existing template for which IsA answers 0. With three entries, 3 is the first index past
// the end, the value the stale template row uses.
constexpr int32_t PersonTemplate = 0, SoldierTemplate = 1, BeastTemplate = 2;

// The actor is looked up on each call instead of being kept in a reference. The rows of the tables
// are built before any test has set up its world, so their lambdas must reach the actor by index
// when they run. The lookup is also checked: at() throws if the map has no such actor.
Actor& Guard() { return Maps[KeepMap].Actors.at(GuardActor); }
Actor& Scout() { return Maps[KeepMap].Actors.at(ScoutActor); }
Actor& Cart() { return Maps[KeepMap].Actors.at(CartActor); }

// The cast to unsigned makes the text the plain 32-bit pattern, so a colour whose top byte is ff,
// which is negative as an int32_t, reads as written: 0xFF00FF00 gives "ff00ff00". There is no
// padding, so 0x11 gives "11" and not "00000011"; expected texts must leave out leading zeros too.
QString Hex(int32_t value) { return QString::number(uint32_t(value), 16); }

// The colours of the parts named, in order.
QString PartColors(Actor& actor, std::initializer_list<int> parts) {
    QStringList texts;
    // The part number is used as an index without a check, so pass just the Part constants. The
    // texts are joined with single spaces in the order asked for, which lets one expected string
    // cover both the parts that should change and those that should not.
    for (const int part : parts) texts << Hex(actor.SpritePartColor[size_t(part)]);
    return texts.join(u' ');
}

// Each attached effect as "<effect>:<colour hex>:<looping>".
QString Attached(Actor& actor) {
    QStringList texts;
    // List order is kept in the text, so it shows where an entry stands as well as what it holds:
    // "0:ab:0 1:2:0" is Spark in colour ab followed by Smoke in colour 2, neither looping. An
    // actor without attached effects gives an empty text, which is what the refused attach rows
    // expect.
    for (const EffectInstance& e : actor.AttachedEffects)
        texts << QStringLiteral("%1:%2:%3").arg(e.EffectIndex).arg(Hex(e.Color)).arg(e.Looping);
    return texts.join(u' ');
}

// Builds an entry as if it had been playing for some time. The effect index may be -1 for an entry
// without an effect, as the guard's texture entries have. EffectId is not filled in here, so a row
// that finds it equal to an effect's Id knows that the property code wrote it.
EffectInstance Instance(int32_t effect, int32_t color, int32_t elapsed = 0) {
    EffectInstance instance;
    instance.EffectIndex = effect;
    instance.Color = color;
    instance.Elapsed = elapsed;
    // The size 3 works as a marker. Code that gives the entry an effect afresh leaves a size of 1,
    // while an entry it did not touch still has 3, and the reuse and texture rows read the size to
    // tell the two apart.
    instance.LayerPlayback.resize(3);  // stale: the effects have one layer
    return instance;
}

// Fills the shared appearance tables and then dresses the guard from them. The guard must already
// exist, so this runs after the base world's set-up. Effects and templates are appended, so the
// index constants above are right only if both lists start empty; the sprite lists are assigned
// whole and do not depend on what was there.
void AddAppearances() {
    for (const char* name : {"Spark", "Smoke"}) {
        Effect effect;
        effect.Name = QString::fromUtf8(name);
        // The size is read before the push, so the fill byte differs per effect: 0x40 for Spark
        // and 0x41 for Smoke when the list starts empty. Distinct ids matter to the row that sets
        // the texture to "smoke", which compares the stored id with that of effect 1; with equal
        // ids it could not notice the wrong effect.
        effect.Id = FilledUniqueId(uint8_t(0x40 + tk::Effects.size()));
        // One layer holding a single default key. This is the layer count that a rebuilt
        // LayerPlayback must match, so adding a layer here changes the sizes expected by the
        // texture and reuse rows.
        effect.Timeline = {{EffectKey{}}};
        tk::Effects.push_back(effect);
    }
    // The options value decides whether a part shares the body's colour: the sprites given 8 do,
    // those given 0 keep their own. The human body has 0 because it is the source of the shared
    // colour, not a follower.
    const auto sprite = [](const char* name, uint8_t options) {
        SpriteSet set;
        set.Name = QString::fromUtf8(name);
        set.Options = options;
        return set;
    };
    SpriteSets[PartBody] = {sprite("Human", 0)};
    SpriteSets[PartHat] = {sprite("Helmet", 8), sprite("Cap", 0)};
    SpriteSets[PartShirt] = {sprite("Tunic", 8)};
    for (const char* name : {"Person", "Soldier", "Beast"}) {
        ActorTemplate t;
        t.Name = QString::fromUtf8(name);
        ActorTemplates.push_back(t);
    }
    // This makes a chain of two: the guard is a Soldier, and a Soldier's base actor is a Person.
    // IsA therefore has to walk past the guard's own template to answer 1 for "person", which also
    // checks that names match without regard to case. It must follow the loop, since it indexes
    // entries the loop appends.
    ActorTemplates[SoldierTemplate].BaseActor.TemplateIndex = PersonTemplate;
    Guard().TemplateIndex = SoldierTemplate;
    // Just the guard gets this variable. The name is then a known symbol while the scout has no
    // such variable, so the row that sets Mood on the scout tests a missing variable rather than
    // an unknown word.
    Guard().Variables = {ObjectVariable{InternSymbol(u"Mood"), Variant("calm")}};
    // Two texture entries without an effect. Their colours differ from each other and from the
    // body's ffffd060, so the row that reads Color can tell entry 0 from entry 1 and from the
    // body. Having a second entry also shows which writes reach them all (Color, Specular) and
    // which stop at entry 0 (Texture).
    Guard().Effects = {Instance(-1, 0x7F7F7F7F), Instance(-1, 0x10101010)};
}

// The fixture for both the tables and the single tests below. It hands the base world the function
// that registers the identity names, then adds the appearances in SetUp, so a test starts from a
// freshly dressed guard and may change it freely.
class ActorIdentityTest : public ObjectWorldTest {
protected:
    ActorIdentityTest() : ObjectWorldTest(RegisterActorIdentityProperties) {}
    void SetUp() override {
        // The base goes first because AddAppearances writes to the guard, and Guard() throws while
        // the map has no actors.
        ObjectWorldTest::SetUp();
        AddAppearances();
    }
};

using Case = PropertyCase;
using ActorIdentityTable = PropertyTable<ActorIdentityTest>;

// One body serves all the tables below. A row reads: title, preparation, object, property name,
// arguments, mode, value, expected message, state reader, expected state. The value is the
// expected answer in GetMode and the value written in SetMode. An empty message means success.
// Rows that expect a message often read the state as well, to show that the refused call left the
// actor as it was.
TEST_P(ActorIdentityTable, AnswersChangesOrRefuses) { CheckRow(); }

// ---------------------------------------------------------------- identity

INSTANTIATE_TEST_SUITE_P(
    Identity, ActorIdentityTable,
    ::testing::Values(
        Case{"name of a character without its prefix", {}, CharacterOf(GuardActor), "Name", {}, GetMode, Text("Guard"),
             "", {}, ""},
        Case{"name of a vehicle", {}, VehicleOf(CartActor), "Name", {}, GetMode, Text("Cart"), "", {}, ""},
        Case{"name of a plain actor is the whole trimmed name", [] { Guard().Name = " Character Guard "; },
             ActorOf(GuardActor), "Name", {}, GetMode, Text("Character Guard"), "", {}, ""},
        Case{"name of a vehicle taken as a character",
             {},
             CharacterOf(CartActor),
             "Name",
             {},
             GetMode,
             None,
             "Cannot identify \"Vehicle Cart\" as a character, since the scripting ID does not begin with "
             "'Character '.",
             {},
             ""},
        Case{"name of a dynamic object", {}, {ObjectType::DynamicObject, Variant(GuardActor), KeepMap}, "Name", {},
             GetMode, None, "Cannot identify \"Character Guard\".", {}, ""},
        Case{"name of a team", {}, TeamOf(), "Name", {}, GetMode, None, "Cannot identify \"Character Guard\".", {},
             ""},
        Case{"name set on a character keeps its prefix", {}, CharacterOf(GuardActor), "Name", {}, SetMode,
             Text("Warden"), "", [] { return Guard().Name; }, "Character Warden"},
        Case{"name set on a vehicle", {}, VehicleOf(CartActor), "Name", {}, SetMode, Text("Wagon"), "",
             [] { return Cart().Name; }, "Vehicle Wagon"},
        Case{"name set on a plain actor is the text", {}, ActorOf(GuardActor), "Name", {}, SetMode, V(int32_t(12)),
             "", [] { return Guard().Name; }, "12"},
        Case{"name set on a team changes nothing", {}, TeamOf(), "Name", {}, SetMode, Text("Pair"), "",
             [] { return Guard().Name + u'/' + Scout().Name; }, "Character Guard/Character Scout"},
        Case{"full name", {}, CharacterOf(GuardActor), "FullName", {}, GetMode, Text("|Keep:Guard"), "", {}, ""},
        Case{"full name of a plain actor", {}, ActorOf(GuardActor), "FullName", {}, GetMode,
             Text("|Keep:Character Guard"), "", {}, ""},
        Case{"full name cannot be set", {}, CharacterOf(GuardActor), "FullName", {}, SetMode, Text("X"),
             "You cannot change the full name of something.", [] { return Guard().Name; }, "Character Guard"},
        Case{"title", {}, CharacterOf(GuardActor), "Title", {}, GetMode, Text("Guard"), "", {}, ""},
        Case{"title of a team concatenates", {}, TeamOf(), "Title", {}, GetMode, Text("GuardScout"), "", {}, ""},
        Case{"title set as text", {}, CharacterOf(GuardActor), "Title", {}, SetMode, V(2.5), "",
             [] { return Guard().Title; }, "2.5"},
        Case{"template", {}, CharacterOf(GuardActor), "Template", {}, GetMode, Text("Soldier"), "", {}, ""},
        Case{"no template", {}, CharacterOf(ScoutActor), "Template", {}, GetMode, Text(""), "", {}, ""},
        Case{"template cannot be set", {}, CharacterOf(GuardActor), "Template", {}, SetMode, Text("Beast"),
             "You cannot change the template of an actor.", [] { return QString::number(Guard().TemplateIndex); },
             "1"},
        Case{"is a: its own template", {}, CharacterOf(GuardActor), "IsA", {Text("Soldier")}, GetMode, V(int32_t(1)),
             "", {}, ""},
        Case{"is a: an ancestor", {}, CharacterOf(GuardActor), "IsA", {Text("person")}, GetMode, V(int32_t(1)), "",
             {}, ""},
        Case{"is a: another template", {}, CharacterOf(GuardActor), "IsA", {Text("Beast")}, GetMode, V(int32_t(0)),
             "", {}, ""},
        Case{"is a: no such template", {}, CharacterOf(GuardActor), "IsA", {Text("Ghost")}, GetMode, None,
             "Actor template \"Ghost\" does not exist.", {}, ""},
        Case{"is player: no party", {}, CharacterOf(GuardActor), "IsPlayer", {}, GetMode, V(int32_t(0)), "", {}, ""},
        Case{"is player: in a party", [] { Guard().PlayerIndex = 0; }, CharacterOf(GuardActor), "IsPlayer", {},
             GetMode, V(int32_t(1)), "", {}, ""},
        Case{"is player: a vehicle answers for its driver",
             [] {
                 // The guard is put in a party and made the cart's driver, while the cart's own
                 // PlayerIndex is left alone. The answer 1 can thus come only through Child. The
                 // next row turns this round, so the pair fails if the vehicle's own index is ever
                 // consulted.
                 Guard().PlayerIndex = 0;
                 Cart().Child = GuardActor;
             },
             VehicleOf(CartActor), "IsPlayer", {}, GetMode, V(int32_t(1)), "", {}, ""},
        Case{"is player: a vehicle's own party does not count",
             [] {
                 // The cart has a party of its own but its driver, the scout, has none, and the
                 // answer must be 0.
                 Cart().PlayerIndex = 0;
                 Cart().Child = ScoutActor;
             },
             VehicleOf(CartActor), "IsPlayer", {}, GetMode, V(int32_t(0)), "", {}, ""},
        Case{"is player cannot be set", {}, CharacterOf(GuardActor), "IsPlayer", {}, SetMode, V(int32_t(1)),
             "You cannot change the player of an actor.", [] { return QString::number(Guard().PlayerIndex); }, "-1"},
        Case{"team", {}, CharacterOf(GuardActor), "Team", {}, GetMode, Text("Watch"), "", {}, ""},
        Case{"no team", [] { Guard().TeamIndex = -1; }, CharacterOf(GuardActor), "Team", {}, GetMode, Text(""), "", {},
             ""},
        Case{"team set by name", [] { Teams[LonersTeam].Id = FilledUniqueId(7); }, CharacterOf(GuardActor), "Team", {}, SetMode, Text("loners"), "",
             [] { return QString::number(Guard().TeamIndex) + u' ' + QString::number(Guard().TeamId == Teams[0].Id); },
             "0 1"},
        Case{"team set empty leaves none", {}, CharacterOf(GuardActor), "Team", {}, SetMode, Text(""), "",
             [] { return QString::number(Guard().TeamIndex); }, "-1"},
        Case{"team set to an unknown team", {}, CharacterOf(GuardActor), "Team", {}, SetMode, Text("Crowd"),
             "Team \"Crowd\" does not exist.", [] { return QString::number(Guard().TeamIndex); }, "1"},
        Case{"points", [] { Guard().Points = 70; }, CharacterOf(GuardActor), "Points", {}, GetMode, V(int32_t(70)),
             "", {}, ""},
        Case{"points set rounds halves to even", {}, CharacterOf(GuardActor), "Points", {}, SetMode, V(2.5), "",
             [] { return QString::number(Guard().Points); }, "2"},
        Case{"points set on a team writes every member", {}, TeamOf(), "Points", {}, SetMode, V(3.5), "",
             [] { return QString::number(Guard().Points) + u' ' + QString::number(Scout().Points); }, "4 4"},
        Case{"variable", {}, CharacterOf(GuardActor), "Variable", {Text("Mood")}, GetMode, Text("calm"), "", {}, ""},
        Case{"variable set takes any value",
             {},
             CharacterOf(GuardActor),
             "Variable",
             {Text("Mood")},
             SetMode,
             V(std::vector<Variant>{V(int32_t(1)), Text("b")}),
             "",
             [] { return QString::number(Guard().Variables[0].Value.asList().size()); },
             "2"},
        Case{"variable the actor lacks", {}, CharacterOf(GuardActor), "Variable", {Text("Hunger")}, GetMode, None,
             "Actor (\"Character Guard\") variable \"Hunger\" does not exist.", {}, ""},
        Case{"variable the actor lacks, set", {}, CharacterOf(ScoutActor), "Variable", {Text("Mood")}, SetMode,
             V(int32_t(1)), "Actor (\"Character Scout\") variable \"Mood\" does not exist.",
             [] { return QString::number(Scout().Variables.size()); }, "0"},
        Case{"portrait", {}, CharacterOf(ScoutActor), "Portrait", {}, GetMode,
             V(std::vector<Variant>{V(int32_t(10)), None, None, None, None, V(KeepMap), V(ScoutActor)}), "", {}, ""},
        Case{"portrait cannot be set", {}, CharacterOf(ScoutActor), "Portrait", {}, SetMode, V(int32_t(1)),
             "You cannot alter face graphic this way.", {}, ""},
        Case{"non-existent", [] { Guard().NonExistent = 1; }, CharacterOf(GuardActor), "NonExistent", {}, GetMode,
             V(uint8_t(1)), "", {}, ""},
        Case{"non-existent set", {}, CharacterOf(GuardActor), "NonExistent", {}, SetMode, Text("yes"), "",
             [] { return QString::number(Guard().NonExistent); }, "1"},
        Case{"non-existent set on a team reaches every member", {}, TeamOf(), "NonExistent", {}, SetMode, V(int32_t(1)),
             "", [] { return QString::number(Guard().NonExistent) + QString::number(Scout().NonExistent); }, "11"},
        Case{"non-existent set to no boolean", {}, CharacterOf(GuardActor), "NonExistent", {}, SetMode, Text("maybe"),
             "Boolean \"maybe\" is invalid.", [] { return QString::number(Guard().NonExistent); }, "0"},
        Case{"delete retires the record in place", {}, CharacterOf(GuardActor), "Delete", {}, GetMode, None, "",
             [] {
                 // The four values are the name, the flag, whether the removal request is the
                 // script's, and the number of actors. In "|1|1|3" the name is empty yet the map
                 // still has three records. Erasing the record instead would shift the actors
                 // after it, and indices held elsewhere, such as Child and InVehicle, would point
                 // at the wrong one.
                 return QStringLiteral("%1|%2|%3|%4")
                     .arg(Guard().Name)
                     .arg(Guard().NonExistent)
                     .arg(Guard().RemovalRequest == RemovedByScript)
                     .arg(Maps[KeepMap].Actors.size());
             },
             "|1|1|3"},
        Case{"delete of a vehicle lets its driver out",
             [] {
                 // The link between vehicle and driver is held on both sides, so both are set.
                 // Deleting the cart must clear the driver's side, or the guard would still claim
                 // to ride in a retired record. The expected "-1 Character Guard" also shows that
                 // the driver himself is not deleted along with it.
                 Cart().Child = GuardActor;
                 Guard().InVehicle = CartActor;
             },
             VehicleOf(CartActor), "Delete", {}, SetMode, None, "",
             [] { return QString::number(Guard().InVehicle) + u' ' + Guard().Name; }, "-1 Character Guard"}),
    CaseName);

// ---------------------------------------------------------------- colours and textures

INSTANTIATE_TEST_SUITE_P(
    ColorsAndTextures, ActorIdentityTable,
    ::testing::Values(
        Case{"color set colours every part and texture entry", {}, CharacterOf(GuardActor), "Color", {}, SetMode,
             V(int32_t(0xFF00FF00)), "",
             [] {
                 // Six colours: four parts, then the two texture entries. The parts include the
                 // hat and the accessory, which do not follow the body without a sprite that says
                 // so, so the row shows that Color without a part name writes directly to the
                 // parts instead of going through the body.
                 return PartColors(Guard(), {PartBody, PartHat, PartSleeves, PartAccessory}) + u' ' +
                        Hex(Guard().Effects[0].Color) + u' ' + Hex(Guard().Effects[1].Color);
             },
             "ff00ff00 ff00ff00 ff00ff00 ff00ff00 ff00ff00 ff00ff00"},
        Case{"color is texture entry 0's", {}, CharacterOf(GuardActor), "Color", {}, GetMode, V(int32_t(0x7F7F7F7F)),
             "", {}, ""},
        Case{"color without texture entries is the body's", [] { Guard().Effects.clear(); }, CharacterOf(GuardActor),
             "Color", {}, GetMode, V(int32_t(0xFFFFD060)), "", {}, ""},
        Case{"color of a part", [] { Guard().SpritePartColor[PartShirt] = 0x1234; }, CharacterOf(GuardActor), "Color",
             {Text("Shirt")}, GetMode, V(int32_t(0x1234)), "", {}, ""},
        Case{"color of an unknown part", {}, CharacterOf(GuardActor), "Color", {Text("knee")}, GetMode, None,
             "Sprite type \"knee\" is invalid.", {}, ""},
        Case{"color of a plain part", {}, CharacterOf(GuardActor), "Color", {Text("face")}, SetMode, V(int32_t(0x11)),
             "", [] { return PartColors(Guard(), {PartFace, PartBody, PartArms}); }, "11 ffffd060 ffffd060"},
        Case{"color of the body reaches the arms and the parts that follow it",
             [] { Guard().SpritePartIndex[PartHat] = HelmetHat; },
             CharacterOf(GuardActor),
             "Color",
             {Text("body")},
             SetMode,
             V(int32_t(0x22)),
             "",
             [] { return PartColors(Guard(), {PartBody, PartArms, PartHat, PartShirt}); },
             "22 22 22 ffff2222"},
        Case{"color of the arms sets the body and reapplies it",
             [] {
                 // Both the hat and the shirt wear sprites with option 8, so colouring the arms
                 // goes to the body and from there to both of them, and from the shirt to the
                 // sleeves: five times 33. The face is no follower and keeps ffffd060. In the row
                 // before, the shirt was given no such sprite and kept ffff2222.
                 Guard().SpritePartIndex[PartHat] = HelmetHat;
                 Guard().SpritePartIndex[PartShirt] = TunicShirt;
             },
             CharacterOf(GuardActor),
             "Color",
             {Text("arms")},
             SetMode,
             V(int32_t(0x33)),
             "",
             [] { return PartColors(Guard(), {PartBody, PartArms, PartHat, PartShirt, PartSleeves, PartFace}); },
             "33 33 33 33 33 ffffd060"},
        Case{"color of a part that does not follow the body", [] { Guard().SpritePartIndex[PartHat] = CapHat; },
             CharacterOf(GuardActor), "Color", {Text("hat")}, SetMode, V(int32_t(0x44)), "",
             [] { return PartColors(Guard(), {PartHat, PartBody}); }, "44 ffffd060"},
        Case{"color of a part that follows the body colours the body",
             [] {
                 // Here the change starts at a follower. Setting the helmet to 55 colours the
                 // body, which in turn colours the arms, the tunic and the sleeves. With the cap,
                 // in the row before, the same call stops at the hat: "44 ffffd060".
                 Guard().SpritePartIndex[PartHat] = HelmetHat;
                 Guard().SpritePartIndex[PartShirt] = TunicShirt;
             },
             CharacterOf(GuardActor),
             "Color",
             {Text("hat")},
             SetMode,
             V(int32_t(0x55)),
             "",
             [] { return PartColors(Guard(), {PartHat, PartBody, PartArms, PartShirt, PartSleeves}); },
             "55 55 55 55 55"},
        Case{"color of the sleeves sets the shirt", {}, CharacterOf(GuardActor), "Color", {Text("sleeves")}, SetMode,
             V(int32_t(0x66)), "", [] { return PartColors(Guard(), {PartSleeves, PartShirt, PartBody}); },
             "66 66 ffffd060"},
        Case{"specular", [] { Guard().Specular = 0x0F; }, CharacterOf(GuardActor), "Specular", {}, GetMode,
             V(int32_t(0x0F)), "", {}, ""},
        Case{"specular set reaches every texture entry", {}, CharacterOf(GuardActor), "Specular", {}, SetMode,
             V(int32_t(0x99)), "",
             [] {
                 // The value is stored in three places, the actor and its two texture entries, and
                 // a set has to keep them equal. The row would catch a set that updates the
                 // actor's own field and leaves the entries behind.
                 return Hex(Guard().Specular) + u' ' + Hex(Guard().Effects[0].Specular) + u' ' +
                        Hex(Guard().Effects[1].Specular);
             },
             "99 99 99"},
        Case{"texture set gives entry 0 the effect", {}, CharacterOf(GuardActor), "Texture", {}, SetMode,
             Text("smoke"), "",
             [] {
                 // Traced through, "1 1 1 -1" means: the index is Smoke's, the id was stored with
                 // it, the playback list went from the stale 3 to the effect's one layer, and
                 // entry 1 still has no effect. Index and id must change together, since they name
                 // the same effect.
                 const EffectInstance& e = Guard().Effects[0];
                 return QString::number(e.EffectIndex) + u' ' + QString::number(e.EffectId == tk::Effects[1].Id) +
                        u' ' + QString::number(e.LayerPlayback.size()) + u' ' +
                        QString::number(Guard().Effects[1].EffectIndex);
             },
             "1 1 1 -1"},
        Case{"texture set empty clears it", [] { Guard().Effects[0].EffectIndex = SmokeEffect; },
             CharacterOf(GuardActor), "Texture", {}, SetMode, Text(""), "",
             [] { return QString::number(Guard().Effects[0].EffectIndex); }, "-1"},
        Case{"texture set to an unknown effect", {}, CharacterOf(GuardActor), "Texture", {}, SetMode, Text("Fog"),
             "Effect \"Fog\" does not exist.", [] { return QString::number(Guard().Effects[0].EffectIndex); }, "-1"},
        Case{"texture", [] { Guard().Effects[0].EffectIndex = SparkEffect; }, CharacterOf(GuardActor), "Texture", {},
             GetMode, Text("Spark"), "", {}, ""},
        Case{"no texture", {}, CharacterOf(GuardActor), "Texture", {}, GetMode, Text(""), "", {}, ""},
        Case{"texture without texture entries", [] { Guard().Effects.clear(); }, CharacterOf(GuardActor), "Texture",
             {}, GetMode, None, "Subscript out of range", {}, ""},
        Case{"texture set without texture entries", [] { Guard().Effects.clear(); }, CharacterOf(GuardActor),
             "Texture", {}, SetMode, Text("Spark"), "Subscript out of range", {}, ""},
        Case{"texture of a part set", {}, CharacterOf(GuardActor), "Texture", {Text("hat")}, SetMode, Text("Cap"), "",
             [] { return QString::number(Guard().SpritePartIndex[PartHat]); }, "1"},
        Case{"texture of the body dresses the arms", {}, CharacterOf(GuardActor), "Texture", {Text("body")}, SetMode,
             Text("Human"), "",
             [] {
                 // The indices are joined without a separator, and "00" can only mean that both
                 // are 0, because an unset index would print as -1. Body and arms share the index
                 // of Human in the body's list.
                 return QString::number(Guard().SpritePartIndex[PartBody]) +
                        QString::number(Guard().SpritePartIndex[PartArms]);
             },
             "00"},
        Case{"texture of a part set to none", [] { Guard().SpritePartIndex[PartHat] = CapHat; },
             CharacterOf(GuardActor), "Texture", {Text("hat")}, SetMode, Text("(none)"), "",
             [] { return QString::number(Guard().SpritePartIndex[PartHat]); }, "-1"},
        Case{"texture of a part set to an unknown sprite", {}, CharacterOf(GuardActor), "Texture", {Text("hat")},
             SetMode, Text("Crown"), "Sprite \"Crown\" does not exist. Ensure you picked the correct sprite type.",
             [] { return QString::number(Guard().SpritePartIndex[PartHat]); }, "-1"},
        Case{"texture of a part", [] { Guard().SpritePartIndex[PartHat] = HelmetHat; }, CharacterOf(GuardActor),
             "Texture", {Text("hat")}, GetMode, Text("Helmet"), "", {}, ""},
        Case{"texture of a bare part", {}, CharacterOf(GuardActor), "Texture", {Text("hat")}, GetMode, Text(""), "", {},
             ""}),
    CaseName);

// ---------------------------------------------------------------- flags, scale, flash and pose

// A flag byte of the actor, read after a set.
std::function<QString()> Flag(uint8_t Actor::*field) {
    // The pointer to member is captured by value and the guard is looked up when the reader runs,
    // after the set, so a row can be built before the world exists. The byte is promoted to int
    // and prints as a digit, not as a character. Fields of another type, such as the float scales,
    // need a lambda of their own.
    return [field] { return QString::number(Guard().*field); };
}

// The flag rows vary the words on purpose: "no" and "false" store 0, "yes" and "on" store 1, and a
// word that is no boolean is refused with the field unchanged. Face is stored in DisableLighting,
// not in a field of its own name. The scales 2.25 and 0.5 are exact in a float, so the comparisons
// need no tolerance.
INSTANTIATE_TEST_SUITE_P(
    FlagsAndScale, ActorIdentityTable,
    ::testing::Values(
        Case{"shadow", {}, CharacterOf(GuardActor), "Shadow", {}, SetMode, Text("no"), "", Flag(&Actor::Shadow), "0"},
        Case{"no draw", {}, CharacterOf(GuardActor), "NoDraw", {}, SetMode, Text("yes"), "", Flag(&Actor::NoDraw),
             "1"},
        Case{"no rect", {}, CharacterOf(GuardActor), "NoRect", {}, SetMode, Text("on"), "", Flag(&Actor::NoRect),
             "1"},
        Case{"block", {}, CharacterOf(GuardActor), "Block", {}, SetMode, Text("false"), "", Flag(&Actor::Block), "0"},
        Case{"face is drawn at full light", {}, CharacterOf(GuardActor), "Face", {}, SetMode, Text("yes"), "",
             Flag(&Actor::DisableLighting), "1"},
        Case{"face set to no boolean", {}, CharacterOf(GuardActor), "Face", {}, SetMode, Text("bright"),
             "Boolean \"bright\" is invalid.", Flag(&Actor::DisableLighting), "0"},
        Case{"face read as a byte", [] { Guard().DisableLighting = 1; }, CharacterOf(GuardActor), "Face", {}, GetMode,
             V(uint8_t(1)), "", {}, ""},
        Case{"shadow colour", {}, CharacterOf(GuardActor), "ShadowColor", {}, GetMode, V(int32_t(0x22000000)), "", {},
             ""},
        Case{"scale x", {}, CharacterOf(GuardActor), "ScaleX", {}, SetMode, V(2.25), "",
             [] { return QString::number(Guard().ScaleX); }, "2.25"},
        Case{"scale z read as a single", [] { Guard().ScaleZ = 0.5f; }, CharacterOf(GuardActor), "ScaleZ", {}, GetMode,
             V(0.5f), "", {}, ""}),
    CaseName);

// The order is colour, count, period, time, repeat, with the colour in hex and the rest in
// decimal. Printing the whole flash state in one text lets a row show the fields a call must leave
// alone beside those it writes.
QString FlashState() {
    const Actor& a = Guard();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(Hex(a.FlashColor))
        .arg(a.FlashCount)
        .arg(a.FlashPeriod)
        .arg(a.FlashTime)
        .arg(a.FlashRepeat);
}

// All five fields get values that the calls under test would replace, so a field left unwritten
// shows. From "77 2 900 50 1", Flash resets both time and repeat to 0, FlashStop clears the period
// alone and gives "77 2 0 50 1", and a refused Flash leaves the text as it was.
void FlashUnderWay() {
    Guard().FlashColor = 0x77, Guard().FlashCount = 2, Guard().FlashPeriod = 900;
    Guard().FlashTime = 50, Guard().FlashRepeat = 1;
}

// The order is symbol name, duration, time, playing. An actor without a pose has an empty symbol
// name, so the text then begins with a space; the row for PoseStop expects " 5 120 0" for that
// reason.
QString PoseState() {
    const Actor& a = Guard();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(SymbolName(a.PoseSymbol))
        .arg(a.PoseDuration)
        .arg(a.PoseTime)
        .arg(a.PosePlaying);
}

// A pose partly played, with a time other than 0, so that starting a new one must be seen to reset
// it: setting Pose to Wave gives "Wave -1 0 1", where -1 is the endless duration. PoseStop drops
// the symbol and the playing flag but keeps duration and time.
void PoseUnderWay() {
    Guard().PoseSymbol = InternSymbol(u"Bow"), Guard().PoseDuration = 5, Guard().PoseTime = 120;
    Guard().PosePlaying = true;
}

// These names act as calls, with their operands in the argument list and no value, apart from
// Pose, which is read and written like a plain property. Numbers may come as doubles: a period of
// 600.0 is stored as 600, and a play count of 2.5 becomes 2, as Points does with the same half.
INSTANTIATE_TEST_SUITE_P(
    FlashAndPose, ActorIdentityTable,
    ::testing::Values(
        Case{"flash", FlashUnderWay, CharacterOf(GuardActor), "Flash", {V(int32_t(0xFFFF0000)), V(3), V(600.0)},
             GetMode, None, "", FlashState, "ffff0000 3 600 0 0"},
        Case{"flash of count 0 is refused and changes nothing", FlashUnderWay, CharacterOf(GuardActor), "Flash",
             {V(int32_t(0xFFFF0000)), V(0), V(600)}, GetMode, None, "You cannot have a flash count less than 1.",
             FlashState, "77 2 900 50 1"},
        Case{"flash start repeats", FlashUnderWay, CharacterOf(GuardActor), "FlashStart", {V(int32_t(0x88)), V(400)},
             SetMode, None, "", FlashState, "88 1 400 0 1"},
        Case{"flash stop", FlashUnderWay, CharacterOf(GuardActor), "FlashStop", {}, GetMode, None, "", FlashState,
             "77 2 0 50 1"},
        Case{"pose set plays without end", PoseUnderWay, CharacterOf(GuardActor), "Pose", {}, SetMode, Text("Wave"),
             "", PoseState, "Wave -1 0 1"},
        Case{"pose", PoseUnderWay, CharacterOf(GuardActor), "Pose", {}, GetMode, Text("Bow"), "", {}, ""},
        Case{"no pose", {}, CharacterOf(GuardActor), "Pose", {}, GetMode, Text(""), "", {}, ""},
        Case{"pose play counts", {}, CharacterOf(GuardActor), "PosePlay", {Text("Bow"), V(2.5)}, GetMode, None, "",
             PoseState, "Bow 2 0 1"},
        Case{"pose start", PoseUnderWay, CharacterOf(GuardActor), "PoseStart", {Text("Wave")}, GetMode, None, "",
             PoseState, "Wave -1 0 1"},
        Case{"pose stop", PoseUnderWay, CharacterOf(GuardActor), "PoseStop", {}, GetMode, None, "", PoseState,
             " 5 120 0"}),
    CaseName);

// ---------------------------------------------------------------- attached effects

void SparkSmokeSpark() {
    // Spark stands at both ends with Smoke between, so first, last and all are three different
    // results: reuse rewrites index 0, a plain detach removes index 2, and detaching all leaves
    // Smoke alone. The colours 1, 2 and 3 identify the entries, and the elapsed time of 40 makes a
    // reset to 0 visible.
    Guard().AttachedEffects = {Instance(SparkEffect, 0x1, 40), Instance(SmokeEffect, 0x2, 40),
                               Instance(SparkEffect, 0x3, 40)};
}

// AttachEffect takes the effect's name, colour, looping flag and reuse flag; DetachEffect takes
// the name and a flag for all entries. The order of checks shows in the rows: a bad looping flag
// is refused before anything is added, while DetachEffect looks for an attached entry first, so
// "perhaps" raises no error when there is nothing to detach.
INSTANTIATE_TEST_SUITE_P(
    AttachedEffects, ActorIdentityTable,
    ::testing::Values(
        Case{"attach appends", {}, CharacterOf(GuardActor), "AttachEffect",
             {Text("Spark"), V(255), Text("yes"), Text("no")}, GetMode, None, "", [] { return Attached(Guard()); },
             "0:ff:1"},
        Case{"attach with reuse rewrites the first entry of the effect",
             SparkSmokeSpark,
             CharacterOf(GuardActor),
             "AttachEffect",
             {Text("Spark"), V(0xAB), Text("no"), Text("yes")},
             GetMode,
             None,
             "",
             [] {
                 // After the list itself come three numbers, "0 1 3": entry 0 has its elapsed time
                 // back at 0 and its playback resized to the effect's one layer, and entry 2, also
                 // a Spark, keeps its 3. Together they show that reuse restarts the first match
                 // and goes no further.
                 const std::vector<EffectInstance>& a = Guard().AttachedEffects;
                 return Attached(Guard()) + QStringLiteral(" %1 %2 %3")
                                                .arg(a[0].Elapsed)
                                                .arg(a[0].LayerPlayback.size())
                                                .arg(a[2].LayerPlayback.size());
             },
             "0:ab:0 1:2:0 0:3:0 0 1 3"},
        Case{"attach without reuse adds a second entry", SparkSmokeSpark, CharacterOf(GuardActor), "AttachEffect",
             {Text("Smoke"), V(0xCD), Text("no"), Text("no")}, GetMode, None, "", [] { return Attached(Guard()); },
             "0:1:0 1:2:0 0:3:0 1:cd:0"},
        Case{"attach with reuse and none attached appends", SparkSmokeSpark, CharacterOf(GuardActor), "AttachEffect",
             {Text("Smoke"), V(0xCD), Text("no"), Text("yes")}, GetMode, None, "", [] { return Attached(Guard()); },
             "0:1:0 1:cd:0 0:3:0"},
        Case{"attach of an unknown effect", {}, CharacterOf(GuardActor), "AttachEffect",
             {Text("Fog"), V(1), Text("no"), Text("no")}, GetMode, None, "Effect \"Fog\" does not exist.",
             [] { return Attached(Guard()); }, ""},
        Case{"attach with a bad looping flag adds nothing", {}, CharacterOf(GuardActor), "AttachEffect",
             {Text("Spark"), V(1), Text("sometimes"), Text("no")}, GetMode, None, "Boolean \"sometimes\" is invalid.",
             [] { return Attached(Guard()); }, ""},
        Case{"detach removes the last entry of the effect", SparkSmokeSpark, CharacterOf(GuardActor), "DetachEffect",
             {Text("Spark"), Text("no")}, GetMode, None, "", [] { return Attached(Guard()); }, "0:1:0 1:2:0"},
        Case{"detach all removes every entry of the effect", SparkSmokeSpark, CharacterOf(GuardActor), "DetachEffect",
             {Text("Spark"), Text("yes")}, GetMode, None, "", [] { return Attached(Guard()); }, "1:2:0"},
        Case{"detach of the only entry empties the list", [] { Guard().AttachedEffects = {Instance(SmokeEffect, 2)}; },
             CharacterOf(GuardActor), "DetachEffect", {Text("Smoke"), Text("no")}, GetMode, None, "",
             [] { return QString::number(Guard().AttachedEffects.size()); }, "0"},
        Case{"detach of an effect not attached reads no flag",
             [] { Guard().AttachedEffects = {Instance(SmokeEffect, 2)}; }, CharacterOf(GuardActor), "DetachEffect",
             {Text("Spark"), Text("perhaps")}, GetMode, None, "", [] { return Attached(Guard()); }, "1:2:0"},
        Case{"detach of an unknown effect", SparkSmokeSpark, CharacterOf(GuardActor), "DetachEffect",
             {Text("Fog"), Text("yes")}, GetMode, None, "Effect \"Fog\" does not exist.",
             [] { return Attached(Guard()); }, "0:1:0 1:2:0 0:3:0"}),
    CaseName);

// ---------------------------------------------------------------- indices the record holds

INSTANTIATE_TEST_SUITE_P(
    StaleIndices, ActorIdentityTable,
    ::testing::Values(
        Case{"team past the teams", [] { Guard().TeamIndex = 2; }, CharacterOf(GuardActor), "Team", {}, GetMode, None,
             "The index given to Team is out of range.", {}, ""},
        Case{"template past the templates", [] { Guard().TemplateIndex = 3; }, CharacterOf(GuardActor), "Template", {},
             GetMode, None, "The index given to Template is out of range.", {}, ""},
        Case{"texture effect past the effects", [] { Guard().Effects[0].EffectIndex = 2; }, CharacterOf(GuardActor),
             "Texture", {}, GetMode, None, "The index given to Texture is out of range.", {}, ""},
        Case{"part sprite past its sprites", [] { Guard().SpritePartIndex[PartHat] = 2; }, CharacterOf(GuardActor),
             "Texture", {Text("hat")}, GetMode, None, "The index given to Texture is out of range.", {}, ""},
        Case{"part colour with its sprite past its sprites changes nothing",
             [] { Guard().SpritePartIndex[PartHat] = 2; }, CharacterOf(GuardActor), "Color", {Text("hat")}, SetMode,
             V(0x12), "The index given to Color is out of range.",
             [] { return PartColors(Guard(), {PartHat, PartBody}); }, "ffffffff ffffd060"},
        Case{"driver past the actors", [] { Cart().Child = 3; }, VehicleOf(CartActor), "IsPlayer", {}, GetMode, None,
             "The index given to IsPlayer is out of range.", {}, ""},
        Case{"pose past the symbols", [] { Guard().PoseSymbol = Symbols.Count(); }, CharacterOf(GuardActor), "Pose",
             {}, GetMode, None, "The index given to Pose is out of range.", {}, ""}),
    CaseName);

// ---------------------------------------------------------------- timed scale and the second stage

TEST_F(ActorIdentityTest, RescaleStartsOneTimedChangePerAxisAndZeroStopsThem) {
    // The arguments are the targets for x, y and z and the duration. The scales start at 1, so
    // after 200 of 400 each axis is halfway: 1.5 towards 2, 2.0 towards 3 and 0.75 towards 0.5.
    // The scout is checked as well, to show that a change is bound to its own actor.
    Access(CharacterOf(GuardActor), "Rescale", false, Variant(), {Variant(2), Variant(3.0), Variant(0.5), Variant(400)});
    ASSERT_EQ(Lerps.size(), 3u);
    AdvanceLerps(200);
    EXPECT_FLOAT_EQ(Guard().ScaleX, 1.5f);
    EXPECT_FLOAT_EQ(Guard().ScaleY, 2.0f);
    EXPECT_FLOAT_EQ(Guard().ScaleZ, 0.75f);
    EXPECT_FLOAT_EQ(Scout().ScaleX, 1.0f);

    // The targets of 9 are there to be ignored. If a duration of 0 were taken as an immediate
    // change, ScaleX would read 9; instead the running changes are dropped and the scale stays
    // where they had brought it, at 1.5.
    Access(CharacterOf(GuardActor), "Rescale", false, Variant(), {Variant(9), Variant(9), Variant(9), Variant(0)});
    EXPECT_TRUE(Lerps.empty());
    EXPECT_FLOAT_EQ(Guard().ScaleX, 1.5f) << "a duration of 0 only stops the running changes";
}

TEST_F(ActorIdentityTest, RescaleOfATeamScalesEachMember) {
    // The y and z targets equal the present scale of 1, and such an axis starts no change. That is
    // why two changes are expected, one for x on each member, and not six. Advancing by the full
    // 100 then has to land on the target itself.
    Access(TeamOf(), "Rescale", false, Variant(), {Variant(3), Variant(1), Variant(1), Variant(100)});
    EXPECT_EQ(Lerps.size(), 2u) << "one axis changes for each of two members";
    AdvanceLerps(100);
    EXPECT_FLOAT_EQ(Guard().ScaleX, 3.0f);
    EXPECT_FLOAT_EQ(Scout().ScaleX, 3.0f);
}

TEST_F(ActorIdentityTest, ExistenceChangeRunsTheActorsTriggerOnlyWhenTheFlagChanges) {
    // The trigger adds a point to the scout instead of touching the guard, so the scout's Points
    // count how often it ran, and the script cannot disturb the flag under test.
    Guard().Triggers = {{BuiltInSymbols.TriggerActorExistenceChanged, {},
                         CompiledScript("SET Char(\"Scout\").Points = Char(\"Scout\").Points + 1")}};
    // The flag is already 0, so this write changes nothing and must not run the trigger. The next
    // write takes it from 0 to 1 and must run it once, before Set returns, as the points are read
    // straight afterwards.
    Set(CharacterOf(GuardActor), "NonExistent", Variant(int32_t(0)));
    EXPECT_EQ(Scout().Points, 0);
    Set(CharacterOf(GuardActor), "NonExistent", Variant("yes"));
    EXPECT_EQ(Guard().NonExistent, 1);
    EXPECT_EQ(Scout().Points, 1);
    // A trigger script that failed would also leave the points wrong; the empty error line tells
    // that case from a trigger that never ran.
    EXPECT_EQ(FirstErrorLine(), QString());
}

// ---------------------------------------------------------------- scripts

TEST_F(ActorIdentityTest, ScriptsRenameColourAndAttach) {
    // The helmet makes the hat follow the body, so the script's colour for the arms has three
    // parts to reach.
    Guard().SpritePartIndex[PartHat] = HelmetHat;
    // The bar separates the statements. Those after the first address the actor as Warden, so they
    // work only if the rename takes effect at once. The numbers are decimal in the script and hex
    // in the checks: colour 255 shows as "ff" and 16 as "10". The bar at the start of the returned
    // full name is part of the answer.
    const Variant answer = RunScript(
        "SET Char(\"Guard\").Name = \"Warden\"|SET Char(\"Warden\").Color(\"arms\") = 255|"
        "Char(\"Warden\").AttachEffect(\"Smoke\", 16, \"yes\", \"no\")|Return(Char(\"Warden\").FullName)");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(answer, Variant(QStringLiteral("|Keep:Warden")));
    EXPECT_EQ(PartColors(Guard(), {PartBody, PartArms, PartHat}), QStringLiteral("ff ff ff"));
    EXPECT_EQ(Attached(Guard()), QStringLiteral("1:10:1"));
}

TEST_F(ActorIdentityTest, AScriptThatFlashesZeroTimesStopsWithTheMessage) {
    // The second statement is a probe: the title must still be "Guard" afterwards, which shows
    // that the refused flash ended the script rather than just being skipped.
    RunScript("Char(\"Guard\").Flash(255, 0, 100)|SET Char(\"Guard\").Title = \"after\"");
    // A substring match, so that the test depends on the message and not on whatever else the
    // error line holds.
    EXPECT_THAT(FirstErrorLine().toStdString(), ::testing::HasSubstr("You cannot have a flash count less than 1."));
    EXPECT_EQ(Guard().Title, QStringLiteral("Guard"));
    // The script asked for a period of 100. Finding 0 shows that the count was checked before any
    // of the flash was stored.
    EXPECT_EQ(Guard().FlashPeriod, 0);
}

}  // namespace
}  // namespace tk::testing
