/*
 * Checks how resources are released by filling the global tables with fake handles and counting
 * what reaches the release ports. Each fake texture or model carries a tag for the kind of record
 * it belongs to, and the recording ports tally their calls by that tag for comparison with the
 * expected counts. PlayingFlag and LoadedResourceKinds are globals that steer TerminateResources,
 * so the tests that call it set both first. The fixture installs the recorders and builds the
 * world before a test, then uninstalls them after it.
 */
#include "engine/load/resource_release.h"

#include "engine/hooks/host_port.h"
#include "engine/load/globals.h"
#include "support/recording_host.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/base/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tk {
namespace {

// Which records a texture or a model belongs to, carried in the fake
// texture's number and in the model's first byte.
enum Tag : uint8_t {
    // Starts at 1 so that 0 stays free for graphics without a tag. The values index the array in
    // TagName, so a new tag needs its name at the same position, and TagArea has to stay last for
    // the range check there.
    TagFont = 1,
    TagBuiltInFont,
    TagTile,
    TagSprite,
    TagEffect,
    TagDoor,
    TagTurret,
    TagItem,
    TagStatistic,
    TagArea,
};

const char* TagName(int tag) {
    static const char* names[] = {"?",    "font",   "built-in font", "tile set", "sprite set", "effect",
                                  "door", "turret", "item",          "statistic", "area"};
    return tag >= 0 && tag <= TagArea ? names[tag] : "?";
}

// Never looked up: only compared and decoded.
calvix::TextureHandle FakeTexture(Tag tag) {
    static uint32_t serial = 0;
    // The tag sits in the top byte and a running number in the low 24 bits: if the fifth handle
    // made is for a tile set, it is 0x03000005 and TagOf gives back 3. Since tags start at 1, a
    // fake handle cannot be 0, the value for no texture.
    return (uint32_t(tag) << 24) | (++serial & 0xFFFFFFu);
}

int TagOf(calvix::TextureHandle texture) { return int(texture >> 24); }

Graphic Picture(Tag tag) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgTexture = FakeTexture(tag);
    return graphic;
}

Graphic Model(Tag tag, bool withTexture) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicModel;
    graphic.tgModel = {tag};
    if (withTexture) graphic.tgTexture = FakeTexture(tag);
    return graphic;
}

class RecordingReleaser : public NullResourceReleaser {
public:
    void ReleaseSystemTextures() override { ++systemTextures; }
    void ReleaseTexture(calvix::TextureHandle texture) override {
        // A graphic without a texture has handle 0, which the releasing code has to skip; passing
        // it on fails the test here.
        EXPECT_NE(texture, 0u);
        ++textures[TagOf(texture)];
    }
    // A graphic without model data is counted under 0, which Describe prints as "?", so a plain
    // picture unloaded as a model shows up as an extra entry.
    void UnloadModel(calvix::Graphic& graphic) override { ++models[graphic.tgModel.empty() ? 0 : graphic.tgModel[0]]; }
    void FreeSample(int32_t handle) override { sounds.push_back("sample " + std::to_string(handle)); }
    void FreeMusic(int32_t handle) override { sounds.push_back("music " + std::to_string(handle)); }
    void FreeStream(int32_t handle) override { sounds.push_back("stream " + std::to_string(handle)); }

    int systemTextures = 0;
    std::map<int, int> textures;
    std::map<int, int> models;
    std::vector<std::string> sounds;
};

class MarkerHooks : public NullHost {
public:
    void ReleaseEditorMarkers() override { ++markerReleases; }
    int markerReleases = 0;
};

using Counts = std::map<int, int>;

// Gives text such as "font 2; effect 3; " so that a failed comparison names the kinds. The map is
// sorted by tag, so equal counts give equal text.
std::string Describe(const Counts& counts) {
    std::string text;
    for (const auto& [tag, count] : counts) text += std::string(TagName(tag)) + " " + std::to_string(count) + "; ";
    return text;
}

// The textures per kind of the world below: fonts 2, tile sets 5, sprite
// sets 7, effects 3, door sets 6, turret sets 2, items 3, statistic icons 2,
// equipment icons 1; models: tile sets, sprite sets, effects and items 1
// each; sound handles 5 (one kind-7 sound and one without a handle).
void BuildWorld() {
    // Makes indices up to 1. Index -1 holds the built-in font, whose separate tag reveals it if a
    // release reaches it.
    Fonts.Reset(1);
    Fonts[-1].Texture = FakeTexture(TagBuiltInFont);
    Fonts[0].Texture = FakeTexture(TagFont);
    Fonts[1].Texture = FakeTexture(TagFont);

    // BuildWorld can run more than once in a test and assigns only some of the lists below, so the
    // others have to be emptied first.
    for (auto& list : TileSets) list.clear();
    TileSet floors;
    floors.Picture = Picture(TagTile);
    floors.Tiles[0].Graphic = Picture(TagTile);
    floors.Tiles[5].TerraformationGraphics.resize(2);
    floors.Tiles[5].TerraformationGraphics[0].Graphic = Picture(TagTile);
    floors.Tiles[5].TerraformationGraphics[1].Graphic = Picture(TagTile);
    floors.Tiles[7].Graphic = Model(TagTile, false);
    TileSets[FloorsAndWalls] = {floors};
    TileSet upper;
    upper.Picture = Picture(TagTile);
    TileSets[UpperObjects] = {upper};

    for (auto& list : SpriteSets) list.clear();
    SpriteSet body;
    body.FaceGraphics = {Picture(TagSprite), Picture(TagSprite)};
    body.Extension.Picture = Model(TagSprite, true);
    body.Poses.resize(2);
    body.Poses[0].Directions[0].Graphics[0] = Picture(TagSprite);
    body.Poses[0].Directions[7].Graphics[1] = Picture(TagSprite);
    body.Poses[1].Directions[3].Graphics[0] = Picture(TagSprite);
    SpriteSets[0] = {body};
    SpriteSet accessory;
    accessory.FaceGraphics[1] = Picture(TagSprite);
    SpriteSets[11] = {accessory};

    Effects.assign(2, Effect{});
    Effects[0].Graphics.resize(2);
    Effects[0].Graphics[0].Picture = Picture(TagEffect);
    Effects[0].Graphics[1].Picture = Model(TagEffect, true);
    Effects[1].Graphics.resize(1);
    Effects[1].Graphics[0].Picture = Picture(TagEffect);

    DoorSets.assign(2, DoorSet{});
    for (DoorSet& set : DoorSets) set.Pictures = {Picture(TagDoor), Picture(TagDoor), Picture(TagDoor)};

    TurretSets.assign(1, TurretSet{});
    TurretSets[0].FirstGraphic = Picture(TagTurret);
    TurretSets[0].SecondGraphic = Picture(TagTurret);

    Items.assign(2, Item{});
    Items[0].Icon = Picture(TagItem);
    Items[0].HoldingFrames = Picture(TagItem);
    Items[1].Icon = Picture(TagItem);
    Items[1].HoldingFrames = Model(TagItem, false);

    // Kinds 0 sample, 1 stream, 2 tracker music, 3 MIDI, 4 WMA, 7 unknown;
    // the last has no handle.
    Sounds.clear();
    // Each pair is a kind and a handle. The handles differ, so a recorded call such as "stream 15"
    // points to one sound, here the one of kind 4.
    const std::vector<std::pair<uint8_t, int32_t>> sounds = {{0, 11}, {1, 12}, {2, 13}, {3, 14},
                                                             {4, 15}, {7, 16}, {0, 0}};
    for (const auto& [kind, handle] : sounds) {
        Sound sound;
        sound.Kind = kind;
        sound.Handle = handle;
        Sounds.push_back(sound);
    }

    Statistics.assign(2, Statistic{});
    for (Statistic& statistic : Statistics) statistic.Icon = Picture(TagStatistic);
    EquipmentAreas.assign(1, EquipmentArea{});
    EquipmentAreas[0].Icon = Picture(TagArea);
}

class ResourceReleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPort(&EnginePorts::releaser, &releaser);
        InstallPort(&EnginePorts::host, &hooks);
        LoadGlobals::ResetAll();
        BuildWorld();
    }

    void TearDown() override {
        // The ports point at members of this fixture, so they are uninstalled while those members
        // still exist.
        InstallPorts({});
        LoadGlobals::ResetAll();
    }

    RecordingReleaser releaser;
    MarkerHooks hooks;
};

TEST_F(ResourceReleaseTest, ReleasesTheLoadedKindsAskedForAndSoundsAlways) {
    // There is no entry for the built-in font: releasing it would add one and fail the comparison.
    const Counts everyTexture = {{TagFont, 2}, {TagTile, 5},   {TagSprite, 7},    {TagEffect, 3}, {TagDoor, 6},
                                 {TagTurret, 2}, {TagItem, 3}, {TagStatistic, 2}, {TagArea, 1}};
    const Counts everyModel = {{TagTile, 1}, {TagSprite, 1}, {TagEffect, 1}, {TagItem, 1}};
    // Handles 16 and 0 are absent, since kind 7 leads to no free call and a sound without a handle
    // is skipped. The order counts too, as the lists are compared element by element.
    const std::vector<std::string> everySound = {"sample 11", "stream 12", "music 13", "stream 14", "stream 15"};
    const int32_t noReleaseStep = ResourceVehicleSets | ResourceEnvironmentObjects | 0x400 | 0x800 | 0x1000;
    struct Case {
        const char* what;
        bool playing;
        int32_t loaded;
        int32_t kinds;
        Counts textures;
        Counts models;
        int systemTextures;
        int markers;
        std::vector<std::string> sounds;
        // The loaded bits left after the call. With door sets alone asked for, the other bits
        // stay; in the editor the icon bits stay as well, because those textures are not released.
        int32_t loadedAfter;
    };
    // Sounds differ from the other kinds: when asked for they are freed even if their loaded bit
    // is clear, as the case with loaded 0 shows. System textures and editor markers are released
    // just in the two cases where everything is both loaded and asked for.
    const std::vector<Case> cases = {
        {"everything while playing", true, AllResourceKinds, AllResourceKinds, everyTexture, everyModel, 1, 1,
         everySound, 0},
        {"the icons", true, AllResourceKinds, IconResourceKinds, {{TagStatistic, 2}, {TagArea, 1}}, {}, 0, 0, {},
         AllResourceKinds & ~IconResourceKinds},
        {"only fonts and effects loaded", true, ResourceFonts | ResourceEffects, AllResourceKinds,
         {{TagFont, 2}, {TagEffect, 3}}, {{TagEffect, 1}}, 0, 0, everySound, 0},
        {"sounds that were not loaded", true, 0, ResourceSounds, {}, {}, 0, 0, everySound, 0},
        {"door sets alone", true, AllResourceKinds, ResourceDoorSets, {{TagDoor, 6}}, {}, 0, 0, {},
         AllResourceKinds & ~ResourceDoorSets},
        // 131007 leaves out 0x40, the environment objects.
        {"kinds without a release step", true, noReleaseStep, AllResourceKinds, {}, {}, 0, 0, everySound,
         ResourceEnvironmentObjects},
        {"everything in the editor, which keeps its icons", false, AllResourceKinds, AllResourceKinds,
         {{TagFont, 2}, {TagTile, 5}, {TagSprite, 7}, {TagEffect, 3}, {TagDoor, 6}, {TagTurret, 2}, {TagItem, 3}},
         everyModel, 1, 1, everySound, IconResourceKinds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWorld();
        // Assigning a fresh recorder clears the counts but keeps the address that the installed
        // port holds.
        releaser = RecordingReleaser{};
        hooks.markerReleases = 0;
        PlayingFlag = c.playing;
        LoadedResourceKinds = c.loaded;

        TerminateResources(c.kinds);

        EXPECT_EQ(Describe(releaser.textures), Describe(c.textures));
        EXPECT_EQ(Describe(releaser.models), Describe(c.models));
        EXPECT_EQ(releaser.systemTextures, c.systemTextures);
        EXPECT_EQ(hooks.markerReleases, c.markers);
        EXPECT_EQ(releaser.sounds, c.sounds);
        EXPECT_EQ(LoadedResourceKinds, c.loadedAfter);
    }
}

TEST_F(ResourceReleaseTest, WhilePlayingTheReleasedRecordsAreDroppedAndTheBuiltInFontsStay) {
    PlayingFlag = true;
    LoadedResourceKinds = AllResourceKinds;

    TerminateResources(AllResourceKinds);

    EXPECT_EQ(Fonts.UpperBound(), -1);
    EXPECT_EQ(TagOf(Fonts[-1].Texture), TagBuiltInFont);
    for (const auto& list : TileSets) EXPECT_TRUE(list.empty());
    for (const auto& list : SpriteSets) EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Effects.empty());
    EXPECT_TRUE(DoorSets.empty());
    EXPECT_TRUE(TurretSets.empty());
    EXPECT_TRUE(Items.empty());
    EXPECT_TRUE(Sounds.empty());
    // The game state's records stay; only their icons go.
    ASSERT_EQ(Statistics.size(), 2u);
    EXPECT_EQ(Statistics[1].Icon.tgTexture, 0u);
    EXPECT_EQ(EquipmentAreas[0].Icon.tgTexture, 0u);
}

TEST_F(ResourceReleaseTest, InTheEditorTheRecordsStayWithoutTheirObjects) {
    PlayingFlag = false;
    LoadedResourceKinds = AllResourceKinds;

    TerminateResources(AllResourceKinds);

    EXPECT_EQ(Fonts.UpperBound(), 1);
    EXPECT_EQ(Fonts[1].Texture, 0u);
    ASSERT_EQ(TileSets[FloorsAndWalls].size(), 1u);
    // A release that visited only each tile's own graphic would leave this nested handle set.
    EXPECT_EQ(TileSets[FloorsAndWalls][0].Tiles[5].TerraformationGraphics[1].Graphic.tgTexture, 0u);
    ASSERT_EQ(SpriteSets[0].size(), 1u);
    EXPECT_EQ(SpriteSets[0][0].Poses[0].Directions[7].Graphics[1].tgTexture, 0u);
    EXPECT_EQ(SpriteSets[0][0].Extension.Picture.tgTexture, 0u);
    ASSERT_EQ(Effects.size(), 2u);
    EXPECT_EQ(Effects[1].Graphics[0].Picture.tgTexture, 0u);
    ASSERT_EQ(DoorSets.size(), 2u);
    EXPECT_EQ(DoorSets[1].Pictures[2].tgTexture, 0u);
    ASSERT_EQ(Items.size(), 2u);
    EXPECT_EQ(Items[0].HoldingFrames.tgTexture, 0u);
    ASSERT_EQ(Sounds.size(), 7u);
    for (const Sound& sound : Sounds) EXPECT_EQ(sound.Handle, 0);
    EXPECT_EQ(TagOf(Statistics[0].Icon.tgTexture), TagStatistic);
}

TEST_F(ResourceReleaseTest, ASecondReleaseReleasesNothingTwice) {
    PlayingFlag = false;
    LoadedResourceKinds = AllResourceKinds;
    TerminateResources(AllResourceKinds);
    releaser = RecordingReleaser{};
    hooks.markerReleases = 0;

    // The loaded mask now holds only the icon kinds, which the editor keeps. Sounds are gone
    // through whatever the mask says, but their handles are already 0, so no free call follows.
    TerminateResources(AllResourceKinds);

    EXPECT_TRUE(releaser.textures.empty()) << Describe(releaser.textures);
    EXPECT_TRUE(releaser.models.empty()) << Describe(releaser.models);
    EXPECT_EQ(releaser.systemTextures, 0);
    EXPECT_EQ(hooks.markerReleases, 0);
    EXPECT_TRUE(releaser.sounds.empty());
}

TEST_F(ResourceReleaseTest, FreeSoundUsesTheCallOfItsKindAndClearsTheHandle) {
    // Pairs an index into the sounds of BuildWorld with the calls expected. Indices 1, 3 and 4
    // have different kinds yet share the stream call. Index 5 has an unknown kind, so nothing is
    // called, although its handle is still cleared.
    const std::vector<std::pair<size_t, std::vector<std::string>>> cases = {
        {0, {"sample 11"}}, {1, {"stream 12"}}, {2, {"music 13"}}, {3, {"stream 14"}},
        {4, {"stream 15"}}, {5, {}},            {6, {}},
    };
    for (const auto& [index, calls] : cases) {
        SCOPED_TRACE("sound " + std::to_string(index));
        releaser = RecordingReleaser{};
        FreeSound(int32_t(index));
        EXPECT_EQ(releaser.sounds, calls);
        EXPECT_EQ(Sounds[index].Handle, 0);
    }
    // A sound that is not there is passed over.
    FreeSound(-1);
    // The seven sounds take indices 0 to 6, so 7 is the first one past the end.
    FreeSound(7);
}

TEST_F(ResourceReleaseTest, APictureFrameIsNotUnloadedAsAModel) {
    // Replaces a model that had a texture, so the single texture counted for effect 0 can only
    // come from its picture frame.
    Effects[0].Graphics[1].Picture = Model(TagEffect, false);

    UnloadEffectModels(0);

    EXPECT_EQ(Describe(releaser.textures), Describe({{TagEffect, 1}}));
    EXPECT_EQ(Describe(releaser.models), Describe({{TagEffect, 1}}));
    EXPECT_EQ(Effects[0].Graphics[0].Picture.tgTexture, 0u);
    EXPECT_NE(Effects[1].Graphics[0].Picture.tgTexture, 0u);

    releaser = RecordingReleaser{};
    // Two effects exist, so -1 and 2 lie just outside the valid indices 0 and 1 and have to be
    // ignored.
    UnloadEffectModels(-1);
    UnloadEffectModels(2);
    EXPECT_TRUE(releaser.textures.empty());
    EXPECT_TRUE(releaser.models.empty());
}

TEST_F(ResourceReleaseTest, WithoutAReleaserModelsGoToTheLibrary) {
    // Without a releaser nothing is recorded, so the checks below read the handles left in the
    // graphic itself.
    InstallPort(&EnginePorts::releaser, nullptr);
    Graphic model = Model(TagEffect, true);
    // The model's own texture list is separate from tgTexture. Both hold a nonzero handle before
    // the call, so clearing them shows.
    model.tgModelTextures.resize(1);
    model.tgModelTextures[0].tgmtTexture = 77;

    UnloadGraphic(model);

    EXPECT_EQ(model.tgTexture, 0u);
    EXPECT_EQ(model.tgModelTextures[0].tgmtTexture, 0u);
    EXPECT_EQ(model.tgMesh, 0u);
}

}  // namespace
}  // namespace tk
