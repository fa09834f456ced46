#include "engine/base/random.h"

namespace tk {

std::mt19937& RandomGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void SeedRandom(uint32_t seed) { RandomGenerator().seed(seed); }

void SeedRandomFromMachine() { SeedRandom(std::random_device{}()); }

}  // namespace tk
