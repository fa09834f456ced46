/*
 * Moves one object, or one field of it, from a source place to a destination place through a
 * temporary working copy. TransferMapObject resolves the kind, ForKind turns that number into a
 * record type, and Transfer does the work for that type. Obtain first fills the working copy from
 * the source, ReadArea then picks out a text or vector if one is asked for, and the last part of
 * Transfer returns the result or writes it. The clipboard, dialog records and undo ring are
 * globals shared with the rest of the editor, and a negative index on a map place stands for the
 * upper bound of its list.
 */
#include "editor/map/map_object_engine.h"

#include "editor/map/map_view_state.h"
#include "editor/map/object_captions.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_services.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/script/value_ops.h"

#include <type_traits>

namespace tk {

// One list drives both the definitions and Reset, so a global added here is defined and reset
// together; one defined elsewhere would be missed by Reset.
#define TK_MAP_OBJECT_GLOBALS(X) \
    X(CurrentObject)             \
    X(ObjectClipboard)           \
    X(ObjectClipboardFilled)     \
    X(UndoRing)
TK_MAP_OBJECT_GLOBALS(TK_DEFINE_GLOBAL)
void MapObjectGlobals::Reset() { TK_MAP_OBJECT_GLOBALS(TK_RESET_GLOBAL) }

namespace {

using namespace object_place;
namespace area = object_area;

// Being noreturn lets the templates below end a branch with a refusal and still have no return
// value there.
[[noreturn]] void Refuse(const char* text) { Fail(QString::fromLatin1(text)); }
[[noreturn]] void SubscriptError() { RaiseRuntimeError(ErrorSubscriptOutOfRange); }

// These kinds have two corners held in whole numbers; the others have a single X, Y, Z position
// held in floats.
template <typename R>
constexpr bool IsBox = std::is_same_v<R, BlockingBox> || std::is_same_v<R, Zone>;
// Kinds with a Name and a Title field of their own. The other two get a generated description in
// place of a display name.
template <typename R>
constexpr bool HasNames = !std::is_same_v<R, BlockingBox> && !std::is_same_v<R, PickUp>;

// What the engine knows of each kind's record: its list in a map and its
// per-kind editor records.
template <typename R>
struct Kind;

// Maps a record type to its list in a GameMap, its member of MapObjectRecords and its default
// record, so the templates below need no switch on the kind.
#define TK_OBJECT_KIND(Record, list, member, defaultRecord)                   \
    template <>                                                               \
    struct Kind<Record> {                                                     \
        static std::vector<Record>& List(GameMap& map) { return map.list; }   \
        static Record& In(MapObjectRecords& records) { return records.member; } \
        static const Record& Default() { return defaultRecord; }             \
    };
TK_OBJECT_KIND(InterfaceField, Fields, field, FieldDefaults)
TK_OBJECT_KIND(Actor, Actors, actor, ActorDefaults)
TK_OBJECT_KIND(SpawnPoint, SpawnPoints, spawnPoint, DefaultSpawnPoint)
TK_OBJECT_KIND(Door, Doors, door, DefaultDoor)
TK_OBJECT_KIND(PickUp, PickUps, pickUp, DefaultPickUp)
TK_OBJECT_KIND(Light, Lights, light, DefaultLight)
TK_OBJECT_KIND(Speaker, Speakers, speaker, DefaultSpeaker)
TK_OBJECT_KIND(Zone, Zones, zone, DefaultZone)
#undef TK_OBJECT_KIND
template <>
struct Kind<BlockingBox> {
    // Blocking boxes have just a list. Code that uses In or Default must be kept out by if
    // constexpr for this type, or it won't compile.
    static std::vector<BlockingBox>& List(GameMap& map) { return map.BlockingBoxes; }
};

template <typename R>
R& At(std::vector<R>& list, int32_t index) {
    // The list is not grown here: an index equal to the size is an error too, so room for a new
    // object has to be made first by setting the upper bound.
    if (index < 0 || size_t(index) >= list.size()) SubscriptError();
    return list[size_t(index)];
}

GameMap& MapAt(int32_t place) {
    // Tested before the lookup, so that a wrong map number raises the error and the subscript
    // below is reached just for a map that exists.
    if (!Maps.Contains(place)) SubscriptError();
    return Maps[place];
}

template <typename R>
R& ClipboardRecord() {
    // The choice is made at compile time, since Kind<BlockingBox> has no In; the blocking version
    // consists of the refusal alone.
    if constexpr (std::is_same_v<R, BlockingBox>) Refuse("No clipboard for blocking.");
    else return Kind<R>::In(ObjectClipboard);
}
template <typename R>
R& CurrentRecord() {
    if constexpr (std::is_same_v<R, BlockingBox>) Refuse("No current for blocking.");
    else return Kind<R>::In(CurrentObject);
}
template <typename R>
const R& DefaultRecord() {
    if constexpr (std::is_same_v<R, BlockingBox>) Refuse("No default for blocking.");
    else return Kind<R>::Default();
}

template <typename R>
std::vector<R>& UndoList(int32_t slot) {
    // For the undo ring the index argument of a transfer is the slot in the ring, not the position
    // of an object in a list.
    if (slot < 0 || size_t(slot) >= tk::UndoRing.size()) SubscriptError();
    return Kind<R>::List(tk::UndoRing[size_t(slot)].map);
}

struct Vec {
    float x = 0, y = 0, z = 0;
};

// The working copy of the source: a record, a text, a vector, a count or a flag.
template <typename R>
struct Work {
    // Which member counts depends on the source and area. The others keep their empty or zero
    // start values.
    R record{};
    QString text;
    Vec vec;
    int32_t count = 0;
    bool flag = false;
};

// First and second corner areas share the axes: X and X2 both give x, Y and Y2 give y, and what is
// left gives z.
float& Axis(Vec& v, int32_t a) { return a == area::X || a == area::X2 ? v.x : a == area::Y || a == area::Y2 ? v.y : v.z; }

// Relies on X to Z2 being numbered without a gap, 6 to 11. The corner areas 4 and 5 and
// ZoomedCorner1 at 12 fall outside.
bool IsCoordinateArea(int32_t a) { return a >= area::X && a <= area::Z2; }

int32_t RoundCoordinate(float v) { return ValueToLong(Variant(v)); }

bool IsSecondCorner(int32_t a) { return a == area::Corner2 || (a >= area::X2 && a <= area::Z2); }

// The Longs of a box kind's corner along x, y and z.
template <typename B>
auto CornerFields(B& box, bool second) {
    // The const is stripped for the comparison because ReadVector passes a const record; the array
    // then holds pointers to const fields.
    if constexpr (std::is_same_v<std::remove_const_t<B>, Zone>)
        return second ? std::array{&box.Right, &box.Bottom, &box.Ceiling} : std::array{&box.Left, &box.Top, &box.Floor};
    else
        return second ? std::array{&box.x2, &box.y2, &box.z2} : std::array{&box.x1, &box.y1, &box.z1};
}

template <typename R>
Vec ReadVector(const R& r, int32_t a) {
    // Kinds with one position ignore the area, so Corner2 or X2 reads the same point as Corner1 or
    // X.
    if constexpr (IsBox<R>) {
        const auto corner = CornerFields(r, IsSecondCorner(a));
        return Vec{float(*corner[0]), float(*corner[1]), float(*corner[2])};
    } else {
        return Vec{r.X, r.Y, r.Z};
    }
}

// Writes the whole vector (corner areas) or its one axis (coordinate areas);
// box kinds round it to whole units.
template <typename R>
void WriteVector(R& r, int32_t a, const Vec& v) {
    const bool whole = a == area::Corner1 || a == area::Corner2;
    const float values[3] = {v.x, v.y, v.z};
    for (int32_t axis = 0; axis < 3; ++axis) {
        // Area numbers run x, y, z twice, so the remainder gives the axis: Y2 is 10, 10 - 6 = 4,
        // and 4 % 3 = 1, which is y. The other two axes keep what the record had.
        if (!whole && axis != (a - area::X) % 3) continue;
        if constexpr (IsBox<R>) *CornerFields(r, IsSecondCorner(a))[size_t(axis)] = RoundCoordinate(values[axis]);
        else (axis == 0 ? r.X : axis == 1 ? r.Y : r.Z) = values[axis];
    }
}

// The description of a pick-up or blocking box, only for an object in a map.
template <typename R>
QString Describe(const R& r, int32_t sourcePlace, int32_t sourceIndex) {
    if (sourcePlace < 0 && sourceIndex < 0) {
        if constexpr (std::is_same_v<R, PickUp>) Refuse("Name/Alias is only available for maps objects.");
        else Refuse("Name is only available for maps objects.");
    }
    if constexpr (std::is_same_v<R, PickUp>) return DescribePickUp(r);
    else return DescribeBlockingBox(r);
}

// Reads a text or vector area of the record into the working copy.
template <typename R>
void ReadArea(const R& r, int32_t a, int32_t sourcePlace, int32_t sourceIndex, Work<R>& w) {
    if (a == area::Name) {
        if constexpr (std::is_same_v<R, PickUp>) Refuse("Name is not available for pick-ups.");
        else if constexpr (std::is_same_v<R, BlockingBox>) Refuse("Name is not available for blocking.");
        else w.text = r.Name;
    } else if (a == area::Alias || a == area::Caption) {
        // Without a Title, alias and caption are the same generated description.
        if constexpr (!HasNames<R>) {
            w.text = Describe(r, sourcePlace, sourceIndex);
        } else {
            QString alias;
            // Actors take their list name from ActorListName instead of the plain Title.
            if constexpr (std::is_same_v<R, Actor>) alias = ActorListName(r);
            else alias = r.Title;
            w.text = a == area::Alias ? alias : FormatObjectCaption(alias, r.Name);
        }
    } else if (a >= area::Corner1 && a <= area::ZoomedCorner1) {
        w.vec = ReadVector(r, a);
        // The first corner scaled to the view: with ViewZoom 2, a corner at 10, 20, 30 gives 20,
        // 40, 60. IsSecondCorner is false for this area, so a box gives its first corner.
        if (a == area::ZoomedCorner1) w.vec = Vec{w.vec.x * ViewZoom, w.vec.y * ViewZoom, w.vec.z * ViewZoom};
    }
}

// Places that hold an object's record and can be named in a read or write of one field. The undo
// ring is left out, as it moves whole records.
bool IsRecordPlace(int32_t place) { return place >= 0 || place == Clipboard || place == Current || place == Default; }

// Declared ahead because Transfer calls it, while its own body leads back to TransferMapObject
// through UniqueScriptingId.
template <typename R>
bool Obtain(int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea, const Variant& value,
            int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea, int32_t kind, Work<R>& w);

template <typename R>
void WriteRecordArea(R& target, int32_t destinationPlace, int32_t a, const Work<R>& w) {
    if (a == area::Name || a == area::Alias) {
        const bool name = a == area::Name;
        // The clipboard refuses both texts before the kind is looked at, but its corners and
        // coordinates can be written.
        if (destinationPlace == Clipboard) {
            if (name) Refuse("Destination area for name is not supported yet.");
            Refuse("Destination area for alias is not supported yet.");
        }
        if constexpr (std::is_same_v<R, PickUp>) {
            Refuse(name ? "No name for pick-up." : "No alias for pick-up.");
        } else if constexpr (std::is_same_v<R, BlockingBox>) {
            Refuse(name ? "No name for blocking." : "No alias for blocking.");
        } else {
            (name ? target.Name : target.Title) = w.text;
        }
    } else if (a == area::Corner1 || a == area::Corner2 || IsCoordinateArea(a)) {
        WriteVector(target, a, w.vec);
    } else {
        // Reached by Caption, which is put together from two fields, and by ZoomedCorner1, which
        // depends on the view.
        Refuse("Destination feature is invalid.");
    }
}

// The source is read completely into w before the destination is touched, so both may lie in the
// same list. The tests on the destination below run in a fixed order, with the whole record first.
template <typename R>
Variant Transfer(int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea, const Variant& value,
                 int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea, int32_t kind) {
    Work<R> w;
    const bool mapSourceCount = sourcePlace >= 0 && sourceIndex < 0;
    const bool readsMapObject = sourcePlace >= 0 && sourceIndex >= 0 && sourceArea >= 1;
    // Obtain has to stay first in this condition, as it fills w even when no area is read
    // afterwards. It returns false when a text or vector still has to be taken from a record.
    if (!Obtain<R>(destinationPlace, destinationIndex, destinationArea, value, sourcePlace, sourceIndex, sourceArea,
                   kind, w) &&
        !mapSourceCount && sourceArea >= 1) {
        if (readsMapObject) {
            // Obtain has left w.record blank in this case, so the area comes straight from the
            // object in the list.
            ReadArea(At(Kind<R>::List(MapAt(sourcePlace)), sourceIndex), sourceArea, sourcePlace, sourceIndex, w);
        } else {
            ReadArea(w.record, sourceArea, sourcePlace, sourceIndex, w);
        }
    }

    // The source area must be below 1 when a map object is copied whole, because just then does
    // Obtain put it into w.record.
    if (destinationArea == area::Whole) {
        if (destinationPlace == Clipboard) ClipboardRecord<R>() = w.record;
        else if (destinationPlace == Current) CurrentRecord<R>() = w.record;
        else if (destinationPlace == object_place::UndoRing) UndoList<R>(destinationIndex) = std::vector<R>{w.record};
        else if (destinationPlace >= 0) At(Kind<R>::List(MapAt(destinationPlace)), destinationIndex) = w.record;
        else Refuse("Destination area is invalid.");
        return {};
    }

    if (destinationPlace == Value) {
        // Has to come before the test below, which would refuse the flag's place as it holds no
        // record.
        if (sourcePlace == ClipboardFilled) return Variant(w.flag);
        if (!IsRecordPlace(sourcePlace)) Refuse("Source area is invalid.");
        // A negative index on a map returns the upper bound whatever the source area says, so this
        // goes ahead of the area tests.
        if (mapSourceCount) return Variant(w.count);
        if (sourceArea >= area::Name && sourceArea <= area::Caption) return Variant(w.text);
        if (IsCoordinateArea(sourceArea)) return Variant(Axis(w.vec, sourceArea));
        Refuse("Destination feature is invalid.");
    }
    if (destinationPlace == ClipboardFilled) {
        // The kind is already resolved, so it lies within the array and both route tools share the
        // actors' flag. For blocking boxes the write does nothing.
        if constexpr (!std::is_same_v<R, BlockingBox>) ObjectClipboardFilled[size_t(kind)] = w.flag;
        return {};
    }
    if (destinationPlace >= 0 && destinationIndex < 0) {
        std::vector<R>& list = Kind<R>::List(MapAt(destinationPlace));
        // The count is an upper bound: 4 leaves five objects and -1 empties the list. Growing adds
        // default-built records at the end, shrinking drops the last ones.
        list.resize(w.count < 0 ? 0 : size_t(w.count) + 1);
        return {};
    }
    if (destinationPlace == Clipboard) WriteRecordArea(ClipboardRecord<R>(), destinationPlace, destinationArea, w);
    else if (destinationPlace == Current) WriteRecordArea(CurrentRecord<R>(), destinationPlace, destinationArea, w);
    else if (destinationPlace >= 0)
        WriteRecordArea(At(Kind<R>::List(MapAt(destinationPlace)), destinationIndex), destinationPlace,
                        destinationArea, w);
    return {};
}

// The Scripting ID made unique on map 0, counting up from the destination's own.
template <typename R>
QString UniqueScriptingId(int32_t destinationPlace, int32_t destinationIndex, int32_t kind) {
    // Starts from the ID the destination holds now, so the record must already be in place before
    // a unique ID is asked for.
    QString candidate =
        ValueText(TransferMapObject(Value, -1, area::None, {}, destinationPlace, destinationIndex, area::Name, kind));
    if constexpr (HasNames<R>) {  // the read above has refused the others
        // An object without an ID stays without one, and several may be empty.
        if (candidate.isEmpty()) return candidate;
        // The object may keep its own ID. Outside the edited map -1 matches no index, so the whole
        // list is compared.
        const int32_t own = destinationPlace == EditedMapSlot ? destinationIndex : -1;
        const std::vector<R>& list = Kind<R>::List(MapAt(EditedMapSlot));
        for (size_t i = 0; i < list.size();) {
            if (int32_t(i) != own && list[i].Name == candidate) {
                candidate = NextScriptingId(candidate);
                // Start over, since the new candidate may equal an ID already passed: if object 3
                // forces a change to the ID of object 0, going on from 3 would miss it.
                i = 0;
            } else {
                ++i;
            }
        }
    }
    return candidate;
}

// Fills the working copy from the source; true when it already holds what
// the source area asks for.
template <typename R>
bool Obtain(int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea, const Variant& value,
            int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea, int32_t kind, Work<R>& w) {
    // False means a record is the source and Transfer may still have to read an area from it; true
    // means w needs no further reading.
    switch (sourcePlace) {
        case Clipboard: w.record = ClipboardRecord<R>(); return false;
        case Current: w.record = CurrentRecord<R>(); return false;
        case Default: w.record = DefaultRecord<R>(); return false;
        // An undo slot whose list for this kind is empty raises the subscript error here.
        case object_place::UndoRing: w.record = At(UndoList<R>(sourceIndex), 0); return false;
        case ClipboardFilled:
            if constexpr (!std::is_same_v<R, BlockingBox>) w.flag = ObjectClipboardFilled[size_t(kind)];
            return true;
        case Value:
            if (!IsRecordPlace(destinationPlace) && destinationPlace != ClipboardFilled)
                Refuse("Destination is invalid.");
            // A value is never a whole record: writing one would wipe the object.
            if (destinationArea == area::Whole) Refuse("Destination area is invalid.");
            // The order matters: the flag and the upper bound are decided by place and index, and
            // the area is looked at after that. A flag write still needs an area other than Whole,
            // which was refused above.
            if (destinationPlace == ClipboardFilled) w.flag = ValueIsTrue(value);
            else if (destinationPlace >= 0 && destinationIndex < 0) w.count = ValueToLong(value);
            else if (destinationArea >= area::Name && destinationArea <= area::Caption) w.text = ValueText(value);
            else if (IsCoordinateArea(destinationArea)) Axis(w.vec, destinationArea) = ValueToSingle(value);
            return true;
        case UniqueName:
            if (!IsRecordPlace(destinationPlace) || destinationArea != area::Name) Refuse("Destination is invalid.");
            // Index -1 of a map means its upper bound, which has no name.
            if (destinationPlace >= 0 && destinationIndex < 0) SubscriptError();
            w.text = UniqueScriptingId<R>(destinationPlace, destinationIndex, kind);
            return true;
        default:
            // An unknown negative place fills nothing; Transfer then refuses it when a value is
            // asked for.
            if (sourcePlace < 0) return true;
            if (sourceIndex < 0) {
                // Three objects give 2 and an empty list gives -1, the same convention the resize
                // in Transfer reads back.
                w.count = int32_t(Kind<R>::List(MapAt(sourcePlace)).size()) - 1;
                return true;
            }
            // An area is read from the map's object itself.
            const R& object = At(Kind<R>::List(MapAt(sourcePlace)), sourceIndex);
            // Saves copying a large record when a single field is wanted.
            if (sourceArea < 1) w.record = object;
            return false;
    }
}

// Carries a record type as an empty value, so that a generic lambda can deduce it from its
// argument.
template <typename R>
struct Tag {
    using Record = R;
};

template <typename F>
Variant ForKind(int32_t kind, F&& f) {
    switch (kind) {
        case object_kind::Field: return f(Tag<InterfaceField>{});
        case object_kind::Actor: return f(Tag<Actor>{});
        case object_kind::SpawnPoint: return f(Tag<SpawnPoint>{});
        case object_kind::Door: return f(Tag<Door>{});
        case object_kind::PickUp: return f(Tag<PickUp>{});
        case object_kind::Light: return f(Tag<Light>{});
        case object_kind::Speaker: return f(Tag<Speaker>{});
        case object_kind::Zone: return f(Tag<Zone>{});
        case object_kind::Blocking: return f(Tag<BlockingBox>{});
        default: Refuse("Mode is invalid.");
    }
}

}  // namespace

int32_t ResolveObjectKind(int32_t kind) {
    // Done first, so that a current tool of 5 or 8 also ends as Actor on the next line. A MapTool
    // with no object kind, such as 2, is refused below.
    if (kind == object_kind::Current) kind = MapTool;
    if (kind == object_kind::ActorRoute || kind == object_kind::VehicleRoute) return object_kind::Actor;
    switch (kind) {
        case object_kind::Field:
        case object_kind::Actor:
        case object_kind::SpawnPoint:
        case object_kind::Door:
        case object_kind::PickUp:
        case object_kind::Light:
        case object_kind::Speaker:
        case object_kind::Zone:
        case object_kind::Blocking: return kind;
        default: Refuse("Mode is invalid.");
    }
}

Variant TransferMapObject(int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea,
                          const Variant& value, int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea,
                          int32_t kind) {
    // Resolved once here, before the dispatch, because the number is also used as the index of the
    // clipboard flags.
    kind = ResolveObjectKind(kind);
    return ForKind(kind, [&]<typename T>(T) {
        return Transfer<typename T::Record>(destinationPlace, destinationIndex, destinationArea, value, sourcePlace, sourceIndex,
                           sourceArea, kind);
    });
}

int32_t ObjectUpperBound(int32_t kind) {
    // Index -1 on the edited map selects the count branch, so the None area is not read.
    return ValueToLong(TransferMapObject(object_place::Value, -1, object_area::None, {}, EditedMapSlot, -1, object_area::None, kind));
}

QString ObjectScriptingId(int32_t kind, int32_t index) {
    // The index must be 0 or above, since a negative one would return the upper bound as text.
    // Pick-ups and blocking boxes are refused because they have no Scripting ID.
    return ValueText(TransferMapObject(object_place::Value, -1, object_area::None, {}, EditedMapSlot, index, object_area::Name, kind));
}

}  // namespace tk
