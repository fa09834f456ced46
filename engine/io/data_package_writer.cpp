#include "engine/io/data_package_writer.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/io/atomic_file.h"
#include "engine/io/project_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace tk {

namespace {

constexpr int32_t VersionedFormMarker = 100001;
constexpr int CompressionLevel = 9;
constexpr int32_t MaxAutomaticThreads = 8;
constexpr int64_t MaxLong = std::numeric_limits<int32_t>::max();
// How many entries past the next one to write may be packed and held; it
// bounds the memory a pack takes while keeping every thread busy.
constexpr size_t EntriesAheadPerThread = 8;

int32_t writeThreads = 0;
PackageCompressor compressor = nullptr;

void PutLong(Bytes& out, int64_t value) {
    const auto v = static_cast<uint32_t>(value);
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// The text after the last separator of either kind.
QString EntryNameOf(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// One packed entry: the bytes before its stream, and the stream.
struct PackedEntry {
    bool done = false;
    Bytes head;
    Bytes stream;
    int64_t size = 0;
    std::exception_ptr failure;
};

// Replaces the bytes by their zlib stream; what names them in the error.
void Compress(Bytes& bytes, const QString& what) {
    static const uint8_t nothing = 0;
    const auto size = static_cast<uLong>(bytes.size());
    uLongf produced = compressBound(size);
    Bytes stream(static_cast<size_t>(produced));
    const int result = (compressor ? compressor : &compress2)(stream.data(), &produced,
                                                              bytes.empty() ? &nothing : bytes.data(), size,
                                                              CompressionLevel);
    if (result != Z_OK) {
        Fail(QStringLiteral("Could not compress %1: zlib error %2 (%3).")
                 .arg(what)
                 .arg(result)
                 .arg(QLatin1String(zError(result))));
    }
    stream.resize(static_cast<size_t>(produced));
    stream.shrink_to_fit();
    bytes.swap(stream);
}

Bytes ReadSourceFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        Fail(QStringLiteral("Could not pack \"%1\": it is not a file.").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("Could not pack \"%1\": %2.").arg(path, file.errorString()));
    }
    const qint64 size = file.size();
    if (size > MaxLong) {
        Fail(QStringLiteral("Could not pack \"%1\": its %2 bytes are more than a package entry holds.")
                 .arg(path)
                 .arg(size));
    }
    Bytes bytes(static_cast<size_t>(size));
    if (size > 0 && file.read(reinterpret_cast<char*>(bytes.data()), size) != size) {
        Fail(QStringLiteral("Could not read \"%1\": %2.").arg(path, file.errorString()));
    }
    return bytes;
}

// Reads, compresses and lays out one entry; runs on any thread.
void PackEntry(const QString& path, const Bytes& name, PackedEntry& entry) {
    try {
        Bytes bytes = ReadSourceFile(path);
        entry.size = static_cast<int64_t>(bytes.size());
        Compress(bytes, QStringLiteral("\"%1\"").arg(path));
        if (static_cast<int64_t>(bytes.size()) > MaxLong) {
            Fail(QStringLiteral("Could not pack \"%1\": its compressed bytes are more than a package entry holds.")
                     .arg(path));
        }
        entry.head.reserve(name.size() + 12);
        PutLong(entry.head, static_cast<int64_t>(name.size()));
        entry.head.insert(entry.head.end(), name.begin(), name.end());
        PutLong(entry.head, entry.size);
        PutLong(entry.head, static_cast<int64_t>(bytes.size()));
        entry.stream = std::move(bytes);
    } catch (const std::bad_alloc&) {
        entry.failure = std::make_exception_ptr(Error(7, QStringLiteral("Out of memory.")));
    } catch (...) {
        entry.failure = std::current_exception();
    }
}

// The package being written: a temporary file beside the target that takes
// the target's place only when it is committed; dropped otherwise.
AtomicFile OpenPackageFile(const QString& target) {
    return AtomicFile(target, AtomicLinks::Replace,
                      {QStringLiteral("Could not create the data package \"%1\": %2."),
                       QStringLiteral("Could not write the data package \"%1\": %2.")});
}

// Packs the entries on the given number of threads and hands each to the
// sink in file order on the calling thread. That thread packs entries itself
// only when it runs alone or no helper has taken the next one to write.
// Entries are taken in file order, so the first failure in file order is
// the one raised, as on one thread; after a failure no entry is taken.
template <typename Sink>
void PackEntries(const QStringList& files, const std::vector<Bytes>& names, int32_t threads, const Sink& sink) {
    const auto count = static_cast<size_t>(files.size());
    const size_t ahead = EntriesAheadPerThread * static_cast<size_t>(threads);
    std::vector<PackedEntry> entries(count);
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0;     // the first entry no thread has taken
    size_t written = 0;  // the first entry not handed to the sink
    bool stop = false;

    // Under the lock: the entry to take now, or count for none.
    const auto takeEntry = [&] {
        if (stop || next >= count || next >= written + ahead) return count;
        return next++;
    };
    const auto pack = [&](std::unique_lock<std::mutex>& held, size_t i) {
        held.unlock();
        PackedEntry entry;
        PackEntry(files[static_cast<qsizetype>(i)], names[i], entry);
        held.lock();
        entries[i] = std::move(entry);
        entries[i].done = true;
        changed.notify_all();
    };
    const auto help = [&] {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [&] { return stop || next >= count || next < written + ahead; });
            const size_t i = takeEntry();
            if (i == count) return;
            pack(held, i);
        }
    };

    std::vector<std::thread> helpers;
    // Stops and joins the helpers however the calling thread leaves.
    struct Joiner {
        std::vector<std::thread>& helpers;
        std::mutex& lock;
        std::condition_variable& changed;
        bool& stop;
        ~Joiner() {
            {
                const std::lock_guard<std::mutex> held(lock);
                stop = true;
            }
            changed.notify_all();
            for (std::thread& helper : helpers) helper.join();
        }
    } joiner{helpers, lock, changed, stop};
    try {
        while (threads > 1 && helpers.size() < static_cast<size_t>(threads)) helpers.emplace_back(help);
    } catch (const std::system_error&) {
        // The threads started share the work; the calling thread packs too.
    }

    for (size_t k = 0; k < count; ++k) {
        PackedEntry entry;
        {
            std::unique_lock<std::mutex> held(lock);
            // The calling thread packs an entry only when no other thread
            // has taken the one it must write next: busy with a later one, it
            // would hold up the writing and so every helper.
            while (!entries[k].done) {
                if (next == k && takeEntry() == k) {
                    pack(held, k);
                } else {
                    changed.wait(held);
                }
            }
            entry = std::move(entries[k]);
            written = k + 1;
            if (entry.failure) stop = true;
        }
        changed.notify_all();
        if (entry.failure) std::rethrow_exception(entry.failure);
        sink(k, entry);
    }
}

int32_t ThreadsFor(size_t files) {
    int64_t threads = writeThreads;
    if (threads <= 0) {
        threads = std::min<int64_t>(std::max<unsigned>(1, std::thread::hardware_concurrency()), MaxAutomaticThreads);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(threads, 1, std::max<int64_t>(static_cast<int64_t>(files), 1)));
}

uint32_t MillisecondsSince(int32_t start) { return static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(start); }

// A numbered resource-set name: decimal digits without a leading zero.
int64_t RecordNumber(const QString& base) {
    if (base.isEmpty() || base.size() > 9 || (base.size() > 1 && base[0] == QLatin1Char('0'))) return -1;
    int64_t value = 0;
    for (const QChar c : base) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

void ReportPackProgress(const PackageReport& report, float value, const QString& text) {
    if (report.messageBox) report.messageBox(text);
    if (report.progress) report.progress(value);
}

void CompressBytes(Bytes& bytes) { Compress(bytes, QStringLiteral("%1 bytes").arg(bytes.size())); }

bool IsExtractableEntryName(const QString& name) {
    if (!IsPlainFileName(name) || name.contains(QLatin1Char(':'))) return false;
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c != QLatin1Char('.'); });
}

void WriteDataPackage(const QString& target, const QStringList& files, const PackageReport& report,
                      int32_t oldNameWidth, PackageVersion version) {
    if (files.size() > MaxLong) {
        Fail(QStringLiteral("Could not write the data package \"%1\": %2 files are more than it holds.")
                 .arg(target)
                 .arg(files.size()));
    }
    // Every name is checked before any file is read.
    std::vector<Bytes> names(static_cast<size_t>(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString name = EntryNameOf(files[i]);
        if (!IsExtractableEntryName(name)) {
            Fail(QStringLiteral("Could not pack \"%1\": \"%2\" is not a name a package entry may have.")
                     .arg(files[i], name));
        }
        if (!EncodePackageName(name, names[static_cast<size_t>(i)])) {
            Fail(QStringLiteral("Could not pack \"%1\": its name holds a character a package cannot store.")
                     .arg(files[i]));
        }
    }

    const int32_t start = TickCount();
    AtomicFile package = OpenPackageFile(target);
    Bytes header;
    PutLong(header, VersionedFormMarker);
    header.insert(header.end(), {version.major, version.minor, version.revision});
    PutLong(header, files.size() - 1);
    package.Write(header);

    int64_t totalSize = 0;
    int64_t totalPacked = 0;
    PackEntries(files, names, ThreadsFor(names.size()), [&](size_t i, const PackedEntry& entry) {
        package.Write(entry.head);
        package.Write(entry.stream);
        totalSize += entry.size;
        totalPacked += static_cast<int64_t>(entry.stream.size());
        ReportPackProgress(report, static_cast<float>(i),
                           QStringLiteral("Compressed ") + files[static_cast<qsizetype>(i)] + QStringLiteral("."));
        if (report.pumpEvents) report.pumpEvents();
    });
    package.Finish();

    // Nothing to pack has no ratio; it shows as none.
    const double ratio = totalSize > 0 ? double(totalPacked) / double(totalSize) : 0.0;
    const auto count = static_cast<float>(files.size());
    ReportPackProgress(report, count,
                       QStringLiteral("Completed %1 files(s), from %2 to %3 bytes (%4%).  Accomplished in %5ms.  "
                                      "Please wait, testing file.")
                           .arg(files.size())
                           .arg(totalSize)
                           .arg(totalPacked)
                           .arg(QString::number(ratio * 100.0, 'f', 2))
                           .arg(MillisecondsSince(start)));
    if (report.messageBox) {
        const int32_t testStart = TickCount();
        const int32_t result = LoadDataPackage(package.TemporaryPath(), true, oldNameWidth);
        if (result != 0) {
            Fail(QStringLiteral("Could not read the new data package \"%1\" back: error %2.").arg(target).arg(result));
        }
        package.Commit();
        ReportPackProgress(report, count, QStringLiteral("Test complete in %1ms.").arg(MillisecondsSince(testStart)));
        return;
    }
    package.Commit();
}

void ExtractDataPackage(const QString& folder) {
    if (!QFileInfo(folder).isDir()) {
        Fail(QStringLiteral("Could not extract the data package: there is no folder \"%1\".").arg(folder));
    }
    for (const PackageEntry& entry : PackageEntries) {
        if (!IsExtractableEntryName(entry.name)) {
            Fail(QStringLiteral("Could not extract the data package: its entry \"%1\" is not a plain file name, so "
                                "nothing was extracted.")
                     .arg(entry.name));
        }
    }
    // The files already there by name in any case, listed once: an entry
    // replaces the file of its name exactly, else the first of its name in
    // another case, as a project's file look-up finds it.
    const QDir dir(folder);
    QHash<QString, QString> existing;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!existing.contains(name.toCaseFolded())) existing.insert(name.toCaseFolded(), name);
    }
    for (const PackageEntry& entry : PackageEntries) {
        const QString key = entry.name.toCaseFolded();
        const QString exact = dir.filePath(entry.name);
        const bool exactFile = QFileInfo(exact).isFile();
        const QString path = exactFile || !existing.contains(key) ? exact : dir.filePath(existing.value(key));
        // A link already there is replaced, never followed out of the folder.
        SaveFileAtomic(path, entry.bytes, AtomicLinks::Replace);
        if (!existing.contains(key)) existing.insert(key, entry.name);
    }
    PackageTempFolder.clear();
}

QStringList ProjectPackageFiles(const QString& folder) {
    static const QStringList plainKinds = {QStringLiteral("qmp"), QStringLiteral("qui"), QStringLiteral("qst"),
                                           QStringLiteral("qdt"), QStringLiteral("qsc")};
    static const QStringList numberedKinds = {
        QStringLiteral("qc0"), QStringLiteral("qc1"), QStringLiteral("qc2"),  QStringLiteral("qc3"),
        QStringLiteral("qc4"), QStringLiteral("qc5"), QStringLiteral("qc6"),  QStringLiteral("qc7"),
        QStringLiteral("qc8"), QStringLiteral("qc11"), QStringLiteral("qc12"), QStringLiteral("qdo"),
        QStringLiteral("qdy"), QStringLiteral("qfo"), QStringLiteral("qit"),  QStringLiteral("qso"),
        QStringLiteral("qt0"), QStringLiteral("qt1"), QStringLiteral("qt2"),  QStringLiteral("qin"),
        QStringLiteral("qce"), QStringLiteral("qat")};
    static const QStringList namedFiles = {QStringLiteral("s0.bmp"), QStringLiteral("s1.bmp"),
                                           QStringLiteral("data.ini"), QStringLiteral("settings.ini")};

    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const auto split = [](const QString& lower, QString& base, QString& kind) {
        const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
        base = dot < 0 ? lower : lower.left(dot);
        kind = dot < 0 ? QString() : lower.mid(dot + 1);
    };
    // The numbers present of each numbered kind, then the last before a gap.
    QHash<QString, QSet<int64_t>> present;
    for (const QString& name : names) {
        QString base, kind;
        split(name.toLower(), base, kind);
        if (numberedKinds.contains(kind) && RecordNumber(base) >= 0) present[kind].insert(RecordNumber(base));
    }
    QHash<QString, int64_t> last;
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        int64_t k = 0;
        while (it.value().contains(k)) ++k;
        last[it.key()] = k - 1;
    }

    QStringList files;
    QSet<QString> taken;
    for (const QString& name : names) {
        const QString lower = name.toLower();
        QString base, kind;
        split(lower, base, kind);
        const int64_t number = RecordNumber(base);
        const bool wanted = plainKinds.contains(kind) || namedFiles.contains(lower) ||
                            (numberedKinds.contains(kind) && number >= 0 && number <= last.value(kind, -1));
        if (wanted && !taken.contains(lower)) {
            taken.insert(lower);
            files.push_back(dir.filePath(name));
        }
    }
    return files;
}

int32_t PackageWriteThreads() { return writeThreads; }

void SetPackageWriteThreads(int32_t threads) { writeThreads = std::max(threads, 0); }

void SetPackageCompressor(PackageCompressor replacement) { compressor = replacement; }

}  // namespace tk
