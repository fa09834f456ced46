#pragma once

// The data package: every file of a built game in one file, each entry
// compressed with zlib. The player loads it once, inflates every entry and
// keeps them all in memory; every later read of game data is a lookup here.
//
// Layout (little-endian): Long marker; three version Bytes when the marker is
// 100001 or more; Long entry upper bound when the marker is 100000 or more
// (otherwise the marker is the upper bound); then per entry: the name (Long
// length and that many bytes, or in the old form a fixed width padded with
// blanks), Long uncompressed size, Long compressed size, the zlib stream.
// Names are Windows-1252 bytes.

#include "engine/base/types.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tk {

struct PackageEntry {
    QString name;
    Bytes bytes;
};

struct PackageVersion {
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t revision = 0;
};

// The entries of the loaded package in file order; empty before a load and
// after a failed one.
extern std::vector<PackageEntry> PackageEntries;
// The folder that receives TEMP.DAT; set by a successful load.
extern QString PackageTempFolder;

// The loaded package, the continuing entry scan, the compressed file being
// written and the package knobs (ceiling, threads, compressor): Reset puts
// them back as the program starts.
struct PackageGlobals {
    // This group alone, and with every group of the layers below it.
    static void Reset();
    static void ResetAll();
};

// Status of a package path that is missing or not a file.
constexpr int32_t PackageNotFound = 53;
// A byte count that asks GetPackageEntry for the whole entry.
constexpr int32_t WholePackageEntry = 2147483135;

// The most bytes the entries of one package may inflate to in all: the
// machine's physical memory, unless set. A package declaring more is refused
// before anything is inflated.
int64_t PackageSizeCeiling();
// Sets that ceiling (tests, fuzzing); 0 or less restores the machine's memory.
void SetPackageSizeCeiling(int64_t bytes);

// How many threads may inflate the entries of one load: 0 (the default)
// chooses from the machine's cores and the package's size, 1 inflates on the
// calling thread alone. The loaded entries are the same whatever it is; the
// threads are joined before the load returns.
int32_t PackageLoadThreads();
void SetPackageLoadThreads(int32_t threads);

// Reads and inflates a whole package held in memory. Raises tk::Error on a
// truncated or damaged package, or one larger than PackageSizeCeiling; never
// reads past the bytes given. The version is {0, 0, 0} when the package does
// not store one.
std::vector<PackageEntry> ParseDataPackage(std::span<const uint8_t> bytes, int32_t oldNameWidth = 50,
                                           PackageVersion* version = nullptr);

// Loads the package file into PackageEntries: 0 on success; 53 after the
// message "Could not find:" when there is no file at the path; otherwise the
// error number, after the message "Internal error: ", or raised to the caller
// with raiseErrors. A failed load leaves PackageEntries empty.
int32_t LoadDataPackage(const QString& path, bool raiseErrors = false, int32_t oldNameWidth = 50,
                        PackageVersion* version = nullptr);

// Index of the first entry of that name in any letter case; -1 when none.
int32_t FindPackageEntry(const QString& name);

// A copy of the entry's bytes, or of only its first count bytes when count
// is 0 or more and below the entry's size. Raises when there is no entry.
Bytes GetPackageEntry(const QString& name, int32_t count = WholePackageEntry);

// A scan of entry names against a pattern, continued from call to call.
class PackageEntryScan {
public:
    PackageEntryScan();
    ~PackageEntryScan();
    PackageEntryScan(const PackageEntryScan&) = delete;
    PackageEntryScan& operator=(const PackageEntryScan&) = delete;

    // With a pattern, restarts the scan; returns the name of the next entry
    // of the list that matches the pattern given last, or the empty text when
    // none remains. Patterns: "*" any run, "?" any character, "#" a digit,
    // "[a-z]" and "[!...]" lists; letters match in any case.
    QString Next(const std::vector<PackageEntry>& entries, const QString& pattern);
    // As new: no pattern, at the start.
    void Reset();

private:
    struct Pattern;
    std::unique_ptr<Pattern> pattern_;
    int64_t position_ = -1;
};

// The scan of one process-wide PackageEntryScan over PackageEntries; a load
// resets it.
QString NextPackageEntryLike(const QString& pattern);

// For a pattern with one "*": the last k of the unbroken run 0, 1, 2, ...
// for which the pattern with "*" replaced by k names an entry; -1 when 0
// names none.
int32_t LastPackageNumber(const QString& pattern);

// Writes the entry's bytes to TEMP.DAT in PackageTempFolder; false when
// there is no such entry or the name is not a plain file name.
bool ExtractPackageEntry(const QString& name);
// Deletes TEMP.DAT from PackageTempFolder, ignoring every error.
void DeletePackageTemp();

// The pattern rules of NextPackageEntryLike, on one text.
bool MatchesPackagePattern(const QString& text, const QString& pattern);

// The one name of the package file. Projects and games come from
// case-insensitive file systems, so it is looked up in any letter case.
inline const QString PackageFileName = QStringLiteral("DATA.qRC");

// The package file in a folder: the existing file named PackageFileName in
// any letter case, else the folder followed by PackageFileName. The editor
// writes the package there and the player opens it from there.
QString PackageFilePath(const QString& folder);

// A name as the package stores it: one Windows-1252 byte per character.
// False when a character has no such byte; the bytes are then unspecified.
bool EncodePackageName(const QString& name, Bytes& bytes);

// What a package says of one entry, without inflating it.
struct PackageEntryInfo {
    QString name;
    int32_t size = 0;        // uncompressed
    int32_t packedSize = 0;  // the zlib stream
};

// The entries of a package held in memory, read as ParseDataPackage reads
// them but not inflated; the marker is the package's first Long. Raises
// tk::Error as ParseDataPackage does on a truncated or damaged package.
std::vector<PackageEntryInfo> ListDataPackage(std::span<const uint8_t> bytes, int32_t oldNameWidth = 50,
                                              PackageVersion* version = nullptr, int32_t* marker = nullptr);

}  // namespace tk
