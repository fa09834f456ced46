#pragma once

// Custom-event files (<n>.qce): one CustomEvent, an event designers define
// with typed parameters, an icon and the script that runs when it is
// raised; scripts call it as "Custom." followed by its name. Custom events
// store no Owner.

#include "engine/formats/fields.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

inline const QString CustomEventExtension = QStringLiteral("qce");

// The stored fields. The reader interns the event's symbol ("Custom." and
// the name), upgrades the type texts of older files ("ENUM:ITEM" and
// "ENUM:MAGIC" before 100589 become "ENUM:ITEMMAGIC", "GATES" before 100703
// becomes "GATES:2;2;25", both compared exactly), gives the script one
// parameter variable per parameter, named by the parameter's name, and
// only then links the script (binding its identifiers while playing, so
// that a parameter hides the game variable of its name).
template <FieldWalker Io>
void DescribeCustomEvent(Io& io, Rec<Io, CustomEvent>& event);

// The bytes of the file of the event, as it stands.
Bytes BuildCustomEventFile(const CustomEvent& event);

// What the editor does before it saves an event: a changed script is compiled.
void PrepareCustomEventForSave(CustomEvent& event, const ReadContext& context = {});

// Prepares CustomEvents(index) and writes it through a temporary file
// renamed over the old one: a failed save leaves the old file as it was.
void WriteCustomEventFile(const QString& path, int32_t index, const ReadContext& context = {});

// Reads a custom-event file over start (the Possibilities of a file before
// 100702 keep start's), in the context's form; changes no global list (its
// names are interned in the symbol table as any script's are). Fails as
// ReadCustomEvent does.
CustomEvent ReadCustomEventRecord(const Bytes& bytes, CustomEvent start = {}, const QString& fileName = {},
                                  const ReadContext& context = {});

// Reads a custom-event file into CustomEvents(position), which must exist,
// in the context's form (the editor's by default).
// A file newer than FormatVersion is refused with "Resource is too new for
// this version of Tessark."; any failure names the file, the record and the
// field, and leaves the element as it was.
void ReadCustomEvent(const Bytes& bytes, int32_t position, const QString& fileName = {},
                     const ReadContext& context = {});

// The file as JSON; fails as ReadCustomEvent does.
QString PrintCustomEventFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
