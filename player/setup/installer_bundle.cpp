/*
 * Finds and splits the data appended to a setup program, checking every length before using it.
 * FindInstallerBundle tries each marker in turn, ParseInstallerBundle checks the layout from
 * there, and ParsePlayerFiles later splits the first block into files. Blocks are views, not
 * copies, so the caller must keep the original bytes alive while using the results.
 */
#include "installer_bundle.h"

#include <algorithm>

namespace tk::setup {

namespace {

// Reads a block after its length at the offset, moving the offset past it.
std::optional<ByteView> ReadBlock(ByteView bytes, size_t& offset) {
    // The offset never passes the end, so the subtraction cannot wrap. Comparing what remains,
    // rather than offset plus length, also keeps a huge length from overflowing.
    if (bytes.size() - offset < 4) return std::nullopt;
    // The lowest byte comes first: 2C 01 00 00 is 0x012C, a length of 300.
    const uint32_t length = static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                            static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                            static_cast<uint32_t>(bytes[offset + 3]) << 24;
    offset += 4;
    if (bytes.size() - offset < length) return std::nullopt;
    const ByteView block = bytes.subspan(offset, length);
    offset += length;
    return block;
}

std::string_view Text(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<InstallerBundle> ParseInstallerBundle(ByteView bytes, size_t setupLength) {
    if (setupLength > bytes.size() || bytes.size() - setupLength < BundleMarker.size()) return std::nullopt;
    if (Text(bytes.subspan(setupLength, BundleMarker.size())) != BundleMarker) return std::nullopt;
    size_t offset = setupLength + BundleMarker.size();
    const auto player = ReadBlock(bytes, offset);
    // Each block is read only if the one before it was, so a failure carries down to the single
    // test of text.
    const auto package = player ? ReadBlock(bytes, offset) : std::nullopt;
    const auto icon = package ? ReadBlock(bytes, offset) : std::nullopt;
    const auto text = icon ? ReadBlock(bytes, offset) : std::nullopt;
    // Leftover bytes also refuse the layout, which helps rule out a chance marker inside the setup
    // program.
    if (!text || offset != bytes.size()) return std::nullopt;
    return InstallerBundle{bytes.first(setupLength), *player, *package, *icon, Text(*text)};
}

std::optional<InstallerBundle> FindInstallerBundle(ByteView bytes) {
    const std::string_view all = Text(bytes);
    // The search resumes one byte after a refused marker, so no later one is skipped.
    for (size_t at = all.find(BundleMarker); at != std::string_view::npos; at = all.find(BundleMarker, at + 1)) {
        const auto bundle = ParseInstallerBundle(bytes, at);
        if (bundle && BundleTitle(bundle->closingText)) return bundle;
    }
    return std::nullopt;
}

std::optional<std::string> BundleTitle(std::string_view closingText) {
    if (!closingText.starts_with(ClosingTextHead)) return std::nullopt;
    return std::string(closingText.substr(ClosingTextHead.size()));
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<std::vector<PlayerFile>> ParsePlayerFiles(ByteView block) {
    std::vector<PlayerFile> files;
    size_t offset = 0;
    // An empty block gives an empty list rather than a failure; main refuses that itself.
    while (offset < block.size()) {
        const auto name = ReadBlock(block, offset);
        const auto bytes = name ? ReadBlock(block, offset) : std::nullopt;
        // The names become paths below the install folder, so one bad name refuses the whole
        // block.
        if (!bytes || !IsPlainName(Text(*name))) return std::nullopt;
        files.push_back({std::string(Text(*name)), *bytes});
    }
    return files;
}

}  // namespace tk::setup
