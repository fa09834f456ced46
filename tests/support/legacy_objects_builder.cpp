/*
 * Writes the object-list section of an old map file with real records in the lists that only older
 * versions have, and in the blocking boxes; the other lists are written empty.
 * BuildLegacyObjectLists walks the lists in file order and hands each vehicle, turret and dynamic
 * object to its own append function, which writes to the same builder. The version, the Full
 * switch and the bytes of an empty script all come from the one LegacyObjectLists, so the parts
 * agree on the layout.
 */
#include "support/legacy_objects_builder.h"

namespace tk::testing {

namespace {

void Scripts(ByteBuilder& out, const LegacyObjectLists& lists, int count) {
    for (int i = 0; i < count; ++i) out.Raw(lists.EmptyScript, "script");
}

// The scripts of these numbers in this order: the text in the old block
// layout (block version 0, no statement bytes), or the empty block.
template <size_t N>
void Scripts(ByteBuilder& out, const LegacyObjectLists& lists, const std::array<QString, N>& texts,
             std::initializer_list<int> order) {
    // The numbers in order index texts without a check, so each must be below N. A text whose
    // number is not listed is left out of the file.
    for (int script : order) {
        const QString& text = texts[size_t(script)];
        if (text.isEmpty()) {
            out.Raw(lists.EmptyScript, "script");
        } else {
            out.Text(text, "script").Long(0, "script version").Long(0, "script statement bytes");
        }
    }
}

// A record carries both forms of a reference. Version 100352 stores the index, 100355 the
// identifier, and the other one is ignored.
void Reference(ByteBuilder& out, int32_t version, int32_t index, const UniqueId& id, const std::string& name) {
    if (version < 100355) {
        out.Long(index, name);
    } else {
        out.Id(id, name);
    }
}

template <typename Record, typename Append>
void LegacyList(ByteBuilder& out, const std::vector<Record>& records, const std::string& name, Append append) {
    // The list starts with its upper index: three records give 2, an empty list gives -1 and
    // nothing after it.
    out.Long(int32_t(records.size()) - 1, name);
    for (const Record& record : records) append(record);
}

}  // namespace

void AppendLegacyVehicle(ByteBuilder& out, const LegacyVehicleRecord& r, const LegacyObjectLists& lists) {
    const int32_t v = lists.Version;
    out.Text(r.Name, "Name").Byte(r.LightingOff).Long(r.Color).Long(r.Glow);
    // Script 1 came with 100380 and went in right after script 0, while script 2 stays last. Older
    // files hold eight scripts, and the text of script 1 is dropped for them.
    if (v >= 100380) {
        Scripts(out, lists, r.ScriptTexts, {0, 1, 3, 4, 5, 6, 7, 8, 2});
    } else {
        Scripts(out, lists, r.ScriptTexts, {0, 3, 4, 5, 6, 7, 8, 2});
    }
    out.Single(r.Direction, "Direction").Byte(r.FlipHorizontal).Byte(r.FlipVertical);
    out.Long(r.Health, "Health").Long(r.MaxHealth, "MaxHealth");
    if (v < 100352) out.Byte(r.GasFlag, "GasFlag");
    out.Single(r.Gas, "Gas").Single(r.MaxGas, "MaxGas");
    out.Single(r.X, "X").Single(r.Y, "Y").Single(r.Z, "Z");
    out.Byte(r.Shadow).Long(r.ShadowColor).Long(r.ShadowGlow);
    Reference(out, v, r.SpriteIndex, r.SpriteId, "Sprite");
    out.Byte(r.Invisible).Byte(r.Invincible);
    if (v >= 100421) out.Byte(r.NonExistent, "NonExistent");
    if (v >= 100361) out.Id(r.KeyItemId, "KeyItem");
    if (lists.Full) {
        // Full adds the run-time state: 4 + 4 + 1 + 6 + 1 + 4 = 20 bytes, and 24 from 100414 on.
        // The filler is not zero, so a reader that fails to skip it picks up values that stand
        // out.
        out.Fill(0x5A, 4 + 4 + 1 + 6 + 1 + 4, "run time");
        if (v >= 100414) out.Fill(0x5A, 4, "run time");
    }
}

void AppendLegacyTurret(ByteBuilder& out, const LegacyTurretRecord& r, const LegacyObjectLists& lists) {
    const int32_t v = lists.Version;
    out.Text(r.Name, "Name").Byte(r.LightingOff).Long(r.Color).Long(r.Glow);
    // Scripts 1 to 3 are stored after 4 to 9, so the numbers in the record are not the order in
    // the file.
    Scripts(out, lists, r.ScriptTexts, {0, 4, 5, 6, 7, 8, 9, 1, 2, 3});
    out.Single(r.Direction, "Direction").Byte(r.FlipHorizontal).Byte(r.FlipVertical);
    out.Long(r.Unused1).Long(r.Unused2);
    if (v >= 100523) {
        out.Single(r.X, "X").Single(r.Y, "Y").Single(r.Z, "Z");
    } else {
        // The cast drops the fraction (12.75 becomes 12, -12.75 becomes -12), so a test that
        // compares positions for these versions needs whole numbers.
        out.Long(int32_t(r.X), "X").Long(int32_t(r.Y), "Y").Long(int32_t(r.Z), "Z");
    }
    out.Byte(r.Shadow).Long(r.ShadowColor).Long(r.ShadowGlow);
    Reference(out, v, r.SpriteIndex, r.SpriteId, "Sprite");
    out.Single(r.TurnSpeed, "TurnSpeed");
    Reference(out, v, r.WeaponIndex, r.WeaponId, "Weapon");
    out.Single(r.ArcStart, "ArcStart").Single(r.ArcEnd, "ArcEnd").Single(r.HalfFieldOfView, "HalfFieldOfView");
    // The two forms come from separate members, so a test has to set the one its version stores.
    if (v >= 100495) {
        out.Integer(r.Turning, "Turning");
    } else {
        out.Byte(r.TurningCode, "Turning");
    }
    out.Byte(r.Invisible).Byte(r.Invincible).Byte(r.AutomaticControl).Byte(r.ManualControl);
    out.Long(r.TeamIndex, "TeamIndex");
    if (v >= 100342) out.Long(r.VisualDistance, "VisualDistance");
    if (lists.Full) {
        // The run-time part grows with the version: 8 bytes at first, 9 from 100407 and 11 from
        // 100496.
        out.Fill(0x5A, 8, "run time");
        if (v >= 100407) out.Fill(0x5A, 1, "run time");
        if (v >= 100496) out.Fill(0x5A, 2, "run time");
    }
}

void AppendLegacyDynamicObject(ByteBuilder& out, const LegacyDynamicObjectRecord& r,
                               const LegacyObjectLists& lists) {
    const int32_t v = lists.Version;
    out.Text(r.Name, "Name");
    Reference(out, v, r.EffectIndex, r.EffectId, "Effect");
    // The unused bytes still take up room in the file; without them every later field would be
    // read from the wrong place.
    if (v < 100390) out.Fill(0, 4, "unused");
    out.Byte(r.DisableLighting).Long(r.Color, "Color").Long(r.Specular).Byte(r.FlipHorizontal).Byte(r.FlipVertical);
    if (v < 100421) out.Fill(0, 1, "unused");
    out.Single(r.X, "X").Single(r.Y, "Y");
    if (v >= 100421) out.Single(r.Z, "Z");
    out.Single(r.ScaleX, "ScaleX").Single(r.ScaleY, "ScaleY");
    if (v >= 100421) out.Single(r.ScaleZ, "ScaleZ");
    out.Single(r.Direction, "Direction").Byte(r.Shadow).Long(r.ShadowColor).Long(r.ShadowSpecular);
    // Before 100421 the height is a whole number after the shadow fields, not a Single after Y,
    // and ScaleZ is not stored. The padding behind it is 8 bytes before 100390 and 4 from then on.
    if (v < 100421) out.Long(int32_t(r.Z), "Z").Fill(0, 4, "unused");
    if (v < 100390) out.Fill(0, 4, "unused");
    Scripts(out, lists, 8);
    out.Byte(r.NoDraw, "NoDraw").Byte(r.Extra, "Extra");
    if (v >= 100401) out.Byte(r.Anchor, "Anchor");
    if (v >= 100445) out.Long(r.EdgeFlags, "EdgeFlags");
}

// Records in a list that the version does not have are silently left out: 100635 still writes the
// dynamic objects, but no vehicles, tile objects, walls or turrets. With no records and Full off,
// the bytes match those of EmptyLegacyObjectLists.
ByteBuilder BuildLegacyObjectLists(const LegacyObjectLists& lists) {
    const int32_t v = lists.Version;
    ByteBuilder out;
    if (v < 100636) {
        LegacyList(out, lists.DynamicObjects, "LegacyDynamicObjects",
                   [&](const auto& r) { AppendLegacyDynamicObject(out, r, lists); });
    }
    out.Long(-1, "Doors").Long(-1, "Zones");
    LegacyList(out, lists.BlockingBoxes, "BlockingBoxes", [&](const auto& box) {
        // Files before 100567 store no height range.
        const size_t stored = v >= 100567 ? box.size() : 4;
        // The box values carry no count of their own, so the reader has to know from the version
        // how many to expect.
        for (size_t i = 0; i < stored; ++i) out.Long(box[i], "box");
    });
    out.Long(-1, "Actors");
    if (v < 100601) {
        LegacyList(out, lists.Vehicles, "LegacyVehicles", [&](const auto& r) { AppendLegacyVehicle(out, r, lists); });
    }
    if (v < 100590) {
        LegacyList(out, lists.TileObjects, "LegacyTileObjects", [&](const LegacyTileObjectRecord& r) {
            Reference(out, v, r.Tile, r.TileId, "Tile");
            out.Long(r.X, "X").Long(r.Y, "Y");
        });
    }
    out.Long(-1, "PickUps").Long(-1, "Lights");
    if (v >= 100546) out.Long(-1, "Speakers");
    // The bullets depend on Full alone, not on the version, and must stand between the speakers
    // and the walls.
    if (lists.Full) out.Long(-1, "Bullets");
    if (v < 100565) {
        LegacyList(out, lists.Walls, "LegacyWalls", [&](const LegacyWallRecord& r) {
            out.Long(r.X, "X").Long(r.Y, "Y").Byte(r.Kind, "Kind").Byte(r.Variant, "Variant");
            // Height lies between two unused stretches, 3 bytes before it and 4 after, and both
            // belong to every wall.
            out.Fill(0, 3, "unused").Long(r.Height, "Height").Fill(0, 4, "unused");
        });
    }
    if (v < 100307) out.Long(0, "unused");
    if (v < 100605) {
        LegacyList(out, lists.Turrets, "LegacyTurrets", [&](const auto& r) { AppendLegacyTurret(out, r, lists); });
    }
    if (v >= 100352) out.Long(-1, "SpawnPoints");
    if (v >= 100433) out.Long(-1, "Fields");
    return out;
}

}  // namespace tk::testing
