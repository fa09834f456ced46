/*
 * Reads and changes which sprites fit a body, and which default sprite and colour the body has for
 * each part. Single sprite sets are looked up with SpriteAt, and its null for a bad category or
 * index makes a read give a plain default and a write do nothing. DefaultPartChoicesOf builds the
 * entries to pick from, and the item data of the picked one goes to ChooseDefault. A
 * BodyConnectionsEdit must be made before the body's defaults change, because its constructor
 * takes down the unresolved identifiers.
 */
#include "editor/resources/module/sprite_connections.h"

#include "editor/project/colors.h"
#include "editor/resources/module/sprite_panel.h"
#include "engine/base/conversions.h"
#include "engine/model/resources.h"

namespace tk {

namespace {

// The pointer leads into the list itself and is good only until that list is resized.
SpriteSet* SpriteAt(int32_t category, int32_t index) {
    if (category < 0 || category >= SpriteCategoryCount || index < 0) return nullptr;
    std::vector<SpriteSet>& sets = SpriteSets[size_t(category)];
    return size_t(index) < sets.size() ? &sets[size_t(index)] : nullptr;
}

// Guards the per-part arrays, which have their own bound, SpritePartCount, apart from the category
// bound tested in SpriteAt.
bool ValidPart(int32_t category) { return category >= 0 && category < SpritePartCount; }

}  // namespace

bool FitsBody(int32_t category, int32_t sprite, int32_t body) {
    const SpriteSet* set = SpriteAt(category, sprite);
    if (!set || body < 0 || size_t(body) >= set->FittingBodies.size()) return false;
    return set->FittingBodies[size_t(body)] != 0;
}

void SetFitsBody(int32_t category, int32_t sprite, int32_t body, bool fits) {
    SpriteSet* set = SpriteAt(category, sprite);
    if (!set || body < 0) return;
    SetListByte(set->FittingBodies, body, fits);
    set->Changed = true;
}

DefaultPartChoices DefaultPartChoicesOf(int32_t category, int32_t body) {
    DefaultPartChoices choices;
    choices.Entries.push_back({QStringLiteral("(None)"), DefaultPartNone});
    const SpriteSet* owner = SpriteAt(PartBody, body);
    if (!owner || !ValidPart(category)) return choices;
    const int32_t chosen = owner->DefaultParts[size_t(category)];
    const std::vector<SpriteSet>& sets = SpriteSets[size_t(category)];
    for (size_t j = 0; j < sets.size(); ++j) {
        const int32_t index = int32_t(j);
        if (!FitsBody(category, index, body) && index != chosen) continue;
        // Read before the entry is added, so the size is the row it is about to get.
        if (index == chosen) choices.Selected = int32_t(choices.Entries.size());
        choices.Entries.push_back({sets[j].Name, index});
    }
    // The insertion moves the other rows down by one. Selected needs no shift, as no sprite index
    // equals the negative DefaultPartDeleted.
    if (chosen == DefaultPartDeleted) {
        choices.Entries.insert(choices.Entries.begin(), {QStringLiteral("(Deleted)"), DefaultPartDeleted});
        choices.Selected = 0;
    }
    return choices;
}

BodyConnectionsEdit::BodyConnectionsEdit(int32_t body) : body_(body) {
    const SpriteSet* owner = SpriteAt(PartBody, body);
    if (!owner) return;
    for (size_t k = 0; k < deletedIds_.size(); ++k)
        if (owner->DefaultParts[k] == DefaultPartDeleted) deletedIds_[k] = owner->DefaultPartIds[k];
}

void BodyConnectionsEdit::ChooseDefault(int32_t category, int32_t itemData) const {
    SpriteSet* owner = SpriteAt(PartBody, body_);
    if (!owner || !ValidPart(category)) return;
    const size_t k = size_t(category);
    owner->DefaultParts[k] = itemData;
    // This case must come before the lookup: SpriteAt gives null for a negative index, so the kept
    // identifier would be replaced by UniqueIdNone.
    if (itemData == DefaultPartDeleted)
        CopyUniqueId(owner->DefaultPartIds[k], deletedIds_[k]);
    else if (const SpriteSet* part = SpriteAt(category, itemData))
        CopyUniqueId(owner->DefaultPartIds[k], part->Id);
    else
        CopyUniqueId(owner->DefaultPartIds[k], UniqueIdNone);
    owner->Changed = true;
}

int32_t BodyConnectionsEdit::PartColor(int32_t category) const {
    const SpriteSet* owner = SpriteAt(PartBody, body_);
    if (!owner || !ValidPart(category)) return 0;
    return SwapRedBlue(owner->DefaultPartColors[size_t(category)]);
}

void BodyConnectionsEdit::SetPartColor(int32_t category, int32_t color) const {
    SpriteSet* owner = SpriteAt(PartBody, body_);
    if (!owner || !ValidPart(category)) return;
    owner->DefaultPartColors[size_t(category)] = ColorToArgb(color, 255);
    owner->Changed = true;
}

}  // namespace tk
