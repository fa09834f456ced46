// Writing then reading 10^6 Longs one by one through the stream, against
// copying the same 4 MB in and out with memcpy. Both start from a freshly
// allocated 4 MB buffer, as a writer starts from its first allocation; the
// growth case (a stream that starts empty) is measured on its own.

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

int64_t ThroughStream(const std::vector<int32_t>& values, tk::Bytes buffer) {
    tk::ByteStream s(std::move(buffer));
    for (int32_t v : values) s.WriteLong(v);
    s.cursor = 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < Count; ++i) sum += s.ReadLong();
    return sum;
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
    for (auto _ : state) benchmark::DoNotOptimize(ThroughStream(values, tk::Bytes(Size)));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Size));
}
BENCHMARK(BM_StreamLongs)->Unit(benchmark::kMillisecond);

void BM_StreamLongsFromEmpty(benchmark::State& state) {
    const auto values = Source();
    for (auto _ : state) benchmark::DoNotOptimize(ThroughStream(values, tk::Bytes()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Size));
}
BENCHMARK(BM_StreamLongsFromEmpty)->Unit(benchmark::kMillisecond);

void BM_MemcpyLongs(benchmark::State& state) {
    const auto values = Source();
    std::vector<int32_t> back(Count);
    for (auto _ : state) benchmark::DoNotOptimize(ThroughMemcpy(values, back));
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

// Both in one loop, so that the ratio compares runs under the same conditions.
void BM_StreamToMemcpyRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto values = Source();
    std::vector<int32_t> back(Count);
    Clock::duration stream{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ThroughStream(values, tk::Bytes(Size)));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ThroughMemcpy(values, back));
        const auto t2 = Clock::now();
        stream += t1 - t0;
        copy += t2 - t1;
    }
    state.counters["ratio"] = double(stream.count()) / double(copy.count());
}
BENCHMARK(BM_StreamToMemcpyRatio)->Unit(benchmark::kMillisecond);

void BM_RegisterLoopToMemcpyRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto values = Source();
    std::vector<int32_t> back(Count);
    Clock::duration loops{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ThroughRegisters(values, tk::Bytes(Size)));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ThroughMemcpy(values, back));
        const auto t2 = Clock::now();
        loops += t1 - t0;
        copy += t2 - t1;
    }
    state.counters["ratio"] = double(loops.count()) / double(copy.count());
}
BENCHMARK(BM_RegisterLoopToMemcpyRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
