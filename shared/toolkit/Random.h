#pragma once

#include <cstdint>
#include <deque>

namespace tk {

// The games' random numbers: seeded from the clock, uniform in [0, N).
namespace Random {

// Seeds the generator from the clock (does nothing under a fixed seed).
void Randomize();
// Uniform integer in [0, n); 0 when n <= 0. Scripted values come first.
int Next(int n);

// Test seams.
// The next values Next returns, in order, before the generator is used again.
// A scripted value is returned as it stands even when it is not below n.
void Script(std::deque<int> values);
// How many scripted values are still waiting.
std::size_t ScriptedLeft();
// A replayable stream: seeds the generator now and makes Randomize do nothing.
void FixSeed(std::uint64_t seed);
// Clears the script and the fixed seed.
void Reset();

}  // namespace Random
}  // namespace tk
