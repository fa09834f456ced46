// Writing then reading 10^6 Longs through the stream (in a run of writes and
// a run of reads, in bulk and a Long at a time, and one call each), against
// copying the same 4 MB in and out with memcpy. Both start from a freshly
// allocated 4 MB buffer, as a writer starts from its first allocation; the
// growth case (a stream that starts empty) is measured on its own. Each
// run first checks that the stream stores the Longs as memcpy does and reads
// them back, and that every timed pass read the sum it wrote.

#include "engine/io/byte_stream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

constexpr int32_t Count = 1000000;
constexpr size_t Size = Count * sizeof(int32_t);

std::vector<int32_t> Source() {
    std::vector<int32_t> values(Count);
    std::iota(values.begin(), values.end(), -Count / 2);
    return values;
}

// The Longs as one run of writes and one run of reads, moved in bulk, as a
// record's Long lists are written and read; then summed, as memcpy's are.
int64_t ThroughStream(const std::vector<int32_t>& values, tk::Bytes buffer, std::vector<int32_t>& back) {
    tk::ByteStream s(std::move(buffer));
    {
        tk::ByteStream::WriteRun run(s, int64_t(values.size()) * 4);
        run.Longs(values.data(), int64_t(values.size()));
    }
    s.cursor = 0;
    {
        tk::ByteStream::ReadRun run(s, int64_t(Count) * 4);
        run.Longs(back.data(), Count);
    }
    int64_t sum = 0;
    for (int32_t v : back) sum += v;
    return sum;
}

// The same runs a Long at a time, as a record's fixed fields are written and read.
int64_t ThroughStreamEach(const std::vector<int32_t>& values, tk::Bytes buffer) {
    tk::ByteStream s(std::move(buffer));
    {
        tk::ByteStream::WriteRun run(s, int64_t(values.size()) * 4);
        for (int32_t v : values) run.Long(v);
    }
    s.cursor = 0;
    int64_t sum = 0;
    tk::ByteStream::ReadRun run(s, int64_t(Count) * 4);
    for (int32_t i = 0; i < Count; ++i) sum += run.Long();
    return sum;
}

// The same Longs one call of the stream each.
int64_t ThroughStreamCalls(const std::vector<int32_t>& values, tk::Bytes buffer) {
    tk::ByteStream s(std::move(buffer));
    for (int32_t v : values) s.WriteLong(v);
    s.cursor = 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < Count; ++i) sum += s.ReadLong();
    return sum;
}

int64_t SumOf(const std::vector<int32_t>& values) { return std::accumulate(values.begin(), values.end(), int64_t(0)); }

// The stream's bytes are the values' own, and read back as the values, by
// single calls and by runs alike.
bool CheckStream(benchmark::State& state, const std::vector<int32_t>& values) {
    tk::ByteStream s;
    for (int32_t v : values) s.WriteLong(v);
    s.Trim();
    bool same = s.buffer.size() == Size && std::memcmp(s.buffer.data(), values.data(), Size) == 0;
    s.cursor = 0;
    for (size_t i = 0; same && i < values.size(); ++i) same = s.ReadLong() == values[i];
    tk::ByteStream r;
    {
        tk::ByteStream::WriteRun run(r, int64_t(Size));
        for (int32_t v : values) run.Long(v);
    }
    same = same && r.cursor == int64_t(Size) && std::memcmp(r.buffer.data(), values.data(), Size) == 0;
    r.cursor = 0;
    {
        tk::ByteStream::ReadRun run(r, int64_t(Size));
        for (size_t i = 0; same && i < values.size(); ++i) same = run.Long() == values[i];
    }
    tk::ByteStream bulk;
    {
        tk::ByteStream::WriteRun run(bulk, int64_t(Size));
        run.Longs(values.data(), Count);
    }
    same = same && bulk.cursor == int64_t(Size) && bulk.buffer == r.buffer;
    std::vector<int32_t> back(Count);
    bulk.cursor = 0;
    {
        tk::ByteStream::ReadRun run(bulk, int64_t(Size));
        run.Longs(back.data(), Count);
    }
    same = same && bulk.cursor == int64_t(Size) && back == values;
    if (!same) state.SkipWithError("the stream's Longs differ from the values written");
    return same;
}

bool CheckSums(benchmark::State& state, bool allSame) {
    if (!allSame) state.SkipWithError("a timed pass read another sum than it wrote");
    return allSame;
}

int64_t ThroughMemcpy(const std::vector<int32_t>& values, std::vector<int32_t>& back) {
    tk::Bytes buffer(Size);
    std::memcpy(buffer.data(), values.data(), Size);
    std::memcpy(back.data(), buffer.data(), Size);
    int64_t sum = 0;
    for (int32_t v : back) sum += v;
    return sum;
}

void BM_StreamLongs(benchmark::State& state) {
    const auto values = Source();
    if (!CheckStream(state, values)) return;
    const int64_t sum = SumOf(values);
    bool allSame = true;
    std::vector<int32_t> back(Count);
    for (auto _ : state) allSame &= ThroughStream(values, tk::Bytes(Size), back) == sum;
    if (!CheckSums(state, allSame)) return;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Size));
}
BENCHMARK(BM_StreamLongs)->Unit(benchmark::kMillisecond);

void BM_StreamLongsFromEmpty(benchmark::State& state) {
    const auto values = Source();
    if (!CheckStream(state, values)) return;
    const int64_t sum = SumOf(values);
    bool allSame = true;
    std::vector<int32_t> back(Count);
    for (auto _ : state) allSame &= ThroughStream(values, tk::Bytes(), back) == sum;
    if (!CheckSums(state, allSame)) return;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Size));
}
BENCHMARK(BM_StreamLongsFromEmpty)->Unit(benchmark::kMillisecond);

void BM_StreamLongsOneCallEach(benchmark::State& state) {
    const auto values = Source();
    if (!CheckStream(state, values)) return;
    const int64_t sum = SumOf(values);
    bool allSame = true;
    for (auto _ : state) allSame &= ThroughStreamCalls(values, tk::Bytes(Size)) == sum;
    if (!CheckSums(state, allSame)) return;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Size));
}
BENCHMARK(BM_StreamLongsOneCallEach)->Unit(benchmark::kMillisecond);

void BM_MemcpyLongs(benchmark::State& state) {
    const auto values = Source();
    std::vector<int32_t> back(Count);
    const int64_t sum = SumOf(values);
    bool allSame = true;
    for (auto _ : state) allSame &= ThroughMemcpy(values, back) == sum;
    if (!CheckSums(state, allSame)) return;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Size));
}
BENCHMARK(BM_MemcpyLongs)->Unit(benchmark::kMillisecond);

// The least a stream that checks every read and write can cost: the same
// loops with the buffer, the cursor and the bound in registers, a call to grow
// on the path not taken. No stream whose state lives in memory beats it.
__attribute__((noinline)) void Grow(tk::Bytes& buffer) { buffer.resize(buffer.size() * 2 + 256); }

int64_t ThroughRegisters(const std::vector<int32_t>& values, tk::Bytes buffer) {
    uint8_t* data = buffer.data();
    int64_t size = static_cast<int64_t>(buffer.size()), at = 0;
    for (int32_t v : values) {
        if (at + 4 > size) {
            Grow(buffer);
            data = buffer.data();
            size = static_cast<int64_t>(buffer.size());
        }
        std::memcpy(data + at, &v, 4);
        at += 4;
    }
    int64_t sum = 0;
    for (int64_t read = 0; read < at;) {
        if (read + 4 > size) std::abort();
        int32_t v;
        std::memcpy(&v, data + read, 4);
        read += 4;
        sum += v;
    }
    return sum;
}

// Ours against memcpy in one loop, so that the ratio compares runs under the
// same conditions.
template <typename Ours>
void StreamRatio(benchmark::State& state, Ours ours) {
    using Clock = std::chrono::steady_clock;
    const auto values = Source();
    if (!CheckStream(state, values)) return;
    const int64_t sum = SumOf(values);
    bool allSame = true;
    std::vector<int32_t> back(Count);
    Clock::duration stream{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        allSame &= ours(values, back) == sum;
        const auto t1 = Clock::now();
        allSame &= ThroughMemcpy(values, back) == sum;
        const auto t2 = Clock::now();
        stream += t1 - t0;
        copy += t2 - t1;
    }
    if (!CheckSums(state, allSame)) return;
    state.counters["ratio"] = double(stream.count()) / double(copy.count());
}

void BM_StreamToMemcpyRatio(benchmark::State& state) {
    StreamRatio(state, [](const std::vector<int32_t>& values, std::vector<int32_t>& back) {
        return ThroughStream(values, tk::Bytes(Size), back);
    });
}
BENCHMARK(BM_StreamToMemcpyRatio)->Unit(benchmark::kMillisecond);

// A Long at a time: the bound is compared at each, which keeps the loops
// from being vectorised.
void BM_StreamEachToMemcpyRatio(benchmark::State& state) {
    StreamRatio(state, [](const std::vector<int32_t>& values, std::vector<int32_t>&) {
        return ThroughStreamEach(values, tk::Bytes(Size));
    });
}
BENCHMARK(BM_StreamEachToMemcpyRatio)->Unit(benchmark::kMillisecond);

void BM_RegisterLoopToMemcpyRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto values = Source();
    const int64_t sum = SumOf(values);
    bool allSame = true;
    std::vector<int32_t> back(Count);
    Clock::duration loops{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        allSame &= ThroughRegisters(values, tk::Bytes(Size)) == sum;
        const auto t1 = Clock::now();
        allSame &= ThroughMemcpy(values, back) == sum;
        const auto t2 = Clock::now();
        loops += t1 - t0;
        copy += t2 - t1;
    }
    if (!CheckSums(state, allSame)) return;
    state.counters["ratio"] = double(loops.count()) / double(copy.count());
}
BENCHMARK(BM_RegisterLoopToMemcpyRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
