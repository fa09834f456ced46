/*
 * Writes effect lists and single actors by running the shared field descriptions with a
 * FieldWriter; full chooses the saved form over the project form.
 */
#include "engine/formats/map_fields.h"
#include "engine/formats/map_file.h"

namespace tk {

void WriteEffectInstances(ByteStream& stream, const std::vector<EffectInstance>& instances) {
    FieldWriter writer(stream, {});
    DescribeEffectInstances(writer, "Effects", instances);
}

void WriteActor(const Actor& actor, ByteStream& stream, bool full) {
    FieldWriter writer(stream, {FormatVersion, full ? StoredForm::Saved : StoredForm::Project});
    DescribeActor(writer, actor);
}

}  // namespace tk
