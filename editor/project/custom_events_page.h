#pragma once

// What the custom events panel does to CustomEvents: adding and removing
// events and parameters, the identifiers the object model needs, and the
// Save that writes the changed events as <n>.qce and removes the files past
// the last event.

#include "engine/model/resource_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tk {

class colObjectModel;

// Appends a copy of the default custom event with a new identity; answers its index.
int32_t AddCustomEvent();
// Removes the event; the events after it move down and are marked changed,
// since each now belongs in the file of its new index.
void RemoveCustomEvent(int32_t index);

// Appends "Parameter" of type "TEXT"; answers its index.
int32_t AddCustomEventParameter(CustomEvent& event);
void RemoveCustomEventParameter(CustomEvent& event, int32_t index);
// The event script's parameter variables, one per parameter in order, each
// the symbol of the parameter's name.
void MatchScriptParameters(CustomEvent& event);

// Makes every event's scripting ID and parameter names script identifiers
// (an empty parameter name becomes "Parameter"), so that the object model's
// blank-separated argument lists split into name/type pairs; an event so
// changed is marked changed, and true is answered. model: as MakeIdentifier's.
bool MakeCustomEventIdentifiers(const colObjectModel* model);
// The scripting IDs that more than one event has (letter case ignored, as
// the object model's keys), in order of first use: scripts reach only the
// first of them.
QStringList DuplicateCustomEventIds();

// The project folder's file of event index.
QString CustomEventFilePath(const QString& folder, int32_t index);
// The numbered event files in the folder (any letter case) from index count
// on, in ascending order.
QStringList SurplusCustomEventFiles(const QString& folder, int32_t count);

// Makes the identifiers, writes every changed event to its file (clearing its
// changed mark and IdEditable), then deletes every numbered file past the
// last event, ignoring failures. A failed write raises Error and leaves that
// event and the ones after it marked; nothing is deleted then.
void SaveCustomEvents(const QString& folder, const colObjectModel* model);

}  // namespace tk
