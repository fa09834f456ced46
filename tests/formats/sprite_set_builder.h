/*
 * Appends sprite-set records in the layout of one chosen version and notes on the way where the
 * graphic shown in a preview lies. The constructor writes the version, after which Head, Body and
 * Poses append in the order of their calls. Poses fills the preview member, yet Head, which stores
 * such entries from 100648 on, comes earlier in the file. Head writes ten Longs whatever their
 * values, so a first build with zeros finds the same offsets that a second build can then pass to
 * Head.
 */
#pragma once

// Byte builders of sprite-set files of any version, from the documented
// layout and its history, independent of the writer under test.

#include "engine/model/resources.h"
#include "resource_set_test_support.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tk::testing {

inline void AppendGraphic(ByteBuilder& b, const Graphic& graphic, const std::string& name) {
    if (graphic.tgKind == calvix::GraphicNone) {
        // A missing graphic is a count of 0 with nothing behind it, so it still takes four bytes.
        b.Long(0, name + " (none)");
    } else {
        b.Long(int32_t(graphic.tgPicture.size()), name + " count").Raw(graphic.tgPicture, name);
    }
}

inline void AppendPoint(ByteBuilder& b, int32_t v, const FramePoint& p, bool full) {
    b.Long(p.X, "X");
    // A point has three values before 100458 and five from then on, with Side between X and Y and
    // Layer last. The full flag asks for all five at any version.
    if (full || v >= 100458) b.Long(p.Side, "Side");
    b.Long(p.Y, "Y");
    b.Single(p.Angle, "Angle");
    if (full || v >= 100458) b.Long(p.Layer, "Layer");
}

// Where the preview index of each record says its shown graphic is.
using PreviewIndex = std::array<int32_t, 10>;

// Appends sprite-set records of version v and finds the preview entries a
// writer of that layout would store.
class SpriteFileBuilder {
public:
    explicit SpriteFileBuilder(int32_t v) : v(v) { b.Long(v, "version"); }

    // The identity, names, flags and preview index of a main record.
    void Head(const SpriteSet& s, const PreviewIndex& preview = {}) {
        b.Id(s.Id, "Id");
        if (v >= 100494) b.Long(s.Owner, "Owner");
        b.Text(s.Name, "Name");
        if (v >= 100629) b.Text(s.DisplayName, "DisplayName");
        if (v >= 100619) b.Byte(s.Options, "Options");
        if (v >= 100648)
            for (int32_t value : preview) b.Long(value, "PreviewIndex");
    }

    // One entry per identifier, with its Byte.
    void Flags(const std::vector<std::pair<UniqueId, uint8_t>>& entries, const std::string& name) {
        // The bound is the count minus one, so an empty list is stored as -1.
        b.Long(int32_t(entries.size()) - 1, name + " upper bound");
        for (const auto& [id, flag] : entries) b.Id(id, name + " id").Byte(flag, name + " flag");
    }

    // The body block; parts are the identifiers stored for each category.
    void Body(const SpriteSet& s, const std::vector<std::pair<UniqueId, uint8_t>>& templates,
              const std::array<UniqueId, 12>& parts, std::pair<int32_t, int32_t> oldExtension = {}) {
        b.Push("body");
        // From 100651 the part colours open the block; from 100632 to 100650 each one follows its
        // part identifier at the end instead.
        if (v >= 100651)
            for (int32_t color : s.DefaultPartColors) b.Long(color, "DefaultPartColors");
        if (v >= 100613) Flags(templates, "AllowedTemplates");
        if (v == 100371) b.Long(0, "unused");
        // Head writes Options from 100619 on, so the two ranges meet without overlapping and a
        // file never holds the byte in both places.
        if (v >= 100372 && v <= 100618) b.Byte(s.Options, "Options");
        if (v >= 100439) {
            b.Long(s.ShadowDistance, "ShadowDistance");
        } else if (v >= 100375) {
            // A Byte from 100375 to 100438, so only the low eight bits are kept: a distance of 300
            // would be stored as 44.
            b.Byte(uint8_t(s.ShadowDistance), "ShadowDistance");
        }
        if (v >= 100596) {
            // The shape of the version from 100596, four box Longs from 100461 to 100595, and
            // nothing before that.
            ExpectShapeOfVersion(b, s.Collision, v, "Collision");
        } else if (v >= 100461) {
            b.Long(s.Collision.x1).Long(s.Collision.y1).Long(s.Collision.x2).Long(s.Collision.y2);
        }
        if (v >= 100599) {
            AppendGraphic(b, s.Extension.Picture, "Extension.Picture");
            b.Long(s.Extension.Kind, "Extension.Kind");
            // These two Longs end with 100616; from 100617 Poses stores an ExtensionPoint for each
            // frame of a body.
            if (v <= 100616) b.Long(oldExtension.first, "old extension x").Long(oldExtension.second, "old extension y");
            b.Long(s.Extension.Width, "Extension.Width").Long(s.Extension.Height, "Extension.Height");
        }
        if (v >= 100606) {
            const SpriteVehicleSettings& m = s.Vehicle;
            b.Single(m.ReverseSpeed).Single(m.Speed).Single(m.Acceleration).Single(m.TurnSpeed);
            b.Long(m.Exits).Long(m.VehicleType);
            const CollisionBox& x = s.TurretBox;
            b.Long(x.x1).Long(x.y1).Long(x.x2).Long(x.y2).Long(x.z1).Long(x.z2).Long(s.TurretHeight, "TurretHeight");
        }
        for (size_t e = 0; e < 12; ++e) {
            if (v >= 100628) b.Id(parts[e], "part " + std::to_string(e));
            if (v >= 100632 && v <= 100650) b.Long(s.DefaultPartColors[e], "part colour " + std::to_string(e));
        }
        b.Pop();
    }

    // Faces and poses of a record; `entry` is the record's preview entry (0 or 1).
    void Poses(const SpriteSet& s, bool body, size_t entry, const std::vector<QString>& customNames = {}) {
        if (v >= 100346) AppendGraphic(b, s.FaceGraphics[0], "FaceGraphics[0]");
        if (v >= 100348) AppendGraphic(b, s.FaceGraphics[1], "FaceGraphics[1]");
        // A count, unlike the upper bounds elsewhere: no custom poses gives 0.
        if (v >= 100670) b.Long(int32_t(customNames.size()), "CustomPoseCount");
        // Below 100455 only empty direction lists are written: eight from 100450, and before that
        // the four even directions 0, 2, 4 and 6. The poses of the sprite set are ignored, and the
        // preview entry is left as it was.
        if (v < 100455) {
            // Directions of their own with no stored poses.
            for (int d = 0; d < 8; ++d)
                if (d % 2 == 0 || v >= 100450) b.Long(-1, "legacy pose upper bound");
            return;
        }
        // The upper bound of 14 standard poses. The sprite set must begin with these, and each
        // further pose needs its entry in customNames: pose 15 takes customNames[1], and at()
        // throws if that is missing.
        b.Long(13, "StoredStandardPoses");
        bool found = false;
        for (size_t p = 0; p < s.Poses.size(); ++p) {
            b.Push("pose " + std::to_string(p));
            if (p >= 14) b.Text(customNames.at(p - 14), "PoseName");
            const SpritePose& pose = s.Poses[p];
            b.Long(pose.FrameCount, "FrameCount").Long(pose.FrameDuration, "FrameDuration");
            b.Long(pose.FrameWidth, "FrameWidth").Long(pose.FrameHeight, "FrameHeight");
            if (v >= 100459) b.Long(pose.MirrorMask, "MirrorMask");
            // The outer flag is updated only after the pose, so a later shown direction of the
            // same pose overwrites the entry: with graphics in directions 0 and 5 it ends up on 5.
            // Poses after that one leave the entry alone.
            bool inPose = false;
            for (size_t d = 0; d < 8; ++d) {
                const SpriteDirection& direction = pose.Directions[d];
                b.Push("direction " + std::to_string(d));
                // Only these four directions can supply the preview; a pose with a graphic in
                // direction 2 alone does not end the search.
                const bool shown = d == 0 || d == 4 || d == 5 || d == 6;
                if (!found && shown && direction.Graphics[0].tgKind != calvix::GraphicNone) {
                    // The graphic's count is about to be written at b.size(), and the offset is
                    // measured from the end of the four-byte version, so a count at byte 1000
                    // gives 996. An entry has five slots: entry 0 uses 0 to 4 and entry 1 uses 5
                    // to 9.
                    preview[5 * entry] = int32_t(b.size()) - 4;
                    preview[5 * entry + 1] = pose.FrameCount;
                    preview[5 * entry + 2] = pose.FrameDuration;
                    preview[5 * entry + 3] = pose.FrameWidth;
                    preview[5 * entry + 4] = pose.FrameHeight;
                    inPose = true;
                }
                AppendGraphic(b, direction.Graphics[0], "Graphics[0]");
                if (v >= 100594) AppendGraphic(b, direction.Graphics[1], "Graphics[1]");
                if (body) {
                    // Before 100597 twelve points: the fourth to twelfth land on
                    // the fourth, so only the last of them counts.
                    const size_t stored = v >= 100597 ? 4 : 12;
                    for (size_t h = 0; h < stored; ++h) {
                        // All frames of one holding point come before the next point. Frames needs
                        // at least FrameCount elements, or at() throws.
                        for (size_t f = 0; f < size_t(pose.FrameCount); ++f) {
                            FramePoint point = direction.Frames.at(f).HoldingPoints[std::min<size_t>(h, 3)];
                            // Marks the points that must not survive a read: with twelve stored,
                            // numbers 3 to 10 get X values 5003 to 5010, and number 11 carries the
                            // real one. With four stored the condition is never true.
                            if (h >= 3 && h < stored - 1) point.X = 5000 + int32_t(h);
                            AppendPoint(b, v, point, false);
                        }
                    }
                    // These follow after all holding points of the direction, one for each frame.
                    if (v >= 100617)
                        for (size_t f = 0; f < size_t(pose.FrameCount); ++f)
                            AppendPoint(b, v, direction.Frames.at(f).ExtensionPoint, true);
                }
                b.Pop();
            }
            found = found || inPose;
            b.Pop();
        }
    }

    // Set by the constructor and compared in each block with the versions at which fields came or
    // went, so changing it between calls would mix two layouts in one file.
    int32_t v;
    ByteBuilder b;
    PreviewIndex preview{};
};

}  // namespace tk::testing
