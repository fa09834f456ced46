#pragma once

// Releasing what the resource loader made for the records of each kind: the
// textures, the library's models and the audio handles. While a game is
// playing the records of those kinds go too; the next start of a game reads
// them again. Releasing never fails: an object already released, or a sound
// without a handle, is passed over.

#include <calvix/records.h>

#include <cstdint>

namespace tk {

// The bits of a mask of resource kinds, as the loader and release take it.
enum ResourceKinds : int32_t {
    ResourceFonts = 0x1,
    ResourceSpriteSets = 0x2,
    ResourceEffects = 0x4,
    ResourceTileSets = 0x8,
    ResourceDoorSets = 0x10,
    ResourceVehicleSets = 0x20,         // nothing to release
    ResourceEnvironmentObjects = 0x40,  // nothing to release
    ResourceTurretSets = 0x80,
    ResourceItems = 0x100,
    ResourceSounds = 0x200,
    ResourceStatisticIcons = 0x2000,
    ResourceEquipmentIcons = 0x4000,
    ResourceSystemTextures = 0x8000,
    ResourceHostNotice = 0x10000,
};
// Every kind (0x1FFBF), and the two kinds of icons.
inline constexpr int32_t AllResourceKinds = 131007;
inline constexpr int32_t IconResourceKinds = ResourceStatisticIcons | ResourceEquipmentIcons;

// The kinds the resource loader has loaded; release takes its kinds away.
extern int32_t LoadedResourceKinds;

// How the objects are given back to the layers that made them: a port the
// renderer and the audio back-end provide.
class ResourceReleaser {
public:
    virtual ~ResourceReleaser() = default;

    // The two textures made from s0.bmp and s1.bmp.
    virtual void ReleaseSystemTextures() = 0;
    // One texture by its number; never called with 0.
    virtual void ReleaseTexture(calvix::TextureHandle texture) = 0;
    // The mesh, buffers and texture objects the library keeps for a model.
    virtual void UnloadModel(calvix::Graphic& graphic) = 0;
    // An audio handle by how it was made; never called with 0.
    virtual void FreeSample(int32_t handle) = 0;
    virtual void FreeMusic(int32_t handle) = 0;
    virtual void FreeStream(int32_t handle) = 0;
};

// The null form: drops textures, system textures and audio handles without
// a call and gives models to the library's own ModelUnload.
class NullResourceReleaser : public ResourceReleaser {
public:
    void ReleaseSystemTextures() override {}
    void ReleaseTexture(calvix::TextureHandle) override {}
    void UnloadModel(calvix::Graphic& graphic) override;
    void FreeSample(int32_t) override {}
    void FreeMusic(int32_t) override {}
    void FreeStream(int32_t) override {}
};

// The releaser in force; never null.
ResourceReleaser& Releaser();

// Releases the kinds asked for that are loaded, and sounds whenever they
// are asked for; then takes those kinds from LoadedResourceKinds.
void TerminateResources(int32_t kinds);
// Releases the graphic's texture object and, for a model, the library's
// mesh.
void UnloadGraphic(calvix::Graphic& graphic);
// UnloadGraphic on every frame graphic of one effect.
void UnloadEffectModels(int32_t effectIndex);
// Frees one sound's audio handle with the call for its kind and sets the
// handle to 0.
void FreeSound(int32_t soundIndex);

}  // namespace tk
