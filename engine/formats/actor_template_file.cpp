/*
 * A single field walk, DescribeActorTemplate, is run by the writer, the reader and the printer, so
 * the order of its calls is the order of the file. Reading works on a separate copy of the record,
 * and ReadActorTemplate assigns the result to the list element only once the read has succeeded.
 * Saving prepares the element, builds all the bytes and only then replaces the file.
 */
#include "engine/formats/actor_template_file.h"

#include "engine/base/conversions.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/trigger_list.h"
#include "engine/io/project_files.h"

namespace tk {

using namespace resource_set;

namespace {

// Versions at which the layout changed.
constexpr int32_t BaseActorVersion = 100615;
constexpr int32_t ChangeableVersion = 100616;
constexpr int32_t IconVersion = 100623;
constexpr int32_t SkippedBytesVersion = 100634;  // this version only
constexpr int32_t PlaceableVersion = 100644;
constexpr int32_t ParentStoredVersion = 100645;
constexpr int32_t VariantVersion = 100655;

constexpr int64_t SkippedBytes = 8;

// The template comes in by value and is the start of the read: a field that the walk neither reads
// nor defaults keeps its value.
ActorTemplate ReadActorTemplateFile(const Bytes& bytes, const QString& fileName, ActorTemplate actorTemplate,
                                    const ReadContext& context, int32_t* version = nullptr) {
    FileReader file(bytes, fileName, context);
    if (file.Version() < CurrentActorLayoutVersion)
        file.stream.Fail(QStringLiteral("The actors of an actor template of version %1 are stored in a layout older "
                                        "than version %2, which cannot be read.")
                             .arg(file.Version())
                             .arg(CurrentActorLayoutVersion));
    file.reader.Record("actor template", [&] { DescribeActorTemplate(file.reader, actorTemplate); });
    if (version != nullptr) *version = file.Version();
    return actorTemplate;
}

}  // namespace

template <FieldWalker Io>
void DescribeActorTemplate(Io& io, Rec<Io, ActorTemplate>& actorTemplate) {
    const int32_t v = io.Version();
    io.Id("Id", actorTemplate.Id);
    DescribeNames(io, actorTemplate);
    if constexpr (Io::Reads) {
        if (v == SkippedBytesVersion) io.Skip("Unused", SkippedBytes);
    }
    // There is no else branch here, so an older file keeps the start's icon, while the flags below
    // fall back to fixed values. A file of version 100620 stores Changeable but gets Placeable 1
    // and Variant 0.
    if (io.From(IconVersion)) io.Picture("Icon", actorTemplate.Icon);
    if (io.From(ChangeableVersion)) {
        io.Byte("Changeable", actorTemplate.Changeable);
    } else {
        io.Default(actorTemplate.Changeable, 1);
    }
    if (io.From(PlaceableVersion)) {
        io.Byte("Placeable", actorTemplate.Placeable);
    } else {
        io.Default(actorTemplate.Placeable, 1);
    }
    if (io.From(VariantVersion)) {
        io.Byte("Variant", actorTemplate.Variant);
    } else {
        io.Default(actorTemplate.Variant, 0);
    }
    if (io.From(BaseActorVersion)) {
        io.Record("BaseActor", [&] { DescribeActor(io, actorTemplate.BaseActor); });
    } else {
        io.Default(actorTemplate.BaseActor, ActorDefaults);
    }
    if constexpr (Io::Reads) {
        Actor& base = actorTemplate.BaseActor;
        const UniqueId builtInParent = FilledUniqueId(BuiltInParentTemplate);
        // Needs the Id and the base actor, so it follows both. In a file of version 100644 a base
        // actor that names no template gets the built-in one as its parent; the built-in template
        // is left out, or it would inherit from itself.
        if (!io.From(ParentStoredVersion) && base.TemplateId == UniqueIdNone && actorTemplate.Id != builtInParent) {
            base.TemplateId = builtInParent;
            base.TemplateIndex = -2;
        }
    }
    io.Record("DefaultActor", [&] { DescribeActor(io, actorTemplate.DefaultActor); });
    if constexpr (Io::Reads) {
        // Comes after the record, so that a template reference read from the file does not
        // survive.
        actorTemplate.DefaultActor.TemplateIndex = -1;
        actorTemplate.DefaultActor.TemplateId = UniqueIdNone;
    }
}

// The template's body is in this source file, so other files link to these instantiations; a
// further kind of walker needs its own line here.
template void DescribeActorTemplate<FieldWriter>(FieldWriter&, const ActorTemplate&);
template void DescribeActorTemplate<FieldReader>(FieldReader&, ActorTemplate&);
template void DescribeActorTemplate<FieldPrinter>(FieldPrinter&, const ActorTemplate&);

Bytes BuildActorTemplateFile(const ActorTemplate& actorTemplate) {
    return BuildFile(65536, [&](FieldWriter& io) { DescribeActorTemplate(io, actorTemplate); });
}

void PrepareActorTemplateForSave(ActorTemplate& actorTemplate, const ReadContext& context) {
    PrepareTriggerListForSave(actorTemplate.BaseActor.Triggers, context);
    PrepareTriggerListForSave(actorTemplate.DefaultActor.Triggers, context);
}

void WriteActorTemplateFile(const QString& path, int32_t index, const ReadContext& context) {
    // A reference, not a copy: what the preparation changes stays in the list even if the save
    // then fails.
    ActorTemplate& actorTemplate = Element(ActorTemplates, index);
    PrepareActorTemplateForSave(actorTemplate, context);
    SaveFileAtomic(path, BuildActorTemplateFile(actorTemplate));
}

ActorTemplate ReadActorTemplateRecord(const Bytes& bytes, ActorTemplate start, const QString& fileName,
                                      const ReadContext& context) {
    return ReadActorTemplateFile(bytes, fileName, std::move(start), context);
}

void ReadActorTemplate(const Bytes& bytes, int32_t position, const QString& fileName, const ReadContext& context) {
    ActorTemplate& element = Element(ActorTemplates, position);
    element = ReadActorTemplateRecord(bytes, element, fileName, context);
}

QString PrintActorTemplateFile(const Bytes& bytes, const QString& fileName) {
    int32_t version = 0;
    const ActorTemplate actorTemplate = ReadActorTemplateFile(bytes, fileName, ActorTemplate{}, {}, &version);
    // Printing with the file's own version makes the From tests take the same branches as they did
    // in the read.
    return PrintFile(version, [&](FieldPrinter& io) { DescribeActorTemplate(io, actorTemplate); });
}

}  // namespace tk
