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

#define TK_PACKAGE_GLOBALS(X) \
    X(PackageEntries, )      \
    X(PackageTempFolder, )

TK_PACKAGE_GLOBALS(TK_DEFINE_GLOBAL)

namespace {

constexpr int32_t CurrentFormMarker = 100000;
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

QString DecodeName(std::span<const uint8_t> bytes) {
    QString name(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        name[static_cast<qsizetype>(i)] = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return name;
}

// Sequential reads over the package bytes, each checked against what remains.
class PackageReader {
public:
    explicit PackageReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t remaining() const { return bytes_.size() - offset_; }

    std::span<const uint8_t> Take(int64_t count, const QString& what) {
        if (count < 0 || static_cast<uint64_t>(count) > remaining()) {
            Fail(QStringLiteral("The data package is truncated: %1 needs %2 bytes at offset %3, %4 remain.")
                     .arg(what)
                     .arg(count)
                     .arg(offset_)
                     .arg(remaining()));
        }
        const auto part = bytes_.subspan(offset_, static_cast<size_t>(count));
        offset_ += static_cast<size_t>(count);
        return part;
    }

    int32_t ReadLong(const QString& what) {
        const auto b = Take(4, what);
        return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                    uint32_t(b[3]) << 24);
    }

    uint8_t ReadByte(const QString& what) { return Take(1, what)[0]; }

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

[[noreturn]] void FailDamaged(const QString& text) { Fail(QStringLiteral("The data package is damaged: ") + text); }

QString EntryField(int64_t index, const char* field) {
    return QStringLiteral("the %1 of entry %2").arg(QLatin1String(field)).arg(index);
}

// An entry as stored: its name, the size it inflates to and its stream.
struct StoredEntry {
    QString name;
    int32_t size = 0;
    std::span<const uint8_t> data;
};

StoredEntry ReadEntryHeader(PackageReader& reader, int64_t index, bool oldForm, int32_t oldNameWidth) {
    StoredEntry entry;
    if (oldForm) {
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
    entry.data = reader.Take(compressedSize, EntryField(index, "data"));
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
    if (pages <= 0 || pageSize <= 0 || pages > std::numeric_limits<int64_t>::max() / pageSize) {
        return std::numeric_limits<int64_t>::max();
    }
    return int64_t(pages) * pageSize;
}

int64_t sizeCeiling = 0;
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
        threads = std::min({cores, int64_t(MaxAutomaticThreads), 1 + bytes / BytesPerThread});
    }
    return static_cast<int32_t>(std::clamp<int64_t>(threads, 1, std::max<int64_t>(pieces, 1)));
}

// Runs work on the calling thread and up to threads - 1 more, all joined
// before it returns. Starting a thread can fail; those started share the work.
template <typename Work>
void RunOnThreads(int32_t threads, const Work& work) {
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(std::max(threads - 1, 0)));
    try {
        while (helpers.size() + 1 < static_cast<size_t>(threads)) helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}

// Inflates every entry, on several threads when that pays. Each thread takes
// the next entry not yet taken, so entries are taken in file order; after a
// failure no new entry is taken, and the failure of the first entry in file
// order is the one raised, as on one thread.
void InflateEntries(const std::vector<StoredEntry>& headers, std::vector<PackageEntry>& entries) {
    const size_t count = headers.size();
    int64_t compressed = 0;
    for (const StoredEntry& entry : headers) compressed += static_cast<int64_t>(entry.data.size());
    const int32_t threads = ThreadsFor(compressed, static_cast<int64_t>(count));
    if (threads <= 1) {
        Inflater inflater;
        for (size_t i = 0; i < count; ++i) {
            inflater.Inflate(headers[i].data.data(), headers[i].data.size(), entries[i].bytes, headers[i].size);
        }
        return;
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    size_t failedEntry = count;
    std::exception_ptr failure;
    auto work = [&] {
        size_t i = count;
        try {
            Inflater inflater;
            while (!failed.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count) {
                inflater.Inflate(headers[i].data.data(), headers[i].data.size(), entries[i].bytes, headers[i].size);
            }
        } catch (...) {
            failed = true;
            const std::lock_guard<std::mutex> hold(failureLock);
            // An inflater that could not be made has taken no entry: it ranks last.
            if (!failure || i < failedEntry) {
                failedEntry = i;
                failure = std::current_exception();
            }
        }
    };
    RunOnThreads(threads, work);
    if (failure) std::rethrow_exception(failure);
}

void ReportLoadError(int32_t number, const QString& text) {
    Host().ShowMessage(QStringLiteral("Internal error: %1\n%2").arg(number).arg(text),
                       QCoreApplication::applicationName(), MessageIcon::Error);
}

// A large file is read in parts, each on a thread of its own, so that the
// copying and the first touch of the buffer's pages are shared out too.
QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("Could not open \"%1\": %2.").arg(path, file.errorString()));
    }
    const qint64 size = file.size();
    QByteArray bytes(size, Qt::Uninitialized);
    constexpr int64_t MinPart = int64_t(4) << 20;
    const int32_t threads = ThreadsFor(size, size / MinPart);
    const int handle = file.handle();
    if (threads <= 1 || handle < 0) {
        if (file.read(bytes.data(), size) != size || file.error() != QFileDevice::NoError) {
            Fail(QStringLiteral("Could not read \"%1\": %2.").arg(path, file.errorString()));
        }
        return bytes;
    }
    std::atomic<int32_t> nextPart{0};
    std::atomic<int> readError{0};
    const auto work = [&] {
        for (int32_t part; (part = nextPart.fetch_add(1)) < threads && readError == 0;) {
            const qint64 from = size * part / threads, to = size * (part + 1) / threads;
            for (qint64 at = from; at < to;) {
                const ssize_t got = pread(handle, bytes.data() + at, static_cast<size_t>(std::min<qint64>(to - at, 1 << 30)),
                                          static_cast<off_t>(at));
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) {
                    // A file cut short while it is read ends early.
                    int expected = 0;
                    readError.compare_exchange_strong(expected, got < 0 ? errno : EIO);
                    return;
                }
                at += got;
            }
        }
    };
    RunOnThreads(threads, work);
    if (readError != 0) {
        Fail(QStringLiteral("Could not read \"%1\": %2.").arg(path, qt_error_string(readError)));
    }
    return bytes;
}

QString ProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString TempFilePath() { return QDir(PackageTempFolder).filePath(QStringLiteral("TEMP.DAT")); }

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One character of a pattern (or "*", which matches a run).
struct PatternToken {
    enum class Kind { Star, Any, Digit, Literal, List } kind = Kind::Literal;
    char16_t literal = 0;
    std::vector<std::pair<char16_t, char16_t>> ranges;
    bool negated = false;
};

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
                if (j + 2 < close && pattern[j + 1] == QLatin1Char('-')) {
                    token.ranges.emplace_back(low, pattern[j + 2].unicode());
                    j += 3;
                } else {
                    token.ranges.emplace_back(low, low);
                    ++j;
                }
            }
            i = close;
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
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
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
    if (digits < 1 || digits > 10 || !name.startsWith(head, Qt::CaseInsensitive) ||
        !name.endsWith(tail, Qt::CaseInsensitive)) {
        return -1;
    }
    int64_t value = 0;
    for (qsizetype i = head.size(); i < head.size() + digits; ++i) {
        const char16_t c = name[i].unicode();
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

std::vector<PackageEntry> ParseDataPackage(std::span<const uint8_t> bytes, int32_t oldNameWidth,
                                           PackageVersion* version) {
    if (oldNameWidth < 0) {
        Fail(QStringLiteral("The old-form name width must be 0 or more, not %1.").arg(oldNameWidth));
    }
    PackageReader reader(bytes);
    PackageVersion stored;
    const int32_t marker = reader.ReadLong(QStringLiteral("the marker"));
    if (marker >= VersionedFormMarker) {
        stored.major = reader.ReadByte(QStringLiteral("the version"));
        stored.minor = reader.ReadByte(QStringLiteral("the version"));
        stored.revision = reader.ReadByte(QStringLiteral("the version"));
    }
    const bool oldForm = marker < CurrentFormMarker;
    const int64_t upperBound = oldForm ? marker : reader.ReadLong(QStringLiteral("the entry upper bound"));
    const int64_t count = upperBound + 1;
    const int64_t smallestEntry = oldForm ? int64_t(oldNameWidth) + 8 : 12;
    if (count < 0 || (count > 0 && count > static_cast<int64_t>(reader.remaining()) / smallestEntry)) {
        FailDamaged(QStringLiteral("%1 entries cannot fit in the %2 bytes that follow.")
                        .arg(count)
                        .arg(reader.remaining()));
    }
    // Every entry is checked, and their sizes added up, before any is inflated.
    std::vector<StoredEntry> headers;
    headers.reserve(static_cast<size_t>(count));
    int64_t total = 0;
    for (int64_t i = 0; i < count; ++i) {
        headers.push_back(ReadEntryHeader(reader, i, oldForm, oldNameWidth));
        total += headers.back().size;
    }
    const int64_t ceiling = PackageSizeCeiling();
    if (total > ceiling) {
        Fail(QStringLiteral("The data package is too large: its entries inflate to %1 bytes, more than the %2 "
                            "bytes of memory it may take.")
                 .arg(total)
                 .arg(ceiling));
    }
    std::vector<PackageEntry> entries(headers.size());
    for (size_t i = 0; i < headers.size(); ++i) entries[i].name = std::move(headers[i].name);
    InflateEntries(headers, entries);
    if (version) {
        *version = stored;
    }
    return entries;
}

int32_t LoadDataPackage(const QString& path, bool raiseErrors, int32_t oldNameWidth, PackageVersion* version) {
    if (!QFileInfo(path).isFile()) {
        Host().ShowMessage(QStringLiteral("Could not find:\n") + path, QCoreApplication::applicationName(),
                           MessageIcon::Error);
        return PackageNotFound;
    }
    // Release the old entries first so two packages are never held at once.
    std::vector<PackageEntry>().swap(PackageEntries);
    ProcessScan().Reset();
    try {
        try {
            const QByteArray bytes = ReadWholeFile(path);
            PackageEntries = ParseDataPackage(
                std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())),
                oldNameWidth, version);
        } catch (const std::bad_alloc&) {
            throw Error(7, QStringLiteral("Out of memory."));
        }
    } catch (const Error& error) {
        std::vector<PackageEntry>().swap(PackageEntries);
        if (raiseErrors) {
            throw;
        }
        const int32_t number = error.number != 0 ? error.number : -1;
        ReportLoadError(number, error.text);
        return number;
    }
    try {
        PackageTempFolder = GetSpecialFolder(CommonAppDataFolder, true);
    } catch (const Error&) {
        PackageTempFolder = ProgramFolder();
    }
    return 0;
}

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
    if (count >= 0 && static_cast<size_t>(count) < bytes.size()) {
        return Bytes(bytes.begin(), bytes.begin() + count);
    }
    return bytes;
}

struct PackageEntryScan::Pattern {
    std::vector<PatternToken> tokens;
};

PackageEntryScan::PackageEntryScan() : pattern_(std::make_unique<Pattern>()) {}
PackageEntryScan::~PackageEntryScan() = default;

void PackageEntryScan::Reset() {
    pattern_->tokens.clear();
    position_ = -1;
}

QString PackageEntryScan::Next(const std::vector<PackageEntry>& entries, const QString& pattern) {
    if (!pattern.isEmpty()) {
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
    position_ = size;
    return {};
}

QString NextPackageEntryLike(const QString& pattern) { return ProcessScan().Next(PackageEntries, pattern); }

int32_t LastPackageNumber(const QString& pattern) {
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
    SaveFileAtomic(TempFilePath(), PackageEntries[static_cast<size_t>(index)].bytes, AtomicLinks::Replace);
    return true;
}

void DeletePackageTemp() { DeleteFileIfExists(TempFilePath()); }

bool MatchesPackagePattern(const QString& text, const QString& pattern) {
    return MatchTokens(text, ParsePattern(pattern));
}

QString PackageFilePath(const QString& folder) { return ProjectFilePath(folder, PackageFileName); }

bool EncodePackageName(const QString& name, Bytes& bytes) {
    bytes.resize(static_cast<size_t>(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(c);
            continue;
        }
        const auto* const found = std::find(std::begin(Cp1252High), std::end(Cp1252High), c);
        if (found == std::end(Cp1252High)) {
            return false;
        }
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(0x80 + (found - std::begin(Cp1252High)));
    }
    return true;
}

std::vector<PackageEntryInfo> ListDataPackage(std::span<const uint8_t> bytes, int32_t oldNameWidth,
                                              PackageVersion* version, int32_t* marker) {
    if (oldNameWidth < 0) {
        Fail(QStringLiteral("The old-form name width must be 0 or more, not %1.").arg(oldNameWidth));
    }
    PackageReader reader(bytes);
    PackageVersion stored;
    const int32_t first = reader.ReadLong(QStringLiteral("the marker"));
    if (first >= VersionedFormMarker) {
        stored.major = reader.ReadByte(QStringLiteral("the version"));
        stored.minor = reader.ReadByte(QStringLiteral("the version"));
        stored.revision = reader.ReadByte(QStringLiteral("the version"));
    }
    const bool oldForm = first < CurrentFormMarker;
    const int64_t count = (oldForm ? first : reader.ReadLong(QStringLiteral("the entry upper bound"))) + int64_t(1);
    const int64_t smallestEntry = oldForm ? int64_t(oldNameWidth) + 8 : 12;
    if (count < 0 || (count > 0 && count > static_cast<int64_t>(reader.remaining()) / smallestEntry)) {
        FailDamaged(QStringLiteral("%1 entries cannot fit in the %2 bytes that follow.")
                        .arg(count)
                        .arg(reader.remaining()));
    }
    std::vector<PackageEntryInfo> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        StoredEntry entry = ReadEntryHeader(reader, i, oldForm, oldNameWidth);
        entries.push_back({std::move(entry.name), entry.size, static_cast<int32_t>(entry.data.size())});
    }
    if (version) {
        *version = stored;
    }
    if (marker) {
        *marker = first;
    }
    return entries;
}

void PackageGlobals::Reset() {
    TK_PACKAGE_GLOBALS(TK_RESET_GLOBAL)
    ProcessScan().Reset();
    CancelCompressedFile();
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
