/*
 * Gives back the textures, models and audio handles held by the global resource lists.
 * TerminateResources narrows the mask asked for to the kinds to act on, then walks their records,
 * sending graphics through UnloadGraphic and sounds through FreeSound, which call the releaser in
 * force. Texture and audio handles become 0 once given back, so a second pass skips them. While
 * PlayingFlag is set, record lists are emptied too, but only after their objects are released,
 * because the handles are read from the records.
 */
#include "engine/load/resource_release.h"

#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/base/settings.h"

#include <calvix/calvix.h>

namespace tk {

void NullResourceReleaser::UnloadModel(calvix::Graphic& graphic) { calvix::ModelUnload(graphic); }

namespace {

NullResourceReleaser defaultReleaser;

// Works on the record's own field through the reference: 0 means no texture, so the same field is
// not given back twice.
void ReleaseTextureObject(calvix::TextureHandle& texture) {
    if (texture == 0) return;
    Releaser().ReleaseTexture(texture);
    texture = 0;
}

void ReleaseFonts() {
    // The program's own fonts below 0 stay as they are.
    for (int32_t i = 0; i <= Fonts.UpperBound(); ++i) ReleaseTextureObject(Fonts[i].Texture);
    // Must follow the loop, which takes its range from the upper bound.
    if (PlayingFlag) Fonts.SetUpperBound(-1);
}

void ReleaseTileSets() {
    for (auto& list : TileSets) {
        for (TileSet& set : list) {
            UnloadGraphic(set.Picture);
            for (Tile& tile : set.Tiles) {
                UnloadGraphic(tile.Graphic);
                for (TerraformationGraphic& entry : tile.TerraformationGraphics) UnloadGraphic(entry.Graphic);
            }
        }
        // Empties the inner list only; the outer container keeps its entries.
        if (PlayingFlag) list.clear();
    }
}

void ReleaseSpriteSets() {
    for (auto& list : SpriteSets) {
        for (SpriteSet& set : list) {
            for (Graphic& face : set.FaceGraphics) UnloadGraphic(face);
            UnloadGraphic(set.Extension.Picture);
            for (SpritePose& pose : set.Poses) {
                for (SpriteDirection& direction : pose.Directions) {
                    for (Graphic& graphic : direction.Graphics) UnloadGraphic(graphic);
                }
            }
        }
        if (PlayingFlag) list.clear();
    }
}

// The callback gets a whole record, not one graphic, and has to unload every graphic in it before
// the list is cleared.
template <typename Record, typename EachGraphic>
void ReleaseList(std::vector<Record>& records, EachGraphic eachGraphic) {
    for (Record& record : records) eachGraphic(record);
    if (PlayingFlag) records.clear();
}

}  // namespace

ResourceReleaser& Releaser() {
    ResourceReleaser* installed = InstalledPorts().releaser;
    return installed != nullptr ? *installed : defaultReleaser;
}

void UnloadGraphic(calvix::Graphic& graphic) {
    ReleaseTextureObject(graphic.tgTexture);
    // A model goes through both steps: its texture handle above, then the data the library keeps
    // for it.
    if (graphic.tgKind == calvix::GraphicModel) Releaser().UnloadModel(graphic);
}

void UnloadEffectModels(int32_t effectIndex) {
    // An index outside the list, such as -1 or any index while Effects is empty, does nothing.
    if (effectIndex < 0 || size_t(effectIndex) >= Effects.size()) return;
    for (EffectFrame& frame : Effects[size_t(effectIndex)].Graphics) UnloadGraphic(frame.Picture);
}

void FreeSound(int32_t soundIndex) {
    if (soundIndex < 0 || size_t(soundIndex) >= Sounds.size()) return;
    Sound& sound = Sounds[size_t(soundIndex)];
    if (sound.Handle == 0) return;
    switch (sound.Kind) {
        case SoundSample: Releaser().FreeSample(sound.Handle); break;
        case SoundTracker: Releaser().FreeMusic(sound.Handle); break;
        case SoundStream:
        case SoundMidi:
        case SoundWma: Releaser().FreeStream(sound.Handle); break;
        default: break;  // no audio object of another kind is made
    }
    // Cleared for every kind, including those the switch makes no call for.
    sound.Handle = 0;
}

// With kinds 0x203 and only fonts (0x1) loaded, flags becomes 0x201: fonts and sounds are handled,
// sprite sets (0x2) are passed over.
void TerminateResources(int32_t kinds) {
    // Sounds go whenever they are asked for, loaded or not.
    const int32_t flags = kinds & (LoadedResourceKinds | (kinds & ResourceSounds));

    if (flags & ResourceSystemTextures) Releaser().ReleaseSystemTextures();
    if (flags & ResourceFonts) ReleaseFonts();
    if (flags & ResourceTileSets) ReleaseTileSets();
    if (flags & ResourceSpriteSets) ReleaseSpriteSets();
    if (flags & ResourceEffects) {
        for (int32_t i = 0; i <= UpperBoundOf(Effects); ++i) UnloadEffectModels(i);
        if (PlayingFlag) Effects.clear();
    }
    if (flags & ResourceDoorSets) {
        ReleaseList(DoorSets, [](DoorSet& set) {
            for (Graphic& picture : set.Pictures) UnloadGraphic(picture);
        });
    }
    if (flags & ResourceTurretSets) {
        ReleaseList(TurretSets, [](TurretSet& set) {
            UnloadGraphic(set.FirstGraphic);
            UnloadGraphic(set.SecondGraphic);
        });
    }
    if (flags & ResourceItems) {
        ReleaseList(Items, [](Item& item) {
            UnloadGraphic(item.Icon);
            UnloadGraphic(item.HoldingFrames);
        });
    }
    if (kinds & ResourceSounds) {
        for (int32_t i = 0; i <= UpperBoundOf(Sounds); ++i) FreeSound(i);
        if (PlayingFlag) Sounds.clear();
    }
    // The editor keeps its icons; only a game's are released.
    int32_t released = flags;
    // Unlike the lists above, the statistics and equipment areas keep their records; only their
    // icons go.
    if (PlayingFlag) {
        if (flags & ResourceStatisticIcons) {
            for (Statistic& statistic : Statistics) UnloadGraphic(statistic.Icon);
        }
        if (flags & ResourceEquipmentIcons) {
            for (EquipmentArea& area : EquipmentAreas) UnloadGraphic(area.Icon);
        }
    } else {
        // Icons still holding their textures stay loaded, so that loading
        // them again does not make a second texture over the first.
        released &= ~IconResourceKinds;
    }
    if (flags & ResourceHostNotice) Host().ReleaseEditorMarkers();

    // Comes last, as flags was worked out from this mask. Outside play, flags 0x2001 gives
    // released 0x1, so the fonts bit is cleared and the statistic icons bit stays set.
    LoadedResourceKinds &= ~released;
}

}  // namespace tk
