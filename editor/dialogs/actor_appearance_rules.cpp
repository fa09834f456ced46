/*
 * Works out what an actor's sprite parts may be and which sprites, colours and attached effect are
 * written into the actor record. Part indexes below zero are markers and not sprites, so look-ups
 * go through PartSprite, which answers null for them, and the callers treat null as a case of its
 * own. Arms and sleeves have no row: they are skipped by IsShownPart and copied from the body and
 * the shirt. After a body is chosen, TakeBodyDefaultParts therefore has to run before
 * FollowBodyAndShirt, or the sleeves keep the former shirt. The functions read the global
 * SpriteSets and Effects lists and change only the actor passed in.
 */
#include "editor/dialogs/actor_appearance_rules.h"

#include "editor/map/object_captions.h"
#include "editor/project/colors.h"
#include "engine/formats/effect_timeline.h"
#include "engine/model/resources.h"

namespace tk {

namespace {

// This and the next are bits of SpriteSet::Options, tested with a mask: a value of 12 has both.
// The two constants after them are whole values compared for equality.
constexpr uint8_t SpriteFlat = 4;
constexpr uint8_t SpriteSharesBodyColor = 8;
constexpr int32_t ExtensionTurret = 3;
constexpr int32_t GraphicPicture = 1;

// A part without a sprite of its own, including one set to the template's (-3), does not share.
// The part indexes the actor's array before PartSprite checks it, so it must be in range.
bool SharesBodyColor(const Actor& actor, int32_t part) {
    const SpriteSet* sprite = PartSprite(part, actor.SpritePartIndex[size_t(part)]);
    return sprite != nullptr && (sprite->Options & SpriteSharesBodyColor) != 0;
}

bool DrawnInDirection(const SpritePose& pose, int32_t direction) {
    for (const Graphic& layer : pose.Directions[size_t(direction)].Graphics)
        if (layer.tgKind == GraphicPicture) return true;
    return false;
}

}  // namespace

// The order must stay that of SpriteRowParts, since a row's label and part are matched by position
// only.
const std::array<QString, 10>& SpriteRowLabels() {
    static const std::array<QString, 10> labels = {
        QStringLiteral("Body:"),  QStringLiteral("Face:"),  QStringLiteral("Hair:"),  QStringLiteral("Mask/Glasses:"),
        QStringLiteral("Hat:"),   QStringLiteral("Shirt:"), QStringLiteral("Pants:"), QStringLiteral("Belt:"),
        QStringLiteral("Shoes:"), QStringLiteral("Accessory:")};
    return labels;
}

bool IsShownPart(int32_t part) { return part >= 0 && part < SpritePartCount && part != PartArms && part != PartSleeves; }

// The pointer leads into the category's vector, so it must not be kept across a change to that
// list.
const SpriteSet* PartSprite(int32_t part, int32_t index) {
    if (part < 0 || part >= SpritePartCount || index < 0) return nullptr;
    const std::vector<SpriteSet>& category = SpriteSets[size_t(part)];
    return size_t(index) < category.size() ? &category[size_t(index)] : nullptr;
}

bool SpriteFitsBody(const SpriteSet& sprite, int32_t body) {
    return body >= 0 && size_t(body) < sprite.FittingBodies.size() && sprite.FittingBodies[size_t(body)] != 0;
}

// Treats a short list the other way round from SpriteFitsBody: with three flags held, template 3
// is allowed, while body 3 would not fit.
bool BodyAllowedForTemplate(const SpriteSet& body, int32_t templateIndex) {
    if (templateIndex < 0 || size_t(templateIndex) >= body.AllowedTemplates.size()) return true;
    return body.AllowedTemplates[size_t(templateIndex)] != 0;
}

SpritePartList SpritePartEntries(const Actor& actor, const Actor& templateView, int32_t part, bool templateMode,
                                 bool loading) {
    SpritePartList list;
    const int32_t current = actor.SpritePartIndex[size_t(part)];
    const auto add = [&list](QString text, int32_t data, bool select) {
        // Taken before the entry is added, so it is the new entry's row. Rows differ from sprite
        // indexes: with no template, sprite 5 current and sprites 1 and 2 left out, "(None)" is
        // row 0 and sprite 5 is row 4.
        if (select) list.selected = int32_t(list.entries.size());
        list.entries.push_back({std::move(text), data});
    };
    // Offered only while the part still holds the marker; once another entry is stored, the next
    // list no longer has it.
    if (current == -2) add(QStringLiteral("(Deleted)"), -2, true);
    add(QStringLiteral("(None)"), -1, false);
    if (actor.TemplateIndex >= 0) {
        const SpriteSet* inherited = PartSprite(part, templateView.SpritePartIndex[size_t(part)]);
        const QString text = inherited == nullptr
                                 ? QStringLiteral("(Template)")
                                 : QStringLiteral("(") + FormatObjectCaption(inherited->DisplayName, inherited->Name) +
                                       QStringLiteral(")");
        add(text, -3, current == -3);
    }
    const int32_t body = actor.SpritePartIndex[PartBody];
    const std::vector<SpriteSet>& category = SpriteSets[size_t(part)];
    for (size_t s = 0; s < category.size(); ++s) {
        const auto index = int32_t(s);
        // Outside loading, a current sprite that no longer fits is left out like the others, and
        // selected then stays -1.
        const bool kept = index == current && loading;
        // Without a body sprite of its own (body below 0) nothing is filtered by fit, so the whole
        // category is listed.
        const bool unfit = part != PartBody && body >= 0 && !SpriteFitsBody(category[s], body);
        const bool refused = part == PartBody && actor.TemplateIndex >= 0 && !templateMode &&
                             !BodyAllowedForTemplate(category[s], actor.TemplateIndex);
        if ((unfit || refused) && !kept) continue;
        add(category[s].Name, index, index == current);
    }
    // "(None)" is always there, so a list with nothing else to choose is disabled.
    list.enabled = list.entries.size() >= 2;
    return list;
}

void FollowBodyAndShirt(Actor& actor) {
    actor.SpritePartIndex[PartArms] = actor.SpritePartIndex[PartBody];
    actor.SpritePartId[PartArms] = actor.SpritePartId[PartBody];
    actor.SpritePartIndex[PartSleeves] = actor.SpritePartIndex[PartShirt];
    actor.SpritePartId[PartSleeves] = actor.SpritePartId[PartShirt];
}

void TakeBodyDefaultParts(Actor& actor, const SpriteSet& body) {
    // Starts after the body, which the caller has already chosen. Negative defaults are copied as
    // they are; an identifier is written only when a sprite was found.
    for (int32_t part = PartBody + 1; part < SpritePartCount; ++part) {
        if (!IsShownPart(part)) continue;
        const int32_t index = body.DefaultParts[size_t(part)];
        const SpriteSet* sprite = PartSprite(part, index);
        if (index >= 0 && sprite == nullptr) {
            // A default the category no longer holds.
            actor.SpritePartIndex[size_t(part)] = -1;
            continue;
        }
        actor.SpritePartIndex[size_t(part)] = index;
        if (sprite != nullptr) actor.SpritePartId[size_t(part)] = sprite->Id;
    }
}

// Arms and sleeves are filled in too, but StoreSpriteColors does not read those two buttons.
std::array<int32_t, SpritePartCount> BodyDefaultButtonColors(const SpriteSet& body) {
    std::array<int32_t, SpritePartCount> colors{};
    for (size_t part = 0; part < colors.size(); ++part) colors[part] = SwapRedBlue(body.DefaultPartColors[part]);
    return colors;
}

std::vector<int32_t> SharedColorParts(const Actor& actor, int32_t part) {
    if (part != PartBody && !SharesBodyColor(actor, part)) return {};
    // The body comes first even if its own sprite lacks the flag. If face and hat share, a colour
    // picked on the face goes to body, face and hat; one picked on a shirt that does not share
    // gives an empty list.
    std::vector<int32_t> parts = {PartBody};
    for (int32_t other : SpriteRowParts)
        if (other != PartBody && SharesBodyColor(actor, other)) parts.push_back(other);
    return parts;
}

void StoreSpriteColors(Actor& actor, const std::array<int32_t, SpritePartCount>& buttons, uint8_t opacity) {
    for (int32_t part = 0; part < SpritePartCount; ++part)
        if (IsShownPart(part)) actor.SpritePartColor[size_t(part)] = ColorToArgb(buttons[size_t(part)], opacity);
    // Must follow the loop, which has just stored the body and shirt colours copied here.
    actor.SpritePartColor[PartArms] = actor.SpritePartColor[PartBody];
    actor.SpritePartColor[PartSleeves] = actor.SpritePartColor[PartShirt];
}

int32_t BodySnapStep(const SpriteSet* body) {
    if (body == nullptr || (body->Options & SpriteFlat) != 0 || body->Extension.Kind == ExtensionTurret) return 0;
    if (body->Poses.empty()) return 0;
    // Only the first pose decides. One picture in any even direction counts as straight and one in
    // any odd direction as diagonal: pictures in 0 and 1 give 45, in 0 alone 90, and in 1 alone 0.
    const SpritePose& pose = body->Poses.front();
    bool straight = false, diagonal = false;
    for (int32_t direction : {0, 2, 4, 6}) straight = straight || DrawnInDirection(pose, direction);
    for (int32_t direction : {1, 7, 3, 5}) diagonal = diagonal || DrawnInDirection(pose, direction);
    if (!straight) return 0;
    return diagonal ? 45 : 90;
}

void ChooseAttachedEffect(Actor& actor, const AttachedEffectChoice& choice) {
    // front() needs an element. Further effects the actor already has are left alone.
    if (actor.Effects.empty()) actor.Effects.resize(1);
    EffectInstance& effect = actor.Effects.front();
    effect.EffectIndex = choice.effect;
    // An index that names no effect leaves the former identifier in place.
    if (choice.effect >= 0 && size_t(choice.effect) < Effects.size()) effect.EffectId = Effects[size_t(choice.effect)].Id;
    effect.Color = choice.color;
    effect.Specular = choice.specular;
    effect.Shadow = choice.shadow;
    effect.ShadowColor = choice.shadowColor;
    effect.ShadowSpecular = choice.shadowSpecular;
    effect.Looping = 1;
    effect.IsActorGraphic = 1;
    effect.Elapsed = 0;
    // Emptied first, so no playback state of the former effect is carried into the new one.
    effect.LayerPlayback.clear();
    ResetEffectPlayback(effect.LayerPlayback, choice.effect);
}

}  // namespace tk
