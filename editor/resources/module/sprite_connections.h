#pragma once

// What the body-connections dialog decides without its widgets: which
// clothing and accessory sprites fit a body, the body's default sprite of
// each part with the choices its list offers, and the default part colours.
// Every change is written at once into SpriteSets and marks the set written.

#include "engine/base/types.h"
#include "engine/model/actor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// The categories with a column, in column order (bodies, arms and sleeves
// have none).
inline constexpr std::array<int32_t, 9> ConnectionCategories = {PartFace,  PartHair,  PartMask,
                                                                PartHat,   PartShoes, PartPants,
                                                                PartBelt,  PartShirt, PartAccessory};

// The item data of the default list's two entries that name no sprite.
inline constexpr int32_t DefaultPartNone = -1;
inline constexpr int32_t DefaultPartDeleted = -2;

// Whether SpriteSets(category)(sprite) fits the body (its Byte for the body
// non-zero; a body past its list does not fit).
bool FitsBody(int32_t category, int32_t sprite, int32_t body);
// Connects the sprite to the body or not and marks the sprite set changed.
void SetFitsBody(int32_t category, int32_t sprite, int32_t body, bool fits);

struct DefaultPartEntry {
    QString Text;
    int32_t ItemData = DefaultPartNone;

    bool operator==(const DefaultPartEntry&) const = default;
};

// The default list of the category: "(Deleted)" first while the body's
// default is unresolved, "(None)", then by index every sprite that fits
// the body or is its default; Selected is the row of the default.
struct DefaultPartChoices {
    std::vector<DefaultPartEntry> Entries;
    int32_t Selected = 0;
};
DefaultPartChoices DefaultPartChoicesOf(int32_t category, int32_t body);

// One opening of the dialog for a body. It keeps the identifier of each
// unresolved default as it was at the opening, so that choosing "(Deleted)"
// again after another entry restores the reference as it was.
class BodyConnectionsEdit {
public:
    explicit BodyConnectionsEdit(int32_t body);

    int32_t Body() const { return body_; }
    // Stores the entry's item data as the body's default of the category
    // with its identifier, and marks the body changed.
    void ChooseDefault(int32_t category, int32_t itemData) const;
    // The body's default colour of the part as an editor colour.
    int32_t PartColor(int32_t category) const;
    // Stores the editor colour fully opaque and marks the body changed.
    void SetPartColor(int32_t category, int32_t color) const;

private:
    int32_t body_;
    std::array<UniqueId, SpritePartCount> deletedIds_{};
};

}  // namespace tk
