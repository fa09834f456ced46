#include "engine/session/picture_decoding.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace tk {

namespace {

// Threads beyond these decode too few pictures each to pay for starting.
constexpr size_t MaxThreads = 16;
constexpr size_t PicturesPerThread = 2;

size_t ThreadsFor(size_t pictures) {
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<size_t>(pictures / PicturesPerThread, 1, std::min(cores, MaxThreads));
}

}  // namespace

uint64_t DecodedBytes(std::span<const uint8_t> bytes) {
    uint64_t pixels = 0;
    return gfx::PicturePixels(bytes, pixels) ? pixels * 4 : 0;
}

void PicturesAhead::Decode(const std::vector<std::span<const uint8_t>>& pictures, uint32_t colorKey) {
    ready_.clear();
    const size_t count = pictures.size();
    std::vector<gfx::DecodedPicture> decoded(count);
    // A picture whose decoding threw is left out; its texture's maker decodes
    // it again and meets the failure where one thread would.
    std::vector<char> done(count, 0);
    std::atomic<size_t> next{0};
    // Each thread touches only the bytes and the slots of the pictures it takes.
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                decoded[i] = gfx::DecodePicture(pictures[i], colorKey);
                done[i] = 1;
            } catch (const std::exception&) {
            }
        }
    };
    std::vector<std::thread> helpers;
    const size_t threads = ThreadsFor(count);
    helpers.reserve(threads - 1);
    try {
        while (helpers.size() + 1 < threads) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // The threads that started share the work.
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    for (size_t i = 0; i < count; ++i)
        if (done[i]) ready_[pictures[i].data()] = Ready{pictures[i].size(), std::move(decoded[i])};
}

std::optional<gfx::DecodedPicture> PicturesAhead::Take(std::span<const uint8_t> bytes) {
    const auto found = ready_.find(bytes.data());
    if (found == ready_.end() || found->second.size != bytes.size()) return std::nullopt;
    std::optional<gfx::DecodedPicture> picture(std::move(found->second.picture));
    ready_.erase(found);
    return picture;
}

}  // namespace tk
