#pragma once

// The textures that records name by number: a picture's tgTexture and a
// font's Texture. A copied record names the same texture; whichever copy is
// released first gives it back, and the others then find nothing to draw or
// release. Numbers are never reused in a process, so a number outliving its
// texture never names another one.

#include "engine/load/resource_release.h"
#include "engine/render/primitives.h"

#include <calvix/records.h>

#include <cstddef>
#include <unordered_map>

namespace tk {

// The live textures by number.
extern std::unordered_map<calvix::TextureHandle, TextureRef> TextureTable;

// Keeps the texture and answers its new number; 0 for no texture.
calvix::TextureHandle AddTexture(TextureRef texture);
// The texture the number names; empty for 0 or a number given back.
const TextureRef& FindTexture(calvix::TextureHandle number);
// Gives the texture back; a number given back already, or 0, is passed over.
void DropTexture(calvix::TextureHandle number);
// Gives every texture back (before the device that made them goes).
void DropAllTextures();

// The renderer's share of releasing loaded resources: textures leave the
// table; the system textures go, and a game's logo with them (its next
// session's devices make it again); models go to the library's ModelUnload.
class RenderResourceReleaser : public ResourceReleaser {
public:
    void ReleaseTexture(calvix::TextureHandle texture) override { DropTexture(texture); }
    void ReleaseSystemTextures() override;
    void UnloadModel(calvix::Graphic& graphic) override;
    // The renderer holds no audio handles: the session's releaser frees them.
    void FreeSample(int32_t) override {}
    void FreeMusic(int32_t) override {}
    void FreeStream(int32_t) override {}
};

}  // namespace tk
