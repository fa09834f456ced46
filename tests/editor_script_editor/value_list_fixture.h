/*
 * Fills the editor's global tables with a small project and runs BuildVariables on it, so that
 * tests can compare whole lists. SetUp resets the globals before it fills them and TearDown resets
 * them again, because the tables outlive a single test. BuildList turns a ListCall into the
 * arguments of one BuildVariables call and returns the collected entries. Records refer to each
 * other by index: templates to their parents, the placed guard to its template, and party members
 * to the actors of the global map. Changing the order of a table therefore changes the expected
 * lists.
 */
#pragma once

// A project in memory for the value-list tests: two maps and an interface
// with objects of every kind, a party of two on the global map, items,
// sounds, templates with a parent chain, sprite sets with custom poses, and
// the lists of map and interface files. Every name differs from its display
// text unless a case needs them equal, so a swapped pair shows.

#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "editor/script_editor/value_lists.h"
#include "engine/language/symbol_table.h"
#include "engine/load/globals.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <vector>

namespace tk {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of ValueListEntry. A failed comparison then prints the three strings instead of raw bytes.
inline void PrintTo(const ValueListEntry& entry, std::ostream* out) {
    *out << "{\"" << entry.text.toStdString() << "\", \"" << entry.icon.toStdString() << "\", \""
         << entry.tag.toStdString() << "\"}";
}

}  // namespace tk

namespace tk::test {

using Entries = std::vector<ValueListEntry>;

// Slots of Maps in the fixture.
inline constexpr int32_t TownSlot = 0;
// The slots follow from the order of the Append calls in BuildMaps; a map inserted before another
// shifts the constants after it.
inline constexpr int32_t CaveSlot = 1;
inline constexpr int32_t HudSlot = 2;

// What one call of BuildVariables is given besides its keyword.
struct ListCall {
    // The defaults describe a zone's script on the town map, so ENUM:ZONE offers "(This)" unless a
    // case picks another kind. Because this is an aggregate, a test can name just the members it
    // changes, in the order of declaration.
    int32_t editorKind = ScriptKindZone;
    int32_t eventIndex = -1;
    int32_t selector = -1;
    int32_t mapIndex = TownSlot;
    bool showIds = false;
    int32_t actorIndex = -1;
    // With 2 the map list offers "(This)", with 4 the interface list does.
    int32_t panelKind = 2;
    QString scriptText;
};

inline Entries BuildList(const QString& keyword, const ListCall& call = {}) {
    // PanelKind is a global and not part of the context. Setting it on each call keeps the value
    // of an earlier case from leaking into this one.
    PanelKind = call.panelKind;
    ScriptListContext context;
    context.editorKind = call.editorKind;
    context.eventIndex = call.eventIndex;
    context.scriptText = call.scriptText;
    // This text is the same for all calls; it comes back in the "test~Town Square" entry that test
    // scripts see in the map lists.
    context.selectedTreeNodeText = QStringLiteral("Town Square");
    ValueListEntries sink;
    bool showIds = call.showIds;
    BuildVariables(keyword, sink, call.selector, call.mapIndex, showIds, call.actorIndex, context);
    return sink.entries;
}

// Variables carry an interned symbol instead of a string, so an unnamed one is made with the
// symbol of the empty text.
inline ObjectVariable Variable(const char* name) {
    ObjectVariable variable;
    variable.Symbol = InternSymbol(QString::fromLatin1(name));
    return variable;
}

// For records whose display text is called Title; Resource does the same for those that call it
// DisplayName.
template <typename Record>
Record Named(const char* name, const char* title) {
    Record record;
    record.Name = QString::fromLatin1(name);
    record.Title = QString::fromLatin1(title);
    return record;
}

template <typename Record>
Record Resource(const char* name, const char* displayName) {
    Record record;
    record.Name = QString::fromLatin1(name);
    record.DisplayName = QString::fromLatin1(displayName);
    return record;
}

inline SpriteSet SpriteSetWithPoses(const char* name, std::vector<const char*> customPoses) {
    SpriteSet set = Resource<SpriteSet>(name, "");
    // Indexes 0 to 13 are the built-in poses, so the custom ones begin at 14. For the body set,
    // "wave" is 14, the unnamed pose 15 and "bow" 16.
    set.Poses.resize(14);
    // A built-in pose that carries a name is still no custom pose.
    set.Poses[3].PoseName = InternSymbol(u"built-in");
    for (const char* pose : customPoses) {
        SpritePose custom;
        custom.PoseName = InternSymbol(QString::fromLatin1(pose));
        set.Poses.push_back(custom);
    }
    return set;
}

class ValueListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGroups();
        // This has to follow the reset, which would otherwise undo it. With the option on,
        // captions show the id in brackets behind a display text that differs from it.
        ScriptingIdDifferentName = true;
        BuildResources();
        BuildGameData();
        BuildMaps();
    }
    void TearDown() override { ResetGroups(); }

private:
    static void ResetGroups() {
        LoadGlobals::ResetAll();
        EditorStateGlobals::Reset();
        EditorOptionGlobals::Reset();
    }

    static void BuildResources() {
        // Slot 1 stays empty between two filled ones, so a selector can hit a type without tile
        // sets.
        TileSets[0] = {Resource<TileSet>("grass", "Grass"), Resource<TileSet>("", "Unnamed Floor")};
        TileSets[2] = {Resource<TileSet>("roof", "Roof")};
        // The sets made by SpriteSetWithPoses have an empty display name, so lists show their id
        // alone. Slots 9 and 10 hold the sets that the character texture list skips when no type
        // is selected.
        SpriteSets[0] = {SpriteSetWithPoses("body", {"wave", "", "bow"})};
        SpriteSets[1] = {Resource<SpriteSet>("face", "Face A"), SpriteSetWithPoses("", {"wave"})};
        SpriteSets[9] = {SpriteSetWithPoses("arm", {"arm-pose"})};
        SpriteSets[10] = {Resource<SpriteSet>("sleeve", "Sleeve")};
        SpriteSets[11] = {Resource<SpriteSet>("ring", "Ring")};

        Item sword = Resource<Item>("sword", "Sword");
        sword.Price = 50000;
        sword.EquipmentArea.Index = 2;
        Item potion = Resource<Item>("potion", "potion");
        potion.Price = 12345;
        Item fire = Resource<Item>("fire", "Fire");
        fire.Type = 1;
        fire.EquipmentArea.Index = 2;
        Item heal = Resource<Item>("heal", "Heal");
        heal.Type = 1;
        Item unnamed = Resource<Item>("", "Unnamed");
        // The unnamed item stands before the last one, so "heal" has index 4 here but would be at
        // 3 in a list without unnamed items. A mix-up of the two indexes shows.
        Items = {sword, potion, fire, unnamed, heal};

        Effects = {Resource<Effect>("smoke", "Smoke"), Resource<Effect>("", "Nothing"),
                   Resource<Effect>("spark", "Spark")};
        Sounds.clear();
        // Two sounds share the sample kind, at the first and the last place, while the other kinds
        // occur once.
        const std::pair<const char*, uint8_t> sounds[] = {
            {"step", SoundSample}, {"theme", SoundMidi}, {"voice", SoundWma}, {"loop", SoundStream},
            {"tracker", SoundTracker}, {"bell", SoundSample}};
        for (const auto& [name, kind] : sounds) {
            Sound sound = Resource<Sound>(name, "");
            sound.Kind = kind;
            Sounds.push_back(sound);
        }
        InputSets = {Resource<InputSet>("keys", "Keys")};

        // Soldier <- Guard (placed as its parent's) <- Captain: a chain of parents.
        ActorTemplate soldier = Resource<ActorTemplate>("soldier", "Soldier");
        soldier.DefaultActor.Variables = {Variable("rank")};
        ActorTemplate guard = Resource<ActorTemplate>("guard", "Guard");
        guard.Variant = 1;
        guard.Changeable = 0;
        // Template indexes point into ActorTemplates: guard at 1 names soldier at 0, and captain
        // names guard. Following the chain from captain reaches both "mood" and "rank".
        guard.BaseActor.TemplateIndex = 0;
        guard.DefaultActor.Variables = {Variable("mood")};
        ActorTemplate captain = Resource<ActorTemplate>("captain", "Captain");
        captain.BaseActor.TemplateIndex = 1;
        ActorTemplates = {soldier, guard, captain};
    }

    static void BuildGameData() {
        // "head" has equal id and title, the case in which a caption shows the text once without
        // brackets.
        EquipmentAreas = {Named<EquipmentArea>("hand", "Hand"), Named<EquipmentArea>("", "Nowhere"),
                          Named<EquipmentArea>("head", "head")};
        Statistics = {Named<Statistic>("hp", "Health"), Named<Statistic>("", "Hidden")};
        Teams = {Team{}, Team{}};
        Teams[0].Name = QStringLiteral("Heroes");
        InputControls = {Named<InputControl>("jump", "Jump")};
        GlobalVariables.assign(2, ScriptVariable{});
        GlobalVariables[0].Symbol = InternSymbol(u"gold");
        // An unnamed global, which the lists that end with the globals must leave out.
        GlobalVariables[1].Symbol = InternSymbol(u"");
        Players.assign(1, Player{});
        // The members hold no names of their own; their entries show the actor at the same
        // position on the global map.
        Players[0].Party.resize(2);
        MapEntries = {MapEntry{}, MapEntry{}};
        MapEntries[0].FileName = QStringLiteral("town");
        MapEntries[0].DisplayName = QStringLiteral("Town");
        MapEntries[1].FileName = QStringLiteral("cave");
        MapEntries[1].DisplayName = QStringLiteral("cave");
        InterfaceEntries = {MapEntry{}};
        InterfaceEntries[0].FileName = QStringLiteral("hud");
        InterfaceEntries[0].DisplayName = QStringLiteral("Screen");
    }

    static void BuildMaps() {
        // One actor more than the party has members, so a larger party can still find a third name
        // but no fourth.
        Maps[-1].Actors = {Named<Actor>("hero", "Hero"), Named<Actor>("side", "Sidekick"),
                           Named<Actor>("extra", "Extra")};

        GameMap town;
        // Blanks around the name and an upper-case prefix check that the prefix is matched without
        // regard to case and that the rest is trimmed to "Bob".
        Actor bob = Named<Actor>("  CHARACTER Bob ", "Bobby");
        bob.Variables = {Variable("mood"), Variable("")};
        Actor guard = Named<Actor>("guard 1", "Guard One");
        guard.TemplateIndex = 1;
        // The last three names are edge cases of the prefix: nothing after it, no blank after it,
        // and a name of blanks alone. None of them counts as a character, and the blank one is
        // missing from the actor list too.
        town.Actors = {bob,
                       Named<Actor>("vehicle car", "Red Car"),
                       guard,
                       Named<Actor>("turret gun", "Gun"),
                       Named<Actor>("Dynamic Object crate", "Crate"),
                       Named<Actor>("Character", "Bare"),
                       Named<Actor>("Characterx", "Joined"),
                       Named<Actor>("   ", "Blank")};
        // A door whose id is two blanks is still listed, unlike the actor with a blank name.
        town.Doors = {Named<Door>("gate", "Gate"), Named<Door>("", "No Id"), Named<Door>("  ", "Spaces")};
        town.Zones = {Named<Zone>("pond", "Pond"), Named<Zone>("", "No Id")};
        town.SpawnPoints = {Named<SpawnPoint>("nest", "Nest")};
        town.Lights = {Named<Light>("lamp", "Lamp"), Named<Light>("", "No Id")};
        town.Speakers = {Named<Speaker>("horn", "Horn")};
        town.Fields = {Named<InterfaceField>("stray", "Stray")};
        // Holds the same symbol twice with an unnamed one between, to cover repeated and empty
        // names.
        town.Variables = {Variable("visits"), Variable(""), Variable("visits")};
        Maps.Append(town);

        // The cave stays without objects, so its lists show what comes from the context alone.
        Maps.Append(GameMap{});

        GameMap hud;
        hud.IsInterface = true;
        InterfaceField view = Named<InterfaceField>("view", "View");
        view.Kind = uint8_t(FieldKind::CameraView);
        hud.Fields = {Named<InterfaceField>("Dynamic Object panel", "Panel"), view,
                      Named<InterfaceField>("", "No Id"), Named<InterfaceField>("label", "Label")};
        // An interface takes its dynamic objects from its fields; this actor must not turn up
        // among them.
        hud.Actors = {Named<Actor>("dynamic object ghost", "Ghost")};
        Maps.Append(hud);
    }
};

}  // namespace tk::test
