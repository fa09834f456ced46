/*
 * Builds a small game in memory with the engine's own file writers and puts it on disk, loose or
 * packed. BuildTestProject uses the global lists as a workspace: records get their identifiers,
 * pass through the writers while an EditorFormScope is alive, and the lists are emptied before the
 * return. The resulting pairs of name and bytes no longer depend on those lists, so a test may
 * alter them before they are written out.
 */
#include "load/load_project.h"

#include "engine/base/settings.h"
#include "engine/model/globals.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/io/data_package_writer.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tk::testing {

// Steps of 3 keep the sixteen bytes distinct, and the sum wraps at 256: TestId(0xEE) starts EE,
// F1, F4 and has 00 as its seventh byte. Different values already differ in the first byte, so
// their identifiers never match.
UniqueId TestId(uint8_t value) {
    UniqueId id;
    for (size_t i = 0; i < id.bytes.size(); ++i) id.bytes[i] = uint8_t(value + i * 3);
    return id;
}

Graphic Picture(uint8_t mark) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = {mark};
    return graphic;
}

Font ValidFont() {
    Font font;
    font.Glyphs.resize(1);
    font.Glyphs[0].Code = 32;
    return font;
}

Effect ValidEffect() {
    Effect effect;
    effect.Graphics.resize(1);
    return effect;
}

// The name goes in without an extension; the caller picks .qui or .qmp to match isInterface. The
// function opens its own scope, so it also works outside BuildTestProject.
Bytes InterfaceFile(const QString& name, const UniqueId& id, bool isInterface, int32_t designWidth) {
    const EditorFormScope editor;
    GameMap map;
    map.Name = name;
    map.FileName = name;
    map.Id = id;
    map.IsInterface = isInterface;
    map.DesignWidth = designWidth;
    return BuildMapFile(map);
}

void ClearGameData() { GameDataGlobals::Reset(); }

std::vector<ProjectFile> BuildTestProject() {
    const EditorFormScope editor;
    // This also discards whatever the caller had put in the lists, so a test sets its own global
    // data after this call.
    ClearGameData();
    std::vector<ProjectFile> files;
    auto add = [&](const QString& name, Bytes bytes) { files.push_back({name, std::move(bytes)}); };

    Font font = ValidFont();
    font.Id = TestId(0x10);
    add(QStringLiteral("0.qfo"), BuildFontFile(font));
    Sounds.resize(1);
    Sounds[0].Id = TestId(0x20);
    add(QStringLiteral("0.qso"), BuildSoundFile(Sounds[0]));
    Effects.assign(1, ValidEffect());
    Effects[0].Id = TestId(0x28);
    add(QStringLiteral("0.qdy"), BuildEffectFile(Effects[0]));

    // Entry t is the parent of template t. After loading, the tests expect 3, 6 and 7 to have
    // parent -1, which breaks the cycles 2-3, 4-5-6 and 7.
    const int32_t parents[ProjectTemplateCount] = {-1, 0, 3, 2, 5, 6, 4, 7};
    ActorTemplates.resize(ProjectTemplateCount);
    // Identifiers come in a pass of their own because parents can point forward: template 2 is
    // written before its parent 3, whose identifier must already be set.
    for (int32_t t = 0; t < ProjectTemplateCount; ++t) {
        ActorTemplates[size_t(t)].Id = TestId(uint8_t(0x30 + t));
        ActorTemplates[size_t(t)].Name = QStringLiteral("T%1").arg(t);
    }
    for (int32_t t = 0; t < ProjectTemplateCount; ++t) {
        ActorTemplates[size_t(t)].BaseActor.TemplateIndex = parents[t];
        add(QStringLiteral("%1.qat").arg(t), BuildActorTemplateFile(ActorTemplates[size_t(t)]));
    }

    TileSet tiles;
    tiles.Id = TestId(0x40);
    add(QStringLiteral("0.qt0"), BuildTileSetFile(tiles, 0));

    // Categories 0 and 9 share a file, so both lists need the same length. The marks 0x4A and 0x4B
    // show which file a partner was read from.
    SpriteSets[0].resize(2);
    SpriteSets[9].resize(2);
    for (int32_t s = 0; s < 2; ++s) {
        SpriteSets[0][size_t(s)].Id = TestId(uint8_t(0x48 + s));
        // A partner stores no identifier of its own: its face picture tells it.
        SpriteSets[9][size_t(s)].FaceGraphics[0] = Picture(uint8_t(0x4A + s));
        add(QStringLiteral("%1.qc0").arg(s), BuildSpriteSetFile(SpriteSets[0][size_t(s)], &SpriteSets[9][size_t(s)], 0));
    }
    SpriteSet shirt, sleeves;
    shirt.Id = TestId(0x4C);
    sleeves.FaceGraphics[0] = Picture(0x4D);
    add(QStringLiteral("0.qc8"), BuildSpriteSetFile(shirt, &sleeves, 8));

    DoorSet doors;
    doors.Id = TestId(0x50);
    add(QStringLiteral("0.qdo"), BuildDoorSetFile(doors));

    // Four records exist but 2 is not written, so loading stops at the gap and yields two items.
    Items.resize(4);
    for (int32_t i = 0; i < 4; ++i) {
        Items[size_t(i)].Id = TestId(uint8_t(0x58 + i));
        Items[size_t(i)].Name = QStringLiteral("Item %1").arg(i);
    }
    Items[0].UseSound = Reference{0, {}};
    Items[0].AmmunitionItem = Reference{1, {}};
    // Index -2 with an identifier that no sound has: the link must stay unresolved and keep its
    // identifier.
    Items[1].UseSound = Reference{-2, MissingSoundId};
    for (int32_t i : {0, 1, 3}) add(QStringLiteral("%1.qit").arg(i), BuildItemFile(Items[size_t(i)]));

    InputSet input;
    input.Id = TestId(0x5C);
    add(QStringLiteral("0.qin"), BuildInputSetFile(input));
    CustomEvent event;
    event.Id = TestId(0x5E);
    add(QStringLiteral("0.qce"), BuildCustomEventFile(event));

    {
        GameMap menu;
        menu.Name = menu.FileName = QStringLiteral("Menu");
        menu.Id = MenuId;
        menu.IsInterface = true;
        menu.DesignWidth = 640;
        menu.Doors.resize(2);
        // Both doors give the same name, so loading must create one placeholder for Town, not two.
        for (Door& door : menu.Doors) door.Destination = MapReference{-2, QStringLiteral("Town"), {}};
        add(QStringLiteral("Menu.qui"), BuildMapFile(menu));
    }
    // The package may list the test copy first: it must be skipped all the same.
    add(QStringLiteral("test~Menu.qui"), InterfaceFile(QStringLiteral("test~Menu"), TestMenuId, true, 320));
    Bytes broken = InterfaceFile(QStringLiteral("Broken"), TestId(0x62), true);
    // Half the bytes keep the start of a real file but cut its end.
    broken.resize(broken.size() / 2);
    add(QStringLiteral("Broken.qui"), broken);
    add(QStringLiteral("Town.qmp"), InterfaceFile(QStringLiteral("Town"), TownId, false));
    add(QStringLiteral("Cave.qmp"), InterfaceFile(QStringLiteral("Cave"), CaveId, false));

    ClearGameData();
    return files;
}

// The folder must exist, since QFile does not create it. The fatal assertions require a void
// return type and leave this function only.
void WriteProjectFolder(const std::vector<ProjectFile>& files, const QString& folder) {
    for (const ProjectFile& file : files) {
        QFile out(QDir(folder).filePath(file.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.name.toStdString();
        ASSERT_EQ(out.write(reinterpret_cast<const char*>(file.bytes.data()), qint64(file.bytes.size())),
                  qint64(file.bytes.size()));
    }
}

void WriteProjectPackage(const std::vector<ProjectFile>& files, const QString& folder, const QString& package) {
    WriteProjectFolder(files, folder);
    // The paths keep the order of the files, which sets the order of the package.
    QStringList paths;
    for (const ProjectFile& file : files) paths.push_back(QDir(folder).filePath(file.name));
    WriteDataPackage(package, paths);
}

}  // namespace tk::testing
