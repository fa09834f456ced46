/*
 * Gathers pointers to the actors of the current object, the object clipboard, the undo records and
 * the current map; they hold only until those containers move or drop their elements.
 */
#include "editor/resources/map_editor_actors.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_properties.h"
#include "engine/model/actor.h"

namespace tk {

std::vector<Actor*> MapEditorActors() {
    std::vector<Actor*> actors{&CurrentObject.actor, &ObjectClipboard.actor};
    for (UndoRecord& record : UndoRing)
        for (Actor& actor : record.map.Actors) actors.push_back(&actor);
    for (Actor& actor : CurrentMap.Actors) actors.push_back(&actor);
    return actors;
}

}  // namespace tk
