/*
 * Stores sprite sets and reads them back, including the layouts of older versions. SpriteSetWalk
 * visits the fields in file order for the writer, the reader and the printer; a body or shirt file
 * can carry a second record, for its arms or sleeves. The reader takes in what a record holds,
 * then derives what its version lacked, and then mirrors a body's points. The walk object carries
 * state between these steps: the frames still allowed, the old extension point and the preview
 * index. Reading into the global lists goes through copies, assigned once the walk has succeeded.
 */
#include "engine/formats/sprite_set_file.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/formats/resource_set_file.h"
#include "engine/io/image_operations.h"
#include "engine/io/project_files.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tk {

using namespace resource_set;

namespace {

// Parts the writer from the printer, which both take the paths where Io::Reads is false.
template <FieldWalker Io>
constexpr bool Writes = std::is_same_v<Io, FieldWriter>;

// Files store the standard poses by upper bound, not by count, so the last index is what they are
// compared with.
constexpr int32_t LastStandardPose = StandardPoseCount - 1;
// The fill of the picture strips made here; margins and cells that receive no old picture keep it.
constexpr int32_t Magenta = int32_t(0xFFFF00FFu);

// The smallest stored pose: its name, four Longs and eight directions of
// one empty graphic each.
constexpr int64_t MinPoseBytes = TextBytes + 4 * 4 + DirectionCount * GraphicBytes;
// An entry of a list by identifier: the identifier and its Byte.
constexpr int64_t FlagEntryBytes = IdBytes + 1;
// A stored point: five values, three before 100458.
constexpr int64_t PointBytes = 5 * 4;
constexpr int64_t OldPointBytes = 3 * 4;

constexpr const char* PartNames[SpriteCategoryCount] = {
    "DefaultParts[0]", "DefaultParts[1]", "DefaultParts[2]", "DefaultParts[3]",
    "DefaultParts[4]", "DefaultParts[5]", "DefaultParts[6]", "DefaultParts[7]",
    "DefaultParts[8]", "DefaultParts[9]", "DefaultParts[10]", "DefaultParts[11]"};
constexpr const char* PartColorNames[SpriteCategoryCount] = {
    "DefaultPartColors[0]", "DefaultPartColors[1]", "DefaultPartColors[2]",  "DefaultPartColors[3]",
    "DefaultPartColors[4]", "DefaultPartColors[5]", "DefaultPartColors[6]",  "DefaultPartColors[7]",
    "DefaultPartColors[8]", "DefaultPartColors[9]", "DefaultPartColors[10]", "DefaultPartColors[11]"};

// The layer a holding point of direction d has when the file gives none:
// in front of the body looking east or west, behind it looking north.
int32_t DefaultLayer(size_t d) {
    // Directions 5 to 7 give 12, and 1 to 3 fall through to 0.
    if (d == 0 || d == 4) return 9;
    if (d >= 5) return 12;
    return 0;
}

// Files 100458 to 100526 number the layers one lower; nothing for a layer
// that has no next one.
std::optional<int32_t> RenumberedLayer(int32_t layer, size_t d) {
    // The default layer of the direction is the fixed point: in direction 0 a stored 9 stays 9
    // while 8 becomes 9 and 10 becomes 11; in direction 2 a stored 0 stays 0 and 3 becomes 4. From
    // direction 5 on, 11 becomes 12, the default there.
    if (d == 0 || d == 4) return layer != 9 ? LongSum(layer, 1) : layer;
    if (d >= 5) return layer == 11 ? 12 : LongSum(layer, 1);
    return layer != 0 ? LongSum(layer, 1) : layer;
}

// Mirroring pairs 0 with 4, 1 with 3 and 5 with 7, which leaves 2 and 6 without a source to copy
// from.
bool NamesUnpairedDirection(int32_t mask) { return (mask & (DirectionBit(2) | DirectionBit(6))) != 0; }

// Gives the holding points their layer for direction d; the extension point is left as SpriteFrame
// makes it.
SpriteFrame DefaultLayerFrame(size_t d) {
    SpriteFrame frame;
    for (FramePoint& point : frame.HoldingPoints) point.Layer = DefaultLayer(d);
    return frame;
}

// A point made from its mirror partner's point. A point far outside its
// frame is held at the Long's bounds: it is only drawn.
void MirrorPoint(FramePoint& point, const FramePoint& source, int32_t frameWidth, bool holding) {
    // A source at 0, 0 counts as not set and stays at 0, 0 instead of moving to the far edge.
    // Otherwise X is reflected across the frame: X 10 in a frame 32 wide becomes 22. The
    // difference is taken in 64 bits, so it cannot overflow before it is clamped.
    if (source.X != 0 || source.Y != 0) {
        point.X = ClampedLong(int64_t(frameWidth) - source.X);
        point.Y = source.Y;
    } else {
        point.X = 0;
        point.Y = 0;
    }
    // The angle is reflected even for a point at 0, 0. The layer is copied for holding points
    // alone; an extension point keeps its own.
    point.Angle = TwoPi - source.Angle;
    if (holding) point.Layer = source.Layer;
}

// The description of a sprite-set file over one walker; the reader's walk
// holds the steps of older files behind their version tests.
template <FieldWalker Io>
class SpriteSetWalk {
public:
    // Without images the reader passes over legacy pictures instead of rebuilding them. The writer
    // and the printer can leave the allowance at 0, because the steps that draw on it are the
    // reader's.
    SpriteSetWalk(Io& io, ImageOperations* images = nullptr, int64_t frameAllowance = 0)
        : io(io), v_(io.Version()), images_(images), frameAllowance_(frameAllowance) {}

    // Walks the main record, then the partner's where the version has one. The partner must be
    // given for a body or shirt even when the file is too old to hold it, since the step for old
    // bodies below reads its points.
    void DescribeFile(Rec<Io, SpriteSet>& set, Rec<Io, SpriteSet>* partner, int32_t category) {
        const bool paired = category == PartBody || category == PartShirt;
        if (paired && partner == nullptr)
            Fail(QStringLiteral("A sprite set of category %1 needs its partner.").arg(category));
        // Preview positions count from here, the start of the records, not from the start of the
        // buffer.
        if constexpr (Writes<Io>) base_ = io.stream.cursor;
        DescribeRecord(set, category, false, 0);
        // The partner's fields are named as the main record's: they go in a record of their own.
        if (paired && io.From(100357))
            io.Record("Partner", [&] { DescribeRecord(*partner, category == PartBody ? PartArms : PartSleeves, true, 1); });
        // This has to wait until the partner has been read. A file before 100357 holds no partner,
        // so the points then come from the record the caller passed in.
        if constexpr (Io::Reads) {
            if (category == PartBody && !io.From(100451)) ReplaceBodyPoints(set, *partner);
        }
        // The index stands near the front of the file but is known after the poses are written, so
        // its place was filled with zeros first and is overwritten now.
        if constexpr (Writes<Io>) {
            std::memcpy(io.stream.buffer.data() + previewAt_, preview.data(), sizeof preview);
        }
    }

    // Per record (this one, then the partner): the position of a coloured
    // graphic after the version word, and the frame count, duration, width
    // and height of its pose. The writer fills it; the printer prints it.
    std::array<int32_t, 10> preview{};

private:
    // R<T> is T for the reader and const T for the writer and the printer, so one body of code
    // serves all three.
    template <typename T>
    using R = Rec<Io, T>;

    [[noreturn]] void Refuse(const char* field, const QString& text) { Refuse(QString::fromLatin1(field), text); }
    // The reader knows a place in the file and names the field in its failure; the other walkers
    // fail with the text alone.
    [[noreturn]] void Refuse(const QString& field, const QString& text) {
        if constexpr (Io::Reads) {
            io.place.SetField(field);
            io.stream.Fail(text);
        } else {
            Fail(text);
        }
    }

    // Frames that are not stored (the directions of other categories)
    // still take memory: the reader holds all of them to what the size of
    // the file allows.
    void AllowFrames(int64_t frames, const char* field) {
        // One allowance covers the whole file and shrinks with each call, so many small lists are
        // held to it as well as one large list. A file of 100000 bytes starts with (100000 +
        // 1048576) / 4 = 287144 frames.
        if (frames < 0) Refuse(field, QStringLiteral("Frame count %1 is negative.").arg(frames));
        if (frames > frameAllowance_)
            Refuse(field, QStringLiteral("%1 frames are more than a file of this size can hold.").arg(frames));
        frameAllowance_ -= frames;
    }

    void DescribeRecord(R<SpriteSet>& set, int32_t category, bool partner, size_t entry) {
        // The entry picks which five preview values this record fills, and the flag starts again
        // so that the partner looks for a pose of its own.
        entry_ = entry;
        entryDone_ = false;
        // A partner record stores face graphics and poses alone; the identity, names and options
        // belong to the main record.
        if (!partner) {
            DescribeIdentity(io, set);
            DescribeNames(io, set);
            if (io.From(100619)) io.Byte("Options", set.Options);
            if (io.From(100648)) DescribePreviewIndex();
            if (category == PartBody) {
                DescribeBody(set);
            } else {
                DescribeFittingBodies(set);
            }
            // The options byte is not stored for faces before 100619; this bit is added to
            // whatever the starting record had.
            if constexpr (Io::Reads) {
                if (!io.From(100619) && category == PartFace) set.Options |= 8;
            }
        }
        if (io.From(100346)) io.Picture("FaceGraphics[0]", set.FaceGraphics[0]);
        if (io.From(100348)) io.Picture("FaceGraphics[1]", set.FaceGraphics[1]);
        // The pose layout changed completely at 100455, so the older one has a reader of its own
        // and no writer.
        if (io.From(100455)) {
            DescribePoses(set, category == PartBody);
        } else if constexpr (Io::Reads) {
            ReadLegacyPoses(set);
        }
        // The order matters. The masks need the pictures and frame sizes just read, pose 6 is
        // copied from pose 1 together with its mask, the heights come from the frames of pose 0,
        // and mirroring uses the masks, stored or derived.
        if constexpr (Io::Reads) {
            if (!io.From(100459)) DeriveMirrorMasks(set);
            if (!io.From(100462) && images_ != nullptr) RebuildPoseSix(set);
            if (!io.From(100608)) {
                set.Collision.z2 = set.Poses[0].FrameHeight;
                set.Collision.polygonHeight = set.Poses[0].FrameHeight;
            }
            // The shape is stored whole from 100596, but two versions later this value starts to
            // count; before that it is forced to 0.
            if (!io.From(100598)) set.Collision.rotates = 0;
            MirrorSpriteDirections(set, category);
        }
    }

    void DescribePreviewIndex() {
        if constexpr (Io::Reads) {
            // The index holds nothing the records do not, so the reader skips its ten Longs, 40
            // bytes.
            io.Skip("PreviewIndex", int64_t(sizeof preview));
        } else {
            // Remembers where the zeros go, so that DescribeFile can overwrite them at the end.
            if constexpr (Writes<Io>) previewAt_ = size_t(io.stream.cursor);
            io.LongArray("PreviewIndex", preview);
        }
    }

    // Categories other than bodies: per body whether the part fits it.
    void DescribeFittingBodies(R<SpriteSet>& set) {
        if constexpr (Io::Reads) {
            // The flags are sized to the bodies now in the list and start at 0. A body the file
            // does not mention therefore counts as not fitting, and a file before 100307, which
            // has no list, fits none.
            set.FittingBodies.assign(SpriteSets[PartBody].size(), 0);
            if (io.From(100307)) {
                // Files before 100357 store 0 for a body the part fits.
                const bool zeroFits = !io.From(100357);
                // Entries are matched by identifier, so the bodies may have been reordered since
                // the file was written.
                ReadFlagsById("FittingBodies", "body", set.FittingBodies, [&](uint8_t flag) {
                    return zeroFits ? flag == 0 : flag != 0;
                }, [](const UniqueId& id) { return FindRecordById(SpriteSets[PartBody], id); });
            }
        } else {
            io.EntriesById("FittingBodies", "body", ResourceList::SpriteSets, set.FittingBodies, 1,
                           [&](uint8_t fits) { io.Byte("Fits", fits); });
        }
    }

    // An upper bound, then per entry an identifier and a Byte: the first
    // record of the list with the identifier gets 1 when the Byte counts.
    template <typename Counts, typename Find>
    void ReadFlagsById(const char* name, const char* kind, std::vector<uint8_t>& flags, Counts counts, Find find) {
        int32_t upperBound = 0;
        io.Long(name, upperBound);
        // An upper bound of -1 is an empty list and 2 means three entries. The sum with 1 is taken
        // in 64 bits, so the largest Long does not overflow.
        if (upperBound < -1) Refuse(name, QStringLiteral("invalid upper bound %1").arg(upperBound));
        // Checks the count against what the stream can still hold before the loop starts.
        io.stream.RequireCount(int64_t(upperBound) + 1, FlagEntryBytes, name);
        io.Repeat(name, kind, size_t(int64_t(upperBound) + 1), [&](size_t) {
            UniqueId id;
            uint8_t flag = 0;
            io.Id("Id", id);
            io.Byte("Fits", flag);
            // The entry has been read in full by now, so leaving here keeps the cursor right for
            // the next one.
            if (!counts(flag)) return;
            const int32_t index = find(id);
            // An identifier that is no longer in the list is dropped without failing. Flags are
            // set here and never cleared, so a repeated entry changes nothing.
            if (index >= 0 && size_t(index) < flags.size()) flags[size_t(index)] = 1;
        });
    }

    void DescribeBody(R<SpriteSet>& set) {
        // The colours have stood in three places: here as one array from 100651, one by one among
        // the default parts from 100632 to 100650, and nowhere before that, where the defaults
        // apply.
        if (io.From(100651)) io.LongArray("DefaultPartColors", set.DefaultPartColors);
        DescribeAllowedTemplates(set);
        if constexpr (Io::Reads) {
            // Version 100371 alone has four extra bytes here. The options byte stood here for
            // bodies from 100372 to 100618; from 100619 DescribeRecord reads it for every
            // category.
            if (v_ == 100371) io.Skip("Unused", 4);
            if (io.From(100372) && !io.From(100618 + 1)) io.Byte("Options", set.Options);
        }
        if (io.From(100439)) {
            io.Long("ShadowDistance", set.ShadowDistance);
        } else if constexpr (Io::Reads) {
            // The distance is a Long from 100439, a Byte from 100375 to 100438 and 32 in anything
            // older.
            set.ShadowDistance = 32;
            if (io.From(100375)) {
                uint8_t shadow = 0;
                io.Byte("ShadowDistance", shadow);
                set.ShadowDistance = shadow;
            }
        }
        DescribeBodyCollision(set);
        if (io.From(100599)) {
            io.Record("Extension", [&] {
                io.Picture("Picture", set.Extension.Picture);
                io.Long("Kind", set.Extension.Kind);
                if constexpr (Io::Reads) {
                    // From 100599 to 100616 one extension point serves the whole body. It is kept
                    // in the walk until DescribeDirection can put it into the frames, which are
                    // read later.
                    if (!io.From(100616 + 1)) {
                        io.Long("OldExtensionX", oldExtensionX_);
                        io.Long("OldExtensionY", oldExtensionY_);
                    }
                }
                io.Long("Width", set.Extension.Width);
                io.Long("Height", set.Extension.Height);
            });
        }
        if (io.From(100606)) {
            io.Record("Vehicle", [&] {
                io.Single("ReverseSpeed", set.Vehicle.ReverseSpeed);
                io.Single("Speed", set.Vehicle.Speed);
                io.Single("Acceleration", set.Vehicle.Acceleration);
                io.Single("TurnSpeed", set.Vehicle.TurnSpeed);
                io.Long("Exits", set.Vehicle.Exits);
                io.Long("VehicleType", set.Vehicle.VehicleType);
            });
            io.Box("TurretBox", set.TurretBox);
            io.Long("TurretHeight", set.TurretHeight);
        }
        if constexpr (Io::Reads) {
            // This comes before the loop, which replaces the defaults for the versions that store
            // colours there.
            if (!io.From(100632)) set.DefaultPartColors = DefaultSpritePartColors;
        }
        for (int32_t e = 0; e < SpriteCategoryCount; ++e) {
            // The reference is read from 100628 on, even where the result is replaced below, since
            // the cursor has to pass it. References and colours alternate by category from 100632
            // to 100650, so both must stay in one loop.
            if (io.From(100628)) {
                io.Reference(PartNames[e], ResourceList::SpriteSets, e, set.DefaultParts[size_t(e)],
                             set.DefaultPartIds[size_t(e)]);
            }
            if constexpr (Io::Reads) {
                if (io.From(100632) && !io.From(100650 + 1)) io.Long(PartColorNames[e], set.DefaultPartColors[size_t(e)]);
                if (!io.From(100628)) set.DefaultParts[size_t(e)] = -1;
                // Parts read before 100631 were never chosen: the linker leaves them.
                if (!io.From(100631)) set.DefaultParts[size_t(e)] = -4;
            }
        }
    }

    void DescribeAllowedTemplates(R<SpriteSet>& set) {
        if constexpr (Io::Reads) {
            if (io.From(100613)) {
                // As with the fitting bodies, a template the file does not mention is not allowed.
                // Older files, which store no list, allow the templates by default instead.
                set.AllowedTemplates.assign(ActorTemplates.size(), 0);
                ReadFlagsById("AllowedTemplates", "actor template", set.AllowedTemplates,
                              [](uint8_t flag) { return flag != 0; },
                              [](const UniqueId& id) { return FindRecordById(ActorTemplates, id); });
            } else {
                // Every template but the one of sixteen bytes of 1.
                set.AllowedTemplates.assign(ActorTemplates.size(), 1);
                // The excluded template may be missing from the list, in which case all of them
                // stay allowed.
                const int32_t excluded = FindRecordById(ActorTemplates, FilledUniqueId(1));
                if (excluded >= 0) set.AllowedTemplates[size_t(excluded)] = 0;
            }
        } else {
            io.EntriesById("AllowedTemplates", "actor template", ResourceList::ActorTemplates, set.AllowedTemplates,
                           1, [&](uint8_t allowed) { io.Byte("Allowed", allowed); });
        }
    }

    void DescribeBodyCollision(R<SpriteSet>& set) {
        if (io.From(100596)) {
            io.Shape("Collision", set.Collision);
        } else if constexpr (Io::Reads) {
            CollisionShape& shape = set.Collision;
            // Older bodies have a box and no polygon, so points of the starting record must not
            // remain. The height is filled in by DescribeRecord once pose 0 is known.
            shape.points.clear();
            if (!io.From(100461)) {
                shape.x1 = -12;
                shape.y1 = -8;
                shape.x2 = 12;
                shape.y2 = 16;
            } else {
                io.Record("Collision", [&] {
                    io.Long("x1", shape.x1);
                    io.Long("y1", shape.y1);
                    io.Long("x2", shape.x2);
                    io.Long("y2", shape.y2);
                });
                // The corners may be stored in either order: x1 12 with x2 -12 becomes -12 and 12.
                if (shape.x1 > shape.x2) std::swap(shape.x1, shape.x2);
                if (shape.y1 > shape.y2) std::swap(shape.y1, shape.y2);
            }
        }
    }

    void DescribePoses(R<SpriteSet>& set, bool body) {
        const SpritePose empty;
        int32_t customCount = 0;
        // A list shorter than the standard poses gives 0 here, not a negative count; with 14
        // standard poses, a list of 16 stores 2 custom ones.
        if constexpr (!Io::Reads) customCount = std::max<int32_t>(StoredCount(set.Poses.size()) - StandardPoseCount, 0);
        if (io.From(100670)) io.Long("CustomPoseCount", customCount);
        if constexpr (Io::Reads) {
            if (customCount < 0)
                Refuse("CustomPoseCount", QStringLiteral("Custom pose count %1 is negative.").arg(customCount));
            // A count larger than the rest of the file could hold fails here, before memory is
            // taken for the poses. Clearing first keeps poses of the starting record from showing
            // through.
            io.stream.RequireCount(customCount, MinPoseBytes, "custom poses");
            set.Poses.clear();
            set.Poses.resize(size_t(StandardPoseCount + customCount));
        }
        // An upper bound: the writer stores 13, while a file with 9 holds poses 0 to 9 and the
        // reader fills 10 to 13 with DefaultPose. Custom poses are stored whatever this value is.
        int32_t storedStandard = LastStandardPose;
        io.Long("StoredStandardPoses", storedStandard);
        io.Repeat("Poses", "pose", size_t(StandardPoseCount + customCount), [&](size_t p) {
            if (int64_t(p) <= storedStandard || p >= size_t(StandardPoseCount)) {
                if constexpr (Io::Reads) {
                    DescribePose(set.Poses[p], p, body);
                } else {
                    // A set with fewer than the standard poses is still written in full, with the
                    // empty pose in the gaps.
                    DescribePose(p < set.Poses.size() ? set.Poses[p] : empty, p, body);
                }
            } else if constexpr (Io::Reads) {
                DefaultPose(set.Poses[p]);
            }
        });
    }

    // A standard pose the file does not hold.
    void DefaultPose(SpritePose& pose) {
        pose.FrameCount = 8;
        pose.FrameDuration = 100;
        pose.FrameWidth = 32;
        pose.FrameHeight = 64;
        // Poses that take no bytes in the file still cost 64 frames of the allowance, charged
        // before the lists are made.
        AllowFrames(int64_t(DirectionCount) * 8, "Poses");
        for (size_t d = 0; d < size_t(DirectionCount); ++d) pose.Directions[d].Frames.assign(8, DefaultLayerFrame(d));
    }

    void DescribePose(R<SpritePose>& pose, size_t p, bool body) {
        // A standard pose is known by its index; a custom one begins with its name.
        if (p >= size_t(StandardPoseCount)) io.Symbol("PoseName", pose.PoseName);
        io.Long("FrameCount", pose.FrameCount);
        io.Long("FrameDuration", pose.FrameDuration);
        io.Long("FrameWidth", pose.FrameWidth);
        io.Long("FrameHeight", pose.FrameHeight);
        if (io.From(100459)) io.Long("MirrorMask", pose.MirrorMask);
        // Checked before MirrorSpriteDirections can act on the mask. A mask from before 100459 is
        // not stored here but derived afterwards.
        if (NamesUnpairedDirection(pose.MirrorMask))
            Refuse("MirrorMask", QStringLiteral("Mirror mask %1 names direction 2 or 6, which has no mirror partner.")
                                     .arg(pose.MirrorMask));
        // The count is turned into an unsigned size in DescribeDirection, so a negative one must
        // not get that far.
        if (pose.FrameCount < 0)
            Refuse("FrameCount", QStringLiteral("Frame count %1 is negative.").arg(pose.FrameCount));
        if constexpr (Io::Reads) {
            // One missing dimension replaces both: 48 by 0 becomes 32 by 64, not 48 by 64.
            if (!io.From(100466) && (pose.FrameWidth == 0 || pose.FrameHeight == 0)) {
                pose.FrameWidth = 32;
                pose.FrameHeight = 64;
            }
            // Charges the frames of all eight directions at once, before DescribeDirection
            // allocates them.
            AllowFrames(int64_t(DirectionCount) * pose.FrameCount, "FrameCount");
        }
        bool recorded = false;
        // The entry is closed after the last direction, not at the first graphic, so that a later
        // direction of the same pose can still take it over. With graphics in directions 0 and 5,
        // the preview names 5.
        io.Repeat("Directions", "direction", DirectionCount,
                  [&](size_t d) { DescribeDirection(pose, pose.Directions[d], d, body, recorded); });
        if (recorded) entryDone_ = true;
    }

    void DescribeDirection(R<SpritePose>& pose, R<SpriteDirection>& direction, size_t d, bool body,
                           bool& recorded) {
        if constexpr (Writes<Io>) {
            // The preview names the last of directions 0, 4, 5 and 6 with a
            // graphic in the first pose that has one.
            const bool shown = d == 0 || d == 4 || d == 5 || d == 6;
            if (!entryDone_ && shown && direction.Graphics[0].tgKind != calvix::GraphicNone) {
                const size_t at = 5 * entry_;
                // The cursor stands just before the graphic, so this is where Graphics[0] begins.
                // Entry 0 uses values 0 to 4 and entry 1 values 5 to 9.
                preview[at] = int32_t(io.stream.cursor - base_);
                preview[at + 1] = pose.FrameCount;
                preview[at + 2] = pose.FrameDuration;
                preview[at + 3] = pose.FrameWidth;
                preview[at + 4] = pose.FrameHeight;
                recorded = true;
            }
        }
        io.Picture("Graphics[0]", direction.Graphics[0]);
        if (io.From(100594)) io.Picture("Graphics[1]", direction.Graphics[1]);
        const size_t count = size_t(pose.FrameCount);
        auto* frames = &direction.Frames;
        std::vector<SpriteFrame> padded;
        if constexpr (Io::Reads) {
            // New frames are made, so points the version does not store are blank and not left
            // over from the starting record.
            direction.Frames.assign(count, SpriteFrame{});
            // The single old extension point goes to frame 0 of direction 4, with its second value
            // as the Side. It stays 0, 0 where the file had none.
            if (!io.From(100617) && d == 4 && count > 0) {
                direction.Frames[0].ExtensionPoint.X = oldExtensionX_;
                direction.Frames[0].ExtensionPoint.Side = oldExtensionY_;
            }
        } else if (direction.Frames.size() != count) {
            // A pose stores frame-count frames whatever the list holds.
            padded = direction.Frames;
            // With a frame count of 6, a list of 8 loses its last two frames and a list of 4 gains
            // two blank ones. The record is const here, so a local copy is changed and walked
            // instead.
            padded.resize(count);
            frames = &padded;
        }
        // From 100455 on the points are stored for the body's own record alone; arms, sleeves and
        // the other categories end here.
        if (!body) return;
        const size_t storedPoints = io.From(100597) ? size_t(HoldingPointCount) : 12;
        if constexpr (Io::Reads) {
            // Points are what grows with the frame count, so the whole block is checked before the
            // loops. Eight frames of twelve old points need 8 * 12 * 12 = 1152 bytes.
            io.stream.RequireCount(int64_t(count) * int64_t(storedPoints), io.From(100458) ? PointBytes : OldPointBytes,
                                   "holding points");
        }
        // The file goes point by point and lists all frames for each, the reverse of how the
        // frames hold them in memory.
        io.Repeat("HoldingPoints", "holding point", storedPoints, [&](size_t h) {
            // Files before 100597 store twelve points; the fourth to twelfth land on the fourth.
            const size_t point = std::min(h, size_t(HoldingPointCount) - 1);
            // Where several stored points land on the same one, each overwrites the one before, so
            // the twelfth is what remains.
            io.Repeat("Frames", "frame", count,
                      [&](size_t f) { DescribeHoldingPoint((*frames)[f].HoldingPoints[point], d); });
        });
        if (io.From(100617)) {
            io.Repeat("ExtensionPoints", "frame", count,
                      [&](size_t f) { DescribeExtensionPoint((*frames)[f].ExtensionPoint); });
        }
    }

    void DescribeHoldingPoint(R<FramePoint>& point, size_t d) {
        io.Long("X", point.X);
        // Side stands between X and Y in the file, so the order of these calls must not change.
        if (io.From(100458)) io.Long("Side", point.Side);
        io.Long("Y", point.Y);
        io.Single("Angle", point.Angle);
        if (io.From(100458)) {
            io.Long("Layer", point.Layer);
            if constexpr (Io::Reads) {
                if (!io.From(100526 + 1)) {
                    // Versions 100458 to 100526 store layers in the old numbering. The one layer
                    // refused is the largest Long, which has no successor.
                    const std::optional<int32_t> layer = RenumberedLayer(point.Layer, d);
                    if (!layer) Refuse("Layer", QStringLiteral("Layer %1 has no next layer.").arg(point.Layer));
                    point.Layer = *layer;
                }
            }
        } else {
            io.Default(point.Layer, DefaultLayer(d));
        }
    }

    // The layer is taken as stored: these points start at 100617, after the layers were
    // renumbered.
    void DescribeExtensionPoint(R<FramePoint>& point) {
        io.Long("X", point.X);
        io.Long("Side", point.Side);
        io.Long("Y", point.Y);
        io.Single("Angle", point.Angle);
        io.Long("Layer", point.Layer);
    }

    // ---- the reader's steps for older files

    // Before 100455 each direction stores its own list of poses, one
    // picture strip of eight frames each. Every reader passes over them;
    // the editor's and the test-play engine's readers take them in and
    // rebuild the pictures into the present frame sizes.
    void ReadLegacyPoses(SpriteSet& set) {
        set.Poses.clear();
        set.Poses.resize(size_t(StandardPoseCount));
        const bool take = images_ != nullptr;
        // What is taken in is rebuilt and no longer matches the file.
        if (take) set.Changed = true;
        io.Repeat("LegacyPoses", "direction", DirectionCount, [&](size_t d) {
            int32_t last = -1;
            // Before 100450 the odd directions are not in the file at all. A stored direction has
            // two poses, upper bound 1, unless the version also stores the bound; -1 means none.
            if (d % 2 == 0 || io.From(100450)) {
                last = 1;
                if (io.From(100303)) io.Long("PoseCount", last);
            }
            if (last < -1 || last > LastStandardPose)
                Refuse("PoseCount", QStringLiteral("Pose upper bound %1 is outside the 14 standard poses.").arg(last));
            // Before 100454 one holding point is stored; the others stay as SpriteFrame makes
            // them.
            const size_t points = io.From(100454) ? size_t(HoldingPointCount) : 1;
            io.Repeat("Poses", "pose", size_t(last + 1), [&](size_t p) {
                Graphic graphic;
                io.Picture("Graphics[0]", graphic);
                // From 100452 these 16 bytes come before the points; in 100450 and 100451 there
                // are 16 after them, skipped below.
                if (io.From(100452)) io.Skip("Unused", 16);
                std::array<SpriteFrame, 8> frames;
                frames.fill(SpriteFrame{});
                io.Repeat("HoldingPoints", "holding point", points, [&](size_t h) {
                    io.Repeat("Frames", "frame", frames.size(), [&](size_t f) {
                        FramePoint& point = frames[f].HoldingPoints[h];
                        io.Long("X", point.X);
                        io.Long("Y", point.Y);
                        io.Single("Angle", point.Angle);
                        point.Layer = DefaultLayer(d);
                    });
                });
                if (v_ == 100450 || v_ == 100451) io.Skip("Unused", 16);
                // Everything of this pose has been read, so stopping here leaves the cursor at the
                // next one.
                if (!take) return;
                SpritePose& pose = set.Poses[p];
                SpriteDirection& direction = pose.Directions[d];
                pose.FrameCount = 8;
                pose.FrameDuration = 100;
                AllowFrames(8, "Poses");
                direction.Frames.assign(frames.begin(), frames.end());
                if (graphic.tgKind == calvix::GraphicPicture) {
                    if (const ImagePtr image = images_->GraphicToBitmap(graphic)) {
                        int32_t width = 0;
                        int32_t height = 0;
                        images_->GetBitmapSize(*image, width, height);
                        // The strip holds eight frames side by side: a picture 256 wide has frames
                        // 32 wide. The size is kept on the direction because the pose's frame
                        // size, the largest of its directions, is known once all of them are read.
                        direction.PictureWidth = width / 8;
                        direction.PictureHeight = height;
                        pose.FrameWidth = std::max(pose.FrameWidth, direction.PictureWidth);
                        pose.FrameHeight = std::max(pose.FrameHeight, direction.PictureHeight);
                    }
                }
                direction.Graphics[0] = std::move(graphic);
            });
            if (!take) return;
            // Poses this direction does not store still get eight frames, so that the directions
            // of a pose agree with its frame count.
            for (int32_t p = last + 1; p <= LastStandardPose; ++p) {
                SpritePose& pose = set.Poses[size_t(p)];
                pose.FrameCount = 8;
                pose.FrameDuration = 100;
                AllowFrames(8, "Poses");
                pose.Directions[d].Frames.assign(8, DefaultLayerFrame(d));
            }
        });
        if (!take) return;
        // Second pass, now that the frame sizes are final: pictures smaller than the pose's frame
        // are redrawn into a strip of the full size. Poses without pictures are skipped and get a
        // size below.
        for (int32_t p = 0; p <= LastStandardPose; ++p) {
            SpritePose& pose = set.Poses[size_t(p)];
            if (pose.FrameWidth == 0 || pose.FrameHeight == 0) continue;
            for (SpriteDirection& direction : pose.Directions) {
                const int32_t width = direction.PictureWidth;
                const int32_t height = direction.PictureHeight;
                // A direction without a picture, or one that already has the full size, keeps its
                // graphic untouched.
                if ((width == 0 && height == 0) || (width == pose.FrameWidth && height == pose.FrameHeight)) continue;
                // Each frame centred in a cell of the pose's frame size.
                const ImagePtr strip = images_->NewBitmap(8 * pose.FrameWidth, pose.FrameHeight, 24, Magenta);
                if (const ImagePtr old = images_->GraphicToBitmap(direction.Graphics[0])) {
                    // With old frames of 24 by 48 in cells of 32 by 64, frame 2 is taken from X 48
                    // and put at X 2 * 32 + 4 = 68, Y 8.
                    for (int32_t f = 0; f < 8; ++f)
                        images_->PasteBitmapRect(*strip, *old, f * pose.FrameWidth + (pose.FrameWidth - width) / 2,
                                                 (pose.FrameHeight - height) / 2, f * width, 0, width, height);
                }
                direction.Graphics[0] = images_->EncodeGraphicPicture(*strip);
            }
        }
        // Poses that had no picture take the size of the first pose that has one, or 32 by 64 when
        // the set has none.
        const SpritePose* sized = nullptr;
        for (int32_t p = 0; p <= LastStandardPose && sized == nullptr; ++p) {
            const SpritePose& pose = set.Poses[size_t(p)];
            if (pose.FrameWidth != 0 || pose.FrameHeight != 0) sized = &pose;
        }
        const int32_t width = sized != nullptr ? sized->FrameWidth : 32;
        const int32_t height = sized != nullptr ? sized->FrameHeight : 64;
        for (int32_t p = 0; p <= LastStandardPose; ++p) {
            SpritePose& pose = set.Poses[size_t(p)];
            if (pose.FrameHeight != 0) continue;
            pose.FrameWidth = width;
            pose.FrameHeight = height;
        }
    }

    // Before 100459 the mirror masks of the standard poses are derived from
    // which directions have pictures.
    void DeriveMirrorMasks(SpriteSet& set) {
        // This runs after the frame sizes are settled, because the mirrored points are reflected
        // across FrameWidth.
        for (int32_t p = 0; p <= LastStandardPose; ++p) {
            SpritePose& pose = set.Poses[size_t(p)];
            const auto hasNone = [&](int32_t d) {
                return pose.Directions[size_t(d)].Graphics[0].tgKind == calvix::GraphicNone;
            };
            // Not the opposite of hasNone: a graphic of some other kind is neither, and takes no
            // part in the mirroring.
            const auto hasPicture = [&](int32_t d) {
                return pose.Directions[size_t(d)].Graphics[0].tgKind == calvix::GraphicPicture;
            };
            // With m -1 the pairs are 3 from 1, then 7 from 5; with 0 they are 4 from 0, then 0
            // from 4; with 1 they are 5 from 7, then 1 from 3. Directions 2 and 6 never come up,
            // so the mask passes the later check.
            for (int32_t m = -1; m <= 1; ++m) {
                const int32_t first = (m + 4) % 8;
                const int32_t firstSource = (8 - m) % 8;
                const int32_t second = (m + 8) % 8;
                const int32_t secondSource = (12 - m) % 8;
                // A direction is mirrored when it has no graphic and its source has a picture. The
                // second pair is tried when the first does not apply.
                if (hasNone(first) && hasPicture(firstSource)) {
                    pose.MirrorMask |= DirectionBit(first);
                    MakeOldMirroredPoints(pose, p, first, firstSource);
                } else if (hasNone(second) && hasPicture(secondSource)) {
                    pose.MirrorMask |= DirectionBit(second);
                    MakeOldMirroredPoints(pose, p, second, secondSource);
                }
            }
        }
    }

    void MakeOldMirroredPoints(SpritePose& pose, int32_t p, int32_t direction, int32_t source) {
        std::vector<SpriteFrame>& frames = pose.Directions[size_t(direction)].Frames;
        const std::vector<SpriteFrame>& from = pose.Directions[size_t(source)].Frames;
        // The two lists can differ in length; frames without a counterpart keep their points.
        for (size_t k = 0; k < std::min(frames.size(), from.size()); ++k) {
            for (size_t h = 0; h < size_t(HoldingPointCount); ++h) {
                const FramePoint& s = from[k].HoldingPoints[h];
                // Unlike in MirrorPoint, one coordinate of 0 is enough to leave the target point
                // alone.
                if (s.X == 0 || s.Y == 0) continue;
                // In a frame 32 wide, X 10 with side 3 becomes X 22 with side -3. These values are
                // exact or the read fails, where MirrorPoint clamps. For a body,
                // MirrorSpriteDirections later sets the other values again but leaves the side
                // made here.
                const std::optional<int32_t> x = LongDifference(pose.FrameWidth, s.X);
                const std::optional<int32_t> side = LongNegation(s.Side);
                if (!x || !side) {
                    Refuse(QStringLiteral("Poses[%1].Directions[%2].Frames[%3].HoldingPoints[%4]")
                               .arg(p)
                               .arg(source)
                               .arg(k)
                               .arg(h),
                           QStringLiteral("Holding point at X %1, side %2 in a frame %3 wide has no mirror a Long "
                                          "can hold.")
                               .arg(s.X)
                               .arg(s.Side)
                               .arg(pose.FrameWidth));
                }
                FramePoint& point = frames[k].HoldingPoints[h];
                point.X = *x;
                point.Side = *side;
                point.Y = s.Y;
                point.Layer = s.Layer;
                point.Angle = TwoPi - s.Angle;
            }
        }
    }

    // Before 100462 pose 6 is made from frame 4 of pose 1 (editor and
    // test-play engine).
    void RebuildPoseSix(SpriteSet& set) {
        set.Changed = true;
        const SpritePose& source = set.Poses[1];
        // Starts as a full copy, so the duration, the frame size and the mirror mask are those of
        // pose 1.
        SpritePose pose = source;
        pose.FrameCount = 1;
        for (size_t d = 0; d < size_t(DirectionCount); ++d) {
            const SpriteDirection& from = source.Directions[d];
            SpriteDirection& direction = pose.Directions[d];
            // Frame 0 supplies the rest of the frame and frame 4 its holding points, matching the
            // picture cut below. With four frames or fewer, the points of frame 0 stay.
            SpriteFrame frame = from.Frames.empty() ? SpriteFrame{} : from.Frames[0];
            if (from.Frames.size() > 4) frame.HoldingPoints = from.Frames[4].HoldingPoints;
            direction.Frames.assign(1, frame);
            if (pose.FrameWidth <= 0 || pose.FrameHeight <= 0) continue;
            const ImagePtr picture = images_->NewBitmap(pose.FrameWidth, pose.FrameHeight, 24, Magenta);
            if (from.Graphics[0].tgKind != calvix::GraphicNone) {
                // Cuts out the fifth cell of the strip: with frames 32 wide it starts at X 128. A
                // graphic that gives no bitmap leaves the new picture plain.
                if (const ImagePtr old = images_->GraphicToBitmap(from.Graphics[0]))
                    images_->PasteBitmapRect(*picture, *old, 0, 0, 4 * pose.FrameWidth, 0, pose.FrameWidth,
                                             pose.FrameHeight);
            }
            direction.Graphics[0] = images_->EncodeGraphicPicture(*picture);
        }
        // Stored last, because source refers to a pose in the same list.
        set.Poses[6] = std::move(pose);
    }

    // Before 100451 a body's holding points are those of its arms.
    void ReplaceBodyPoints(SpriteSet& body, const SpriteSet& arms) {
        for (int32_t p = 0; p <= LastStandardPose; ++p) {
            SpritePose& pose = body.Poses[size_t(p)];
            for (size_t d = 0; d < size_t(DirectionCount); ++d) {
                std::vector<SpriteFrame>& frames = pose.Directions[d].Frames;
                // The frames are made anew to the body's own count, so they are charged to the
                // allowance again.
                AllowFrames(pose.FrameCount, "FrameCount");
                frames.assign(size_t(pose.FrameCount), SpriteFrame{});
                // The arms may have fewer poses than the body, as a blank record does; the new
                // frames then keep blank points.
                if (size_t(p) >= arms.Poses.size()) continue;
                const std::vector<SpriteFrame>& from = arms.Poses[size_t(p)].Directions[d].Frames;
                for (size_t k = 0; k < std::min(frames.size(), from.size()); ++k)
                    frames[k].HoldingPoints = from[k].HoldingPoints;
            }
        }
    }

    Io& io;
    int32_t v_;
    // Not owned. Null makes the reader pass over legacy poses without taking them in and leaves
    // pose 6 as it is.
    ImageOperations* images_;
    int64_t frameAllowance_;
    // The old extension point of the body, read before 100617.
    int32_t oldExtensionX_ = 0;
    int32_t oldExtensionY_ = 0;
    // The writer's preview: where the file's records start, where the
    // index goes, which entry the record fills and whether it is filled.
    int64_t base_ = 0;
    size_t previewAt_ = 0;
    size_t entry_ = 0;
    bool entryDone_ = false;
};

void CheckCategory(int32_t category) {
    // Arms and sleeves are refused because they are stored inside the file of their body or shirt.
    if (category < 0 || category >= SpriteCategoryCount || category == PartArms || category == PartSleeves)
        Fail(QStringLiteral("Sprite category %1 has no files of its own.").arg(category));
}

int32_t PartnerCategory(int32_t category) {
    if (category == PartBody) return PartArms;
    if (category == PartShirt) return PartSleeves;
    return -1;
}

// Every frame list the reader makes draws on an allowance from the size of
// the file.
int64_t FrameAllowance(const Bytes& bytes) { return (int64_t(bytes.size()) + (int64_t(1) << 20)) / 4; }

// The sizes passed in are raised and never lowered, so the results of several sets can be gathered
// in the same two variables.
void RaiseMaxFrameSize(const SpriteSet& set, int32_t& width, int32_t& height) {
    for (const SpritePose& pose : set.Poses) {
        width = std::max(width, pose.FrameWidth);
        height = std::max(height, pose.FrameHeight);
    }
}

}  // namespace

template <FieldWalker Io>
void DescribeSpriteSetFile(Io& io, Rec<Io, SpriteSet>& set, Rec<Io, SpriteSet>* partner, int32_t category) {
    int64_t allowance = 0;
    if constexpr (Io::Reads) allowance = FrameAllowance(io.stream.buffer);
    // No images are passed, so a reader coming this way does not rebuild the pictures of older
    // files.
    SpriteSetWalk<Io>(io, nullptr, allowance).DescribeFile(set, partner, category);
}

template void DescribeSpriteSetFile<FieldWriter>(FieldWriter&, const SpriteSet&, const SpriteSet*, int32_t);
template void DescribeSpriteSetFile<FieldReader>(FieldReader&, SpriteSet&, SpriteSet*, int32_t);
template void DescribeSpriteSetFile<FieldPrinter>(FieldPrinter&, const SpriteSet&, const SpriteSet*, int32_t);

void MirrorSpriteDirections(SpriteSet& set, int32_t category) {
    // Other categories are left untouched; the points of a body are the ones stored and used here.
    if (category != PartBody) return;
    for (SpritePose& pose : set.Poses) {
        // Tested again because this can be called on a set that did not come through the reader.
        if (NamesUnpairedDirection(pose.MirrorMask))
            Fail(QStringLiteral("Mirror mask %1 names direction 2 or 6, which has no mirror partner.")
                     .arg(pose.MirrorMask));
        for (int32_t d = 0; d < DirectionCount; ++d) {
            // The mask marks the directions to be overwritten; their points are replaced by those
            // of the mirror direction, while the pictures stay as they are.
            if ((pose.MirrorMask & DirectionBit(d)) == 0) continue;
            const int32_t s = MirrorDirection(d);
            std::vector<SpriteFrame>& frames = pose.Directions[size_t(d)].Frames;
            const std::vector<SpriteFrame>& from = pose.Directions[size_t(s)].Frames;
            for (size_t k = 0; k < std::min(frames.size(), from.size()); ++k) {
                for (size_t h = 0; h < size_t(HoldingPointCount); ++h)
                    MirrorPoint(frames[k].HoldingPoints[h], from[k].HoldingPoints[h], pose.FrameWidth, true);
                MirrorPoint(frames[k].ExtensionPoint, from[k].ExtensionPoint, pose.FrameWidth, false);
            }
        }
    }
}

void MirrorSpriteDirections(int32_t category, int32_t position) {
    if (category < 0 || category >= SpriteCategoryCount)
        Fail(QStringLiteral("Sprite category %1 does not exist.").arg(category));
    MirrorSpriteDirections(Element(SpriteSets[size_t(category)], position), category);
}

SpriteSetRead ReadSpriteSetRecord(const Bytes& bytes, int32_t category, SpriteSet start,
                                  std::optional<SpriteSet> partnerStart, const QString& fileName,
                                  ImageOperations* images) {
    CheckCategory(category);
    // The walk needs a partner for a body or shirt even if the caller gave none, so a blank one is
    // read into and then dropped.
    SpriteSet partner = partnerStart.value_or(SpriteSet{});
    FileReader file(bytes, fileName);
    // The walk takes the version when it is built, so the file must be opened first.
    SpriteSetWalk<FieldReader> walk(file.reader, images, FrameAllowance(bytes));
    file.reader.Record("sprite set", [&] { walk.DescribeFile(start, &partner, category); });
    SpriteSetRead read{std::move(start), std::nullopt, file.Version()};
    RaiseMaxFrameSize(read.set, read.maxFrameWidth, read.maxFrameHeight);
    // A partner is returned when the caller supplied one, the category has one and the file is new
    // enough to store it. Otherwise the caller's own partner should be left alone.
    if (partnerStart && PartnerCategory(category) >= 0 && read.version >= 100357) {
        read.partner = std::move(partner);
        RaiseMaxFrameSize(*read.partner, read.maxFrameWidth, read.maxFrameHeight);
    }
    return read;
}

Bytes BuildSpriteSetFile(const SpriteSet& set, const SpriteSet* partner, int32_t category) {
    CheckCategory(category);
    const SpriteSet none;
    // A paired file always gets its second record, blank if need be, since the reader expects one.
    if (PartnerCategory(category) >= 0 && partner == nullptr) partner = &none;
    return BuildFile(65536, [&](FieldWriter& io) {
        SpriteSetWalk<FieldWriter>(io).DescribeFile(set, partner, category);
    });
}

Bytes BuildSpriteSetFileOf(int32_t category, int32_t index) {
    CheckCategory(category);
    const SpriteSet& set = Element(SpriteSets[size_t(category)], index);
    const int32_t partnerCategory = PartnerCategory(category);
    const SpriteSet* partner = nullptr;
    if (partnerCategory >= 0) {
        const std::vector<SpriteSet>& partners = SpriteSets[size_t(partnerCategory)];
        // Partners share the index of their body or shirt. A partner list that is too short gives
        // null, which BuildSpriteSetFile turns into a blank record.
        if (size_t(index) < partners.size()) partner = &partners[size_t(index)];
    }
    return BuildSpriteSetFile(set, partner, category);
}

void WriteSpriteSetFile(const QString& path, int32_t category, int32_t index) {
    SaveFileAtomic(path, BuildSpriteSetFileOf(category, index));
}

void ReadSpriteSet(const Bytes& bytes, int32_t category, int32_t position, const QString& fileName) {
    CheckCategory(category);
    SpriteSet& element = Element(SpriteSets[size_t(category)], position);
    const int32_t partnerCategory = PartnerCategory(category);
    SpriteSet* partner = nullptr;
    if (partnerCategory >= 0) {
        std::vector<SpriteSet>& partners = SpriteSets[size_t(partnerCategory)];
        if (size_t(position) < partners.size()) partner = &partners[size_t(position)];
    }
    // Read into copies, so that a failed read leaves the elements as they were.
    std::optional<SpriteSet> partnerStart;
    if (partner != nullptr) partnerStart = *partner;
    SpriteSetRead read = ReadSpriteSetRecord(bytes, category, element, std::move(partnerStart), fileName);
    element = std::move(read.set);
    // A partner comes back when a start was passed in, which needs a partner element, so the
    // pointer is not null here.
    if (read.partner) *partner = std::move(*read.partner);
    // The global maxima grow with what is read and do not shrink when a set is replaced by a
    // smaller one.
    MaxSpriteFrameWidth = std::max(MaxSpriteFrameWidth, read.maxFrameWidth);
    MaxSpriteFrameHeight = std::max(MaxSpriteFrameHeight, read.maxFrameHeight);
}

QString PrintSpriteSetFile(const Bytes& bytes, int32_t category, const QString& fileName) {
    // Blank starting records keep the output independent of what is loaded, but the partner must
    // be passed for it to be returned.
    const SpriteSetRead read = ReadSpriteSetRecord(bytes, category, SpriteSet{}, SpriteSet{}, fileName, nullptr);
    // A file older than the stored partner prints the empty partner it would write.
    const SpriteSet none;
    const SpriteSet* partner = nullptr;
    if (PartnerCategory(category) >= 0) partner = read.partner ? &*read.partner : &none;
    // The preview index the writer would store for these records.
    ByteStream scratch;
    // Runs the writer into a scratch stream for its side effect: the positions and sizes it
    // gathers in preview. The bytes are thrown away.
    FieldWriter writer(scratch, {});
    SpriteSetWalk<FieldWriter> preview(writer);
    preview.DescribeFile(read.set, partner, category);
    return PrintFile(read.version, [&](FieldPrinter& io) {
        SpriteSetWalk<FieldPrinter> walk(io);
        // The printer's own walk never fills the index, so it has to be handed over before
        // DescribeFile prints it.
        walk.preview = preview.preview;
        walk.DescribeFile(read.set, partner, category);
    });
}

}  // namespace tk
