// The actor table's names for what an actor is called and what it is, how it
// is drawn, and the poses, flashes and effects it shows.

#include "engine/base/error.h"
#include "engine/formats/effect_timeline.h"
#include "engine/language/keyword_parsers.h"
#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/objects/object_properties.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/dispatch.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/support_procedures.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/world/actor_indices.h"
#include "engine/world/map_moves.h"
#include "engine/world/placement.h"
#include "engine/world/play_operations.h"
#include "engine/world/targets.h"

#include <QString>

#include <algorithm>
#include <array>
#include <vector>

namespace tk {
namespace {

// A sprite set's option bit: its part takes the body's colour.
constexpr uint8_t FollowsBodyColor = 8;

// The graphic-reference kind of an actor's portrait.
constexpr int32_t PortraitGraphic = 10;

// The name of the entry an index names, "" for none (any negative index);
// an index past the list raises the call's index error.
template <typename Record>
QString NameAt(const PropertyCall& call, const std::vector<Record>& list, int32_t index) {
    if (index < 0) return {};
    if (size_t(index) >= list.size()) call.RaiseIndexOutOfRange();
    return list[size_t(index)].Name;
}

// Turns argument 0 into a part number that is checked here, so callers can index SpritePartIndex,
// SpritePartColor and SpriteSets with it without testing again.
int32_t SpritePartArgument(const PropertyCall& call) {
    const int32_t part = ParseSpriteType(call.TextArgument(0), true);
    if (part < 0 || part >= SpritePartCount) call.RaiseIndexOutOfRange();
    return part;
}

// Resolves the text as scripts name effects. Setting a texture passes true for allowEmpty, while
// attaching and detaching pass false because they need an effect to work on.
int32_t EffectIndexOf(const QString& text, bool allowEmpty) {
    return ValueToLong(ResolveEffectId(text, true, allowEmpty).Value);
}

// Any negative index gives UniqueIdNone. An index from 0 up is used as it is, so it must already
// be valid for the list.
UniqueId EffectIdOf(int32_t effect) { return effect >= 0 ? tk::Effects[size_t(effect)].Id : UniqueIdNone; }

// The actor's appearance entry 0; an actor without one raises the subscript
// error.
EffectInstance& TextureEntry(Actor& actor) {
    if (actor.Effects.empty()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return actor.Effects.front();
}

// ---------------------------------------------------------------- identity

// The stored name's prefix of the kinds that have one, "" for a plain
// actor; false for the kinds whose name a script cannot set.
bool KindPrefix(ObjectType type, QString& prefix) {
    switch (type) {
        case ObjectType::Character: prefix = QStringLiteral("Character "); return true;
        case ObjectType::Vehicle: prefix = QStringLiteral("Vehicle "); return true;
        case ObjectType::Turret: prefix = QStringLiteral("Turret "); return true;
        case ObjectType::Actor: prefix.clear(); return true;
        default: return false;
    }
}

// The stored name carries the prefix of its kind, so a read strips it by the target's object type,
// the same type that picks the prefix on a write.
QString ScriptingId(const PropertyCall& call) {
    return StripActorIdPrefix(call.TargetActor().Name, call.Target.ObjectType);
}

void NameProperty(PropertyCall& call) {
    if (!call.IsSet) {
        call.Get = Variant(ScriptingId(call));
        return;
    }
    QString prefix;
    // A kind for which KindPrefix returns false ignores the write without raising an error. For
    // the others the prefix goes in front: a turret set to "Left" is stored as "Turret Left", a
    // plain actor as "Left".
    if (KindPrefix(call.Target.ObjectType, prefix)) {
        call.TargetActor().Name = prefix + ValueText(call.NewValue);
        // Called once the new name is in place, and not after a read or an ignored write.
        LookupListsChanged();
    }
}

void FullNameProperty(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the full name of something."));
    call.Get = Variant(FullScriptingId(call.TargetMap().Name, ScriptingId(call)));
}

// The binding hands over the field itself, and the read or the write happens through it after the
// handler returns. That is why handlers of this form need no IsSet branch for the value.
void TitleProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Title); }

void TemplateProperty(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the template of an actor."));
    call.Get = Variant(NameAt(call, ActorTemplates, call.TargetActor().TemplateIndex));
}

// The template named by argument 0 is resolved to an index first, then the actor's own template is
// tested against it. The answer is the number 1 or 0.
void IsAProperty(PropertyCall& call) {
    const int32_t ancestor = ValueToLong(ResolveActorTemplateId(call.TextArgument(0), true).Value);
    call.Get = Variant(int32_t(InheritsTemplate(call.TargetActor().TemplateIndex, ancestor) ? 1 : 0));
}

void IsPlayerProperty(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the player of an actor."));
    const Actor& actor = call.TargetActor();
    int32_t player = actor.PlayerIndex;
    // A vehicle or turret answers for whoever sits in it.
    if (actor.Child >= 0) {
        // Child is an index into the actor list of the same map. The child's player replaces the
        // actor's own even when the child has none, so an occupant without a player makes the
        // answer 0.
        const std::vector<Actor>& actors = call.TargetMap().Actors;
        if (size_t(actor.Child) >= actors.size()) call.RaiseIndexOutOfRange();
        player = actors[size_t(actor.Child)].PlayerIndex;
    }
    // Player 0 is a real player, so only a negative index means none.
    call.Get = Variant(int32_t(player >= 0 ? 1 : 0));
}

void TeamProperty(PropertyCall& call) {
    Actor& actor = call.TargetActor();
    if (!call.IsSet) {
        call.Get = Variant(NameAt(call, Teams, actor.TeamIndex));
        return;
    }
    // The lookup comes before both writes, so the index and the identifier change together. They
    // must name the same team; a negative index goes with UniqueIdNone.
    const int32_t team = FindTeamIndex(ValueText(call.NewValue), true, true);
    actor.TeamIndex = team;
    actor.TeamId = team >= 0 ? Teams[size_t(team)].Id : UniqueIdNone;
}

void PointsProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().Points); }

void VariableProperty(PropertyCall& call) {
    // Kept in a local because the error message needs it as well. AccessNamedVariable serves both
    // reads and writes, and false means that the actor has no variable of that name.
    const QString name = call.TextArgument(0);
    Actor& actor = call.TargetActor();
    if (!AccessNamedVariable(call, actor.Variables))
        Fail(QStringLiteral("Actor (\"%1\") variable \"%2\" does not exist.").arg(actor.Name, name));
}

void NonExistentProperty(PropertyCall& call) {
    if (!call.IsSet) {
        call.Get = Variant(call.TargetActor().NonExistent);
        return;
    }
    // Parsed now and captured by value, because the lambda runs after this handler has returned.
    const uint8_t flag = ParseBoolean(ValueText(call.NewValue), true);
    // Its existence triggers may add or remove actors.
    call.Later = [flag](PropertyCall& later) {
        Actor& actor = later.TargetActor();
        // Writing the value the actor already has fires no trigger, so the event stands for a real
        // change.
        if (actor.NonExistent == flag) return;
        // Stored before the trigger fires, so that the scripts it starts see the new state. The
        // actor reference isn't used after that call, since those scripts may move the actor list.
        actor.NonExistent = flag;
        FireEntityEvent(ScriptOwnerKind::Actor, later.Index, BuiltInSymbols.TriggerActorExistenceChanged,
                        later.MapIndex, NoRelated);
    };
}

void DeleteProperty(PropertyCall& call) {
    // Deferred like the existence change, because detaching can run scripts that add or remove
    // actors. The order is detach, mark as removed by script, then retire the record.
    call.Later = [](PropertyCall& later) {
        later.TargetActor();
        DetachActor(later.MapIndex, later.Index);
        // The zones it left may have run scripts.
        later.TargetActor().RemovalRequest = RemovedByScript;
        RetireActorRecord(later.MapIndex, later.Index);
    };
}

// ---------------------------------------------------------------- colours, textures and scale

// Whether the sprite of the part takes the body's colour.
bool FollowsBody(const PropertyCall& call, const Actor& actor, int32_t part) {
    // The part selects both the slot in the actor and the list in SpriteSets, so sprite is a
    // position within that part's own list. A part without a sprite follows nothing.
    const int32_t sprite = actor.SpritePartIndex[size_t(part)];
    if (sprite < 0) return false;
    const std::vector<SpriteSet>& sets = SpriteSets[size_t(part)];
    if (size_t(sprite) >= sets.size()) call.RaiseIndexOutOfRange();
    // Options holds several bits, so the one bit is masked out: a value of 12 (8 + 4) follows the
    // body, a value of 4 doesn't.
    return (sets[size_t(sprite)].Options & FollowsBodyColor) != 0;
}

// Body and arms, shirt and sleeves are one colour each; a part whose sprite
// follows the body colours the body, and the body colours its followers.
void SetPartColor(PropertyCall& call, int32_t part, int32_t color) {
    Actor& actor = call.TargetActor();
    // Reduces each pair to its leading part: arms become body, sleeves become shirt, and any other
    // part stands for itself. The tests below then need to look only at the leading part.
    const int32_t paired = part == PartArms ? PartBody : part == PartSleeves ? PartShirt : part;
    // Looked at before anything changes, so that a bad sprite index leaves the colours whole.
    const bool followsBody = paired != PartBody && FollowsBody(call, actor, paired);
    std::array<int32_t, SpritePartCount>& colors = actor.SpritePartColor;
    colors[size_t(part)] = color;
    // Colouring the sleeves when the shirt's sprite follows the body shows the whole path: the
    // line above sets the sleeves, this one the body and arms, the next one the shirt, and
    // ApplyBodyColor then deals with the other followers.
    if (paired == PartBody || followsBody) colors[PartBody] = colors[PartArms] = color;
    if (paired == PartShirt) colors[PartShirt] = colors[PartSleeves] = color;
    // Has to come after the colours are stored: it is given only the actor's position, so it must
    // find the new body colour in the record.
    if (paired == PartBody || followsBody) ApplyBodyColor(call.MapIndex, call.Index);
}

void ColorProperty(PropertyCall& call) {
    // With a part argument the property concerns that part and whatever is tied to it; without one
    // it concerns the whole actor.
    if (call.HasArgument(0)) {
        const int32_t part = SpritePartArgument(call);
        if (call.IsSet)
            SetPartColor(call, part, ValueToLong(call.NewValue));
        else
            call.Get = Variant(call.TargetActor().SpritePartColor[size_t(part)]);
        return;
    }
    Actor& actor = call.TargetActor();
    if (!call.IsSet) {
        // Appearance entry 0 speaks for the whole actor if there is one, otherwise the body's
        // colour does. Parts coloured one by one therefore don't show up in this read.
        call.Get = Variant(actor.Effects.empty() ? actor.SpritePartColor[PartBody] : actor.Effects.front().Color);
        return;
    }
    const int32_t color = ValueToLong(call.NewValue);
    // Every part gets the same colour, so the pairs and followers that SetPartColor works out
    // don't matter here.
    actor.SpritePartColor.fill(color);
    for (EffectInstance& entry : actor.Effects) entry.Color = color;
}

void SpecularProperty(PropertyCall& call) {
    Actor& actor = call.TargetActor();
    if (!call.IsSet) {
        call.Get = Variant(actor.Specular);
        return;
    }
    const int32_t specular = ValueToLong(call.NewValue);
    actor.Specular = specular;
    // Reads return only the actor's own value, so a write copies it into each appearance entry to
    // keep them in step.
    for (EffectInstance& entry : actor.Effects) entry.Specular = specular;
}

void PartTexture(PropertyCall& call) {
    const int32_t part = SpritePartArgument(call);
    if (!call.IsSet) {
        call.Get = Variant(NameAt(call, SpriteSets[size_t(part)], call.TargetActor().SpritePartIndex[size_t(part)]));
        return;
    }
    // The name is looked up within the part's own category, since a sprite index has no meaning
    // outside that category's list.
    const int32_t sprite = FindSpriteIndex(ValueText(call.NewValue), part, true);
    SetActorSpritePart(call.MapIndex, call.Index, part, sprite);
}

void TextureProperty(PropertyCall& call) {
    // With a part argument the texture is that part's sprite set; without one it is the effect in
    // appearance entry 0.
    if (call.HasArgument(0)) return PartTexture(call);
    if (!call.IsSet) {
        call.Get = Variant(NameAt(call, tk::Effects, TextureEntry(call.TargetActor()).EffectIndex));
        return;
    }
    // Resolved before the entry is fetched and changed, so the index, the identifier and the
    // playback are all set from one finished lookup.
    const int32_t effect = EffectIndexOf(ValueText(call.NewValue), true);
    EffectInstance& entry = TextureEntry(call.TargetActor());
    entry.EffectIndex = effect;
    entry.EffectId = EffectIdOf(effect);
    // Playback is reset for the new index, so that the new effect doesn't carry on from the layer
    // positions of the old one.
    ResetEffectPlayback(entry.LayerPlayback, effect);
}

void ShadowProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().Shadow); }
void ShadowColorProperty(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetActor().ShadowColor); }
// The queries find the actor through the buckets of its box: a new scale
// renews them once it is written.
void Scale(PropertyCall& call, float Actor::*axis) {
    // A pointer to member lets one function serve all three axes. The value is written through the
    // binding only after this handler returns, so renewing the buckets here would still use the
    // old scale; Later puts it after the write.
    call.Binding = FieldBinding::Of(call.TargetActor().*axis);
    if (call.IsSet) call.Later = [](PropertyCall& later) { RenewActorBuckets(later.MapIndex, later.Index); };
}
void ScaleXProperty(PropertyCall& call) { Scale(call, &Actor::ScaleX); }
void ScaleYProperty(PropertyCall& call) { Scale(call, &Actor::ScaleY); }
void ScaleZProperty(PropertyCall& call) { Scale(call, &Actor::ScaleZ); }

// The actor itself as a script value: a team's timed change goes to each
// member, never to the team, whose read merges the members' values.
ScriptValue MemberValue(const PropertyCall& call) {
    ScriptValue member;
    member.ObjectType =
        call.Target.ObjectType == ObjectType::Team ? ObjectType::Character : call.Target.ObjectType;
    // The value and the container identify the actor together: its position in the list, and the
    // map that holds the list.
    member.Value = Variant(call.Index);
    member.Container = call.MapIndex;
    return member;
}

void RescaleProperty(PropertyCall& call) {
    const int32_t duration = call.LongArgument(3);
    const ScriptValue member = MemberValue(call);
    const std::vector<ScriptValue> none;
    const int32_t axes[] = {BuiltInSymbols.ScaleX, BuiltInSymbols.ScaleY, BuiltInSymbols.ScaleZ};
    // Arguments 0, 1 and 2 are the targets for X, Y and Z, and argument 3 is the duration they
    // share. Each axis becomes a timed change of its own, so the order of axes must match the
    // order of the arguments.
    for (int32_t axis = 0; axis < 3; ++axis) StartLerp(axes[axis], member, none, -1, call.Argument(axis), duration);
}

void NoDrawProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().NoDraw); }
void NoRectProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().NoRect); }
void BlockProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().Block); }
void FaceProperty(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetActor().DisableLighting); }

void PortraitProperty(PropertyCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot alter face graphic this way."));
    call.TargetActor();
    // The reference is a list of seven values in fixed positions: the kind first, then four empty
    // ones, then the map and the actor. It names the actor and holds no picture itself.
    call.Get = Variant(std::vector<Variant>{Variant(PortraitGraphic), Variant(), Variant(), Variant(), Variant(),
                                            Variant(call.MapIndex), Variant(call.Index)});
}

// ---------------------------------------------------------------- flash and pose

void FlashProperty(PropertyCall& call) {
    const int32_t color = call.LongArgument(0);
    const int32_t count = call.LongArgument(1);
    // Tested before the actor is touched, so a rejected count leaves a flash already under way as
    // it was.
    if (count < 1) Fail(QStringLiteral("You cannot have a flash count less than 1."));
    const int32_t duration = call.LongArgument(2);
    Actor& actor = call.TargetActor();
    actor.FlashColor = color;
    actor.FlashCount = count;
    actor.FlashPeriod = duration;
    // The time starts again from 0, so a new flash doesn't begin partway through the period of the
    // last one.
    actor.FlashTime = 0;
    actor.FlashRepeat = 0;
}

void FlashStartProperty(PropertyCall& call) {
    const int32_t color = call.LongArgument(0);
    const int32_t duration = call.LongArgument(1);
    Actor& actor = call.TargetActor();
    actor.FlashColor = color;
    actor.FlashPeriod = duration;
    actor.FlashCount = 1;
    actor.FlashTime = 0;
    // FlashRepeat tells this open-ended flash from a counted one. Both handlers have to write it,
    // otherwise a Flash after a FlashStart would inherit the 1.
    actor.FlashRepeat = 1;
}

// A period of 0 is enough to stop the flash. Colour, count and repeat flag keep their old values
// until the next start overwrites them.
void FlashStopProperty(PropertyCall& call) { call.TargetActor().FlashPeriod = 0; }

// PoseDuration holds the loop count; -1 plays until stopped. The pose clock
// runs only while PosePlaying is set.
void StartPose(PropertyCall& call, const QString& name, int32_t loops) {
    const int32_t symbol = InternSymbol(name);
    Actor& actor = call.TargetActor();
    actor.PoseSymbol = symbol;
    actor.PoseDuration = loops;
    // Starting the pose that is already playing also takes it back to its beginning.
    actor.PoseTime = 0;
    // Symbol 0 stands for no pose, as in PoseStopProperty, so the clock stays off for it.
    actor.PosePlaying = symbol != 0;
}

void PoseProperty(PropertyCall& call) {
    // Assigning a pose plays it until it is stopped, just as PoseStart does; a loop count can be
    // given only through PosePlay.
    if (call.IsSet) return StartPose(call, ValueText(call.NewValue), -1);
    const int32_t symbol = call.TargetActor().PoseSymbol;
    // The stored symbol is checked against the table before its name is read, so a number outside
    // it raises the call's index error.
    if (symbol < 0 || symbol >= Symbols.Count()) call.RaiseIndexOutOfRange();
    call.Get = Variant(SymbolName(symbol));
}

void PosePlayProperty(PropertyCall& call) { StartPose(call, call.TextArgument(0), call.LongArgument(1)); }
void PoseStartProperty(PropertyCall& call) { StartPose(call, call.TextArgument(0), -1); }

void PoseStopProperty(PropertyCall& call) {
    Actor& actor = call.TargetActor();
    // PoseTime and PoseDuration can keep their old values, because StartPose overwrites both.
    actor.PoseSymbol = 0;
    actor.PosePlaying = false;
}

// ---------------------------------------------------------------- attached effects

void AttachEffectProperty(PropertyCall& call) {
    const int32_t effect = EffectIndexOf(call.TextArgument(0), false);
    const bool reuse = call.BooleanArgument(3);
    const int32_t color = call.LongArgument(1);
    const bool looping = call.BooleanArgument(2);
    std::vector<EffectInstance>& attached = call.TargetActor().AttachedEffects;
    EffectInstance* entry = nullptr;
    // With reuse, the first entry showing the same effect is started again in place, so attaching
    // an effect twice leaves one entry. Without it, or when nothing matches, another entry is
    // added and copies can run side by side.
    if (reuse) {
        for (EffectInstance& candidate : attached) {
            if (candidate.EffectIndex != effect) continue;
            entry = &candidate;
            break;
        }
    }
    // Adding an entry may move the whole list, so the pointer comes from the new entry itself and
    // none taken earlier is kept.
    if (entry == nullptr) entry = &attached.emplace_back();
    // A reused entry still holds the values of its last run, so the fields are written the same
    // way for both cases, down to the elapsed time.
    entry->Color = color;
    entry->Specular = 0;
    entry->Shadow = 0;
    entry->EffectIndex = effect;
    entry->EffectId = EffectIdOf(effect);
    ResetEffectPlayback(entry->LayerPlayback, effect);
    entry->Looping = looping ? 1 : 0;
    entry->IsActorGraphic = 0;
    entry->Elapsed = 0;
}

void DetachEffectProperty(PropertyCall& call) {
    const int32_t effect = EffectIndexOf(call.TextArgument(0), false);
    std::vector<EffectInstance>& attached = call.TargetActor().AttachedEffects;
    // Shared by the early return and the loop, so both agree on what counts as a match.
    const auto matches = [effect](const EffectInstance& entry) { return entry.EffectIndex == effect; };
    // "All" is read only once there is something to remove.
    if (std::none_of(attached.begin(), attached.end(), matches)) return;
    const bool all = call.BooleanArgument(1);
    // Going from the end means that an erase shifts only entries already looked at. It also picks
    // the match nearest the end, where new entries are added: with the effect at 0 and 2, a single
    // detach removes entry 2 and leaves entry 0. The test runs before the decrement, so an empty
    // list never enters the loop.
    for (size_t i = attached.size(); i-- > 0;) {
        if (!matches(attached[i])) continue;
        attached.erase(attached.begin() + std::ptrdiff_t(i));
        if (!all) return;
    }
}

}  // namespace

// Pairs each property name with its handler and registers them all under ObjectType::Actor. The
// handlers nevertheless allow for Character, Vehicle, Turret and Team targets, so one added here
// should look at call.Target.ObjectType where the kind matters and not assume a plain actor.
void RegisterActorIdentityProperties() {
    const struct {
        const char* name;
        PropertyHandler handler;
    } table[] = {
        {"Name", NameProperty},
        {"FullName", FullNameProperty},
        {"Title", TitleProperty},
        {"Template", TemplateProperty},
        {"IsA", IsAProperty},
        {"IsPlayer", IsPlayerProperty},
        {"Team", TeamProperty},
        {"Points", PointsProperty},
        {"Variable", VariableProperty},
        {"NonExistent", NonExistentProperty},
        {"Delete", DeleteProperty},
        {"Color", ColorProperty},
        {"Specular", SpecularProperty},
        {"Texture", TextureProperty},
        {"Shadow", ShadowProperty},
        {"ShadowColor", ShadowColorProperty},
        {"ScaleX", ScaleXProperty},
        {"ScaleY", ScaleYProperty},
        {"ScaleZ", ScaleZProperty},
        {"Rescale", RescaleProperty},
        {"NoDraw", NoDrawProperty},
        {"NoRect", NoRectProperty},
        {"Block", BlockProperty},
        {"Face", FaceProperty},
        {"Portrait", PortraitProperty},
        {"Flash", FlashProperty},
        {"FlashStart", FlashStartProperty},
        {"FlashStop", FlashStopProperty},
        {"Pose", PoseProperty},
        {"PosePlay", PosePlayProperty},
        {"PoseStart", PoseStartProperty},
        {"PoseStop", PoseStopProperty},
        {"AttachEffect", AttachEffectProperty},
        {"DetachEffect", DetachEffectProperty},
    };
    for (const auto& entry : table) RegisterProperty(ObjectType::Actor, entry.name, entry.handler);
}

}  // namespace tk
