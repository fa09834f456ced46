// The per-frame exports allocate nothing once warm; AIFindPath allocates only
// the path it returns.

#include "test_grid.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Off except during a measured call, so allocations by GoogleTest and the test's setup are not
// counted. Both variables are atomic because the replaced operators serve the whole program and
// may run on several threads.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

// The replacements pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The library's image decoder allocates with the nothrow form and frees with
// the plain delete: every form must come from the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Counted like the throwing form, but failure is reported by returning null, as the nothrow
    // form requires.
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using calvix::CollisionShape;

// Clears the count before switching counting on and reads it after switching it off, so the result
// covers the call alone.
template <typename Call>
int AllocationsOf(Call call) {
    allocations = 0;
    counting = true;
    call();
    counting = false;
    return allocations;
}

TEST(Allocation, PerFrameCallsAllocateNothing) {
    calvix::MathInit(32, 256);
    TestGrid collision(64, 64, 4), path(64, 64, 4);
    collision.at(10, 10) = 32;
    calvix::MapHead map;
    map.UpperX = 63;
    map.UpperY = 63;
    map.UpperZ = 3;
    map.CollisionGrid = collision.view();
    const CollisionShape box{-16, -16, 16, 16, 0, 64, {}, 0, 1};
    // The outline repeats its first point at the end, so the square takes five points. The box
    // above has extents and no outline, and using both shapes runs both kinds through the calls.
    const CollisionShape prism{0, 0, 0, 0, 0, 0, {{-9, -9}, {9, -9}, {9, 9}, {-9, 9}, {-9, -9}}, 64, 1};
    const calvix::CollisionBox mover{4, 4, 28, 28, 0, 64};
    // The same lambda is used for warming up and for measuring, so the measured run needs no
    // larger work arrays than the first one left behind.
    auto frame = [&] {
        calvix::IntersectArrayCollision(map, box, 0.5f, 0, 300, 300, 1, 1, 1);
        calvix::IntersectArrayCollision(map, prism, 0.5f, 0, 300, 300, 1, 1, 1);
        calvix::IntersectCollisionCollision(prism, 100, 100, 0, 0.2f, 1, 1, 1, box, 110, 100, 0, 0.4f, 1, 1, 1);
        calvix::IntersectCollisionCollision(prism, 100, 100, 0, 0.2f, 1, 1, 1, prism, 110, 100, 0, 0.4f, 1, 1, 1);
        calvix::IntersectCollisionLine(prism, 0.3f, 100, 100, 0, 1, 1, 1, {80, 100, 120, 100}, 10);
        calvix::PaintArrayCollision(path.view(), box, 0.5f, 200, 200, 0, 1, 1, 1, 1);
        calvix::PaintArrayCollision(path.view(), prism, 0.5f, 200, 200, 0, 1, 1, 1, 1);
        calvix::AIFindNext(path.view(), 16, 16, 0, 1000, 1500, 0, mover, 0);
        calvix::ColorLerp(0x11223344, 0x55667788, 0.5f);
    };
    frame();  // warm: the work arrays and the polygon scratch take their size
    EXPECT_EQ(AllocationsOf(frame), 0);
    // Runs after the warm-up too, so the one allocation expected is the returned path itself.
    EXPECT_EQ(AllocationsOf([&] { calvix::AIFindPath(path.view(), 16, 16, 0, 1000, 1500, 0, mover, 0, false); }),
              1);
}

}  // namespace
