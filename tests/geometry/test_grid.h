#pragma once

// A byte grid owned by a test, laid out as the library reads it: column
// fastest, then row, then layer.

#include <calvix/calvix.h>

#include <cstdint>
#include <string>
#include <vector>

struct TestGrid {
    int32_t columns, rows, layers;
    std::vector<uint8_t> bytes;

    TestGrid(int32_t c, int32_t r, int32_t l)
        : columns(c), rows(r), layers(l), bytes(static_cast<size_t>(c) * r * l, 0) {}

    uint8_t& at(int32_t x, int32_t y, int32_t layer = 0) {
        return bytes[(static_cast<size_t>(layer) * rows + y) * columns + x];
    }
    calvix::GridView view() { return {bytes.data(), columns, rows, layers}; }

    // Every cell that holds `value`, as "x,y,layer" texts in layer, row, column order.
    std::vector<std::string> cellsHolding(uint8_t value) {
        std::vector<std::string> found;
        for (int32_t l = 0; l < layers; ++l)
            for (int32_t y = 0; y < rows; ++y)
                for (int32_t x = 0; x < columns; ++x)
                    if (at(x, y, l) == value)
                        found.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(l));
        return found;
    }
};
