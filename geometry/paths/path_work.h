#pragma once

// The path search's work arrays, kept between searches and reallocated only
// when the grid's width or height changes. The fields of a cell live in
// separate arrays, so that each pass of the search reads only what it needs.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace calvix::detail {

struct HeapEntry {
    int32_t f;     // estimated total cost
    int32_t cell;  // the open cell
};

// Division of a cell index by the grid's width by a multiplication: exact
// for every index and width below 2^26, which a layer's cells stay under.
class Divider {
public:
    explicit Divider(int32_t divisor) : factor_((uint64_t{1} << 52) / static_cast<uint64_t>(divisor) + 1) {}
    int32_t operator()(int32_t n) const {
        return static_cast<int32_t>((static_cast<unsigned __int128>(static_cast<uint32_t>(n)) * factor_) >> 52);
    }

private:
    uint64_t factor_;
};

// One bit per cell over bytes kept elsewhere, read three neighbours at a
// time. The search holds these rather than the vectors: its one-byte stores
// could change a vector's pointer, as far as the compiler knows, and so would
// have it read the pointer again after each.
class BitSpan {
public:
    explicit BitSpan(uint8_t* bytes) : bytes_(bytes) {}
    void Set(int32_t cell) const { bytes_[size_t(cell) >> 3] |= uint8_t(1u << (cell & 7)); }
    bool Test(int32_t cell) const { return (bytes_[size_t(cell) >> 3] >> (cell & 7)) & 1u; }
    // The bits of cell, cell + 1 and cell + 2, in that order from bit 0.
    unsigned Three(int32_t cell) const {
        uint32_t word;
        std::memcpy(&word, bytes_ + (size_t(cell) >> 3), sizeof word);
        return (word >> (cell & 7)) & 7u;
    }

private:
    uint8_t* bytes_;
};

// One bit per cell.
class CellBits {
public:
    void Fit(size_t cells) { bytes_.assign(cells / 8 + 9, 0); }
    void Clear() { std::memset(bytes_.data(), 0, bytes_.size()); }
    bool Test(int32_t cell) const { return (bytes_[size_t(cell) >> 3] >> (cell & 7)) & 1u; }
    BitSpan Span() { return BitSpan(bytes_.data()); }

private:
    std::vector<uint8_t> bytes_;  // padded so that Three reads inside
};

struct PathWork {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> flags;      // per cell: passability, step from the parent
    std::vector<int32_t> cost;       // per cell: cost so far
    std::vector<int32_t> position;   // per open cell: its place in the heap
    std::vector<HeapEntry> heap;     // positions 1 to the number of cells, and one more
    CellBits seen, closed;           // per cell: opened (and maybe closed since), closed

    void Fit(int32_t w, int32_t h) {
        if (w == width && h == height) return;
        const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
        flags.assign(cells, 0);
        cost.assign(cells, 0);
        position.assign(cells, 0);
        heap.assign(cells + 2, HeapEntry{0, 0});
        seen.Fit(cells);
        closed.Fit(cells);
        width = w;
        height = h;
    }
};

}  // namespace calvix::detail
