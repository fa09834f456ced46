#include "engine/session/resource_loading.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/io/data_package.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/objects/start_engine.h"
#include "engine/render/direct3d.h"
#include "engine/render/map_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/session/globals.h"
#include "engine/session/loading_progress.h"
#include "engine/session/loading_screen.h"

#include "platform/gfx/recording.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/texture_loader.h"
#include "session/session_audio_fixture.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>

namespace tk {

namespace {

// The headers of a BMP file of that size and depth, with a palette of
// paletteEntries colours, and the pixel bytes it declares.
Bytes BmpHeader(uint32_t width, uint32_t height, uint32_t bits, uint32_t paletteEntries, uint32_t imageSize) {
    Bytes b;
    // BMP fields are little-endian, and the comma operator runs left to right, so the low byte
    // goes first.
    auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // The file header takes 14 bytes and the info header 40; a palette entry takes 4. Two colours
    // put the pixels at 54 + 8 = 62.
    const uint32_t offset = 54 + 4 * paletteEntries;
    b.push_back('B'), b.push_back('M');
    // File size, reserved field, start of the pixels. Palette and pixels are only counted here;
    // the caller appends them in that order.
    u32(offset + imageSize), u32(0), u32(offset);
    // The info header: its own size, the sides, one plane, the depth, no compression. A positive
    // height means that rows are stored bottom first.
    u32(40), u32(width), u32(height), u16(1), u16(bits), u32(0), u32(imageSize), u32(2835), u32(2835),
        u32(paletteEntries), u32(0);
    return b;
}

// A 24-bit BMP file of ARGB pixels, rows top first.
Bytes Bmp(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
    // Rows are padded to a multiple of four bytes: two pixels take 6 bytes and are stored in 8.
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    Bytes b = BmpHeader(width, height, 24, 0, rowBytes * height);
    // The test comes before the decrement, so the body sees height - 1 down to 0 and the unsigned
    // counter ends the loop without being used after it wraps.
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[row * width + x];
            // Blue, green, red; the alpha byte is dropped, as 24-bit pixels have no room for it.
            b.push_back(uint8_t(p)), b.push_back(uint8_t(p >> 8)), b.push_back(uint8_t(p >> 16));
        }
        b.resize(b.size() + (rowBytes - width * 3));
    }
    return b;
}

// One colour throughout; the default is opaque and not magenta, which the loader would turn
// transparent.
Bytes Plain(uint32_t width, uint32_t height, uint32_t argb = 0xFF102030u) {
    return Bmp(width, height, std::vector<uint32_t>(size_t(width) * height, argb));
}

// A one-bit BMP of that size, black and white; withPixels false stops after
// its headers and palette, as a small file claiming a large picture does.
Bytes MonoBmp(uint32_t width, uint32_t height, bool withPixels) {
    // One bit a pixel, padded to 32 bits: 33 pixels need 8 bytes a row.
    const uint32_t rowBytes = (width + 31) / 32 * 4;
    Bytes b = BmpHeader(width, height, 1, 2, rowBytes * height);
    // Two palette entries of blue, green, red and an unused byte: black, then white.
    for (uint8_t byte : {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}) b.push_back(byte);
    if (withPixels) b.resize(b.size() + size_t(rowBytes) * height, 0x55);
    return b;
}

// The kind matters as much as the bytes: a graphic that has bytes but not this kind gets no
// texture.
Graphic PictureOf(Bytes bytes) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = std::move(bytes);
    return graphic;
}

class LoadingHost : public RecordingHost {
public:
    void PumpEvents() override {
        ++pumps;
        // With quitAtPump at 0 no quit is requested; otherwise it comes from that pump onward, so
        // a load that pumps again still sees it.
        if (quitAtPump > 0 && pumps >= quitAtPump) QuitRequest = true;
    }
    void RestoreMousePointer() override { ++pointerRestores; }
    void LoadEditorMarkers() override {
        ++markerLoads;
        // Thrown from inside a load step; the 7 must come back as the result of InitResources.
        if (failMarkers) throw Error(7, QStringLiteral("Out of memory."));
    }

    int32_t pumps = 0;
    int32_t quitAtPump = 0;
    int32_t pointerRestores = 0;
    int32_t markerLoads = 0;
    bool failMarkers = false;
};

// Each run-log line with the progress made before it.
class LoadingSession : public NullSessionPort {
public:
    struct Line {
        QString text;
        double progressBefore;
    };
    // Progress is read as the line is written, so the difference between two lines is what the
    // earlier step added.
    void WriteLog(const QString& text) override { log.push_back({text, LoadingProgress}); }
    void ReportError(const QString& text) override { errors.push_back(text); }

    QStringList Texts() const {
        QStringList texts;
        for (const Line& line : log) texts << line.text;
        return texts;
    }

    std::vector<Line> log;
    QStringList errors;
};

class ResourceLoading : public ::testing::Test {
protected:
    // The order counts: globals are emptied first, then the ports are installed and the engine
    // started, and only then are the values set that a running game would have.
    void SetUp() override {
        SessionGlobals::ResetAll();
        EnginePorts ports;
        ports.host = &host;
        ports.session = &session;
        StartEngine(ports);
        CurrentHost = HostProgram::Player;
        PlayingFlag = true;
        // The plain loading screen draws nothing on another device kind.
        DeviceKind = 2;
        gfx::PresentParameters p;
        p.backBufferWidth = 64, p.backBufferHeight = 32, p.windowed = 1;
        // RenderDevice takes ownership; the plain pointer is kept for reading the recorded calls
        // and is valid only while that device lives.
        auto made = std::make_unique<gfx::RecordingDevice>(p);
        device = made.get();
        RenderDevice = std::move(made);
    }
    void TearDown() override {
        SessionGlobals::ResetAll();
        // The host and session are members of the fixture and are destroyed after this, so the
        // installed ports must not go on pointing to them.
        InstallPorts({});
    }

    size_t TexturesMade() const { return device->CallsNamed("CreateTexture").size(); }
    // Gives null for a number without a texture. The plain pointer does not keep the texture
    // alive.
    static const gfx::Texture* TextureOf(calvix::TextureHandle number) { return FindTexture(number).get(); }

    LoadingHost host;
    LoadingSession session;
    gfx::RecordingDevice* device = nullptr;
};

TEST_F(ResourceLoading, EveryKindLogsItsStepsAndTheStepsFillFourFifths) {
    struct Case {
        const char* name;
        size_t tileSets0, tileSets2, doors, items, sounds;
        int32_t steps;
    } cases[] = {
        // 12 sprite categories, two icon kinds, system textures, "Starting game...".
        {"nothing to load", 0, 0, 0, 0, 0, 16},
        // Every tile set and door set is a step, every fifth item and tenth sound.
        {"sets, items and sounds", 2, 1, 1, 9, 19, 16 + 3 + 1 + 1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the second case would find its kinds already loaded and skip them.
        SessionGlobals::ResetAll();
        CurrentHost = HostProgram::Player, PlayingFlag = true, DeviceKind = 2;
        session.log.clear();
        host.pointerRestores = 0;
        TileSets[0].resize(c.tileSets0), TileSets[2].resize(c.tileSets2);
        DoorSets.resize(c.doors), Items.resize(c.items), Sounds.resize(c.sounds);
        QuitRequest = true;  // cleared as the load starts

        EXPECT_EQ(InitResources(AllResourceKinds), 0);
        const QStringList texts = session.Texts();
        // One line more than there are steps, for the opening line.
        ASSERT_EQ(texts.size(), c.steps + 1) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.front(), QStringLiteral("Initializing resources: 131007."));
        EXPECT_EQ(texts[1], QStringLiteral("Loading icon statistics..."));
        EXPECT_EQ(texts[2], QStringLiteral("Loading icon equipment..."));
        EXPECT_EQ(texts[3], QStringLiteral("Loading sprite set 0..."));
        EXPECT_EQ(texts[14], QStringLiteral("Loading sprite set 11..."));
        EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("Loading system textures..."));
        EXPECT_EQ(texts.back(), QStringLiteral("Starting game..."));
        // The whole load fills 0.8 of the bar: 16 steps add 0.05 each, 22 steps about 0.036.
        const double step = 0.8 / c.steps;
        for (size_t i = 2; i < session.log.size(); ++i)
            EXPECT_NEAR(session.log[i].progressBefore - session.log[i - 1].progressBefore, step, 1e-12)
                << texts[int(i) - 1].toStdString();
        EXPECT_NEAR(LoadingProgress, 0.8, 1e-9);
        EXPECT_EQ(LoadedResourceKinds, AllResourceKinds);
        EXPECT_EQ(host.pointerRestores, 1);
    }
    // The log was cleared for the second case, so these lines come from that one. Item 4 is the
    // fifth item and sound 9 the tenth.
    EXPECT_TRUE(session.Texts().contains(QStringLiteral("Loading layer texture (2, 0)...")));
    EXPECT_TRUE(session.Texts().contains(QStringLiteral("Loading door texture 0...")));
    EXPECT_TRUE(session.Texts().contains(QStringLiteral("Loading item texture 4...")));
    EXPECT_FALSE(session.Texts().contains(QStringLiteral("Loading item texture 3...")));
    EXPECT_TRUE(session.Texts().contains(QStringLiteral("Loading sound 9...")));
    EXPECT_EQ(session.errors, QStringList());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ResourceLoading, OnlyTheWholeLoadMovesTheBar) {
    // Only the fifth effect writes a line; effects 0 to 3 pump events instead, which makes the
    // four pumps counted below.
    Effects.resize(5);
    EXPECT_EQ(InitResources(ResourceFonts | ResourceEffects), 0);
    EXPECT_EQ(session.Texts(), (QStringList{QStringLiteral("Initializing resources: 5."),
                                            QStringLiteral("Loading effect 4..."), QStringLiteral("Starting game...")}));
    EXPECT_EQ(LoadingProgress, 0.0);
    EXPECT_EQ(host.pumps, 4) << "the other effects yield";
}

TEST_F(ResourceLoading, IconsAloneShowNoTextsAndKeepTheirBytes) {
    Statistics.resize(2);
    Statistics[1].Icon = PictureOf(Plain(4, 4));
    EquipmentAreas.resize(1);
    EquipmentAreas[0].Icon = PictureOf(Plain(2, 2));

    EXPECT_EQ(InitResources(IconResourceKinds), 0);
    // The number is the mask of requested kinds in decimal. Neither step lines nor a closing line
    // follow it.
    EXPECT_EQ(session.Texts(), QStringList{QStringLiteral("Initializing resources: 24576.")});
    EXPECT_NE(TextureOf(Statistics[1].Icon.tgTexture), nullptr);
    EXPECT_NE(TextureOf(EquipmentAreas[0].Icon.tgTexture), nullptr);
    // Icons keep their bytes even in a running game, where the other kinds give theirs up.
    EXPECT_FALSE(Statistics[1].Icon.tgPicture.empty());
    EXPECT_FALSE(EquipmentAreas[0].Icon.tgPicture.empty());

    TerminateResources(IconResourceKinds);
    EXPECT_EQ(Statistics[1].Icon.tgTexture, 0u);
    EXPECT_EQ(EquipmentAreas[0].Icon.tgTexture, 0u);
    EXPECT_TRUE(TextureTable.empty());

    // Outside a game the icons are the editor's own.
    PlayingFlag = false;
    // The call still succeeds; it just makes no icon textures.
    EXPECT_EQ(InitResources(IconResourceKinds), 0);
    EXPECT_EQ(Statistics[1].Icon.tgTexture, 0u);
}

TEST_F(ResourceLoading, EachKindsPicturesBecomeTexturesAndThePlayerFreesTheirBytes) {
    // The bound is the last index, so 0 gives one font.
    Fonts.SetUpperBound(0);
    Fonts[0].Picture = PictureOf(Plain(8, 8));
    SpriteSets[3].resize(1);
    // A reference into the vector: resizing SpriteSets[3] after this would leave it dangling.
    SpriteSet& sprite = SpriteSets[3][0];
    sprite.FaceGraphics[1] = PictureOf(Plain(2, 2));
    sprite.Extension.Picture = PictureOf(Plain(2, 2));
    sprite.Poses.resize(1);
    sprite.Poses[0].Directions[6].Graphics[1] = PictureOf(Plain(2, 2));
    Effects.resize(1);
    Effects[0].Graphics.resize(2);
    Effects[0].Graphics[1].Picture = PictureOf(Plain(2, 2));
    TileSets[1].resize(1);
    TileSet& tiles = TileSets[1][0];
    tiles.Picture = PictureOf(Plain(4, 4));
    tiles.Tiles[0].TerraformationGraphics.resize(1);
    tiles.Tiles[0].TerraformationGraphics[0].Graphic = PictureOf(Plain(2, 2));
    tiles.Tiles[1].Graphic = PictureOf(Plain(2, 2));
    // A tile drawn from the sheet makes nothing of its own graphic's bytes.
    tiles.Tiles[2].Graphic.tgPicture = Plain(2, 2);
    DoorSets.resize(1);
    DoorSets[0].Pictures[2] = PictureOf(Plain(2, 2));
    TurretSets.resize(1);
    // Unequal sides, so that swapped values would show when the load copies them into Width and
    // Height.
    TurretSets[0].FirstGraphic = PictureOf(Plain(6, 3));
    Items.resize(2);
    Items[0].HoldingFrames = PictureOf(Plain(2, 2));
    Items[1].Icon = PictureOf(Plain(2, 2));
    Items[1].HoldingFrames.tgPicture = Plain(2, 2);  // no picture kind: not made

    ASSERT_EQ(InitResources(AllResourceKinds), 0);
    // Built after the load because it copies the texture numbers and the state of the bytes;
    // filled earlier it would hold only zeros.
    const struct {
        const char* what;
        calvix::TextureHandle texture;
        // True when the byte vector is empty, which means the bytes were released.
        bool bytesLeft;
    } made[] = {
        {"font", Fonts[0].Texture, Fonts[0].Picture.tgPicture.empty()},
        {"sprite face", sprite.FaceGraphics[1].tgTexture, sprite.FaceGraphics[1].tgPicture.empty()},
        {"sprite extension", sprite.Extension.Picture.tgTexture, sprite.Extension.Picture.tgPicture.empty()},
        {"sprite direction", sprite.Poses[0].Directions[6].Graphics[1].tgTexture,
         sprite.Poses[0].Directions[6].Graphics[1].tgPicture.empty()},
        {"effect frame", Effects[0].Graphics[1].Picture.tgTexture, Effects[0].Graphics[1].Picture.tgPicture.empty()},
        {"tile sheet", tiles.Picture.tgTexture, tiles.Picture.tgPicture.empty()},
        {"auto-tile piece", tiles.Tiles[0].TerraformationGraphics[0].Graphic.tgTexture,
         tiles.Tiles[0].TerraformationGraphics[0].Graphic.tgPicture.empty()},
        {"tile picture", tiles.Tiles[1].Graphic.tgTexture, tiles.Tiles[1].Graphic.tgPicture.empty()},
        {"door", DoorSets[0].Pictures[2].tgTexture, DoorSets[0].Pictures[2].tgPicture.empty()},
        {"turret", TurretSets[0].FirstGraphic.tgTexture, TurretSets[0].FirstGraphic.tgPicture.empty()},
        {"held item", Items[0].HoldingFrames.tgTexture, Items[0].HoldingFrames.tgPicture.empty()},
        {"item icon", Items[1].Icon.tgTexture, Items[1].Icon.tgPicture.empty()},
    };
    for (const auto& m : made) {
        EXPECT_NE(TextureOf(m.texture), nullptr) << m.what;
        EXPECT_TRUE(m.bytesLeft) << m.what << ": the player frees the bytes of a made texture";
    }
    // Equal counts show that nothing beyond the twelve listed pictures was turned into a texture.
    EXPECT_EQ(TexturesMade(), std::size(made));
    EXPECT_EQ(tiles.Tiles[2].Graphic.tgTexture, 0u);
    EXPECT_EQ(Items[1].HoldingFrames.tgTexture, 0u);
    EXPECT_EQ(TurretSets[0].Width, 6);
    EXPECT_EQ(TurretSets[0].Height, 3);
    EXPECT_EQ(host.markerLoads, 1);
    // Every texture the same way: its own size, one level, A8R8G8B8, managed.
    const auto calls = device->CallsNamed("CreateTexture");
    // The font's 8 by 8 picture comes first, so fonts are made before the other kinds filled here.
    EXPECT_EQ(calls.front().args, (std::vector<uint32_t>{8, 8, 1, 0, gfx::FormatA8R8G8B8, gfx::PoolManaged}));
    for (const auto& call : calls) EXPECT_EQ(call.args[2], 1u);

    TerminateResources(AllResourceKinds);
    EXPECT_TRUE(TextureTable.empty());
}

TEST_F(ResourceLoading, MagentaBecomesTransparent) {
    Fonts.SetUpperBound(0);
    // Opaque magenta beside an ordinary colour, which must come through unchanged.
    Fonts[0].Picture = PictureOf(Bmp(2, 1, {0xFFFF00FFu, 0xFF123456u}));
    ASSERT_EQ(InitResources(ResourceFonts), 0);
    // The texture interface does not show pixels here; the cast reaches the in-memory type that
    // does.
    auto* texture = dynamic_cast<const gfx::MemoryTexture*>(TextureOf(Fonts[0].Texture));
    ASSERT_NE(texture, nullptr);
    uint32_t pixels[2];
    std::memcpy(pixels, texture->Pixels(0).data(), sizeof pixels);
    // The whole pixel becomes 0, colour as well as alpha.
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[1], 0xFF123456u);
}

TEST_F(ResourceLoading, AKindLoadsOnceUntilItIsReleased) {
    // Outside a game nothing is freed or emptied, so the same records load again.
    PlayingFlag = false, CurrentHost = HostProgram::Editor;
    Fonts.SetUpperBound(0);
    Fonts[0].Picture = PictureOf(Plain(4, 4));
    ASSERT_EQ(InitResources(ResourceFonts), 0);
    const calvix::TextureHandle first = Fonts[0].Texture;
    ASSERT_NE(first, 0u);
    EXPECT_FALSE(Fonts[0].Picture.tgPicture.empty()) << "the editor keeps the bytes";

    // The kind is still marked as loaded, so this call makes no texture and the number stays.
    ASSERT_EQ(InitResources(ResourceFonts), 0);
    EXPECT_EQ(Fonts[0].Texture, first);
    EXPECT_EQ(TexturesMade(), 1u);

    // Clears both the texture number and the kind's bit; the bit is what lets the next call load
    // again.
    TerminateResources(ResourceFonts);
    EXPECT_EQ(Fonts[0].Texture, 0u);
    EXPECT_EQ(LoadedResourceKinds & ResourceFonts, 0);
    ASSERT_EQ(InitResources(ResourceFonts), 0);
    EXPECT_NE(TextureOf(Fonts[0].Texture), nullptr);
    EXPECT_EQ(TexturesMade(), 2u);
}

TEST_F(ResourceLoading, MirroredDirectionsShareTheirPartnersTextures) {
    struct Case {
        int32_t mask;
        int32_t direction;
        int32_t partner;  // -1: no mirror, the direction keeps its own
    } cases[] = {{2, 1, 3}, {1 << 4, 4, 0}, {1 << 5, 5, 7}, {4, 2, -1}, {64, 6, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // A loaded kind is not loaded twice, so the previous round has to be released first.
        TerminateResources(AllResourceKinds);
        session.errors.clear();
        SpriteSets[2].resize(2);
        SpritePose& pose = SpriteSets[2][1].Poses.emplace_back();
        for (SpriteDirection& direction : pose.Directions)
            for (Graphic& layer : direction.Graphics) layer = PictureOf(Plain(2, 2));
        pose.MirrorMask = c.mask;

        ASSERT_EQ(InitResources(ResourceSpriteSets), 0);
        EXPECT_TRUE(host.messages.empty());
        const SpriteDirection& own = pose.Directions[size_t(c.direction)];
        for (size_t layer = 0; layer < 2; ++layer) {
            ASSERT_NE(TextureOf(own.Graphics[layer].tgTexture), nullptr);
            if (c.partner >= 0) {
                EXPECT_EQ(own.Graphics[layer].tgTexture, pose.Directions[size_t(c.partner)].Graphics[layer].tgTexture);
            }
        }
        if (c.partner >= 0) {
            // Eight directions of two layers make 16 textures; the mirrored direction gives back
            // its two, which leaves 14.
            EXPECT_EQ(TextureTable.size(), 14u) << "the mirrored direction's own textures are given back";
            EXPECT_EQ(session.errors, QStringList());
        } else {
            EXPECT_EQ(TextureTable.size(), 16u);
            // A mask without a partner is reported to the session, yet the load succeeds and no
            // message box appears.
            EXPECT_EQ(session.errors,
                      QStringList{QStringLiteral("Sprite set 1 of category 2, pose 0: direction %1 has no mirror "
                                                 "direction; its own pictures are kept.")
                                      .arg(c.direction)});
        }
    }
}

TEST_F(ResourceLoading, ClosingTheWindowEndsTheLoad) {
    Items.resize(3);
    for (Item& item : Items) item.Icon = PictureOf(Plain(2, 2));
    // The first pump already asks to quit, before the items are reached.
    host.quitAtPump = 1;
    // -1 tells a load cut short by closing from one that failed, which returns the error's number.
    EXPECT_EQ(InitResources(AllResourceKinds), -1);
    EXPECT_EQ(Items[0].Icon.tgTexture, 0u);
    EXPECT_FALSE(session.Texts().contains(QStringLiteral("Starting game...")));
    EXPECT_TRUE(host.messages.empty());

    // Outside a game the window system is not asked and nothing ends early.
    PlayingFlag = false;
    // quitAtPump is still 1, so a single pump would end this load too; the count has to stay 0.
    host.pumps = 0;
    // PlayingFlag is already false here, so the release leaves the item records in place for the
    // next load.
    TerminateResources(AllResourceKinds);
    EXPECT_EQ(InitResources(ResourceItems), 0);
    EXPECT_EQ(host.pumps, 0);
    EXPECT_NE(Items[2].Icon.tgTexture, 0u);
}

TEST_F(ResourceLoading, AnErrorShowsTheStepAndReleasesEverything) {
    Fonts.SetUpperBound(0);
    // The font is loaded before the failing step, so there is a texture that the failure has to
    // release.
    Fonts[0].Picture = PictureOf(Plain(4, 4));
    host.failMarkers = true;

    EXPECT_EQ(InitResources(AllResourceKinds), 7);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, QStringLiteral("InitResources Error"));
    EXPECT_EQ(host.messages[0].text, QStringLiteral("Failed on the following operation:\r\nLoading system textures..."));
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(LoadedResourceKinds, 0);
    EXPECT_TRUE(TextureTable.empty());
    // The pointer is restored after a failure just as after a full load.
    EXPECT_EQ(host.pointerRestores, 1);
    EXPECT_FALSE(session.Texts().contains(QStringLiteral("Starting game...")));
}

TEST_F(ResourceLoading, SystemTexturesComeFromThePackage) {
    // One name is in capitals and one is not, and both are found, so letter case does not matter.
    // The three bytes are too short for any picture.
    PackageEntries = {{QStringLiteral("S0.BMP"), Plain(4, 2)}, {QStringLiteral("s1.bmp"), Bytes{1, 2, 3}}};
    ASSERT_EQ(InitResources(ResourceSystemTextures), 0);
    ASSERT_NE(SystemTextures[0], nullptr);
    EXPECT_EQ(SystemTextures[0]->Width(0), 4u);
    EXPECT_EQ(SystemTextures[1], nullptr);
    // An unreadable picture costs one texture and a log line, but does not fail the load.
    EXPECT_TRUE(session.Texts().contains(QStringLiteral("The picture of s1.bmp is not one that can be read; it stays empty.")));

    TerminateResources(ResourceSystemTextures);
    EXPECT_EQ(SystemTextures[0], nullptr);
    PackageEntries.clear();
    ASSERT_EQ(InitResources(ResourceSystemTextures), 0);
    EXPECT_EQ(SystemTextures[0], nullptr) << "a missing entry leaves the texture empty";
}

TEST_F(ResourceLoading, APictureBeyondTheLimitsGivesNoTextureAndALogLine) {
    Items.resize(2);
    // One bit a pixel keeps a picture of the full side small in memory. This one is a single pixel
    // too wide, the next exactly at the limit.
    Items[0].Icon = PictureOf(MonoBmp(gfx::MaxTextureSide + 1, 1, true));
    Items[1].Icon = PictureOf(MonoBmp(gfx::MaxTextureSide, 1, true));
    ASSERT_EQ(InitResources(ResourceItems), 0);
    EXPECT_EQ(Items[0].Icon.tgTexture, 0u);
    // The bytes are released only after a texture was made from them, so a refused picture keeps
    // its own.
    EXPECT_FALSE(Items[0].Icon.tgPicture.empty());
    EXPECT_NE(TextureOf(Items[1].Icon.tgTexture), nullptr);
    EXPECT_TRUE(session.Texts().contains(QStringLiteral("The picture of item 0 is not one that can be read; it stays empty.")));
    EXPECT_FALSE(session.Texts().contains(QStringLiteral("The picture of item 1 is not one that can be read; it stays empty.")));
    EXPECT_TRUE(host.messages.empty());
}

// Pictures are decoded ahead on several threads; each texture must still be
// the one a load on one thread makes: its number in record order, its own
// pixels, and a bad picture's empty texture with its log line in its place.
TEST_F(ResourceLoading, PicturesDecodedAheadGiveTheTexturesOfOneThreadInOrder) {
    constexpr size_t Count = 40, Bad = 17;
    Items.resize(Count);
    std::vector<uint32_t> colours(Count);
    for (size_t i = 0; i < Count; ++i) {
        // The factor gives each record its own colour. At i = 39 the channels reach 0x37, 0x95 and
        // 0xF3, so none carries into the next, and neither the colour nor its complement is
        // magenta.
        colours[i] = 0xFF000000u | uint32_t(i * 0x010305u + 0x102030u);
        // Sides differ too, so that a picture given to the wrong record shows.
        Items[i].HoldingFrames = PictureOf(Plain(uint32_t(2 + i % 7), uint32_t(1 + i % 3), colours[i]));
        if (i % 4 == 0) Items[i].Icon = PictureOf(Plain(3, 3, ~colours[i] | 0xFF000000u));
    }
    // It begins like a BMP file but ends inside the header. Item 17 has no icon, as 17 is not a
    // multiple of 4.
    Items[Bad].HoldingFrames.tgPicture = Bytes{'B', 'M', 1, 2, 3, 4, 5};

    ASSERT_EQ(InitResources(ResourceItems), 0);
    // The highest texture number so far. Numbers must rise from record to record, and within an
    // item the held picture comes before the icon.
    calvix::TextureHandle last = 0;
    for (size_t i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        const Graphic& held = Items[i].HoldingFrames;
        if (i == Bad) {
            EXPECT_EQ(held.tgTexture, 0u);
            EXPECT_EQ(held.tgPicture.size(), 7u);
        } else {
            EXPECT_GT(held.tgTexture, last);
            last = held.tgTexture;
            auto* texture = dynamic_cast<const gfx::MemoryTexture*>(TextureOf(held.tgTexture));
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->Width(0), 2 + i % 7);
            EXPECT_EQ(texture->Height(0), 1 + i % 3);
            std::vector<uint32_t> pixels(texture->Pixels(0).size() / 4);
            std::memcpy(pixels.data(), texture->Pixels(0).data(), pixels.size() * 4);
            // Comparing all pixels also catches a picture that was decoded only in part.
            EXPECT_EQ(pixels, std::vector<uint32_t>(pixels.size(), colours[i]));
        }
        if (i % 4 == 0) {
            EXPECT_GT(Items[i].Icon.tgTexture, last);
            last = Items[i].Icon.tgTexture;
            auto* icon = dynamic_cast<const gfx::MemoryTexture*>(TextureOf(Items[i].Icon.tgTexture));
            ASSERT_NE(icon, nullptr);
            uint32_t pixel = 0;
            std::memcpy(&pixel, icon->Pixels(0).data(), 4);
            EXPECT_EQ(pixel, ~colours[i] | 0xFF000000u);
        }
    }
    // 39 readable held pictures and 10 icons make 49 textures.
    EXPECT_EQ(TexturesMade(), Count - 1 + Count / 4);
    const QStringList texts = session.Texts();
    const qsizetype bad = texts.indexOf(QStringLiteral("The picture of item 17 is not one that can be read; it stays empty."));
    ASSERT_GE(bad, 0) << texts.join(" | ").toStdString();
    // Step lines come at items 4, 9, 14, 19 and so on. The line for item 17 must stand between 14
    // and 19, however early a thread found the picture bad.
    EXPECT_EQ(texts[bad - 1], QStringLiteral("Loading item texture 14..."));
    EXPECT_EQ(texts[bad + 1], QStringLiteral("Loading item texture 19..."));
    EXPECT_EQ(texts.filter(QStringLiteral("not one that can be read")).size(), 1);
}

// With a loading interface a step runs the game's scripts, which may change a
// picture; a picture is then decoded only after the last step before it.
TEST_F(ResourceLoading, APictureChangedAtAStepGivesItsNewTexture) {
    GameSettings.LoadingInterface.Kind = 0;
    Items.resize(12);
    for (Item& item : Items) item.HoldingFrames = PictureOf(Plain(2, 2, 0xFF101010u));
    // In place, as a script's change may leave the bytes where they were.
    struct ChangingSession : LoadingSession {
        void WriteLog(const QString& text) override {
            LoadingSession::WriteLog(text);
            // The line for item 9 is the last step before item 10, so a picture decoded ahead of
            // it would still have the old colour.
            if (text == QStringLiteral("Loading item texture 9...")) {
                // The same size and depth give the same number of bytes, so the copy fits the
                // existing vector exactly.
                const Bytes changed = Plain(2, 2, 0xFF20A040u);
                std::copy(changed.begin(), changed.end(), Items[10].HoldingFrames.tgPicture.begin());
            }
        }
    } changing;
    // Starts from the installed ports and swaps only the session, so the fixture's host stays in
    // use.
    EnginePorts ports = InstalledPorts();
    ports.session = &changing;
    InstallPorts(ports);

    ASSERT_EQ(InitResources(ResourceItems), 0);
    auto* texture = dynamic_cast<const gfx::MemoryTexture*>(TextureOf(Items[10].HoldingFrames.tgTexture));
    ASSERT_NE(texture, nullptr);
    uint32_t pixel = 0;
    std::memcpy(&pixel, texture->Pixels(0).data(), 4);
    EXPECT_EQ(pixel, 0xFF20A040u);
}

TEST(PictureLimits, SidesAndPixelCountAreBoundedAtTheirLimits) {
    const uint32_t side = gfx::MaxTextureSide;
    // The greatest height at full width. The division rounds down, so one row more is certain to
    // pass the pixel limit.
    const uint32_t most = uint32_t(gfx::MaxPicturePixels / side);
    const struct {
        uint32_t width, height;
        bool withPixels;
        bool decodes;
    } cases[] = {
        {side, 1, true, true},
        {side + 1, 1, true, false},
        {1, side + 1, true, false},
        {side, most, true, true},
        // A header claiming more pixels than the file holds is refused unread.
        {side, most + 1, false, false},
        {60000, 60000, false, false},
    };
    for (const auto& c : cases) {
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        // The file is built for the call, and the failing sizes without pixels stay a few bytes
        // long whatever they claim.
        EXPECT_EQ(gfx::DecodePicture(MonoBmp(c.width, c.height, c.withPixels), 0, width, height, pixels), c.decodes)
            << c.width << " x " << c.height;
        if (c.decodes) {
            // One 32-bit value a pixel, without row padding. The product is taken in size_t so
            // that it is not cut to 32 bits where size_t is wider.
            EXPECT_EQ(pixels.size(), size_t(c.width) * c.height);
        }
    }
}

TEST_F(ResourceLoading, EffectFramesEachGetTheirTexture) {
    Effects.resize(2);
    Effects[1].Graphics.resize(3);
    for (EffectFrame& frame : Effects[1].Graphics) frame.Picture = PictureOf(Plain(2, 2));
    // Called directly, without InitResources. There are only effects 0 and 1, so 2 and -1 lie
    // outside the table and must do nothing.
    CreateEffectTextures(1);
    CreateEffectTextures(2);
    CreateEffectTextures(-1);
    for (const EffectFrame& frame : Effects[1].Graphics) {
        EXPECT_NE(TextureOf(frame.Picture.tgTexture), nullptr);
        EXPECT_TRUE(frame.Picture.tgPicture.empty());
    }
    EXPECT_EQ(TextureTable.size(), 3u);
}

// Uses the audio fixture instead, because these checks need a device that creates and frees sound
// handles.
class ResourceRelease : public testing::SessionAudioTest {};

TEST_F(ResourceRelease, SoundsAudioObjectsAreFreedOnTheDevice) {
    // A sample, a stream and a tracker module, so that the release is checked for three kinds of
    // audio object.
    AddSound(SoundSample, testing::SineWav(2205, 22050, {0.5}), QStringLiteral("sample"));
    AddSound(SoundStream, testing::SineWav(2205, 22050, {0.5}), QStringLiteral("stream"));
    AddSound(SoundTracker, testing::TrackerModule(), QStringLiteral("music"));
    ASSERT_EQ(InitResources(ResourceSounds), 0);
    // The handles are saved before the release, which sets those in Sounds to 0.
    std::vector<audio::Handle> handles;
    for (const Sound& sound : Sounds) {
        ASSERT_NE(sound.Handle, 0) << sound.Name.toStdString();
        handles.push_back(audio::Handle(sound.Handle));
    }
    TerminateResources(ResourceSounds);
    for (size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(Sounds[i].Handle, 0);
        // Free returns false for a handle that is gone, so the release reached the device and did
        // not merely clear the field.
        EXPECT_FALSE(Device().Free(handles[i])) << Sounds[i].Name.toStdString() << " was freed already";
    }
}

}  // namespace
}  // namespace tk
