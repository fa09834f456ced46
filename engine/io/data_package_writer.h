#pragma once

// The editor's side of the data package: packing a list of files into one
// package (the layout is in data_package.h) and writing the entries of the
// loaded package back out as loose files.
//
// The package is written to a temporary file beside the target and renamed
// over it only once it is whole (and, when asked, has been read back), so a
// failed pack leaves no package of its own behind and an older one as it was.
// Entries are compressed on several threads; the bytes are the same as on one.

#include "engine/base/types.h"
#include "engine/io/data_package.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace tk {

// Where packing reports to, each part optional: the lines of a message box
// (given one, the finished package is read back as a test), the value of a
// progress control, and a pump that lets pending window messages run after
// each entry. All are called on the thread that packs.
struct PackageReport {
    std::function<void(const QString& line)> messageBox;
    std::function<void(float value)> progress;
    std::function<void()> pumpEvents;
};

// The line goes to the message box, the value to the progress control.
void ReportPackProgress(const PackageReport& report, float value, const QString& text);

// Replaces the bytes by their zlib stream (compress2, level 9). Raises
// tk::Error when zlib fails; the bytes are then unchanged.
void CompressBytes(Bytes& bytes);

// Packs the files (full paths, in order) into a package at the target path:
// marker 100001, the version bytes, then one entry per file named by the
// text after the path's last "/" or "\". With a message box the new package
// is read back by LoadDataPackage with oldNameWidth (which replaces
// PackageEntries) before it takes the target's place. Raises tk::Error when
// a file cannot be read or packed, a name cannot be stored or extracted, or
// the package cannot be written; the target is then untouched.
void WriteDataPackage(const QString& target, const QStringList& files, const PackageReport& report = {},
                      int32_t oldNameWidth = 50, PackageVersion version = {});

// True for an entry name that extraction writes: a plain file name (see
// IsPlainFileName) that holds no ":" (a drive or a stream) and is not made
// of dots alone.
bool IsExtractableEntryName(const QString& name);

// Writes every entry of PackageEntries into the folder as a file of its name
// (an existing file of that name in any letter case is replaced whole), then
// clears PackageTempFolder. Every name is checked first: when one is not
// extractable, or the folder is missing, tk::Error is raised and nothing is
// written.
void ExtractDataPackage(const QString& folder);

// The files of a project folder that a built game's package holds, in name
// order: maps, interfaces, game states, statistics and scripts (.qmp, .qui,
// .qst, .qdt, .qsc); each kind of resource-set file numbered 0, 1, 2, ...
// up to the first gap; s0.bmp, s1.bmp, DATA.INI and SETTINGS.INI. Names
// are compared in any letter case; of names equal but for case, the first
// in name order is taken.
QStringList ProjectPackageFiles(const QString& folder);

// How many threads may compress the entries of one pack: 0 (the default)
// chooses from the machine's cores (at most 8) and the file count, 1 packs
// on the calling thread alone.
int32_t PackageWriteThreads();
void SetPackageWriteThreads(int32_t threads);

// The zlib call that compresses (compress2's form); tests put in one that
// fails. nullptr restores compress2.
using PackageCompressor = int (*)(unsigned char* destination, unsigned long* destinationLength,
                                  const unsigned char* source, unsigned long sourceLength, int level);
void SetPackageCompressor(PackageCompressor compressor);

}  // namespace tk
