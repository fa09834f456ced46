/*
 * Brings the rows of an import list into the project's record arrays. RunImport hands each row to
 * ImportRow, which goes by the file's extension: a sound or picture becomes a new record built on
 * the default one, while a resource-set file is read into a slot appended to its array and then
 * kept, copied over an existing record or dropped. A row that put a record into the project
 * returns an empty status and adds its kind bit to a mask shared by the whole run. After the last
 * row references are re-linked, and only then are the panels of the kinds in the mask saved.
 */
#include "editor/resources/module/import_run.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/project/audio_classification.h"
#include "editor/project/default_records.h"
#include "editor/project/file_copies.h"
#include "editor/project/legacy_conversion.h"
#include "editor/project/name_utilities.h"
#include "editor/resources/module/graphic_import.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/resource_engine.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/load/linking.h"
#include "engine/load/resource_release.h"
#include "engine/model/actor.h"
#include "engine/model/resources.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tk {

namespace {

// Every run-time resource but the environment kind's, which has none.
constexpr int32_t ReleasedKinds = 131007;
// The kinds saved at the end, in ascending order: the bits 1 to 4096.
constexpr int32_t SavedKindCount = 13;

// A status that is not empty goes into the row's Action as it stands; RunImport turns an empty one
// into "Imported!".
const QString SkippedStatus = QStringLiteral("Skipped.");
const QString ExportedStatus = QStringLiteral("Exported.");

// The part of the path after its last separator, either way round.
QString FilePart(const QString& path) {
    // Without a separator both searches give -1 and the whole path is returned. In
    // "C:\art/hat.qit" the separators are at 2 and 6, so the name starts at 7: "hat.qit".
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// The bound is the last index, not a count: a list with bound 4 is grown by one record by passing
// 5, and passing 4 again takes that record back.
void SetUpperBound(int32_t kind, int32_t subIndex, int32_t upperBound) {
    TransferResource(subIndex, UpperBoundIndex, AreaNone, Variant(upperBound), ValuePlace, UpperBoundIndex, AreaNone,
                     kind);
}

// The target index stands before the source index, as in TransferResource; both lie in the same
// array.
void CopyRecord(int32_t kind, int32_t subIndex, int32_t to, int32_t from) {
    TransferResource(subIndex, to, AreaRecord, Variant(), subIndex, from, AreaRecord, kind);
}

void SetChanged(int32_t kind, int32_t subIndex, int32_t index) {
    TransferResource(subIndex, index, AreaChanged, Variant(true), ValuePlace, UpperBoundIndex, AreaNone, kind);
}

// The record the body's or shirt's file also holds at the same index.
int32_t CompanionList(int32_t kind, int32_t subIndex) {
    // -1 means the record stands alone and no second list has to be copied with it.
    if (kind != ResourceSpriteSets) return -1;
    if (subIndex == PartBody) return PartArms;
    if (subIndex == PartShirt) return PartSleeves;
    return -1;
}

// Hands the file's bytes to the reader of the kind for record index.
void ReadSetFile(const Bytes& bytes, int32_t kind, int32_t subIndex, int32_t index, const QString& fileName,
                 const ImportRunServices& services) {
    switch (kind) {
        case ResourceFonts: ReadFont(bytes, index, fileName); break;
        case ResourceSpriteSets: ReadSpriteSet(bytes, subIndex, index, fileName); break;
        case ResourceEffects: ReadEffect(bytes, index, fileName); break;
        case ResourceTileSets: ReadTileSet(bytes, subIndex, index, fileName); break;
        case ResourceDoorSets: ReadDoorSet(bytes, index, fileName); break;
        case ResourceVehicleSets:
            ReadVehicleSet(bytes, index, fileName);
            // Works on the record just read at this index, so it must follow the read; the turret
            // sets below keep the same order.
            ConvertVehicleSet(index);
            break;
        case ResourceEnvironmentObjects:
            ReadEnvironmentObject(bytes, index, fileName);
            // The callback gets a reference into the appended record, which ImportSetFile drops
            // right after; it must be done with the graphic, or have copied it, when it returns.
            if (services.exportGraphic) services.exportGraphic(EnvironmentObjects[size_t(index)].Graphic);
            break;
        case ResourceTurretSets:
            ReadTurretSet(bytes, index, fileName);
            ConvertTurretSet(index);
            break;
        case ResourceItems: ReadItem(bytes, index, fileName); break;
        case ResourceSounds: ReadSound(bytes, index, fileName); break;
        case ResourceCustomEvents: ReadCustomEvent(bytes, index, fileName); break;
        case ResourceInputSets: ReadInputSet(bytes, index, fileName); break;
        // Read as the editor reads it: no run-time state.
        case ResourceActorTemplates: ReadActorTemplate(bytes, index, fileName); break;
        // Ends in the catch of ImportSetFile, which takes the appended slot back.
        default: Fail(QStringLiteral("No resource kind %1 to import.").arg(kind));
    }
}

// Always appends a record, whatever the row's action. The append comes last, so a file that can't
// be read or classified leaves Sounds and the mask untouched.
QString ImportSound(const QString& file, const QString& name, int32_t& mask) {
    Bytes bytes;
    uint8_t soundKind = SoundSample;
    try {
        bytes = ReadFileBytes(file);
    } catch (const Error&) {
        return QStringLiteral("Audio could not be properly read.");
    }
    // Goes by the bytes, not the extension, and has to come before they are moved into the record.
    if (!ClassifyAudioBytes(bytes, soundKind)) return QStringLiteral("Audio could not be properly read.");
    Sound sound = DefaultSound;
    NewUniqueId(sound.Id);
    sound.Data = std::move(bytes);
    sound.Kind = soundKind;
    // Music plays once at a time; a sample keeps the default's overlap.
    if (soundKind != SoundSample) sound.MaxOverlap = 1;
    sound.Name = name;
    sound.DisplayName = name;
    sound.NoData = false;
    sound.Changed = true;
    Sounds.push_back(std::move(sound));
    mask |= ResourceSounds;
    return {};
}

// The picture as its content says, else as its name says; null when it is
// none or too large.
Bitmap LoadPicture(const QString& file, Bytes& bytes, FREE_IMAGE_FORMAT& content) {
    // The size is checked before reading, so an oversized file is never loaded into memory.
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > MaxImportFileSize) return {};
    bytes = ReadFileBytes(file);
    // Stays FIF_UNKNOWN for the caller when only the name below tells the format. ImportPicture
    // relies on this: it keeps the original bytes only if the content itself proved to be JPEG or
    // PNG, so a JPEG named "a.bmp" is kept while a file known by its name alone is encoded anew.
    content = PictureFormatOf(bytes.data(), bytes.size());
    FREE_IMAGE_FORMAT format = content;
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(QFile::encodeName(file).constData());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return {};
    return DecodePicture(bytes.data(), bytes.size(), format);
}

QString ImportPicture(const QString& file, const QString& name, int32_t& mask) {
    // Starts from the default effect's first frame so that the frame's other settings carry over;
    // only the size and the picture are replaced.
    EffectFrame frame = DefaultEffect.Graphics.empty() ? EffectFrame{} : DefaultEffect.Graphics.front();
    try {
        Bytes bytes;
        FREE_IMAGE_FORMAT content = FIF_UNKNOWN;
        // Decoded even when the original bytes are kept, because the decoding gives the frame's
        // size and shows that the picture can be read.
        Bitmap bitmap = LoadPicture(file, bytes, content);
        if (!bitmap) return QStringLiteral("Graphic could not be properly read.");
        // Taken before the bitmap is moved into the encoder below.
        frame.Width = bitmap.Width();
        frame.Height = bitmap.Height();
        // JPEG and PNG files are kept byte for byte; any other becomes PNG.
        if (content == FIF_JPEG || content == FIF_PNG) {
            frame.Picture = Graphic{};
            frame.Picture.tgPicture = std::move(bytes);
            frame.Picture.tgKind = calvix::GraphicPicture;
        } else {
            frame.Picture = EncodeGraphicPicture(std::move(bitmap));
        }
    } catch (const Error&) {
        return QStringLiteral("Graphic could not be properly read.");
    }
    Effect effect = DefaultEffect;
    // Replaces whatever frames the default effect has, leaving exactly one.
    effect.Graphics.assign(1, std::move(frame));
    NewUniqueId(effect.Id);
    effect.Name = name;
    effect.DisplayName = name;
    effect.Changed = true;
    Effects.push_back(std::move(effect));
    mask |= ResourceEffects;
    return {};
}

// A new identifier for record index, so that it is a resource of its own.
void GiveRandomIdentifier(int32_t kind, int32_t subIndex, int32_t index) {
    // Each part of the identifier is drawn on its own and cut to a whole number: a fraction of 0.5
    // gives 128, one of 0.999 gives 255.
    for (int32_t area = AreaUniqueIdFirst; area <= AreaUniqueIdLast; ++area)
        TransferResource(subIndex, index, area, Variant(int32_t(RandomFraction() * 256.0)), ValuePlace,
                         UpperBoundIndex, AreaNone, kind);
}

// Reads the file into a new last slot first, so an existing record is overwritten only after the
// whole file was read without error. With an upper bound of 4 the file goes to index 5;
// overwriting record 2 then copies 5 to 2 and sets the bound back to 4, while importing as new
// leaves the bound at 5.
QString ImportSetFile(const ImportListRow& row, int32_t kind, int32_t subIndex, int32_t& mask,
                      const ImportRunServices& services) {
    bool failed = false;
    int32_t newIndex = -1;
    try {
        // A sprite category or tile-set type without an array fails here.
        newIndex = ResourceUpperBound(kind, subIndex) + 1;
        // The slot must exist before the reader fills it. This has a try block of its own because
        // a failure here leaves no slot to take back.
        SetUpperBound(kind, subIndex, newIndex);
    } catch (const Error&) {
        return QStringLiteral("Could not load resource.");
    }
    try {
        ReadSetFile(ReadFileBytes(row.FullFile), kind, subIndex, newIndex, FilePart(row.FullFile), services);
        // Marked on the appended record before any copy; the overwrite below sets no flag at the
        // replaced index itself.
        SetChanged(kind, subIndex, newIndex);
        if (row.ActionId == ImportOverwrite) {
            // The replaced record keeps its index; a body's arms and a
            // shirt's sleeves come along with it.
            if (row.ConflictResourceId < 0 || row.ConflictResourceId >= newIndex)
                Fail(QStringLiteral("No resource %1 to overwrite.").arg(row.ConflictResourceId));
            // The check above also rules out newIndex, which is the temporary slot and not a
            // record to replace.
            CopyRecord(kind, subIndex, row.ConflictResourceId, newIndex);
            const int32_t companion = CompanionList(kind, subIndex);
            // Both lists use the same two indexes, since a body and its arms, or a shirt and its
            // sleeves, are paired by index.
            if (companion >= 0) CopyRecord(kind, companion, row.ConflictResourceId, newIndex);
        } else if (row.ConflictId == ImportConflictById) {
            // Imported as new although its identifier is already taken: with the old one, two
            // records would answer to the same UniqueId when references are re-linked.
            GiveRandomIdentifier(kind, subIndex, newIndex);
        }
    } catch (const Error&) {
        failed = true;
    }
    // The slot stays only for a record imported as new. After a failure it is unusable, after an
    // overwrite it is a duplicate, and an environment object is only exported.
    if (failed || kind == ResourceEnvironmentObjects || row.ActionId == ImportOverwrite)
        SetUpperBound(kind, subIndex, newIndex - 1);
    if (failed) return QStringLiteral("Could not load resource.");
    if (kind == ResourceEnvironmentObjects) return ExportedStatus;
    // Reached by overwritten records too, as their kind needs saving just as much; failed and
    // exported rows have returned before.
    mask |= kind;
    return {};
}

// Calling an empty std::function throws std::bad_function_call, and a service may be left empty.
void Call(const std::function<void()>& call) {
    if (call) call();
}

// Goes through every item, tile set and sprite set, not just the new ones, because a record
// already in the project may refer to one that has just arrived.
void Relink() {
    // A named local, so it lives until the function returns and spans all three loops.
    const LinkingPass pass;
    for (int32_t i = 0; i < int32_t(Items.size()); ++i) LinkItem(i);
    for (int32_t type = 0; type < TileSetTypeCount; ++type)
        for (int32_t i = 0; i < int32_t(TileSets[size_t(type)].size()); ++i) LinkTileSet(type, i);
    for (int32_t category = 0; category < SpriteCategoryCount; ++category)
        for (int32_t i = 0; i < int32_t(SpriteSets[size_t(category)].size()); ++i) LinkSpriteSet(category, i);
}

}  // namespace

QString ImportRow(const ImportListRow& row, int32_t& mask, const ImportRunServices& services) {
    // The second test also stops a row that has already run, since RunImport sets this conflict
    // code after each row; a second "Go" doesn't import it twice.
    if (row.ActionId == ImportSkip || row.ConflictId == ImportNotImportable) return SkippedStatus;
    if (services.showInfo) services.showInfo(QStringLiteral("Importing ") + row.File + QStringLiteral("..."));
    // Taken from FullFile because for a package entry File names the package, not the entry.
    const QString extension = ImportExtension(row.FullFile);
    const QString name = FileNameToDisplayName(FilePart(row.FullFile));
    if (IsImportSoundExtension(extension)) return ImportSound(row.FullFile, name, mask);
    if (IsImportPictureExtension(extension)) return ImportPicture(row.FullFile, name, mask);
    int32_t kind = 0;
    int32_t subIndex = 0;
    if (ResourceSetExtensionKind(extension, kind, subIndex)) return ImportSetFile(row, kind, subIndex, mask, services);
    return SkippedStatus;
}

void RunImport(ImportList& list, const ImportRunServices& services) {
    Call(services.clearObjectClipboard);
    // Comes before the first row, as the rows grow the record arrays and overwrite records in
    // them.
    TerminateResources(ReleasedKinds);
    int32_t mask = 0;
    for (size_t i = 0; i < list.Rows.size(); ++i) {
        ImportListRow& row = list.Rows[i];
        const QString status = ImportRow(row, mask, services);
        row.Action = status.isEmpty() ? QStringLiteral("Imported!") : status;
        // Set whatever the status was, so a failed row isn't tried again either.
        row.ConflictId = ImportNotImportable;
        if (services.rowDone) services.rowDone(i);
    }
    if (services.showInfo) services.showInfo(QStringLiteral("Saving project..."));
    // Must precede the saves, so that the panels save records whose references are already linked.
    Relink();
    for (int32_t k = 0; k < SavedKindCount; ++k) {
        const int32_t bit = PowerOfTwo(k);
        // One save per kind, however many rows brought records of it: three sounds and one effect
        // make two saves.
        if ((mask & bit) != 0 && services.savePanel) services.savePanel(bit);
    }
    if (services.showInfo) services.showInfo(QStringLiteral("Refreshing project..."));
    Call(services.rebuildEventIcons);
    Call(services.rebuildActorTemplateIcons);
    Call(services.rebuildEffectIcons);
    if (services.showInfo) services.showInfo(QString());
    // Cleared even when rows failed or were skipped.
    list.Dirty = false;
}

}  // namespace tk
