// The library's search against a literal, slow rendering of the same A*: open
// entries numbered as they are made and an improved entry found by scanning
// the heap. Both must give the same bytes on every grid.

#include "test_grid.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using calvix::CollisionBox;
using Path = std::vector<uint8_t>;

// Find works out the mover's extent in cells first, since Passable reads it for every cell, and
// then searches one layer only: the mover's height never changes. The work arrays are members but
// are filled anew by each search, so one object can answer several calls on its grid.
class LiteralSearch {
public:
    LiteralSearch(TestGrid& grid, int32_t cellSize) : g_(grid), c_(cellSize) {}

    // The path, or nothing; for the next-step mode the nearest flag is on.
    Path Find(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, const CollisionBox& box, bool flying,
              bool nextStep, bool nearest) {
        const int W = g_.columns, H = g_.rows, d = 2 * c_;
        flying_ = flying;
        // Offsets, in cells, from the mover's cell to the first and last cells its box covers. The
        // far edges lose one cell before rounding up, so a box inside its cell gives 0 for both:
        // with c_ = 32, x0 = 16 and a box from 4 to 28, floor(0.125) and ceil(-0.125) are both 0.
        bx1 = Floor(double(box.x1 - x0 + x0 % c_) / c_);
        by1 = Floor(double(box.y1 - y0 + y0 % c_) / c_);
        bx2 = Ceil(double(box.x2 - c_ - x0 + x0 % c_) / c_);
        by2 = Ceil(double(box.y2 - c_ - y0 + y0 % c_) / c_);
        bz1 = Floor(double(box.z1 - z0 + z0 % d) / d);
        bz2 = Ceil(double(box.z2 - d - z0 + z0 % d) / d);
        const int sx = x0 / c_, sy = y0 / c_, gx = x1 / c_, gy = y1 / c_;
        sz_ = z0 / d;
        if (sx == gx && sy == gy) return {};
        if (sx < -bx1 || sy < -by1 || sx >= W - bx2 || sy >= H - by2) return {};
        // A whole path needs room for the box at the goal; a next step only needs the goal's cell
        // to be on the grid.
        if (!nextStep && (gx < -bx1 || gy < -by1 || gx >= W - bx2 || gy >= H - by2)) return {};
        if (nextStep && (gx < 0 || gy < 0 || gx >= W || gy >= H)) return {};
        // A box reaching below layer 0 is shifted up with its height kept: at layer 0, bz1 = -1
        // and bz2 = 0 become 0 and 1. bz2 goes first because it needs the old bz1.
        if (sz_ + bz1 < 0) {
            bz2 = bz2 - (bz1 + sz_);
            bz1 = -sz_;
        }
        if (!nextStep && !nearest && !Passable(gx, gy, sz_, Free)) return {};
        if (!Passable(sx, sy, sz_, Free)) return {};

        const size_t cells = size_t(W) * H;
        state.assign(cells, 0);
        G.assign(cells, 0);
        px.assign(cells, 0);
        py.assign(cells, 0);
        ex.assign(cells + 2, 0);
        ey.assign(cells + 2, 0);
        eh.assign(cells + 2, 0);
        ef.assign(cells + 2, 0);
        heap.assign(cells + 2, 0);
        G[At(sx, sy)] = 0;
        heap[1] = 1;
        ex[1] = sx;
        ey[1] = sy;
        open = 1;
        // The first neighbour takes entry 1 again, which is free by then: the start has left the
        // heap before anything is added. Each cell gets at most one entry, so cells + 2 places are
        // enough.
        int counter = 0;
        long best = long(gx - sx) * (gx - sx) + long(gy - sy) * (gy - sy);
        int bestX = -1, bestY = -1, nearX = -1, nearY = -1;
        int tx = -1, ty = -1;
        for (;;) {
            const int e = heap[1];
            const int cx = ex[e], cy = ey[e];
            state[At(cx, cy)] = 2;
            heap[1] = heap[open];
            --open;
            SiftDown(1);
            // Row by row from the north-west. The order counts, as a later entry rises past
            // earlier ones of equal estimate.
            for (int ny = cy - 1; ny <= cy + 1; ++ny)
                for (int nx = cx - 1; nx <= cx + 1; ++nx) {
                    // Value reads 0 outside the grid, so Passable alone would let the box hang
                    // over the edge. With bx1 = -1, column 0 is left out.
                    if (nx < std::abs(bx1) || ny < std::abs(by1) || nx >= W - std::abs(bx2) ||
                        ny >= H - std::abs(by2))
                        continue;
                    if (state[At(nx, ny)] == 2 || !Passable(nx, ny, sz_, Free)) continue;
                    const bool diagonal = nx != cx && ny != cy;
                    if (diagonal && !(Passable(nx, cy, sz_, Free) && Passable(cx, ny, sz_, Free))) continue;
                    const int cost = diagonal ? 14 : 10;
                    const int n = At(nx, ny);
                    if (state[n] == 1) {
                        if (G[At(cx, cy)] + cost < G[n]) {
                            px[n] = cx;
                            py[n] = cy;
                            G[n] = G[At(cx, cy)] + cost;
                            // The scan ends because a cell in state 1 has exactly one entry in the
                            // heap.
                            int position = 1;
                            while (!(ex[heap[position]] == nx && ey[heap[position]] == ny)) ++position;
                            const int entry = heap[position];
                            ef[entry] = eh[entry] + G[n];
                            // Strictly less: an improved entry stops below an equal one, whereas a
                            // new entry passes it.
                            while (position > 1 && ef[heap[position]] < ef[heap[position / 2]]) {
                                std::swap(heap[position], heap[position / 2]);
                                position /= 2;
                            }
                        }
                    } else {
                        const int entry = ++counter;
                        ++open;
                        heap[open] = entry;
                        ex[entry] = nx;
                        ey[entry] = ny;
                        G[n] = G[At(cx, cy)] + cost;
                        // This can exceed the true cost: a goal one diagonal step away is
                        // estimated at 20 but reached for 14. The path is therefore not always the
                        // cheapest, and the order among equal estimates can change it.
                        eh[entry] = 10 * (std::abs(nx - gx) + std::abs(ny - gy));
                        ef[entry] = G[n] + eh[entry];
                        px[n] = cx;
                        py[n] = cy;
                        int position = open;
                        while (position > 1 && ef[heap[position]] <= ef[heap[position / 2]]) {
                            std::swap(heap[position], heap[position / 2]);
                            position /= 2;
                        }
                        state[n] = 1;
                        if (nearest) {
                            const long distance = long(gx - nx) * (gx - nx) + long(gy - ny) * (gy - ny);
                            if (distance < best) {
                                best = distance;
                                bestX = nx;
                                bestY = ny;
                            }
                        }
                    }
                }
            // The search ends as soon as the goal is opened, without waiting for it to leave the
            // heap.
            if (state[At(gx, gy)] == 1) {
                tx = gx, ty = gy;
                break;
            }
            // Set by the scan below in the round before, so one more cell is closed first; that
            // round may still open the goal, which wins, or give the near cell a cheaper parent.
            if (nearX >= 0) {
                tx = nearX, ty = nearY;
                break;
            }
            if (nextStep) {
                // Looks for an open cell from which the box would cover the goal: with bx1 = 0 and
                // bx2 = 1 the columns gx and gx - 1 are tried. For a one-cell mover this is the
                // goal alone.
                for (int i = bx1; i <= bx2 && nearX < 0; ++i)
                    for (int j = by1; j <= by2; ++j) {
                        const int x = gx - i, y = gy - j;
                        if (x >= 0 && y >= 0 && x < W && y < H && state[At(x, y)] == 1 && Passable(x, y, sz_, Free)) {
                            nearX = x, nearY = y;
                            break;
                        }
                    }
            }
            // The top of the loop needs an entry to remove, so with none left the search settles
            // for the near cell, then for the nearest one seen, or for nothing.
            if (open == 0) {
                if (nearX >= 0) tx = nearX, ty = nearY;
                else if (bestX >= 0) tx = bestX, ty = bestY;
                break;
            }
        }
        if (tx < 0) return {};
        Path reversed;
        // The start is closed in the first round and never gets a parent, so the walk back ends
        // there.
        for (int x = tx, y = ty; !(x == sx && y == sy);) {
            const int n = At(x, y);
            reversed.push_back(Code(x - px[n], y - py[n]));
            x = px[n], y = py[n];
        }
        return Path(reversed.rbegin(), reversed.rend());
    }

private:
    enum Kind { Free, SolidBelow, Surface };

    static int Floor(double q) { return int(std::floor(float(q))); }
    static int Ceil(double q) { return int(std::ceil(float(q))); }

    static uint8_t Code(int dx, int dy) {
        // Rows go by dy and columns by dx, both from -1: a step of (1, 0) reads codes[1][2], which
        // is 4, east.
        static const uint8_t codes[3][3] = {{1, 2, 3}, {0, 8, 4}, {7, 6, 5}};
        return codes[dy + 1][dx + 1];
    }

    int At(int x, int y) const { return y * g_.columns + x; }

    int Value(int x, int y, int z) const {
        if (x < 0 || y < 0 || z < 0 || x >= g_.columns || y >= g_.rows || z >= g_.layers) return 0;
        // 255 becomes -1, a surface, and 254 becomes -2, which neither blocks nor carries.
        return int8_t(g_.at(x, y, z));
    }

    bool Passable(int x, int y, int z, Kind kind) const {
        for (int i = bx1; i <= bx2; ++i)
            for (int j = by1; j <= by2; ++j)
                for (int k = bz1; k <= bz2; ++k) {
                    const int v = Value(x + i, y + j, z + k);
                    if (kind == Surface ? v == -1 : v > 0) return false;
                }
        // A walker whose box starts at layer 2 or higher needs a -1 surface among its own cells or
        // something solid when the box is moved down one layer. Each inner call returns true when
        // it finds no such cell, so two trues mean no support. Only Free asks this, which keeps
        // the recursion one level deep.
        if (kind == Free && !flying_ && z + bz1 >= 2 && Passable(x, y, z, Surface) &&
            Passable(x, y, z - 1, SolidBelow))
            return false;
        return true;
    }

    void SiftDown(int u) {
        for (;;) {
            int candidate = u;
            if (2 * u <= open) {
                // On equal estimates the entry still moves down, and the right child is preferred:
                // 5 over children 5 and 5 swaps with the right one.
                if (ef[heap[u]] >= ef[heap[2 * u]]) candidate = 2 * u;
                if (2 * u + 1 <= open && ef[heap[candidate]] >= ef[heap[2 * u + 1]]) candidate = 2 * u + 1;
            }
            if (candidate == u) return;
            std::swap(heap[u], heap[candidate]);
            u = candidate;
        }
    }

    TestGrid& g_;
    int c_;
    bool flying_ = false;
    int sz_ = 0, bx1 = 0, by1 = 0, bz1 = 0, bx2 = 0, by2 = 0, bz2 = 0;
    // 0 for a cell not met, 1 for open, 2 for closed; a closed cell is not opened again.
    std::vector<uint8_t> state;
    // G, px and py are indexed by cell; ex, ey, eh and ef by entry number; heap holds entry
    // numbers from place 1 on.
    std::vector<int> G, px, py, ex, ey, eh, ef, heap;
    int open = 0;
};

struct Request {
    int32_t x0, y0, z0, x1, y1, z1;
    CollisionBox mover;
    uint8_t flying;
    bool nearest;
};

// AIFindPath and AIFindNext answer as the literal search does; the path found.
Path ExpectLiteralResults(TestGrid& grid, LiteralSearch& literal, const Request& r, int round) {
    // The goal's height goes to the library only; the literal search does not take it, so z1 must
    // not affect the answer.
    const Path expected = literal.Find(r.x0, r.y0, r.z0, r.x1, r.y1, r.mover, r.flying != 0, false, r.nearest);
    EXPECT_EQ(calvix::AIFindPath(grid.view(), r.x0, r.y0, r.z0, r.x1, r.y1, r.z1, r.mover, r.flying, r.nearest),
              expected)
        << "round " << round;
    const Path steps = literal.Find(r.x0, r.y0, r.z0, r.x1, r.y1, r.mover, r.flying != 0, true, true);
    EXPECT_EQ(calvix::AIFindNext(grid.view(), r.x0, r.y0, r.z0, r.x1, r.y1, r.z1, r.mover, r.flying),
              steps.empty() ? uint8_t{calvix::DirectionNone} : steps.front())
        << "round " << round;
    return expected;
}

class PathReferenceTest : public testing::TestWithParam<int32_t> {
protected:
    // MathInit's setting outlasts the test, so the usual 32 is put back after the runs with 16.
    void TearDown() override { calvix::MathInit(32, 256); }
};

TEST_P(PathReferenceTest, AgreesOnRandomGrids) {
    const int32_t cellSize = GetParam();
    calvix::MathInit(cellSize, 256);
    std::mt19937 random(20240611u + cellSize);
    int found = 0;
    for (int round = 0; round < 8000; ++round) {
        // Open grids, where equal estimates abound, as well as cluttered ones.
        const unsigned density = (round % 4) * 8;
        TestGrid grid(6 + int(random() % 14), 6 + int(random() % 12), 3);
        for (uint8_t& cell : grid.bytes) {
            const unsigned roll = random() % 100;
            // At density 8, rolls 0 to 7 are solid, 8 to 13 are -1 surfaces, 14 and 15 are -2 and
            // the rest are free.
            cell = roll < density ? 1 : roll < density + 6 ? 255 : roll < density + 8 ? 254 : 0;
        }
        LiteralSearch literal(grid, cellSize);
        auto position = [&](int32_t cells) { return int32_t(random() % uint32_t(cells * cellSize)); };
        const int32_t x0 = position(grid.columns), y0 = position(grid.rows);
        const int32_t z0 = random() % 3 == 0 ? int32_t(random() % 3) * 2 * cellSize : 0;
        const int32_t x1 = position(grid.columns), y1 = position(grid.rows), z1 = int32_t(random() % 200);
        // Mostly movers of about a cell, some of several.
        const int32_t reach = random() % 4 == 0 ? 4 + int32_t(random() % uint32_t(2 * cellSize)) : cellSize / 4;
        const CollisionBox mover = {x0 - reach, y0 - reach, x0 + reach, y0 + reach, z0,
                                    z0 + int32_t(random() % (3 * uint32_t(cellSize)))};
        const uint8_t flying = random() % 3 == 0 ? 0x20 : 0;
        const bool nearest = random() % 2 == 0;

        const Request request{x0, y0, z0, x1, y1, z1, mover, flying, nearest};
        const Path expected = ExpectLiteralResults(grid, literal, request, round);
        if (!expected.empty()) ++found;
    }
    // The comparison means little unless many searches find a path.
    EXPECT_GT(found, 3000);
}

// Grids large enough for deep heaps and long runs of equal estimates: open
// and cluttered ones as the benchmark's, walled-in goals that make the search
// close every cell it reaches, and corner to corner.
TEST_P(PathReferenceTest, AgreesOnLargeGrids) {
    const int32_t cellSize = GetParam();
    calvix::MathInit(cellSize, 256);
    std::mt19937 random(20261229u + cellSize);
    int found = 0, long_ = 0;
    for (int round = 0; round < 200; ++round) {
        const unsigned density = std::array{0u, 10u, 30u, 40u}[round % 4];
        const bool layered = round % 6 == 5;
        TestGrid grid(40 + int(random() % 100), 40 + int(random() % 100), layered ? 3 : 1);
        for (uint8_t& cell : grid.bytes) {
            const unsigned roll = random() % 100;
            cell = roll < density ? 1 : layered && roll < density + 6 ? 255 : 0;
        }
        auto position = [&](int32_t cells) { return int32_t(random() % uint32_t(cells * cellSize)); };
        // From cell (1, 1) to the cell one in from the far corner, which leaves a margin of one
        // cell for wider boxes.
        const bool corners = round % 3 == 0;
        const int32_t x0 = corners ? cellSize + cellSize / 2 : position(grid.columns);
        const int32_t y0 = corners ? cellSize + cellSize / 2 : position(grid.rows);
        const int32_t x1 = corners ? (grid.columns - 2) * cellSize + 1 : position(grid.columns);
        const int32_t y1 = corners ? (grid.rows - 2) * cellSize + 1 : position(grid.rows);
        const int32_t z0 = layered ? 2 * cellSize * int32_t(random() % 3) : 0;
        if (round % 5 == 1) {
            // The goal walled in.
            const int32_t gx = x1 / cellSize, gy = y1 / cellSize;
            for (int32_t y = std::max(gy - 1, 0); y <= std::min(gy + 1, grid.rows - 1); ++y)
                for (int32_t x = std::max(gx - 1, 0); x <= std::min(gx + 1, grid.columns - 1); ++x)
                    if (x != gx || y != gy) grid.at(x, y, z0 / (2 * cellSize)) = 1;
        }
        // Comes after the walls, so that neither clutter nor the goal's wall fills the start cell;
        // a larger box can still be blocked by the cells around it.
        for (int32_t z = 0; z < grid.layers; ++z) grid.at(x0 / cellSize, y0 / cellSize, z) = 0;
        // Mostly the benchmark's mover, well inside one cell.
        const int32_t reach = random() % 4 == 0 ? 4 + int32_t(random() % uint32_t(2 * cellSize)) : cellSize * 3 / 8;
        const CollisionBox mover = {x0 - reach, y0 - reach, x0 + reach, y0 + reach, z0, z0 + 2 * cellSize};
        const uint8_t flying = random() % 3 == 0 ? 1 : 0;
        const bool nearest = random() % 2 == 0;

        LiteralSearch literal(grid, cellSize);
        const Request request{x0, y0, z0, x1, y1, z0, mover, flying, nearest};
        const Path expected = ExpectLiteralResults(grid, literal, request, round);
        if (!expected.empty()) ++found;
        if (expected.size() >= 30) ++long_;
    }
    EXPECT_GT(found, 80);
    EXPECT_GT(long_, 50);
}

INSTANTIATE_TEST_SUITE_P(CellSizes, PathReferenceTest, testing::Values(32, 16));

}  // namespace
