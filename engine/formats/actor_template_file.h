#pragma once

// Actor-template files (<n>.qat): one ActorTemplate, a named actor from
// which placed actors and other templates inherit: its names, icon and
// three flags, then two complete actor records as map files store them
// (without run-time state), the base actor, whose template reference names
// the parent, and the default actor. Actor templates store no Owner.

#include "engine/formats/fields.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

inline const QString ActorTemplateExtension = QStringLiteral("qat");

// Built-in template 5, the parent a base actor without one gets in files
// before 100645.
inline constexpr uint8_t BuiltInParentTemplate = 5;

// The oldest file version whose actors the actor description reads (it
// reads every stored actor layout from this one on).
inline constexpr int32_t CurrentActorLayoutVersion = 100300;

// The stored fields of every template version, the actors walked with the
// file's version. The reader skips the 8 further bytes of files of exactly
// 100634, takes ActorDefaults as the base actor of files before 100615,
// gives a base actor without parent built-in template 5 (index -2) in files
// before 100645 unless the template is that one, and leaves the default
// actor without template.
template <FieldWalker Io>
void DescribeActorTemplate(Io& io, Rec<Io, ActorTemplate>& actorTemplate);

// The bytes of the file of the template, as it stands.
Bytes BuildActorTemplateFile(const ActorTemplate& actorTemplate);

// What the editor does before it saves a template: the trigger lists of both
// actors are prepared as for a map file.
void PrepareActorTemplateForSave(ActorTemplate& actorTemplate, const ReadContext& context = {});

// Prepares ActorTemplates(index) and writes it through a temporary file
// renamed over the old one: a failed save leaves the old file as it was.
void WriteActorTemplateFile(const QString& path, int32_t index, const ReadContext& context = {});

// Reads an actor-template file over start, in the context's form; changes
// no global list. Fails as ReadActorTemplate does.
ActorTemplate ReadActorTemplateRecord(const Bytes& bytes, ActorTemplate start = {}, const QString& fileName = {},
                                      const ReadContext& context = {});

// Reads an actor-template file into ActorTemplates(position), which must
// exist. A file newer than FormatVersion is refused with "Resource is too
// new for this version of Tessark.", one older than
// CurrentActorLayoutVersion because its actors cannot be read; any
// failure names the file, the record and the field, and leaves the element
// as it was.
void ReadActorTemplate(const Bytes& bytes, int32_t position, const QString& fileName = {},
                       const ReadContext& context = {});

// The file as JSON; fails as ReadActorTemplate does.
QString PrintActorTemplateFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
