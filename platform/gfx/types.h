/*
 * Defines the numbers and plain records that callers, the texture loader and the device exchange,
 * and holds almost no logic of its own. Values are passed as uint32_t in many places, so the enums
 * act as named numbers and not as checked types. The state enums are sparse and come with counts
 * that bound tables indexed by state number. Most records have default values and memberwise
 * equality, so two settings can be compared whole.
 */
#pragma once

// The values and records of the device, in Direct3D 8's shape. Numbers keep
// the platform's values, since project files, scripts and the engine's
// callers pass them as they are.

#include <array>
#include <cstdint>
#include <string>

namespace tk::gfx {

// The result of every call that can fail: 0 for success, otherwise the
// platform's error number.
using HResult = int32_t;
// Callers compare with Ok. The failure codes have the top bit set and so are negative as int32_t:
// ErrInvalidCall, 0x8876086C, reads as -2005530516.
constexpr HResult Ok = 0;
constexpr HResult ErrFail = int32_t(0x80004005u);
constexpr HResult ErrOutOfMemory = int32_t(0x8007000Eu);
constexpr HResult ErrInvalidArgument = int32_t(0x80070057u);
constexpr HResult ErrWrongTextureFormat = int32_t(0x88760818u);
constexpr HResult ErrOutOfVideoMemory = int32_t(0x8876017Cu);
constexpr HResult ErrDeviceLost = int32_t(0x88760868u);
constexpr HResult ErrDeviceNotReset = int32_t(0x88760869u);
constexpr HResult ErrNotAvailable = int32_t(0x8876086Au);
constexpr HResult ErrInvalidDevice = int32_t(0x8876086Bu);
constexpr HResult ErrInvalidCall = int32_t(0x8876086Cu);

// A window the device presents into; 0 is none. For the SDL2 platform it is
// the SDL_Window pointer; the headless platform takes any number.
using WindowHandle = uintptr_t;

// Surface and depth-buffer formats.
enum Format : uint32_t {
    // Stands for "no format given"; the texture loader replaces it with a format that suits the
    // picture.
    FormatUnknown = 0,
    FormatR8G8B8 = 20,
    // Names list the channels from the highest bits to the lowest, so a pixel here is 0xAARRGGBB.
    // An X marks bits that take up room but carry no alpha.
    FormatA8R8G8B8 = 21,
    FormatX8R8G8B8 = 22,
    FormatR5G6B5 = 23,
    FormatX1R5G5B5 = 24,
    FormatA1R5G5B5 = 25,
    FormatA4R4G4B4 = 26,
    FormatR3G3B2 = 27,
    FormatA8 = 28,
    FormatA8R3G3B2 = 29,
    FormatX4R4G4B4 = 30,
    FormatA8P8 = 40,
    FormatP8 = 41,
    FormatD32 = 71,
    FormatD15S1 = 73,
    FormatD24S8 = 75,
    FormatD24X8 = 77,
    FormatD24X4S4 = 79,
    FormatD16 = 80,
    // These two describe index buffers and not pixels; a 16-bit index reaches vertices 0 to 65535.
    FormatIndex16 = 101,
    FormatIndex32 = 102,
};

// Bytes per pixel of the texture formats the device keeps; 0 for others.
int32_t BytesPerPixel(uint32_t format);

enum DeviceType : uint32_t { DeviceHardware = 1, DeviceReference = 2 };

// Behaviour flags of device creation.
constexpr uint32_t CreateSoftwareVertexProcessing = 32;
constexpr uint32_t CreateHardwareVertexProcessing = 64;
// Device-capabilities bit: hardware transform and lighting.
constexpr uint32_t DevCapsHwTransformAndLight = 0x10000;

// Usage and resource type of a format check.
constexpr uint32_t UsageRenderTarget = 1;
constexpr uint32_t UsageDepthStencil = 2;
// Usage values are separate bits and can be combined with or.
constexpr uint32_t UsageDynamic = 0x200;
constexpr uint32_t ResourceSurface = 1;
constexpr uint32_t ResourceTexture = 3;

// In Direct3D 8, default-pool resources must be released before a device reset, while managed ones
// are restored by the runtime.
enum Pool : uint32_t { PoolDefault = 0, PoolManaged = 1, PoolSystemMem = 2 };

enum SwapEffect : uint32_t { SwapDiscard = 1, SwapFlip = 2, SwapCopy = 3 };

// Clear flags.
constexpr uint32_t ClearTarget = 1;
// The clear flags are bits too: target, depth and stencil together make 7.
constexpr uint32_t ClearZBuffer = 2;
constexpr uint32_t ClearStencil = 4;

// Vertex needs differ by type: n triangles take 3n vertices as a list but n + 2 as a strip or fan,
// so 4 triangles need 12 or 6.
enum PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Vertex format bits.
constexpr uint32_t FvfXyz = 0x002;
// Marks positions already in screen space with a reciprocal w, which skip transform and lighting;
// it is used in place of FvfXyz.
constexpr uint32_t FvfXyzRhw = 0x004;
constexpr uint32_t FvfNormal = 0x010;
constexpr uint32_t FvfPointSize = 0x020;
constexpr uint32_t FvfDiffuse = 0x040;
constexpr uint32_t FvfSpecular = 0x080;
constexpr uint32_t FvfTexCountMask = 0xF00;
// The coordinate set count is (fvf & FvfTexCountMask) >> FvfTexCountShift. Format 0x142 has a
// position, a diffuse colour and one set: 12 + 4 + 8 = 24 bytes.
constexpr uint32_t FvfTexCountShift = 8;
// Bytes of one vertex of a format (2-D texture coordinates); 0 when the
// format has no position.
uint32_t FvfStride(uint32_t fvf);

// A vertex-shader handle has this bit, so that it never equals a vertex format.
constexpr uint32_t ShaderHandleBit = 0x80000000u;

enum RenderState : uint32_t {
    RsZEnable = 7,
    RsFillMode = 8,
    RsShadeMode = 9,
    RsZWriteEnable = 14,
    RsAlphaTestEnable = 15,
    RsLastPixel = 16,
    RsSrcBlend = 19,
    RsDestBlend = 20,
    RsCullMode = 22,
    RsZFunc = 23,
    RsAlphaRef = 24,
    RsAlphaFunc = 25,
    RsDitherEnable = 26,
    RsAlphaBlendEnable = 27,
    RsFogEnable = 28,
    RsSpecularEnable = 29,
    RsFogColor = 34,
    RsFogTableMode = 35,
    RsFogStart = 36,
    RsFogEnd = 37,
    RsFogDensity = 38,
    RsRangeFogEnable = 48,
    RsStencilEnable = 52,
    RsStencilFail = 53,
    RsStencilZFail = 54,
    RsStencilPass = 55,
    RsStencilFunc = 56,
    RsStencilRef = 57,
    RsStencilMask = 58,
    RsStencilWriteMask = 59,
    RsTextureFactor = 60,
    RsClipping = 136,
    RsLighting = 137,
    RsAmbient = 139,
    RsFogVertexMode = 140,
    RsColorVertex = 141,
    RsLocalViewer = 142,
    RsNormalizeNormals = 143,
    RsDiffuseMaterialSource = 145,
    RsSpecularMaterialSource = 146,
    RsAmbientMaterialSource = 147,
    RsEmissiveMaterialSource = 148,
    RsMultisampleAntialias = 161,
    RsColorWriteEnable = 168,
    RsBlendOp = 171,
    // One past the highest state, 171, so a table of this size can be indexed by state number
    // directly. A state added above 171 must raise it.
    RenderStateCount = 172,
};

enum TextureStageState : uint32_t {
    TssColorOp = 1,
    TssColorArg1 = 2,
    TssColorArg2 = 3,
    TssAlphaOp = 4,
    TssAlphaArg1 = 5,
    TssAlphaArg2 = 6,
    TssTexCoordIndex = 11,
    TssAddressU = 13,
    TssAddressV = 14,
    TssBorderColor = 15,
    TssMagFilter = 16,
    TssMinFilter = 17,
    TssMipFilter = 18,
    // Numbered apart from the U and V modes, so the three cannot be walked as a run.
    TssAddressW = 25,
    // Larger than the highest state listed, 25, so it bounds a table indexed by these numbers.
    TextureStageStateCount = 29,
};
// Stages are numbered 0 to 7.
constexpr uint32_t TextureStageCount = 8;

enum TextureOp : uint32_t {
    TopDisable = 1,
    TopSelectArg1 = 2,
    TopSelectArg2 = 3,
    TopModulate = 4,
    TopModulate2x = 5,
    TopModulate4x = 6,
    TopAdd = 7,
    // Adds the arguments and subtracts one half, so an argument of 0.5 changes nothing.
    TopAddSigned = 8,
    TopAddSigned2x = 9,
    TopSubtract = 10,
    // Computes a + b - a × b: two halves give 0.75, and the sum of values up to 1 does not pass 1.
    TopAddSmooth = 11,
    TopBlendDiffuseAlpha = 12,
    TopBlendTextureAlpha = 13,
    TopBlendFactorAlpha = 14,
};

// Texture arguments and their modifiers.
enum TextureArg : uint32_t {
    TaDiffuse = 0,
    TaCurrent = 1,
    TaTexture = 2,
    TaTFactor = 3,
    TaSpecular = 4,
    TaTemp = 5,
    // The low four bits choose the source and the bits above modify it: 0x12 & 0x0F is 2, the
    // texture, with TaComplement inverting it.
    TaSelectMask = 0x0F,
    TaComplement = 0x10,
    TaAlphaReplicate = 0x20,
};

// Not interchangeable with the loader's ImageFilter, where point is 2 and linear 3; here they are
// 1 and 2.
enum TextureFilter : uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2, FilterAnisotropic = 3 };
enum TextureAddress : uint32_t { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3, AddressBorder = 4 };

enum Blend : uint32_t {
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcColor = 3,
    BlendInvSrcColor = 4,
    // With BlendInvSrcAlpha as the destination factor this gives ordinary transparency: alpha 0.25
    // mixes a quarter of the source with three quarters of the destination.
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
    BlendDestAlpha = 7,
    BlendInvDestAlpha = 8,
    BlendDestColor = 9,
    BlendInvDestColor = 10,
    BlendSrcAlphaSat = 11,
};
// Subtract takes the destination from the source; RevSubtract takes the source from the
// destination.
enum BlendOp : uint32_t { BlendOpAdd = 1, BlendOpSubtract = 2, BlendOpRevSubtract = 3, BlendOpMin = 4, BlendOpMax = 5 };
// The new value stands on the left, so CmpLess passes when it is below the stored one. Each number
// is 1 plus a mask of less (1), equal (2) and greater (4): CmpLessEqual is 1 + 1 + 2 = 4.
enum Compare : uint32_t {
    CmpNever = 1,
    CmpLess = 2,
    CmpEqual = 3,
    CmpLessEqual = 4,
    CmpGreater = 5,
    CmpNotEqual = 6,
    CmpGreaterEqual = 7,
    CmpAlways = 8,
};
enum StencilOp : uint32_t {
    StencilKeep = 1,
    StencilZero = 2,
    StencilReplace = 3,
    // The Sat forms stop at the ends of the range and the plain ones wrap: an 8-bit 255 stays 255
    // here but becomes 0 with StencilIncr.
    StencilIncrSat = 4,
    StencilDecrSat = 5,
    StencilInvert = 6,
    StencilIncr = 7,
    StencilDecr = 8,
};
// Names the winding that is removed, not the one that is drawn.
enum Cull : uint32_t { CullNone = 1, CullClockwise = 2, CullCounterClockwise = 3 };
enum Shade : uint32_t { ShadeFlat = 1, ShadeGouraud = 2 };
enum FogMode : uint32_t { FogNone = 0, FogExp = 1, FogExp2 = 2, FogLinear = 3 };
enum MaterialSource : uint32_t { SourceMaterial = 0, SourceColor1 = 1, SourceColor2 = 2 };
enum FillMode : uint32_t { FillPoint = 1, FillWireframe = 2, FillSolid = 3 };

// The world transform's number lies far from the other two, so these values do not suit a small
// table indexed directly.
enum TransformType : uint32_t { TransformView = 2, TransformProjection = 3, TransformWorld = 256 };

// Row-major 4 x 4 matrix of Singles, applied to row vectors (v × M).
struct Matrix {
    // Starts as the identity. With row vectors the translation sits in the last row: element (3,
    // 0) is m[12]. The accessors do not check their indexes.
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& operator()(int row, int column) { return m[static_cast<size_t>(row * 4 + column)]; }
    float operator()(int row, int column) const { return m[static_cast<size_t>(row * 4 + column)]; }
    bool operator==(const Matrix&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

struct Quaternion {
    // The default, w = 1, is the rotation that changes nothing.
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quaternion&) const = default;
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorValue&) const = default;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
    bool operator==(const Viewport&) const = default;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
    bool operator==(const Material&) const = default;
};

enum LightType : uint32_t { LightPoint = 1, LightSpot = 2, LightDirectional = 3 };

struct Light {
    // The default is a white directional light shining along +z. Range, falloff and attenuation
    // have no effect on that type; a point or spot light needs them set.
    uint32_t type = LightDirectional;
    ColorValue diffuse{1, 1, 1, 0}, specular, ambient;
    Vector3 position, direction{0, 0, 1};
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
    bool operator==(const Light&) const = default;
};
constexpr uint32_t MaxActiveLights = 8;

struct DisplayMode {
    uint32_t width = 0, height = 0, refreshRate = 0, format = 0;
    bool operator==(const DisplayMode&) const = default;
};

// The identifier of an adapter, 1068 bytes when stored as the platform does.
struct AdapterIdentifier {
    std::string driver;       // at most 511 characters
    std::string description;  // at most 511 characters
    int64_t driverVersion = 0;
    uint32_t vendorId = 0, deviceId = 0, subSystemId = 0, revision = 0;
    std::array<uint8_t, 16> deviceIdentifier{};
    uint32_t whqlLevel = 0;
};

struct DeviceCaps {
    uint32_t deviceType = DeviceHardware;
    uint32_t adapterOrdinal = 0;
    uint32_t devCaps = 0;
    uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
    uint32_t maxActiveLights = MaxActiveLights;
    uint32_t vertexShaderVersion = 0, pixelShaderVersion = 0;
    uint32_t maxVertexShaderConst = 0;
};

// Presentation parameters, fields in the platform's order.
struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = 0;
    uint32_t backBufferCount = 0;
    uint32_t multiSampleType = 0;
    uint32_t swapEffect = 0;
    // Pointer-sized, unlike its neighbours. On a 64-bit build the record takes 56 bytes and not
    // the 52 of thirteen 4-byte fields, so it cannot be copied byte for byte to or from a 32-bit
    // layout.
    WindowHandle deviceWindow = 0;
    uint32_t windowed = 0;
    uint32_t enableAutoDepthStencil = 0;
    uint32_t autoDepthStencilFormat = 0;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = 0;
    bool operator==(const PresentParameters&) const = default;
};
constexpr uint32_t PresentFlagLockableBackBuffer = 1;

}  // namespace tk::gfx
