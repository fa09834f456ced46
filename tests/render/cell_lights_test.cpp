/*
 * Checks how the lights listed for a map cell reach the device, through shader constants or
 * through the fixed-function light calls. The fixture installs a recording device in the global
 * RenderDevice and appends a map with three lights to Maps. A test then chooses the path through
 * the global settings, calls ApplyCellLights for a cell and compares what the device recorded. A
 * cell has four slots, and both paths write all four, because the device keeps its constants and
 * lights from one cell to the next.
 */
#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/render/cell_lights.h"
#include "engine/render/drawing_state.h"
#include "engine/world/lighting.h"

#include <string>

namespace tk::test {
namespace {

// Keeps the light calls too, which the recording device passes on silently.
class LightRecordingDevice : public gfx::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    // The call is noted and then passed on, so the caller gets the result it would get from the
    // plain recording device.
    gfx::HResult SetLight(uint32_t index, const gfx::Light& light) override {
        lights.push_back({"SetLight", index, light, false});
        return RecordingDevice::SetLight(index, light);
    }
    gfx::HResult LightEnable(uint32_t index, bool enable) override {
        lights.push_back({"LightEnable", index, {}, enable});
        return RecordingDevice::LightEnable(index, enable);
    }
    // One record serves both calls: for SetLight the enable flag is a mere filler, and for
    // LightEnable the light is.
    struct Call {
        std::string name;
        uint32_t index;
        gfx::Light light;
        bool enable;
    };
    // ClearCalls belongs to the base class and does not empty this list, so a test that applies
    // two cells has to clear it itself.
    std::vector<Call> lights;
};

// Builds the light expected from the fixed-function path. With attenuations of 0, 1 and 0 the
// brightness falls off as one over the distance, up to the range. The ambient colour equals the
// diffuse one, and fields not set here keep their defaults.
gfx::Light PointLight(float r, float g, float b, gfx::Vector3 at, float range) {
    gfx::Light l;
    l.type = gfx::LightPoint;
    l.diffuse = {r, g, b, 0};
    l.ambient = {r, g, b, 0};
    l.specular = {};
    l.position = at;
    l.range = range;
    l.attenuation0 = 0;
    l.attenuation1 = 1;
    l.attenuation2 = 0;
    return l;
}

class CellLights : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::PresentParameters p;
        p.backBufferWidth = 16;
        p.backBufferHeight = 16;
        auto made = std::make_unique<LightRecordingDevice>(p);
        // RenderDevice takes over ownership below. This borrowed pointer keeps the derived type,
        // through which the tests reach the light calls.
        device = made.get();
        RenderDevice = std::move(made);
        GameMap map;
        map.UpperX = 1;
        map.UpperY = 1;
        map.UpperZ = 0;
        // Each axis has two entries more than its upper bound, so 3 * 3 * 2 = 18 here. A slot of
        // -1 is empty.
        map.CellLights.assign(3 * 3 * 2, {-1, -1, -1, -1});
        Light orange;
        orange.X = 10, orange.Y = 20, orange.Z = 30;
        orange.Radius = 64;
        orange.Red = 255, orange.Green = 128, orange.Blue = 0;
        orange.Amplitude = 0.5f;
        // A copy of the orange light in all but its radius, so the radius alone explains why it
        // stays dark.
        Light pointless = orange;
        pointless.Radius = 0;
        Light blue;
        blue.X = 40, blue.Y = 8, blue.Z = 0;
        blue.Radius = 32;
        blue.Blue = 255;
        blue.Amplitude = 1;
        // The slots below refer to this order: 0 is orange, 1 has no radius, 2 is blue.
        map.Lights = {orange, pointless, blue};
        mapIndex = Maps.Append(std::move(map));
        // Cell (1, 0, 0): the orange light, an empty slot, the blue light, the light of no radius.
        Maps[mapIndex].CellLights[LightPointIndex(Maps[mapIndex], 1, 0, 0)] = {0, -1, 2, 1};
        // Cell (0, 1, 0): a light the map does not hold.
        Maps[mapIndex].CellLights[LightPointIndex(Maps[mapIndex], 0, 1, 0)] = {7, -1, -1, -1};
    }
    // The tests change global state, which would otherwise carry over into the next one.
    void TearDown() override { ResetRenderGlobals(); }

    // The constants the shader path set, register by register.
    std::vector<std::pair<uint32_t, std::vector<float>>> Constants(const char* name) const {
        std::vector<std::pair<uint32_t, std::vector<float>>> set;
        for (const gfx::RecordedCall& call : device->CallsNamed(name)) set.emplace_back(call.args[0], call.floats);
        return set;
    }

    LightRecordingDevice* device = nullptr;
    int32_t mapIndex = -1;
};

using Registers = std::vector<std::pair<uint32_t, std::vector<float>>>;

// Slot n goes to vertex register 20 + n and pixel register 4 + n. A lit slot has its colour scaled
// by the amplitude, as in 255 / 255 * 0.5 = 0.5, with a fourth value of 1. An unlit slot gets a
// black colour with a fourth value of 0, so its position does not matter.
TEST_F(CellLights, TheShaderPathSetsPositionsWithFallOffAndColoursForEveryRegister) {
    ShadersInUse = true;
    ViewZoom = 2;
    ApplyCellLights(mapIndex, 1, 0, 0);
    // At zoom 2 the positions double, and the fall-off is one over the square of the doubled
    // radius: 1 / 128² = 1 / 16384 for orange and 1 / 64² = 1 / 4096 for blue. Both are powers of
    // two, so floats hold them exactly and can be compared for equality.
    const float falloff = 1.0f / float(4.0 * 64 * 64), blueFalloff = 1.0f / float(4.0 * 32 * 32);
    EXPECT_EQ(Constants("SetVertexShaderConstant"),
              (Registers{{20, {20, 40, 60, falloff}}, {21, {1, 1, 1, 1}}, {22, {80, 16, 0, blueFalloff}},
                         {23, {1, 1, 1, 1}}}));
    EXPECT_EQ(Constants("SetPixelShaderConstant"),
              (Registers{{4, {0.5f, 128.0f / 255 * 0.5f, 0, 1}}, {5, {0, 0, 0, 0}}, {6, {0, 0, 1, 1}},
                         {7, {0, 0, 0, 0}}}));
    // The factor is also stored in the map's own light, not just sent to the device.
    EXPECT_FLOAT_EQ(Maps[mapIndex].Lights[0].FalloffFactor, falloff);
    EXPECT_EQ(Maps[mapIndex].Lights[1].FalloffFactor, 0.0f) << "a light of no radius is unlit";
    EXPECT_TRUE(device->lights.empty());
}

TEST_F(CellLights, AnEmptyCellAndACellOfUnknownLightsSetWhitePositionsAndBlackColours) {
    ShadersInUse = true;
    const Registers white{{20, {1, 1, 1, 1}}, {21, {1, 1, 1, 1}}, {22, {1, 1, 1, 1}}, {23, {1, 1, 1, 1}}};
    const Registers black{{4, {0, 0, 0, 0}}, {5, {0, 0, 0, 0}}, {6, {0, 0, 0, 0}}, {7, {0, 0, 0, 0}}};
    // In turn: a cell with four empty slots, one that names light 7 of a map with three, and two
    // cells outside the map. All of them must still write the eight registers.
    for (const auto [x, y, z] : {std::array{0, 0, 0}, std::array{0, 1, 0}, std::array{5, 0, 0}, std::array{0, 0, -1}}) {
        device->ClearCalls();
        ApplyCellLights(mapIndex, x, y, z);
        EXPECT_EQ(Constants("SetVertexShaderConstant"), white) << x << "," << y << "," << z;
        EXPECT_EQ(Constants("SetPixelShaderConstant"), black) << x << "," << y << "," << z;
    }
}

TEST_F(CellLights, TheFixedFunctionPathSetsFourPointLights) {
    ShadersInUse = false;
    ApplyCellLights(mapIndex, 1, 0, 0);
    // A lit slot takes two calls, SetLight and then LightEnable, and an unlit one takes a single
    // LightEnable: 2 + 1 + 2 + 1 = 6.
    ASSERT_EQ(device->lights.size(), 6u);
    EXPECT_EQ(device->lights[0].name, "SetLight");
    EXPECT_EQ(device->lights[0].index, 0u);
    EXPECT_EQ(device->lights[0].light, PointLight(0.5f, 128.0f / 255 * 0.5f, 0, {10, 20, 30}, 64));
    // Name, index and flag are joined into one text, so "LightEnable01" means that light 0 is
    // switched on.
    EXPECT_EQ(device->lights[1].name + std::to_string(device->lights[1].index) + std::to_string(device->lights[1].enable),
              "LightEnable01");
    EXPECT_EQ(device->lights[2].name + std::to_string(device->lights[2].index) + std::to_string(device->lights[2].enable),
              "LightEnable10");
    EXPECT_EQ(device->lights[3].name, "SetLight");
    EXPECT_EQ(device->lights[3].index, 2u);
    EXPECT_EQ(device->lights[3].light, PointLight(0, 0, 1, {40, 8, 0}, 32));
    EXPECT_EQ(device->lights[4].name + std::to_string(device->lights[4].index) + std::to_string(device->lights[4].enable),
              "LightEnable21");
    // Slot 3 names the light of no radius and is switched off just like the empty slot 1.
    EXPECT_EQ(device->lights[5].name + std::to_string(device->lights[5].index) + std::to_string(device->lights[5].enable),
              "LightEnable30");
    EXPECT_TRUE(device->CallsNamed("SetVertexShaderConstant").empty());
}

TEST_F(CellLights, TheStableLightingSettingTakesTheFixedFunctionPathAndANeighbourInheritsNothing) {
    ShadersInUse = true;
    // ShadersInUse stays true, so the setting alone turns the choice towards the fixed-function
    // path.
    GameSettings.LegacyStableLighting = -1;
    EXPECT_FALSE(ShaderLightingInUse());
    ApplyCellLights(mapIndex, 1, 0, 0);
    device->lights.clear();
    // The cell before left lights 0 and 2 on. This one is empty and has to switch off all four, or
    // it would be lit by its neighbour's lights.
    ApplyCellLights(mapIndex, 0, 0, 0);
    ASSERT_EQ(device->lights.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(device->lights[i].name, "LightEnable");
        EXPECT_EQ(device->lights[i].index, i);
        EXPECT_FALSE(device->lights[i].enable);
    }
}

}  // namespace
}  // namespace tk::test
