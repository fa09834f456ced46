#pragma once

// Small services that panels and dialogs share: the question for a new
// number of list entries, the actor made from a picked actor template, the
// name an actor is listed under and one entry appended to a resource
// package.

#include "engine/base/types.h"
#include "engine/io/byte_stream.h"
#include "engine/model/actor.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tk {

// How AskNewCount asks and reads: the typed answer (none or empty for
// Cancel), the OK/Cancel question, and the reading of a typed number of
// entries as the editor's number boxes read it.
struct CountQuestions {
    std::function<std::optional<QString>(const QString& prompt, const QString& title, const QString& proposed)>
        askNumber;
    std::function<bool(const QString& question, const QString& title)> confirm;
    std::function<void(QString& text, int32_t& value, int32_t minimum, int32_t maximum)> readNumber;
};

// count is an upper bound (entries - 1); minimum and maximum bound the number
// of entries. Sets count to the new upper bound the user chose and returns
// the upper bound it had on entry.
int32_t AskNewCount(int32_t& count, const QString& what, int32_t minimum, int32_t maximum,
                    const CountQuestions& questions);

// The actor-template picker: the picked template's index, none when the user
// cancelled.
using ActorTemplatePicker = std::function<std::optional<int32_t>()>;

// Fills the actor from the template the picker gives (its first record);
// with addNumber the actor is named after the template with " 0". Without
// templates the actor stays as it is and nothing is asked. False when the
// user cancelled.
bool PickActorTemplate(Actor& actor, bool addNumber, const ActorTemplatePicker& pick);

// The actor's name when its template exists and keeps placed actors as it
// made them; its title otherwise.
QString ActorListName(const Actor& actor);

// Appends one entry at the package's cursor, as the resource package lays
// it out (WriteResourcePackageEntry).
void AppendResourcePackageEntry(ByteStream& package, const QString& name, const Bytes& data);

}  // namespace tk
