#pragma once

// Trigger lists of zones and actors: each EventTrigger runs its script when
// its event happens; its argument texts become the script's condition lines.

#include "engine/formats/fields.h"
#include "engine/language/script_records.h"
#include "engine/io/byte_stream.h"
#include "engine/base/variant.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

// What the editor does to a trigger list before it saves it: every
// trigger's condition lines are rebuilt from its arguments and its script is
// compiled when its text changed.
void PrepareTriggerListForSave(std::vector<EventTrigger>& list, const ReadContext& context = {});

// Writes the list as it is; the saving operation prepares it first.
void WriteTriggerList(ByteStream& stream, const std::vector<EventTrigger>& list, bool saveGameForm, bool playing);

// Replaces the list with the one stored at the cursor, read in the context.
// fileVersion is the version of the containing file.
void ReadTriggerList(ByteStream& stream, int32_t fileVersion, std::vector<EventTrigger>& list, bool saveGameForm,
                     const ReadContext& context);

// Puts a copy of the script into the list as the trigger of that event and
// those leading argument values, replacing an existing trigger that matches.
// An uncompiled script is stored only with force set. While the context
// plays, the trigger's condition lines are built and compiled in at once.
void StoreTrigger(std::vector<EventTrigger>& list, const EventScript& script, int32_t eventSymbol, bool force,
                  const std::vector<Variant>& arguments, const ReadContext& context = {});

// Sets the script's condition lines from the trigger's event and arguments.
void BuildTriggerCondition(EventTrigger& trigger);

// Appends to the condition the lead applied to each comma-separated part of
// the argument (nothing for an empty argument).
void AppendArgumentCondition(QString& condition, const QString& lead, const QString& argument);

// The text naming a trigger in error reports and on the editor's map; empty
// for a trigger without script text.
QString FormatTriggerCaption(const EventTrigger& trigger);

// The editor shows an event under the alias its object model gives it: a
// port the editor provides, absent in the engine's own programs.
class EventAliases {
public:
    virtual ~EventAliases() = default;
    // Nothing for a name the model does not hold.
    virtual std::optional<QString> Alias(const QString& eventName) const = 0;
};

}  // namespace tk
