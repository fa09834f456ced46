/*
 * Estimates what each resource costs by adding fixed record sizes to the lengths of the lists,
 * texts and media it holds, and gathers the figures into rows closed by a total. ProfileResources
 * drives the work: for each index of a listed kind, SizesOf picks the size procedure, which
 * descends through the nested records. Texture and audio figures come from the ProfilerMedia
 * callbacks, handed down by reference to the places that need them. ProfileColumnTexts then turns
 * a row into shown texts and sort keys, and ProfilerSort keeps which column orders the list. The
 * records are read straight from the global lists, which must not change during a run.
 */
#include "editor/resources/module/resource_profiler.h"

#include "editor/resources/module/resource_engine.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/base/settings.h"
#include "engine/io/project_files.h"
#include "engine/model/resources.h"

#include <QFileInfo>

#include <span>

namespace tk {

namespace {

constexpr int64_t GraphicRecordBytes = 28;
constexpr int64_t KeyBytes = 64;
constexpr double Kilobyte = 1024.0;
constexpr double Megabyte = 1048576.0;

// Two bytes per character, as the editor keeps its texts.
int64_t TextBytes(const QString& text) { return 2 * int64_t(text.size()); }

int64_t GraphicsMemorySize(std::span<const Graphic> graphics, const ProfilerMedia& media) {
    int64_t size = 0;
    for (const Graphic& graphic : graphics) size += GraphicMemorySize(graphic, media);
    return size;
}

// Two outputs and one argument of five characters give 60 + 8 + 10 = 78 bytes.
int64_t NodeMemorySize(const ScriptNode& node) {
    int64_t size = 60 + 4 * int64_t(node.Outputs.size());
    for (const QString& argument : node.Arguments) size += TextBytes(argument);
    return size;
}

// ---------------------------------------------------------------- per kind

int64_t FontMemorySize(const Font& font, const ProfilerMedia& media) {
    // The font's texture is its own, not its picture's.
    Graphic picture = font.Picture;
    // Set on a copy, so the font's record stays as it is. GraphicMemorySize still adds the texture
    // only when the picture's kind is GraphicPicture.
    picture.tgTexture = font.Texture;
    return GraphicMemorySize(picture, media) + 176 + 20 * int64_t(font.Glyphs.size());
}

int64_t SpriteMemorySize(int32_t category, size_t index, const ProfilerMedia& media) {
    int64_t size = SpriteSetMemorySize(SpriteSets[size_t(category)][index], media);
    // A body takes in the arms of the same index and a shirt its sleeves; -1 means that the
    // category counts alone.
    const int32_t companion = category == PartBody ? PartArms : category == PartShirt ? PartSleeves : -1;
    // The companion list may be shorter than the main one; an index past its end adds nothing.
    if (companion >= 0 && index < SpriteSets[size_t(companion)].size())
        size += SpriteSetMemorySize(SpriteSets[size_t(companion)][index], media);
    return size;
}

int64_t EffectMemorySize(const Effect& effect, const ProfilerMedia& media) {
    int64_t size = 84 + LayerListMemorySize(effect.Sequence) + LayerListMemorySize(effect.Timeline);
    for (const EffectFrame& frame : effect.Graphics) size += GraphicMemorySize(frame.Picture, media);
    return size;
}

int64_t TileSetMemorySize(const TileSet& set, const ProfilerMedia& media) {
    int64_t size = 12100 + GraphicMemorySize(set.Picture, media);
    for (const Tile& tile : set.Tiles) {
        // An animation frame adds one byte: a tile with four of them counts 188 + 4 = 192 before
        // its graphics.
        size += 188 + int64_t(tile.AnimationFrames.size()) + GraphicMemorySize(tile.Graphic, media);
        for (const TerraformationGraphic& entry : tile.TerraformationGraphics)
            size += 52 + GraphicMemorySize(entry.Graphic, media);
    }
    return size;
}

int64_t ItemMemorySize(const Item& item, const ProfilerMedia& media) {
    int64_t size = 1176 + GraphicMemorySize(item.Icon, media) + GraphicMemorySize(item.HoldingFrames, media);
    // Passing withRecord as true adds 172 bytes for each script, compiled or not. Input triggers
    // and custom events pass false and add a fixed size of their own instead.
    for (const EventScript& script : item.EventScripts) size += EventScriptMemorySize(script, true, false);
    return size;
}

int64_t InputSetMemorySize(const InputSet& set) {
    int64_t size = 48;
    for (const InputTrigger& trigger : set.Triggers)
        size += 180 + EventScriptMemorySize(trigger.Script, false, false) + 56 * int64_t(trigger.Bindings.size());
    return size;
}

// Neither actor counts its 3100-byte record here. SizesOf adds a fixed 6272 to the memory figure
// instead, while the save figure is this sum alone, taken without nodes.
int64_t TemplateMemorySize(const ActorTemplate& actorTemplate, bool withoutNodes) {
    return ActorMemorySize(actorTemplate.BaseActor, false, withoutNodes) +
           ActorMemorySize(actorTemplate.DefaultActor, false, withoutNodes);
}

// ---------------------------------------------------------------- rows

int32_t UpperBound(int32_t bit, int32_t category) { return ResourceUpperBound(bit, category); }

QString NameOf(int32_t bit, int32_t category, int32_t index) { return ResourceName(bit, category, index); }

// The file is looked up by its index followed by the kind's extension. A kind without an
// extension, an empty game folder and a file that is not found all give 0, so a 0 does not tell
// which of them it was.
int64_t FileSize(int32_t bit, int32_t category, int32_t index) {
    const QString extension = GetResourceExtension(bit, category);
    if (extension.isEmpty() || GameFolder.isEmpty()) return 0;
    const QString path = FindProjectFile(GameFolder, QString::number(index) + extension);
    return path.isEmpty() ? 0 : QFileInfo(path).size();
}

struct Sizes {
    int64_t memory = 0;
    int64_t save = 0;
};

// A result braced with one value sets memory and leaves save at 0. The index must lie within the
// kind's bound, as the loop in ProfileResources sees to: the sprite lists are read with [], which
// does no range check.
Sizes SizesOf(int32_t bit, int32_t category, int32_t index, const ProfilerMedia& media) {
    const auto at = size_t(index);
    switch (bit) {
        case ResourceFonts: return {FontMemorySize(Fonts[index], media)};
        case ResourceSpriteSets: return {SpriteMemorySize(category, at, media)};
        case ResourceEffects: return {EffectMemorySize(Effects.at(at), media)};
        case ResourceTileSets: return {TileSetMemorySize(TileSets[size_t(category)].at(at), media)};
        case ResourceDoorSets: return {208 + GraphicsMemorySize(DoorSets.at(at).Pictures, media)};
        case ResourceItems: return {ItemMemorySize(Items.at(at), media)};
        case ResourceSounds: return {SoundMemorySize(Sounds.at(at), media)};
        case ResourceInputSets: return {InputSetMemorySize(InputSets.at(at))};
        case ResourceCustomEvents: return {252 + EventScriptMemorySize(CustomEvents.at(at).Script, false, false)};
        case ResourceActorTemplates: {
            const ActorTemplate& actorTemplate = ActorTemplates.at(at);
            return {6272 + TemplateMemorySize(actorTemplate, false), TemplateMemorySize(actorTemplate, true)};
        }
        // A kind without a case counts 0 and raises no error, so a kind added to ListedKinds needs
        // its own case to show a size.
        default: return {};
    }
}

// The media kinds, then the game-state kinds; arms (9) and sleeves (10)
// have no rows: they count with bodies and shirts.
const std::vector<KindCategories>& ListedKinds() {
    // Built once, on the first call, and returned by reference afterwards. The three kinds added
    // here have the single category 0.
    static const std::vector<KindCategories> kinds = [] {
        std::vector<KindCategories> listed = MediaResourceKinds();
        for (const int32_t bit : {ResourceInputSets, ResourceCustomEvents, ResourceActorTemplates})
            listed.push_back({bit, {0}});
        return listed;
    }();
    return kinds;
}

// With the kilobyte unit, 1536 bytes become 1.50 KB. The locale chooses the decimal sign and the
// grouping, so these texts do not sort by number; SizeSortKey gives the texts that do.
QString ShownSize(int64_t bytes, double unit, const char* suffix, const QLocale& locale) {
    return locale.toString(double(bytes) / unit, 'f', 2) + QLatin1String(suffix);
}

}  // namespace

int64_t GraphicMemorySize(const Graphic& graphic, const ProfilerMedia& media) {
    int64_t size = GraphicRecordBytes;
    // Stored bytes and a texture count for the picture kind alone; another kind costs just its
    // record. A picture of 1000 stored bytes with a 4096-byte texture gives 28 + 1000 + 4096 =
    // 5124.
    if (graphic.tgKind != calvix::GraphicPicture) return size;
    size += int64_t(graphic.tgPicture.size());
    if (graphic.tgTexture != 0 && media.textureBytes) size += media.textureBytes(graphic.tgTexture);
    return size;
}

int64_t SpriteSetMemorySize(const SpriteSet& set, const ProfilerMedia& media) {
    int64_t size = 536 + GraphicsMemorySize(set.FaceGraphics, media);
    for (const SpritePose& pose : set.Poses)
        for (const SpriteDirection& direction : pose.Directions) size += GraphicsMemorySize(direction.Graphics, media);
    return size;
}

int64_t LayerListMemorySize(const std::vector<std::vector<EffectKey>>& list) {
    int64_t size = 0;
    for (const std::vector<EffectKey>& keys : list) size += KeyBytes * int64_t(keys.size());
    return size;
}

int64_t EventScriptMemorySize(const EventScript& script, bool withRecord, bool withoutNodes) {
    int64_t size = withRecord ? 172 : 0;
    // An uncompiled script stops here with 172 or 0, whatever nodes or statements it still holds.
    if (!script.IsCompiled) return size;
    // The save figure leaves out the nodes and keeps the statements: one with three tokens counts
    // 20 + 60 = 80 either way.
    if (!withoutNodes)
        for (const NodeCluster& cluster : script.NodeClusters) {
            size += 8;
            for (const ScriptNode& node : cluster.Nodes) size += NodeMemorySize(node);
        }
    for (const ScriptStatement& statement : script.Statements) size += 20 + 20 * int64_t(statement.Tokens.size());
    return size;
}

int64_t TriggerListMemorySize(const std::vector<EventTrigger>& list, bool withoutNodes) {
    int64_t size = 0;
    for (const EventTrigger& trigger : list) {
        // The script's own record is not added, only the 184 bytes of the trigger. withoutNodes
        // reaches no further than the script, so the argument texts below count in both modes.
        size += 184 + EventScriptMemorySize(trigger.Script, false, withoutNodes);
        for (const QString& argument : trigger.Arguments) size += TextBytes(argument);
    }
    return size;
}

int64_t ActorMemorySize(const Actor& actor, bool withRecord, bool withoutNodes) {
    return (withRecord ? 3100 : 0) + TriggerListMemorySize(actor.Triggers, withoutNodes);
}

int64_t SoundMemorySize(const Sound& sound, const ProfilerMedia& media) {
    const int64_t stored = 68 + int64_t(sound.Data.size());
    if (sound.Kind == SoundSample) {
        // The function is tested first because calling an empty std::function throws. A known
        // decoded length replaces the stored size and is not added to it.
        const std::optional<int64_t> bytes = media.sampleBytes ? media.sampleBytes(sound.Handle) : std::nullopt;
        return bytes.value_or(stored);
    }
    // This leans on the order of the sound kinds: one that comes after SoundWma is never looked up
    // as a channel and counts its stored size.
    if (sound.Kind > SoundWma) return stored;
    const std::optional<ProfilerChannelInfo> info = media.channelInfo ? media.channelInfo(sound.Handle) : std::nullopt;
    if (!info) return stored;
    // The cast comes first, so the whole product is worked out in 64 bits. With 500 ms, 2 channels
    // and 44100 Hz this gives 44100 samples, which the next line makes 88200 bytes at two bytes
    // each or 176400 in floating point.
    int64_t size = int64_t(media.bufferMilliseconds) * info->channels * info->frequency / 1000;
    if (!info->eightBit) size *= info->floatingPoint ? 4 : 2;
    return size;
}

std::vector<ResourceProfile> ProfileResources(const ProfilerMedia& media) {
    std::vector<ResourceProfile> rows;
    ResourceProfile total{QStringLiteral("Total"), QString()};
    for (const KindCategories& kind : ListedKinds()) {
        const QString type = GetResourceKindName(kind.bit);
        for (const int32_t category : kind.categories) {
            const int32_t upperBound = UpperBound(kind.bit, category);
            // The bound is the last index and not a count, so a kind with nothing to list needs a
            // bound below 0 to give no rows.
            for (int32_t index = 0; index <= upperBound; ++index) {
                const Sizes sizes = SizesOf(kind.bit, category, index, media);
                // The reference is good only until the next emplace_back, which may move the rows,
                // so the totals are added right away.
                ResourceProfile& row = rows.emplace_back(ResourceProfile{NameOf(kind.bit, category, index), type,
                                                                         sizes.memory, sizes.save,
                                                                         FileSize(kind.bit, category, index)});
                total.memory += row.memory;
                total.save += row.save;
                total.file += row.file;
            }
        }
    }
    rows.push_back(std::move(total));
    return rows;
}

std::array<QString, 8> ProfileColumnTexts(const ResourceProfile& row, bool total, const QLocale& locale) {
    const double shownUnit = total ? Megabyte : Kilobyte;
    const char* suffix = total ? " MB" : " KB";
    return {row.name,
            row.type,
            ShownSize(row.memory, shownUnit, suffix, locale),
            ShownSize(row.save, shownUnit, suffix, locale),
            ShownSize(row.file, shownUnit, suffix, locale),
            SizeSortKey(double(row.memory) / Kilobyte),
            SizeSortKey(double(row.save) / Kilobyte),
            SizeSortKey(double(row.file) / Kilobyte)};
}

// Eleven characters in all, padded with zeros: 1.5 gives 00000001.50 and 10 gives 00000010.00,
// which compare rightly as text. This holds for sizes from 0 up to eight integer digits.
QString SizeSortKey(double kilobytes) { return QString::asprintf("%011.2f", kilobytes); }

void ProfilerSort::ColumnClick(int32_t column) {
    // Size columns 2 to 4 are ordered by their key columns 5 to 7. A click on column 3 stores key
    // 6, and a second click finds 6 - 3 == 3 and turns the direction round.
    const int32_t columnKey = column >= 2 ? column + 3 : column;
    // key starts at 0, the name column, so without the test of sorted the very first click on the
    // name would sort downwards.
    if (sorted && (key == column || (key >= 3 && key - 3 == column))) {
        ascending = !ascending;
        return;
    }
    sorted = true;
    key = columnKey;
    ascending = true;
}

// Names that differ only in case are equal here, so their order among themselves is left to the
// sort that uses this.
bool ProfileTextLess(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

}  // namespace tk
