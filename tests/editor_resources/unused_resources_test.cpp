// The unused-resources scan: what the maps' files, the global map, the items
// and the scripts' node graphs mark, the listing and its size, and that the
// records' changed flags are left alone.

#include "editor/resources/module/unused_resources.h"

#include "editor/script/object_model.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/load/globals.h"
#include "engine/load/map_linker.h"
#include "engine/load/map_references.h"
#include "engine/load/resource_release.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "support/recording_host.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Consecutive bytes from first on, so ids with different first bytes differ in each byte: 0x10
// gives 10 11 12 and so on, 0x11 gives 11 12 13.
UniqueId IdOf(uint8_t first) {
    UniqueId id;
    for (size_t b = 0; b < id.bytes.size(); ++b) id.bytes[b] = static_cast<uint8_t>(first + b);
    return id;
}

template <typename Record>
Record Named(const char* name, uint8_t id) {
    Record record;
    record.Name = QString::fromLatin1(name);
    record.Id = IdOf(id);
    return record;
}

ScriptNode Node(const char* path, std::vector<QString> arguments) {
    ScriptNode node;
    node.Path = QString::fromLatin1(path);
    node.Arguments = std::move(arguments);
    return node;
}

// One cluster with the nodes in order. IsCompiled has to be set, or the scan passes the script
// over, as the input set's trigger below shows.
EventScript Graph(std::vector<ScriptNode> nodes) {
    EventScript script;
    script.IsCompiled = true;
    script.HasClusterList = true;
    script.NodeClusters.push_back({std::move(nodes), false});
    return script;
}

// A script literal carries its quotes in the argument text. Without them a name is an expression
// and marks nothing, as the bare Bow below shows.
QString Quoted(const char* text) { return QLatin1Char('"') + QString::fromLatin1(text) + QLatin1Char('"'); }

// The records, maps and ports are globals that outlive a test. The fixture resets them before and
// after each one, and lends the engine a linker and a temporary game folder for as long as the
// test runs.
class UnusedResources : public ::testing::Test {
protected:
    void SetUp() override {
        LoadGlobals::ResetAll();
        InstallPort(&EnginePorts::mapLinker, &linker);
        ASSERT_TRUE(folder.isValid());
        GameFolder = folder.path();
        struct Command {
            const char* path;
            const char* arguments;
            int32_t count;
        };
        for (const Command& command : {Command{"Give", "Item ENUM:ITEM", 1}, Command{"GiveMany", "Item ENUM:ITEM", 1},
                                       Command{"Say", "Text TEXT Item ENUM:ITEM", 2},
                                       Command{"Actor(*)", "Actor ENUM:ACTOR", 1},
                                       Command{"Actor(*).Wear", "Part ENUM:CHARTEXTURETYPE Sprite ENUM:CHARTEXTURE", 2},
                                       Command{"SetBody", "Sprite ENUM:CHARTEXTURE", 1},
                                       Command{"Play", "Sound ENUM:SOUND Effect ENUM:EFFECTX", 2},
                                       Command{"Paint", "Layer ENUM:TILESETTYPE Set ENUM:TILESET", 2}}) {
            // The name is the part after the last dot: "Actor(*).Wear" is added as Wear, a method,
            // while "Actor(*)" itself ends in (*) and becomes an object. The ENUM type of an
            // argument tells the scan which kind of record a literal names.
            const QString path = QString::fromLatin1(command.path);
            model.Add(QStringLiteral("SYSTEM.") + path, path.section(u'.', -1),
                      path.endsWith(QLatin1String("(*)")) ? ObjectModelStyle::Object : ObjectModelStyle::Method,
                      QString::fromLatin1(command.arguments), command.count);
        }
        // The last argument of this one repeats.
        model.Item(QStringLiteral("SYSTEM.GiveMany"))->ArgumentFlagContinious = true;
    }
    void TearDown() override {
        // Taken out before the fixture goes, because the port points at its member.
        InstallPort(&EnginePorts::mapLinker, nullptr);
        LoadGlobals::ResetAll();
    }

    void WriteFile(const QString& name, const Bytes& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
    }
    void WriteFile(const QString& name, int64_t size) { WriteFile(name, Bytes(size_t(size), 0x5A)); }
    static void AddMapEntry(std::vector<MapEntry>& entries, const char* name) {
        MapEntry entry;
        entry.FileName = QString::fromLatin1(name);
        entries.push_back(entry);
    }
    std::vector<QString> Lines() { return FindUnusedResources(&model).Lines; }

    LoadMapLinker linker;
    QTemporaryDir folder;
    colObjectModel model;
};

TEST_F(UnusedResources, MapFilesMarkWhatTheirCellsAndObjectsUseAndTheRestIsListedWithItsSize) {
    TileSets[0] = {Named<TileSet>("Grass", 0x10), Named<TileSet>("Sand", 0x20)};
    TileSets[2] = {Named<TileSet>("Roofs", 0x30)};
    SpriteSets[0] = {Named<SpriteSet>("Hero", 0x40), Named<SpriteSet>("Ghost", 0x50)};
    // Nothing here refers to these two, and the expected list still leaves them out; in category 0
    // the unused Ghost is listed.
    SpriteSets[9] = {Named<SpriteSet>("Hero arms", 0x41), Named<SpriteSet>("Ghost arms", 0x51)};
    DoorSets = {Named<DoorSet>("Oak", 0x60), Named<DoorSet>("Iron", 0x70)};
    Sounds = {Named<Sound>("Door Creak", 0x80), Named<Sound>("Theme", 0x90)};
    // Used by nothing either, but vehicle sets are not among the kinds the scan marks, so Cart is
    // not listed.
    VehicleSets = {Named<VehicleSet>("Cart", 0xA0)};
    Fonts.SetUpperBound(1);
    Fonts[0] = Named<Font>("Serif", 0xB0);
    Fonts[1] = Named<Font>("Mono", 0xC0);

    GameMap town;
    // These are upper bounds, so the map is 2 x 2 cells on one level, and each grid below has 2 *
    // 2 = 4 entries.
    town.UpperX = 1, town.UpperY = 1, town.UpperZ = 0;
    for (TileLayer& layer : town.TileLayers) {
        layer.SlotGrid.assign(4, 0);
        layer.TileGrid.assign(4, 0);
    }
    // Sand and Roofs stand in slot lists, but no cell shows them.
    town.TileLayers[0].SlotCount = 2;
    town.TileLayers[0].Slots = {0, 1};
    // A cell holds its slot plus one, and 0 is a blank cell. The value 1 therefore means Slots[0],
    // which is Grass; Sand in slot 1 would need a 2, and the zeros left in layer 2 keep Roofs
    // unused.
    town.TileLayers[0].SlotGrid = {1, 0, 1, 1};
    town.TileLayers[2].SlotCount = 1;
    town.TileLayers[2].Slots = {0};
    town.Actors.resize(1);
    town.Actors[0].SpritePartIndex[PartBody] = 0;
    town.Doors.resize(1);
    town.Doors[0].DoorSetIndex = 1;
    town.Speakers.resize(1);
    town.Speakers[0].SoundIndex = 1;
    WriteFile(QStringLiteral("Town.qmp"), BuildMapFile(town));
    AddMapEntry(MapEntries, "Town");
    // A file that cannot be read and one that is missing are passed over.
    WriteFile(QStringLiteral("Broken.qmp"), 30);
    AddMapEntry(MapEntries, "Broken");
    AddMapEntry(MapEntries, "Missing");
    // An interface's field uses the first font, the global map's root field the second.
    GameMap hud;
    hud.IsInterface = true;
    hud.Fields.resize(1);
    hud.Fields[0].FontIndex = 0;
    WriteFile(QStringLiteral("HUD.qui"), BuildMapFile(hud));
    AddMapEntry(InterfaceEntries, "HUD");
    Maps[-1].Fields.resize(1);
    Maps[-1].Fields[0].FontIndex = 1;

    // A file is named by the record's index, and its extension tells the kind and category: 1.qt0
    // is Sand, 0.qt2 is Roofs, 1.qc0 is Ghost and 0.qdo is Oak. Both fonts are in use, so their
    // 3000 bytes must stay out of the sum.
    WriteFile(QStringLiteral("0.qfo"), 1000);
    WriteFile(QStringLiteral("1.qfo"), 2000);
    WriteFile(QStringLiteral("1.qt0"), 262144);
    WriteFile(QStringLiteral("0.qt2"), 786432);
    WriteFile(QStringLiteral("1.qc0"), 7);
    WriteFile(QStringLiteral("0.qdo"), 3);

    const UnusedResourcesList list = FindUnusedResources(&model);
    EXPECT_EQ(list.Lines, (std::vector<QString>{QStringLiteral("Sprite: Ghost"),
                                                QStringLiteral("Tile-Set: Sand"), QStringLiteral("Tile-Set: Roofs"),
                                                QStringLiteral("Door: Oak"), QStringLiteral("Sound/Music: Door Creak")}));
    // The sound's file is missing: it takes nothing.
    EXPECT_EQ(list.WastedBytes, 262144 + 786432 + 7 + 3);
    // Slot 0 holds the last file read.
    EXPECT_EQ(Maps[0].Name, QStringLiteral("HUD"));
    EXPECT_TRUE(Maps[0].IsInterface);
}

TEST_F(UnusedResources, ScriptNodesMarkQuotedLiteralsByTheirArgumentTypes) {
    // Names are matched without regard to case or a trailing space, and one argument may hold
    // several literals: "Sword", "shield " marks both. Bow appears bare and in an expression with
    // &, which mark nothing; Coin stands in a TEXT argument, and Key in a command the model does
    // not know.
    Items = {Named<Item>("Sword", 1), Named<Item>("Shield", 2), Named<Item>("Bow", 3), Named<Item>("Ring", 4),
             Named<Item>("Gem", 5), Named<Item>("Coin", 6), Named<Item>("Key", 7)};
    SpriteSets[0] = {Named<SpriteSet>("Cap", 0x10), Named<SpriteSet>("Hero", 0x11)};
    // Wear is given three arguments for its own two: the first belongs to Actor(*) in its path, so
    // "Hero" is an actor there and marks no sprite. "hat" then picks category 4, where Cap is
    // marked and Helmet is left.
    SpriteSets[4] = {Named<SpriteSet>("Helmet", 0x20), Named<SpriteSet>("Cap", 0x21)};
    Sounds = {Named<Sound>("Bell", 0x30)};
    Effects = {Named<Effect>("Spark", 0x40)};
    TileSets[0] = {Named<TileSet>("Stone", 0x50)};
    // "upper" selects layer 2, so the Stone here is marked and the one in layer 0 stays in the
    // list.
    TileSets[2] = {Named<TileSet>("Wood", 0x51), Named<TileSet>("Stone", 0x52)};

    // The category and the layer stay set for the rest of the script.
    GlobalScripts[0] = Graph({
        Node("Give", {QStringLiteral("\"Sword\", \"shield \"")}),
        Node("Give", {QStringLiteral("Bow")}),
        Node("Give", {QStringLiteral("\"Bow\" & \"x\"")}),
        Node("GiveMany", {Quoted("Ring"), Quoted("Gem")}),
        Node("Say", {Quoted("Coin"), Quoted("Nothing")}),
        Node("Unknown", {Quoted("Key")}),
        Node("Actor(*).Wear", {Quoted("Hero"), Quoted("hat"), Quoted("Cap")}),
        Node("Play", {Quoted("BELL"), Quoted("Spark")}),
        Node("Paint", {Quoted("upper"), Quoted("Stone")}),
    });
    // Without a type argument a sprite is looked for among the bodies.
    CustomEvents = {Named<CustomEvent>("Dress", 0x60)};
    CustomEvents[0].Script = Graph({Node("SetBody", {Quoted("Cap")})});
    // A script without statements is not looked into.
    InputSets = {Named<InputSet>("Keys", 0x70)};
    InputSets[0].Triggers.resize(1);
    InputSets[0].Triggers[0].Script = Graph({Node("Give", {Quoted("Key")})});
    InputSets[0].Triggers[0].Script.IsCompiled = false;

    // Without a model, the count below is the whole stock: 4 sprites, 1 sound, 1 effect, 3 tile
    // sets and 7 items.
    EXPECT_EQ(Lines(), (std::vector<QString>{QStringLiteral("Sprite: Hero"), QStringLiteral("Sprite: Helmet"),
                                             QStringLiteral("Tile-Set: Stone"), QStringLiteral("Tile-Set: Wood"),
                                             QStringLiteral("Item/Magic: Bow"), QStringLiteral("Item/Magic: Coin"),
                                             QStringLiteral("Item/Magic: Key")}));
    // No model: no node is looked at.
    EXPECT_EQ(FindUnusedResources(nullptr).Lines.size(), 4u + 1 + 1 + 3 + 7);
}

TEST_F(UnusedResources, AmmunitionIsFollowedToTheEndOfItsChain) {
    // C before B before A, so that each newly marked ammunition starts the walk again.
    Items = {Named<Item>("C", 1), Named<Item>("B", 2), Named<Item>("A", 3), Named<Item>("Unused", 4)};
    Sounds = {Named<Sound>("a", 0x10), Named<Sound>("b", 0x11), Named<Sound>("c", 0x12), Named<Sound>("d", 0x13)};
    Effects = {Named<Effect>("b", 0x20), Named<Effect>("c", 0x21), Named<Effect>("d", 0x22)};
    SpriteSets[0] = {Named<SpriteSet>("Hero", 0x30)};
    SpriteSets[8] = {Named<SpriteSet>("Tunic", 0x31), Named<SpriteSet>("Robe", 0x32)};
    // Item 2 leads to item 1 and that one to item 0. Each link uses sounds or effects of its own,
    // so a break in the chain shows in the list by what it leaves behind.
    Items[2].AmmunitionItem.Index = 1;
    Items[2].UseSound.Index = 0;
    Items[1].AmmunitionItem.Index = 0;
    Items[1].ReloadSound.Index = 1;
    Items[1].TargetEffect.Index = 0;
    Items[0].ResultSound.Index = 2;
    Items[0].ResultEffect.Index = 1;
    Items[0].ClothingSprites.resize(1);
    // The shirt part looks in sprite category 8, so index 0 is Tunic and Robe stays unused.
    Items[0].ClothingSprites[0].Sprites[PartShirt] = 0;
    // An item's own event scripts are scanned as well: the same name "d" marks a sound by the
    // first argument and an effect by the second.
    Items[0].EventScripts[3] = Graph({Node("Play", {Quoted("d"), Quoted("d")})});
    // Only items that something scanned before uses are followed.
    Items[3].EmptySound.Index = 3;
    Maps[-1].Actors.resize(1);
    Maps[-1].Actors[0].SpritePartIndex[PartBody] = 0;
    Maps[-1].Actors[0].Inventory.resize(1);
    Maps[-1].Actors[0].Inventory[0].ItemIndex = 2;

    EXPECT_EQ(Lines(), (std::vector<QString>{QStringLiteral("Sprite: Robe"), QStringLiteral("Item/Magic: Unused")}));
}

TEST_F(UnusedResources, ChangedFlagsOfUnsavedEditsAreLeftAlone) {
    Items = {Named<Item>("Sword", 1), Named<Item>("Bow", 2)};
    Sounds = {Named<Sound>("Bell", 0x10)};
    // One flag is set on a used record and one on an unused record. Bell must still be listed,
    // which shows that a set flag does not count as a mark.
    Items[1].Changed = true;
    Sounds[0].Changed = true;
    Maps[-1].Actors.resize(1);
    Maps[-1].Actors[0].Equipment.resize(1);
    Maps[-1].Actors[0].Equipment[0].ItemIndex = 1;
    EquipmentAreas.resize(1);

    EXPECT_EQ(Lines(), (std::vector<QString>{QStringLiteral("Item/Magic: Sword"), QStringLiteral("Sound/Music: Bell")}));
    EXPECT_FALSE(Items[0].Changed);
    EXPECT_TRUE(Items[1].Changed);
    EXPECT_TRUE(Sounds[0].Changed);
}

TEST_F(UnusedResources, MarksAnswerOnlyForRecordsNotMarkedBefore) {
    Effects.resize(2);
    ResourceMarks marks;
    marks.Clear();
    // With two effects the valid indexes are 0 and 1; negative ones and 2, one past the end, are
    // refused.
    EXPECT_FALSE(marks.Mark(ResourceEffects, -1));
    EXPECT_FALSE(marks.Mark(ResourceEffects, -2));
    EXPECT_FALSE(marks.Mark(ResourceEffects, 2));
    EXPECT_TRUE(marks.Mark(ResourceEffects, 1));
    EXPECT_FALSE(marks.Mark(ResourceEffects, 1));
    EXPECT_TRUE(marks.IsMarked(ResourceEffects, 1));
    EXPECT_FALSE(marks.IsMarked(ResourceEffects, 0));
    // Kinds the scan does not mark answer nothing.
    VehicleSets.resize(1);
    // Index 0 exists by now, so it is the kind that is refused and not the index.
    EXPECT_FALSE(marks.Mark(ResourceVehicleSets, 0));
    marks.Clear();
    EXPECT_FALSE(marks.IsMarked(ResourceEffects, 1));
}

TEST_F(UnusedResources, WastedSpaceIsShownInMegabytesToTwoDecimals) {
    const QString caption = QStringLiteral("Total Space Wasted:");
    // A default-constructed QLocale is a copy of the current default, put back at the end because
    // the setting is shared by the whole process.
    const QLocale kept;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(WastedSpaceCaption(caption, 0), QStringLiteral("Total Space Wasted: 0 MB"));
    EXPECT_EQ(WastedSpaceCaption(caption, 1310720), QStringLiteral("Total Space Wasted: 1.25 MB"));
    EXPECT_EQ(WastedSpaceCaption(caption, 1048576 * 3), QStringLiteral("Total Space Wasted: 3 MB"));
    // Halves go to the even neighbour: 0.125 and 0.375 MB.
    EXPECT_EQ(WastedSpaceCaption(caption, 131072), QStringLiteral("Total Space Wasted: 0.12 MB"));
    // Both quotients are exact in binary, so these are true ties: 12.5 hundredths go down to 12
    // and 37.5 go up to 38.
    EXPECT_EQ(WastedSpaceCaption(caption, 393216), QStringLiteral("Total Space Wasted: 0.38 MB"));
    EXPECT_EQ(WastedSpaceCaption(caption, int64_t(1048576) * 2000), QStringLiteral("Total Space Wasted: 2000 MB"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(WastedSpaceCaption(caption, 1310720), QStringLiteral("Total Space Wasted: 1,25 MB"));
    QLocale::setDefault(kept);
}

}  // namespace
}  // namespace tk
