/*
 * Gives each test a temporary project folder with filled global tables, and offers helpers that
 * read and drive the rows of the open node editor. Setup runs in a fixed order: clear the globals,
 * point the game folder at the temporary one, register commands, fill the resource lists, write
 * the map files and last append the open map. The tables are shared by the whole process, so the
 * same reset runs before and after a test. The helpers count rows from 1, but entries and tree
 * nodes from 0.
 */
#pragma once

// The node editor over a project folder written by our map writer: map
// "Town" with the actor "character Bob", a door and a variable, map "Cave"
// nested under it with variables of its own, an interface entry with a
// camera-view header and one without; commands with enumerated and
// dependent rows. The map open in the editor (slot 0) is a map "Home".

#include "editor/map/map_editor_globals.h"
#include "engine/base/settings.h"
#include "engine/load/globals.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "node_editor_fixture.h"
#include "node_enum_maps.h"

#include <QTemporaryDir>

#include <algorithm>

namespace tk::test {

class NodeEnumFixture : public NodeEditorFixture {
protected:
    void SetUp() override {
        NodeEditorFixture::SetUp();
        // Must come before the lines below: it empties tables that SetUp fills afterwards, among
        // them MapEntries and Maps. It also drops whatever an earlier test in the same process has
        // left there.
        ResetEnumGroups();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // folder to write to.
        ASSERT_TRUE(folder.isValid());
        GameFolder = folder.path();
        CurrentHost = HostProgram::Editor;
        // The last argument equals the number of name and type pairs in the string, so "Layer ...,
        // Set ..., Tile TILE" below goes with 3. Keep the two in step when a command changes.
        Command("SYSTEM._Talk", "Who ENUM:CHAR", 1);
        Command("SYSTEM._Knock", "Door ENUM:DOOR", 1);
        Command("SYSTEM._Join", "Mode ENUM:COMPAREBOOL", 1);
        Command("SYSTEM._Play", "Sound ENUM:SOUNDX", 1);
        Command("SYSTEM._Give", "Item ENUM:ITEM", 1);
        Command("SYSTEM._Show", "View ENUM:VIEWFIELD", 1);
        Command("SYSTEM._Tiles", "Layer ENUM:TILESETTYPE Set ENUM:TILESET Tile TILE", 3);
        // This command and the next hold the same two rows in opposite order, because a variable
        // row follows a map row only when it comes after it.
        Command("SYSTEM._MapVar", "Map ENUM:MAP Variable ENUM:MAPVARIABLE", 2);
        Command("SYSTEM._VarMap", "Variable ENUM:MAPVARIABLE Map ENUM:MAP", 2);
        Command("SYSTEM._Teleport", "Map ENUM:MAP X LOCATION:X Y LOCATION:Y Z LOCATION:Z", 4);
        Command("SYSTEM._Equip", "Area ENUM:EQUIPMENTTYPE Item ENUM:EQUIPMENT", 2);
        // Not a built-in node type: its list takes several entries.
        ObjectModel->Add(QStringLiteral("SYSTEM.Crowd.Wave"), QStringLiteral("Wave"), ObjectModelStyle::Method,
                         QStringLiteral("Who ENUM:CHAR"), 1);

        Sounds = {Sound{}};
        Sounds[0].Name = QStringLiteral("bell");
        Items = {Item{}, Item{}};
        Items[0].Name = QStringLiteral("sword");
        // The index counts from 0 in EquipmentAreas, so 1 puts the sword in "hand". The hat keeps
        // the default index and must not be listed for "hand".
        Items[0].EquipmentArea.Index = 1;
        Items[1].Name = QStringLiteral("hat");
        EquipmentAreas = {EquipmentArea{}, EquipmentArea{}};
        EquipmentAreas[0].Name = QStringLiteral("head");
        EquipmentAreas[1].Name = QStringLiteral("hand");
        // The groups differ in length so that a change of layer shows in the list: "Floor" offers
        // the one set of group 0, "Upper" the two of group 2.
        TileSets[0] = {TileSet{}};
        TileSets[0][0].Name = QStringLiteral("grass");
        TileSets[2] = {TileSet{}, TileSet{}};
        TileSets[2][0].Name = QStringLiteral("roof");
        TileSets[2][1].Name = QStringLiteral("tower");

        WriteMaps();
        GameMap home;
        home.Name = QStringLiteral("Home");
        Actor bob;
        bob.Name = QStringLiteral("character Homer");
        home.Actors = {bob};
        home.Variables = {MapVariable("visits")};
        // Maps is empty after the reset, so this append lands in slot 0, which the tests address
        // as Maps[0]. An append before it would shift the open map.
        Maps.Append(home);
        // With 2 the map in slot 0 counts as the one being edited and is used in place of its
        // file; a test that needs the file read sets 4.
        PanelKind = 2;
    }
    void TearDown() override {
        ResetEnumGroups();
        NodeEditorFixture::TearDown();
    }
    static void ResetEnumGroups() {
        LoadGlobals::ResetAll();
        MapEditorGlobals::ResetAll();
        SettingsGlobals::Reset();
        MapEntries.clear();
        InterfaceEntries.clear();
        // The argument is the last index, not a count, so -1 leaves no map at all.
        Maps.Resize(-1);
    }

    // Files and table entries must agree: an entry holds the name without its extension, while the
    // file and the key of its tree node carry it, as in "Town" and "Town.qmp".
    void WriteMaps() {
        GameMap town;
        town.DisplayName = QStringLiteral("Town");
        Actor bob;
        bob.Name = QStringLiteral("character Bob");
        // The title differs from the name, so a test can tell a list that shows names from one
        // that shows titles.
        bob.Title = QStringLiteral("Bobby");
        Actor ann;
        ann.Name = QStringLiteral("character Ann");
        town.Actors = {bob, ann};
        Door gate;
        gate.Name = QStringLiteral("gate");
        town.Doors = {gate};
        town.Variables = {MapVariable("market")};
        Write(QStringLiteral("Town.qmp"), town);
        GameMap cave;
        cave.DisplayName = QStringLiteral("Cave");
        // The order matters: the variable list is expected to give "depth" before "air", as stored
        // here and not sorted.
        cave.Variables = {MapVariable("depth"), MapVariable("air")};
        Write(QStringLiteral("Cave.qmp"), cave);

        MapEntries.assign(2, MapEntry{});
        MapEntries[0].FileName = QStringLiteral("Town");
        MapEntries[0].DisplayName = QStringLiteral("Town");
        MapEntries[1].FileName = QStringLiteral("Cave");
        MapEntries[1].DisplayName = QStringLiteral("Cave");
        // Lower case on purpose: the tree still has to nest Cave under "Town", so the parent is
        // found without regard to case.
        MapEntries[1].Parent.Name = QStringLiteral("town");
        // Interfaces exist only in this table, with no file behind them. A view field lists Hud,
        // with flags 1, and leaves out Menu, with flags 3.
        InterfaceEntries.assign(2, MapEntry{});
        InterfaceEntries[0].FileName = QStringLiteral("Hud");
        InterfaceEntries[0].Flags = 1;
        InterfaceEntries[1].FileName = QStringLiteral("Menu");
        InterfaceEntries[1].Flags = 3;
    }
    void Write(const QString& name, GameMap map) { WriteMapFile(folder.filePath(name), std::move(map)); }

    // The texts of the row's list in order.
    Texts ListTexts(int32_t row) {
        Texts texts;
        for (const ValueListEntry& entry : Row(row).enums.entries) texts.push_back(entry.text);
        return texts;
    }
    // Gives the first entry whose tag or shown text equals the argument, or -1, which tests also
    // use to prove that an entry is absent. Tags of named objects include their quotes, so Bob is
    // found as "\"Bob\"" and not as "Bob".
    int32_t EntryIndex(int32_t row, const QString& tag) {
        const auto& entries = Row(row).enums.entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].tag == tag || entries[i].text == tag) return int32_t(i);
        return -1;
    }
    // Picks the entries named by their tags (or texts).
    void Pick(int32_t row, std::initializer_list<const char*> tags) {
        // The indexes are gathered first and handed over in one call as the whole new selection,
        // replacing the old one. A tag that isn't found ends the method before the editor hears of
        // any pick.
        std::vector<int32_t> picked;
        for (const char* tag : tags) {
            const int32_t index = EntryIndex(row, QString::fromLatin1(tag));
            ASSERT_GE(index, 0) << tag;
            picked.push_back(index);
        }
        editor.EnumSelectionChanged(row, picked);
    }
    Texts Selected(int32_t row) {
        Texts texts;
        // The selected flags run parallel to the entries, one for each index, so the result comes
        // in list order and not in the order of picking.
        const EnumRowState& state = Row(row).enums;
        for (size_t i = 0; i < state.entries.size(); ++i)
            if (state.selected[i]) texts.push_back(state.entries[i].text);
        return texts;
    }
    int32_t NodeIndex(int32_t row, const char* key) {
        const auto& nodes = Row(row).enums.nodes;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].key == QLatin1String(key)) return int32_t(i);
        return -1;
    }
    // Rows count from 1 and the stored values from 0, so row 3 reads ArgumentValues[2]. Row 0 is
    // not allowed: the cast would turn -1 into a huge index.
    QString Value(int32_t row) { return editor.ArgumentValues[size_t(row - 1)]; }

    // Removes the folder and its files when the fixture is destroyed, which happens after TearDown
    // and once for each test.
    QTemporaryDir folder;
};

}  // namespace tk::test
