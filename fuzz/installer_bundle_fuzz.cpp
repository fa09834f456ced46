// Arbitrary bytes as a setup program's own file: the bundle it finds must
// lie inside the bytes and account for every one of them, and the player
// files it lists must have plain names.

#include "installer_bundle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tk::setup::ByteView bytes(data, size);
    const auto bundle = tk::setup::FindInstallerBundle(bytes);
    if (!bundle) return 0;
    const size_t blocks = bundle->playerFiles.size() + bundle->package.size() + bundle->icon.size() +
                          bundle->closingText.size();
    if (bundle->setupProgram.size() + tk::setup::BundleMarker.size() + 16 + blocks != size) std::abort();
    if (!tk::setup::BundleTitle(bundle->closingText)) std::abort();
    if (const auto files = tk::setup::ParsePlayerFiles(bundle->playerFiles)) {
        size_t total = 0;
        for (const auto& file : *files) {
            if (!tk::setup::IsPlainName(file.name)) std::abort();
            total += 8 + file.name.size() + file.bytes.size();
        }
        if (total != bundle->playerFiles.size()) std::abort();
    }
    return 0;
}
