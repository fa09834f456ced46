/*
 * Runs TerminateGraphics against a device and a library that write to one shared list, so the
 * order of release becomes a list of strings to compare. The watched device adds its recorded
 * calls and a final entry from its destructor, and the library's terminate callback adds its own
 * entry when it is called. Textures are watched through weak pointers, so watching keeps nothing
 * alive. The last two tests go through InitDevices instead, once with device creation failing and
 * once succeeding, and count how often the library is ended.
 */
#include "render_fixture.h"

#include "engine/render/texture_table.h"

#include "platform/gfx/shader.h"

#include <string>

namespace tk::test {
namespace {

// At namespace scope because the device's destructor writes here, and the device is owned by a
// global rather than by the test. SetUp empties it before a test starts.
std::vector<std::string> events;

// Tells the events when it goes, with the calls it received before.
class WatchedDevice : public gfx::RecordingDevice {
public:
    explicit WatchedDevice(const gfx::PresentParameters& p) : RecordingDevice(p) {}
    ~WatchedDevice() override {
        // A derived destructor body runs before the base is destroyed, so the recorded calls can
        // still be read here.
        for (const gfx::RecordedCall& call : Calls()) events.push_back(call.name);
        events.push_back(tableTexture.expired() ? "device released, table empty" : "device released");
    }
    // Weak, so that expired() turns true as soon as the last real owner lets go.
    std::weak_ptr<gfx::Texture> tableTexture;
};

TextureRef MakeTexture() {
    auto texture = std::make_shared<gfx::MemoryTexture>();
    EXPECT_TRUE(texture->Init(2, 2, 1, gfx::FormatA8R8G8B8));
    return texture;
}

class GraphicsShutDown : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        library.init = [this](gfx::Device&) {
            ++starts;
            return 0;
        };
        library.terminate = [this] {
            ++ends;
            // The logo and the utility leave no device call when they go, so their state is read
            // at this moment: both suffixes appear only if both went before the library.
            events.push_back(std::string("library ended") + (logo.expired() ? ", logo gone" : "") +
                             (D3DXCreated ? "" : ", utility gone"));
        };
        InstallPort(&EnginePorts::libraryGraphics, &library);
    }
    void TearDown() override { ResetRenderGlobals(); }

    // The state InitDevices leaves: device, utility, logo, library, shaders.
    void StartOnWatchedDevice() {
        gfx::PresentParameters p;
        p.backBufferWidth = 16;
        p.backBufferHeight = 16;
        auto made = std::make_unique<WatchedDevice>(p);
        // Ownership moves to RenderDevice on the next line; this pointer is good only until the
        // shutdown.
        WatchedDevice* device = made.get();
        RenderDevice = std::move(made);
        CreateD3DX();
        LogoTexture = MakeTexture();
        logo = LogoTexture;
        LibraryGraphicsStarted = true;
        const std::array<uint32_t, 5> declaration = {0x20000000, 0x40020000, 0x40020003, 0x40010007, 0xFFFFFFFFu};
        ASSERT_EQ(device->CreateVertexShader(declaration, gfx::AssembleShader(LightingVertexShaderText()).tokens,
                                             LightingVertexShader, 0),
                  gfx::Ok);
        ASSERT_EQ(device->CreatePixelShader(gfx::AssembleShader(LightingPixelShaderText()).tokens, LightingPixelShader),
                  gfx::Ok);
        ShadersInUse = true;
        // This strong reference ends with the function. If it lived longer, the device's last
        // entry could not say that the table is empty.
        const TextureRef texture = MakeTexture();
        device->tableTexture = texture;
        AddTexture(texture);
        // Drops the two shader creations, so the destructor lists only what the shutdown itself
        // called.
        device->ClearCalls();
    }

    LibraryGraphics library;
    std::weak_ptr<gfx::Texture> logo;
    int starts = 0, ends = 0;
};

TEST_F(GraphicsShutDown, EndsLogoUtilityLibraryShadersAndDeviceInThatOrder) {
    StartOnWatchedDevice();
    TerminateGraphics();
    const std::vector<std::string> expected = {"library ended, logo gone, utility gone", "DeletePixelShader",
                                               "DeleteVertexShader", "device released, table empty"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(RenderDevice, nullptr);
    EXPECT_FALSE(ShadersInUse);
    EXPECT_EQ(LightingVertexShader, 0u);
    EXPECT_EQ(LightingPixelShader, 0u);
}

TEST_F(GraphicsShutDown, ASecondShutDownReleasesNothingAgain) {
    StartOnWatchedDevice();
    TerminateGraphics();
    // Forgets the first shutdown's entries, while ends keeps counting over both calls.
    events.clear();
    EXPECT_NO_THROW(TerminateGraphics());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ends, 1);
}

class ShutDownAfterFailedStart : public RecordedPlatform {};

TEST_F(ShutDownAfterFailedStart, ADeviceThatNeverCameUpEndsNothing) {
    Install({FakeAdapter({640, 480, 60, 22}, {}, {75})});
    graphics->SetCreateDeviceResult(gfx::ErrNotAvailable);
    int ends = 0;
    LibraryGraphics library;
    library.init = [](gfx::Device&) { return 0; };
    library.terminate = [&ends] { ++ends; };
    InstallPort(&EnginePorts::libraryGraphics, &library);
    ASSERT_FALSE(InitDevices(1, false));
    ASSERT_EQ(RenderDevice, nullptr);
    EXPECT_NO_THROW(TerminateGraphics());
    EXPECT_NO_THROW(TerminateGraphics());
    EXPECT_EQ(ends, 0) << "the library's graphics never started on a device";
}

TEST_F(ShutDownAfterFailedStart, AFullStartEndsTheLibraryOnceOverTwoShutDowns) {
    Install({FakeAdapter({640, 480, 60, 22}, {}, {75})});
    int starts = 0, ends = 0;
    LibraryGraphics library;
    library.init = [&starts](gfx::Device&) {
        ++starts;
        return 0;
    };
    library.terminate = [&ends] { ++ends; };
    InstallPort(&EnginePorts::libraryGraphics, &library);
    ASSERT_TRUE(InitDevices(1, false));
    gfx::RecordingDevice* device = graphics->LastDevice();
    ASSERT_NE(device, nullptr);
    TerminateGraphics();
    TerminateGraphics();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace tk::test
