#pragma once

// The actor dialog's rules over its record: what the edited actor inherits,
// which controls each use hides, the position box, the preview's drag angle,
// the caption and the warnings OK asks about.

#include "editor/map/map_view_state.h"
#include "engine/model/actor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tk {

// The uses of the dialog as its rules tell them apart.
struct ActorDialogUse {
    bool partyMember = false;
    bool changeableBase = false;
    bool templateRecord = false;
    // Either of the template records is edited.
    bool TemplateMode() const { return changeableBase || templateRecord; }
    // The position (and direction) box is shown: an actor of a map.
    bool PositionShown() const { return !partyMember && !TemplateMode(); }
};

// What the edited actor inherits: for an actor of no template, or of one the
// project does not hold, the default actor without triggers and with its
// first statistic 0, so nothing shows as inherited; else its template
// chain's base actor, whose triggers count only while a template record is
// edited.
Actor ActorTemplateView(const Actor& edited, const ActorDialogUse& use);

// A placed actor of a template that does not allow changes: only its
// Scripting ID, position and direction can be edited.
bool ActorLockedByTemplate(const Actor& edited, const ActorDialogUse& use);

// The object names of the controls and frames the use hides, the locked
// template's included.
QStringList ActorHiddenControls(const ActorDialogUse& use, bool locked);

// The typed position: each of the first three parts read to the nearest whole
// number, snapped towards zero to a multiple of 16 and limited to 0 .. the
// extent; a missing part or one that is no number leaves it and the rest.
void ApplyActorPositionText(Actor& actor, const QString& text, const MapExtentRecord& extent);

// The angle in whole degrees (0 right, clockwise) of a drag at (x, y) over a
// preview w pixels wide, centred at (w/2, w/2); rounded to 15 degrees while
// Shift, Ctrl or Alt (bits 1, 2, 4 of shift) is held.
int32_t PreviewDragAngle(double x, double y, double w, int32_t shift);

// "Actor", or "Actor: " and the template's Scripting ID.
QString ActorCaption(const Actor& edited);

// The questions OK asks in turn, each answered before the next.
std::vector<QString> ActorOkWarnings(const Actor& actor, bool drivingShown, bool turretShown);

}  // namespace tk
