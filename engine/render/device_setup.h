#pragma once

// Opening the devices of a play session: input, the Direct3D device in the
// chosen display mode, the utility object, the logo, the library's
// graphics, and the two lighting shaders generated as assembler text.

#include "engine/base/types.h"

#include "platform/gfx/device.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace tk {

extern std::shared_ptr<gfx::Texture> LogoTexture;
extern uint32_t LightingVertexShader;
extern uint32_t LightingPixelShader;
// True when both shaders were made; the drawing code uses them only then.
extern bool ShadersInUse;
extern std::array<int32_t, 5> VertexDeclaration;

// Constant registers of the lighting shaders.
constexpr uint32_t VsWorldRows = 0;
constexpr uint32_t VsViewProjectionRows = 4;
constexpr uint32_t VsNormalRows = 8;
constexpr uint32_t VsLightBase = 20;
constexpr uint32_t VsZero = 50;
constexpr uint32_t VsOne = 51;
constexpr uint32_t PsAmbient = 0;
constexpr uint32_t PsDiffuse = 1;
constexpr uint32_t PsLightColorBase = 4;

// The program's own 512 x 256 logo picture (PNG bytes), given by the host.
extern Bytes LogoPicture;
// Set by the test-play engine when it runs a test mode.
extern bool TestModeSet;

// The library's graphics start and end on the session's device, a port the
// program provides; the null form starts and ends nothing.
struct LibraryGraphics {
    std::function<int32_t(gfx::Device&)> init;
    std::function<void()> terminate;
};
// The null form: both members empty.
inline const LibraryGraphics NullLibraryGraphics{};

// Set while the library's graphics run on the device (from their start in
// InitDevices to TerminateGraphics).
extern bool LibraryGraphicsStarted;

// The generated shader texts, byte for byte.
std::string LightingVertexShaderText();
std::string LightingPixelShaderText();

// True only when every step up to the assembly of both shaders succeeded.
bool InitDevices(gfx::WindowHandle window, bool withInput);
// Ends the session's graphics: the logo, the utility object, the library's
// graphics, the shaders, the textures still in the table and the device.
// What never started, or has ended already, is passed over.
void TerminateGraphics();

}  // namespace tk
