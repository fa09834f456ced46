#pragma once

// Input-set files (<n>.qin): one InputSet, a named group of triggers, each
// an event script with the bindings that fire it. A binding whose Kind has
// bit 0 set names an InputControl of the game state by identifier, any
// other an input code. Input sets store no Owner.

#include "engine/formats/fields.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

inline const QString InputSetExtension = QStringLiteral("qin");

// A binding's Kind bit that makes it name an InputControl.
inline constexpr int32_t BindingNamesControl = 1;

// The stored fields. The reader looks each named control up in
// InputControls at once: its index, -1 for the none identifier, -2 with the
// identifier kept when no control has it (written back unchanged).
template <FieldWalker Io>
void DescribeInputSet(Io& io, Rec<Io, InputSet>& set);

// The bytes of the file of the set, as it stands.
Bytes BuildInputSetFile(const InputSet& set);

// What the editor does before it saves a set: every changed script is compiled.
void PrepareInputSetForSave(InputSet& set, const ReadContext& context = {});

// Prepares InputSets(index) and writes it through a temporary file renamed
// over the old one: a failed save leaves the old file as it was.
void WriteInputSetFile(const QString& path, int32_t index, const ReadContext& context = {});

// Reads an input-set file over start, in the context's form; looks the
// named controls up in InputControls but changes no global list. Fails as
// ReadInputSet does.
InputSet ReadInputSetRecord(const Bytes& bytes, InputSet start = {}, const QString& fileName = {},
                            const ReadContext& context = {});

// Reads an input-set file into InputSets(position), which must exist. A file
// newer than FormatVersion is refused with "Resource is too new for this
// version of Tessark."; any failure names the file, the record and the
// field, and leaves the element as it was.
void ReadInputSet(const Bytes& bytes, int32_t position, const QString& fileName = {},
                  const ReadContext& context = {});

// The file as JSON; fails as ReadInputSet does.
QString PrintInputSetFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
