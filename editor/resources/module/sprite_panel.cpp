/*
 * Chooses preview items by walking the item list once, keeps on/off lists of bytes, and brightens
 * stored pictures in place. The choice follows each item to its equipment area and from there to
 * the holding point. Brightening decodes a graphic, adjusts the bitmap and encodes it back.
 */
#include "editor/resources/module/sprite_panel.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/sprite_poses.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <FreeImage.h>

namespace tk {
namespace {

bool Qualifies(const Item& item, int32_t point) {
    switch (point) {
        case 0:
            return item.DisplayName.contains(QStringLiteral("sword"), Qt::CaseInsensitive) &&
                   item.SlashDistance >= 1 && item.HoldingFrames.tgKind == calvix::GraphicPicture;
        case 1:
            return item.DisplayName.contains(QStringLiteral("shield"), Qt::CaseInsensitive);
        default:
            return true;
    }
}

}  // namespace

std::array<int32_t, HoldingPointCount> DefaultPreviewItems() {
    std::array<int32_t, HoldingPointCount> chosen{-1, -1, -1, -1};
    for (size_t i = 0; i < Items.size(); ++i) {
        const int32_t area = Items[i].EquipmentArea.Index;
        if (area < 0 || size_t(area) >= EquipmentAreas.size()) continue;
        const int32_t point = EquipmentAreas[size_t(area)].HoldingPoint;
        // A point already filled is skipped, which is what makes the first qualifying item win.
        if (point < 0 || point >= HoldingPointCount || chosen[size_t(point)] >= 0) continue;
        if (Qualifies(Items[i], point)) chosen[size_t(point)] = int32_t(i);
    }
    return chosen;
}

void SetListByte(std::vector<uint8_t>& list, int32_t position, bool on) {
    if (position < 0) return;
    // Position 3 set on in an empty list gives 0 0 0 1; the list grows for an off byte too.
    if (size_t(position) >= list.size()) list.resize(size_t(position) + 1, 0);
    list[size_t(position)] = on ? 1 : 0;
}

void BrightenGraphic(Graphic& graphic, double percentage) {
    if (graphic.tgKind != calvix::GraphicPicture) return;
    Bitmap bitmap = GraphicToBitmap(graphic);
    if (!bitmap) return;
    FreeImage_AdjustBrightness(bitmap.get(), percentage);
    graphic = EncodeGraphicPicture(std::move(bitmap));
}

// Works on the stored result of the last call, so repeated calls add up.
void DebugBrighten(int32_t category, int32_t index) {
    SpriteSet& set = SpriteRecord(category, index);
    for (SpritePose& pose : set.Poses)
        for (SpriteDirection& direction : pose.Directions) BrightenGraphic(direction.Graphics[0], 20.0);
}

}  // namespace tk
