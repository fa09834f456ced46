/*
 * Implements the device and its factory on OpenGL. OpenGlGraphics checks a request and makes a
 * GlDevice, which creates the context, shaders and back buffer. Draws from caller memory collect
 * in a batch, and FlushBatch draws it before anything that the batch depends on changes; draws
 * from buffers flush it and go out directly. Both ways pass through ApplyPipeline, which brings
 * program, uniforms, fixed state and textures up to date. Resources share a GlCore with the
 * device, through which they flush it before an upload and learn that it is gone.
 */
#include "platform/gfx/glsl.h"
#include "platform/gfx/math.h"
#include "platform/gfx/opengl.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/state_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, while Clang has to be asked through
// __has_feature.
#define TK_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TK_LEAK_CHECKS 1
#endif
#endif
#ifdef TK_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace tk::gfx {

namespace {

// The resource classes come before the full device, so they reach it only through GlCore and the
// two functions declared below, whose bodies follow the class.
class GlDevice;

// What a resource needs of its device: the device that must draw its batch
// before the resource changes; null once the device is gone, and then the
// resource leaves its OpenGL object to the context's end.
struct GlCore {
    GlDevice* device = nullptr;
};

// Does nothing once the device is gone, so a resource may outlive it.
void FlushDevice(GlCore& core);
// The pixels of a colour renderbuffer as a lock gives them; false once the
// device is gone.
bool ReadRenderbuffer(GlCore& core, GLuint renderbuffer, uint32_t width, uint32_t height, bool opaque,
                      std::vector<uint8_t>& pixels);

// How a depth-stencil format is stored and attached.
struct DepthLayout {
    // internal stays 0 when there is no depth buffer; Configure tests it for that, and Attach
    // takes zero bits from an untouched layout.
    GLenum internal = 0, attachment = GL_DEPTH_ATTACHMENT;
    int depthBits = 0, stencilBits = 0;
};

// Returns false for any other format and leaves layout as it was.
bool DepthLayoutOf(uint32_t format, DepthLayout& layout) {
    switch (format) {
        case FormatD16: layout = {GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT, 16, 0}; return true;
        case FormatD24X8: layout = {GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, 24, 0}; return true;
        case FormatD32: layout = {GL_DEPTH_COMPONENT32, GL_DEPTH_ATTACHMENT, 32, 0}; return true;
        case FormatD24S8: layout = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, 24, 8}; return true;
        default: return false;
    }
}

// bgra: the pixels' bytes are B, G, R, A and are stored as they come (the
// driver's own RGBA order, no conversion); sampling swaps red and blue back.
struct TextureLayout {
    // opaque makes sampled alpha read as 1 whatever the bytes hold; alphaOnly means the single
    // stored channel is alpha. GlTexture::Create turns the three flags into a swizzle.
    GLenum internal = 0, format = 0, type = 0;
    bool opaque = false, alphaOnly = false, bgra = false;
};

// Decides which formats can be textures: CreateTexture and CheckDeviceFormat both ask here, so
// they cannot disagree on a format.
bool LayoutOf(uint32_t format, TextureLayout& layout) {
    switch (format) {
        case FormatA8R8G8B8: layout = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false, false, true}; return true;
        case FormatX8R8G8B8: layout = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true, false, true}; return true;
        // Three-byte pixels take the usual path, where the driver puts B, G, R in order itself, so
        // bgra stays false.
        case FormatR8G8B8: layout = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, true}; return true;
        case FormatR5G6B5: layout = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true}; return true;
        // The reversed packed type counts from the lowest bit: with GL_BGRA blue is in bits 0 to 4
        // and alpha in bit 15, which is how the format lays out its 16 bits.
        case FormatA1R5G5B5: layout = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
        case FormatX1R5G5B5: layout = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true}; return true;
        case FormatA4R4G4B4: layout = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}; return true;
        case FormatX4R4G4B4: layout = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true}; return true;
        // The core profile has no alpha-only texture format, so the value is kept in red and moved
        // by the swizzle.
        case FormatA8: layout = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, true}; return true;
        default: return false;
    }
}

// A texture whose pixels stay in memory in the base class, with an OpenGL copy beside them. Init
// of the base comes first, then Create; after that Uploaded refreshes single levels and Drawable
// gives the name for a bind.
class GlTexture : public MemoryTexture {
public:
    GlTexture(std::shared_ptr<GlCore> core, const TextureLayout& layout) : core_(std::move(core)), layout_(layout) {}
    ~GlTexture() override {
        // The name may be deleted only while the context exists, which the device pointer tells.
        if (core_->device && id_) glDeleteTextures(1, &id_);
    }

    // The storage of each level is made by its first upload, so that a
    // picture's pixels go to the driver once.
    void Create() {
        glGenTextures(1, &id_);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // Without this limit OpenGL expects a chain down to 1 x 1 and treats a shorter one as
        // incomplete. LevelCount must already be known here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(LevelCount() - 1));
        GLint swizzle[] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        // Blue was stored in the red channel and red in the blue one, so sampling reads them
        // crosswise.
        if (layout_.bgra) std::swap(swizzle[0], swizzle[2]);
        if (layout_.opaque) swizzle[3] = GL_ONE;
        // Colour reads as black and alpha comes from the one stored channel; this replaces
        // whatever the flags above set.
        if (layout_.alphaOnly) {
            swizzle[0] = swizzle[1] = swizzle[2] = GL_ZERO;
            swizzle[3] = GL_RED;
        }
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        stored_.assign(LevelCount(), false);
        allStored_ = false;
    }

    // The name to draw with; a level never unlocked holds zeros, as the
    // texture was made with.
    GLuint Drawable() {
        // The common case at every bind: nothing is left to fill.
        if (allStored_) return id_;
        for (uint32_t level = 0; level < LevelCount(); ++level) {
            if (stored_[level]) continue;
            glBindTexture(GL_TEXTURE_2D, id_);
            // A level without storage makes the whole texture incomplete for mipmapped sampling,
            // so the gaps are filled before the first draw.
            const std::vector<uint8_t> zeros(Pixels(level).size(), 0);
            Store(level, zeros.data());
        }
        allStored_ = true;
        return id_;
    }

protected:
    void Uploaded(uint32_t level) override {
        if (!core_->device) return;
        // Batched draws have not reached OpenGL yet and must still sample the old pixels.
        FlushDevice(*core_);
        // The flush may bind other textures, so this bind has to come after it.
        glBindTexture(GL_TEXTURE_2D, id_);
        Store(level, Pixels(level).data());
    }

private:
    // Into the bound texture: a level's first store makes its storage.
    void Store(uint32_t level, const uint8_t* pixels) {
        // Rows lie packed without padding: a row of 3 three-byte pixels is 9 bytes, where the
        // default alignment of 4 would read 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const auto width = static_cast<GLsizei>(Width(level)), height = static_cast<GLsizei>(Height(level));
        // Once storage exists only the pixels are replaced, which spares the driver a new
        // allocation.
        if (stored_[level])
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, width, height, layout_.format,
                            layout_.type, pixels);
        else
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(layout_.internal), width,
                         height, 0, layout_.format, layout_.type, pixels);
        stored_[level] = true;
    }

    std::shared_ptr<GlCore> core_;
    TextureLayout layout_;
    GLuint id_ = 0;
    std::vector<bool> stored_;
    bool allStored_ = false;  // every level has its storage: nothing to check at a bind
};

// A colour or depth renderbuffer: the device's back buffer and depth buffer
// (the device owns their storage, and a reset leaves the old surfaces
// empty) or a render target, which owns its own.
class GlSurface : public MemorySurface {
public:
    // owned tells who deletes the renderbuffer: true for CreateRenderTarget's surfaces, false for
    // the back and depth buffers, which ReleaseTarget deletes.
    GlSurface(std::shared_ptr<GlCore> core, uint32_t width, uint32_t height, uint32_t format, bool lockable,
              GLuint renderbuffer, bool owned)
        : MemorySurface(width, height, format, lockable), core_(std::move(core)), renderbuffer_(renderbuffer),
          owned_(owned) {}
    ~GlSurface() override {
        if (owned_ && core_->device && renderbuffer_) glDeleteRenderbuffers(1, &renderbuffer_);
    }

    // Identifies the device the surface belongs to; AttachTarget compares it with its own core.
    const GlCore* Core() const { return core_.get(); }
    GLuint Renderbuffer() const { return renderbuffer_; }
    // Called before the device deletes the renderbuffer. From then on Fetch fails and AttachTarget
    // refuses the surface, so a holder cannot reach a name that OpenGL may hand out again.
    void Detach() { renderbuffer_ = 0; }

protected:
    bool Fetch(std::vector<uint8_t>& pixels) override {
        // Only A8R8G8B8 keeps the alpha that was drawn; other formats read back with alpha 0xFF.
        return renderbuffer_ &&
               ReadRenderbuffer(*core_, renderbuffer_, Width(), Height(), GetFormat() != FormatA8R8G8B8, pixels);
    }

private:
    std::shared_ptr<GlCore> core_;
    GLuint renderbuffer_;
    bool owned_;
};

class GlVertexBuffer : public MemoryVertexBuffer {
public:
    GlVertexBuffer(std::shared_ptr<GlCore> core, uint32_t length, uint32_t fvf)
        : MemoryVertexBuffer(length, fvf), core_(std::move(core)) {
        glGenBuffers(1, &id_);
        // Gives the new buffer its storage and first contents at once, so that it can be drawn
        // from before anyone writes to it.
        Uploaded();
    }
    ~GlVertexBuffer() override {
        if (core_->device) glDeleteBuffers(1, &id_);
    }
    GLuint Id() const { return id_; }

protected:
    void Uploaded() override {
        if (!core_->device) return;
        // Flushes before the bind, since the flush binds its own stream buffer to the same target.
        FlushDevice(*core_);
        glBindBuffer(GL_ARRAY_BUFFER, id_);
        // Replaces the whole store, whatever part changed.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Bytes().size()), Bytes().data(), GL_STATIC_DRAW);
    }

private:
    std::shared_ptr<GlCore> core_;
    GLuint id_ = 0;
};

// Works like GlVertexBuffer, but its bytes in memory are also read at each draw, where
// DrawIndexedPrimitive checks the indices.
class GlIndexBuffer : public MemoryIndexBuffer {
public:
    GlIndexBuffer(std::shared_ptr<GlCore> core, uint32_t length, uint32_t format)
        : MemoryIndexBuffer(length, format), core_(std::move(core)) {
        glGenBuffers(1, &id_);
        Uploaded();
    }
    ~GlIndexBuffer() override {
        if (core_->device) glDeleteBuffers(1, &id_);
    }
    GLuint Id() const { return id_; }

protected:
    void Uploaded() override {
        if (!core_->device) return;
        // The batch goes out first, as with vertex buffers, so that uploads and draws keep the
        // caller's order.
        FlushDevice(*core_);
        // Bound through the device's vertex array only while drawing; upload through the copy target.
        glBindBuffer(GL_COPY_WRITE_BUFFER, id_);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(Bytes().size()), Bytes().data(), GL_STATIC_DRAW);
    }

private:
    std::shared_ptr<GlCore> core_;
    GLuint id_ = 0;
};

// The declaration is kept with the shader because SetAttributes and LayoutStride need it at every
// draw; the OpenGL object knows nothing of offsets and stride.
struct VertexShaderObject {
    GLuint shader = 0;
    VertexDeclaration declaration;
};

// A linked pair of stages. Uniform values belong to the program object, so each one remembers in
// version the state it was last filled from; 0 means not yet filled.
struct Program {
    GLuint id = 0;
    uint64_t version = 0;
    std::unordered_map<std::string, GLint> locations;

    // Asks the driver once for each name. A uniform the linker removed gives -1, which is cached
    // too, and OpenGL ignores values set at -1.
    GLint Loc(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint location = glGetUniformLocation(id, name.c_str());
        locations.emplace(name, location);
        return location;
    }
};

// Values outside the list compare as always, so a test with an unknown function lets everything
// pass.
GLenum CompareOf(uint32_t value) {
    switch (value) {
        case CmpNever: return GL_NEVER;
        case CmpLess: return GL_LESS;
        case CmpEqual: return GL_EQUAL;
        case CmpLessEqual: return GL_LEQUAL;
        case CmpGreater: return GL_GREATER;
        case CmpNotEqual: return GL_NOTEQUAL;
        case CmpGreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// Unlisted factors fall back to one, which also serves BlendOne.
GLenum BlendOf(uint32_t value) {
    switch (value) {
        case BlendZero: return GL_ZERO;
        case BlendSrcColor: return GL_SRC_COLOR;
        case BlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendSrcAlpha: return GL_SRC_ALPHA;
        case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendDestAlpha: return GL_DST_ALPHA;
        case BlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendDestColor: return GL_DST_COLOR;
        case BlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

GLenum StencilOpOf(uint32_t value) {
    switch (value) {
        case StencilZero: return GL_ZERO;
        case StencilReplace: return GL_REPLACE;
        // The saturating kinds stop at the ends, the plain ones wrap: 255 plus one stays 255 with
        // GL_INCR and becomes 0 with GL_INCR_WRAP.
        case StencilIncrSat: return GL_INCR;
        case StencilDecrSat: return GL_DECR;
        case StencilInvert: return GL_INVERT;
        case StencilIncr: return GL_INCR_WRAP;
        case StencilDecr: return GL_DECR_WRAP;
        default: return GL_KEEP;
    }
}

// Add serves as the default for unlisted values.
GLenum BlendEquationOf(uint32_t value) {
    switch (value) {
        case BlendOpSubtract: return GL_FUNC_SUBTRACT;
        case BlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOpMin: return GL_MIN;
        case BlendOpMax: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

// Unlisted modes repeat the texture.
GLenum AddressOf(uint32_t value) {
    switch (value) {
        case AddressMirror: return GL_MIRRORED_REPEAT;
        case AddressClamp: return GL_CLAMP_TO_EDGE;
        case AddressBorder: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

// Packed ARGB to floats in the order r, g, b, a: 0x80FF0000 gives 1, 0, 0 and 128 / 255 = 0.502.
std::array<float, 4> ColourOf(uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// The inverse of the upper 3 x 3 of a row-major matrix, row-major; the
// identity when it has none.
std::array<float, 9> Inverse3(const Matrix& m) {
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2), g = m(2, 0),
                h = m(2, 1), i = m(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A determinant of 0 has no reciprocal, and overflow or NaN would spoil every lit vertex; the
    // identity leaves normals as they are.
    if (det == 0 || !std::isfinite(det)) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float s = 1 / det;
    // The cofactors, transposed and divided by the determinant.
    return {(e * i - f * h) * s, (c * h - b * i) * s, (b * f - c * e) * s,
            (f * g - d * i) * s, (a * i - c * g) * s, (c * d - a * f) * s,
            (d * h - e * g) * s, (b * g - a * h) * s, (a * e - b * d) * s};
}

// Mesa's shader compiler keeps a few allocations of its own past the
// context's end; they are its, not ours, so the leak checker ignores them.
struct CompilerAllocations {
#ifdef TK_LEAK_CHECKS
    __lsan::ScopedDisabler disabler;
#endif
};

// Returns the shader, which the caller then owns, or 0 with the driver's message in log. log is
// left alone on success.
GLuint Compile(GLenum kind, const std::string& source, std::string& log) {
    [[maybe_unused]] CompilerAllocations ignored;
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[4096];
        GLsizei length = 0;
        glGetShaderInfoLog(shader, sizeof buffer, &length, buffer);
        // length does not count the closing zero, and a message longer than the buffer arrives cut
        // off.
        log.assign(buffer, static_cast<size_t>(length));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Adds OpenGL drawing to the state that StateDevice keeps. Batched draws read that state only when
// they are flushed, so whatever changes state, resources or framebuffers must flush first. Code
// that touches OpenGL state tracked by FixedState must set appliedVersion_ to 0, so that the next
// draw sets it again.
class GlDevice : public StateDevice {
public:
    GlDevice(std::shared_ptr<GlPlatform> platform, const AdapterInfo& adapter)
        : platform_(std::move(platform)), adapter_(adapter), core_(std::make_shared<GlCore>()) {}

    ~GlDevice() override {
        // Comes first: resources released below, or held by the caller for longer, then leave
        // their names alone. Those names end with the context, which is why that is destroyed
        // last.
        core_->device = nullptr;
        textures_.fill(nullptr);
        stream_.reset();
        indices_.reset();
        platform_->DestroyContext();
    }

    // The context has to exist before any other OpenGL call. Any failure returns early;
    // CreateDevice then drops the object, and the destructor cleans up.
    HResult Init(WindowHandle focusWindow, PresentParameters& parameters) {
        std::string error;
        if (!platform_->CreateContext(focusWindow, error)) return ErrNotAvailable;
        // Only now may resources delete and upload.
        core_->device = this;
        focusWindow_ = focusWindow;
        std::string log;
        // Compiled once and linked into each program that lacks a shader of its own for that
        // stage.
        fixedVertex_ = Compile(GL_VERTEX_SHADER, glsl::FixedVertexShader(), log);
        fixedFragment_ = Compile(GL_FRAGMENT_SHADER, glsl::FixedFragmentShader(), log);
        if (!fixedVertex_ || !fixedFragment_) return ErrNotAvailable;
        // The core profile draws nothing without a bound vertex array; this single one serves
        // every draw.
        glGenVertexArrays(1, &vertexArray_);
        glBindVertexArray(vertexArray_);
        glGenBuffers(1, &streamVertices_);
        glGenBuffers(1, &streamIndices_);
        glGenFramebuffers(1, &targetFramebuffer_);
        glGenFramebuffers(1, &readFramebuffer_);
        glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
        // One white pixel for stages without a texture, so that multiplying by the sample changes
        // nothing.
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        const uint32_t white = 0xFFFFFFFFu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
        // Flat shading takes its colour from a primitive's first vertex, while OpenGL's default is
        // the last. AppendIndices orders its triangles to suit this.
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        return Configure(parameters);
    }

    // A minimised full-screen device becomes lost and stays so. Once the window is back the answer
    // changes to ErrDeviceNotReset, until a Reset succeeds. A windowed device is not lost this
    // way.
    HResult TestCooperativeLevel() override {
        if (!parameters_.windowed && platform_->Minimised(parameters_.deviceWindow)) {
            lost_ = true;
            return ErrDeviceLost;
        }
        return lost_ ? ErrDeviceNotReset : Ok;
    }

    HResult Reset(PresentParameters& parameters) override {
        // The test uses the parameters in force, not the new ones: the current window must be back
        // first.
        if (!parameters_.windowed && platform_->Minimised(parameters_.deviceWindow)) return ErrDeviceLost;
        // The batch belongs to the old target, which Configure deletes.
        FlushBatch();
        const HResult result = Configure(parameters);
        if (result == Ok) lost_ = false;
        return result;
    }

    PresentParameters GetPresentParameters() const override { return parameters_; }

    HResult Present(WindowHandle overrideWindow) override {
        // Both the lost and the not-yet-reset state are reported as lost here; only
        // TestCooperativeLevel tells them apart.
        if (TestCooperativeLevel() != Ok) return ErrDeviceLost;
        FlushBatch();
        // The back buffer is shown even while drawing goes to another render target.
        platform_->PresentFramebuffer(overrideWindow ? overrideWindow : parameters_.deviceWindow, framebuffer_,
                                      parameters_.backBufferWidth, parameters_.backBufferHeight, OpaqueTarget());
        // The platform may have left another framebuffer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return Ok;
    }

    // Reads the back buffer, not the render target in force, in the same pixel order as
    // presenting: 0xAARRGGBB, top row first.
    HResult ReadBackBuffer(Image& image) override {
        FlushBatch();
        image.width = parameters_.backBufferWidth;
        image.height = parameters_.backBufferHeight;
        image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, image.pixels.data());
        if (OpaqueTarget())
            for (uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;
        return Ok;
    }

    HResult Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override {
        // Clearing a depth or stencil buffer that the current target lacks is an error, as is an
        // unknown flag; nothing has been drawn or changed by then.
        if (((flags & ClearZBuffer) && !depthBits_) || ((flags & ClearStencil) && !stencilBits_) ||
            (flags & ~(ClearTarget | ClearZBuffer | ClearStencil)))
            return ErrInvalidCall;
        FlushBatch();
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
        // glClear ignores the viewport but respects the scissor rectangle, so that limits the
        // clear to the viewport.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
                  static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
        GLbitfield mask = 0;
        if (flags & ClearTarget) {
            const auto c = ColourOf(color);
            // glClear also respects the write masks, and the last draw may have left them closed.
            // The depth and stencil branches open theirs for the same reason.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(c[0], c[1], c[2], c[3]);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & ClearZBuffer) {
            glDepthMask(GL_TRUE);
            glClearDepth(std::clamp(z, 0.0f, 1.0f));
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & ClearStencil) {
            glStencilMask(0xFF);
            glClearStencil(static_cast<GLint>(stencil & 0xFF));
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        glClear(mask);
        // The test is on only within this method. CreateRenderTarget and Configure rely on that to
        // clear whole surfaces.
        glDisable(GL_SCISSOR_TEST);
        // The masks no longer match the render states.
        appliedVersion_ = 0;
        return Ok;
    }

    HResult CreateVertexShader(std::span<const uint32_t> declaration, std::span<const uint32_t> function,
                               uint32_t& handle, uint32_t) override {
        VertexShaderObject object;
        ShaderProgram program;
        std::string error;
        // A pixel program is refused here, as a vertex program is in CreatePixelShader.
        if (!ParseDeclaration(declaration, object.declaration) || !DecodeShader(function, program, error) ||
            program.pixel)
            return ErrInvalidCall;
        object.shader = Compile(GL_VERTEX_SHADER, glsl::TranslateVertexShader(program), error);
        if (!object.shader) return ErrInvalidCall;
        // The bit sets shader handles apart from the vertex format codes that vertexShader_ may
        // hold instead.
        handle = ShaderHandleBit | nextHandle_++;
        vertexShaders_[handle] = object;
        return Ok;
    }

    HResult CreatePixelShader(std::span<const uint32_t> function, uint32_t& handle) override {
        ShaderProgram program;
        std::string error;
        if (!DecodeShader(function, program, error) || !program.pixel) return ErrInvalidCall;
        const GLuint shader = Compile(GL_FRAGMENT_SHADER, glsl::TranslatePixelShader(program), error);
        if (!shader) return ErrInvalidCall;
        // Draws from the same counter as vertex shaders but carries no bit. Counting starts at 1,
        // since 0 selects the fixed fragment stage.
        handle = nextHandle_++;
        pixelShaders_[handle] = shader;
        return Ok;
    }

    HResult DeleteVertexShader(uint32_t handle) override {
        auto it = vertexShaders_.find(handle);
        if (it == vertexShaders_.end()) return ErrInvalidCall;
        // A shader in use may still have a batch waiting for it, so that is drawn before the
        // handle is cleared.
        if (vertexShader_ == handle) {
            BeforeChange();
            vertexShader_ = 0;
        }
        // Programs linked with the shader go first: OpenGL keeps a deleted shader alive for as
        // long as a program holds it.
        DropPrograms(handle, true);
        glDeleteShader(it->second.shader);
        vertexShaders_.erase(it);
        return Ok;
    }

    HResult DeletePixelShader(uint32_t handle) override {
        auto it = pixelShaders_.find(handle);
        if (it == pixelShaders_.end()) return ErrInvalidCall;
        // After this the fixed fragment stage is in force, and the batch drawn with the old shader
        // is already out.
        if (pixelShader_ == handle) {
            BeforeChange();
            pixelShader_ = 0;
        }
        DropPrograms(handle, false);
        glDeleteShader(it->second);
        pixelShaders_.erase(it);
        return Ok;
    }

    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                          uint32_t, std::shared_ptr<Texture>& texture) override {
        TextureLayout layout;
        // Textures cannot be drawn into; such surfaces come from CreateRenderTarget.
        if ((usage & (UsageRenderTarget | UsageDepthStencil)) || !LayoutOf(format, layout)) return ErrInvalidCall;
        auto made = std::make_shared<GlTexture>(core_, layout);
        if (!made->Init(width, height, levels, format)) return ErrInvalidCall;
        FlushBatch();
        made->Create();
        texture = std::move(made);
        return Ok;
    }

    // Makes a surface that owns its renderbuffer and clears it by way of the read framebuffer, so
    // the attachments of the current target stay untouched.
    HResult CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, bool lockable,
                               std::shared_ptr<Surface>& surface) override {
        if (!IsRenderTargetFormat(format) || width == 0 || height == 0 || width > MaxTextureSide ||
            height > MaxTextureSide)
            return ErrInvalidCall;
        FlushBatch();
        GLuint renderbuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        // Storage is RGBA8 for whichever accepted format; the format asked for only decides how
        // alpha reads back.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        auto made = std::make_shared<GlSurface>(core_, width, height, format, lockable, renderbuffer, true);
        // Zeros at first, as a new texture is.
        glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // A renderbuffer still attached here would live on after its surface deletes it.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
        // The colour mask was opened for the clear and must be set again from the render states.
        appliedVersion_ = 0;
        surface = std::move(made);
        return Ok;
    }

    // pixels must already have room for width * height * 4 bytes, since the size is not checked
    // here.
    bool ReadRenderbuffer(GLuint renderbuffer, uint32_t width, uint32_t height, bool opaque,
                          std::vector<uint8_t>& pixels) {
        // The surface may be the current target with draws still waiting.
        FlushBatch();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
        glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        // Detached again so that the framebuffer does not keep the renderbuffer alive.
        glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
        // The bytes run B, G, R, A, so each fourth one, starting at 3, is alpha.
        if (opaque)
            for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
        return true;
    }

    HResult CreateVertexBuffer(uint32_t length, uint32_t, uint32_t fvf, uint32_t,
                               std::shared_ptr<VertexBuffer>& buffer) override {
        // An empty buffer or one above the limit is refused before anything is allocated.
        if (length == 0 || length > MaxBufferLength) return ErrInvalidCall;
        FlushBatch();
        buffer = std::make_shared<GlVertexBuffer>(core_, length, fvf);
        return Ok;
    }

    HResult CreateIndexBuffer(uint32_t length, uint32_t, uint32_t format, uint32_t,
                              std::shared_ptr<IndexBuffer>& buffer) override {
        // The two index formats are the only ones the draw calls can read.
        if (length == 0 || length > MaxBufferLength || (format != FormatIndex16 && format != FormatIndex32))
            return ErrInvalidCall;
        FlushBatch();
        buffer = std::make_shared<GlIndexBuffer>(core_, length, format);
        return Ok;
    }

    // Copies the caller's vertices into the batch, so their memory may be reused once this
    // returns. Nothing reaches OpenGL before the next flush.
    HResult DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override {
        if (HResult r = CheckDraw(type, primitiveCount); r != Ok) return r;
        // A stride larger than the layout is allowed and the extra bytes are skipped; a smaller
        // one would read into the next vertex.
        if (!vertices || stride < LayoutStride()) return ErrInvalidCall;
        const uint32_t count = VertexCountOf(type, primitiveCount);
        // Must come before the copy: it may flush the batch, and base counts the vertices held
        // just before the new ones.
        const uint32_t base = Begin(type, stride, count);
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        batchVertices_.insert(batchVertices_.end(), bytes, bytes + static_cast<size_t>(count) * stride);
        AppendIndices(type, primitiveCount, [base](uint32_t i) { return base + i; });
        return Ok;
    }

    HResult DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                   const void* indices, uint32_t indexFormat, const void* vertices,
                                   uint32_t stride) override {
        if (HResult r = CheckDraw(type, primitiveCount); r != Ok) return r;
        if (!vertices || !indices || stride < LayoutStride() || vertexCount == 0 ||
            (indexFormat != FormatIndex16 && indexFormat != FormatIndex32))
            return ErrInvalidCall;
        const uint32_t count = VertexCountOf(type, primitiveCount);
        // The indices are read and checked in full before Begin, so a refused call leaves the
        // batch as it was.
        std::vector<uint32_t> read(count);
        for (uint32_t i = 0; i < count; ++i) {
            read[i] = indexFormat == FormatIndex16 ? static_cast<const uint16_t*>(indices)[i]
                                                   : static_cast<const uint32_t*>(indices)[i];
            // With minIndex 10 and vertexCount 4 the indices 10 to 13 pass. The first test keeps
            // the subtraction in the second from wrapping round.
            if (read[i] < minIndex || read[i] - minIndex >= vertexCount) return ErrInvalidCall;
        }
        const uint32_t base = Begin(type, stride, vertexCount);
        // Only the named range is copied, starting at vertex minIndex.
        const auto* bytes = static_cast<const uint8_t*>(vertices) + static_cast<size_t>(minIndex) * stride;
        batchVertices_.insert(batchVertices_.end(), bytes, bytes + static_cast<size_t>(vertexCount) * stride);
        // Moves the index to the copied range: base 20, index 12 and minIndex 10 give 22.
        AppendIndices(type, primitiveCount, [&](uint32_t i) { return base + read[i] - minIndex; });
        return Ok;
    }

    HResult DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override {
        if (HResult r = CheckDraw(type, primitiveCount); r != Ok) return r;
        auto* buffer = dynamic_cast<GlVertexBuffer*>(stream_.get());
        if (!buffer || streamStride_ < LayoutStride()) return ErrInvalidCall;
        // 64 bits, so that the range check below cannot overflow and let a huge startVertex
        // through.
        const uint64_t count = VertexCountOf(type, primitiveCount);
        if ((startVertex + count) * streamStride_ > buffer->Length()) return ErrInvalidCall;
        // Earlier batched draws must reach the framebuffer before this one.
        FlushBatch();
        // A lost device accepts draws and discards them; the caller learns of the loss from
        // Present or TestCooperativeLevel.
        if (lost_) return Ok;
        ApplyPipeline();
        // The attribute pointers take the buffer bound at the moment they are set, so the bind
        // comes before SetAttributes.
        glBindBuffer(GL_ARRAY_BUFFER, buffer->Id());
        SetAttributes(streamStride_);
        glDrawArrays(ModeOf(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
        return Ok;
    }

    HResult DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                 uint32_t primitiveCount) override {
        (void)minIndex;
        (void)vertexCount;
        if (HResult r = CheckDraw(type, primitiveCount); r != Ok) return r;
        auto* buffer = dynamic_cast<GlVertexBuffer*>(stream_.get());
        auto* index = dynamic_cast<GlIndexBuffer*>(indices_.get());
        if (!buffer || !index || streamStride_ < LayoutStride()) return ErrInvalidCall;
        const uint64_t count = VertexCountOf(type, primitiveCount);
        const uint32_t size = index->IndexFormat() == FormatIndex16 ? 2 : 4;
        // count is 64 bits wide, which keeps the sum and product from wrapping.
        if ((startIndex + count) * size > index->Length()) return ErrInvalidCall;
        // Every index must name a vertex of the stream.
        const uint64_t vertices = buffer->Length() / streamStride_;
        // Reads the copy in memory, not the OpenGL buffer, so nothing has to come back from the
        // driver.
        const uint8_t* bytes = index->Bytes().data() + static_cast<size_t>(startIndex) * size;
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t value = 0;
            if (size == 2) {
                uint16_t v16 = 0;
                // Copied bytewise, so the read needs no aligned address.
                std::memcpy(&v16, bytes + i * 2, 2);
                value = v16;
            } else {
                std::memcpy(&value, bytes + i * 4, 4);
            }
            // Checks the index after the base is added, in 64 bits so that a large base cannot
            // wrap back into range.
            if (static_cast<uint64_t>(value) + baseVertexIndex_ >= vertices) return ErrInvalidCall;
        }
        FlushBatch();
        if (lost_) return Ok;
        ApplyPipeline();
        glBindBuffer(GL_ARRAY_BUFFER, buffer->Id());
        // This binding is stored in the vertex array, so ApplyPipeline must have bound that
        // already.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index->Id());
        SetAttributes(streamStride_);
        // OpenGL takes the start as a byte offset: startIndex 6 with 16-bit indices is 12. The
        // base vertex is added to each index by the driver.
        glDrawElementsBaseVertex(ModeOf(type), static_cast<GLsizei>(count),
                                 size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * size),
                                 static_cast<GLint>(baseVertexIndex_));
        return Ok;
    }

    // Draws what the UP calls have collected, with the state as it is now. An empty batch costs
    // one test, so callers need not check. Nothing called from here flushes again, since textures
    // fill their missing levels without it.
    void FlushBatch() {
        if (batchIndices_.empty()) return;
        if (!lost_) {
            ApplyPipeline();
            glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
            // New storage at each flush lets the driver keep the old data for draws still in
            // progress.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices_.size()), batchVertices_.data(),
                         GL_STREAM_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices_.size() * 4),
                         batchIndices_.data(), GL_STREAM_DRAW);
            SetAttributes(batchStride_);
            // The indices come from the bound element buffer, so the pointer is an offset of 0.
            glDrawElements(batchMode_, static_cast<GLsizei>(batchIndices_.size()), GL_UNSIGNED_INT, nullptr);
        }
        // Also done on a lost device, whose draws are dropped. Both vectors empty together, which
        // Begin depends on, and they keep their memory for the next batch.
        batchVertices_.clear();
        batchIndices_.clear();
    }

protected:
    // Batched draws have recorded no state of their own, so they must go out while the old state
    // still holds.
    void BeforeChange() override { FlushBatch(); }
    bool IsVertexShader(uint32_t handle) const override { return vertexShaders_.count(handle) > 0; }
    bool IsPixelShader(uint32_t handle) const override { return pixelShaders_.count(handle) > 0; }

    HResult AttachTarget(Surface& target, Surface* depthStencil) override {
        auto* colour = dynamic_cast<GlSurface*>(&target);
        auto* depth = dynamic_cast<GlSurface*>(depthStencil);
        auto ours = [&](const GlSurface* s, bool isDepth) {
            // A surface counts only if it shares this device's core, has not been detached by a
            // reset and is of the kind asked for.
            return s && s->Core() == core_.get() && s->Renderbuffer() && s->IsDepth() == isDepth;
        };
        // A depth surface that is no GlSurface turns null in the cast, so the argument itself is
        // tested to tell this from no depth buffer at all.
        if (!ours(colour, false) || (depthStencil && !ours(depth, true))) return ErrInvalidCall;
        if (!Attach(colour, depth)) {
            // Back to the surfaces in force, which were whole.
            Attach(dynamic_cast<GlSurface*>(target_.get()), dynamic_cast<GlSurface*>(depthStencil_.get()));
            return ErrInvalidCall;
        }
        return Ok;
    }

private:
    // Formats other than A8R8G8B8 have no alpha, but the RGBA8 storage does, so whoever reads the
    // back buffer must force it to 1.
    bool OpaqueTarget() const { return parameters_.backBufferFormat != FormatA8R8G8B8; }

    // Draws into the surfaces: the back buffer's own framebuffer when they
    // are its colour and depth, else the target framebuffer with them
    // attached (a larger depth buffer is fine: drawing keeps to the
    // target's area). False when the driver refuses the pair.
    bool Attach(GlSurface* colour, GlSurface* depth) {
        DepthLayout layout;
        // Without a depth surface the layout keeps its zero bits, which turns the depth and
        // stencil tests off in FixedState and makes Clear refuse them.
        if (depth) DepthLayoutOf(depth->GetFormat(), layout);
        // Also true when both depth pointers are null, for a device made without a depth buffer.
        if (colour == backBuffer_.get() && depth == depthSurface_.get()) {
            // A deleted renderbuffer lives on while a framebuffer holds it: let the target's go.
            glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            drawFramebuffer_ = framebuffer_;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      colour ? colour->Renderbuffer() : 0);
            // This point covers depth and stencil at once. Without the detach, a stencil from an
            // earlier D24S8 surface would stay when the new one has depth only.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, layout.attachment, GL_RENDERBUFFER, depth->Renderbuffer());
            const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
            // drawFramebuffer_ and the bit counts have not changed yet, so the device's own record
            // still describes the old target.
            if (!complete) return false;
            drawFramebuffer_ = targetFramebuffer_;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
        depthBits_ = layout.depthBits;
        stencilBits_ = layout.stencilBits;
        // Whether the depth and stencil tests may run depends on the new bit counts, so the fixed
        // state must be set anew.
        appliedVersion_ = 0;
        return true;
    }
    // The handle bit is tested first, since the number in a shader handle may share bits with the
    // format flags.
    bool Pretransformed() const { return !(vertexShader_ & ShaderHandleBit) && (vertexShader_ & FvfXyzRhw); }

    // The fewest bytes a vertex may take under the current shader or vertex format; draws with a
    // smaller stride are refused.
    uint32_t LayoutStride() const {
        if (vertexShader_ & ShaderHandleBit) return vertexShaders_.at(vertexShader_).declaration.stride;
        return FvfStride(vertexShader_);
    }

    // Checks the parameters on a copy, then replaces the back buffer and resets the states. A
    // request refused by the checks leaves the old target and the caller's parameters alone.
    // Serves both Init and Reset.
    HResult Configure(PresentParameters& parameters) {
        PresentParameters p = parameters;
        if (p.windowed) {
            const WindowHandle window = p.deviceWindow ? p.deviceWindow : focusWindow_;
            uint32_t width = 0, height = 0;
            // The window is asked only when a dimension is missing, and each is filled in on its
            // own: 0 x 480 in a 640 x 400 window becomes 640 x 480.
            if ((p.backBufferWidth == 0 || p.backBufferHeight == 0) && !platform_->ClientSize(window, width, height))
                return ErrInvalidCall;
            if (p.backBufferWidth == 0) p.backBufferWidth = width;
            if (p.backBufferHeight == 0) p.backBufferHeight = height;
            if (p.backBufferFormat == FormatUnknown) p.backBufferFormat = adapter_.desktop.format;
            // A window shares the desktop, so its format must be the desktop's; an unknown format
            // has just taken that value.
            if (p.backBufferFormat != adapter_.desktop.format) return ErrInvalidCall;
        } else {
            // Full screen needs an exact match with one of the adapter's modes; a refresh rate of
            // 0 accepts any.
            const bool offered = std::any_of(adapter_.modes.begin(), adapter_.modes.end(), [&](const DisplayMode& m) {
                return m.width == p.backBufferWidth && m.height == p.backBufferHeight &&
                       m.format == p.backBufferFormat &&
                       (p.fullScreenRefreshRate == 0 || m.refreshRate == p.fullScreenRefreshRate);
            });
            if (!offered) return ErrInvalidCall;
        }
        // Also catches a window whose client area is empty.
        if (p.backBufferWidth == 0 || p.backBufferHeight == 0 || p.backBufferWidth > MaxTextureSide ||
            p.backBufferHeight > MaxTextureSide)
            return ErrInvalidCall;
        if (p.backBufferCount == 0) p.backBufferCount = 1;
        if (p.backBufferCount > 3) return ErrInvalidCall;
        DepthLayout depthLayout;
        if (p.enableAutoDepthStencil && !DepthLayoutOf(p.autoDepthStencilFormat, depthLayout)) return ErrInvalidCall;
        const GLenum depthFormat = depthLayout.internal;
        const int depthBits = depthLayout.depthBits, stencilBits = depthLayout.stencilBits;
        // From here on the old surfaces are gone, so the checks that can refuse stand above this
        // call.
        ReleaseTarget();
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        // The back buffer is RGBA8 for each format, so 16-bit formats are drawn with more
        // precision than they name.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(p.backBufferWidth),
                              static_cast<GLsizei>(p.backBufferHeight));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        if (depthFormat) {
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, static_cast<GLsizei>(p.backBufferWidth),
                                  static_cast<GLsizei>(p.backBufferHeight));
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthLayout.attachment, GL_RENDERBUFFER, depth_);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            ReleaseTarget();
            return ErrOutOfVideoMemory;
        }
        depthBits_ = depthBits;
        stencilBits_ = stencilBits;
        // Hands the filled-in size, format and buffer count back to the caller.
        parameters = p;
        parameters_ = p;
        // A reset draws into the device's own surfaces again.
        const bool lockable = (p.flags & PresentFlagLockableBackBuffer) != 0;
        // Not owned: ReleaseTarget deletes the renderbuffer, and a caller who keeps the surface
        // past a reset is left with a detached one.
        backBuffer_ = std::make_shared<GlSurface>(core_, p.backBufferWidth, p.backBufferHeight, p.backBufferFormat,
                                                  lockable, colour_, false);
        depthSurface_.reset();
        if (depthFormat)
            depthSurface_ = std::make_shared<GlSurface>(core_, p.backBufferWidth, p.backBufferHeight,
                                                        p.autoDepthStencilFormat, false, depth_, false);
        target_ = backBuffer_;
        depthStencil_ = depthSurface_;
        // ReleaseTarget gave up the old framebuffer, so the name drawn into must follow.
        drawFramebuffer_ = framebuffer_;
        ResetStates(depthBits > 0, p.backBufferWidth, p.backBufferHeight);
        // The reset states and the masks opened below both differ from what was last applied.
        appliedVersion_ = 0;
        // A new target starts cleared, as the platform's does.
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClearStencil(0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        // Only the buffers that exist are cleared. The new framebuffer is still bound from its
        // creation above.
        glClear(GL_COLOR_BUFFER_BIT | (depthBits ? GL_DEPTH_BUFFER_BIT : 0u) |
                (stencilBits ? GL_STENCIL_BUFFER_BIT : 0u));
        return Ok;
    }

    // Detaches the surfaces before their renderbuffers go. The names are set to 0 afterwards, so a
    // second call, as after a failed Configure, deletes nothing twice.
    void ReleaseTarget() {
        if (backBuffer_) backBuffer_->Detach();
        if (depthSurface_) depthSurface_->Detach();
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        framebuffer_ = colour_ = depth_ = 0;
    }

    // Used by draws from buffers, which keep strips and fans; batched draws take their mode from
    // Begin.
    static GLenum ModeOf(uint32_t type) {
        switch (type) {
            case PointList: return GL_POINTS;
            case LineList: return GL_LINES;
            case LineStrip: return GL_LINE_STRIP;
            case TriangleStrip: return GL_TRIANGLE_STRIP;
            case TriangleFan: return GL_TRIANGLE_FAN;
            default: return GL_TRIANGLES;
        }
    }

    // Starts or continues the batch; the first vertex index the new vertices get.
    uint32_t Begin(uint32_t type, uint32_t stride, uint32_t count) {
        // Strips and fans join the batch as plain lists, so only three modes remain and different
        // types can share one draw. The comparison relies on both line types being numbered up to
        // LineStrip.
        const GLenum mode = type == PointList ? GL_POINTS : type <= LineStrip ? GL_LINES : GL_TRIANGLES;
        // One draw call has one mode and one stride. The vertex limit keeps indices well within 32
        // bits.
        if (!batchIndices_.empty() &&
            (mode != batchMode_ || stride != batchStride_ || batchVertices_.size() / stride + count > 1u << 30))
            FlushBatch();
        batchMode_ = mode;
        batchStride_ = stride;
        // 96 bytes at a stride of 24 are 4 vertices, so the next gets index 4; after a flush it is
        // 0.
        return static_cast<uint32_t>(batchVertices_.size() / stride);
    }

    template <typename Index>
    void AppendIndices(uint32_t type, uint32_t primitiveCount, Index index) {
        // index turns a vertex number counted within this call into its place in the batch.
        auto push = [&](uint32_t a) { batchIndices_.push_back(index(a)); };
        switch (type) {
            case PointList:
            case LineList:
            case TriangleList:
                for (uint32_t i = 0, n = VertexCountOf(type, primitiveCount); i < n; ++i) push(i);
                break;
            case LineStrip:
                // Three lines from a strip become 0 1, 1 2, 2 3.
                for (uint32_t i = 0; i < primitiveCount; ++i) push(i), push(i + 1);
                break;
            case TriangleStrip:
                // Odd triangles turn round; each keeps its first vertex first, for flat shading.
                for (uint32_t i = 0; i < primitiveCount; ++i) {
                    // Two triangles from a strip become 0 1 2 and 1 3 2. Without the turn the
                    // second would face the other way and be culled.
                    if (i % 2 == 0) push(i), push(i + 1), push(i + 2);
                    else push(i), push(i + 2), push(i + 1);
                }
                break;
            case TriangleFan:
                // Two triangles from a fan become 1 2 0 and 2 3 0. The shared vertex goes last, so
                // flat shading takes the colour of vertex i + 1 and not one colour for the whole
                // fan.
                for (uint32_t i = 0; i < primitiveCount; ++i) push(i + 1), push(i + 2), push(0);
                break;
            default: break;
        }
    }

    // Describes the vertices of the buffer now bound to GL_ARRAY_BUFFER, by the shader's
    // declaration or by the vertex format code. The vertex array must be bound too.
    void SetAttributes(uint32_t stride) {
        // Arrays left on from an earlier layout would read from other buffers or past their end.
        for (GLuint location = 0; location < 16; ++location) glDisableVertexAttribArray(location);
        auto attribute = [&](GLuint location, GLint size, GLenum type, GLboolean normalised, uint32_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, type, normalised, static_cast<GLsizei>(stride),
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
        };
        if (vertexShader_ & ShaderHandleBit) {
            // Registers that the declaration does not name read 0, 0, 0, 1. The values are set
            // anew because they outlast a draw and the fixed layout uses others.
            for (GLuint location = 0; location < 16; ++location) glVertexAttrib4f(location, 0, 0, 0, 1);
            for (const DeclElement& e : vertexShaders_.at(vertexShader_).declaration.elements) {
                switch (e.type) {
                    case DeclFloat1: attribute(e.reg, 1, GL_FLOAT, GL_FALSE, e.offset); break;
                    case DeclFloat2: attribute(e.reg, 2, GL_FLOAT, GL_FALSE, e.offset); break;
                    case DeclFloat3: attribute(e.reg, 3, GL_FLOAT, GL_FALSE, e.offset); break;
                    case DeclFloat4: attribute(e.reg, 4, GL_FLOAT, GL_FALSE, e.offset); break;
                    // GL_BGRA as the size swaps red and blue while fetching, since a packed ARGB
                    // colour lies in memory as B, G, R, A. It requires normalised bytes.
                    case DeclColor: attribute(e.reg, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, e.offset); break;
                    // Not normalised: the shader sees 0 to 255, as it needs for indices.
                    case DeclUByte4: attribute(e.reg, 4, GL_UNSIGNED_BYTE, GL_FALSE, e.offset); break;
                    case DeclShort2: attribute(e.reg, 2, GL_SHORT, GL_FALSE, e.offset); break;
                    case DeclShort4: attribute(e.reg, 4, GL_SHORT, GL_FALSE, e.offset); break;
                    default: break;
                }
            }
            return;
        }
        const uint32_t fvf = vertexShader_;
        // Walks the vertex in its fixed order of position, normal, point size, diffuse, specular
        // and texture coordinates. Each present part moves the offset, so the order of these
        // blocks matters.
        uint32_t offset = 0;
        if (fvf & FvfXyzRhw) {
            attribute(glsl::LocationPosition, 4, GL_FLOAT, GL_FALSE, offset);
            offset += 16;
        } else {
            attribute(glsl::LocationPosition, 3, GL_FLOAT, GL_FALSE, offset);
            offset += 12;
        }
        if (fvf & FvfNormal) {
            attribute(glsl::LocationNormal, 3, GL_FLOAT, GL_FALSE, offset);
            offset += 12;
        } else {
            // A missing normal is zero, so it adds no directed light.
            glVertexAttrib4f(glsl::LocationNormal, 0, 0, 0, 0);
        }
        // The size is not passed on, but its 4 bytes must be stepped over.
        if (fvf & FvfPointSize) offset += 4;
        if (fvf & FvfDiffuse) {
            attribute(glsl::LocationDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset);
            offset += 4;
        } else {
            // White, so that a missing colour leaves a product unchanged; missing specular is zero
            // for the same reason in a sum.
            glVertexAttrib4f(glsl::LocationDiffuse, 1, 1, 1, 1);
        }
        if (fvf & FvfSpecular) {
            attribute(glsl::LocationSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset);
            offset += 4;
        } else {
            glVertexAttrib4f(glsl::LocationSpecular, 0, 0, 0, 0);
        }
        const uint32_t sets = (fvf & FvfTexCountMask) >> FvfTexCountShift;
        for (uint32_t set = 0; set < 2; ++set) {
            // Each set is two floats: with 12 bytes of position and 4 of diffuse, set 1 starts at
            // 16 + 8 = 24.
            if (set < sets) attribute(glsl::LocationTex0 + set, 2, GL_FLOAT, GL_FALSE, offset + set * 8);
            else glVertexAttrib4f(glsl::LocationTex0 + set, 0, 0, 0, 1);
        }
    }

    // Finds or links the program for the current pair of stages. The reference stays valid when
    // more programs are added, as an unordered_map does not move its elements, but not past
    // DropPrograms.
    Program& CurrentProgram() {
        const uint32_t vs = (vertexShader_ & ShaderHandleBit) ? vertexShader_ : 0;
        // Vertex handle in the upper half, pixel handle in the lower; 0 in either half stands for
        // the fixed stage. Vertex format codes count as 0, so they share one program.
        const uint64_t key = (static_cast<uint64_t>(vs) << 32) | pixelShader_;
        auto it = programs_.find(key);
        if (it != programs_.end()) return it->second;
        [[maybe_unused]] CompilerAllocations ignored;
        Program program;
        program.id = glCreateProgram();
        glAttachShader(program.id, vs ? vertexShaders_.at(vs).shader : fixedVertex_);
        glAttachShader(program.id, pixelShader_ ? pixelShaders_.at(pixelShader_) : fixedFragment_);
        glLinkProgram(program.id);
        // Must be in use before the uniforms below are set, as glUniform1i writes to the current
        // program.
        glUseProgram(program.id);
        // Ties sampler uS0 to texture unit 0 and so on. The assignment stays with the program, so
        // once is enough.
        for (int i = 0; i < 6; ++i) {
            const std::string name = "uS" + std::to_string(i);
            glUniform1i(glGetUniformLocation(program.id, name.c_str()), i);
        }
        return programs_.emplace(key, std::move(program)).first->second;
    }

    // Removes each program that uses the handle in the given stage. The stage must be named,
    // because the two halves of the key are separate.
    void DropPrograms(uint32_t handle, bool vertex) {
        for (auto it = programs_.begin(); it != programs_.end();) {
            const uint32_t part = vertex ? static_cast<uint32_t>(it->first >> 32) : static_cast<uint32_t>(it->first);
            if (part == handle) {
                glDeleteProgram(it->second.id);
                it = programs_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Makes OpenGL match the current state before a draw. It leaves vertex buffers and attributes
    // to the caller, which must set them afterwards because the vertex array is bound here.
    void ApplyPipeline() {
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
        glBindVertexArray(vertexArray_);
        Program& program = CurrentProgram();
        glUseProgram(program.id);
        const bool pretransformed = Pretransformed();
        // Uniforms belong to a program and fixed state to the context, so each has a version of
        // its own. Pretransformed vertices are compared as well, since they change the depth range
        // and several uniforms.
        if (program.version != stateVersion_ || pretransformedApplied_ != pretransformed) {
            Uniforms(program, pretransformed);
            program.version = stateVersion_;
        }
        if (appliedVersion_ != stateVersion_ || pretransformedApplied_ != pretransformed) {
            FixedState(pretransformed);
            appliedVersion_ = stateVersion_;
            pretransformedApplied_ = pretransformed;
        }
        // The fixed fragment stage gets a texture for stage 0 only; a pixel shader may sample six.
        const uint32_t stages = pixelShader_ ? 6 : 1;
        for (uint32_t stage = 0; stage < stages; ++stage) {
            // The unit is chosen before Drawable runs, which may bind the texture itself to fill
            // missing levels. Uploads bind on whichever unit is active, so the bindings are
            // renewed at each draw.
            glActiveTexture(GL_TEXTURE0 + stage);
            auto* texture = dynamic_cast<GlTexture*>(textures_[stage].get());
            glBindTexture(GL_TEXTURE_2D, texture ? texture->Drawable() : white_);
            Sampler(stage, texture ? texture->LevelCount() : 1);
        }
    }

    void Sampler(uint32_t stage, uint32_t levels) {
        const auto& s = stageStates_[stage];
        const GLuint sampler = samplers_[stage];
        // Kinds numbered above linear are drawn as linear.
        const bool linearMin = s[TssMinFilter] >= FilterLinear;
        GLenum minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        // Mip filtering is used only when there is more than one level; with neither branch taken,
        // only the base level is sampled.
        if (levels > 1 && s[TssMipFilter] == FilterPoint)
            minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        if (levels > 1 && s[TssMipFilter] >= FilterLinear)
            minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        const std::array<GLenum, 4> wanted{minFilter,
                                           s[TssMagFilter] >= FilterLinear ? GLenum(GL_LINEAR) : GLenum(GL_NEAREST),
                                           AddressOf(s[TssAddressU]), AddressOf(s[TssAddressV])};
        if (samplerState_[stage] != wanted) {
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(wanted[0]));
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(wanted[1]));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(wanted[2]));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(wanted[3]));
            const auto border = ColourOf(s[TssBorderColor]);
            glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border.data());
            samplerState_[stage] = wanted;
        }
        // A sampler object overrides the texture's own filter and wrap settings, so one texture
        // may be sampled differently in two stages.
        glBindSampler(stage, sampler);
    }

    // Sets the context state that follows from the render states and viewport. Every branch also
    // switches its feature off, because the last draw may have left it on.
    void FixedState(bool pretransformed) {
        const auto& rs = renderStates_;
        glViewport(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
                   static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
        // Pretransformed depth is the depth itself; the viewport's range applies to transformed vertices.
        if (pretransformed) glDepthRange(0, 1);
        else glDepthRange(viewport_.minZ, viewport_.maxZ);
        // Turning the test off also stops depth writes in OpenGL, so the other branch needs no
        // mask.
        if (depthBits_ && rs[RsZEnable]) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareOf(rs[RsZFunc]));
            glDepthMask(rs[RsZWriteEnable] ? GL_TRUE : GL_FALSE);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        if (stencilBits_ && rs[RsStencilEnable]) {
            glEnable(GL_STENCIL_TEST);
            // Reference values are cut to the 8 bits that the stencil buffer has.
            glStencilFunc(CompareOf(rs[RsStencilFunc]), static_cast<GLint>(rs[RsStencilRef] & 0xFF),
                          rs[RsStencilMask]);
            glStencilOp(StencilOpOf(rs[RsStencilFail]), StencilOpOf(rs[RsStencilZFail]),
                        StencilOpOf(rs[RsStencilPass]));
            glStencilMask(rs[RsStencilWriteMask]);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        if (rs[RsAlphaBlendEnable]) {
            glEnable(GL_BLEND);
            glBlendFunc(BlendOf(rs[RsSrcBlend]), BlendOf(rs[RsDestBlend]));
            glBlendEquation(BlendEquationOf(rs[RsBlendOp]));
        } else {
            glDisable(GL_BLEND);
        }
        // The platform judges winding with y down; the framebuffer keeps y down too, so
        // its clockwise is OpenGL's counter-clockwise.
        if (rs[RsCullMode] == CullNone) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            // What the platform calls clockwise is front-facing under GL_CCW here, so culling
            // clockwise means culling the front.
            glCullFace(rs[RsCullMode] == CullClockwise ? GL_FRONT : GL_BACK);
        }
        glPolygonMode(GL_FRONT_AND_BACK, rs[RsFillMode] == FillWireframe ? GL_LINE
                                         : rs[RsFillMode] == FillPoint   ? GL_POINT
                                                                         : GL_FILL);
        // Bits 1, 2, 4 and 8 open red, green, blue and alpha.
        const uint32_t mask = rs[RsColorWriteEnable];
        glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
                    mask & 8 ? GL_TRUE : GL_FALSE);
    }

    // Fills the program's uniforms from the whole state. The program must be in use. Names that
    // one of the stages lacks resolve to -1 and are ignored, so fixed and translated stages can
    // share this list.
    void Uniforms(Program& p, bool pretransformed) {
        const auto& rs = renderStates_;
        auto u1i = [&](const char* name, GLint v) { glUniform1i(p.Loc(name), v); };
        auto u1f = [&](const char* name, float v) { glUniform1f(p.Loc(name), v); };
        auto u4 = [&](const std::string& name, const std::array<float, 4>& v) { glUniform4fv(p.Loc(name), 1, v.data()); };
        auto colour = [](const ColorValue& c) { return std::array<float, 4>{c.r, c.g, c.b, c.a}; };
        const Matrix worldView = MatrixMultiply(world_, view_);
        const Matrix worldViewProjection = MatrixMultiply(worldView, projection_);
        // Clip space is 2 wide, so 1 / width is half a pixel there: 0.00125 for a viewport of 800.
        glUniform2f(p.Loc("uPixel"), 1.0f / static_cast<float>(viewport_.width),
                    1.0f / static_cast<float>(viewport_.height));
        glUniform4f(p.Loc("uViewport"), static_cast<float>(viewport_.x), static_cast<float>(viewport_.y),
                    static_cast<float>(viewport_.width), static_cast<float>(viewport_.height));
        // Not transposed: a row-major matrix for row vectors has the same memory layout as
        // OpenGL's column-major one for column vectors.
        glUniformMatrix4fv(p.Loc("uWorldView"), 1, GL_FALSE, worldView.m.data());
        glUniformMatrix4fv(p.Loc("uWorldViewProjection"), 1, GL_FALSE, worldViewProjection.m.data());
        // Transposed on upload, so the shader receives the inverse itself. Multiplying a column
        // normal by it equals a row normal times the inverse transpose, which keeps normals
        // upright under uneven scaling.
        glUniformMatrix3fv(p.Loc("uNormalMatrix"), 1, GL_TRUE, Inverse3(worldView).data());
        u1i("uPretransformed", pretransformed);
        const bool shaderVertex = vertexShader_ & ShaderHandleBit;
        // A shader handle is no format code, so its bits must not be read as format flags.
        const uint32_t fvf = shaderVertex ? 0 : vertexShader_;
        u1i("uHasDiffuse", (fvf & FvfDiffuse) != 0);
        u1i("uHasSpecular", (fvf & FvfSpecular) != 0);
        // Pretransformed vertices are already in screen space, where lighting has no meaning.
        u1i("uLighting", rs[RsLighting] && !pretransformed);
        u4("uAmbient", ColourOf(rs[RsAmbient]));
        const std::array<float, 16> material{
            material_.diffuse.r,  material_.diffuse.g,  material_.diffuse.b,  material_.diffuse.a,
            material_.ambient.r,  material_.ambient.g,  material_.ambient.b,  material_.ambient.a,
            material_.specular.r, material_.specular.g, material_.specular.b, material_.specular.a,
            material_.emissive.r, material_.emissive.g, material_.emissive.b, material_.emissive.a};
        glUniform4fv(p.Loc("uMaterial[0]"), 4, material.data());
        u1f("uMaterialPower", material_.power);
        // Only with vertex colours enabled do the four source states count; otherwise every source
        // is sent as 0.
        if (rs[RsColorVertex])
            glUniform4i(p.Loc("uMaterialSource"), static_cast<GLint>(rs[RsDiffuseMaterialSource]),
                        static_cast<GLint>(rs[RsAmbientMaterialSource]),
                        static_cast<GLint>(rs[RsSpecularMaterialSource]),
                        static_cast<GLint>(rs[RsEmissiveMaterialSource]));
        else
            glUniform4i(p.Loc("uMaterialSource"), 0, 0, 0, 0);
        u1i("uSpecularEnable", rs[RsSpecularEnable] != 0);
        u1i("uLocalViewer", rs[RsLocalViewer] != 0);
        u1i("uNormalize", rs[RsNormalizeNormals] != 0);
        int count = 0;
        // Enabled lights are packed into the front of the arrays: if 0, 3 and 5 are on, they use
        // places 0, 1 and 2. Lights past the limit are left out.
        for (const auto& [index, slot] : lights_) {
            if (!slot.enabled || count >= static_cast<int>(MaxActiveLights)) continue;
            const Light& l = slot.light;
            const std::string i = "[" + std::to_string(count) + "]";
            glUniform1i(p.Loc("uLightType" + i), static_cast<GLint>(l.type));
            u4("uLightDiffuse" + i, colour(l.diffuse));
            u4("uLightSpecular" + i, colour(l.specular));
            u4("uLightAmbient" + i, colour(l.ambient));
            // Lights are moved into view space, the space uWorldView puts the vertices in.
            const Vector3 position = Vec3TransformCoord(l.position, view_);
            // Only the upper 3 x 3 part applies, since a direction must not be shifted by the
            // view's translation.
            const Vector3 direction{l.direction.x * view_(0, 0) + l.direction.y * view_(1, 0) + l.direction.z * view_(2, 0),
                                    l.direction.x * view_(0, 1) + l.direction.y * view_(1, 1) + l.direction.z * view_(2, 1),
                                    l.direction.x * view_(0, 2) + l.direction.y * view_(1, 2) + l.direction.z * view_(2, 2)};
            glUniform3f(p.Loc("uLightPosition" + i), position.x, position.y, position.z);
            glUniform3f(p.Loc("uLightDirection" + i), direction.x, direction.y, direction.z);
            glUniform4f(p.Loc("uLightAttenuation" + i), l.attenuation0, l.attenuation1, l.attenuation2, l.range);
            // theta and phi are whole cone angles, so half of each is the angle from the axis: a
            // phi of 60 degrees is sent as cos 30 = 0.866. Cosines can be compared with a dot
            // product directly.
            glUniform3f(p.Loc("uLightSpot" + i), l.falloff, std::cos(l.theta / 2), std::cos(l.phi / 2));
            ++count;
        }
        u1i("uLightCount", count);
        const bool fog = rs[RsFogEnable] != 0;
        // The table mode wins when both are set.
        const uint32_t mode = rs[RsFogTableMode] != FogNone ? rs[RsFogTableMode] : rs[RsFogVertexMode];
        const bool hasSpecular = shaderVertex ? false : (fvf & FvfSpecular) != 0;
        // 2 takes the factor from the specular alpha, 1 is chosen for a fog mode or a vertex
        // shader, and 0 switches fog off through uFogEnable below.
        int source = 0;
        if (fog) {
            // Pretransformed vertices carry their fog factor in the specular alpha.
            if (pretransformed) source = hasSpecular ? 2 : 0;
            else if (mode != FogNone || shaderVertex) source = 1;
            else source = hasSpecular ? 2 : 0;
        }
        u1i("uFogSource", source);
        // Linear is the remaining case and also receives any mode not listed.
        u1i("uFogMode", mode == FogExp ? 1 : mode == FogExp2 ? 2 : 3);
        // These states carry the bits of a float in an integer: 0x3F800000 is 1.0. A numeric
        // conversion would give a huge number instead.
        glUniform3f(p.Loc("uFog"), std::bit_cast<float>(rs[RsFogStart]), std::bit_cast<float>(rs[RsFogEnd]),
                    std::bit_cast<float>(rs[RsFogDensity]));
        u1i("uRangeFog", rs[RsRangeFogEnable] != 0);
        u1i("uFogEnable", fog && source != 0);
        u4("uFogColor", ColourOf(rs[RsFogColor]));
        u1i("uFlat", rs[RsShadeMode] == ShadeFlat);
        u1i("uAlphaTest", rs[RsAlphaTestEnable] != 0);
        u1i("uAlphaFunc", static_cast<GLint>(rs[RsAlphaFunc]));
        // Stays on the scale of 0 to 255 and is not divided.
        u1f("uAlphaRef", static_cast<float>(rs[RsAlphaRef] & 0xFF));
        const auto& s0 = stageStates_[0];
        // Stage 0 alone is passed on, matching the single texture that the fixed fragment stage is
        // given.
        glUniform3i(p.Loc("uColorStage"), static_cast<GLint>(s0[TssColorOp]), static_cast<GLint>(s0[TssColorArg1]),
                    static_cast<GLint>(s0[TssColorArg2]));
        glUniform3i(p.Loc("uAlphaStage"), static_cast<GLint>(s0[TssAlphaOp]), static_cast<GLint>(s0[TssAlphaArg1]),
                    static_cast<GLint>(s0[TssAlphaArg2]));
        u4("uTextureFactor", ColourOf(rs[RsTextureFactor]));
        u1i("uSpecularAdd", rs[RsSpecularEnable] != 0);
        // The constant arrays are large, so they are sent only when a translated shader is there
        // to read them.
        if (shaderVertex) glUniform4fv(p.Loc("c[0]"), VertexConstantCount, vertexConstants_.data());
        if (pixelShader_) glUniform4fv(p.Loc("pc[0]"), PixelConstantCount, pixelConstants_.data());
    }

    std::shared_ptr<GlPlatform> platform_;
    AdapterInfo adapter_;
    std::shared_ptr<GlCore> core_;
    PresentParameters parameters_;
    WindowHandle focusWindow_ = 0;
    // Set by TestCooperativeLevel and cleared by a successful Reset; while it is set, draws are
    // accepted and dropped.
    bool lost_ = false;
    int depthBits_ = 0, stencilBits_ = 0;
    // The back buffer's own objects, replaced together at each Configure.
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    // The framebuffer drawn into: the back buffer's, or the target one
    // holding other surfaces; the read one attaches a surface to read it.
    GLuint drawFramebuffer_ = 0, targetFramebuffer_ = 0, readFramebuffer_ = 0;
    // Kept beside the base class's target_ and depthStencil_, which may name other surfaces, so
    // that Attach can recognise the device's own pair.
    std::shared_ptr<GlSurface> backBuffer_, depthSurface_;
    GLuint vertexArray_ = 0, streamVertices_ = 0, streamIndices_ = 0, white_ = 0;
    GLuint fixedVertex_ = 0, fixedFragment_ = 0;
    std::array<GLuint, TextureStageCount> samplers_{};
    // What each sampler object was last given. The zeros at the start match no real filter, so the
    // first use sets everything.
    std::array<std::array<GLenum, 4>, TextureStageCount> samplerState_{};
    std::unordered_map<uint32_t, VertexShaderObject> vertexShaders_;
    std::unordered_map<uint32_t, GLuint> pixelShaders_;
    std::unordered_map<uint64_t, Program> programs_;
    // Shared by both shader kinds and never reused, so a stale handle cannot name a newer shader.
    uint32_t nextHandle_ = 1;
    // The state version that FixedState last applied; 0 marks the context's state as unknown.
    uint64_t appliedVersion_ = 0;
    bool pretransformedApplied_ = false;
    // Raw vertex bytes, batchStride_ apart; batchIndices_ counts vertices from the start of this
    // vector.
    std::vector<uint8_t> batchVertices_;
    std::vector<uint32_t> batchIndices_;
    GLenum batchMode_ = GL_TRIANGLES;
    uint32_t batchStride_ = 0;
};

void FlushDevice(GlCore& core) {
    if (core.device) core.device->FlushBatch();
}

bool ReadRenderbuffer(GlCore& core, GLuint renderbuffer, uint32_t width, uint32_t height, bool opaque,
                      std::vector<uint8_t>& pixels) {
    // The device test comes first, since without one there is no context to read from.
    return core.device && core.device->ReadRenderbuffer(renderbuffer, width, height, opaque, pixels);
}

// Answers questions about the adapters and makes devices. The adapter list is taken once at
// construction, so later changes in the platform's displays do not appear here.
class OpenGlGraphics : public Graphics {
public:
    explicit OpenGlGraphics(std::shared_ptr<GlPlatform> platform)
        : platform_(std::move(platform)), adapters_(platform_->Adapters()) {}

    uint32_t GetAdapterCount() const override { return static_cast<uint32_t>(adapters_.size()); }

    HResult GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier& identifier) const override {
        if (adapter >= adapters_.size()) return ErrInvalidCall;
        identifier = adapters_[adapter].identifier;
        return Ok;
    }

    uint32_t GetAdapterModeCount(uint32_t adapter) const override {
        // An unknown adapter has no modes, which ends a caller's loop at once.
        return adapter < adapters_.size() ? static_cast<uint32_t>(adapters_[adapter].modes.size()) : 0;
    }

    HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& displayMode) const override {
        if (adapter >= adapters_.size() || mode >= adapters_[adapter].modes.size()) return ErrInvalidCall;
        displayMode = adapters_[adapter].modes[mode];
        return Ok;
    }

    HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode& displayMode) const override {
        if (adapter >= adapters_.size()) return ErrInvalidCall;
        displayMode = adapters_[adapter].desktop;
        return Ok;
    }

    HResult CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t, uint32_t usage, uint32_t,
                              uint32_t checkFormat) const override {
        // An unknown adapter or device type is an invalid call, while a format that is merely
        // unsupported gives ErrNotAvailable.
        if (adapter >= adapters_.size() || (deviceType != DeviceHardware && deviceType != DeviceReference))
            return ErrInvalidCall;
        if (usage & UsageDepthStencil) {
            // Depth support comes from the adapter's own list and not from DepthLayoutOf.
            const auto& formats = adapters_[adapter].depthFormats;
            return std::find(formats.begin(), formats.end(), checkFormat) != formats.end() ? Ok : ErrNotAvailable;
        }
        // Only the formats CreateRenderTarget makes can be drawn into.
        if (usage & UsageRenderTarget) return IsRenderTargetFormat(checkFormat) ? Ok : ErrNotAvailable;
        TextureLayout layout;
        return LayoutOf(checkFormat, layout) ? Ok : ErrNotAvailable;
    }

    HResult GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& caps) const override {
        if (adapter >= adapters_.size()) return ErrInvalidCall;
        // Starts from the defaults, so a capability not named below is reported as absent.
        caps = {};
        caps.deviceType = deviceType;
        caps.adapterOrdinal = adapter;
        caps.devCaps = DevCapsHwTransformAndLight;
        caps.maxTextureWidth = caps.maxTextureHeight = MaxTextureSide;
        caps.vertexShaderVersion = 0xFFFE0101u;
        caps.pixelShaderVersion = 0xFFFF0104u;
        caps.maxVertexShaderConst = StateDevice::VertexConstantCount;
        return Ok;
    }

    HResult CreateDevice(uint32_t adapter, uint32_t deviceType, WindowHandle focusWindow, uint32_t behaviourFlags,
                         PresentParameters& parameters, std::unique_ptr<Device>& device) override {
        // At least one of the two vertex processing flags must be given; which one makes no
        // difference to the device.
        if (adapter >= adapters_.size() || (deviceType != DeviceHardware && deviceType != DeviceReference) ||
            !(behaviourFlags & (CreateSoftwareVertexProcessing | CreateHardwareVertexProcessing)))
            return ErrInvalidCall;
        // Checked before the device exists, so a depth format the adapter does not list costs no
        // context.
        if (parameters.enableAutoDepthStencil &&
            CheckDeviceFormat(adapter, deviceType, parameters.backBufferFormat, UsageDepthStencil, ResourceSurface,
                              parameters.autoDepthStencilFormat) != Ok)
            return ErrInvalidCall;
        auto made = std::make_unique<GlDevice>(platform_, adapters_[adapter]);
        const HResult result = made->Init(focusWindow, parameters);
        // Dropping made destroys its context again, and device keeps its former value.
        if (result != Ok) return result;
        device = std::move(made);
        return Ok;
    }

private:
    std::shared_ptr<GlPlatform> platform_;
    std::vector<AdapterInfo> adapters_;
};

}  // namespace

std::unique_ptr<Graphics> MakeOpenGlGraphics(std::shared_ptr<GlPlatform> platform) {
    // The factory shares the platform with the devices it makes, so the platform lives until the
    // last of them is gone.
    return std::make_unique<OpenGlGraphics>(std::move(platform));
}

}  // namespace tk::gfx
