// Packing a generated 64 MB project folder (maps, interfaces, numbered
// resource sets with the files a build leaves out among them) with
// PackProject, side by side in one run:
// - against the package writer alone on the same files ("ratio", target at
//   most 1.2: choosing the files costs next to nothing);
// - on 4 threads against 1 ("speedup", target at least 3).
// Every package written is compared byte for byte with the first.

#include "editor/project/project_packing.h"
#include "engine/io/data_package.h"
#include "engine/io/data_package_writer.h"

#include "bench/paired_timing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr int64_t ProjectBytes = 64 << 20;
constexpr int32_t ManyThreads = 4;

// Words drawn at random, as map and script records hold them.
QByteArray Records(std::mt19937& random, qsizetype size) {
    static const char* words[] = {"actor", "map", "door", "light ", "zone", "12", "345", "\r\n",
                                  "script", "tile", "x=", "y=", "\x01", "\xff\xfe", "item"};
    QByteArray out;
    out.reserve(size + 16);
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    std::uniform_int_distribution<int> noise(0, 255);
    while (out.size() < size) {
        out.append(words[pick(random)]);
        out.append(char(noise(random)));
    }
    out.resize(size);
    return out;
}

// Smooth colours with a little noise, as pictures hold them.
QByteArray Picture(std::mt19937& random, qsizetype size) {
    QByteArray out(size, '\0');
    std::uniform_int_distribution<int> noise(-3, 3);
    for (qsizetype i = 0; i < size; ++i) out[i] = char(((i / 4) % 256) + ((i / 1024) % 64) + noise(random));
    return out;
}

void WriteOrDie(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

struct Project {
    QTemporaryDir dir;
    QString folder;
    QString reference;  // where the writer alone puts its package
    int64_t packedBytes = 0;
};

Project& TheProject() {
    static Project project = [] {
        Project p;
        p.folder = p.dir.filePath("Dungeon");
        p.reference = p.dir.filePath("reference.qrc");
        QDir().mkpath(p.folder);
        const QDir dir(p.folder);
        std::mt19937 random(7);
        // Sizes from 2 KB to 2 MB, about as a project's files run.
        std::uniform_real_distribution<double> exponent(11.0, 21.0);
        static const char* kinds[] = {".qmp", ".qui", ".qc0", ".qc2", ".qt0", ".qdy", ".qso", ".qit"};
        int64_t written = 0;
        for (int index = 0; written < ProjectBytes; ++index) {
            const auto size = qsizetype(std::min<double>(std::exp2(exponent(random)), double(ProjectBytes - written)));
            const QString kind = kinds[index % std::size(kinds)];
            const bool picture = kind[2] == 'c' || kind[2] == 't' || kind[2] == 's';
            const QString name = QString::number(index / int(std::size(kinds))) + kind;
            WriteOrDie(dir.filePath(name), picture ? Picture(random, size) : Records(random, size));
            written += size;
        }
        // What a build leaves out: backups, a gap's far side, test copies.
        WriteOrDie(dir.filePath("0.qmp.BAK"), Records(random, 1 << 16));
        WriteOrDie(dir.filePath("900.qit"), Records(random, 1 << 16));
        WriteOrDie(dir.filePath("test~0.qmp"), Records(random, 1 << 16));
        WriteOrDie(dir.filePath("notes.txt"), Records(random, 1 << 12));
        tk::PackRequest request{p.folder};
        for (const QString& path : tk::PackProjectFiles(request)) p.packedBytes += QFileInfo(path).size();
        return p;
    }();
    return project;
}

QByteArray ReadOrDie(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}

void Pack(int32_t threads) {
    tk::SetPackageWriteThreads(threads);
    tk::PackRequest request{TheProject().folder};
    tk::PackProject({}, request);
}

void WriterAlone(const QStringList& files) {
    tk::SetPackageWriteThreads(ManyThreads);
    tk::WriteDataPackage(TheProject().reference, files);
}

// Both packages hold the same bytes, else the benchmark fails.
bool SameBytes(benchmark::State& state, const QString& a, const QString& b) {
    if (ReadOrDie(a) == ReadOrDie(b)) return true;
    state.SkipWithError("the packages differ");
    return false;
}

void BM_PackProjectAgainstWriter(benchmark::State& state) {
    Project& project = TheProject();
    tk::PackRequest request{project.folder};
    const QStringList files = tk::PackProjectFiles(request);
    bench::PairedTiming timing;
    for (auto _ : state) timing.Iterate(state, [] { Pack(ManyThreads); }, [&] { WriterAlone(files); });
    tk::SetPackageWriteThreads(0);
    if (!SameBytes(state, tk::PackageFilePath(project.folder), project.reference)) return;
    timing.Report(state);
    state.counters["target"] = 1.2;
    state.counters["files"] = double(files.size());
    state.SetBytesProcessed(state.iterations() * project.packedBytes);
}

void BM_PackProjectThreads(benchmark::State& state) {
    Project& project = TheProject();
    const QString one = project.dir.filePath("one-thread.qrc");
    bench::PairedTiming timing;
    for (auto _ : state) {
        timing.Iterate(state, [] { Pack(ManyThreads); },
                       [&] {
                           Pack(1);
                           QFile::remove(one);
                           QFile::rename(tk::PackageFilePath(project.folder), one);
                       });
    }
    tk::SetPackageWriteThreads(0);
    // The last pack of the folder is on 4 threads again.
    Pack(ManyThreads);
    tk::SetPackageWriteThreads(0);
    if (!SameBytes(state, tk::PackageFilePath(project.folder), one)) return;
    if (timing.Ours() > 0) state.counters["speedup"] = timing.Reference() / timing.Ours();
    state.counters["target"] = 3.0;
    state.SetBytesProcessed(state.iterations() * project.packedBytes);
}

BENCHMARK(BM_PackProjectAgainstWriter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PackProjectThreads)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
