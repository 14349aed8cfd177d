/*
 * Draws uniform numbers from one shared mt19937, built and seeded from the clock at first use.
 */
#include "winapi/kernel/Random.h"

#include <chrono>
#include <random>

namespace {
std::uint32_t ClockSeed()
{
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now ^ (now >> 32));
}

std::mt19937& Generator()
{
    static std::mt19937 generator(ClockSeed());
    return generator;
}
}

std::uint32_t Random(std::uint32_t range)
{
    // Without this, range - 1 would wrap to 0xFFFFFFFF and the draw would cover every 32-bit
    // value.
    if (range == 0)
        return 0;
    return std::uniform_int_distribution<std::uint32_t>(0, range - 1)(Generator());
}

void Randomize() { Generator().seed(ClockSeed()); }
void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }
