/*
 * Puts a small, known project into the editor's global state, so that picker trees can be compared
 * key by key. Before each test the fixture resets the globals, sets the current object model
 * aside, loads its own from the XML text and fills the script and game data records; afterwards it
 * puts the old model back and resets again. Build then turns a required type and search words into
 * a request and runs the picker on whatever those globals hold at that moment. Tests may therefore
 * change the globals first, and the next tree will show it.
 */
#pragma once

// A catalogue and a project for the value picker's tests: members of every
// value kind below indexed and plain objects, the rooted members, a nested
// object, an object with only text members and one the editor hides; a
// script with locals, statics and parameters; global variables, switches
// and collections, one name shared by a local, a global and a collection.

#include "editor/project/default_records.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/script_editor/value_picker.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

namespace tk::test {

// Keys in the tests are the dotted names from the root down, such as SYSTEM.Game.Clock.Hour. A (*)
// in a name marks the place an index is written into; Stock has an index but no (*), so its index
// is added at the end, as in Actor(2).Stock("Sword"). Nodes come out in the order written here, so
// moving one changes the expected key lists.
inline const char* const PickerModel = R"xml(<node name="SYSTEM" alias="System">
  <function name="_If" alias="If" type="BOOL"/>
  <node name="Map(*)" alias="Map" index="ENUM:MAP" icon="map">
    <property name="Variable(*)" alias="Map Variable" index="TEXT" type="VARIANT"/>
    <property name="Width" alias="Map Width" type="NUMBER"/>
  </node>
  <node name="Collection" alias="Collection">
    <function name="Item" alias="Collection Item" type="VARIANT">
      <arg name="Name" type="TEXT"/>
    </function>
  </node>
  <node name="Actor(*)" alias="Actor" index="ENUM:ACTOR" icon="actor">
    <property name="Name" alias="Actor Name" type="TEXT"/>
    <property name="Health" alias="Health Points" type="RANGE:0;100;1;1;1"/>
    <property name="X" alias="Position X" type="LOCATION:X"/>
    <function name="Distance" alias="Distance To" type="NUMBER">
      <arg name="Other" type="ENUM:ACTOR"/>
    </function>
    <function name="Data" alias="Actor Data" type="VARIANT"/>
    <property name="Tint" alias="Tint Colour" type="COLOR:ARGB"/>
    <property name="Visible" alias="Is Visible" type="BOOL"/>
    <function name="Items" alias="Carried Items" type="ENUM:ITEM" collection="yes"/>
    <method name="Say" alias="Say">
      <arg name="Text" type="TEXT"/>
    </method>
    <function name="Secret" alias="Secret Data" type="VARIANT" pnc="E"/>
    <property name="Stock" alias="Stock Count" index="ENUM:ITEM" type="NUMBER"/>
  </node>
  <node name="Game" alias="Game">
    <node name="Clock" alias="Clock">
      <property name="Hour" alias="Clock Hour" type="NUMBER"/>
    </node>
    <function name="Sum" alias="Sum Of" type="NUMBER">
      <arg name="A" type="NUMBER"/>
      <arg name="B" type="NUMBER"/>
    </function>
    <function name="Names" alias="Player Names" type="TEXT" collection="yes"/>
    <function name="Colour" alias="Sky Colour" type="COLOR:RGB"/>
  </node>
  <node name="Words" alias="Words">
    <property name="Label" alias="Label Text" type="TEXT"/>
  </node>
  <node name="Char(*)" alias="Character" index="ENUM:CHAR">
    <property name="Speed" alias="Char Speed" type="NUMBER"/>
  </node>
</node>)xml";

// The icons the node image list holds.
inline bool PickerImageExists(const QString& key) {
    // The tree builder takes this function as a callback. A key outside the set makes a node use
    // its parent's image, which the image test relies on. The set is static so that it is built
    // once.
    static const QSet<QString> keys{QStringLiteral("."), QStringLiteral("Collection"), QStringLiteral("map"),
                                    QStringLiteral("actor")};
    return keys.contains(key);
}

// Sets nothing but the symbol; the other fields keep their defaults.
inline ScriptVariable Named(const char* name) {
    ScriptVariable variable;
    variable.Symbol = InternSymbol(QString::fromLatin1(name));
    return variable;
}

// Runs both before and after each test, so records left by one test cannot reach the next.
inline void ResetPickerGlobals() {
    GameDataGlobals::ResetAll();
    DefaultRecordGlobals::Reset();
    ScriptEditorGlobals::ResetAll();
}

class PickerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPickerGlobals();
        // ObjectModel is null from here until the new model is moved in. If the load check below
        // fails, the test body is skipped but TearDown still runs and restores the saved model.
        saved_ = std::move(ObjectModel);
        // The sources hold a pointer to this list, so it must outlive the build call.
        std::vector<CustomEvent> noEvents;
        ObjectModelSources sources;
        sources.customEvents = &noEvents;
        ObjectModelLoad load = BuildObjectModelFromText(QByteArray(PickerModel), sources);
        ASSERT_TRUE(load.messages.empty());
        ObjectModel = std::move(load.model);

        ScriptVariable unnamed;
        // The names interned further down also enlarge the table. They are far fewer than 50, so
        // this index stays beyond its end.
        unnamed.Symbol = Symbols.Count() + 50;  // an index the table never gave
        CurrentScript.LocalVariables = {Named("Score"), Named("_hidden")};
        CurrentScript.StaticVariables = {Named("Counter")};
        CurrentScript.Parameters = {Named("Target"), unnamed};
        // Score repeats a local's name, and the switch Gold below repeats a global's. Each pair
        // must end up as a single node.
        GlobalVariables = {Named("Gold"), unnamed, Named("Score")};
        Switches.resize(2);
        Switches[0].Symbol = InternSymbol(QStringLiteral("DoorOpen"));
        Switches[1].Symbol = InternSymbol(QStringLiteral("Gold"));
        Collections.resize(2);
        Collections[0].Symbol = InternSymbol(QStringLiteral("Bag"));
        Collections[1].Symbol = unnamed.Symbol;
    }
    void TearDown() override {
        // The assignment destroys the test's model, including one that a test body put in its
        // place.
        ObjectModel = std::move(saved_);
        ResetPickerGlobals();
    }

    static PickerTree Build(const QString& required, bool all = false, const QString& words = {}) {
        PickerRequest request;
        request.requiredType = required;
        request.includeAll = all;
        // Empty words mean no search at all, so a caller cannot ask for a search with empty words
        // through this helper.
        request.searching = !words.isEmpty();
        request.words = words;
        return BuildPickerTree(request, PickerImageExists);
    }

    // Owns the model that was in place before SetUp, or null if there was none.
    std::unique_ptr<colObjectModel> saved_;
};

}  // namespace tk::test
