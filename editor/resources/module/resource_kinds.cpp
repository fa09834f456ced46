/*
 * Answers questions about a resource kind from its bit: name, file extension, panel number and
 * number of categories. Names and panel numbers come from one constant table searched by RowOf,
 * extensions from a switch, since those of sprite sets and tile sets also depend on the category.
 * An unknown bit gets an empty or neutral answer, not an error.
 */
#include "editor/resources/module/resource_kinds.h"

#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sound_file.h"
#include "engine/model/resources.h"

#include <array>
#include <cmath>

namespace tk {

namespace {

struct KindRow {
    int32_t bit;
    const char* name;
    int32_t panelKind;
};

// By kind number; the extensions are the formats' own (ExtensionOf).
constexpr std::array<KindRow, ResourceKindCount> Kinds = {{
    {ResourceFonts, "Font", 20},
    {ResourceSpriteSets, "Sprite", 16},
    {ResourceEffects, "Effect", 17},
    {ResourceTileSets, "Tile-Set", 14},
    {ResourceDoorSets, "Door", 15},
    {ResourceVehicleSets, "Vehicle", 16},
    {ResourceEnvironmentObjects, "Environment", 0},
    {ResourceTurretSets, "Turret/Camera", 16},
    {ResourceItems, "Item/Magic", 19},
    {ResourceSounds, "Sound/Music", 18},
    {ResourceInputSets, "Input Set", 10},
    {ResourceCustomEvents, "Custom Event", 11},
    {ResourceActorTemplates, "Actor Template", 12},
    {ResourceStatistics, "Statistic", 22},
    {ResourceEquipmentAreas, "Equipment", 23},
}};

// Matches the bit exactly, so a mask of several kinds finds no row. The pointer leads into the
// constant table and stays good for the whole run.
const KindRow* RowOf(int32_t bit) {
    for (const KindRow& row : Kinds)
        if (row.bit == bit) return &row;
    return nullptr;
}

// Without the ".".
QString ExtensionOf(int32_t bit, int32_t category) {
    switch (bit) {
        case ResourceFonts: return FontExtension;
        case ResourceSpriteSets: return SpriteSetExtension(category);
        case ResourceEffects: return EffectExtension;
        case ResourceTileSets: return TileSetExtension(category);
        case ResourceDoorSets: return DoorSetExtension;
        case ResourceVehicleSets: return VehicleSetExtension;
        case ResourceEnvironmentObjects: return EnvironmentObjectExtension;
        case ResourceTurretSets: return TurretSetExtension;
        case ResourceItems: return ItemExtension;
        case ResourceSounds: return SoundExtension;
        case ResourceInputSets: return InputSetExtension;
        case ResourceCustomEvents: return CustomEventExtension;
        case ResourceActorTemplates: return ActorTemplateExtension;
        // Statistics and equipment areas end here too, so they have a name but no extension.
        default: return QString();
    }
}

}  // namespace

// pow works in floating point, so the result is rounded, not cut off: 3 gives 8. It fits 32 signed
// bits for k up to 30.
int32_t PowerOfTwo(int32_t k) { return static_cast<int32_t>(std::lround(std::pow(2.0, k))); }

int32_t GetResourceCategoryCount(int32_t bit) {
    if (bit == ResourceSpriteSets) return SpriteCategoryCount;
    if (bit == ResourceTileSets) return TileSetTypeCount;
    // Also the answer for an unknown bit, so this count does not show that a kind exists.
    return 1;
}

QString GetResourceKindName(int32_t bit) {
    const KindRow* row = RowOf(bit);
    return row ? QString::fromLatin1(row->name) : QString();
}

QString GetResourceExtension(int32_t bit, int32_t category) {
    const QString extension = ExtensionOf(bit, category);
    // The dot is added only to a real extension; otherwise a kind without one would answer ".".
    return extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
}

int32_t ResourceKindPanelKind(int32_t bit) {
    const KindRow* row = RowOf(bit);
    // 0 is also the table's entry for ResourceEnvironmentObjects, so it does not by itself mean an
    // unknown bit.
    return row ? row->panelKind : 0;
}

const std::vector<KindCategories>& MediaResourceKinds() {
    // Built at the first call and shared by later ones, so the reference stays valid. Sprite
    // categories 9 and 10 are left out; setting the bound of category 0 or 8 resizes them along
    // with it.
    static const std::vector<KindCategories> kinds = {
        {ResourceFonts, {0}},
        {ResourceSpriteSets, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}},
        {ResourceEffects, {0}},
        {ResourceTileSets, {0, 1, 2}},
        {ResourceDoorSets, {0}},
        {ResourceItems, {0}},
        {ResourceSounds, {0}},
    };
    return kinds;
}

}  // namespace tk
