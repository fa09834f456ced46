#pragma once

// The actor dialog's appearance rules: the entries of each sprite part's
// list, what choosing a body sets, the colours the part buttons store and
// share, the dial's snap step and the attached effect.

#include "engine/model/actor.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// The ten rows of the sprite frame: their labels and parts (arms and sleeves
// follow the body and the shirt).
inline constexpr std::array<int32_t, 10> SpriteRowParts = {PartBody, PartFace,  PartHair,  PartMask,
                                                           PartHat,  PartShirt, PartPants, PartBelt,
                                                           PartShoes, PartAccessory};
const std::array<QString, 10>& SpriteRowLabels();

// The sprite parts with their own row.
bool IsShownPart(int32_t part);

// The sprite of a part index, when it names one of the category.
const SpriteSet* PartSprite(int32_t part, int32_t index);

// One part's list: its entries (item data: -2 deleted, -1 none, -3 the
// template's, else the sprite's index), the entry to select (-1 none, so the
// first is selected without storing) and whether the list is enabled.
struct SpritePartEntry {
    QString text;
    int32_t data = -1;
};
struct SpritePartList {
    std::vector<SpritePartEntry> entries;
    int32_t selected = -1;
    bool enabled = false;
};
// templateMode: a template's own record is edited; loading: the dialog is
// filling, so the part's current sprite stays listed though it fits no more.
SpritePartList SpritePartEntries(const Actor& actor, const Actor& templateView, int32_t part, bool templateMode,
                                 bool loading);

// Whether a sprite fits a body and a body a template; a body or template the
// sprite holds no flag for does not fit, or is allowed, as a newly added one
// would be.
bool SpriteFitsBody(const SpriteSet& sprite, int32_t body);
bool BodyAllowedForTemplate(const SpriteSet& body, int32_t templateIndex);

// Arms carry the body's sprite, sleeves the shirt's.
void FollowBodyAndShirt(Actor& actor);

// A chosen body's default parts for every other part (a default outside its
// category gives none); the button colours of every part from the body's
// defaults (red in the high byte turned into a button colour).
void TakeBodyDefaultParts(Actor& actor, const SpriteSet& body);
std::array<int32_t, SpritePartCount> BodyDefaultButtonColors(const SpriteSet& body);

// The parts whose buttons take a colour picked on part's button: none for a
// part whose sprite does not share the body colour; else the body and every
// shown part with a sprite sharing the body colour.
std::vector<int32_t> SharedColorParts(const Actor& actor, int32_t part);

// Every part's colour from the buttons and the opacity; arms as the body,
// sleeves as the shirt.
void StoreSpriteColors(Actor& actor, const std::array<int32_t, SpritePartCount>& buttons, uint8_t opacity);

// The direction dial's step in degrees for a body sprite (none: 0).
int32_t BodySnapStep(const SpriteSet* body);

// The attached effect's controls as the effect list's choice stores them.
struct AttachedEffectChoice {
    int32_t effect = -1;
    int32_t color = 0;
    int32_t specular = 0;
    uint8_t shadow = 0;
    int32_t shadowColor = 0;
    int32_t shadowSpecular = 0;
};
// Into the appearance's first effect (made when missing): the effect (its
// identifier when it names one), the colours, both flags on and the playback
// started again.
void ChooseAttachedEffect(Actor& actor, const AttachedEffectChoice& choice);

}  // namespace tk
