// Packing a 64 MB project folder (maps, interfaces, sprite and tile sets,
// sounds: text-like records and picture-like bytes of many sizes) into a data
// package, on one thread and on 2, 4 and 8 (as many as the machine has). The
// bytes are the same on every thread count; on N threads the pack should run
// at least 0.7 x N times as fast as on one ("speedup" against "target").
// The package written is read back and every entry checked against its file.

#include "engine/io/data_package.h"
#include "engine/io/data_package_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr size_t ProjectBytes = 64u << 20;

// Words drawn at random, as map and script records hold them.
tk::Bytes Records(std::mt19937& random, size_t size) {
    static const char* words[] = {"actor", "map", "door", "light ", "zone", "12", "345", "\r\n",
                                  "script", "tile", "x=", "y=", "\x01\x00", "\xff\xfe", "item"};
    tk::Bytes out;
    out.reserve(size + 16);
    std::uniform_int_distribution<int> pick(0, std::size(words) - 1);
    std::uniform_int_distribution<int> noise(0, 255);
    while (out.size() < size) {
        const std::string w = words[pick(random)];
        out.insert(out.end(), w.begin(), w.end());
        out.push_back(static_cast<uint8_t>(noise(random)));
    }
    out.resize(size);
    return out;
}

// Smooth colours with a little noise, as pictures hold them.
tk::Bytes Picture(std::mt19937& random, size_t size) {
    tk::Bytes out(size);
    std::uniform_int_distribution<int> noise(-3, 3);
    for (size_t i = 0; i < size; ++i) {
        out[i] = static_cast<uint8_t>(((i / 4) % 256) + ((i / 1024) % 64) + noise(random));
    }
    return out;
}

struct Project {
    QTemporaryDir dir;
    QString folder;
    QStringList files;
    int64_t bytes = 0;
};

Project& TheProject() {
    static Project project = [] {
        Project p;
        p.folder = p.dir.filePath("project");
        QDir().mkpath(p.folder);
        std::mt19937 random(3);
        // Sizes from 2 KB to 2 MB, about as a project's files run.
        std::uniform_real_distribution<double> exponent(11.0, 21.0);
        static const char* kinds[] = {"qmp", "qui", "qc0", "qc2", "qt0", "qdy", "qso", "qit"};
        int index = 0;
        while (p.bytes < int64_t(ProjectBytes)) {
            const auto size = std::min<size_t>(size_t(std::exp2(exponent(random))), ProjectBytes - size_t(p.bytes));
            const char* kind = kinds[index % std::size(kinds)];
            const bool picture = kind[1] == 'c' || kind[1] == 't' || kind[1] == 's';
            const tk::Bytes bytes = picture ? Picture(random, size) : Records(random, size);
            const QString path = QDir(p.folder).filePath(QString("%1.%2").arg(index / int(std::size(kinds))).arg(kind));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) std::abort();
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
            p.files << path;
            p.bytes += int64_t(size);
            ++index;
        }
        return p;
    }();
    return project;
}

double oneThreadSeconds = 0;

// Empty when the package holds every file of the project under its name with
// its bytes; else what differs.
std::string WrongEntry(const Project& project, const QString& package) {
    if (tk::LoadDataPackage(package) != 0) return "the package does not load";
    if (tk::PackageEntries.size() != size_t(project.files.size())) return "the entry count";
    std::map<QString, const tk::PackageEntry*> byName;
    for (const tk::PackageEntry& entry : tk::PackageEntries) byName[entry.name.toLower()] = &entry;
    for (const QString& path : project.files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return "a project file cannot be read";
        const QByteArray bytes = file.readAll();
        const auto found = byName.find(QFileInfo(path).fileName().toLower());
        if (found == byName.end()) return "no entry for " + path.toStdString();
        const tk::Bytes& stored = found->second->bytes;
        if (stored.size() != size_t(bytes.size()) || !std::equal(stored.begin(), stored.end(), bytes.begin(),
                                                                 [](uint8_t a, char b) { return a == uint8_t(b); }))
            return "the bytes of " + path.toStdString();
    }
    tk::PackageEntries.clear();
    return {};
}

void BM_PackProject(benchmark::State& state) {
    Project& project = TheProject();
    const auto threads = static_cast<int32_t>(state.range(0));
    tk::SetPackageWriteThreads(threads);
    const QString target = project.dir.filePath("DATA.qRC");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tk::WriteDataPackage(target, project.files);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (const std::string wrong = WrongEntry(project, target); !wrong.empty()) {
        state.SkipWithError(("the package is wrong: " + wrong).c_str());
        tk::SetPackageWriteThreads(0);
        return;
    }
    seconds /= double(state.iterations());
    if (threads == 1) oneThreadSeconds = seconds;
    state.SetBytesProcessed(state.iterations() * project.bytes);
    state.counters["files"] = double(project.files.size());
    if (threads > 1 && oneThreadSeconds > 0) {
        state.counters["speedup"] = oneThreadSeconds / seconds;
        state.counters["ratio"] = seconds / oneThreadSeconds;
        state.counters["target"] = 0.7 * threads;
    }
    tk::SetPackageWriteThreads(0);
}

void ThreadCounts(benchmark::internal::Benchmark* b) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    for (const int threads : {1, 2, 4, 8}) {
        if (threads <= cores) b->Arg(threads);
    }
}

BENCHMARK(BM_PackProject)->Apply(ThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
