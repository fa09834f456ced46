/*
 * Holds one lazily built, machine-seeded generator that seeding and drawing share, so a new seed
 * affects every later draw.
 */
#include "engine/base/random.h"

namespace tk {

std::mt19937& RandomGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void SeedRandom(uint32_t seed) { RandomGenerator().seed(seed); }

double RandomFraction() { return std::uniform_real_distribution<double>(0, 1)(RandomGenerator()); }

void SeedRandomFromMachine() { SeedRandom(std::random_device{}()); }

}  // namespace tk
