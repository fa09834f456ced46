/*
 * Reads, writes and prints an effect through one field walk, so that the three share a single
 * field order. EffectWalk visits the fields in stored order and asks io.From whether the version
 * at hand holds each of them; its branches under Io::Reads fill in, correct or refuse values.
 * Reading walks over a copy of a starting record and then builds the timeline, and only the
 * finished effect goes back to the caller. Writing applies CheckWritable first, because the walk
 * itself checks nothing when it writes.
 */
#include "engine/formats/effect_file.h"

#include "engine/formats/effect_timeline.h"
#include "engine/formats/resource_set_file.h"
#include "engine/io/project_files.h"

#include <algorithm>
#include <cmath>

namespace tk {

using namespace resource_set;

namespace {


// The smallest stored graphic (from 100390): its picture, the sizes, three
// Bytes and the frame duration. The smallest key (before 100399): layer,
// graphic and position.
constexpr int64_t MinGraphicBytes = GraphicBytes + 4 + 4 + 3 + 4;
constexpr int64_t MinKeyBytes = 5 * 4;
// Smaller than one key, since a sequence frame may hold no keys.
constexpr int64_t MinSequenceFrameBytes = 4;

// The bits tested in the key masks of files before 100410, at the end of DescribeKey.
constexpr int32_t KeyPositionOrColor = 1 | 2;

// The reader gets a mutable record, the writer and the printer a const one. Direct assignments to
// the record therefore stand under if constexpr on Io::Reads; elsewhere they would not compile for
// the other two.
template <FieldWalker Io>
class EffectWalk {
public:
    explicit EffectWalk(Io& io) : io(io) {}

    // The order of these calls is the stored layout, so moving one changes the format. The
    // graphics come before the sequence because each key read is checked against the graphics
    // already there.
    void Describe(Rec<Io, Effect>& effect) {
        DescribeIdentity(io, effect);
        if constexpr (Io::Reads) {
            // One graphic whose picture follows the identity.
            if (!io.From(100390)) ReadOldPicture(effect);
        }
        DescribeNames(io, effect);
        if (io.From(100390)) {
            io.List("Graphics", "graphic", effect.Graphics, MinGraphicBytes,
                    [&](Rec<Io, EffectFrame>& graphic) { DescribeGraphic(graphic); });
        } else if constexpr (Io::Reads) {
            // ReadOldPicture has made exactly one graphic by now, so index 0 exists.
            io.Record("Graphics", [&] { DescribeGraphic(effect.Graphics[0]); });
        }
        if (io.From(100390)) {
            io.List("Sequence", "sequence frame", effect.Sequence, MinSequenceFrameBytes,
                    [&](Rec<Io, std::vector<EffectKey>>& keys) {
                        io.List("Keys", "key", keys, MinKeyBytes,
                                [&](Rec<Io, EffectKey>& key) { DescribeKey(key, effect); });
                    });
            io.Long("SequenceFrameDuration", effect.SequenceFrameDuration);
            if constexpr (Io::Reads) {
                // A stored duration of 0 or -5 becomes 100, so a read effect has a frame duration
                // of at least 1.
                if (effect.SequenceFrameDuration < 1) effect.SequenceFrameDuration = 100;
            }
        } else {
            io.Default(effect.Sequence, {});
            io.Default(effect.SequenceFrameDuration, 100);
        }
        if constexpr (Io::Reads) {
            if (effect.Graphics.empty() && effect.Sequence.empty())
                Refuse("Graphics", QStringLiteral("Effect has neither graphics nor a sequence."));
            // Counted before BuildEffectFrames runs, so that the refusal can name the field. The
            // limit is 2^20 = 1048576: 1024 layers in 1024 frames still pass, 1025 layers do not.
            const int64_t states = EffectTimelineStates(effect);
            if (states > MaxEffectTimelineStates)
                Refuse("Sequence", QStringLiteral("Effect timeline of %1 layer states is too large (at most %2).")
                                       .arg(states)
                                       .arg(MaxEffectTimelineStates));
        }
    }

private:
    template <typename T>
    using R = Rec<Io, T>;

    // The field is set first so that the failure names it. Only reading branches call this, so it
    // is not instantiated for the writer or the printer.
    [[noreturn]] void Refuse(const char* field, const QString& text) {
        io.place.SetField(QString::fromLatin1(field));
        io.stream.Fail(text);
    }

    // In the old layout the names stand between the picture and the rest of its graphic, so the
    // picture is read on its own and DescribeGraphic fills in the remaining fields later.
    void ReadOldPicture(Effect& effect) {
        // Clearing before the resize gives one fresh graphic; a resize alone would keep the values
        // of the starting record's first graphic.
        effect.Graphics.clear();
        effect.Graphics.resize(1);
        Graphic& picture = effect.Graphics[0].Picture;
        int32_t byteCount = 0;
        io.Long("Picture", byteCount);
        // A count of 0 means no picture: nothing more is read and the kind keeps its default.
        if (byteCount != 0) {
            io.stream.ReadArray(picture.tgPicture, byteCount, "picture bytes");
            picture.tgKind = calvix::GraphicPicture;
        }
    }

    void DescribeGraphic(R<EffectFrame>& graphic) {
        // For older files the stream is already past the picture, and the next bytes are the
        // width.
        if (io.From(100390)) io.Picture("Picture", graphic.Picture);
        io.Long("Width", graphic.Width);
        io.Long("Height", graphic.Height);
        io.Byte("TilesPerRow", graphic.TilesPerRow);
        io.Byte("TilesPerColumn", graphic.TilesPerColumn);
        io.Byte("FrameCount", graphic.FrameCount);
        io.Long("FrameDuration", graphic.FrameDuration);
        // Derived on reading and not stored: a graphic of 64 by 32 gets 0.75 * 64 = 48.
        if constexpr (Io::Reads) graphic.Radius = 0.75f * float(std::max(graphic.Width, graphic.Height));
        if (io.From(100522)) {
            io.Byte("Mode", graphic.Mode);
            io.LongArray("ParticleLifetime", graphic.ParticleLifetime);
            io.LongArray("EmissionInterval", graphic.EmissionInterval);
            io.SingleArray("StartSize", graphic.StartSize);
            io.SingleArray("SizeChange", graphic.SizeChange);
            io.SingleArray("StartSpeed", graphic.StartSpeed);
            io.SingleArray("SpeedChange", graphic.SpeedChange);
            io.LongArray("StartColors", graphic.StartColors);
            io.LongArray("EndColors", graphic.EndColors);
        }
        if constexpr (Io::Reads) {
            // Up to 100524 the particle settings were stored but not used.
            if (!io.From(100525)) {
                // This has to follow the block above: files from 100522 to 100524 do hold these
                // fields, which must be read to keep the stream in step before their values are
                // replaced. Files before 100522 get the same values.
                graphic.ParticleLifetime = {1000, 1000};
                graphic.EmissionInterval = {50, 50};
                graphic.StartSize = {1.0f, 1.0f};
                graphic.StartColors = {-1, -1};
                graphic.EndColors = {-1, -1};
            }
        }
        if (io.From(100526)) {
            io.SingleArray("StartRotation", graphic.StartRotation);
            io.SingleArray("RotationChange", graphic.RotationChange);
            io.Byte("DrawingMode", graphic.DrawingMode);
            if constexpr (Io::Reads) {
                // Files from 100526 to 100580 keep modes 0 and 1; a stored 2 becomes 0.
                if (!io.From(100581) && graphic.DrawingMode > 1) graphic.DrawingMode = 0;
            }
        }
        if (io.From(100588)) io.SingleArray("StartDistance", graphic.StartDistance);
        if (io.From(100668)) {
            io.Long("ParticleLimitMin", graphic.ParticleLimitMin);
            io.Long("ParticleLimitMax", graphic.ParticleLimitMax);
        }
        if (io.From(100711)) {
            io.Byte("RelativeToSource", graphic.RelativeToSource);
        } else {
            io.Default(graphic.RelativeToSource, 1);
        }
    }

    void DescribeKey(R<EffectKey>& key, const R<Effect>& effect) {
        io.Long("Layer", key.Layer);
        if (io.From(100399)) {
            io.Long("KeyedProperties", key.KeyedProperties);
        } else {
            // -1 has every bit set, so BuildEffectFrames takes such a key as setting each
            // property.
            io.Default(key.KeyedProperties, -1);
        }
        io.Long("GraphicIndex", key.GraphicIndex);
        if constexpr (Io::Reads) {
            // Keys of a graphic since removed fall back to the first.
            if (key.GraphicIndex > UpperBoundOf(effect.Graphics)) key.GraphicIndex = 0;
            // With 3 graphics, index 5 has just become 0 and passes, while -1 is refused. Without
            // graphics even 0 is refused, as 0 >= 0.
            if (key.GraphicIndex < 0 || size_t(key.GraphicIndex) >= effect.Graphics.size())
                Refuse("GraphicIndex", QStringLiteral("Key graphic %1 is not one of the effect's %2 graphics.")
                                           .arg(key.GraphicIndex)
                                           .arg(effect.Graphics.size()));
        }
        io.Long("X", key.X);
        io.Long("Y", key.Y);
        io.Long("Z", key.Z);
        if (io.From(100399)) {
            io.Long("Color", key.Color);
        } else {
            io.Default(key.Color, -1);
        }
        if (io.From(100400)) {
            io.Single("Scale", key.Scale);
            if constexpr (Io::Reads) {
                // No editor stores an endless scale; the box it spans holds no number.
                if (!std::isfinite(key.Scale))
                    Refuse("Scale", QStringLiteral("Key scale %1 is not a finite number.").arg(double(key.Scale)));
            }
        } else {
            io.Default(key.Scale, 1.0f);
        }
        if (io.From(100422)) {
            io.SingleArray("Rotation", key.Rotation);
        } else if constexpr (Io::Reads) {
            // The identity quaternion. All zeros would not do, because the timeline turns between
            // rotations and needs unit quaternions.
            key.Rotation = {0.0f, 0.0f, 0.0f, 1.0f};
        }
        if constexpr (Io::Reads) {
            // Applies to masks stored by 100399 to 100409: 1, 2 or 3 becomes 7, while 4 alone
            // stays 4. Files before 100399 were given -1 above and keep it.
            if (!io.From(100410) && key.KeyedProperties != -1 && (key.KeyedProperties & KeyPositionOrColor) != 0)
                key.KeyedProperties = 7;
        }
    }

    Io& io;
};

// What the reader would refuse is not written.
void CheckWritable(const Effect& effect) {
    if (effect.Graphics.empty() && effect.Sequence.empty())
        Fail(QStringLiteral("Effect has neither graphics nor a sequence."));
    for (const std::vector<EffectKey>& keys : effect.Sequence) {
        for (const EffectKey& key : keys) {
            // An index beyond the graphics is let through, because the reader turns it into 0:
            // with 2 graphics, a key naming 5 is written as 5 and read back as 0.
            if (key.GraphicIndex < 0 || effect.Graphics.empty())
                Fail(QStringLiteral("Key graphic %1 is not one of the effect's %2 graphics.")
                         .arg(key.GraphicIndex)
                         .arg(effect.Graphics.size()));
            if (!std::isfinite(key.Scale))
                Fail(QStringLiteral("Key scale %1 is not a finite number.").arg(double(key.Scale)));
        }
    }
    if (EffectTimelineStates(effect) > MaxEffectTimelineStates)
        Fail(QStringLiteral("Effect timeline of %1 layer states is too large (at most %2).")
                 .arg(EffectTimelineStates(effect))
                 .arg(MaxEffectTimelineStates));
}

// Reads the file over a copy of the record it starts from, so that a failed
// read leaves the caller's record as it was, and builds the timeline.
Effect ReadEffectFile(const Bytes& bytes, const QString& fileName, Effect effect, int32_t* version = nullptr) {
    FileReader file(bytes, fileName);
    EffectWalk<FieldReader> walk(file.reader);
    file.reader.Record("effect", [&] { walk.Describe(effect); });
    // Needs the complete record, since the box comes from graphics and keys together. If this or
    // the walk fails, the version is not handed out either.
    BuildEffectFrames(effect);
    if (version != nullptr) *version = file.Version();
    return effect;
}

}  // namespace

template <FieldWalker Io>
void DescribeEffect(Io& io, Rec<Io, Effect>& effect) {
    EffectWalk<Io>(io).Describe(effect);
}

// The template's body is in this source file, so other sources can link only to the forms
// instantiated here. A new kind of walker needs its own line.
template void DescribeEffect<FieldWriter>(FieldWriter&, const Effect&);
template void DescribeEffect<FieldReader>(FieldReader&, Effect&);
template void DescribeEffect<FieldPrinter>(FieldPrinter&, const Effect&);

Bytes BuildEffectFile(const Effect& effect) {
    // Refuses before any byte is produced.
    CheckWritable(effect);
    return BuildFile(65536, [&](FieldWriter& io) { DescribeEffect(io, effect); });
}

void WriteEffectSetFile(const QString& path, int32_t index) {
    // The bytes are complete before SaveFileAtomic is entered, so a refused effect leaves an
    // existing file at the path untouched.
    SaveFileAtomic(path, BuildEffectFile(Element(Effects, index)));
}

Effect ReadEffectRecord(const Bytes& bytes, Effect start, const QString& fileName) {
    return ReadEffectFile(bytes, fileName, std::move(start));
}

void ReadEffect(const Bytes& bytes, int32_t position, const QString& fileName) {
    Effect& element = Element(Effects, position);
    // The element is copied into the call and assigned only after the read and the timeline have
    // succeeded. Fields that an older file lacks can therefore keep the element's earlier values.
    element = ReadEffectRecord(bytes, element, fileName);
}

QString PrintEffectFile(const Bytes& bytes, const QString& fileName) {
    int32_t version = 0;
    // Starts from a blank effect, so nothing from the global list shows in the output. What is
    // printed is the record after the reader's corrections: a stored frame duration of 0 appears
    // as 100.
    const Effect effect = ReadEffectFile(bytes, fileName, Effect{}, &version);
    return PrintFile(version, [&](FieldPrinter& io) { DescribeEffect(io, effect); });
}

}  // namespace tk
