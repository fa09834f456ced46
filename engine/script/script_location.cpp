/*
 * Builds the text that tells where a script belongs, from the indexes kept in its call frame.
 * ScriptLocation picks the wording by owner kind and hands owners that live on a map to
 * MapObjectPart for the second half. Each index is checked before use, because the map, item or
 * trigger may be gone by the time the text is wanted; a missing one leaves its name empty.
 */
#include "engine/script/script_location.h"

#include "engine/formats/trigger_list.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

namespace tk {

namespace {

template <typename List>
auto* ElementAt(List& list, int32_t index) {
    // Returns null for a negative index or one past the end, which the callers turn into an empty
    // name. The pointer is const when the list is.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

const GameMap* MapAt(int32_t mapIndex) { return Maps.Contains(mapIndex) ? &Maps[mapIndex] : nullptr; }

// The trigger of an actor linked to its template has its text in the
// template's trigger.
QString ActorTriggerCaption(const EventTrigger& trigger) {
    QString caption = FormatTriggerCaption(trigger);
    // The trigger's own caption comes first; the template is asked only when that is empty and a
    // template is linked. If the template or its trigger is not found, the empty caption is
    // returned.
    if (!caption.isEmpty() || trigger.Script.TemplateIndex < 0) return caption;
    const ActorTemplate* owner = ElementAt(ActorTemplates, trigger.Script.TemplateIndex);
    if (owner == nullptr) return caption;
    const EventTrigger* linked = ElementAt(owner->BaseActor.Triggers, trigger.Script.TemplateTrigger);
    return linked != nullptr ? FormatTriggerCaption(*linked) : caption;
}

// Gives the part of the text after the map's name. The map may be null, and then the owner is not
// looked up and its name stays empty.
QString MapObjectPart(const CallFrame& frame, const GameMap* map) {
    const QString slot = QString::number(frame.ScriptIndex);
    switch (static_cast<ScriptOwnerKind>(frame.OwnerKind)) {
        // A map's script is its own owner, so the owner index is the trigger number here and
        // ScriptIndex is not shown.
        case ScriptOwnerKind::Map: return QStringLiteral("Trigger: ") + QString::number(frame.OwnerIndex);
        case ScriptOwnerKind::Zone: {
            const Zone* zone = map != nullptr ? ElementAt(map->Zones, frame.OwnerIndex) : nullptr;
            // Zones and actors show the trigger's caption, which needs both the owner and the
            // trigger to exist. Doors, spawns and fields show the slot number instead, and that is
            // printed even when the owner is gone.
            const EventTrigger* trigger = zone != nullptr ? ElementAt(zone->Triggers, frame.ScriptIndex) : nullptr;
            return QStringLiteral("Zone: ") + Quoted(zone != nullptr ? zone->Title : QString()) +
                   QStringLiteral(" Trigger: ") + (trigger != nullptr ? FormatTriggerCaption(*trigger) : QString());
        }
        case ScriptOwnerKind::Actor: {
            const Actor* actor = map != nullptr ? ElementAt(map->Actors, frame.OwnerIndex) : nullptr;
            const EventTrigger* trigger = actor != nullptr ? ElementAt(actor->Triggers, frame.ScriptIndex) : nullptr;
            return QStringLiteral("Actor: ") + Quoted(actor != nullptr ? actor->Title : QString()) +
                   QStringLiteral(" Trigger: ") + (trigger != nullptr ? ActorTriggerCaption(*trigger) : QString());
        }
        case ScriptOwnerKind::Door: {
            const Door* door = map != nullptr ? ElementAt(map->Doors, frame.OwnerIndex) : nullptr;
            return QStringLiteral("Door: ") + Quoted(door != nullptr ? door->Title : QString()) +
                   QStringLiteral(" Trigger: ") + slot;
        }
        case ScriptOwnerKind::Spawn: {
            const SpawnPoint* spawn = map != nullptr ? ElementAt(map->SpawnPoints, frame.OwnerIndex) : nullptr;
            return QStringLiteral("Spawn: ") + Quoted(spawn != nullptr ? spawn->Title : QString()) +
                   QStringLiteral(" Trigger: ") + slot;
        }
        // Only fields arrive here, since ScriptLocation calls this for six kinds and the other
        // five have their own cases.
        default: {
            const InterfaceField* field = map != nullptr ? ElementAt(map->Fields, frame.OwnerIndex) : nullptr;
            return QStringLiteral("Field: ") + Quoted(field != nullptr ? field->Title : QString()) +
                   QStringLiteral(" Trigger: ") + slot;
        }
    }
}

}  // namespace

QString ScriptLocation(const CallFrame& frame) {
    const QString slot = QString::number(frame.ScriptIndex);
    switch (static_cast<ScriptOwnerKind>(frame.OwnerKind)) {
        case ScriptOwnerKind::Map:
        case ScriptOwnerKind::Zone:
        case ScriptOwnerKind::Actor:
        case ScriptOwnerKind::Door:
        case ScriptOwnerKind::Spawn:
        case ScriptOwnerKind::Field: {
            const GameMap* map = MapAt(frame.MapIndex);
            // A map that no longer exists is called "Map", as its interface flag cannot be read.
            // Slot 2 of a door on such a map reads: Map: "" Door: "" Trigger: 2.
            const bool isInterface = map != nullptr && map->IsInterface;
            return (isInterface ? QStringLiteral("Interface: ") : QStringLiteral("Map: ")) +
                   Quoted(map != nullptr ? map->Name : QString()) + u' ' + MapObjectPart(frame, map);
        }
        case ScriptOwnerKind::System:
            return QStringLiteral("System Script Trigger: ") + QString::number(frame.OwnerIndex);
        case ScriptOwnerKind::Item: {
            const Item* item = ElementAt(Items, frame.OwnerIndex);
            return QStringLiteral("Item: ") + Quoted(item != nullptr ? item->DisplayName : QString()) +
                   QStringLiteral(" Trigger: ") + slot;
        }
        case ScriptOwnerKind::Input: {
            const InputSet* set = ElementAt(InputSets, frame.OwnerIndex);
            return QStringLiteral("Input: ") + Quoted(set != nullptr ? set->DisplayName : QString()) +
                   QStringLiteral(" Trigger: ") + slot;
        }
        case ScriptOwnerKind::CustomEvent: {
            const CustomEvent* event = ElementAt(CustomEvents, frame.OwnerIndex);
            // A custom event is named by itself, with no trigger number after it.
            return QStringLiteral("Custom Event: ") + Quoted(event != nullptr ? event->DisplayName : QString());
        }
    }
    // Reached when the stored kind number matches no case, as the cast does not check it. The raw
    // numbers are shown instead: kind 99, owner 3 and slot 1 give 99: "3" Trigger: 1.
    return QString::number(frame.OwnerKind) + QStringLiteral(": ") + Quoted(QString::number(frame.OwnerIndex)) +
           QStringLiteral(" Trigger: ") + slot;
}

}  // namespace tk
