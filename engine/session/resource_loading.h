#pragma once

// Device objects made from the loaded records, kind by kind: textures from
// the pictures' image bytes, the library's meshes from stored models, and
// the audio objects of the sounds; with the loading screen's progress.

#include "engine/load/resource_release.h"
#include "engine/render/texture_table.h"

#include <cstdint>

namespace tk {

// Loads the kinds of the mask (ResourceKinds) not loaded yet. 0 when done,
// -1 when the user closed the play window meanwhile, else the number of the
// error that stopped it ("InitResources Error" shown, everything loaded
// released).
int32_t InitResources(int32_t kinds);

// The texture of every frame of one effect.
void CreateEffectTextures(int32_t effectIndex);

// The session's share of releasing loaded resources: the renderer's
// textures, and the sounds' audio objects freed on the open audio device.
class SessionResourceReleaser : public RenderResourceReleaser {
public:
    void FreeSample(int32_t handle) override;
    void FreeMusic(int32_t handle) override;
    void FreeStream(int32_t handle) override;
};

}  // namespace tk
