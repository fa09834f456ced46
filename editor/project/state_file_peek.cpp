/*
 * Reads a state file's first four bytes as its version, in the machine's own byte order, and fails
 * on fewer bytes.
 */
#include "editor/project/state_file_peek.h"

#include "engine/base/error.h"

#include <cstring>

namespace tk {

int32_t PeekStateVersion(std::span<const uint8_t> bytes) {
    if (bytes.empty()) Fail(QStringLiteral("The state file INTRO.qst is empty."));
    if (bytes.size() < 4) Fail(QStringLiteral("The state file INTRO.qst ends before its version."));
    int32_t version = 0;
    std::memcpy(&version, bytes.data(), 4);
    return version;
}

}  // namespace tk
