#pragma once

// The installer bundle as the setup program finds it at the end of its own
// file: the setup program, the marker "Qel", then four blocks each after its
// 32-bit little-endian length (the player files, the data package, the icon,
// the closing text "[game]" CR LF "title=" and the game's title). Plain C++
// only, so that the setup program stays small.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk::setup {

using ByteView = std::span<const uint8_t>;

inline constexpr std::string_view BundleMarker = "Qel";
inline constexpr std::string_view ClosingTextHead = "[game]\r\ntitle=";

// Views into the bundle's bytes.
struct InstallerBundle {
    ByteView setupProgram;
    ByteView playerFiles;
    ByteView package;
    ByteView icon;
    std::string_view closingText;
};

// The bundle whose setup program is the first setupLength bytes; nothing
// when the marker is not there or the blocks do not end exactly at the end.
std::optional<InstallerBundle> ParseInstallerBundle(ByteView bytes, size_t setupLength);

// The setup program's bytes may hold the marker themselves: the bundle is
// the first marker from which the whole layout holds and whose closing
// text begins as it should.
std::optional<InstallerBundle> FindInstallerBundle(ByteView bytes);

// The title after the closing text's head; nothing for another text.
std::optional<std::string> BundleTitle(std::string_view closingText);

// One file of the player files block: its name and its bytes.
struct PlayerFile {
    std::string name;
    ByteView bytes;
};

// The block is a run of (name length, name, byte length, bytes), the first
// the player program. Nothing when a length runs past the block or a name
// is not a plain file name.
std::optional<std::vector<PlayerFile>> ParsePlayerFiles(ByteView block);

// A name that stays in the folder it is written to: not empty, no "/" and
// no NUL, not "." or "..".
bool IsPlainName(std::string_view name);

}  // namespace tk::setup
