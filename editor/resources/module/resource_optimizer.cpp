/*
 * Runs two passes over the records of MediaResourceKinds. The first re-encodes their pictures in
 * memory, flags each record as changed, notes the size of its file and has the port save the kind;
 * the second reads the sizes again. Both must walk the same kinds, categories and records, because
 * savedKilobytes is the first pass's sum less the second's and sizesBefore is matched by path. A
 * cancel stops the encoding and saving but not the size bookkeeping, so the total still balances.
 */
#include "editor/resources/module/resource_optimizer.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/resource_engine.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/base/error.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <vector>

namespace tk {

namespace {

bool IsJpegFormat(FREE_IMAGE_FORMAT format) { return format == FIF_JPEG || format == FIF_J2K || format == FIF_JP2; }

void OptimizeSpriteSet(SpriteSet& set) {
    for (Graphic& graphic : set.FaceGraphics) OptimizeGraphic(graphic);
    for (SpritePose& pose : set.Poses)
        for (SpriteDirection& direction : pose.Directions)
            for (Graphic& graphic : direction.Graphics) OptimizeGraphic(graphic);
}

// Tiles need no test for having a picture of their own: OptimizeGraphic returns at once for a
// Graphic that is not a picture.
void OptimizeTileSet(TileSet& set) {
    OptimizeGraphic(set.Picture);
    for (Tile& tile : set.Tiles) {
        OptimizeGraphic(tile.Graphic);
        for (TerraformationGraphic& entry : tile.TerraformationGraphics) OptimizeGraphic(entry.Graphic);
    }
}

// The pictures of record index of the kind's category.
void OptimizeRecord(int32_t bit, int32_t category, int32_t index) {
    // Bounds-checked access: an index past the end throws instead of reading beyond the list.
    const auto at = [index](auto& list) -> auto& { return list.at(size_t(index)); };
    switch (bit) {
        case ResourceFonts: OptimizeGraphic(Fonts[index].Picture); break;
        case ResourceSpriteSets: {
            OptimizeSpriteSet(at(SpriteSets.at(size_t(category))));
            // The companion set of the same index is written with this one.
            const size_t companion = category == PartBody ? PartArms : category == PartShirt ? PartSleeves : 0;
            // 0 stands for "no companion" here, as neither arms nor sleeves are category 0. The
            // companion list may be shorter than the main one, hence the size test.
            if (companion != 0 && size_t(index) < SpriteSets[companion].size())
                OptimizeSpriteSet(SpriteSets[companion][size_t(index)]);
            break;
        }
        case ResourceEffects:
            for (EffectFrame& frame : at(Effects).Graphics) OptimizeGraphic(frame.Picture);
            break;
        case ResourceTileSets: OptimizeTileSet(at(TileSets.at(size_t(category)))); break;
        case ResourceDoorSets:
            for (Graphic& graphic : at(DoorSets).Pictures) OptimizeGraphic(graphic);
            break;
        case ResourceItems: {
            Item& item = at(Items);
            OptimizeGraphic(item.Icon);
            OptimizeGraphic(item.HoldingFrames);
            break;
        }
        default: break;  // sounds hold no pictures; they are rewritten all the same
    }
}

// The upper bound is the last index, so a bound of -1 means no records and gives 0.
int32_t RecordCount(int32_t bit, int32_t category) { return ResourceUpperBound(bit, category) + 1; }

// Set for each optimised record whether or not a picture shrank, since the save writes only
// flagged records and this run is to rewrite them all.
void MarkChanged(int32_t bit, int32_t category, int32_t index) {
    TransferResource(category, index, AreaChanged, Variant(true), ValuePlace, 0, AreaNone, bit);
}

QString RecordPath(const QString& folder, int32_t bit, int32_t category, int32_t index) {
    return QDir(folder).filePath(QString::number(index) + GetResourceExtension(bit, category));
}

int64_t FileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// Truncates per file, so small savings can vanish or count in full: 2047 to 1024 bytes saves 0 KB,
// 2048 to 2047 bytes saves 1 KB.
int32_t Kilobytes(int64_t bytes) { return static_cast<int32_t>(bytes / 1024); }

QString Line(int32_t bit, int32_t category, int32_t index) {
    return GetResourceKindName(bit) + QStringLiteral(": ") + ResourceName(bit, category, index);
}

// Kinds saved before a cancel stay saved. In the kind where the cancel arrives, the records
// already done keep their new pictures and changed flags in memory, but their files are not
// written by this run.
void OptimizeKind(const QString& folder, const KindCategories& kind, const ResourceOptimizerPort& port,
                  ResourceOptimizeResult& result) {
    for (int32_t category : kind.categories) {
        const int32_t count = RecordCount(kind.bit, category);
        if (count <= 0) continue;
        if (!port.cancelled()) {
            port.setProgressMaximum(count);
            port.setProgress(0);
        }
        for (int32_t index = 0; index < count; ++index) {
            port.addLine(QStringLiteral("Optimizing ") + Line(kind.bit, category, index) + QStringLiteral("..."));
            // Asked again for each record because processEvents below can set the flag; a cancel
            // takes effect from the next record on.
            if (!port.cancelled()) {
                OptimizeRecord(kind.bit, category, index);
                MarkChanged(kind.bit, category, index);
                port.setProgress(index + 1);
                port.processEvents();
            }
            const QString path = RecordPath(folder, kind.bit, category, index);
            // Read before the kind is saved, so this is still the old file's size. It is taken
            // after a cancel too, because MeasureKind subtracts every record's size.
            const int64_t size = FileSize(path);
            result.sizesBefore[path] = size;
            result.savedKilobytes += Kilobytes(size);
        }
    }
    // Written only once every record of the kind was done.
    if (!port.cancelled()) port.save(kind.bit);
}

// Must run after the saves. A file that went from 10240 to 6144 bytes added 10 in the first pass
// and takes off 6 here, leaving 4 KB saved.
void MeasureKind(const QString& folder, const KindCategories& kind, ResourceOptimizeResult& result) {
    for (int32_t category : kind.categories) {
        const int32_t count = RecordCount(kind.bit, category);
        for (int32_t index = 0; index < count; ++index) {
            const QString path = RecordPath(folder, kind.bit, category, index);
            const int64_t size = FileSize(path);
            result.savedKilobytes -= Kilobytes(size);
            const auto before = result.sizesBefore.find(path);
            // Compares bytes, not kilobytes, so a record can be listed as changed and still add
            // nothing to the total.
            if (before == result.sizesBefore.end() || before->second != size)
                result.changed << Line(kind.bit, category, index);
        }
    }
}

}  // namespace

bool OptimizeGraphic(Graphic& graphic) {
    if (graphic.tgKind != calvix::GraphicPicture) return false;
    const std::vector<uint8_t>& stored = graphic.tgPicture;
    if (IsJpegFormat(PictureFormatOf(stored.data(), stored.size()))) return false;
    std::vector<uint8_t> encoded;
    try {
        const Bitmap bitmap = DecodePicture(stored.data(), stored.size());
        if (!bitmap) return false;
        // Only the bytes are taken from the new Graphic; the other fields of the original stay as
        // they were.
        encoded = EncodeGraphicPicture(bitmap.get()).tgPicture;
    } catch (const Error&) {
        // A picture that cannot be decoded or encoded is skipped, so it does not end the run for
        // the rest.
        return false;
    }
    // A picture that PNG does not make smaller keeps its file's bytes.
    if (encoded.empty() || encoded.size() >= stored.size()) return false;
    // stored refers to this same vector, so the lengths have to be compared before the move.
    graphic.tgPicture = std::move(encoded);
    return true;
}

ResourceOptimizeResult OptimizeResources(const QString& folder, const ResourceOptimizerPort& port) {
    ResourceOptimizeResult result;
    for (const KindCategories& kind : MediaResourceKinds()) OptimizeKind(folder, kind, port, result);
    // Drops the progress lines, so the list ends up with the changed records only.
    port.clearLines();
    for (const KindCategories& kind : MediaResourceKinds()) MeasureKind(folder, kind, result);
    for (const QString& line : result.changed) port.addLine(line);
    result.cancelled = port.cancelled();
    return result;
}

QString SavedMegabytesText(int32_t kilobytes) {
    // kilobytes x 100 / 1024 is exact in a double; nearbyint rounds halves to even.
    const double hundredths = std::nearbyint(double(kilobytes) * 25.0 / 256.0);
    QString text = QString::number(hundredths / 100.0, 'f', QLocale::FloatingPointShortest);
    // Losses of 1 to 5 KB round to negative zero, whose sign would otherwise show.
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    // QString::number writes a "." whatever the locale is, so the separator is put in afterwards.
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text + QStringLiteral(" MB");
}

}  // namespace tk
