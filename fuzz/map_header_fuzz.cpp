// Arbitrary bytes as the head of a map or interface file, and as the start of
// a project's state file: either read or refused with tk::Error, never read
// past the bytes. A head that reads is read the same from a longer buffer.

#include "editor/project/map_entries.h"
#include "editor/project/state_file_peek.h"

#include "engine/base/error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        (void)tk::PeekStateVersion(bytes);
    } catch (const tk::Error&) {
        if (size >= 4) std::abort();
    }
    // "hud" and the other fixed names give fixed identifiers, so two reads
    // of one head are equal.
    tk::MapEntry entry;
    try {
        tk::PeekMapHeader(entry, QStringLiteral("hud.qui"), bytes);
    } catch (const tk::Error&) {
        return 0;
    }
    tk::Bytes longer(data, data + size);
    longer.resize(size + 64, 0xEE);
    tk::MapEntry again;
    tk::PeekMapHeader(again, QStringLiteral("hud.qui"), longer);
    if (again.Id != entry.Id || again.Parent.Name != entry.Parent.Name || again.Parent.Id != entry.Parent.Id ||
        again.Parent.Kind != entry.Parent.Kind || again.DisplayName != entry.DisplayName ||
        again.Flags != entry.Flags || again.FileName != QStringLiteral("hud"))
        std::abort();
    return 0;
}
