/*
 * Gives the model tests a fixture that owns a graphics device and a scratch folder, so that
 * imports run on real files and their device calls can be examined afterwards. The device notes a
 * call's arguments and then forwards them to the recording base class. Resources it creates are
 * remembered through weak pointers, so a test can ask how many are still owned by someone. The
 * library is given the device before a test body runs and loses it again before the fixture's
 * members are destroyed.
 */
#pragma once

// Model files written by the tests into a folder of their own, and a
// recording device that also keeps the calls a model draw makes and the
// resources it was asked to create.

#include "models/mesh.h"

#include <calvix/calvix.h>

#include "platform/gfx/recording.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace model_test {

// A 2 x 2 RGB PNG.
inline const std::vector<uint8_t> PngBytes = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00,
    0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xc0, 0x00, 0xc2, 0x0c,
    0xff, 0x81, 0x00, 0x00, 0x1f, 0xee, 0x05, 0xfb, 0x0b, 0xd9, 0x68, 0x8b, 0x00, 0x00, 0x00, 0x00, 0x49,
    0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "calvix-models-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer. The finished path is read from that same string afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing,
        // which would end the program from inside a destructor.
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    void Write(const std::string& name, const std::string& text) const {
        Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path file = path_ / name;
        // Parent folders are made first, so a name such as "inner/good.obj" works without further
        // preparation.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        // A file that cannot be opened yields an empty vector, the same as an empty file.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

// One call of a model draw: its name, numbers and the object it names.
struct DrawCall {
    std::string name;
    std::vector<float> values;
    // Kept only to compare identity and to print; it does not own the object and may outlive it,
    // so it must not be dereferenced.
    const void* object = nullptr;
    bool operator==(const DrawCall&) const = default;
};

// Lets a failed comparison print a call in readable form, for example "SetIndices(0 object)". The
// address is left out, so two calls that differ only in their object print alike.
inline std::ostream& operator<<(std::ostream& out, const DrawCall& call) {
    out << call.name << "(";
    for (float v : call.values) out << v << " ";
    return out << (call.object ? "object" : "null") << ")";
}

class TrackingDevice : public tk::gfx::RecordingDevice {
public:
    TrackingDevice() : RecordingDevice(Parameters()) {}

    std::vector<DrawCall> draws;
    // Weak pointers are used because a shared one would itself keep the resource alive and make
    // LiveResources useless for finding leaks.
    std::vector<std::weak_ptr<void>> made;  // every texture and buffer created

    size_t LiveResources() const {
        size_t live = 0;
        for (const auto& resource : made) live += resource.expired() ? 0 : 1;
        return live;
    }
    // What the device itself holds bound is let go, as the next drawer would.
    void Unbind() {
        // These go through the overrides below, so unbinding adds three entries to draws. A test
        // that compares draws has to do so first.
        SetTexture(0, nullptr);
        SetStreamSource(0, nullptr, 0);
        SetIndices(nullptr, 0);
    }

    tk::gfx::HResult SetTexture(uint32_t stage, std::shared_ptr<tk::gfx::Texture> texture) override {
        // The raw address is taken here because the next line moves the pointer on to the base
        // class.
        draws.push_back({"SetTexture", {float(stage)}, texture.get()});
        return RecordingDevice::SetTexture(stage, std::move(texture));
    }
    tk::gfx::HResult SetMaterial(const tk::gfx::Material& m) override {
        // Flattened to 17 numbers: diffuse, ambient, specular and emissive with four each, then
        // the power.
        draws.push_back({"SetMaterial",
                         {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a, m.ambient.r, m.ambient.g, m.ambient.b,
                          m.ambient.a, m.specular.r, m.specular.g, m.specular.b, m.specular.a, m.emissive.r,
                          m.emissive.g, m.emissive.b, m.emissive.a, m.power}});
        return RecordingDevice::SetMaterial(m);
    }
    tk::gfx::HResult SetPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) override {
        DrawCall call{"SetPixelShaderConstant", {float(reg), float(count)}};
        // One register holds four floats, so a count of 2 appends 8 numbers after the register and
        // the count.
        call.values.insert(call.values.end(), data, data + count * 4);
        draws.push_back(call);
        return RecordingDevice::SetPixelShaderConstant(reg, data, count);
    }
    tk::gfx::HResult SetStreamSource(uint32_t stream, std::shared_ptr<tk::gfx::VertexBuffer> buffer,
                                     uint32_t stride) override {
        draws.push_back({"SetStreamSource", {float(stream), float(stride)}, buffer.get()});
        return RecordingDevice::SetStreamSource(stream, std::move(buffer), stride);
    }
    tk::gfx::HResult SetIndices(std::shared_ptr<tk::gfx::IndexBuffer> buffer, uint32_t base) override {
        draws.push_back({"SetIndices", {float(base)}, buffer.get()});
        return RecordingDevice::SetIndices(std::move(buffer), base);
    }
    tk::gfx::HResult DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                          uint32_t primitiveCount) override {
        draws.push_back({"DrawIndexedPrimitive",
                         {float(type), float(minIndex), float(vertexCount), float(startIndex), float(primitiveCount)}});
        return RecordingDevice::DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount);
    }
    tk::gfx::HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                   uint32_t pool, std::shared_ptr<tk::gfx::Texture>& texture) override {
        // The base class has to run first, since it fills in the pointer that is remembered next.
        // If the pointer is null afterwards, nothing is added.
        const tk::gfx::HResult result = RecordingDevice::CreateTexture(width, height, levels, usage, format, pool, texture);
        if (texture) made.push_back(texture);
        return result;
    }
    tk::gfx::HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                        std::shared_ptr<tk::gfx::VertexBuffer>& buffer) override {
        const tk::gfx::HResult result = RecordingDevice::CreateVertexBuffer(length, usage, fvf, pool, buffer);
        if (buffer) made.push_back(buffer);
        return result;
    }
    tk::gfx::HResult CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                       std::shared_ptr<tk::gfx::IndexBuffer>& buffer) override {
        const tk::gfx::HResult result = RecordingDevice::CreateIndexBuffer(length, usage, format, pool, buffer);
        if (buffer) made.push_back(buffer);
        return result;
    }

private:
    // Static because it is called to build the base class, before this object's own members exist.
    static tk::gfx::PresentParameters Parameters() {
        tk::gfx::PresentParameters p;
        p.backBufferWidth = 64;
        p.backBufferHeight = 64;
        p.windowed = 1;
        return p;
    }
};

// A device handed to the library for one test, taken back at its end.
class ModelTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a library
    // that refused the device.
    void SetUp() override { ASSERT_EQ(calvix::GraphicsInit(&device), 1); }
    // The fixture's device is destroyed only after this function, so the library is handed a null
    // device while the old one still exists. The second terminate pairs with that second init.
    void TearDown() override {
        calvix::GraphicsTerminate();
        calvix::GraphicsInit(nullptr);
        calvix::GraphicsTerminate();
    }

    // Returns a reference, so a missing mesh has to be thrown; GoogleTest reports the exception as
    // a failure of the test. The reference is good only until the graphic's mesh is released.
    static const calvix::detail::Mesh& MeshOf(const calvix::Graphic& graphic) {
        const calvix::detail::Mesh* mesh = calvix::detail::FindMesh(graphic.tgMesh);
        if (!mesh) throw std::runtime_error("the graphic holds no mesh");
        return *mesh;
    }

    TrackingDevice device;
    TempFolder folder;
};

// Names parameterised cases after their `name` field.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        std::string out;
        // GoogleTest does not accept spaces in the name of a parameterised test, so "obj from v"
        // becomes "objfromv". Names that differ only in the dropped characters would collide.
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) out += *c;
        return out;
    }
};

// Widens byte by byte without decoding, so it is right for ASCII text only.
inline std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace model_test
