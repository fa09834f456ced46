// The actor table's names that send an actor along a computed path, wait
// for its arrival, switch its AI and give it a target, and find the nearest
// other actor.

#include "engine/base/error.h"
#include "engine/base/name_key.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/objects/actor_position.h"
#include "engine/objects/object_properties.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/value_ops.h"
#include "engine/world/character_ai.h"
#include "engine/world/path_grid.h"
#include "engine/world/targets.h"

#include <bit>
#include <functional>

namespace tk {
namespace {

// FindActorPath's answer when it stored a path, and its "no step".
inline constexpr int32_t PathStored = 8;
inline constexpr int32_t NoDirection = 8;

int32_t Whole(float v) { return ValueToLong(Variant(v)); }

// --- Walking ---------------------------------------------------------------

enum class Walk { Goto, Goto2, GotoClose };

void SetUpWalk(PropertyCall& call, Walk walk) {
    const bool friends = (walk != Walk::Goto || call.HasArgument(5)) && call.BooleanArgument(5);
    const int32_t finalDirection = ParseDirection(call.Argument(4), true, true);
    const int32_t x = call.LongArgument(1), y = call.LongArgument(2);
    // The walk stays on the actor's own level.
    const int32_t z = Whole(call.TargetActor().Z);
    const bool closest = walk == Walk::GotoClose;
    FindActorPath(call.MapIndex, call.Index, false, x, y, z, finalDirection, friends, closest, !closest);
}

// Second stage: a walk toward another map (or one not loaded) is a move
// there at once.
void WalkOrMove(PropertyCall& call, Walk walk) {
    const int32_t map = ValueToLong(ResolveMapId(call.TextArgument(0), false, false).Value);
    if (map != call.MapIndex) {
        call.StartOver(QStringLiteral("Position"));
        return;
    }
    if (walk != Walk::Goto2) {
        SetUpWalk(call, walk);
        return;
    }
    bool set = true;
    try {
        SetUpWalk(call, walk);
    } catch (const Error&) {
        set = false;
    }
    call.Get = Variant(int32_t(set ? 1 : 0));
}

void Goto(PropertyCall& call) {
    call.Later = [](PropertyCall& later) { WalkOrMove(later, Walk::Goto); };
}
void Goto2(PropertyCall& call) {
    call.Later = [](PropertyCall& later) { WalkOrMove(later, Walk::Goto2); };
}
void GotoClose(PropertyCall& call) {
    call.Later = [](PropertyCall& later) { WalkOrMove(later, Walk::GotoClose); };
}

void DirectionWalk(PropertyCall& call) {
    const int32_t x = call.LongArgument(0), y = call.LongArgument(1), z = call.LongArgument(2);
    const bool friends = call.BooleanArgument(3);
    const int32_t step = FindActorPath(call.MapIndex, call.Index, true, x, y, z, NoDirection, friends, true, false);
    call.Get = Variant(DirectionName(step));
}

// The direction of a stored step code (PathStepCode).
int32_t StepDirection(int32_t code) { return std::countr_zero(uint32_t(code) & 0x3FCu) - 2; }

// The path is found and read, then the actor's own path is put back.
void PathWalk(PropertyCall& call) {
    const int32_t x = call.LongArgument(0), y = call.LongArgument(1), z = call.LongArgument(2);
    const bool friends = call.BooleanArgument(3);
    std::vector<int32_t> saved = call.TargetActor().Path;
    const int32_t found = FindActorPath(call.MapIndex, call.Index, false, x, y, z, NoDirection, friends, false, false);
    Actor& a = call.TargetActor();
    std::vector<QString> directions;
    // The first step lies at the top of the path.
    if (found == PathStored)
        for (auto code = a.Path.rbegin(); code != a.Path.rend(); ++code)
            directions.push_back(DirectionName(StepDirection(*code)));
    a.Path = std::move(saved);
    call.Get = Variant(std::move(directions));
}

void WaitMove(PropertyCall& call) { call.Wait(1, 0, call.Index, 0, call.MapIndex, -1, -1, -1); }

// --- AI --------------------------------------------------------------------

void AIEnableProperty(PropertyCall& call) {
    if (!call.IsSet) {
        call.Get = Variant(int16_t((call.TargetActor().AIFlags & AIEnable) != 0 ? 1 : 0));
        return;
    }
    const bool on = ParseBoolean(ValueText(call.NewValue), true) != 0;
    Actor& a = call.TargetActor();
    a.AIState = 0;
    if (on) {
        a.AIFlags |= AIEnable;
        a.AIFocusActor = -1;
    } else {
        a.AIFlags &= ~AIEnable;
    }
    a.AISub = 0;
}

void AIStateProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().AIState); }

using ActorResolver = ScriptValue (*)(const QString&, int32_t, bool, bool);

void SetFocus(PropertyCall& call, ActorResolver resolve) {
    const QString text = ValueText(call.NewValue);
    const int32_t target = text.isEmpty() ? -1 : ValueToLong(resolve(text, call.MapIndex, true, false).Value);
    SetActorTarget(call.MapIndex, call.Index, target);
}

// The actor's target, nullptr when it has none; a target that is no longer
// in the list is an index out of range.
const Actor* FocusOf(const PropertyCall& call) {
    const int32_t target = call.TargetActor().AIFocusActor;
    if (target < 0) return nullptr;
    const Actor* focus = MapActor(call.MapIndex, target);
    if (focus == nullptr) call.RaiseIndexOutOfRange();
    return focus;
}

void AIFocusActor(PropertyCall& call) {
    if (call.IsSet) {
        SetFocus(call, ResolveActorId);
        return;
    }
    const Actor* focus = FocusOf(call);
    call.Get = Variant(focus == nullptr ? QString() : FullScriptingId(call.TargetMap().Name, focus->Name));
}

void AIFocusChar(PropertyCall& call) {
    if (call.IsSet) {
        SetFocus(call, ResolveCharacterId);
        return;
    }
    const Actor* focus = FocusOf(call);
    call.Get = Variant(focus == nullptr ? QString() : StripActorIdPrefix(focus->Name, ObjectType::Character));
}

// --- Nearest actor ---------------------------------------------------------

// The first of the nearest actors of the target's map that the test takes,
// -1 none; the actor itself and absent actors never count.
int32_t Nearest(const PropertyCall& call, const std::function<bool(const Actor&)>& takes) {
    const GameMap& map = call.TargetMap();
    const Actor& self = call.TargetActor();
    float best = 3.4028230607370965E+38f;
    int32_t winner = -1;
    for (size_t i = 0; i < map.Actors.size(); ++i) {
        const Actor& other = map.Actors[i];
        if (int32_t(i) == call.Index || other.NonExistent != 0 || !takes(other)) continue;
        const float dx = other.X - self.X, dy = other.Y - self.Y, dz = other.Z - self.Z;
        const float distance = dx * dx + dy * dy + dz * dz;
        if (distance < best) best = distance, winner = int32_t(i);
    }
    return winner;
}

void ClosestChar(PropertyCall& call) {
    if (call.IsSet) return;
    const int32_t winner =
        Nearest(call, [](const Actor& a) { return NameKey(a.Name).startsWith(u"character "); });
    call.Get = Variant(winner < 0 ? QString()
                                  : StripActorIdPrefix(call.TargetMap().Actors[size_t(winner)].Name,
                                                       ObjectType::Character));
}

void ClosestActor(PropertyCall& call) {
    if (call.IsSet) return;
    const QString name = call.TextArgument(0);
    const int32_t ancestor = name.isEmpty() ? -1 : ValueToLong(ResolveActorTemplateId(name, true).Value);
    const int32_t winner =
        Nearest(call, [ancestor](const Actor& a) { return InheritsTemplate(a.TemplateIndex, ancestor); });
    const GameMap& map = call.TargetMap();
    call.Get = Variant(winner < 0 ? QString() : FullScriptingId(map.Name, map.Actors[size_t(winner)].Name));
}

}  // namespace

void RegisterActorPathProperties() {
    const auto add = [](const char* name, PropertyHandler handler) {
        RegisterProperty(ObjectType::Actor, name, handler);
    };
    add("Goto", Goto);
    add("Goto2", Goto2);
    add("GotoClose", GotoClose);
    add("DirectionWalk", DirectionWalk);
    add("PathWalk", PathWalk);
    add("WaitMove", WaitMove);
    add("AIEnable", AIEnableProperty);
    add("AIState", AIStateProperty);
    add("AIFocusActor", AIFocusActor);
    add("AIFocusChar", AIFocusChar);
    add("ClosestChar", ClosestChar);
    add("ClosestActor", ClosestActor);
}

}  // namespace tk
