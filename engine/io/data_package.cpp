/*
 * Reads data packages, which are named entries each stored as a zlib stream, and answers questions
 * about the loaded one. Parsing goes head first, then all entry headers, then the streams, so that
 * damage in counts and sizes is found before anything is inflated. The same parser serves bytes in
 * memory and a file, through PackageReader for the headers and PackageSource for the streams.
 * LoadDataPackage leaves its result in PackageEntries, which the look-up, pattern and extraction
 * functions share. A process-wide scan remembers its position in that list, so it is reset
 * whenever the list is replaced.
 */
#include "engine/io/data_package.h"

#include "engine/hooks/host_port.h"
#include "engine/io/compressed_file.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/base/settings.h"
#include "engine/io/data_package_writer.h"
#include "engine/io/project_files.h"
#include "engine/base/shared.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace tk {

// One list serves both the definitions below and PackageGlobals::Reset, so a global added here is
// reset too.
#define TK_PACKAGE_GLOBALS(X) \
    X(PackageEntries, )      \
    X(PackageTempFolder, )

TK_PACKAGE_GLOBALS(TK_DEFINE_GLOBAL)

namespace {

// The first Long of a package tells its form. Below this value it is the old form, and the number
// itself is the upper bound of the entries.
constexpr int32_t CurrentFormMarker = 100000;
// From this value on, three version bytes follow the marker.
constexpr int32_t VersionedFormMarker = 100001;
// Deflate cannot expand data by more than 1032 to 1, so a larger declared
// size is damage and is refused before anything is allocated for it.
constexpr int64_t MaxInflateRatio = 1032;
constexpr int32_t CommonAppDataFolder = 35;

// Windows-1252 for the bytes 0x80 to 0x9F; the rest equal Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte gives exactly one character, so the name is as long as its stored bytes: 0x80 becomes
// U+20AC through the table, 0xE9 stays U+00E9.
QString DecodeName(std::span<const uint8_t> bytes) {
    QString name(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        name[static_cast<qsizetype>(i)] = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return name;
}

// A package file open for reading, read in parts where they are needed
// rather than copied whole into memory first.
class PackageFile {
public:
    explicit PackageFile(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("Could not open \"%1\": %2.").arg(path, file_.errorString()));
        }
        // Measured once: all later bounds are checked against this size, and a file that shrinks
        // afterwards is caught in Read.
        size_ = static_cast<size_t>(std::max<qint64>(file_.size(), 0));
        handle_ = file_.handle();
    }

    size_t size() const { return size_; }

    // Fills destination with the count bytes at the offset; safe on any thread.
    void Read(size_t offset, uint8_t* destination, size_t count) const {
        for (size_t done = 0; done < count;) {
            // pread takes its own offset and leaves the file's position alone, which is what lets
            // several threads read through one handle. It may return less than asked, hence the
            // loop, and one call asks for at most 1 GB.
            const ssize_t got = pread(handle_, destination + done, std::min<size_t>(count - done, size_t(1) << 30),
                                      static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            // A file cut short while it is read ends early.
            if (got <= 0) {
                Fail(QStringLiteral("Could not read \"%1\": %2.")
                         .arg(file_.fileName(), qt_error_string(got < 0 ? errno : EIO)));
            }
            done += static_cast<size_t>(got);
        }
    }

private:
    QFile file_;
    size_t size_ = 0;
    int handle_ = -1;
};

// What a reader's check names: a field of the package, or of an entry.
struct PackageField {
    const char* field;
    int64_t entry = -1;  // -1 a field of the package itself
    QString Text() const {
        if (entry < 0) return QLatin1String(field);
        return QStringLiteral("the %1 of entry %2").arg(QLatin1String(field)).arg(entry);
    }
};

// Sequential reads over the package, each checked against what remains:
// over bytes in memory, or over a file through a window of its bytes.
class PackageReader {
public:
    explicit PackageReader(std::span<const uint8_t> bytes) : bytes_(bytes), size_(bytes.size()) {}
    explicit PackageReader(const PackageFile& file) : file_(&file), size_(file.size()) {}

    // Pass never moves the offset beyond the size, so this subtraction cannot wrap.
    size_t remaining() const { return size_ - offset_; }

    // Over a file the returned span points into the window and holds only until the next Take;
    // callers decode or copy it before reading on.
    std::span<const uint8_t> Take(int64_t count, const PackageField& what) {
        const size_t at = Pass(count, what);
        if (file_ == nullptr) return bytes_.subspan(at, static_cast<size_t>(count));
        return Window(at, static_cast<size_t>(count));
    }
    // Passes over count bytes without reading them; where they begin.
    size_t Pass(int64_t count, const PackageField& what) {
        // The sign is tested before the cast, which would turn a negative count into a huge one.
        // On failure the offset has not moved.
        if (count < 0 || static_cast<uint64_t>(count) > remaining()) {
            Fail(QStringLiteral("The data package is truncated: %1 needs %2 bytes at offset %3, %4 remain.")
                     .arg(what.Text())
                     .arg(count)
                     .arg(offset_)
                     .arg(remaining()));
        }
        const size_t at = offset_;
        offset_ += static_cast<size_t>(count);
        return at;
    }

    int32_t ReadLong(const PackageField& what) {
        const auto b = Take(4, what);
        // The bytes are joined as unsigned values, because shifting a high byte into the sign bit
        // of an int is best avoided: A0 86 01 00 gives 100000.
        return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                    uint32_t(b[3]) << 24);
    }

    uint8_t ReadByte(const PackageField& what) { return Take(1, what)[0]; }

private:
    // The file's bytes at..at + count (all inside the file), read ahead in
    // parts of WindowBytes at least: enough for the head of an entry, little
    // of the stream after it, which is read where it is inflated.
    std::span<const uint8_t> Window(size_t at, size_t count) {
        // Compared by differences rather than sums, so that nothing overflows. With a window of
        // 4096 bytes at 8192, a take of 4 at 12286 finds only 2 left and refills from 12286.
        const bool inside = !window_.empty() && at >= windowAt_ && at - windowAt_ <= window_.size() &&
                            count <= window_.size() - (at - windowAt_);
        if (!inside) {
            constexpr size_t WindowBytes = 4096;
            // Near the end of the file the window shrinks to what is left, and a name longer than
            // 4096 bytes widens it.
            const size_t length = std::max(count, std::min(WindowBytes, size_ - at));
            window_.resize(length);
            windowAt_ = at;
            file_->Read(at, window_.data(), length);
        }
        return std::span<const uint8_t>(window_).subspan(at - windowAt_, count);
    }

    std::span<const uint8_t> bytes_;
    const PackageFile* file_ = nullptr;
    size_t size_ = 0;
    size_t offset_ = 0;
    Bytes window_;
    size_t windowAt_ = 0;
};

[[noreturn]] void FailDamaged(const QString& text) { Fail(QStringLiteral("The data package is damaged: ") + text); }

PackageField EntryField(int64_t index, const char* field) { return {field, index}; }

// An entry as stored: its name, the size it inflates to and where its stream is.
struct StoredEntry {
    QString name;
    int32_t size = 0;
    size_t offset = 0;
    size_t compressed = 0;
};

// Where the entries' streams are read from: the bytes in memory, or the file.
struct PackageSource {
    std::span<const uint8_t> bytes;
    const PackageFile* file = nullptr;

    // The entry's stream; from a file, read into scratch (kept by the caller
    // from entry to entry).
    std::span<const uint8_t> Stream(const StoredEntry& entry, Bytes& scratch) const {
        if (file == nullptr) return bytes.subspan(entry.offset, entry.compressed);
        // The scratch only grows, so it may be longer than this entry and hold bytes of an earlier
        // one; the span is therefore cut to the entry's own length.
        if (scratch.size() < entry.compressed) scratch.resize(entry.compressed);
        file->Read(entry.offset, scratch.data(), entry.compressed);
        return std::span<const uint8_t>(scratch).first(entry.compressed);
    }
};

// Checks one header and steps over its stream, leaving the reader at the next entry. Both forms
// share the two sizes and the data; only the way the name is stored differs.
StoredEntry ReadEntryHeader(PackageReader& reader, int64_t index, bool oldForm, int32_t oldNameWidth) {
    StoredEntry entry;
    if (oldForm) {
        // Old names fill a fixed width and are padded with spaces, so the trailing ones are cut. A
        // name made only of spaces becomes empty.
        entry.name = DecodeName(reader.Take(oldNameWidth, EntryField(index, "name")));
        qsizetype end = entry.name.size();
        while (end > 0 && entry.name[end - 1] == QLatin1Char(' ')) {
            --end;
        }
        entry.name.truncate(end);
    } else {
        const int32_t length = reader.ReadLong(EntryField(index, "name length"));
        if (length < 0) {
            FailDamaged(QStringLiteral("entry %1 has a name length of %2.").arg(index).arg(length));
        }
        entry.name = DecodeName(reader.Take(length, EntryField(index, "name")));
    }
    entry.size = reader.ReadLong(EntryField(index, "uncompressed size"));
    const int32_t compressedSize = reader.ReadLong(EntryField(index, "compressed size"));
    if (compressedSize < 0) {
        FailDamaged(QStringLiteral("entry %1 has a compressed size of %2.").arg(index).arg(compressedSize));
    }
    entry.offset = reader.Pass(compressedSize, EntryField(index, "data"));
    entry.compressed = static_cast<size_t>(compressedSize);
    // The extra byte allows for rounding and keeps the bound above zero: 10 compressed bytes pass
    // this check with up to 11 * 1032 = 11352 declared bytes. The product is taken in 64 bits.
    if (entry.size < 0 || entry.size > (int64_t(compressedSize) + 1) * MaxInflateRatio) {
        FailDamaged(QStringLiteral("entry %1 declares %2 bytes from %3 compressed bytes.")
                        .arg(index)
                        .arg(entry.size)
                        .arg(compressedSize));
    }
    return entry;
}

int64_t MachineMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for what it does not know; then, or when the product would overflow, the
    // result is the largest value, which amounts to no ceiling.
    if (pages <= 0 || pageSize <= 0 || pages > std::numeric_limits<int64_t>::max() / pageSize) {
        return std::numeric_limits<int64_t>::max();
    }
    return int64_t(pages) * pageSize;
}

// 0 or less stands for the machine's physical memory.
int64_t sizeCeiling = 0;
// 0 leaves the choice to ThreadsFor.
int32_t loadThreads = 0;

// The most threads an automatic choice takes, and the compressed bytes that
// make one more thread worth starting.
constexpr int32_t MaxAutomaticThreads = 8;
constexpr int64_t BytesPerThread = int64_t(1) << 20;

// The threads for work on this many bytes in this many pieces.
int32_t ThreadsFor(int64_t bytes, int64_t pieces) {
    int64_t threads = loadThreads;
    if (threads <= 0) {
        const int64_t cores = std::max<int64_t>(1, std::thread::hardware_concurrency());
        // 5 MB of streams ask for 1 + 5 = 6 threads, fewer on a machine with fewer cores. A count
        // set by the caller skips these limits.
        threads = std::min({cores, int64_t(MaxAutomaticThreads), 1 + bytes / BytesPerThread});
    }
    // More threads than pieces would find nothing to do; the inner max keeps the range valid when
    // there are no pieces.
    return static_cast<int32_t>(std::clamp<int64_t>(threads, 1, std::max<int64_t>(pieces, 1)));
}

// Runs work on the calling thread and up to threads - 1 more, all joined
// before it returns. Starting a thread can fail; those started share the work.
template <typename Work>
void RunOnThreads(int32_t threads, const Work& work) {
    // Each helper gets its own copy of the work, so anything the threads are to share must be
    // captured by reference.
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(std::max(threads - 1, 0)));
    try {
        while (helpers.size() + 1 < static_cast<size_t>(threads)) helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    // The work must not let an exception out: in a helper, or here with helpers still unjoined, it
    // would end the process. InflateEntries catches everything inside its work for this reason.
    work();
    for (std::thread& helper : helpers) helper.join();
}

// Inflates every entry, on several threads when that pays. Each thread takes
// the next entry not yet taken, so entries are taken in file order; after a
// failure no new entry is taken, and the failure of the first entry in file
// order is the one raised, as on one thread.
void InflateEntries(const PackageSource& source, const std::vector<StoredEntry>& headers,
                    std::vector<PackageEntry>& entries) {
    const size_t count = headers.size();
    int64_t compressed = 0;
    for (const StoredEntry& entry : headers) compressed += static_cast<int64_t>(entry.compressed);
    const int32_t threads = ThreadsFor(compressed, static_cast<int64_t>(count));
    // Writes only to entries[i].bytes. Each index goes to one thread and the vector is never
    // resized meanwhile, so the results need no lock.
    const auto inflate = [&](Inflater& inflater, Bytes& scratch, size_t i) {
        const std::span<const uint8_t> stream = source.Stream(headers[i], scratch);
        inflater.Inflate(stream.data(), stream.size(), entries[i].bytes, headers[i].size);
    };
    if (threads <= 1) {
        Inflater inflater;
        Bytes scratch;
        for (size_t i = 0; i < count; ++i) inflate(inflater, scratch, i);
        return;
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    size_t failedEntry = count;
    std::exception_ptr failure;
    auto work = [&] {
        // Stays at count until an index is taken, which marks a failure that belongs to no entry.
        size_t i = count;
        try {
            Inflater inflater;
            Bytes scratch;
            // The flag is tested first, so that a stopped thread takes no index. A thread that
            // sees the flag late inflates one more entry, which does no harm, so relaxed order is
            // enough.
            while (!failed.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count) {
                inflate(inflater, scratch, i);
            }
        } catch (...) {
            failed = true;
            // Entries before a failing one have already been taken and still run to their end, so
            // keeping the lowest index finds the first failure in file order. If entry 5 fails and
            // then entry 3, the failure of 3 is kept.
            const std::lock_guard<std::mutex> hold(failureLock);
            // An inflater that could not be made has taken no entry: it ranks last.
            if (!failure || i < failedEntry) {
                failedEntry = i;
                failure = std::current_exception();
            }
        }
    };
    RunOnThreads(threads, work);
    // All threads are joined by now, so the failure is read without the lock.
    if (failure) std::rethrow_exception(failure);
}

void ReportLoadError(int32_t number, const QString& text) {
    Host().ShowMessage(QStringLiteral("Internal error: %1\n%2").arg(number).arg(text),
                       QCoreApplication::applicationName(), MessageIcon::Error);
}

QString ProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// A single fixed name: each extraction replaces the one before, and DeletePackageTemp finds the
// file only while PackageTempFolder is unchanged.
QString TempFilePath() { return QDir(PackageTempFolder).filePath(QStringLiteral("TEMP.DAT")); }

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One character of a pattern (or "*", which matches a run).
struct PatternToken {
    enum class Kind { Star, Any, Digit, Literal, List } kind = Kind::Literal;
    char16_t literal = 0;
    std::vector<std::pair<char16_t, char16_t>> ranges;
    bool negated = false;
};

// Recognises *, ?, # and [lists]; every other character stands for itself, including a "]" outside
// a list.
std::vector<PatternToken> ParsePattern(const QString& pattern) {
    std::vector<PatternToken> tokens;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = pattern[i].unicode();
        PatternToken token;
        if (c == u'*') {
            token.kind = PatternToken::Kind::Star;
        } else if (c == u'?') {
            token.kind = PatternToken::Kind::Any;
        } else if (c == u'#') {
            token.kind = PatternToken::Kind::Digit;
        } else if (c == u'[') {
            // The first "]" after the bracket closes the list, so a list cannot contain "]"
            // itself.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                throw Error(93, QStringLiteral("Invalid pattern string: \"%1\".").arg(pattern));
            }
            token.kind = PatternToken::Kind::List;
            qsizetype j = i + 1;
            if (j < close && pattern[j] == QLatin1Char('!')) {
                token.negated = true;
                ++j;
            }
            while (j < close) {
                const char16_t low = pattern[j].unicode();
                // A "-" makes a range only with a character on both sides inside the brackets:
                // "[a-f]" is one range, while "[a-]" lists "a" and "-".
                if (j + 2 < close && pattern[j + 1] == QLatin1Char('-')) {
                    token.ranges.emplace_back(low, pattern[j + 2].unicode());
                    j += 3;
                } else {
                    token.ranges.emplace_back(low, low);
                    ++j;
                }
            }
            i = close;
            // "[!]" is kept: a negated empty list matches any one character.
            if (token.ranges.empty() && !token.negated) {
                continue;  // "[]" matches the empty run
            }
        } else {
            token.literal = c;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

char16_t Lower(char16_t c) { return static_cast<char16_t>(QChar::toLower(char32_t(c))); }
char16_t Upper(char16_t c) { return static_cast<char16_t>(QChar::toUpper(char32_t(c))); }

// Trying the character in both cases makes "[a-f]" accept "C". A range written backwards, such as
// "[f-a]", holds nothing.
bool InRange(char16_t c, const std::pair<char16_t, char16_t>& range) {
    const auto within = [&](char16_t x) { return range.first <= x && x <= range.second; };
    return within(c) || within(Lower(c)) || within(Upper(c));
}

bool MatchesOne(const PatternToken& token, char16_t c) {
    switch (token.kind) {
        case PatternToken::Kind::Any:
            return true;
        case PatternToken::Kind::Digit:
            return c >= u'0' && c <= u'9';
        case PatternToken::Kind::Literal:
            // Both foldings are compared, since some letters meet in only one of them: U+017F has
            // "S" as its upper case but is its own lower case.
            return c == token.literal || Lower(c) == Lower(token.literal) || Upper(c) == Upper(token.literal);
        case PatternToken::Kind::List: {
            bool inList = false;
            for (const auto& range : token.ranges) {
                inList = inList || InRange(c, range);
            }
            return inList != token.negated;
        }
        case PatternToken::Kind::Star:
            break;
    }
    return false;
}

// Every token but "*" takes one character, so one remembered "*" suffices.
bool MatchTokens(const QString& text, const std::vector<PatternToken>& tokens) {
    const size_t n = static_cast<size_t>(text.size());
    const size_t m = tokens.size();
    size_t t = 0;
    size_t p = 0;
    // A value of m means that no "*" has been met yet.
    size_t starToken = m;
    size_t starText = 0;
    while (t < n) {
        if (p < m && tokens[p].kind == PatternToken::Kind::Star) {
            starToken = p++;
            starText = t;
        } else if (p < m && MatchesOne(tokens[p], text[static_cast<qsizetype>(t)].unicode())) {
            ++p;
            ++t;
        } else if (starToken < m) {
            // On a mismatch the last "*" takes one more character and matching resumes after it.
            // For "a*b" on "abcb" the "*" first takes nothing, the tokens run out at "c", and it
            // then grows to "bc" so that the last "b" matches.
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may only be "*". An empty pattern thus
    // matches only an empty text.
    while (p < m && tokens[p].kind == PatternToken::Kind::Star) {
        ++p;
    }
    return p == m;
}

// The scan NextPackageEntryLike continues from call to call.
PackageEntryScan& ProcessScan() {
    static PackageEntryScan scan;
    return scan;
}

// The k of a name "head" + k + "tail": decimal without leading zeros.
int64_t NumberBetween(const QString& name, const QString& head, const QString& tail) {
    const qsizetype digits = name.size() - head.size() - tail.size();
    // Fewer than one digit also covers a name too short to hold head and tail without overlap. Ten
    // digits at most keep the value well within 64 bits.
    if (digits < 1 || digits > 10 || !name.startsWith(head, Qt::CaseInsensitive) ||
        !name.endsWith(tail, Qt::CaseInsensitive)) {
        return -1;
    }
    int64_t value = 0;
    for (qsizetype i = head.size(); i < head.size() + digits; ++i) {
        const char16_t c = name[i].unicode();
        // With head "map" and tail ".txt", "map12.txt" gives 12 and "map0.txt" gives 0, but
        // "map012.txt" gives -1, so no two spellings share a number.
        if (c < u'0' || c > u'9' || (c == u'0' && i == head.size() && digits > 1)) {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

int64_t PackageSizeCeiling() { return sizeCeiling > 0 ? sizeCeiling : MachineMemory(); }

void SetPackageSizeCeiling(int64_t bytes) { sizeCeiling = bytes; }

int32_t PackageLoadThreads() { return loadThreads; }

void SetPackageLoadThreads(int32_t threads) { loadThreads = std::max(threads, 0); }

namespace {

// What a package stores before its entries.
struct PackageHead {
    int32_t marker = 0;
    PackageVersion version;
    bool oldForm = false;
    int64_t count = 0;
};

PackageHead ReadPackageHead(PackageReader& reader, int32_t oldNameWidth) {
    if (oldNameWidth < 0) {
        Fail(QStringLiteral("The old-form name width must be 0 or more, not %1.").arg(oldNameWidth));
    }
    PackageHead head;
    head.marker = reader.ReadLong({"the marker"});
    // For markers below this the version keeps its default value.
    if (head.marker >= VersionedFormMarker) {
        head.version.major = reader.ReadByte({"the version"});
        head.version.minor = reader.ReadByte({"the version"});
        head.version.revision = reader.ReadByte({"the version"});
    }
    head.oldForm = head.marker < CurrentFormMarker;
    // The file stores the last index, not the count: 4 means five entries and -1 an empty package.
    // In 64 bits, adding one to the largest Long does not overflow.
    const int64_t upperBound = head.oldForm ? head.marker : reader.ReadLong({"the entry upper bound"});
    head.count = upperBound + 1;
    // The least an entry can take: two sizes after the fixed-width name in the old form, three
    // Longs with an empty name and no data in the other.
    const int64_t smallestEntry = head.oldForm ? int64_t(oldNameWidth) + 8 : 12;
    // This bounds the count before callers reserve memory for it: 100 remaining bytes allow at
    // most 8 entries of the newer form.
    if (head.count < 0 || (head.count > 0 && head.count > static_cast<int64_t>(reader.remaining()) / smallestEntry)) {
        FailDamaged(QStringLiteral("%1 entries cannot fit in the %2 bytes that follow.")
                        .arg(head.count)
                        .arg(reader.remaining()));
    }
    return head;
}

std::vector<PackageEntry> ParsePackage(PackageReader& reader, const PackageSource& source, int32_t oldNameWidth,
                                       PackageVersion* version) {
    const PackageHead head = ReadPackageHead(reader, oldNameWidth);
    const int64_t count = head.count;
    const bool oldForm = head.oldForm;
    // Every entry is checked, and their sizes added up, before any is inflated.
    std::vector<StoredEntry> headers;
    headers.reserve(static_cast<size_t>(count));
    int64_t total = 0;
    for (int64_t i = 0; i < count; ++i) {
        headers.push_back(ReadEntryHeader(reader, i, oldForm, oldNameWidth));
        // Header sizes have been checked as not negative, so the 64-bit total only grows.
        total += headers.back().size;
    }
    const int64_t ceiling = PackageSizeCeiling();
    if (total > ceiling) {
        Fail(QStringLiteral("The data package is too large: its entries inflate to %1 bytes, more than the %2 "
                            "bytes of memory it may take.")
                 .arg(total)
                 .arg(ceiling));
    }
    // Every entry exists before inflating starts, because the threads write into these elements in
    // place.
    std::vector<PackageEntry> entries(headers.size());
    // Moving the names leaves those in the headers unusable; inflating needs only their sizes and
    // offsets.
    for (size_t i = 0; i < headers.size(); ++i) entries[i].name = std::move(headers[i].name);
    InflateEntries(source, headers, entries);
    // Set only once everything has been inflated, so a failed parse leaves the caller's version as
    // it was.
    if (version) {
        *version = head.version;
    }
    return entries;
}

}  // namespace

std::vector<PackageEntry> ParseDataPackage(std::span<const uint8_t> bytes, int32_t oldNameWidth,
                                           PackageVersion* version) {
    PackageReader reader(bytes);
    return ParsePackage(reader, {bytes}, oldNameWidth, version);
}

int32_t LoadDataPackage(const QString& path, bool raiseErrors, int32_t oldNameWidth, PackageVersion* version) {
    // A missing file is reported and returned even when raiseErrors is set, and the package loaded
    // before stays in place.
    if (!QFileInfo(path).isFile()) {
        Host().ShowMessage(QStringLiteral("Could not find:\n") + path, QCoreApplication::applicationName(),
                           MessageIcon::Error);
        return PackageNotFound;
    }
    // Release the old entries first so two packages are never held at once.
    std::vector<PackageEntry>().swap(PackageEntries);
    // The scan's position is an index into the entries just released.
    ProcessScan().Reset();
    try {
        // The inner block turns a failed allocation into an Error, including one that a thread of
        // InflateEntries passed on, so that the outer handler treats both alike.
        try {
            const PackageFile file(path);
            PackageReader reader(file);
            PackageEntries = ParsePackage(reader, {{}, &file}, oldNameWidth, version);
        } catch (const std::bad_alloc&) {
            throw Error(7, QStringLiteral("Out of memory."));
        }
    } catch (const Error& error) {
        std::vector<PackageEntry>().swap(PackageEntries);
        if (raiseErrors) {
            throw;
        }
        // 0 is the result for success, so an error without a number is returned as -1.
        const int32_t number = error.number != 0 ? error.number : -1;
        ReportLoadError(number, error.text);
        return number;
    }
    // The temp folder is settled only after a successful load, and failing to find it does not
    // fail the load.
    try {
        PackageTempFolder = GetSpecialFolder(CommonAppDataFolder, true);
    } catch (const Error&) {
        PackageTempFolder = ProgramFolder();
    }
    return 0;
}

// Case is ignored, and of several entries with the same name the first in file order is found.
int32_t FindPackageEntry(const QString& name) {
    // A look-up in memory leaves no folder: every stored name can be found.
    for (size_t i = 0; i < PackageEntries.size(); ++i) {
        if (SameName(PackageEntries[i].name, name)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

Bytes GetPackageEntry(const QString& name, int32_t count) {
    const int32_t index = FindPackageEntry(name);
    if (index < 0) {
        Fail(QStringLiteral("Cannot find \"%1\" in package.").arg(name));
    }
    const Bytes& bytes = PackageEntries[static_cast<size_t>(index)].bytes;
    // A negative count, or one not below the entry's size, gives the whole entry; 0 gives no
    // bytes. The result is always a copy.
    if (count >= 0 && static_cast<size_t>(count) < bytes.size()) {
        return Bytes(bytes.begin(), bytes.begin() + count);
    }
    return bytes;
}

struct PackageEntryScan::Pattern {
    std::vector<PatternToken> tokens;
};

PackageEntryScan::PackageEntryScan() : pattern_(std::make_unique<Pattern>()) {}
// Defined here, where Pattern is a complete type, as the unique_ptr needs in order to delete it.
PackageEntryScan::~PackageEntryScan() = default;

void PackageEntryScan::Reset() {
    pattern_->tokens.clear();
    position_ = -1;
}

// A pattern starts a new scan and an empty one continues the last, so a caller passes the pattern
// once and then empty texts until nothing comes back. The position is an index, so the entries
// must stay the same between those calls.
QString PackageEntryScan::Next(const std::vector<PackageEntry>& entries, const QString& pattern) {
    if (!pattern.isEmpty()) {
        // Parsed before anything is changed: an invalid pattern raises its error and leaves the
        // earlier scan as it was.
        pattern_->tokens = ParsePattern(pattern);
        position_ = -1;
    }
    const auto size = static_cast<int64_t>(entries.size());
    for (int64_t i = position_ + 1; i < size; ++i) {
        const QString& name = entries[static_cast<size_t>(i)].name;
        if (MatchTokens(name, pattern_->tokens)) {
            position_ = i;
            return name;
        }
    }
    // Parks the scan at the end, so that further calls with an empty pattern keep returning an
    // empty text.
    position_ = size;
    return {};
}

QString NextPackageEntryLike(const QString& pattern) { return ProcessScan().Next(PackageEntries, pattern); }

// Gives the last number of the unbroken run from 0: entries numbered 0, 1 and 3 give 1, and -1
// means that 0 is missing.
int32_t LastPackageNumber(const QString& pattern) {
    // Only the first "*" stands for the number; everything else in the pattern is compared as
    // plain text, even "?" or "#".
    const qsizetype star = pattern.indexOf(QLatin1Char('*'));
    if (star < 0) {
        Fail(QStringLiteral("LastPackageNumber needs a pattern with \"*\", not \"%1\".").arg(pattern));
    }
    const QString head = pattern.left(star);
    const QString tail = pattern.mid(star + 1);
    // A run 0..k needs k + 1 distinct entries, so only numbers up to the
    // entry count can extend it.
    std::vector<bool> present(PackageEntries.size() + 1, false);
    for (const PackageEntry& entry : PackageEntries) {
        const int64_t k = NumberBetween(entry.name, head, tail);
        if (k >= 0 && static_cast<size_t>(k) < present.size()) {
            present[static_cast<size_t>(k)] = true;
        }
    }
    int32_t k = 0;
    while (static_cast<size_t>(k) < present.size() && present[static_cast<size_t>(k)]) {
        ++k;
    }
    return k - 1;
}

bool ExtractPackageEntry(const QString& name) {
    // Only a plain file name is taken out of the package onto the disk.
    const int32_t index = IsPlainFileName(name) ? FindPackageEntry(name) : -1;
    if (index < 0) {
        return false;
    }
    // The bytes go to the one temp file, not to a file of the entry's name.
    SaveFileAtomic(TempFilePath(), PackageEntries[static_cast<size_t>(index)].bytes, AtomicLinks::Replace);
    return true;
}

void DeletePackageTemp() { DeleteFileIfExists(TempFilePath()); }

bool MatchesPackagePattern(const QString& text, const QString& pattern) {
    return MatchTokens(text, ParsePattern(pattern));
}

QString PackageFilePath(const QString& folder) { return ProjectFilePath(folder, PackageFileName); }

// The inverse of DecodeName, one byte for each UTF-16 unit. On false the bytes are only partly
// filled and must not be used.
bool EncodePackageName(const QString& name, Bytes& bytes) {
    bytes.resize(static_cast<size_t>(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(c);
            continue;
        }
        // The index in the table is the distance from 0x80: U+20AC is found at 0 and stored as
        // 0x80, U+0178 at 31 and stored as 0x9F.
        const auto* const found = std::find(std::begin(Cp1252High), std::end(Cp1252High), c);
        if (found == std::end(Cp1252High)) {
            return false;
        }
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(0x80 + (found - std::begin(Cp1252High)));
    }
    return true;
}

// Runs the same header checks as a load but inflates nothing, so neither the size ceiling nor
// damage inside a stream matters here.
std::vector<PackageEntryInfo> ListDataPackage(std::span<const uint8_t> bytes, int32_t oldNameWidth,
                                              PackageVersion* version, int32_t* marker) {
    PackageReader reader(bytes);
    const PackageHead head = ReadPackageHead(reader, oldNameWidth);
    std::vector<PackageEntryInfo> entries;
    entries.reserve(static_cast<size_t>(head.count));
    for (int64_t i = 0; i < head.count; ++i) {
        StoredEntry entry = ReadEntryHeader(reader, i, head.oldForm, oldNameWidth);
        // The compressed size came from a Long checked as not negative, so it fits when cast back.
        entries.push_back({std::move(entry.name), entry.size, static_cast<int32_t>(entry.compressed)});
    }
    if (version) {
        *version = head.version;
    }
    if (marker) {
        *marker = head.marker;
    }
    return entries;
}

void PackageGlobals::Reset() {
    TK_PACKAGE_GLOBALS(TK_RESET_GLOBAL)
    ProcessScan().Reset();
    // Drops a file that the process's writer has begun but not ended.
    CancelCompressedFile();
    // 0 here and for the load threads brings back the automatic choice.
    SetPackageSizeCeiling(0);
    SetPackageLoadThreads(0);
    SetPackageWriteThreads(0);
    SetPackageCompressor(nullptr);
}

void PackageGlobals::ResetAll() {
    Reset();
    SettingsGlobals::ResetAll();
}

}  // namespace tk
