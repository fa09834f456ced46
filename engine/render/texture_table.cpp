#include "engine/render/texture_table.h"

#include "engine/base/settings.h"
#include "engine/render/device_setup.h"
#include "engine/render/map_drawing.h"

#include <calvix/calvix.h>

namespace tk {

namespace {

// Counts on over resets: a record kept across one never finds a texture
// made after it.
calvix::TextureHandle lastNumber = 0;

const TextureRef NoTexture;

}  // namespace

calvix::TextureHandle AddTexture(TextureRef texture) {
    if (!texture) return 0;
    if (++lastNumber == 0) ++lastNumber;
    TextureTable[lastNumber] = std::move(texture);
    return lastNumber;
}

const TextureRef& FindTexture(calvix::TextureHandle number) {
    if (number == 0) return NoTexture;
    const auto found = TextureTable.find(number);
    return found == TextureTable.end() ? NoTexture : found->second;
}

void DropTexture(calvix::TextureHandle number) { TextureTable.erase(number); }

void DropAllTextures() { TextureTable.clear(); }

void RenderResourceReleaser::ReleaseSystemTextures() {
    for (TextureRef& texture : SystemTextures) texture.reset();
    // A game's devices end with its session; the editor keeps its own and
    // the logo with them.
    if (PlayingFlag) LogoTexture.reset();
}

void RenderResourceReleaser::UnloadModel(calvix::Graphic& graphic) { calvix::ModelUnload(graphic); }

}  // namespace tk
