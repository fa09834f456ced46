/*
 * Turns one set of field values into the bytes of an old map file of a chosen version. The header
 * and the settings are written in file order, with a version test in front of the fields that
 * came, went or changed form, so a value the version lacks is skipped. The last step joins the
 * version number, the header, the settings and the caller's object lists. DistinctLegacyMapValues
 * supplies sample values, with grids sized for the version it is given, so the same version has to
 * be used throughout.
 */
#include "support/legacy_map_builder.h"

#include "engine/formats/event_script_block.h"
#include "engine/io/byte_stream.h"
#include "engine/language/script_records.h"
#include "support/byte_builder.h"

namespace tk::testing {

// One byte value fills the whole identifier, so two identifiers made from different fills differ
// in every byte and a mix-up of two fields shows at once.
UniqueId IdOf(uint8_t fill) {
    UniqueId id;
    id.bytes.fill(fill);
    return id;
}

namespace {

// The map version plays no part here: the versions that store a script all get the same bytes for
// the same text.
Bytes ScriptWithText(const QString& text) {
    EventScript script;
    script.Text = text;
    script.NodeClusters.resize(1);
    script.HasClusterList = true;
    ByteStream stream;
    WriteEventScript(stream, script, false, false);
    // BuildLegacyMapBody puts this buffer into the file whole, so spare bytes left at its end
    // would be taken for the next field.
    stream.Trim();
    return stream.buffer;
}

}  // namespace

// Old and new forms of a field are both filled, with values that differ (Clouds is 0.25,
// CloudCount is 11), so a test can tell which form a version stored. The version only decides the
// size of the grids.
LegacyMapValues DistinctLegacyMapValues(int32_t version) {
    LegacyMapValues m;
    m.Id = IdOf(0xA1);
    m.ParentName = QStringLiteral("Parent");
    m.ParentId = IdOf(0xA2);
    m.DisplayName = QStringLiteral("Shown name");
    m.HeaderFlags = 0x40;
    // These are upper bounds, not sizes: 0 to 2 across and 0 to 1 down make 3 * 2 = 6 cells a
    // level, and UpperZ = 1 makes two levels.
    m.UpperX = 2;
    m.UpperY = 1;
    m.UpperZ = 1;
    const size_t level = 6;
    // Version 100500 gets 6 cells, version 100600 gets 12. The number has to change at the same
    // version as UpperZ appears in the header.
    const size_t cells = version >= 100563 ? level * 2 : level;
    for (size_t t = 0; t < 3; ++t) {
        LegacyTileLayerValues& layer = m.Layers[t];
        // Both forms hold one slot, so the slot count is 1 whichever of them the version stores.
        layer.SlotIds = {IdOf(uint8_t(0x10 + t))};
        layer.RawSlots = {0};
        layer.SlotGrid.assign(cells, 0);
        layer.TileGrid.assign(cells, 0);
        for (size_t c = 0; c < cells; ++c) {
            layer.SlotGrid[c] = uint8_t(c % 2);                   // every other cell holds a tile
            // Without the mirror bits the largest value is 10 * 2 + 11 = 31, which leaves the top
            // two bits clear. Cell 3 of layer 2 becomes 23 + 0xC0 = 0xD7.
            layer.TileGrid[c] = uint8_t(10 * t + c + (c == 3 ? 0xC0 : 0));  // one with both mirror bits
        }
    }
    m.Shown = 3;
    m.IsInterface = false;
    m.DesignWidth = 1024;
    m.DesignHeight = 768;
    // The top byte, 0x7F, reaches the file only from 100474 on; the older form keeps just
    // 0x112233.
    m.SunColor = 0x7F112233;
    m.Priority = 17;
    m.ChangeMusic = 0;
    m.MusicId = IdOf(0xA3);
    m.MusicName = QStringLiteral("Theme");
    m.Wind = 1.5f;
    m.Clouds = 0.25f;
    m.CloudCount = 11;
    m.CloudEffectIds = {IdOf(0xB1), IdOf(0xB2), IdOf(0xB3)};
    m.CloudEffectLongs = {41, 42, 43};
    m.CloudMinSpeed = 2.5f;
    m.CloudMaxSpeed = 3.5f;
    m.CloudSizeVariation = 4.5f;
    m.CloudMinOpacity = 21;
    m.CloudMaxOpacity = 22;
    m.CloudFlipVertical = 23;
    m.CloudFlipHorizontal = 24;
    m.Rain = 0.75f;
    m.RainCount = 5;
    m.RainEffectId = IdOf(0xB4);
    m.RainMinSpeed = 5.5f;
    m.RainMaxSpeed = 6.5f;
    m.RainSizeVariation = 7.5f;
    m.RainMoveVariation = 8.5f;
    m.RainMinOpacity = 25;
    m.RainMaxOpacity = 26;
    m.FogOn = 27;
    m.FogColor = 0x12345678;
    m.FogStart = 900;
    m.FogEnd = 800;
    m.FreeCamera = 28;
    m.Paused = 29;
    m.AutoReload = 30;
    m.Variables = {{QStringLiteral("Counter"), 31}};
    m.SelectorField = 32;
    m.CancelField = 33;
    m.SelectorOffsetX = 34;
    m.SelectorOffsetY = 35;
    m.SelectorSpeed = 3.2f;
    m.ScrollingRectangle = {36, 37, 38, 39};
    m.BackgroundColor1 = 0x11111111;
    m.BackgroundColor2 = 0x22222222;
    m.Backgrounds = {{IdOf(0xC1), 9.5f, 10.5f, 11.5f, 12.5f, 44, 45}};
    m.Foregrounds = {{IdOf(0xC2), 13.5f, 14.5f, 15.5f, 16.5f, 46, 47}};
    m.ViewMode = 2;
    m.Boundaries = {51, 52, 53, 54, 55, 56};
    for (size_t i = 0; i < m.Scripts.size(); ++i) m.Scripts[i] = ScriptWithText(QStringLiteral("script %1").arg(i));
    return m;
}

Bytes BuildLegacyMapHeader(int32_t v, const LegacyMapValues& m) {
    ByteBuilder b;
    if (v >= 100469) b.Id(m.Id, "Id");
    // The parent is stored by name from 100667, by identifier from 100471 to 100666, and not at
    // all before that.
    if (v >= 100667) b.Text(m.ParentName, "ParentMap");
    else if (v >= 100471) b.Id(m.ParentId, "ParentMap");
    if (v >= 100633) b.Text(m.DisplayName, "DisplayName");
    if (v >= 100676) b.Long(m.HeaderFlags, "HeaderFlags");
    b.Long(m.UpperX, "UpperX").Long(m.UpperY, "UpperY");
    if (v >= 100563) b.Long(m.UpperZ, "UpperZ");
    // A negative bound means a map without cells: the header ends here, without even the slot
    // counts. UpperZ is not looked at.
    if (m.UpperX < 0 || m.UpperY < 0) return b.bytes();
    for (const LegacyTileLayerValues& layer : m.Layers) {
        if (v >= 100355) {
            // The count is a single byte, so a layer can list at most 255 slots.
            b.Byte(uint8_t(layer.SlotIds.size()), "SlotCount");
            for (const UniqueId& id : layer.SlotIds) b.Id(id, "SlotId");
        } else {
            b.Byte(uint8_t(layer.RawSlots.size()), "SlotCount");
            for (int32_t slot : layer.RawSlots) b.Long(slot, "Slot");
        }
        // The grids are written as they are, with no check against the bounds, so the caller must
        // fill them with as many cells as the bounds and the version call for.
        b.Raw(layer.SlotGrid, "SlotGrid").Raw(layer.TileGrid, "TileGrid");
    }
    return b.bytes();
}

// The order of the lines is the order in the file, and the gates do not rise steadily:
// CancelField, from 100576, stands between fields that came with 100509 and 100510. Sorting the
// lines by version would break the layout.
Bytes BuildLegacyMapBody(int32_t v, const LegacyMapValues& m) {
    ByteBuilder b;
    // True is stored as -1, not 1.
    if (v >= 100431) b.Byte(m.Shown, "Shown").Integer(m.IsInterface ? -1 : 0, "IsInterface");
    if (v >= 100677) b.Long(m.DesignWidth, "DesignWidth").Long(m.DesignHeight, "DesignHeight");
    if (v >= 100474) {
        b.Long(int32_t(m.SunColor), "SunColor");
    } else {
        // The lowest byte goes first: 0x7F112233 gives 0x33, 0x22, 0x11.
        b.Byte(uint8_t(m.SunColor), "SunColor red").Byte(uint8_t(m.SunColor >> 8), "green");
        b.Byte(uint8_t(m.SunColor >> 16), "blue");
    }
    if (v >= 100669) b.Long(m.Priority, "Priority");
    if (v >= 100568) b.Byte(m.ChangeMusic, "ChangeMusic");
    if (v >= 100405) b.Id(m.MusicId, "Music");
    else if (v >= 100347) b.Text(m.MusicName, "Music");
    if (v >= 100349) {
        b.Single(m.Wind, "Wind");
        if (v >= 100429) b.Single(m.Clouds, "Clouds");
        else b.Long(m.CloudCount, "Clouds");
        for (size_t i = 0; i < 3; ++i) {
            // Version 100349 holds one cloud effect, 100350 to 100354 hold three as numbers, and
            // from 100355 on there are three identifiers.
            if (i > 0 && v < 100350) break;
            if (v >= 100355) b.Id(m.CloudEffectIds[i], "CloudEffect");
            else b.Long(m.CloudEffectLongs[i], "CloudEffect");
        }
        b.Single(m.CloudMinSpeed, "CloudMinSpeed").Single(m.CloudMaxSpeed, "CloudMaxSpeed");
        if (v >= 100350) {
            b.Single(m.CloudSizeVariation, "CloudSizeVariation");
            b.Byte(m.CloudMinOpacity, "CloudMinOpacity").Byte(m.CloudMaxOpacity, "CloudMaxOpacity");
            b.Byte(m.CloudFlipVertical, "CloudFlipVertical").Byte(m.CloudFlipHorizontal, "CloudFlipHorizontal");
        }
    }
    if (v >= 100379) {
        if (v >= 100429) b.Single(m.Rain, "Rain");
        else b.Long(m.RainCount, "Rain");
        // No older form is needed here: rain came with 100379, when effects were already stored by
        // identifier.
        b.Id(m.RainEffectId, "RainEffect");
        b.Single(m.RainMinSpeed, "RainMinSpeed").Single(m.RainMaxSpeed, "RainMaxSpeed");
        b.Single(m.RainSizeVariation, "RainSizeVariation");
        if (v >= 100556) b.Single(m.RainMoveVariation, "RainMoveVariation");
        b.Byte(m.RainMinOpacity, "RainMinOpacity").Byte(m.RainMaxOpacity, "RainMaxOpacity");
    }
    if (v >= 100420) {
        b.Byte(m.FogOn, "FogOn").Long(m.FogColor, "FogColor");
        b.Single(m.FogStart, "FogStart").Single(m.FogEnd, "FogEnd");
    }
    if (v >= 100496) b.Byte(m.FreeCamera, "FreeCamera").Byte(m.Paused, "Paused");
    if (v >= 100517) b.Byte(m.AutoReload, "AutoReload");
    if (v >= 100507) {
        // The upper index is stored instead of the count: one variable gives 0, none gives -1.
        b.Long(int32_t(m.Variables.size()) - 1, "Variables");
        for (const auto& [name, value] : m.Variables) b.Text(name, "Symbol").TaggedLong(value, "Value");
    }
    if (v >= 100509) b.Long(m.SelectorField, "SelectorField");
    if (v >= 100576) b.Long(m.CancelField, "CancelField");
    if (v >= 100510) b.Long(m.SelectorOffsetX, "SelectorOffsetX").Long(m.SelectorOffsetY, "SelectorOffsetY");
    if (v >= 100511) b.Single(m.SelectorSpeed, "SelectorSpeed");
    if (v >= 100520)
        for (int32_t value : m.ScrollingRectangle) b.Long(value, "ScrollingRectangle");
    if (v >= 100534) b.Long(m.BackgroundColor1, "BackgroundColor1").Long(m.BackgroundColor2, "BackgroundColor2");
    if (v >= 100533) {
        // The backgrounds come first, then the foregrounds, each list with an upper index of its
        // own, so an empty list still takes up its -1.
        for (const auto* layers : {&m.Backgrounds, &m.Foregrounds}) {
            b.Long(int32_t(layers->size()) - 1, "image layers");
            for (const LegacyImageLayerValues& layer : *layers) {
                b.Id(layer.EffectId, "EffectId").Single(layer.ScrollX, "ScrollX").Single(layer.ScrollY, "ScrollY");
                b.Single(layer.SpeedX, "SpeedX").Single(layer.SpeedY, "SpeedY");
                b.Byte(layer.TileHorizontal, "TileHorizontal").Byte(layer.TileVertical, "TileVertical");
            }
        }
    }
    if (v >= 100568) b.Long(m.ViewMode, "ViewMode");
    if (v >= 100686)
        for (uint8_t side : m.Boundaries) b.Byte(side, "Boundaries");
    // The scripts came in three steps: version 100440 stores only the first, 100500 the first two
    // and 100600 all six.
    if (v >= 100415) b.Raw(m.Scripts[0], "Scripts[0]");
    if (v >= 100500) b.Raw(m.Scripts[1], "Scripts[1]");
    if (v >= 100542)
        for (size_t i = 2; i < 6; ++i) b.Raw(m.Scripts[i], "Scripts");
    return b.bytes();
}

// Each list is just its upper index, -1 when empty. The gates decide which lists exist: 100711 has
// nine, from Doors to Fields, without any of the legacy ones.
Bytes EmptyLegacyObjectLists(int32_t v) {
    ByteBuilder b;
    if (v < 100636) b.Long(-1, "LegacyDynamicObjects");
    b.Long(-1, "Doors").Long(-1, "Zones").Long(-1, "BlockingBoxes").Long(-1, "Actors");
    if (v < 100601) b.Long(-1, "LegacyVehicles");
    if (v < 100590) b.Long(-1, "LegacyTileObjects");
    b.Long(-1, "PickUps").Long(-1, "Lights");
    if (v >= 100546) b.Long(-1, "Speakers");
    if (v < 100565) b.Long(-1, "LegacyWalls");
    // This is a lone number and not a list, hence 0 and not -1.
    if (v < 100307) b.Long(0, "ignored");
    if (v < 100605) b.Long(-1, "LegacyTurrets");
    if (v >= 100352) b.Long(-1, "SpawnPoints");
    if (v >= 100433) b.Long(-1, "Fields");
    return b.bytes();
}

// The object lists are added unchecked, so they must have been built for this same version.
Bytes BuildLegacyMap(int32_t version, const LegacyMapValues& values, const Bytes& objectLists) {
    ByteBuilder b;
    b.Long(version, "Version");
    b.Raw(BuildLegacyMapHeader(version, values), "header");
    b.Raw(BuildLegacyMapBody(version, values), "settings");
    b.Raw(objectLists, "object lists");
    return b.bytes();
}

}  // namespace tk::testing
