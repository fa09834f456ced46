#include "engine/load/actor_linking.h"

#include "engine/base/settings.h"
#include "engine/formats/effect_timeline.h"
#include "engine/load/id_lookup.h"
#include "engine/load/linking.h"
#include "engine/load/map_references.h"
#include "engine/model/collision_shapes.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tk {

using detail::FindFirstById;

namespace {

// The version up to which a body sprite set marked as a legacy vehicle makes
// its actor fly.
constexpr int32_t LastFlyingBodyVersion = 100641;
// fly, instant and sustain
constexpr int32_t FlyingBodyDriving = 4 | 16 | 32;
constexpr uint8_t LegacyVehicleMark = 2;

ActorTemplate* TemplateAt(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < ActorTemplates.size() ? &ActorTemplates[static_cast<size_t>(index)]
                                                                             : nullptr;
}

// An actor's reference: found gives the position; otherwise the none
// identifier turns -2 into -1, the any identifier (where the template's
// value can stand) -2 into -3, and an index of 0 or more stays for both;
// any other identifier gives -2. -1, -3 and other negative indices stay.
template <typename Record>
int32_t LinkActorReference(int32_t& index, const UniqueId& id, const std::vector<Record>& list, bool anyAllowed) {
    if (index < 0 && index != -2) return -1;
    const int32_t found = FindFirstById(list, id);
    if (found >= 0) {
        index = found;
    } else if (id == UniqueIdNone) {
        if (index == -2) index = -1;
    } else if (id == UniqueIdAny && anyAllowed) {
        if (index == -2) index = -3;
    } else {
        index = -2;
    }
    return found;
}

// Adds without wrapping: a sum beyond a Long stops at its limit.
int32_t AddLong(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t AddCurrency(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The actor's value of every statistic of the game, so that each can take
// what is added to it.
void CoverStatistics(Actor& actor) {
    if (actor.StatisticValues.size() < Statistics.size()) actor.StatisticValues.resize(Statistics.size());
}

// An equipped item's bonus to both values of every statistic.
void AddEquipmentBonus(Actor& actor, int32_t itemIndex) {
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= Items.size()) return;
    const Item& item = Items[static_cast<size_t>(itemIndex)];
    CoverStatistics(actor);
    for (size_t s = 0; s < Statistics.size(); ++s) {
        const int32_t bonus = s < item.EquipStatistics.size() ? item.EquipStatistics[s] : 0;
        actor.StatisticValues[s].Maximum = AddLong(actor.StatisticValues[s].Maximum, bonus);
        actor.StatisticValues[s].Current = AddLong(actor.StatisticValues[s].Current, bonus);
    }
}

// A placed copy of a template that allows no changes: the template's base
// actor, with what belongs to the placed one kept.
void ReplaceWithBaseActor(Actor& actor, const Actor& base) {
    Actor own = std::move(actor);
    actor = base;
    actor.Name = std::move(own.Name);
    actor.X = own.X;
    actor.Y = own.Y;
    actor.Z = own.Z;
    actor.Direction = own.Direction;
    actor.Route = std::move(own.Route);
    actor.FollowActor = own.FollowActor;
    actor.PlayerIndex = own.PlayerIndex;
    actor.PartySlot = own.PartySlot;
    actor.NavCellX = own.NavCellX;
    actor.NavCellY = own.NavCellY;
    actor.NavDirection = own.NavDirection;
    actor.TemplateIndex = own.TemplateIndex;
    actor.TemplateId = own.TemplateId;
}

void LinkEffectInstances(std::vector<EffectInstance>& instances) {
    for (EffectInstance& instance : instances) {
        if (LinkActorReference(instance.EffectIndex, instance.EffectId, Effects, false) >= 0) {
            ResetEffectPlayback(instance.LayerPlayback, instance.EffectIndex);
        }
    }
}

void LinkOwnInterface(Actor& actor) {
    const int32_t kind = actor.Interface.Kind;
    if (kind != -2 && kind != -4 && kind < 0) return;
    // Interfaces are never read here, so Maps (which may hold the actor)
    // does not move.
    int32_t resolved = kind;
    QString name = actor.Interface.Name;
    ResolveMapReference(resolved, name, actor.Interface.Id, true, true);
    if (resolved >= 0 || kind == -2) {
        actor.Interface.Kind = resolved;
        actor.Interface.Name = name;
    }
}

}  // namespace

void LinkActor(Actor& actor, bool keepOwnData, bool templateRecord) {
    LinkingPass linking;

    // 1. The template, always by identifier.
    {
        const int32_t found = FindFirstById(ActorTemplates, actor.TemplateId);
        if (found >= 0) {
            actor.TemplateIndex = found;
        } else if (actor.TemplateId != UniqueIdNone) {
            actor.TemplateIndex = -2;
        } else if (actor.TemplateIndex == -2) {
            actor.TemplateIndex = -1;
        }
    }
    const ActorTemplate* actorTemplate = TemplateAt(actor.TemplateIndex);

    // 2. A placed copy of a template that allows no changes.
    if (!keepOwnData && !templateRecord && actorTemplate && actorTemplate->Changeable == 0) {
        ReplaceWithBaseActor(actor, actorTemplate->BaseActor);
    }

    // 3. The sprite parts; arms follow the body and sleeves the shirt.
    for (int32_t part = 0; part < SpritePartCount; ++part) {
        const size_t k = static_cast<size_t>(part);
        if (part == PartArms) {
            actor.SpritePartIndex[k] = actor.SpritePartIndex[PartBody];
            continue;
        }
        if (part == PartSleeves) {
            actor.SpritePartIndex[k] = actor.SpritePartIndex[PartShirt];
            continue;
        }
        const int32_t found = LinkActorReference(actor.SpritePartIndex[k], actor.SpritePartId[k], SpriteSets[k], true);
        if (part == PartBody && found >= 0 && actor.SourceVersion > 0 && actor.SourceVersion <= LastFlyingBodyVersion &&
            (SpriteSets[PartBody][static_cast<size_t>(found)].Options & LegacyVehicleMark) != 0) {
            actor.VehicleType |= FlyingBodyDriving;
        }
    }

    // 4. The own items.
    for (InventoryEntry& entry : actor.Inventory) detail::LinkByRule(entry.ItemIndex, entry.ItemId, Items, false);

    // 5. The equipment; while playing a placed actor gets its items' bonuses.
    const bool addBonuses = PlayingFlag && !keepOwnData && !templateRecord;
    const size_t areas = std::min(EquipmentAreas.size(), actor.Equipment.size());
    for (size_t area = 0; area < areas; ++area) {
        EquipmentSlot& slot = actor.Equipment[area];
        if (LinkActorReference(slot.ItemIndex, slot.ItemId, Items, true) >= 0 && addBonuses) {
            AddEquipmentBonus(actor, slot.ItemIndex);
        }
    }

    // 6. and 7. The effects.
    LinkActorReference(actor.ActionIconIndex, actor.ActionIconId, Effects, true);
    LinkActorReference(actor.DeadActionIconIndex, actor.DeadActionIconId, Effects, true);
    LinkEffectInstances(actor.AttachedEffects);
    LinkEffectInstances(actor.Effects);

    // 8. The key item and the team.
    LinkActorReference(actor.KeyItemIndex, actor.KeyItemId, Items, false);
    LinkActorReference(actor.TeamIndex, actor.TeamId, Teams, false);

    // 9. The actor's own interface.
    LinkOwnInterface(actor);

    // 10. While playing: what the template leaves to the actor, and its own
    // copy of its interface.
    if (PlayingFlag) {
        actorTemplate = TemplateAt(actor.TemplateIndex);
        if (!keepOwnData && actorTemplate && (actorTemplate->Changeable == 1 || templateRecord)) {
            const int32_t root = RootTemplate(actor.TemplateIndex);
            if (const ActorTemplate* rootTemplate = TemplateAt(root)) {
                ApplyTemplateToActor(actor, rootTemplate->BaseActor, root);
            }
        }
        if (actor.Interface.Kind >= 0 && Maps.Contains(actor.Interface.Kind)) {
            const GameMap& ownInterface = Maps[actor.Interface.Kind];
            actor.InterfaceFields = ownInterface.Fields;
            actor.InterfaceSpawnPoints = ownInterface.SpawnPoints;
            actor.InterfaceState = -1;
        }
    }

    // 11. The collision of its body, placed where the actor stands.
    const int32_t body = actor.SpritePartIndex[PartBody];
    const std::vector<SpriteSet>& bodies = SpriteSets[PartBody];
    actor.BodyShape = body >= 0 && static_cast<size_t>(body) < bodies.size()
                          ? bodies[static_cast<size_t>(body)].Collision
                          : DefaultCollisionShape;
    actor.BodyBox = TransformCollisionShape(actor.BodyShape, actor.X, actor.Y, actor.Z, actor.Direction, actor.ScaleX,
                                            actor.ScaleY, actor.ScaleZ);
}

void ApplyTemplateToActor(Actor& actor, const Actor& templateActor, int32_t templateIndex) {
    // A record applied to itself takes from a copy of what it held.
    std::optional<Actor> copy;
    if (&templateActor == &actor) copy = actor;
    const Actor& t = copy ? *copy : templateActor;

    if (actor.Interface.Kind == -3) {
        actor.Interface.Kind = t.Interface.Kind;
        actor.Interface.Name = t.Interface.Name;
    }
    const size_t areas = std::min({EquipmentAreas.size(), actor.Equipment.size(), t.Equipment.size()});
    for (size_t area = 0; area < areas; ++area) {
        EquipmentSlot& slot = actor.Equipment[area];
        if (slot.ItemIndex != -3) continue;
        slot.ItemIndex = t.Equipment[area].ItemIndex;
        slot.ItemId = t.Equipment[area].ItemId;
        if (slot.ItemIndex >= 0) AddEquipmentBonus(actor, slot.ItemIndex);
    }
    for (size_t part = 0; part < size_t(SpritePartCount); ++part) {
        if (actor.SpritePartIndex[part] != -3) continue;
        actor.SpritePartIndex[part] = t.SpritePartIndex[part];
        actor.SpritePartId[part] = t.SpritePartId[part];
    }
    if (actor.ActionIconIndex == -3) {
        actor.ActionIconIndex = t.ActionIconIndex;
        actor.ActionIconId = t.ActionIconId;
    }
    if (actor.DeadActionIconIndex == -3) {
        actor.DeadActionIconIndex = t.DeadActionIconIndex;
        actor.DeadActionIconId = t.DeadActionIconId;
    }
    CoverStatistics(actor);
    for (size_t s = 0; s < Statistics.size() && s < t.StatisticValues.size(); ++s) {
        actor.StatisticValues[s].Maximum = AddLong(actor.StatisticValues[s].Maximum, t.StatisticValues[s].Maximum);
        actor.StatisticValues[s].Current = AddLong(actor.StatisticValues[s].Current, t.StatisticValues[s].Current);
    }
    actor.Inventory.insert(actor.Inventory.end(), t.Inventory.begin(), t.Inventory.end());
    actor.Money = AddCurrency(actor.Money, t.Money);
    actor.Experience = AddLong(actor.Experience, t.Experience);
    actor.Points = AddLong(actor.Points, t.Points);
    const size_t firstTrigger = actor.Triggers.size();
    actor.Triggers.insert(actor.Triggers.end(), t.Triggers.begin(), t.Triggers.end());
    if (templateIndex >= 0) {
        // The script is taken from the template when it runs.
        for (size_t i = firstTrigger; i < actor.Triggers.size(); ++i) {
            EventScript& script = actor.Triggers[i].Script;
            if (script.TemplateIndex != -1) continue;
            script.TemplateIndex = templateIndex;
            script.TemplateTrigger = static_cast<int32_t>(i - firstTrigger);
            script.Text.clear();
            script.Statements.clear();
            script.IsCompiled = false;
        }
    }
    actor.Variables.insert(actor.Variables.end(), t.Variables.begin(), t.Variables.end());
}

void ActorFromTemplate(Actor& actor, int32_t templateIndex, bool useBaseActor) {
    const ActorTemplate* start = TemplateAt(templateIndex);
    if (!start) Fail(QStringLiteral("Actor template %1 does not exist.").arg(templateIndex));
    actor = useBaseActor ? start->BaseActor : start->DefaultActor;
    actor.TemplateIndex = templateIndex;
    actor.TemplateId = start->Id;
    // Each step goes one parent up; a chain longer than the list is a cycle.
    for (size_t steps = 0; steps < ActorTemplates.size(); ++steps) {
        const ActorTemplate* current = TemplateAt(actor.TemplateIndex);
        if (!current || !(useBaseActor || current->Variant != 0)) break;
        const ActorTemplate* parent = TemplateAt(current->Parent());
        if (!parent) break;
        actor.TemplateIndex = current->Parent();
        actor.TemplateId = parent->Id;
        ApplyTemplateToActor(actor, parent->Placeable != 0 ? parent->DefaultActor : parent->BaseActor, -1);
    }
}

int32_t RootTemplate(int32_t templateIndex) {
    for (size_t steps = 0; steps < ActorTemplates.size(); ++steps) {
        const ActorTemplate* current = TemplateAt(templateIndex);
        if (!current || current->Variant == 0 || !TemplateAt(current->Parent())) break;
        templateIndex = current->Parent();
    }
    return templateIndex;
}

namespace {

void ClearParent(ActorTemplate& actorTemplate) {
    actorTemplate.BaseActor.TemplateIndex = -1;
    actorTemplate.BaseActor.TemplateId = UniqueIdNone;
    actorTemplate.Changed = true;
}

// A template waits for its parent while the parent is in the list and not
// applied yet.
bool Waits(const ActorTemplate& actorTemplate) {
    const ActorTemplate* parent = TemplateAt(actorTemplate.Parent());
    return parent && !parent->InheritanceApplied;
}

// Called when a pass applied nothing: every template that waits lies on or
// behind a cycle of parents. Two templates that are each other's parents
// lose the parent of the one with the higher index, a template that is its
// own parent loses its parent; a longer cycle loses the parent of its
// highest index.
void BreakParentCycles() {
    const int32_t count = static_cast<int32_t>(ActorTemplates.size());
    for (int32_t s = 0; s < count; ++s) {
        for (int32_t t = 0; t < count; ++t) {
            if (ActorTemplates[size_t(s)].Parent() == t && ActorTemplates[size_t(t)].Parent() == s) {
                ClearParent(ActorTemplates[size_t(t)]);
            }
        }
    }
    // 0 not seen, 1 on the walk under way, 2 seen on an earlier walk.
    std::vector<uint8_t> mark(ActorTemplates.size(), 0);
    for (int32_t start = 0; start < count; ++start) {
        std::vector<int32_t> walk;
        int32_t at = start;
        while (TemplateAt(at) && mark[size_t(at)] == 0 && !ActorTemplates[size_t(at)].InheritanceApplied) {
            mark[size_t(at)] = 1;
            walk.push_back(at);
            at = ActorTemplates[size_t(at)].Parent();
        }
        if (TemplateAt(at) && mark[size_t(at)] == 1) {
            const auto first = std::find(walk.begin(), walk.end(), at);
            ClearParent(ActorTemplates[size_t(*std::max_element(first, walk.end()))]);
        }
        for (int32_t visited : walk) mark[size_t(visited)] = 2;
    }
}

}  // namespace

void ApplyTemplateInheritance() {
    LinkingPass linking;
    for (ActorTemplate& actorTemplate : ActorTemplates) LinkActor(actorTemplate.BaseActor, true, true);
    // Templates applied by an earlier call stay applied.
    size_t remaining = 0;
    for (const ActorTemplate& actorTemplate : ActorTemplates) remaining += actorTemplate.InheritanceApplied ? 0 : 1;
    while (remaining > 0) {
        bool applied = false;
        for (size_t t = 0; t < ActorTemplates.size(); ++t) {
            if (ActorTemplates[t].InheritanceApplied || Waits(ActorTemplates[t])) continue;
            LinkActor(ActorTemplates[t].BaseActor, false, true);
            LinkActor(ActorTemplates[t].DefaultActor, false, true);
            ActorTemplates[t].InheritanceApplied = true;
            --remaining;
            applied = true;
        }
        if (!applied) BreakParentCycles();
    }
    for (int32_t t = 0; t <= UpperBoundOf(ActorTemplates); ++t) LinkActorTemplate(t);
}

void LinkActorTemplate(int32_t templateIndex) {
    ActorTemplate* actorTemplate = TemplateAt(templateIndex);
    if (!actorTemplate) return;
    LinkingPass linking;
    LinkActor(actorTemplate->BaseActor, true, true);
    LinkActor(actorTemplate->DefaultActor, true, true);
}

}  // namespace tk
