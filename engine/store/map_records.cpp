/*
 * Turns a reference held in memory as an index into the unique id that goes to the stream.
 * WriteReference gets the id from StoredReferenceId, which looks real indices up in the installed
 * directory and gives the negative ones a fixed or kept id.
 */
#include "engine/store/map_records.h"

namespace tk {

namespace {

class EmptyDirectory : public ReferenceDirectory {
public:
    int32_t UpperBound(ResourceList, int32_t) const override { return -1; }
    UniqueId IdOf(ResourceList, int32_t, int32_t) const override { return UniqueIdNone; }
};

EmptyDirectory emptyDirectory;
ReferenceDirectory* installedDirectory = &emptyDirectory;

}  // namespace

ReferenceDirectory& Directory() { return *installedDirectory; }

// The directory is not owned: it must stay alive until another, or null, is installed.
void SetDirectory(ReferenceDirectory* directory) {
    installedDirectory = directory != nullptr ? directory : &emptyDirectory;
}

UniqueId StoredReferenceId(ResourceList list, int32_t category, int32_t index, const UniqueId& keptId,
                           InheritRule inherit) {
    if (index >= 0) {
        const ReferenceDirectory& directory = Directory();
        // The bound is inclusive: with 4, index 4 is looked up and 5 gives no target. The empty
        // directory's -1 lets no index through.
        if (index <= directory.UpperBound(list, category)) return directory.IdOf(list, category, index);
        return UniqueIdNone;
    }
    if (index == -2) return keptId;
    if (index == -3 && inherit == InheritRule::InheritAsAny) return UniqueIdAny;
    return UniqueIdNone;
}

void WriteReference(ByteStream& stream, ResourceList list, int32_t category, int32_t index,
                    const UniqueId& keptId, InheritRule inherit) {
    stream.WriteUniqueId(StoredReferenceId(list, category, index, keptId, inherit));
}

}  // namespace tk
