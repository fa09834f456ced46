/*
 * Drives device set-up from shader text to a working render device, and checks what it logs,
 * reports and leaves in the render globals. The lighting shaders are compared as text, assembled
 * and decoded, and the assembler is also fed malformed lines. The InitDevices tests first install
 * a MediaPlatform and create the root objects, then call InitDevices and compare the log in order.
 * One platform is headless OpenGL with SDL input; the other records calls and offers just the
 * modes, depth formats and creation result a test gives it. Settings such as Windowed and
 * ScreenFormat are globals read by InitDevices, so they must be set before that call.
 */
#include "render_fixture.h"

#include "platform/gfx/opengl.h"
#include "platform/gfx/shader.h"
#include "platform/input/sdl_input.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tk::test {
namespace {

// The lighting shaders as they must read, written out line by line.
const char* const ExpectedVertexShader =
    "vs.1.0\r\n"
    "; basic                          \r\n"
    "m4x4 r0, v0, c0                ; x/y/z*world to pos\r\n"
    "m4x4 oPos, r0, c4              ; pos*view*proj to screen\r\n"
    "mov oT0.xy, v7                 ; tu/tv to tex0\r\n"
    "m4x3 oT1.xyz, v3.xyz, c8       ; nx/ny/nz*world to tex1\r\n"
    "; light 0\r\n"
    "add r1.xyz, c20.xyz, -r0.xyz   ; |light - pos| to ps\r\n"
    "dp3 r1.w, r1.xyz, r1.xyz         ; normalize to r1.xyz\r\n"
    "rsq r1.w, r1.w                     \r\n"
    "mul r2.xyz, r1.xyz, r1.w           \r\n"
    "dp3 r1.w, r1.xyz, r1.xyz         ; attenuate to r1.w\r\n"
    "mul r1.w, r1.w, c20.w              \r\n"
    "add r2.w, c51, -r1.w               \r\n"
    "max r2.w, c50, r2.w                \r\n"
    "mul oT2.xyz, r2.xyz, r2.w          \r\n"
    "; light 1\r\n"
    "add r1.xyz, c21.xyz, -r0.xyz   ; |light - pos| to ps\r\n"
    "dp3 r1.w, r1.xyz, r1.xyz         ; normalize to r1.xyz\r\n"
    "rsq r1.w, r1.w                     \r\n"
    "mul r2.xyz, r1.xyz, r1.w           \r\n"
    "dp3 r1.w, r1.xyz, r1.xyz         ; attenuate to r1.w\r\n"
    "mul r1.w, r1.w, c21.w              \r\n"
    "add r2.w, c51, -r1.w               \r\n"
    "max r2.w, c50, r2.w                \r\n"
    "mul oT3.xyz, r2.xyz, r2.w          \r\n"
    "; light 2\r\n"
    "add r1.xyz, c22.xyz, -r0.xyz   ; |light - pos| to ps\r\n"
    "dp3 r1.w, r1.xyz, r1.xyz         ; normalize to r1.xyz\r\n"
    "rsq r1.w, r1.w                     \r\n"
    "mul r2.xyz, r1.xyz, r1.w           \r\n"
    "dp3 r1.w, r1.xyz, r1.xyz         ; attenuate to r1.w\r\n"
    "mul r1.w, r1.w, c22.w              \r\n"
    "add r2.w, c51, -r1.w               \r\n"
    "max r2.w, c50, r2.w                \r\n"
    "mul oD0.xyz, r2.xyz, r2.w          \r\n"
    "; light 3\r\n"
    "add r1.xyz, c23.xyz, -r0.xyz   ; |light - pos| to ps\r\n"
    "dp3 r1.w, r1.xyz, r1.xyz         ; normalize to r1.xyz\r\n"
    "rsq r1.w, r1.w                     \r\n"
    "mul r2.xyz, r1.xyz, r1.w           \r\n"
    "dp3 r1.w, r1.xyz, r1.xyz         ; attenuate to r1.w\r\n"
    "mul r1.w, r1.w, c23.w              \r\n"
    "add r2.w, c51, -r1.w               \r\n"
    "max r2.w, c50, r2.w                \r\n"
    "mul oD1.xyz, r2.xyz, r2.w          \r\n";

// The last line has no line break, unlike the vertex text, and the comparison is byte for byte, so
// adding one fails the test. The light in v0 is read after the phase marker because ps.1.4 allows
// colour registers only there; the lights in t2 and t3 are summed before it.
const char* const ExpectedPixelShader =
    "ps.1.4\r\n"
    "texcrd r1.xyz, t1  ; normal\r\n"
    "texcrd r2.xyz, t2  ; light\r\n"
    "texcrd r3.xyz, t3  ; light\r\n"
    "; light 0\r\n"
    "dp3 r5, r1, r2         ; normal . light to power\r\n"
    "mul_sat r5, r5, c4         ; power * color to power\r\n"
    "; light 1\r\n"
    "dp3 r4, r1, r3         ; normal . light to power\r\n"
    "mul_sat r4, r4, c5         ; power * color to power\r\n"
    "add_sat r5.rgb, r5, r4 ; add power to base (sat-safe)\r\n"
    "phase\r\n"
    "texld r0, t0        ; texture\r\n"
    "; light 2\r\n"
    "dp3 r4, r1, v0         ; normal . light to power\r\n"
    "mul_sat r4, r4, c6         ; power * color to power\r\n"
    "add_sat r5.rgb, r5, r4 ; add power to base (sat-safe)\r\n"
    "; final\r\n"
    "mov r5.a, c1.a\r\n"
    "mul_sat r5.rgb, r5, c1 ; multiply diffuse to base\r\n"
    "add_sat r5.rgb, r5, c0     ; add ambience/emmssive to base\r\n"
    "mul r0, r5, r0         ; texture * base";

// The text is checked before it is assembled, so a changed shader shows up as a text difference
// and not only as a different instruction count.
TEST(LightingShaders, TextsAreByteExactAndAssemble) {
    EXPECT_EQ(LightingVertexShaderText(), ExpectedVertexShader);
    EXPECT_EQ(LightingPixelShaderText(), ExpectedPixelShader);
    const std::string vs = LightingVertexShaderText();
    // Six opening lines and four light blocks of ten lines, a heading and nine instructions each,
    // give 6 + 4 * 10 = 46. The count also needs a line break after the last line.
    EXPECT_EQ(std::count(vs.begin(), vs.end(), '\n'), 46);
    const gfx::AssembledShader vertex = gfx::AssembleShader(vs);
    EXPECT_EQ(vertex.errors, "");
    const gfx::AssembledShader pixel = gfx::AssembleShader(LightingPixelShaderText());
    EXPECT_EQ(pixel.errors, "");
    // Both decodes write into this one program, so the pixel flag has to turn from false to true
    // on the second call.
    gfx::ShaderProgram program;
    std::string error;
    ASSERT_TRUE(gfx::DecodeShader(vertex.tokens, program, error)) << error;
    EXPECT_FALSE(program.pixel);
    // The four opening instructions and nine for each of four lights make 40. The version line and
    // the comments do not count, and a matrix instruction such as m4x4 counts once, not once per
    // row.
    EXPECT_EQ(program.instructions.size(), 4u + 4u * 9u);
    ASSERT_TRUE(gfx::DecodeShader(pixel.tokens, program, error)) << error;
    EXPECT_TRUE(program.pixel);
}

// Installs the logging host before each test and resets the render globals after it. A test then
// calls one of the two Install helpers, which leave the root objects made but no device, so that
// InitDevices does the rest.
class InitDevicesTest : public ::testing::Test {
protected:
    // The host has to be in place before InitDevices runs, or its log lines would not reach the
    // log compared below.
    void SetUp() override {
        hooks.Install();
    }
    // The test framework calls this before the fixture is destroyed, so hooks still exists while
    // the globals are reset.
    void TearDown() override { ResetRenderGlobals(); }

    // Sets up for a full run including input. The factories must be installed before the three
    // Create calls that depend on them, and each of those answers 0 on success.
    void InstallHeadless() {
        auto platform = std::make_shared<gfx::HeadlessPlatform>();
        // Window 5 is the handle the test later passes to InitDevices, and its width of 64 comes
        // back as the back buffer width.
        platform->SetWindow(5, 64, 48);
        MediaPlatform media;
        // The lambda copies the shared pointer, which keeps the headless platform alive after this
        // helper returns.
        media.createGraphics = [platform] { return gfx::MakeOpenGlGraphics(platform); };
        media.createInput = [] { return std::make_unique<input::SdlInput>(); };
        UseMediaPlatform(media);
        ASSERT_EQ(CreateDirectX(), 0);
        ASSERT_EQ(CreateDirectInput(), 0);
        ASSERT_EQ(CreateDirect3D(), 0);
    }

    // Answers a raw pointer for the test to steer and inspect; ownership goes to whoever calls
    // createGraphics. No input factory is set, so tests using this pass false to InitDevices and
    // their logs begin at the device step.
    gfx::RecordingGraphics* InstallRecording(gfx::AdapterInfo adapter) {
        // A lambda holding the unique_ptr directly could not be copied. Wrapping it in a
        // shared_ptr keeps the lambda copyable while the graphics object still has a single owner.
        auto made = std::make_shared<std::unique_ptr<gfx::RecordingGraphics>>(
            std::make_unique<gfx::RecordingGraphics>(std::vector<gfx::AdapterInfo>{adapter}));
        // Taken before the move below, after which the holder is null.
        gfx::RecordingGraphics* graphics = made->get();
        MediaPlatform media;
        // Good for one call: the move empties the holder, so a second call would answer null.
        media.createGraphics = [made]() -> std::unique_ptr<gfx::Graphics> { return std::move(*made); };
        UseMediaPlatform(media);
        // EXPECT and not ASSERT, because the fatal form returns without a value and this function
        // must answer a pointer.
        EXPECT_EQ(CreateDirectX(), 0);
        EXPECT_EQ(CreateDirect3D(), 0);
        return graphics;
    }

    // The host, keeping the run log too.
    class LoggingHost : public RecordingReports {
    public:
        void WriteLog(const QString& line) override { log.push_back(line); }
        std::vector<QString> log;
    };
    LoggingHost hooks;
    // A short name for the host's log. Members are initialised in the order they are declared, so
    // this stays below hooks.
    std::vector<QString>& log = hooks.log;
};

TEST_F(InitDevicesTest, HeadlessWindowedSetUpWritesEveryStepsLine) {
    InstallHeadless();
    // With true, the keyboard, mouse and joystick lines come ahead of the device lines.
    ASSERT_TRUE(InitDevices(5, true));
    const std::vector<QString> expected = {
        "Preparing keyboard input.",  "Preparing mouse input.", "Preparing joystick input.",
        "Prepare device.",            "Finding best windowed format.", "Found format 75.",
        "Loading D3DX.",              "Loading generic logo.", "Initializing GraphicsQel.",
        "Setting up shaders.",        "AssembleShader succeeded on pixel and vertex.", "Creating shaders.",
        "Vertex shader created.",     "Pixel shader created."};
    // Comparing the whole list checks the order and also that no further line is written.
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(ShadersInUse);
    EXPECT_NE(LightingVertexShader, 0u);
    EXPECT_NE(LightingPixelShader, 0u);
    EXPECT_NE(KeyboardDevice, nullptr);
    EXPECT_NE(MouseDevice, nullptr);
    // The joystick line is logged all the same, so that line does not mean a joystick was found.
    EXPECT_EQ(JoystickDevice, nullptr) << "no game controller is attached";
    EXPECT_EQ(DepthBufferFormat, 75);
    EXPECT_EQ(RenderDevice->GetPresentParameters().backBufferWidth, 64u);
    EXPECT_TRUE(hooks.messages.empty());
    const std::array<int32_t, 5> declaration = {0x20000000, 0x40020000, 0x40020003, 0x40010007, -1};
    EXPECT_EQ(VertexDeclaration, declaration);
    // Shutting down must clear both the device pointer and the shader flag; a flag left set would
    // claim shaders for a device that is gone.
    TerminateGraphics();
    EXPECT_EQ(RenderDevice, nullptr);
    EXPECT_FALSE(ShadersInUse);
}

TEST_F(InitDevicesTest, FullScreenLogsTheChosenModeAndFormats) {
    // The adapter has a 1024x768 desktop in format 22, one 800x600 mode in the same format, and
    // depth format 75, so the request below has exactly one match.
    gfx::RecordingGraphics* graphics =
        InstallRecording(FakeAdapter({1024, 768, 60, 22}, {{800, 600, 60, 22}}, {75}));
    Windowed = false;
    ScreenWidth = 800;
    ScreenHeight = 600;
    ScreenFormat = 22;
    ScreenRefresh = 60;
    ASSERT_TRUE(InitDevices(5, false));
    // Stops the test before log[0] and log[1] could read past the end of a short log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], QStringLiteral("Prepare device."));
    // The line is built from width, height and refresh, then the screen format and depth format
    // joined by a colon, here 22 and 75.
    EXPECT_EQ(log[1], QStringLiteral("Found format 800x600 60Hz 22:75."));
    ASSERT_NE(graphics->LastDevice(), nullptr);
    EXPECT_TRUE(ShadersInUse);
}

// The mode list is empty, so the search fails and yields 0:0. That is no error: a screen format of
// 0 makes the device open windowed although Windowed was false. The 800x600 in the line is what
// the size globals already hold, as this test does not set them.
TEST_F(InitDevicesTest, NoModeOfTheSizeLogsFormatZeroAndOpensWindowed) {
    gfx::RecordingGraphics* graphics = InstallRecording(FakeAdapter({1024, 768, 60, 22}, {}, {75}));
    Windowed = false;
    ScreenFormat = 22;
    ScreenRefresh = 60;
    ASSERT_TRUE(InitDevices(5, false));
    EXPECT_EQ(log[1], QStringLiteral("Found format 800x600 60Hz 0:0."));
    EXPECT_EQ(graphics->LastDevice()->GetPresentParameters().windowed, 1u);
}

TEST_F(InitDevicesTest, AFailedDeviceLogsItsNumberAndSaysItCouldNotBeInitialized) {
    gfx::RecordingGraphics* graphics = InstallRecording(FakeAdapter({1024, 768, 60, 22}, {}, {75}));
    // The top bit is set, so the cast gives a negative number. The log must still show the same
    // bits as eight hexadecimal digits, without a sign.
    graphics->SetCreateDeviceResult(int32_t(0x8876086Au));
    EXPECT_FALSE(InitDevices(5, false));
    // Set-up stops at the failure, so this is the last line and no shader step follows it.
    EXPECT_EQ(log.back(), QStringLiteral("D3DDeviceInit failed with error code 8876086A."));
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0].caption, QStringLiteral("Direct3D 8 Device Error"));
    EXPECT_EQ(hooks.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(hooks.messages[0].text,
              QStringLiteral("Direct3D 8 Device could not be initialized.  Please make sure you have enough video "
                             "memory for the selected resolution.  You might also try changing the colour depth to "
                             "16bit, 24bit or 32bit.  Some cards only support certain colour depths in windowed mode."));
    // Same failure in full screen: the advice now ends with the resolution and the video card and
    // drops the colour depths, which concern windowed mode.
    Windowed = false;
    // Cleared so that index 0 below is the message of the second call.
    hooks.messages.clear();
    EXPECT_FALSE(InitDevices(5, false));
    EXPECT_EQ(hooks.messages[0].text,
              QStringLiteral("Direct3D 8 Device could not be initialized.  Please make sure you have enough video "
                             "memory for the selected resolution.  Please also make sure the resolution is supported "
                             "by your video card."));
}

// Both settings files are written to a temporary folder. DebugWindowed=0 in SETTINGS.INI turns
// Windowed off, and the 640 and 480 in DATA.INI become the test resolution, which the adapter
// offers as a mode.
TEST_F(InitDevicesTest, TheTestPlayEngineTakesItsTestResolutionFromTheSettings) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile user(QDir(folder.path()).filePath(QStringLiteral("SETTINGS.INI")));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("[Render]\r\nDebugWindowed=0\r\n");
    // Closing writes out the buffered text, which has to be on disk before InitDevices reads it.
    user.close();
    QFile project(QDir(folder.path()).filePath(QStringLiteral("DATA.INI")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("[Main Menu]\r\nVideo Width=640\r\nVideo Height=480\r\n");
    project.close();
    // The folder globals are put back after the run, since the temporary folder is deleted when
    // the test ends.
    const QString oldGame = GameFolder, oldUser = GameUserFolder;
    GameFolder = GameUserFolder = folder.path();
    CurrentHost = HostProgram::TestPlay;
    TestModeSet = true;
    InstallRecording(FakeAdapter({1024, 768, 60, 22}, {{640, 480, 60, 22}}, {75}));
    ASSERT_TRUE(InitDevices(5, false));
    GameFolder = oldGame;
    GameUserFolder = oldUser;
    EXPECT_EQ(log[1], QStringLiteral("Using default 640x480 (fullscreen) testing resolution."));
    EXPECT_FALSE(Windowed);
    EXPECT_EQ(ScreenWidth, 640);
}

TEST(ShaderAssembly, AMalformedLineIsReportedWithItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"vs.1.0\nmov oPos, v0\nfrob r0, r1\n", "(3): error: unknown instruction 'frob'"},
        {"vs.1.0\nadd r0, v0\n", "(2): error: 'add' takes 3 operands, not 2"},
        {"vs.1.0\nmov r12, v0\n", "(2): error: temporary register 'r12' out of range"},
        {"vs.1.0\nmov v0, r0\n", "(2): error: register 'v0' cannot be written"},
        {"vs.1.0\nmov r0.yx, v0\n", "(2): error: bad write mask '.yx'"},
        {"vs.1.0\nm4x4 oPos, v0, c93\n", "(2): error: matrix rows beyond the last constant"},
        {"ps.1.4\nmov r0, v0\n", "(2): error: colour registers are read only after the phase marker"},
        {"ps.1.4\nmul_foo r0, r1, r2\n", "(2): error: unknown instruction modifier '_foo'"},
        {"ps.1.4\nphase\nphase\n", "(3): error: a second phase marker"},
        {"ps.2.0\n", "(1): error: unknown or unsupported version 'ps.2.0'"},
        {"; nothing\n", "(2): error: missing version line"},
    };
    for (const auto& c : cases) {
        const gfx::AssembledShader result = gfx::AssembleShader(c.text);
        // Each error ends in a line break, and comparing the whole string shows that one fault
        // gives one error.
        EXPECT_EQ(result.errors, std::string(c.error) + "\n") << c.text;
        // A failed assembly must not hand out the tokens made before the bad line.
        EXPECT_TRUE(result.tokens.empty()) << c.text;
    }
}

}  // namespace
}  // namespace tk::test
