// The runtime's random generator, seeded from the clock when the program starts.
#pragma once

#include <cstdint>

// A number in 0..range - 1; 0 when range is 0.
std::uint32_t Random(std::uint32_t range);
// Seeds the generator again from the clock.
void Randomize();
// Test hook: a fixed seed gives a repeatable sequence.
void SeedRandom(std::uint32_t seed);
