/*
 * Brings a play session's graphics up and takes them down again. InitDevices opens input, settles
 * screen size and format through the renderer's globals, creates the device and then puts the
 * logo, the library's graphics and the lighting shaders on it. The two text functions generate the
 * shader source that InitDevices assembles. The Direct3D object must exist before InitDevices
 * runs, or the device step fails. TerminateGraphics lets go of what depends on the device before
 * the device itself, and also serves after a start that stopped halfway.
 */
#include "engine/render/device_setup.h"

#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/io/ini.h"
#include "engine/load/session_port.h"
#include "engine/render/direct3d.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"

#include "platform/gfx/shader.h"

#include <QDir>

namespace tk {

namespace {

// The port is looked up at each call. The reference is valid either way, but its functions may be
// empty, which is why both callers test the member before calling it.
const LibraryGraphics& CurrentLibraryGraphics() {
    const LibraryGraphics* installed = InstalledPorts().libraryGraphics;
    return installed != nullptr ? *installed : NullLibraryGraphics;
}

void Log(const QString& text) { Session().WriteLog(text); }

// Cooperative level of every input device: non-exclusive, foreground.
constexpr uint32_t InputLevel = input::CoopNonExclusive | input::CoopForeground;

}  // namespace


// The register numbers written here must agree with the constants in the header, because the
// drawing side has to load the same registers. Each light leaves as a direction already scaled by
// its attenuation, so the pixel shader needs one dot product per light.
std::string LightingVertexShaderText() {
    std::string text;
    auto line = [&](const std::string& l) { text += l + "\r\n"; };
    line("vs.1.0");
    line("; basic                          ");
    line("m4x4 r0, v0, c0                ; x/y/z*world to pos");
    line("m4x4 oPos, r0, c4              ; pos*view*proj to screen");
    line("mov oT0.xy, v7                 ; tu/tv to tex0");
    line("m4x3 oT1.xyz, v3.xyz, c8       ; nx/ny/nz*world to tex1");
    for (int i = 0; i < 4; ++i) {
        // Light i reads constant 20 + i, in step with VsLightBase: light 0 reads c20 and writes
        // oT2, light 2 reads c22 and writes oD0.
        const std::string k = std::to_string(i + 20);
        // Lights 0 and 1 leave in texture coordinates, 2 and 3 in colours.
        const std::string out = i < 2 ? "T" + std::to_string(i + 2) : "D" + std::to_string(i - 2);
        line("; light " + std::to_string(i));
        line("add r1.xyz, c" + k + ".xyz, -r0.xyz   ; |light - pos| to ps");
        line("dp3 r1.w, r1.xyz, r1.xyz         ; normalize to r1.xyz");
        line("rsq r1.w, r1.w                     ");
        line("mul r2.xyz, r1.xyz, r1.w           ");
        // r1.xyz is still the unnormalized vector, so this restores the squared distance that rsq
        // overwrote. The factor becomes 1 - distance² * w, held at 0 or above by c50: with w =
        // 0.01, a light 5 units away gives 1 - 0.25 = 0.75, and from 10 units on it gives 0.
        line("dp3 r1.w, r1.xyz, r1.xyz         ; attenuate to r1.w");
        line("mul r1.w, r1.w, c" + k + ".w              ");
        line("add r2.w, c51, -r1.w               ");
        line("max r2.w, c50, r2.w                ");
        line("mul o" + out + ".xyz, r2.xyz, r2.w          ");
    }
    return text;
}

// The light sum gathers in r5 and is then scaled by c1, raised by c0 and multiplied with the
// texture. t1 to t3 are what the vertex shader wrote to oT1 to oT3, so the two texts must change
// together.
std::string LightingPixelShaderText() {
    std::string text;
    auto line = [&](const std::string& l) { text += l + "\r\n"; };
    line("ps.1.4");
    line("texcrd r1.xyz, t1  ; normal");
    line("texcrd r2.xyz, t2  ; light");
    line("texcrd r3.xyz, t3  ; light");
    for (int i = 0; i < 3; ++i) {
        // Light 0 writes r5 and so starts the sum; the later ones work in r4 and are added to r5.
        // Light 1 reads r3 and c5, light 2 reads v0 and c6.
        const std::string r = i == 0 ? "5" : "4";
        const std::string s = i < 2 ? "r" + std::to_string(i + 2) : "v" + std::to_string(i - 2);
        const std::string c = std::to_string(i + 4);
        line("; light " + std::to_string(i));
        line("dp3 r" + r + ", r1, " + s + "         ; normal . light to power");
        line("mul_sat r" + r + ", r" + r + ", c" + c + "         ; power * color to power");
        if (i >= 1) line("add_sat r5.rgb, r5, r4 ; add power to base (sat-safe)");
        // In ps.1.4 the colour registers can be read only after the phase marker, so it must stand
        // before light 2. The texture load follows at once, because texld has to precede the
        // arithmetic of its phase.
        if (i == 1) {
            line("phase");
            line("texld r0, t0        ; texture");
        }
    }
    line("; final");
    // Alpha in the temporary registers does not survive the phase marker, so r5.a is set here, in
    // the second phase.
    line("mov r5.a, c1.a");
    line("mul_sat r5.rgb, r5, c1 ; multiply diffuse to base");
    line("add_sat r5.rgb, r5, c0     ; add ambience/emmssive to base");
    // Appended directly instead of through line, so the text ends without a line break.
    text += "mul r0, r5, r0         ; texture * base";
    return text;
}

// Returns false, after a message to the user, when the device cannot be created or a shader text
// does not assemble. In the second case the device, logo and library graphics stay up until
// TerminateGraphics. A refused shader creation does not fail the start; it leaves ShadersInUse
// false.
bool InitDevices(gfx::WindowHandle window, bool withInput) {
    if (withInput) {
        Log(QStringLiteral("Preparing keyboard input."));
        CreateKeyboard(window, InputLevel);
        Log(QStringLiteral("Preparing mouse input."));
        CreateMouse(window, true, InputLevel);
        Log(QStringLiteral("Preparing joystick input."));
        // Without a DirectInput object the list is empty and the joystick is passed over. Of
        // several controllers, the first one listed is opened.
        const auto controllers = DirectInput ? DirectInput->EnumDevices(input::ClassGameController, input::EnumAttachedOnly)
                                             : std::vector<input::DeviceInstance>{};
        if (!controllers.empty()) CreateJoystick(window, controllers.front().instanceGuid, false, InputLevel);
    }
    Log(QStringLiteral("Prepare device."));
    // A test run replaces the window choice and the screen size here, before the format search,
    // because both branches below build on them.
    if (CurrentHost == HostProgram::TestPlay && TestModeSet) {
        const QString userSettings = QDir(GameUserFolder).filePath(QStringLiteral("SETTINGS.INI"));
        const QString projectSettings = QDir(GameFolder).filePath(QStringLiteral("DATA.INI"));
        // The default of -1 counts as true, so a missing key gives a window and a stored 0 gives
        // full screen.
        Windowed = ReadIniInteger(userSettings, QStringLiteral("Render"), QStringLiteral("DebugWindowed"), -1) != 0;
        ScreenWidth = ReadIniInteger(projectSettings, QStringLiteral("Main Menu"), QStringLiteral("Video Width"), 800);
        ScreenHeight = ReadIniInteger(projectSettings, QStringLiteral("Main Menu"), QStringLiteral("Video Height"), 600);
        Log(QStringLiteral("Using default %1x%2 %3 testing resolution.")
                .arg(ScreenWidth)
                .arg(ScreenHeight)
                .arg(Windowed ? QStringLiteral("(windowed)") : QStringLiteral("(fullscreen)")));
    }
    int32_t format = 0, depthFormat = 0, result = 0;
    if (Windowed) {
        if (PlayingFlag && CurrentMediaPlatform().fitClientArea) {
            const auto [width, height] = CurrentMediaPlatform().fitClientArea(window, ScreenWidth, ScreenHeight);
            ScreenWidth = width;
            ScreenHeight = height;
        }
        Log(QStringLiteral("Finding best windowed format."));
        ChooseDisplayMode(0, 0, 0, 0, format, depthFormat, true, true);
        Log(QStringLiteral("Found format %1.").arg(depthFormat));
        // The format of 0 is what makes CreateRenderDevice set up a window, and the zero sizes let
        // the back buffer follow the client area.
        result = CreateRenderDevice(window, 0, 0, 0, 0, 1, depthFormat, false);
    } else {
        ChooseDisplayMode(ScreenWidth, ScreenHeight, GetFormatBitDepth(ScreenFormat), ScreenRefresh, format,
                          depthFormat, true, true);
        Log(QStringLiteral("Found format %1x%2 %3Hz %4:%5.")
                .arg(ScreenWidth)
                .arg(ScreenHeight)
                .arg(ScreenRefresh)
                .arg(format)
                .arg(depthFormat));
        result = CreateRenderDevice(window, ScreenWidth, ScreenHeight, format, ScreenRefresh, 1, depthFormat, false);
    }
    if (result != 0) {
        // The cast to unsigned keeps the usual hexadecimal form: a result of -2005530518 is shown
        // as 8876086A.
        Log(QStringLiteral("D3DDeviceInit failed with error code %1.")
                .arg(QString::number(static_cast<uint32_t>(result), 16).toUpper()));
        // The message said the device "could be initialized"; it means it could not.
        const QString advice =
            Windowed ? QStringLiteral("You might also try changing the colour depth to 16bit, 24bit or 32bit.  Some "
                                      "cards only support certain colour depths in windowed mode.")
                     : QStringLiteral("Please also make sure the resolution is supported by your video card.");
        Host().ShowMessage(QStringLiteral("Direct3D 8 Device could not be initialized.  Please make sure you have "
                                          "enough video memory for the selected resolution.  ") +
                               advice,
                           QStringLiteral("Direct3D 8 Device Error"), MessageIcon::Error);
        return false;
    }
    Log(QStringLiteral("Loading D3DX."));
    CreateD3DX();
    Log(QStringLiteral("Loading generic logo."));
    // Opaque magenta is the colour key. A picture that cannot be loaded leaves LogoTexture null
    // and the start goes on.
    LogoTexture = CreateTextureFromBytes(LogoPicture, 0, 0, 0xFFFF00FFu, 0, 2, 1, 2);
    Log(QStringLiteral("Initializing GraphicsQel."));
    if (const LibraryGraphics& library = CurrentLibraryGraphics(); library.init) {
        // Set before the call, so that TerminateGraphics ends the library even if init does not
        // return normally.
        LibraryGraphicsStarted = true;
        library.init(*RenderDevice);
    }
    Log(QStringLiteral("Setting up shaders."));
    const gfx::AssembledShader vertex = gfx::AssembleShader(LightingVertexShaderText());
    if (!vertex.errors.empty()) {
        const QString errors = QString::fromStdString(vertex.errors);
        Log(QStringLiteral("AssembleShader (vertex) failed: ") + errors);
        Host().ShowMessage(QStringLiteral("Could not assemble vertex shader due to the following error:\r\n") + errors,
                           QStringLiteral("Vertex Shader Error"), MessageIcon::Error);
        return false;
    }
    const gfx::AssembledShader pixel = gfx::AssembleShader(LightingPixelShaderText());
    if (!pixel.errors.empty()) {
        const QString errors = QString::fromStdString(pixel.errors);
        Log(QStringLiteral("AssembleShader (pixel) failed: ") + errors);
        Host().ShowMessage(QStringLiteral("Could not assemble pixel shader due to the following error:\r\n") + errors,
                           QStringLiteral("Pixel Shader Error"), MessageIcon::Error);
        return false;
    }
    Log(QStringLiteral("AssembleShader succeeded on pixel and vertex."));
    Log(QStringLiteral("Creating shaders."));
    // Registers 0, 3 and 7 are the v0, v3 and v7 that the vertex shader text reads; a change to
    // its inputs needs a matching change here.
    VertexDeclaration = {MakeShaderDeclStream(0), MakeShaderDeclRegister(0, 2), MakeShaderDeclRegister(3, 2),
                         MakeShaderDeclRegister(7, 1), MakeShaderDeclEnd()};
    std::array<uint32_t, 5> declaration{};
    for (size_t i = 0; i < declaration.size(); ++i) declaration[i] = static_cast<uint32_t>(VertexDeclaration[i]);
    const gfx::HResult vertexResult =
        RenderDevice->CreateVertexShader(declaration, vertex.tokens, LightingVertexShader, 0);
    Log(QStringLiteral("Vertex shader created."));
    const gfx::HResult pixelResult = RenderDevice->CreatePixelShader(pixel.tokens, LightingPixelShader);
    Log(QStringLiteral("Pixel shader created."));
    // The shaders work as a pair, so one failure turns both off for drawing.
    ShadersInUse = vertexResult == gfx::Ok && pixelResult == gfx::Ok;
    return true;
}

void TerminateGraphics() {
    LogoTexture.reset();
    ReleaseD3DX();
    // Only what was started ends, once: after a failed start, or a second
    // time, the library is not asked again.
    if (LibraryGraphicsStarted) {
        // Cleared before the call, so a nested or later TerminateGraphics does not end the library
        // twice.
        LibraryGraphicsStarted = false;
        if (const LibraryGraphics& library = CurrentLibraryGraphics(); library.terminate) library.terminate();
    }
    if (RenderDevice) {
        // A handle of 0 means no shader was made. Deleting goes through the device, so it has to
        // happen before the reset at the end.
        if (LightingPixelShader) RenderDevice->DeletePixelShader(LightingPixelShader);
        if (LightingVertexShader) RenderDevice->DeleteVertexShader(LightingVertexShader);
    }
    LightingPixelShader = 0;
    LightingVertexShader = 0;
    ShadersInUse = false;
    // Textures still named by records go before the device that made them.
    DropAllTextures();
    RenderDevice.reset();
}

}  // namespace tk
