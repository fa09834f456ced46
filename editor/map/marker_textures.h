#pragma once

// The overlays' marker textures: a route's arrow, a light, a speaker and a
// spawn point, made from the program's pictures with the colour key made
// transparent. An empty marker is drawn as no texture.

#include "engine/render/primitives.h"

#include <array>

namespace tk {

enum class Marker : int32_t { Arrow, Light, Sound, Spawn, Count };
extern std::array<TextureRef, size_t(Marker::Count)> MarkerTextures;

struct MarkerTextureGlobals {
    static void Reset();
};

// Makes the four anew (a marker that exists is replaced); one that cannot
// be made stays empty.
void LoadMarkerTextures();
// Leaves the four empty.
void ReleaseMarkerTextures();

}  // namespace tk
