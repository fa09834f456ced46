#pragma once

// What the actor dialog's frame shares with its pages: the use it was opened
// for, the loading flag its guarded handlers test, and the actor the edited
// one inherits. Every control writes CurrentObject's actor directly, so the
// preview shows each change at once.

#include "editor/map/map_object_engine.h"
#include "engine/model/actor.h"

class QWidget;

namespace tk {

class clsCommonDialog;

enum class ActorDialogMode {
    MapActor,        // an actor of a map or interface
    PartyMember,     // an actor of the global map
    ChangeableBase,  // a template's base actor, the template allowing changes in placed actors
    TemplateRecord,  // a template's base actor without that, or its default actor
};

struct ActorDialogState {
    ActorDialogMode mode = ActorDialogMode::MapActor;
    // Set while start fills the controls and while lists refill themselves.
    bool loading = false;
    // What the edited actor inherits from its template chain.
    Actor templateView;
    // The dialog: message boxes, input boxes and the colour choice are shown over it.
    QWidget* owner = nullptr;
    clsCommonDialog* colors = nullptr;
};

inline Actor& EditedActor() { return CurrentObject.actor; }

}  // namespace tk
