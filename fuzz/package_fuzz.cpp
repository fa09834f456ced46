// Lists and loads a data package from arbitrary bytes: each either reads it
// or fails with tk::Error, never reads out of bounds or allocates from an
// unchecked size.

#include "engine/io/data_package.h"
#include "engine/base/error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Well inside the run's memory limit: a 1 MB input may declare a gigabyte.
    static const bool ceilingSet = (tk::SetPackageSizeCeiling(int64_t(256) << 20), true);
    (void)ceilingSet;
    // The first byte picks the old-form name width, as callers may pass any.
    const int32_t width = size > 0 ? data[0] % 64 : 50;
    try {
        tk::PackageVersion version;
        int32_t marker = 0;
        const auto listed = tk::ListDataPackage(std::span(data, size), width, &version, &marker);
        (void)listed;
    } catch (const tk::Error&) {
    }
    try {
        tk::PackageVersion version;
        const auto entries = tk::ParseDataPackage(std::span(data, size), width, &version);
        for (const tk::PackageEntry& entry : entries) {
            tk::MatchesPackagePattern(entry.name, QStringLiteral("*.[a-z]?#"));
        }
    } catch (const tk::Error&) {
    }
    return 0;
}
