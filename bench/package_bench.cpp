// Loading a 64 MB package of 2,000 entries against inflating the same
// entries with zlib's uncompress alone on one core, timed side by side
// ("ratio": the load / uncompress alone). On one thread the load should cost
// at most 0.5 times as much; on the threads the loader chooses (up to 8), at
// most 0.2 times. Every loaded entry is checked against its name and bytes.

#include "bench/paired_timing.h"

#include "engine/io/data_package.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <random>
#include <string>

namespace {

constexpr int EntryCount = 2000;
constexpr int DistinctEntries = 50;
constexpr size_t PackageBytes = 64u << 20;

struct StoredEntry {
    std::string name;
    int32_t size = 0;
    tk::Bytes stream;
    size_t distinct = 0;  // which of the distinct contents it holds
};

struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::vector<StoredEntry> entries;
    std::vector<tk::Bytes> contents;  // the distinct contents, as written
    size_t fileSize = 0;
};

// Text-like contents: words drawn at random, so entries compress about as
// game data does rather than to nothing.
tk::Bytes MakeContents(std::mt19937& random, size_t size) {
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

tk::Bytes Deflate(const tk::Bytes& data) {
    uLongf size = compressBound(data.size());
    tk::Bytes out(size);
    compress2(out.data(), &size, data.data(), data.size(), 9);
    out.resize(size);
    return out;
}

void PutLong(tk::Bytes& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    out.insert(out.end(), {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
}

Fixture& TheFixture() {
    static Fixture fixture = [] {
        Fixture f;
        std::mt19937 random(7);
        const size_t perEntry = PackageBytes / EntryCount;
        const tk::Bytes sample = MakeContents(random, 256 * 1024);
        const double ratio = double(sample.size()) / double(Deflate(sample).size());
        std::vector<StoredEntry> distinct;
        for (int i = 0; i < DistinctEntries; ++i) {
            const tk::Bytes contents = MakeContents(random, size_t(double(perEntry) * ratio));
            distinct.push_back({"", static_cast<int32_t>(contents.size()), Deflate(contents), size_t(i)});
            f.contents.push_back(contents);
        }
        tk::Bytes file;
        PutLong(file, 100001);
        file.insert(file.end(), {1, 0, 0});
        PutLong(file, EntryCount - 1);
        for (int i = 0; i < EntryCount; ++i) {
            StoredEntry e = distinct[size_t(i % DistinctEntries)];
            e.name = std::to_string(i) + ".qt0";
            PutLong(file, static_cast<int32_t>(e.name.size()));
            file.insert(file.end(), e.name.begin(), e.name.end());
            PutLong(file, e.size);
            PutLong(file, static_cast<int32_t>(e.stream.size()));
            file.insert(file.end(), e.stream.begin(), e.stream.end());
            f.entries.push_back(std::move(e));
        }
        f.path = f.dir.filePath("DATA.qRC");
        QFile out(f.path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
        }
        f.fileSize = file.size();
        return f;
    }();
    return fixture;
}

// Empty when the loaded entries are the package's, in order; else which is not.
std::string WrongEntry(const Fixture& f) {
    if (tk::PackageEntries.size() != f.entries.size()) return "the entry count";
    for (size_t i = 0; i < f.entries.size(); ++i) {
        const tk::PackageEntry& entry = tk::PackageEntries[i];
        if (entry.name.toStdString() != f.entries[i].name || entry.bytes != f.contents[f.entries[i].distinct])
            return "entry " + std::to_string(i);
    }
    return {};
}

// Every entry inflated with zlib alone, into fresh buffers as a load makes.
bool InflateAlone(const Fixture& f, std::vector<tk::Bytes>& outputs) {
    std::vector<tk::Bytes>().swap(outputs);
    outputs.reserve(f.entries.size());
    bool complete = true;
    for (const StoredEntry& e : f.entries) {
        tk::Bytes out(static_cast<size_t>(e.size));
        uLongf produced = out.size();
        complete &= uncompress(out.data(), &produced, e.stream.data(), e.stream.size()) == Z_OK &&
                    produced == out.size();
        outputs.push_back(std::move(out));
    }
    return complete;
}

// range(0): the loader's thread count (1, or 8 for the eight-core figure), 0
// for its own choice.
void BM_LoadDataPackage(benchmark::State& state) {
    Fixture& f = TheFixture();
    tk::SetPackageLoadThreads(static_cast<int32_t>(state.range(0)));
    bench::PairedTiming timing;
    std::vector<tk::Bytes> outputs;
    int32_t status = 0;
    bool inflated = true;
    for (auto _ : state) {
        timing.Iterate(
            state, [&] { status = tk::LoadDataPackage(f.path); }, [&] { inflated = InflateAlone(f, outputs); });
        if (status != 0 || !inflated) {
            state.SkipWithError("the package did not load, or zlib did not inflate it");
            break;
        }
        benchmark::DoNotOptimize(tk::PackageEntries.data());
    }
    if (const std::string wrong = WrongEntry(f); !wrong.empty())
        state.SkipWithError(("the loaded package differs: " + wrong).c_str());
    tk::SetPackageLoadThreads(0);
    state.counters["package_MB"] = double(f.fileSize) / double(1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.fileSize));
    timing.Report(state);
}

void BM_InflateEntriesLibdeflate(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::vector<tk::Bytes> outputs;
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    size_t total = 0;
    for (auto _ : state) {
        std::vector<tk::Bytes>().swap(outputs);
        outputs.reserve(f.entries.size());
        total = 0;
        for (const StoredEntry& e : f.entries) {
            tk::Bytes out(static_cast<size_t>(e.size));
            libdeflate_zlib_decompress(d, e.stream.data(), e.stream.size(), out.data(), out.size(), nullptr);
            total += out.size();
            outputs.push_back(std::move(out));
        }
        benchmark::DoNotOptimize(outputs.data());
    }
    libdeflate_free_decompressor(d);
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i] != f.contents[f.entries[i].distinct]) {
            state.SkipWithError("libdeflate inflated an entry wrongly");
            break;
        }
    }
    state.counters["inflated_MB"] = double(total) / double(1 << 20);
}

}  // namespace

BENCHMARK(BM_InflateEntriesLibdeflate)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LoadDataPackage)->Arg(1)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

BENCHMARK_MAIN();
