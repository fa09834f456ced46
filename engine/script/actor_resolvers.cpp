/*
 * Turns the scripting ID texts of actors, characters, vehicles, turrets, dynamic objects, party
 * members and teams into script values that hold a type, an index and a map. The actor-like
 * resolvers normalise the text and first try words such as "main", "relate" and "this", answered
 * from the top call frame, the attached interface or the local player's controlled member. Other
 * names go to a search through the actor lists, where the highest map and the last actor win among
 * duplicates. Indexes read from frames and records are checked against their lists first, so later
 * steps can index directly. A failure raises a message or gives a none value, as the caller asks.
 */
#include "engine/script/actor_resolvers.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/types.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/resolver_rules.h"

#include <cmath>
#include <optional>
#include <vector>

namespace tk {

namespace {

// The actor at that index of that map, or nullptr when either is outside its
// list. Only used between steps that run no script.
const Actor* ActorAt(int32_t map, int32_t index) {
    if (index < 0 || !Maps.Contains(map)) return nullptr;
    const std::vector<Actor>& actors = Maps[map].Actors;
    if (index > UpperBoundOf(actors)) return nullptr;
    // The pointer goes into the map's own vector, so it dies when that list grows or is replaced.
    return &actors[static_cast<size_t>(index)];
}

// An actor index read from a frame or a record: kept when it names an actor
// of the map, else -1, so that nothing indexes past a list.
int32_t ValidActor(int32_t map, int32_t index) { return ActorAt(map, index) ? index : -1; }

// What the resolvers read of the top frame; an empty call stack reads as a
// frame with no map and nothing related.
struct FrameView {
    // The owner fields are read by StripActorIdPrefix, which lets one system script name vehicles
    // as characters.
    int32_t ownerKind = -1;
    int32_t ownerIndex = -1;
    int32_t map = -1;
    int32_t related = -1;  // an actor of the map, -1, or the markers -2 and -3
    int32_t relatedTurret = -1;
    int32_t relatedItem = -1;
    int32_t thisActor = -1;
};

// Takes a checked copy of the top frame, so the resolvers can use its indexes without testing them
// against the lists again.
FrameView ReadFrame() {
    FrameView view;
    if (CallStack.empty()) return view;
    const CallFrame& frame = TopFrame();
    view.ownerKind = frame.OwnerKind;
    view.ownerIndex = frame.OwnerIndex;
    view.map = frame.MapIndex;
    const int32_t related = frame.Related[RelatedActor];
    // Negative values pass unchanged, because -2 and -3 are markers the resolvers test for. An
    // index of 7 in a map with five actors becomes -1, the same as no related actor.
    view.related = related >= 0 ? ValidActor(view.map, related) : related;
    view.relatedTurret = ValidActor(view.map, frame.Related[RelatedTurret]);
    const int32_t item = frame.Related[RelatedItem];
    view.relatedItem = item >= 0 && item <= UpperBoundOf(Items) ? item : -1;
    view.thisActor = ValidActor(view.map, frame.ThisActor);
    return view;
}

// Null when there is no valid local player. The pointer goes into Players, so it is meant for use
// within one lookup.
const Player* LocalPlayerRecord() {
    if (LocalPlayer < 0 || LocalPlayer > UpperBoundOf(Players)) return nullptr;
    return &Players[static_cast<size_t>(LocalPlayer)];
}

// The actor that a position of a party list stands for, on the player's map.
int32_t MemberActor(const Player& player, int32_t position) {
    if (position < 0 || position > UpperBoundOf(player.Party)) return -1;
    // The party stores indexes into the actor list of the player's current map, so an index that
    // does not fit that map gives -1.
    return ValidActor(player.MapIndex, player.Party[static_cast<size_t>(position)].ActorIndex);
}

// The local player's controlled party member.
struct Member {
    int32_t map = -1;
    int32_t actor = -1;
};

// Empty when there is no local player, when the controlled position lies outside the party, or
// when its actor is not in the player's map. A result therefore names an actor that can be
// indexed.
std::optional<Member> ControlledMember() {
    const Player* player = LocalPlayerRecord();
    if (!player) return std::nullopt;
    const int32_t actor = MemberActor(*player, player->ControlledMember);
    if (actor < 0) return std::nullopt;
    return Member{player->MapIndex, actor};
}

QString MapName(int32_t map) { return Maps.Contains(map) ? Maps[map].Name : QString(); }

// Only spaces, as in the normalisation; the case is kept.
QString TrimSpaces(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    // For a text of spaces only, first has reached last and the result is empty.
    return text.mid(first, last - first);
}

// The index a map resolver gives (a Long), -1 none.
int32_t IndexOf(const ScriptValue& value) { return value.Value.type() == Variant::Long ? value.Value.asLong() : -1; }

ScriptValue Found(ObjectType type, int32_t index, int32_t map) {
    // Runs before the value is handed out. The team results are not built here and make this call
    // themselves.
    PrepareFoundMap(map);
    return {type, Variant(index), map};
}

// Raises the message when asked, and gives the type's none result.
ScriptValue NotFound(ObjectType type, bool raise, const QString& message) {
    RaiseIf(raise, message);
    return NoneValue(type);
}

// "party": the actors of the local player's members that exist, in party
// order, on the player's map.
ScriptValue PartyTeam(const Member& controlled) {
    std::vector<int32_t> members;
    // Dereferenced without a test because the caller already holds a Member, which
    // ControlledMember gives only when the local player exists.
    const Player& player = *LocalPlayerRecord();
    for (int32_t position = 0; position <= UpperBoundOf(player.Party); ++position) {
        const int32_t actor = MemberActor(player, position);
        // MemberActor has checked both the map and the index, so the direct indexing stays in
        // range. The flag test drops members whose actor is in the list but marked as not
        // existing, so the team can come out empty.
        if (actor >= 0 && !Maps[player.MapIndex].Actors[static_cast<size_t>(actor)].NonExistent) {
            members.push_back(actor);
        }
    }
    PrepareFoundMap(controlled.map);
    return {ObjectType::Team, Variant(std::move(members)), controlled.map};
}

// The actor the attached interface being updated belongs to, when there is one.
std::optional<Member> AttachedActor() {
    // ValidActor also covers the case of no attached interface being updated, as long as the index
    // or map is then outside its list.
    if (ValidActor(AttachedInterfaceActorMap, AttachedInterfaceActor) < 0) return std::nullopt;
    return Member{AttachedInterfaceActorMap, AttachedInterfaceActor};
}

// The last actor of the map whose normalised scripting ID is the name.
// NormalizeScriptingId(stored) == prefix + name (both already normalised),
// without building either text while the stored name is ASCII (each
// character then lowers to one).
bool NormalizesTo(const QString& stored, QLatin1StringView prefix, const QString& name) {
    qsizetype first = 0, last = stored.size();
    while (first < last && stored[first] == u' ') ++first;
    while (last > first && stored[last - 1] == u' ') --last;
    const qsizetype length = prefix.size() + name.size();
    qsizetype j = 0;
    for (qsizetype i = first; i < last; ++i, ++j) {
        char16_t c = stored[i].unicode();
        // Lowering a character outside ASCII may change the length of the text, so position j
        // could no longer be trusted. The full comparison starts over and ignores what has matched
        // so far.
        if (c >= 0x80) return NormalizeScriptingId(stored) == prefix + name;
        if (c >= u'A' && c <= u'Z') c = char16_t(c + (u'a' - u'A'));
        // Must come before the read below, which would otherwise index past the end of the name
        // when the stored text is longer.
        if (j >= length) return false;
        // The prefix and the name are read as one text. With the prefix "vehicle " and the name
        // "jeep", j from 0 to 7 reads the prefix and j = 8 reads the first letter of "jeep".
        const char16_t expected = j < prefix.size() ? char16_t(uchar(prefix[j].toLatin1()))
                                                    : name[j - prefix.size()].unicode();
        if (expected != c) return false;
    }
    // A stored name that ends early has matched so far but is too short: "Vehicle Je" stops at j =
    // 10 where 12 characters are expected.
    return j == length;
}

int32_t FindActorByName(int32_t map, QLatin1StringView prefix, const QString& name) {
    if (!Maps.Contains(map)) return -1;
    const std::vector<Actor>& actors = Maps[map].Actors;
    // Runs from the end, so of several actors with the same name the one with the highest index is
    // found.
    for (int32_t i = UpperBoundOf(actors); i >= 0; --i) {
        if (NormalizesTo(actors[static_cast<size_t>(i)].Name, prefix, name)) return i;
    }
    return -1;
}

// The range goes down to and includes -1, as in the other searches over the maps;
// FindDynamicObject skips an index that Maps does not contain.
std::vector<int32_t> AllMapsDescending() {
    std::vector<int32_t> maps;
    for (int32_t map = Maps.UpperBound(); map >= -1; --map) maps.push_back(map);
    return maps;
}

// How one kind of actor is looked up by name.
struct KindRules {
    // Becomes the type of the result, found or none; the search does not check what the actor
    // itself is, only its name.
    ObjectType type;
    const char* prefix;    // put before the name compared
    const char* kindWord;  // in the map mismatch message
    const char* notFound;  // the message, %1 the caller's text
};

// The actor kind has no prefix, so its caller must write the whole stored name, such as "vehicle
// jeep". The other kinds add theirs: "jeep" looked up as a vehicle is compared as "vehicle jeep".
// Each prefix ends in the space that separates it from the name.
constexpr KindRules ActorKind{ObjectType::Actor, "", "actor", "Actor \"%1\" is not valid."};
constexpr KindRules CharacterKind{ObjectType::Character, "character ", "character", "Character \"%1\" is not valid."};
constexpr KindRules VehicleKind{ObjectType::Vehicle, "vehicle ", "vehicle", "Vehicle \"%1\" is not loaded."};
constexpr KindRules TurretKind{ObjectType::Turret, "turret ", "turret", "Turret \"%1\" is not loaded."};

// The search by name: map m only (-1 any map, the highest first), or the
// map a "|map:object" text names.
ScriptValue SearchByName(const QString& normalized, const QString& text, int32_t m, bool raise, const KindRules& kind) {
    // Expects a text that is already normalised, since only the stored names are folded during the
    // comparison. The caller's own text is kept for the messages.
    QString name = normalized;
    std::vector<int32_t> maps;
    if (IsMapQualified(normalized)) {
        const MapQualifiedId qualified = SplitMapQualifiedId(normalized, text);
        name = qualified.ObjectPart;
        if (m < 0) {
            // Even when this gives -1 the list is not empty, so a qualified name does not fall
            // back to the search through every map.
            maps = {IndexOf(ResolveMapId(qualified.MapPart, true, true))};
        } else {
            // The caller has fixed the map, so the qualifier may only repeat it. A map part that
            // resolves to nothing gives -1, differs from m and ends in the same mismatch message.
            if (IndexOf(ResolveMapId(qualified.MapPart, false, true)) != m) {
                return NotFound(kind.type, raise,
                                QStringLiteral("Expecting %1 in map \"%2\" and not \"%3\".")
                                    .arg(QLatin1String(kind.kindWord), MapName(m), qualified.MapPart));
            }
            maps = {m};
        }
    } else if (m >= 0) {
        maps = {m};
    }
    const QLatin1StringView prefix(kind.prefix);
    // An empty list means that neither the caller nor the text has named a map. Because the walk
    // goes downwards, a name present in maps 2 and 5 is found in map 5.
    if (maps.empty()) {
        // Every map, the highest first, without a list of them.
        for (int32_t map = Maps.UpperBound(); map >= -1; --map) {
            const int32_t index = FindActorByName(map, prefix, name);
            if (index >= 0) return Found(kind.type, index, map);
        }
    }
    for (const int32_t map : maps) {
        const int32_t index = FindActorByName(map, prefix, name);
        if (index >= 0) return Found(kind.type, index, map);
    }
    return NotFound(kind.type, raise, QString::fromLatin1(kind.notFound).arg(text));
}

// The message with the stored name of map m in place of %1.
QString InMap(const char* message, int32_t m) { return QString::fromLatin1(message).arg(MapName(m)); }

// The actor a vehicle or turret actor field names, when it is one of the map's.
int32_t FieldActor(int32_t map, int32_t actor, int32_t Actor::*field) {
    // The member pointer lets one function follow Child, InVehicle and InTurret. The index found
    // there is checked against the same map, so a stale link reads as -1, no link.
    const Actor* record = ActorAt(map, actor);
    return record ? ValidActor(map, record->*field) : -1;
}

// Party numbers "p0".."p99" of the legacy wildcard: the member's actor.
std::optional<Member> PartyNumber(const QString& normalized) {
    // The length limit leaves at most two characters after the "p", which also keeps "party" and
    // longer names out.
    if (!GameSettings.LegacyActorPWildcard || normalized.size() >= 4 || !normalized.startsWith(u'p')) {
        return std::nullopt;
    }
    const Variant number(normalized.mid(1));
    if (!IsStrictNumber(number)) return std::nullopt;
    const double rounded = std::nearbyint(ToNumber(number));  // halves to even
    const Player* player = LocalPlayerRecord();
    // The range is tested while the value is still a double, so the cast below cannot overflow.
    // Positions count from 0: "p0" is the first member.
    if (!player || rounded < 0 || rounded > UpperBoundOf(player->Party)) return std::nullopt;
    const int32_t actor = MemberActor(*player, static_cast<int32_t>(rounded));
    // A position without a valid actor is not an error here; the text then goes on to the search
    // by name.
    if (actor < 0) return std::nullopt;
    return Member{player->MapIndex, actor};
}

}  // namespace

// Gives the part of a full scripting ID that the matching resolver takes, since that resolver adds
// the prefix again. " Character Bob" as a character gives "Bob".
QString StripActorIdPrefix(const QString& text, ObjectType type) {
    if (text.isEmpty()) return {};
    const QString t = TrimSpaces(text);
    // The lowered copy serves only to test the prefix; the result is cut from t, so the name keeps
    // its case.
    const QString l = t.toLower();
    switch (type) {
        case ObjectType::Character: {
            if (l.startsWith(u"character ")) return t.mid(10);
            // The "Weapon Damage" system script is handed vehicles as well.
            const FrameView frame = ReadFrame();
            const bool weaponDamage =
                frame.ownerKind == static_cast<int32_t>(ScriptOwnerKind::System) && frame.ownerIndex == 2;
            if (weaponDamage && l.startsWith(u"vehicle ")) return t.mid(8);
            // No break follows, here or in the cases below: the switch relies on Fail not
            // returning.
            Fail(QStringLiteral("Cannot identify \"%1\" as a character, since the scripting ID does not begin with "
                                "'Character '.")
                     .arg(text));
        }
        case ObjectType::Vehicle:
            if (l.startsWith(u"vehicle ")) return t.mid(8);
            Fail(QStringLiteral(
                     "Cannot identify \"%1\" as a vehicle, since the scripting ID does not begin with 'Vehicle '.")
                     .arg(text));
        case ObjectType::Turret:
            if (l.startsWith(u"turret ")) return t.mid(7);
            Fail(QStringLiteral(
                     "Cannot identify \"%1\" as a turret, since the scripting ID does not begin with 'Turret '.")
                     .arg(text));
        case ObjectType::Actor:
            // The prefix stays, because actors are looked up by their whole name.
            return t;
        default:
            Fail(QStringLiteral("Cannot identify \"%1\".").arg(text));
    }
}

// Looks through every map by name alone. The special words have no meaning here, so "main" is just
// a name, and the text must already be folded. A name that is not found gives the none value
// without its message.
ScriptValue FindActorByFoldedName(ObjectType type, const QString& folded) {
    switch (type) {
        case ObjectType::Actor: return SearchByName(folded, folded, -1, false, ActorKind);
        case ObjectType::Character: return SearchByName(folded, folded, -1, false, CharacterKind);
        case ObjectType::Vehicle: return SearchByName(folded, folded, -1, false, VehicleKind);
        case ObjectType::Turret: return SearchByName(folded, folded, -1, false, TurretKind);
        default: return NoneValue(type);
    }
}

// The map index limits only the final search by name; the special words and the party numbers
// answer with whatever map their actor is in.
ScriptValue ResolveActorId(const QString& text, int32_t mapIndex, bool raise, bool allowEmpty) {
    const ObjectType type = ObjectType::Actor;
    const QString n = NormalizeScriptingId(text);
    if (n.isEmpty() && allowEmpty) return NoneValue(type);
    const bool special = n == u"main" || n == u"relate" || n == u"this" || n == u"party";
    // Outside play these words give none without a message, even when the caller asks for errors.
    if (special && !PlayingFlag) return NoneValue(type);
    const FrameView frame = ReadFrame();
    if (n == u"main") {
        // The related actor counts as "main" when it belongs to a player, so a script set off by
        // another player's actor gets that actor. With the legacy setting on, or without such an
        // actor, the local player's controlled member is taken. ActorAt cannot be null here, as
        // ReadFrame has checked the index.
        if (!GameSettings.LegacyMainIsFirstMember && frame.related >= 0 &&
            ActorAt(frame.map, frame.related)->PlayerIndex >= 0) {
            return Found(type, frame.related, frame.map);
        }
        const std::optional<Member> member = ControlledMember();
        if (!member) {
            return NotFound(type, raise,
                            QStringLiteral("Actor \"main\" cannot be used as there is no controlled party member."));
        }
        return Found(type, member->actor, member->map);
    }
    if (n == u"relate") {
        // The marker -2 goes out as the index itself, so code that uses the value must expect an
        // index that is no list position. The attached interface's actor is tried only when the
        // frame gives neither.
        if (frame.related >= 0 || frame.related == -2) return Found(type, frame.related, frame.map);
        if (const std::optional<Member> attached = AttachedActor()) return Found(type, attached->actor, attached->map);
        return NotFound(type, raise,
                        QStringLiteral("Actor \"relate\" cannot be used as this script does not relate to an actor."));
    }
    if (n == u"this") {
        if (frame.thisActor >= 0) return Found(type, frame.thisActor, frame.map);
        return NotFound(type, raise,
                        QStringLiteral("Actor \"this\" cannot be used as this script does not belong to an actor."));
    }
    if (n == u"party") {
        const std::optional<Member> member = ControlledMember();
        if (!member) {
            return NotFound(type, raise,
                            QStringLiteral("Actor \"party\" cannot be used as there is no existant party."));
        }
        // The result has the type Team, not Actor, and holds a list of indexes.
        return PartyTeam(*member);
    }
    // Tried after the special words and before the names, so with the legacy wildcard on "p1"
    // means the second member even when an actor bears that name.
    if (const std::optional<Member> member = PartyNumber(n)) return Found(type, member->actor, member->map);
    return SearchByName(n, text, mapIndex, raise, ActorKind);
}

// Unlike ResolveActorId, this one holds the special words to the given map, does not ask whether
// the game is playing, and knows no party numbers: "p1" is searched as "character p1".
ScriptValue ResolveCharacterId(const QString& text, int32_t mapIndex, bool raise, bool allowEmpty) {
    const ObjectType type = ObjectType::Character;
    const QString n = NormalizeScriptingId(text);
    if (n.isEmpty() && allowEmpty) return NoneValue(type);
    const FrameView frame = ReadFrame();
    // True for a caller that gives no map. With an empty call stack frame.map is -1, so a call for
    // a particular map then counts as outside it.
    const bool inMap = mapIndex < 0 || frame.map == mapIndex;
    if (n == u"main") {
        // A related actor in another map is passed over without an error, and the controlled
        // member is tried next.
        if (!GameSettings.LegacyMainIsFirstMember && frame.related >= 0 && inMap &&
            ActorAt(frame.map, frame.related)->PlayerIndex >= 0) {
            // A valid Child of the related actor takes its place; without one the actor itself is
            // the answer.
            const int32_t child = FieldActor(frame.map, frame.related, &Actor::Child);
            return Found(type, child >= 0 ? child : frame.related, frame.map);
        }
        const std::optional<Member> member = ControlledMember();
        if (!member) {
            return NotFound(
                type, raise,
                QStringLiteral("Character \"main\" cannot be used as there is no controlled party member."));
        }
        if (mapIndex >= 0 && member->map != mapIndex) {
            return NotFound(type, raise,
                            InMap("Character \"main\" cannot be used as the controlled party member is in a "
                                  "different map from \"%1\".",
                                  mapIndex));
        }
        return Found(type, member->actor, member->map);
    }
    if (n == u"relate") {
        if (frame.related >= 0 || frame.related == -2) {
            if (!inMap) {
                return NotFound(type, raise,
                                InMap("Character \"relate\" cannot be used as the related character is in a "
                                      "different map from \"%1\".",
                                      mapIndex));
            }
            // For the marker -2 there is no actor record, so FieldActor gives -1 and the marker
            // itself is passed on as the index.
            const int32_t child = FieldActor(frame.map, frame.related, &Actor::Child);
            return Found(type, child >= 0 ? child : frame.related, frame.map);
        }
        // With the marker -3 the script relates to an item, so the result changes type to Item and
        // its map is 0. The index is -1 when the frame's item is not in the list.
        if (frame.related == -3) return {ObjectType::Item, Variant(frame.relatedItem), 0};
        if (const std::optional<Member> attached = AttachedActor()) return Found(type, attached->actor, attached->map);
        return NotFound(
            type, raise,
            QStringLiteral("Character \"relate\" cannot be used as this script does not relate to a character."));
    }
    if (n == u"this") {
        // Tested before the map, so a script without an actor of its own gets this message
        // whichever map was asked for.
        if (frame.thisActor < 0) {
            return NotFound(
                type, raise,
                QStringLiteral("Character \"this\" cannot be used as this script does not belong to a character."));
        }
        if (!inMap) {
            return NotFound(type, raise,
                            InMap("Character \"this\" cannot be used as this character is in a different map from "
                                  "\"%1\".",
                                  mapIndex));
        }
        return Found(type, frame.thisActor, frame.map);
    }
    if (n == u"party") {
        const std::optional<Member> member = ControlledMember();
        if (!member) {
            return NotFound(type, raise,
                            QStringLiteral("Character \"party\" cannot be used as there is no existant party."));
        }
        if (mapIndex >= 0 && member->map != mapIndex) {
            return NotFound(
                type, raise,
                InMap("Character \"party\" cannot be used as the party is in a different map from \"%1\".", mapIndex));
        }
        return PartyTeam(*member);
    }
    return SearchByName(n, text, mapIndex, raise, CharacterKind);
}

// An empty text has no special treatment, and "party" is an ordinary name here.
ScriptValue ResolveVehicleId(const QString& text, int32_t mapIndex, bool raise) {
    const ObjectType type = ObjectType::Vehicle;
    const QString n = NormalizeScriptingId(text);
    const FrameView frame = ReadFrame();
    const bool inMap = mapIndex < 0 || frame.map == mapIndex;
    if (n == u"main") {
        // Starts from the controlled member and does not look at the related actor, unlike "main"
        // for actors and characters.
        const std::optional<Member> member = ControlledMember();
        if (!member) {
            return NotFound(type, raise,
                            QStringLiteral("Vehicle \"main\" cannot be used as there is no controlled party member."));
        }
        // The link is an index into the member's own map, so that map goes into the result as
        // well.
        const int32_t vehicle = FieldActor(member->map, member->actor, &Actor::InVehicle);
        if (vehicle < 0) {
            return NotFound(type, raise,
                            QStringLiteral("Vehicle \"main\" cannot be used as the player is not in a vehicle now. "
                                           "Check if the player is in a vehicle before using this."));
        }
        if (mapIndex >= 0 && member->map != mapIndex) {
            return NotFound(type, raise,
                            InMap("Vehicle \"main\" cannot be used as the controlled party member is in a different "
                                  "map from \"%1\".",
                                  mapIndex));
        }
        return Found(type, vehicle, member->map);
    }
    if (n == u"relate") {
        // The marker -2 is not accepted for vehicles: it moves on to the attached interface's
        // actor and then to the error.
        if (frame.related >= 0) {
            if (!inMap) {
                return NotFound(type, raise,
                                InMap("Vehicle \"relate\" cannot be used as the related vehicle is in a different "
                                      "map from \"%1\".",
                                      mapIndex));
            }
            // A related actor who sits in a vehicle stands for that vehicle. Otherwise the related
            // actor is returned as it is, without a test that it is a vehicle.
            const int32_t vehicle = FieldActor(frame.map, frame.related, &Actor::InVehicle);
            return Found(type, vehicle >= 0 ? vehicle : frame.related, frame.map);
        }
        if (const std::optional<Member> attached = AttachedActor()) return Found(type, attached->actor, attached->map);
        return NotFound(
            type, raise,
            QStringLiteral("Vehicle \"relate\" cannot be used as this script does not relate to a vehicle."));
    }
    if (n == u"this") {
        // The map is tested first here, the other way round from characters, so a call for map 2
        // from an empty call stack reports a different map rather than a missing vehicle.
        if (!inMap) {
            return NotFound(
                type, raise,
                InMap("Vehicle \"this\" cannot be used as this vehicle is in a different map from \"%1\".", mapIndex));
        }
        if (frame.thisActor < 0) {
            return NotFound(
                type, raise,
                QStringLiteral("Vehicle \"this\" cannot be used as this script does not belong to a vehicle."));
        }
        return Found(type, frame.thisActor, frame.map);
    }
    return SearchByName(n, text, mapIndex, raise, VehicleKind);
}

// As with actors, the map index applies only to the search by name; the special words may answer
// from another map.
ScriptValue ResolveTurretId(const QString& text, int32_t mapIndex, bool raise) {
    const ObjectType type = ObjectType::Turret;
    const QString n = NormalizeScriptingId(text);
    const FrameView frame = ReadFrame();
    if (n == u"main") {
        const std::optional<Member> member = ControlledMember();
        if (!member) {
            return NotFound(type, raise,
                            QStringLiteral("Turret \"main\" cannot be used as there is no controlled party member."));
        }
        const int32_t turret = FieldActor(member->map, member->actor, &Actor::InTurret);
        if (turret < 0) {
            return NotFound(type, raise,
                            QStringLiteral("Turret \"main\" cannot be used as the player is not in a turret now. "
                                           "Check if the player is in a turret before using this."));
        }
        return Found(type, turret, member->map);
    }
    if (n == u"relate") {
        // Reads the frame's separate turret entry, not the related actor, and has no fallback to
        // the attached interface.
        if (frame.relatedTurret >= 0) return Found(type, frame.relatedTurret, frame.map);
        return NotFound(
            type, raise,
            QStringLiteral(
                "Turret/Camera \"relate\" cannot be used as this script does not relate to a turret/camera."));
    }
    if (n == u"this") {
        if (frame.thisActor >= 0) return Found(type, frame.thisActor, frame.map);
        return NotFound(
            type, raise,
            QStringLiteral("Turret/Camera \"this\" cannot be used as this script does not belong to a turret/camera."));
    }
    return SearchByName(n, text, mapIndex, raise, TurretKind);
}

namespace {

// The last field (in an interface, by its lookup name) or actor (in a map)
// named so.
int32_t FindDynamicObject(int32_t map, const QString& name) {
    if (!Maps.Contains(map)) return -1;
    const GameMap& entry = Maps[map];
    // An interface compares its lookup names exactly, so the name must arrive normalised and with
    // its prefix. The actor search gets an empty prefix because the name already carries it.
    if (!entry.IsInterface) return FindActorByName(map, QLatin1StringView(), name);
    for (int32_t i = UpperBoundOf(entry.Fields); i >= 0; --i) {
        if (entry.Fields[static_cast<size_t>(i)].LookupName == name) return i;
    }
    return -1;
}

}  // namespace

ScriptValue ResolveDynamicObjectId(const QString& text, bool raise) {
    const ObjectType type = ObjectType::DynamicObject;
    const QString n = NormalizeScriptingId(text);
    std::vector<int32_t> maps;
    QString name = n;
    if (IsMapQualified(n)) {
        const MapQualifiedId qualified = SplitMapQualifiedId(n, text);
        name = qualified.ObjectPart;
        // A qualified name is looked for in that one map or interface only.
        maps = {IndexOf(ResolveMapOrInterfaceId(qualified.MapPart, true))};
    } else {
        const int32_t scriptMap = ReadFrame().map;
        // The script's own map goes first, so its objects win over others of the same name. With
        // script map 3 and a highest map of 5 the order is 3, 5, 4, 2, 1, 0, -1.
        maps = {scriptMap};
        for (const int32_t map : AllMapsDescending()) {
            if (map != scriptMap) maps.push_back(map);
        }
    }
    // Added after the split, so the prefix lands before the object part and not before the map
    // qualifier.
    const QString compared = QStringLiteral("dynamic object ") + name;
    for (const int32_t map : maps) {
        const int32_t index = FindDynamicObject(map, compared);
        if (index >= 0) return Found(type, index, map);
    }
    return NotFound(type, raise, QStringLiteral("Object \"%1\" is not loaded.").arg(text));
}

// The value holds a position in the party, not an actor index, and its map slot carries the
// player's index.
ScriptValue ResolvePartyMemberId(const QString& text, int32_t player, bool raise) {
    const QString n = NormalizeScriptingId(text);
    if (player >= 0 && player <= UpperBoundOf(Players)) {
        const Player& record = Players[static_cast<size_t>(player)];
        const bool wildcard = GameSettings.LegacyActorPWildcard != 0;
        // Both tests are made at each position from the last to the first, so the highest position
        // that fits by name or by number wins.
        for (int32_t position = UpperBoundOf(record.Party); position >= 0; --position) {
            const Actor* actor = ActorAt(record.MapIndex, record.Party[static_cast<size_t>(position)].ActorIndex);
            const QString digits = QString::number(position);
            // Compares the actor's whole stored name, so a prefix such as "character " has to be
            // part of the text.
            const bool byName = actor && NormalizeScriptingId(actor->Name) == n;
            // A number needs no valid actor, only a place in the party. For position 1 both "p1"
            // and "1" fit.
            const bool byNumber = wildcard && (n == QStringLiteral("p") + digits || n == digits);
            if (byName || byNumber) return {ObjectType::PartyMember, Variant(position), player};
        }
    }
    RaiseIf(raise, QStringLiteral("Party member \"%1\" is not loaded.").arg(text));
    return {ObjectType::PartyMember, Variant(), 0};
}

// Gives the members from a single map: the highest one that has any actor of the team.
ScriptValue ResolveTeamId(const QString& text, bool raise) {
    const QString n = NormalizeScriptingId(text);
    // Of several teams with the same name the first is taken, the reverse of the actor searches.
    int32_t team = 0;
    while (team <= UpperBoundOf(Teams) && NormalizeScriptingId(Teams[static_cast<size_t>(team)].Name) != n) ++team;
    if (team > UpperBoundOf(Teams)) RaiseIf(raise, QStringLiteral("Team \"%1\" does not exist.").arg(text));
    for (int32_t map = Maps.UpperBound(); map >= -1; --map) {
        std::vector<int32_t> members;
        const std::vector<Actor>& actors = Maps[map].Actors;
        for (int32_t i = UpperBoundOf(actors); i >= 0; --i) {
            // Members are collected from the last index to the first. With actors 1 and 4 of the
            // team in map 2 and actor 6 in map 0, the result is 4, 1 in map 2.
            if (actors[static_cast<size_t>(i)].TeamIndex == team) members.push_back(i);
        }
        if (!members.empty()) {
            PrepareFoundMap(map);
            return {ObjectType::Team, Variant(std::move(members)), map};
        }
    }
    // Reached when no map has a member; without raise the value is a Team with nothing in it and
    // map 0.
    RaiseIf(raise, QStringLiteral("There are no characters in the \"%1\" team.").arg(text));
    return {ObjectType::Team, Variant(), 0};
}

}  // namespace tk
