/*
 * Turns the layer list that ChooseCharacterLayers gives for an actor into textured quads, all
 * stretched over the same rectangle. Layers are drawn in list order, so a later one covers an
 * earlier one.
 */
#include "engine/render/character_layers.h"

#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/world/sprite_pose.h"

namespace tk {

namespace {

// Null when the category or the set index is out of range; the caller then skips that layer and
// goes on with the rest. The pointer refers into SpriteSets and is meant for immediate use.
const SpriteSet* SetOf(const CharacterLayer& layer) {
    if (layer.Category < 0 || layer.Category >= SpriteCategoryCount || layer.SpriteSet < 0) return nullptr;
    const std::vector<SpriteSet>& sets = SpriteSets[size_t(layer.Category)];
    return size_t(layer.SpriteSet) < sets.size() ? &sets[size_t(layer.SpriteSet)] : nullptr;
}

}  // namespace

void DrawCharacterLayers(int32_t mapIndex, int32_t actorIndex, float x, float y, float width, float height,
                         int32_t colour) {
    if (!Maps.Contains(mapIndex) || actorIndex < 0 || size_t(actorIndex) >= Maps[mapIndex].Actors.size()) return;
    for (const CharacterLayer& layer : ChooseCharacterLayers(mapIndex, actorIndex)) {
        const SpriteSet* set = SetOf(layer);
        if (set == nullptr) continue;
        // The tinted icon, then its untinted overlay.
        if (const TextureRef& tinted = FindTexture(set->FaceGraphics[0].tgTexture))
            DrawScreenQuad(tinted, x, y, width, height, 0, 0, 1, 1, TintColor(layer.Color, colour), layer.Specular);
        // Takes the caller's colour alone, without the layer's own, so the overlay keeps its
        // picture's colours. Either picture may be missing without stopping the other.
        if (const TextureRef& overlay = FindTexture(set->FaceGraphics[1].tgTexture))
            DrawScreenQuad(overlay, x, y, width, height, 0, 0, 1, 1, colour, layer.Specular);
    }
}

}  // namespace tk
