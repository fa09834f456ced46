#pragma once

// The engine's one source of random draws: the scripts' random numbers, the
// particle counts an effect starts with and new identifiers all take their
// bits from this generator. It is seeded from the machine at start; a test
// or a run that must repeat itself seeds it.

#include <cstdint>
#include <random>

namespace tk {

std::mt19937& RandomGenerator();

void SeedRandom(uint32_t seed);

// A draw from [0, 1) of the one generator.
double RandomFraction();

// A fresh seed from the machine, as at the program's start.
void SeedRandomFromMachine();

}  // namespace tk
