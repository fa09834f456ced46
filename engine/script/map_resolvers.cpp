/*
 * Turns the text a script uses for a map, interface or map object into a ScriptValue holding its
 * type, index and containing map. The words "this", "relate" and "main" are answered from the
 * running script's frame, the local player or the focused interface; other names are searched for
 * in Maps. Object IDs with a map part first go through the map resolvers, which may read a file
 * into Maps and then search again by name. Because such a read can move the records, code here
 * keeps indexes across it, not references.
 */
#include "engine/script/map_resolvers.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/load/map_file_loading.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/resolver_rules.h"

#include <vector>

namespace tk {

namespace {

// Test-play hosts run a copy of the map or interface under test, named
// "test~" followed by its own name.
const QString TestCopyPrefix = QStringLiteral("test~");
constexpr int32_t MapTest = 2;
constexpr int32_t InterfaceTest = 3;

// Outside test play the prefix is not tried, so a copy is then found only under its full stored
// name.
bool TestPlaying(int32_t mode) { return CurrentHost == HostProgram::TestPlay && TestMode == mode; }

// Compared with normalised IDs, which are trimmed and lower-cased, so these words must stay in
// lower case to match.
const QString This = QStringLiteral("this");
const QString Relate = QStringLiteral("relate");
const QString Main = QStringLiteral("main");

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The object found, in its map or interface.
ScriptValue Found(ObjectType type, int32_t index, int32_t map) {
    // Both the named search and the frame's special words end here, so the map is made ready
    // before a script receives an object on it.
    PrepareFoundMap(map);
    ScriptValue value;
    value.ObjectType = type;
    value.Value = Variant(index);
    value.Container = map;
    return value;
}

// A map or interface: the index as value, no container.
ScriptValue MapValue(ObjectType type, int32_t index) {
    ScriptValue value;
    value.ObjectType = type;
    value.Value = Variant(index);
    value.Container = 0;
    return value;
}

// Reads the index back out of another resolver's answer; -1 there means that nothing was found.
int32_t IndexOf(const ScriptValue& value) { return value.Value.asLong(); }

// The running script's frame; none outside a script run.
const CallFrame* Frame() { return CallStack.empty() ? nullptr : &CallStack.back(); }

// The script's map or interface; -1 for none and for an index Maps does not hold.
int32_t ScriptMap() {
    const CallFrame* frame = Frame();
    if (!frame || frame->MapIndex < 0 || !Maps.Contains(frame->MapIndex)) return -1;
    return frame->MapIndex;
}

// An index the frame holds, -1 when it lies outside the list it points into.
template <typename Record>
int32_t WithinList(int32_t index, const std::vector<Record>& list) {
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    return index >= 0 && size_t(index) < list.size() ? index : -1;
}

// What the frame names on the script's map, -1 none.
template <typename Record>
int32_t FrameObject(int32_t CallFrame::*field, std::vector<Record> GameMap::*list) {
    // The frame field and the list are passed as member pointers and must belong together, such as
    // ThisZone with Zones; the index is checked against that list, since the frame may name an
    // object the map does not hold.
    const CallFrame* frame = Frame();
    if (!frame || !Maps.Contains(frame->MapIndex)) return -1;
    return WithinList(frame->*field, Maps[frame->MapIndex].*list);
}

// The related door sits in an array slot of the frame, which FrameObject's pointer to a plain
// int32_t member cannot name, so the same checks are repeated here.
int32_t RelatedDoorOfFrame() {
    const CallFrame* frame = Frame();
    if (!frame || !Maps.Contains(frame->MapIndex)) return -1;
    return WithinList(frame->Related[RelatedDoor], Maps[frame->MapIndex].Doors);
}

// Both steps are checked: the player's index against Players, then that player's map against Maps.
// A failure of either gives -1, which the "main" map reports as the player not being in a map.
int32_t LocalPlayerMap() {
    if (LocalPlayer < 0 || size_t(LocalPlayer) >= Players.size()) return -1;
    const int32_t map = Players[size_t(LocalPlayer)].MapIndex;
    return map >= 0 && Maps.Contains(map) ? map : -1;
}

// Stored names are lower-cased but not trimmed.
bool NameMatches(const GameMap& map, const QString& normalized, bool testCopies) {
    // During test play "arena" matches a map stored as "Arena" and one stored as "test~Arena". As
    // the stored name is not trimmed but the name asked for is, an entry stored with outer spaces
    // does not match.
    const QString stored = map.Name.toLower();
    return stored == normalized || (testCopies && stored == TestCopyPrefix + normalized);
}

enum class Kinds { Maps, Interfaces, Both };

// The first entry from index 0 up of those kinds with that name, -1 none.
int32_t FindByName(const QString& normalized, Kinds kinds, bool testCopies) {
    // On duplicate names the lowest index wins, the opposite of the object searches below. Entries
    // still waiting for their file are found too; ReadAndPrepare deals with those.
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m) {
        const GameMap& map = Maps[m];
        if (kinds == Kinds::Maps && map.IsInterface) continue;
        if (kinds == Kinds::Interfaces && !map.IsInterface) continue;
        if (NameMatches(map, normalized, testCopies)) return m;
    }
    return -1;
}

// A placeholder found is read into its own index, and the map made ready.
void ReadAndPrepare(int32_t m, bool readPlaceholder) {
    if (readPlaceholder && Maps[m].NotLoaded) {
        // A copy: reading may append to Maps and move the records.
        const QString name = Maps[m].Name;
        // Passing m makes the file fill the placeholder's own index, so an index found before the
        // read still names the same map afterwards.
        LoadMapFile(name, false, m, true);
    }
    // Maps is asked again because the read above may have changed it.
    if (Maps.Contains(m)) PrepareFoundMap(m);
}

// The last object of the list whose trimmed, lower-cased scripting ID is the name.
template <typename Record>
int32_t FindObject(int32_t map, std::vector<Record> GameMap::*list, const QString& name) {
    const std::vector<Record>& records = Maps[map].*list;
    // Counting down this way keeps the unsigned index from wrapping: three records are visited as
    // 2, 1, 0 and an empty list not at all. Of records sharing an ID, the later one hides the
    // earlier.
    for (size_t i = records.size(); i-- > 0;) {
        if (NormalizeScriptingId(records[i].Name) == name) return int32_t(i);
    }
    return -1;
}

// Fields are compared by their stored LookupName instead of normalising each name during the
// search, so the name passed in must already be normalised. As with the other objects, the last
// match wins.
int32_t FindField(int32_t map, const QString& name) {
    const std::vector<InterfaceField>& fields = Maps[map].Fields;
    for (size_t i = fields.size(); i-- > 0;) {
        if (fields[i].LookupName == name) return int32_t(i);
    }
    return -1;
}

// How an object resolver turns the map part of "|map:object" into one entry.
enum class MapPartBy { MapId, MapOrInterfaceId };

// What differs between the object resolvers that share FindMapObject. Only spawns use
// MapOrInterfaceId, so "|name:id" can reach a spawn in an interface, while the other kinds accept
// maps alone.
struct ObjectKind {
    ObjectType type;
    QString label;  // the object's word in the not-found message
    MapPartBy mapPart;
};

// An ID such as "|arena:gate" is looked for only on the entry that "arena" resolves to, while
// plain "gate" is looked for on every entry. The text as the script wrote it is kept for the
// message.
template <typename Record>
ScriptValue FindMapObject(const QString& text, bool raise, const ObjectKind& kind,
                          std::vector<Record> GameMap::*list) {
    const QString normalized = NormalizeScriptingId(text);
    if (IsMapQualified(normalized)) {
        const MapQualifiedId id = SplitMapQualifiedId(normalized, text);
        // The map part is resolved with loading on, so naming an object can read its map's file.
        // It is also resolved as if raise were set: a caller passing false can still get an error
        // about the map, and its flag governs only the object's own message.
        const ScriptValue entry = kind.mapPart == MapPartBy::MapId ? ResolveMapId(id.MapPart, true, true)
                                                                   : ResolveMapOrInterfaceId(id.MapPart, true);
        // An index Maps does not hold becomes -1, the entry that the unqualified search visits
        // last.
        const int32_t map = Maps.Contains(IndexOf(entry)) ? IndexOf(entry) : -1;
        const int32_t found = FindObject(map, list, id.ObjectPart);
        if (found >= 0) return Found(kind.type, found, map);
    } else {
        // The highest index comes first, so when two maps hold the same ID the one with the higher
        // index answers.
        for (int32_t map = Maps.UpperBound(); map >= -1; --map) {
            const int32_t found = FindObject(map, list, normalized);
            if (found >= 0) return Found(kind.type, found, map);
        }
    }
    RaiseIf(raise, kind.label + QLatin1Char(' ') + Quoted(text) + QStringLiteral(" is not loaded."));
    return NoneValue(kind.type);
}

// A special ID: the object the frame names, on the script's map.
ScriptValue FrameNamed(ObjectType type, int32_t index, bool raise, const QString& message) {
    // The index must already have been checked against the list on the script's map, as
    // FrameObject, RelatedDoorOfFrame and WithinList do; here only -1 is told apart.
    if (index < 0) {
        RaiseIf(raise, message);
        return NoneValue(type);
    }
    return Found(type, index, ScriptMap());
}

}  // namespace

ScriptValue ResolveZoneId(const QString& text, bool raise) {
    // The special word is tested before the search, so a zone whose own ID is "this" can be
    // reached only through a qualified ID.
    if (NormalizeScriptingId(text) == This) {
        return FrameNamed(ObjectType::Zone, FrameObject(&CallFrame::ThisZone, &GameMap::Zones), raise,
                          QStringLiteral("Zone \"this\" cannot be used as this script does not belong to a zone."));
    }
    return FindMapObject(text, raise, {ObjectType::Zone, QStringLiteral("Zone"), MapPartBy::MapId}, &GameMap::Zones);
}

ScriptValue ResolveDoorId(const QString& text, bool raise) {
    const QString normalized = NormalizeScriptingId(text);
    if (normalized == This) {
        return FrameNamed(ObjectType::Door, FrameObject(&CallFrame::ThisDoor, &GameMap::Doors), raise,
                          QStringLiteral("Door \"this\" cannot be used as this script does not belong to a door."));
    }
    // "relate" is the door the frame records as related, which need not be the door the script
    // belongs to.
    if (normalized == Relate) {
        return FrameNamed(ObjectType::Door, RelatedDoorOfFrame(), raise,
                          QStringLiteral("Door \"relate\" cannot be used as this script does not relate to a door."));
    }
    return FindMapObject(text, raise, {ObjectType::Door, QStringLiteral("Door"), MapPartBy::MapId}, &GameMap::Doors);
}

// Lights and speakers have no special words: "this" is searched for like any other ID.
ScriptValue ResolveLightId(const QString& text, bool raise) {
    return FindMapObject(text, raise, {ObjectType::Light, QStringLiteral("Light"), MapPartBy::MapId},
                         &GameMap::Lights);
}

ScriptValue ResolveSpeakerId(const QString& text, bool raise) {
    return FindMapObject(text, raise, {ObjectType::Speaker, QStringLiteral("Speaker"), MapPartBy::MapId},
                         &GameMap::Speakers);
}

ScriptValue ResolveSpawnId(const QString& text, bool raise) {
    if (NormalizeScriptingId(text) == This) {
        return FrameNamed(
            ObjectType::Spawn, FrameObject(&CallFrame::ThisSpawn, &GameMap::SpawnPoints), raise,
            QStringLiteral("Turret/Spawn \"this\" cannot be used as this script does not belong to a turret/spawn."));
    }
    return FindMapObject(text, raise, {ObjectType::Spawn, QStringLiteral("Turret/Spawn"), MapPartBy::MapOrInterfaceId},
                         &GameMap::SpawnPoints);
}

// A field of another interface than the one asked for, which names nothing
// there: raises (or answers none).
ScriptValue NotInInterface(int32_t interfaceIndex, const QString& other, bool raise) {
    const QString expected = Maps.Contains(interfaceIndex) ? Maps[interfaceIndex].Name : QString();
    RaiseIf(raise, QStringLiteral("Expecting field in interface ") + Quoted(expected) + QStringLiteral(" and not ") +
                       Quoted(other) + QLatin1Char('.'));
    return NoneValue(ObjectType::Field);
}

// Three cases are taken in turn: the special words, which start from the script's own field; a
// qualified ID, which names its interface; and a plain name, searched in the interface asked for
// or, with interfaceIndex -1, in all entries.
ScriptValue ResolveFieldId(const QString& text, int32_t interfaceIndex, bool raise) {
    const QString normalized = NormalizeScriptingId(text);
    if (normalized == This || normalized == Relate) {
        // "relate" needs the script's own field as well, because the associated field is reached
        // through it.
        const int32_t field = FrameObject(&CallFrame::ThisField, &GameMap::Fields);
        if (field < 0) {
            RaiseIf(raise, QStringLiteral("Field ") + Quoted(normalized) +
                               QStringLiteral(" cannot be used as this script does not belong to a field."));
            return NoneValue(ObjectType::Field);
        }
        // The running script's field may be another interface's.
        if (interfaceIndex >= 0 && ScriptMap() != interfaceIndex)
            return NotInInterface(interfaceIndex, Maps.Contains(ScriptMap()) ? Maps[ScriptMap()].Name : QString(),
                                  raise);
        if (normalized == This) return Found(ObjectType::Field, field, ScriptMap());
        const int32_t map = ScriptMap();
        // Associated is an index into the same interface's Fields. If field 4 has Associated 7,
        // "relate" gives field 7, provided the interface has at least eight fields; otherwise it
        // counts as not associated.
        const int32_t associated = WithinList(Maps[map].Fields[size_t(field)].Associated, Maps[map].Fields);
        return FrameNamed(
            ObjectType::Field, associated, raise,
            QStringLiteral("Field \"relate\" cannot be used as this field is not associated with any other field."));
    }

    std::vector<int32_t> entries;
    QString name = normalized;
    if (IsMapQualified(normalized)) {
        const MapQualifiedId id = SplitMapQualifiedId(normalized, text);
        name = id.ObjectPart;
        // Resolving the interface may read its file and is done with raising on, whatever this
        // call's raise says.
        const int32_t found = IndexOf(ResolveInterfaceId(id.MapPart, true));
        // A caller that asked for one interface does not accept a qualified ID naming another,
        // even if that one holds such a field.
        if (interfaceIndex >= 0 && found != interfaceIndex) return NotInInterface(interfaceIndex, id.MapPart, raise);
        entries.push_back(found);
    } else if (interfaceIndex >= 0) {
        entries.push_back(interfaceIndex);
    } else {
        // The script's own interface first.
        const int32_t own = ScriptMap();
        entries.push_back(own);
        // With own at 1 and an upper bound of 3 the order is 1, 3, 2, 0, -1. Skipping own avoids
        // searching it twice, and a field in the script's own interface hides fields of the same
        // name elsewhere.
        for (int32_t m = Maps.UpperBound(); m >= -1; --m) {
            if (m != own) entries.push_back(m);
        }
    }
    for (const int32_t m : entries) {
        // The list may hold an index that names no entry, such as the -1 of an interface that was
        // not found; it is passed over and the field is then reported as not loaded.
        if (!Maps.Contains(m)) continue;
        const int32_t found = FindField(m, name);
        if (found >= 0) return Found(ObjectType::Field, found, m);
    }
    RaiseIf(raise, QStringLiteral("Field ") + Quoted(text) + QStringLiteral(" is not loaded."));
    return NoneValue(ObjectType::Field);
}

ScriptValue ResolveMapId(const QString& text, bool load, bool raise) {
    // Tested before anything else, so during a load even a map already in Maps is refused,
    // whatever load and raise say.
    if (IsLoadingFrame) Fail(QStringLiteral("Cannot load map ") + Quoted(text) + QStringLiteral(" while loading."));
    const QString normalized = NormalizeScriptingId(text);
    // An empty name is a valid way to say no map: it gives -1 without an error or a file read.
    if (normalized.isEmpty()) return MapValue(ObjectType::Map, -1);
    if (normalized == Main) {
        const int32_t map = LocalPlayerMap();
        if (map < 0) RaiseIf(raise, QStringLiteral("Cannot use map \"main\" as the player is currently not in a map."));
        return MapValue(ObjectType::Map, map);
    }
    if (normalized == This || normalized == Relate) {
        const int32_t map = ScriptMap();
        // This fails even with raise false, and the lines after it rely on that because they index
        // Maps with the result.
        if (map < 0) {
            Fail(QStringLiteral("Cannot use map \"this\"/\"relate\" in a trigger that doesn't deal with maps. "
                                "Use \"main\" to get the map the player is on."));
        }
        if (Maps[map].IsInterface) {
            RaiseIf(raise, QStringLiteral("Cannot use map \"this\"/\"relate\" in an interface. "
                                          "Use \"main\" to get the map the player is on."));
            return MapValue(ObjectType::Map, -1);
        }
        return MapValue(ObjectType::Map, map);
    }

    const bool testCopies = TestPlaying(MapTest);
    int32_t found = FindByName(normalized, Kinds::Maps, testCopies);
    if (found >= 0) {
        // The name may belong to a placeholder, whose file is read now; without load the index is
        // returned as it is, even for a placeholder.
        if (load) ReadAndPrepare(found, true);
        return MapValue(ObjectType::Map, found);
    }
    if (!load) return MapValue(ObjectType::Map, -1);
    // The entry is found by searching again by name, so a file that brings no map of that name
    // leaves the result at -1.
    LoadMapFile(text, false, -1, true);
    found = FindByName(normalized, Kinds::Maps, testCopies);
    // The file has just been read, so false keeps an entry that is still a placeholder from being
    // read a second time.
    if (found >= 0) ReadAndPrepare(found, false);
    return MapValue(ObjectType::Map, found);
}

// The answer carries the type Map, although only interfaces are searched; callers needing the
// distinction use ResolveMapOrInterfaceId. There is no load flag, so a name not in Maps always
// leads to a file read.
ScriptValue ResolveInterfaceId(const QString& text, bool raise) {
    const QString normalized = NormalizeScriptingId(text);
    if (normalized.isEmpty()) return MapValue(ObjectType::Map, -1);
    if (normalized == Main) {
        // The focused index is checked against Maps because it may name an entry that is not held.
        const int32_t focused = FocusedInterface >= 0 && Maps.Contains(FocusedInterface) ? FocusedInterface : -1;
        if (focused < 0) {
            RaiseIf(raise, QStringLiteral("Cannot use interface \"main\" as the player is currently not interacting "
                                          "with an interface."));
        }
        return MapValue(ObjectType::Map, focused);
    }
    const int32_t own = ScriptMap();
    if ((normalized == This || normalized == Relate) && own >= 0) {
        // A script running on a map gets this error even when raise is false.
        if (!Maps[own].IsInterface) {
            Fail(QStringLiteral("Cannot use interface \"this\" in a map. "
                                "Use the actualy interface name to get the interface desired."));
        }
        return MapValue(ObjectType::Map, own);
    }

    const bool testCopies = TestPlaying(InterfaceTest);
    int32_t found = FindByName(normalized, Kinds::Interfaces, testCopies);
    if (found >= 0) return MapValue(ObjectType::Map, found);
    LoadMapFile(text, true, -1, true);
    found = FindByName(normalized, Kinds::Interfaces, testCopies);
    return MapValue(ObjectType::Map, found);
}

// For names that may mean either kind: the type of the answer tells the caller which was found,
// and a name that leads to nothing comes back as a Map with index -1.
ScriptValue ResolveMapOrInterfaceId(const QString& text, bool load) {
    const QString normalized = NormalizeScriptingId(text);
    if (normalized == This || normalized == Relate) {
        const int32_t own = ScriptMap();
        if (own < 0) {
            Fail(QStringLiteral("Cannot use map/interface \"this\"/\"relate\" in a trigger that doesn't deal with "
                                "maps or interfaces."));
        }
        return MapValue(Maps[own].IsInterface ? ObjectType::Interface : ObjectType::Map, own);
    }

    // The kind is not known before the entry is found, so a copy from either sort of test play is
    // accepted.
    const bool testCopies = TestPlaying(MapTest) || TestPlaying(InterfaceTest);
    // The second look, after the file was read, reads no further file.
    auto result = [&](int32_t found, bool readPlaceholder) {
        // Interfaces leave before ReadAndPrepare, so load affects only maps once an entry has been
        // found.
        if (Maps[found].IsInterface) return MapValue(ObjectType::Interface, found);
        if (load) ReadAndPrepare(found, readPlaceholder);
        return MapValue(ObjectType::Map, found);
    };
    int32_t found = FindByName(normalized, Kinds::Both, testCopies);
    if (found >= 0) return result(found, true);
    if (!load) return MapValue(ObjectType::Map, -1);
    LoadMapFile(text, false, -1, true);
    found = FindByName(normalized, Kinds::Both, testCopies);
    if (found >= 0) return result(found, false);
    return MapValue(ObjectType::Map, -1);
}

}  // namespace tk
