#include "engine/session/resource_loading.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/io/game_files.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/map_drawing.h"
#include "engine/session/audio_backend.h"
#include "engine/session/loading_progress.h"
#include "engine/session/loading_screen.h"
#include "engine/session/picture_decoding.h"
#include "engine/session/sound_resources.h"

#include <calvix/calvix.h>

#include <array>
#include <exception>

namespace tk {

namespace {

// Every picture becomes a texture of its own size with one level, A8R8G8B8,
// point-filtered, opaque magenta made transparent.
constexpr uint32_t ColorKey = 0xFFFF00FFu;
constexpr int32_t TextureFormat = 21;
constexpr int32_t PointFilter = 2;

// The direction each one is drawn as the mirror of; -1 none (north, south).
constexpr std::array<int32_t, DirectionCount> MirrorDirection{4, 3, -1, 1, 0, 7, -1, 5};

// Ends the load when the user closed the play window meanwhile.
struct LoadQuit {};

// The player needs the picture bytes no more once the texture is made; the
// editor and the test-play engine save or reload from them.
bool FreesPictureBytes() { return CurrentHost == HostProgram::Player; }

// The test-play engine plays without sound when the editor says so: no
// audio device is open, so no sound is made.
bool SoundsSkipped() { return PlayingFlag && CurrentHost == HostProgram::TestPlay && !TestSoundEnabled; }

// The pictures of the stretch being loaded, decoded ahead; null outside a load.
PicturesAhead* Ahead = nullptr;

// describe names what the picture is for, built only for the log line of
// a picture that does not decode.
template <typename Describe>
TextureRef NewTexture(std::span<const uint8_t> bytes, Describe&& describe) {
    std::optional<gfx::DecodedPicture> decoded;
    if (Ahead) decoded = Ahead->Take(bytes);
    TextureRef texture = decoded ? CreateTextureFromPicture(std::move(*decoded), 0, 0, TextureFormat, PointFilter, 1)
                                 : CreateTextureFromBytes(bytes, 0, 0, ColorKey, TextureFormat, PointFilter, 1,
                                                          PointFilter);
    // Without a device nothing is made at all, and the picture is not at fault.
    if (!texture && RenderDevice)
        Session().WriteLog(QStringLiteral("The picture of %1 is not one that can be read; it stays empty.")
                               .arg(describe()));
    return texture;
}

// The texture of a picture that has none yet. A picture that does not
// decode leaves it 0 and keeps its bytes.
template <typename Describe>
void MakeTexture(std::vector<uint8_t>& picture, calvix::TextureHandle& texture, bool keepBytes,
                 Describe&& describe) {
    if (texture != 0 || picture.empty()) return;
    texture = AddTexture(NewTexture(picture, describe));
    if (texture != 0 && !keepBytes && FreesPictureBytes()) std::vector<uint8_t>().swap(picture);
}

template <typename Describe>
void MakeTexture(Graphic& graphic, Describe&& describe) {
    MakeTexture(graphic.tgPicture, graphic.tgTexture, false, describe);
}

void LoadModel(Graphic& graphic) {
    if (graphic.tgMesh == 0) calvix::ModelLoad(graphic);
}

// Mirrored directions take their partner's textures; a texture made from
// their own pictures goes back to the table.
void ShareMirroredTextures(SpritePose& pose, int32_t category, size_t setIndex, size_t poseIndex) {
    for (int32_t d = 0; d < DirectionCount; ++d) {
        if ((pose.MirrorMask & (1 << d)) == 0) continue;
        const int32_t partner = MirrorDirection[size_t(d)];
        if (partner < 0) {
            // The sprite reader refuses such a mask; a record made otherwise
            // draws the direction from its own pictures.
            Session().ReportError(QStringLiteral("Sprite set %1 of category %2, pose %3: direction %4 has no mirror "
                                                 "direction; its own pictures are kept.")
                                      .arg(setIndex)
                                      .arg(category)
                                      .arg(poseIndex)
                                      .arg(d));
            continue;
        }
        for (size_t layer = 0; layer < 2; ++layer) {
            calvix::TextureHandle& own = pose.Directions[size_t(d)].Graphics[layer].tgTexture;
            const calvix::TextureHandle shared = pose.Directions[size_t(partner)].Graphics[layer].tgTexture;
            if (own != shared) DropTexture(own);
            own = shared;
        }
    }
}

// The pictures of a stretch of records that still need their textures.
struct Stretch {
    std::vector<std::span<const uint8_t>> pictures;
    uint64_t bytes = 0;

    void Add(const std::vector<uint8_t>& picture, calvix::TextureHandle texture) {
        if (texture != 0 || picture.empty()) return;
        pictures.emplace_back(picture);
        bytes += DecodedBytes(picture);
    }
    void Add(const Graphic& graphic) { Add(graphic.tgPicture, graphic.tgTexture); }
};

void AddSpriteSet(const SpriteSet& set, Stretch& stretch) {
    for (const Graphic& face : set.FaceGraphics) stretch.Add(face);
    stretch.Add(set.Extension.Picture);
    for (const SpritePose& pose : set.Poses)
        for (const SpriteDirection& direction : pose.Directions)
            for (const Graphic& layer : direction.Graphics) stretch.Add(layer);
}

void AddTileSet(const TileSet& set, Stretch& stretch) {
    stretch.Add(set.Picture);
    for (const Tile& tile : set.Tiles) {
        if (tile.Graphic.tgKind == calvix::GraphicNone)
            for (const TerraformationGraphic& frame : tile.TerraformationGraphics) stretch.Add(frame.Graphic);
        else if (tile.Graphic.tgKind == calvix::GraphicPicture)
            stretch.Add(tile.Graphic);
    }
}

void AddItem(const Item& item, Stretch& stretch) {
    if (item.HoldingFrames.tgKind == calvix::GraphicPicture) stretch.Add(item.HoldingFrames);
    stretch.Add(item.Icon);
}

// A kind whose records have no steps of their own between them.
constexpr size_t NoSteps = 0;

class ResourceLoad {
public:
    // The progress step of each loading step: only the whole load of a
    // game moves the bar, 0.8 over all its steps.
    explicit ResourceLoad(int32_t asked) : quiet_(asked == IconResourceKinds) {
        if (!PlayingFlag) return;
        if (asked == AllResourceKinds) {
            const size_t steps = TileSets[0].size() + TileSets[1].size() + TileSets[2].size() + DoorSets.size() +
                                 Items.size() / 5 + Sounds.size() / 10 + 16;
            step_ = 0.8 / double(steps);
        }
        QuitRequest = false;
    }

    void Load(int32_t kinds) {
        // The pictures decoded ahead are for this load alone.
        struct Installed {
            explicit Installed(PicturesAhead& ahead) { Ahead = &ahead; }
            ~Installed() { Ahead = nullptr; }
        } installed(ahead_);
        if (kinds & ResourceFonts) LoadFonts();
        if (PlayingFlag && (kinds & ResourceStatisticIcons)) LoadStatisticIcons();
        if (PlayingFlag && (kinds & ResourceEquipmentIcons)) LoadEquipmentIcons();
        if (kinds & ResourceSpriteSets) LoadSpriteSets();
        if (kinds & ResourceEffects) LoadEffects();
        if (kinds & ResourceTileSets) LoadTileSets();
        if (kinds & ResourceDoorSets) LoadDoorSets();
        if (kinds & ResourceTurretSets) LoadTurretSets();
        if (kinds & ResourceItems) LoadItems();
        if ((kinds & ResourceSounds) && !SoundsSkipped()) LoadSounds();
        if (kinds & ResourceSystemTextures) LoadSystemTextures();
        if (kinds & ResourceHostNotice) Host().LoadEditorMarkers();
        if (!quiet_) Progress(QStringLiteral("Starting game..."));
    }

private:
    void Progress(const QString& text) {
        ShowLoadingProgress(text, step_);
        CheckQuit();
    }
    void Yield() {
        if (PlayingFlag) Host().PumpEvents();
        CheckQuit();
    }
    // Of many small records only every nth is a step; the others let the
    // window system in.
    void StepOrYield(size_t index, size_t every, const char* what) {
        if (index % every == every - 1)
            Progress(QStringLiteral("Loading %1 %2...").arg(QLatin1String(what)).arg(index));
        else
            Yield();
    }
    static void CheckQuit() {
        if (PlayingFlag && QuitRequest) throw LoadQuit{};
    }

    // A step may run the loading interface's scripts, which may change any
    // record; pictures are then decoded ahead only up to the next step.
    static bool StepsRunScripts() { return PlayingFlag && GameSettings.LoadingInterface.Kind >= 0; }

    // Before record index of a kind of count records, whose step comes before
    // every record i with i mod every = every - 1: when the record is past the
    // stretch decoded last, decodes the pictures of the records from it on, up
    // to a step that may run scripts and about the budget. add(i, stretch)
    // adds record i's pictures.
    template <typename Add>
    void DecodeAhead(size_t index, size_t count, size_t every, Add&& add) {
        if (index == 0) aheadEnd_ = 0;
        if (index < aheadEnd_) return;
        const bool stepsRunScripts = StepsRunScripts();
        Stretch stretch;
        size_t end = index;
        do add(end++, stretch);
        while (end < count && stretch.bytes < PicturesAhead::Budget &&
               !(stepsRunScripts && every != NoSteps && end % every == every - 1));
        aheadEnd_ = end;
        ahead_.Decode(stretch.pictures, ColorKey);
    }

    void LoadFonts() {
        const size_t count = size_t(Fonts.UpperBound() + 1);
        for (int32_t i = 0; i <= Fonts.UpperBound(); ++i) {
            DecodeAhead(size_t(i), count, NoSteps, [](size_t k, Stretch& stretch) {
                const Font& font = Fonts[int32_t(k)];
                stretch.Add(font.Picture.tgPicture, font.Texture);
            });
            Font& font = Fonts[i];
            MakeTexture(font.Picture.tgPicture, font.Texture, false, [i] { return QStringLiteral("font %1").arg(i); });
        }
    }

    // Icons keep their bytes: a loaded game makes them again.
    void LoadStatisticIcons() {
        if (!quiet_) Progress(QStringLiteral("Loading icon statistics..."));
        for (size_t i = 0; i < Statistics.size(); ++i) {
            DecodeAhead(i, Statistics.size(), NoSteps,
                        [](size_t k, Stretch& stretch) { stretch.Add(Statistics[k].Icon); });
            Graphic& icon = Statistics[i].Icon;
            MakeTexture(icon.tgPicture, icon.tgTexture, true, [i] { return QStringLiteral("statistic %1").arg(i); });
        }
    }
    void LoadEquipmentIcons() {
        if (!quiet_) Progress(QStringLiteral("Loading icon equipment..."));
        for (size_t i = 0; i < EquipmentAreas.size(); ++i) {
            DecodeAhead(i, EquipmentAreas.size(), NoSteps,
                        [](size_t k, Stretch& stretch) { stretch.Add(EquipmentAreas[k].Icon); });
            Graphic& icon = EquipmentAreas[i].Icon;
            MakeTexture(icon.tgPicture, icon.tgTexture, true,
                        [i] { return QStringLiteral("equipment area %1").arg(i); });
        }
    }

    void LoadSpriteSets() {
        for (int32_t c = 0; c < SpriteCategoryCount; ++c) {
            Progress(QStringLiteral("Loading sprite set %1...").arg(c));
            const std::vector<SpriteSet>& sets = SpriteSets[size_t(c)];
            for (size_t i = 0; i < sets.size(); ++i) {
                DecodeAhead(i, sets.size(), NoSteps, [&sets](size_t k, Stretch& stretch) { AddSpriteSet(sets[k], stretch); });
                LoadSpriteSet(c, i);
            }
        }
    }
    static void LoadSpriteSet(int32_t category, size_t index) {
        SpriteSet& set = SpriteSets[size_t(category)][index];
        const auto describe = [&] { return QStringLiteral("sprite set %1 of category %2").arg(index).arg(category); };
        for (Graphic& face : set.FaceGraphics) MakeTexture(face, describe);
        MakeTexture(set.Extension.Picture, describe);
        for (size_t p = 0; p < set.Poses.size(); ++p) {
            for (SpriteDirection& direction : set.Poses[p].Directions)
                for (Graphic& layer : direction.Graphics) MakeTexture(layer, describe);
            ShareMirroredTextures(set.Poses[p], category, index, p);
        }
    }

    void LoadEffects() {
        for (size_t i = 0; i < Effects.size(); ++i) {
            StepOrYield(i, 5, "effect");
            DecodeAhead(i, Effects.size(), 5, [](size_t k, Stretch& stretch) {
                for (const EffectFrame& frame : Effects[k].Graphics) stretch.Add(frame.Picture);
            });
            CreateEffectTextures(int32_t(i));
        }
    }

    void LoadTileSets() {
        for (size_t t = 0; t < TileSets.size(); ++t) {
            for (size_t j = 0; j < TileSets[t].size(); ++j) {
                Progress(QStringLiteral("Loading layer texture (%1, %2)...").arg(t).arg(j));
                const std::vector<TileSet>& sets = TileSets[t];
                DecodeAhead(j, sets.size(), 1, [&sets](size_t k, Stretch& stretch) { AddTileSet(sets[k], stretch); });
                LoadTileSet(TileSets[t][j], t, j);
            }
        }
    }
    static void LoadTileSet(TileSet& set, size_t type, size_t index) {
        const auto describe = [&] { return QStringLiteral("tile set %1 of layer type %2").arg(index).arg(type); };
        MakeTexture(set.Picture, describe);
        for (Tile& tile : set.Tiles) {
            switch (tile.Graphic.tgKind) {
                case calvix::GraphicNone:
                    for (TerraformationGraphic& frame : tile.TerraformationGraphics) MakeTexture(frame.Graphic, describe);
                    break;
                case calvix::GraphicPicture: MakeTexture(tile.Graphic, describe); break;
                case calvix::GraphicModel: LoadModel(tile.Graphic); break;
                default: break;
            }
        }
    }

    void LoadDoorSets() {
        for (size_t i = 0; i < DoorSets.size(); ++i) {
            Progress(QStringLiteral("Loading door texture %1...").arg(i));
            DecodeAhead(i, DoorSets.size(), 1, [](size_t k, Stretch& stretch) {
                for (const Graphic& picture : DoorSets[k].Pictures) stretch.Add(picture);
            });
            for (Graphic& picture : DoorSets[i].Pictures)
                MakeTexture(picture, [i] { return QStringLiteral("door set %1").arg(i); });
        }
    }

    void LoadTurretSets() {
        for (size_t i = 0; i < TurretSets.size(); ++i) {
            Progress(QStringLiteral("Loading turret texture %1...").arg(i));
            DecodeAhead(i, TurretSets.size(), 1, [](size_t k, Stretch& stretch) {
                stretch.Add(TurretSets[k].FirstGraphic);
                stretch.Add(TurretSets[k].SecondGraphic);
            });
            TurretSet& set = TurretSets[i];
            const auto describe = [i] { return QStringLiteral("turret set %1").arg(i); };
            MakeTexture(set.FirstGraphic, describe);
            MakeTexture(set.SecondGraphic, describe);
            if (const TextureRef& texture = FindTexture(set.FirstGraphic.tgTexture)) {
                set.Width = int32_t(texture->Width(0));
                set.Height = int32_t(texture->Height(0));
            }
        }
    }

    void LoadItems() {
        for (size_t i = 0; i < Items.size(); ++i) {
            StepOrYield(i, 5, "item texture");
            DecodeAhead(i, Items.size(), 5, [](size_t k, Stretch& stretch) { AddItem(Items[k], stretch); });
            Item& item = Items[i];
            const auto describe = [i] { return QStringLiteral("item %1").arg(i); };
            if (item.HoldingFrames.tgKind == calvix::GraphicPicture)
                MakeTexture(item.HoldingFrames, describe);
            else if (item.HoldingFrames.tgKind == calvix::GraphicModel)
                LoadModel(item.HoldingFrames);
            MakeTexture(item.Icon, describe);
        }
    }

    void LoadSounds() {
        for (size_t i = 0; i < Sounds.size(); ++i) {
            StepOrYield(i, 10, "sound");
            LoadSoundResource(int32_t(i), false);
        }
    }

    void LoadSystemTextures() {
        Progress(QStringLiteral("Loading system textures..."));
        for (size_t k = 0; k < SystemTextures.size(); ++k) {
            const QString name = QStringLiteral("s%1.bmp").arg(k);
            const std::optional<Bytes> bytes = GameFiles().ReadFile(name);
            SystemTextures[k] = bytes ? NewTexture(*bytes, [&] { return name; }) : nullptr;
        }
    }

    const bool quiet_;
    double step_ = 0;
    PicturesAhead ahead_;
    // The records of the kind being loaded that the pictures decoded ahead cover.
    size_t aheadEnd_ = 0;
};

int32_t LoadFailed(int32_t number) {
    Host().ShowMessage(QStringLiteral("Failed on the following operation:\r\n") + LoadingStatus,
                       QStringLiteral("InitResources Error"), MessageIcon::Error);
    TerminateResources(AllResourceKinds);
    Host().RestoreMousePointer();
    return number;
}

}  // namespace

int32_t InitResources(int32_t kinds) {
    Session().WriteLog(QStringLiteral("Initializing resources: %1.").arg(kinds));
    try {
        ResourceLoad load(kinds);
        kinds &= ~LoadedResourceKinds;
        LoadedResourceKinds |= kinds;
        load.Load(kinds);
    } catch (const LoadQuit&) {
        return -1;
    } catch (const Error& error) {
        return LoadFailed(error.number);
    } catch (const std::exception&) {
        return LoadFailed(-1);
    }
    Host().RestoreMousePointer();
    return 0;
}

void CreateEffectTextures(int32_t effectIndex) {
    if (effectIndex < 0 || size_t(effectIndex) >= Effects.size()) return;
    for (EffectFrame& frame : Effects[size_t(effectIndex)].Graphics)
        MakeTexture(frame.Picture, [effectIndex] { return QStringLiteral("effect %1").arg(effectIndex); });
}

namespace {

void FreeAudioObject(int32_t handle) {
    if (audio::Device* device = AudioDevice(); device != nullptr && handle > 0) device->Free(audio::Handle(handle));
}

}  // namespace

void SessionResourceReleaser::FreeSample(int32_t handle) { FreeAudioObject(handle); }
void SessionResourceReleaser::FreeMusic(int32_t handle) { FreeAudioObject(handle); }
void SessionResourceReleaser::FreeStream(int32_t handle) { FreeAudioObject(handle); }

}  // namespace tk
