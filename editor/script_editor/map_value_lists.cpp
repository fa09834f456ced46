// The value lists of maps, interfaces and the objects placed on them, with
// the context entries the kind of script being edited may use.

#include "editor/script_editor/value_list_bodies.h"

#include "editor/map/object_captions.h"
#include "editor/project/editor_services.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace tk {

namespace {

const QString NoIcon;
// The shared icons stand at namespace scope because the keyword table passes several of them to
// WithNone as template arguments, which a local string could not be.
const QString CharIcon = QStringLiteral("char");
const QString VehicleIcon = QStringLiteral("vehicle");
const QString TurretIcon = QStringLiteral("turret");
const QString ObjectIcon = QStringLiteral("object");
const QString FieldIcon = QStringLiteral("field");
const QString MapIcon = QStringLiteral("map");
const QString InterfaceIcon = QStringLiteral("interface");

// The trailing blank belongs to the prefix: "vehicle 3" matches and "vehicles" does not.
const QString CharacterPrefix = QStringLiteral("character ");
const QString VehiclePrefix = QStringLiteral("vehicle ");
const QString TurretPrefix = QStringLiteral("turret ");
const QString DynamicObjectPrefix = QStringLiteral("dynamic object ");

bool KindIs(const ValueListRequest& request, std::initializer_list<int32_t> kinds) {
    for (const int32_t kind : kinds)
        if (request.context.editorKind == kind) return true;
    return false;
}

// A system script of one of the numbers runs for an object of the list's kind.
bool SystemScriptIs(const ValueListRequest& request, std::initializer_list<int32_t> numbers) {
    // The event index is compared only for system scripts; under another kind an equal number must
    // not count as a match.
    if (request.context.editorKind != ScriptKindSystem) return false;
    for (const int32_t number : numbers)
        if (request.context.eventIndex == number) return true;
    return false;
}

// The value carries its own double quotes while the caption has none; the three helpers below
// follow the same form.
void AddThis(const ValueListRequest& request, const QString& icon) {
    AddEntry(request.items, QStringLiteral("(This)"), icon, QStringLiteral("\"this\""));
}
void AddMain(const ValueListRequest& request, const QString& icon) {
    AddEntry(request.items, QStringLiteral("(Main)"), icon, QStringLiteral("\"main\""));
}
void AddParty(const ValueListRequest& request, const QString& icon) {
    AddEntry(request.items, QStringLiteral("(Party)"), icon, QStringLiteral("\"party\""));
}
void AddRelate(const ValueListRequest& request, const QString& icon) {
    AddEntry(request.items, QStringLiteral("(Relate)"), icon, QStringLiteral("\"relate\""));
}

// The members of the first player's party, shown by position and the
// display name of their actor on the global map; a member whose actor is
// missing is left out. byPosition: the value is the position ("P0"), else
// the actor's Scripting ID.
void AddPartyMembers(const ValueListRequest& request, bool byPosition) {
    // Maps[-1] is the global map, whatever map the request lists. Member n is paired with actor n
    // there, so the smaller size bounds the loop: four party members and three actors give entries
    // 0 to 2.
    if (Players.empty()) return;
    const std::vector<Actor>& actors = Maps[-1].Actors;
    const size_t count = std::min(Players[0].Party.size(), actors.size());
    for (size_t member = 0; member < count; ++member) {
        const Actor& actor = actors[member];
        const QString tag = byPosition ? Quoted(QStringLiteral("P%1").arg(member)) : Quoted(actor.Name);
        // The two-string form of arg fills both places in one pass, so a "%1" inside a title stays
        // as it is.
        AddEntry(request.items, QStringLiteral("(%1:%2)").arg(QString::number(member), actor.Title), NoIcon, tag);
    }
}

// Any nonzero setting selects "P0"-style values in the actor and member lists; the character list
// does not ask.
bool MembersByPosition() { return GameSettings.LegacyActorPWildcard != 0; }

// The map in the listed slot; none for a slot Maps does not hold.
const GameMap* ListedMap(const ValueListRequest& request) {
    // The slot is checked before indexing. The pointer refers into Maps and is not owned, and
    // callers must handle null, which leaves only their context entries.
    return Maps.Contains(request.mapIndex) ? &Maps[request.mapIndex] : nullptr;
}

// The value of an object of a prefixed kind: the blank-trimmed Scripting ID
// after the prefix, which is matched without regard to case.
std::optional<QString> AfterPrefix(const QString& id, const QString& prefix) {
    // " Vehicle 12 " with the vehicle prefix gives "12". Trimming first also means a bare "vehicle
    // " loses its blank and does not match, so a returned value is never empty.
    const QString trimmed = id.trimmed();
    if (!trimmed.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
    return trimmed.mid(prefix.size());
}

// With showIds the quoted value serves as the text too; the stored value is the same either way.
void AddMapObject(const ValueListRequest& request, const QString& value, const QString& caption,
                  const QString& icon) {
    const QString tag = Quoted(value);
    AddEntry(request.items, request.showIds ? tag : caption, icon, tag);
}

// The records of one list whose Scripting ID is not empty, valued by it.
template <typename Record>
void AddNamedObjects(const ValueListRequest& request, const std::vector<Record>& records, const QString& icon) {
    // Only a truly empty name is skipped here; one made of blanks is kept.
    for (const Record& record : records)
        if (!record.Name.isEmpty())
            AddMapObject(request, record.Name, FormatObjectCaption(record.Title, record.Name), icon);
}

// The value loses the prefix, but the caption is built from the whole name. Records of other kinds
// are skipped, which lets one Actors list serve characters, vehicles and turrets.
template <typename Record>
void AddPrefixedObjects(const ValueListRequest& request, const std::vector<Record>& records,
                        const QString& prefix, const QString& icon) {
    for (const Record& record : records)
        if (const auto value = AfterPrefix(record.Name, prefix))
            AddMapObject(request, *value, FormatObjectCaption(record.Title, record.Name), icon);
}

// Party members are always valued by position here, regardless of the legacy setting. The entries
// before the map lookup appear even when the slot holds no map.
void AddCharacters(const ValueListRequest& request) {
    if (KindIs(request, {ScriptKindActor, ScriptKindCustomEvent}) || SystemScriptIs(request, {2, 3, 6}))
        AddThis(request, CharIcon);
    AddMain(request, CharIcon);
    AddParty(request, CharIcon);
    AddPartyMembers(request, true);
    AddRelate(request, CharIcon);
    if (const GameMap* map = ListedMap(request)) AddPrefixedObjects(request, map->Actors, CharacterPrefix, CharIcon);
}

// Index 0 is a valid template and gives "actortemplate_0"; a negative index means there is none.
QString ActorIcon(const Actor& actor) {
    return actor.TemplateIndex >= 0 ? QStringLiteral("actortemplate_%1").arg(actor.TemplateIndex) : CharIcon;
}

// Every kind of actor, named by its whole Scripting ID.
void AddActors(const ValueListRequest& request) {
    // Accepts fewer system scripts for "(This)" than the character list: 2, but not 3 or 6.
    if (KindIs(request, {ScriptKindActor, ScriptKindCustomEvent}) || SystemScriptIs(request, {2}))
        AddThis(request, CharIcon);
    AddMain(request, CharIcon);
    AddParty(request, CharIcon);
    AddPartyMembers(request, MembersByPosition());
    AddRelate(request, CharIcon);
    const GameMap* map = ListedMap(request);
    if (!map) return;
    // Names of blanks only are left out, but a listed name keeps its outer blanks in the value,
    // unlike in the prefixed lists.
    for (const Actor& actor : map->Actors)
        if (!actor.Name.trimmed().isEmpty()) AddMapObject(request, actor.Name, ActorListName(actor), ActorIcon(actor));
}

// Does not look at the listed map, and stays empty while there is no player.
void AddMembers(const ValueListRequest& request) { AddPartyMembers(request, MembersByPosition()); }

// Vehicles have no party entries, and their "(This)" depends on system scripts 4 and 7 instead of
// the characters' numbers.
void AddVehicles(const ValueListRequest& request) {
    if (KindIs(request, {ScriptKindVehicle, ScriptKindCustomEvent}) || SystemScriptIs(request, {4, 7}))
        AddThis(request, VehicleIcon);
    AddMain(request, VehicleIcon);
    AddRelate(request, VehicleIcon);
    if (const GameMap* map = ListedMap(request)) AddPrefixedObjects(request, map->Actors, VehiclePrefix, VehicleIcon);
}

// No system script offers "(This)" here; only turret scripts and custom events do.
void AddTurrets(const ValueListRequest& request) {
    if (KindIs(request, {ScriptKindTurret, ScriptKindCustomEvent})) AddThis(request, TurretIcon);
    AddMain(request, TurretIcon);
    AddRelate(request, TurretIcon);
    if (const GameMap* map = ListedMap(request)) AddPrefixedObjects(request, map->Actors, TurretPrefix, TurretIcon);
}

// On an interface the dynamic objects are fields, on a map actors.
void AddDynamicObjects(const ValueListRequest& request) {
    // Neither "(Main)" nor "(Relate)" is offered for this kind, so a missing map can leave the
    // list empty.
    if (KindIs(request, {ScriptKindObject, ScriptKindCustomEvent})) AddThis(request, ObjectIcon);
    const GameMap* map = ListedMap(request);
    if (!map) return;
    // Both branches use the same prefix rule, so "dynamic object 5" gives "5" whether it is a
    // field or an actor.
    if (map->IsInterface)
        AddPrefixedObjects(request, map->Fields, DynamicObjectPrefix, ObjectIcon);
    else
        AddPrefixedObjects(request, map->Actors, DynamicObjectPrefix, ObjectIcon);
}

void AddZones(const ValueListRequest& request) {
    const QString icon = QStringLiteral("zone");
    if (KindIs(request, {ScriptKindZone, ScriptKindCustomEvent})) AddThis(request, icon);
    if (const GameMap* map = ListedMap(request)) AddNamedObjects(request, map->Zones, icon);
}

// "(Relate)" is offered under every script kind, while "(This)" needs a door script or custom
// event.
void AddDoors(const ValueListRequest& request) {
    const QString icon = QStringLiteral("door");
    if (KindIs(request, {ScriptKindDoor, ScriptKindCustomEvent})) AddThis(request, icon);
    AddRelate(request, icon);
    if (const GameMap* map = ListedMap(request)) AddNamedObjects(request, map->Doors, icon);
}

void AddSpawnPoints(const ValueListRequest& request) {
    const QString icon = QStringLiteral("spawn");
    if (KindIs(request, {ScriptKindSpawn, ScriptKindCustomEvent})) AddThis(request, icon);
    if (const GameMap* map = ListedMap(request)) AddNamedObjects(request, map->SpawnPoints, icon);
}

// Has no context entries, so without a map in the slot nothing is added; the speaker list behaves
// alike.
void AddLights(const ValueListRequest& request) {
    if (const GameMap* map = ListedMap(request)) AddNamedObjects(request, map->Lights, QStringLiteral("light"));
}

void AddSpeakers(const ValueListRequest& request) {
    if (const GameMap* map = ListedMap(request)) AddNamedObjects(request, map->Speakers, QStringLiteral("sound"));
}

// Here "(Relate)" is tied to the script kind together with "(This)"; in the character, vehicle,
// turret and door lists it is unconditional.
void AddFieldContext(const ValueListRequest& request) {
    if (!KindIs(request, {ScriptKindField, ScriptKindCustomEvent})) return;
    AddThis(request, FieldIcon);
    AddRelate(request, FieldIcon);
}

void AddFields(const ValueListRequest& request) {
    AddFieldContext(request);
    if (const GameMap* map = ListedMap(request)) AddNamedObjects(request, map->Fields, FieldIcon);
}

// Narrows the field list to camera views. The kind is stored as a number, hence the cast before
// comparing; the context entries are not narrowed.
void AddViewFields(const ValueListRequest& request) {
    AddFieldContext(request);
    const GameMap* map = ListedMap(request);
    if (!map) return;
    for (const InterfaceField& field : map->Fields)
        if (field.Kind == uint8_t(FieldKind::CameraView) && !field.Name.isEmpty())
            AddMapObject(request, field.Name, FormatObjectCaption(field.Title, field.Name), FieldIcon);
}

// A test script's map: the test copy of the map open in the editor. Its
// text is its value.
void AddTestMap(const ValueListRequest& request) {
    // With the tree node "Town" selected the entry is "test~Town", double quotes included. Under
    // other script kinds nothing is added.
    if (request.context.editorKind == ScriptKindTest)
        AddEntry(request.items, QStringLiteral("\"test~") + request.context.selectedTreeNodeText + QLatin1Char('"'),
                 MapIcon);
}

// The value is the quoted file name. The showIds setting is not consulted, so these captions keep
// their form in either mode.
void AddFiles(const ValueListRequest& request, const std::vector<MapEntry>& files, const QString& icon) {
    for (const MapEntry& file : files)
        AddEntry(request.items, FormatObjectCaption(file.DisplayName, file.FileName), icon, Quoted(file.FileName));
}

// "(This)" is left out while the interface panel is open. The test reads the editor's current
// panel, not the script kind in the request.
void AddMaps(const ValueListRequest& request) {
    if (PanelKind != InterfacePanelKind) AddThis(request, MapIcon);
    AddMain(request, MapIcon);
    AddTestMap(request);
    AddFiles(request, MapEntries, MapIcon);
}

// Mirrors the map list with the opposite panel test, and has no test copy entry.
void AddInterfaces(const ValueListRequest& request) {
    if (PanelKind != MapPanelKind) AddThis(request, InterfaceIcon);
    AddMain(request, InterfaceIcon);
    AddFiles(request, InterfaceEntries, InterfaceIcon);
}

// Since either kind fits, "(This)" needs no panel test. "(Main)" is not offered, and maps come
// before interfaces, each with its own icon.
void AddMapsAndInterfaces(const ValueListRequest& request) {
    AddThis(request, MapIcon);
    AddTestMap(request);
    AddFiles(request, MapEntries, MapIcon);
    AddFiles(request, InterfaceEntries, InterfaceIcon);
}

// The keywords ending in X reuse the plain list's function through WithNone, so a change to that
// function reaches both keywords. A new list becomes available by adding its row here.
const ValueListKeyword Keywords[] = {
    {QStringLiteral("ENUM:MAP"), AddMaps},
    {QStringLiteral("ENUM:INTERFACE"), AddInterfaces},
    {QStringLiteral("ENUM:INTERFACEX"), WithNone<AddInterfaces, InterfaceIcon>},
    {QStringLiteral("ENUM:MAPINTERFACE"), AddMapsAndInterfaces},
    {QStringLiteral("ENUM:CHAR"), AddCharacters},
    {QStringLiteral("ENUM:CHARX"), WithNone<AddCharacters, CharIcon>},
    {QStringLiteral("ENUM:ACTOR"), AddActors},
    {QStringLiteral("ENUM:ACTORX"), WithNone<AddActors, CharIcon>},
    {QStringLiteral("ENUM:MEMBER"), AddMembers},
    {QStringLiteral("ENUM:VEHICLE"), AddVehicles},
    {QStringLiteral("ENUM:VEHICLEX"), WithNone<AddVehicles, VehicleIcon>},
    {QStringLiteral("ENUM:TURRET"), AddTurrets},
    {QStringLiteral("ENUM:TURRETX"), WithNone<AddTurrets, TurretIcon>},
    {QStringLiteral("ENUM:ZONE"), AddZones},
    {QStringLiteral("ENUM:OBJECT"), AddDynamicObjects},
    {QStringLiteral("ENUM:OBJECTX"), WithNone<AddDynamicObjects, ObjectIcon>},
    {QStringLiteral("ENUM:DOOR"), AddDoors},
    {QStringLiteral("ENUM:SPAWN"), AddSpawnPoints},
    {QStringLiteral("ENUM:LIGHT"), AddLights},
    {QStringLiteral("ENUM:SPEAKER"), AddSpeakers},
    {QStringLiteral("ENUM:FIELD"), AddFields},
    {QStringLiteral("ENUM:FIELDX"), WithNone<AddFields, FieldIcon>},
    {QStringLiteral("ENUM:VIEWFIELD"), AddViewFields},
};

}  // namespace

// The span refers to the static table and copies nothing, so it stays valid while the program
// runs.
std::span<const ValueListKeyword> MapValueLists() { return Keywords; }

}  // namespace tk
