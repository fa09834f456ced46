/*
 * Works out which identifier is stored for a reference into a game list and writes it to a stream.
 * The lists are reached through one installed ReferenceDirectory, shared by all callers.
 */
#include "engine/model/map_records.h"

namespace tk {

namespace {

// Reports each list as empty, so an index of 0 or more is stored as UniqueIdNone until a real
// directory is installed.
class EmptyDirectory : public ReferenceDirectory {
public:
    int32_t UpperBound(ResourceList, int32_t) const override { return -1; }
    UniqueId IdOf(ResourceList, int32_t, int32_t) const override { return UniqueIdNone; }
};

EmptyDirectory emptyDirectory;
ReferenceDirectory* installedDirectory = &emptyDirectory;

}  // namespace

ReferenceDirectory& Directory() { return *installedDirectory; }

// The directory is not owned and must outlive its use here; null brings back the empty one, so
// Directory() has an object to return.
void SetDirectory(ReferenceDirectory* directory) {
    installedDirectory = directory != nullptr ? directory : &emptyDirectory;
}

// A negative index never queries the directory. With an upper bound of 4, index 4 gets its IdOf
// and index 5 gets UniqueIdNone.
UniqueId StoredReferenceId(ResourceList list, int32_t category, int32_t index, const UniqueId& keptId,
                           InheritRule inherit) {
    const ReferenceDirectory& directory = Directory();
    const int32_t upperBound = index >= 0 ? directory.UpperBound(list, category) : -1;
    return StoredReferenceId(
        index, keptId, upperBound, [&](int32_t i) { return directory.IdOf(list, category, i); }, inherit);
}

void WriteReference(ByteStream& stream, ResourceList list, int32_t category, int32_t index,
                    const UniqueId& keptId, InheritRule inherit) {
    stream.WriteUniqueId(StoredReferenceId(list, category, index, keptId, inherit));
}

}  // namespace tk
