// The hall's random draws from one stream: a chance, an index by weights, a whole number in a
// range, an exponential wait. Each takes exactly one value of the stream, whatever it draws, so
// that what follows a draw on the same stream does not depend on its outcome.
//
// Ownership: pure functions but for the stream. Threads: any, each caller with a stream of its own.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/Random.h"

namespace pachislot::hall {

// True with `chance` (0..1): a value of the stream below it.
bool drawChance(double chance, UniformRandom& stream);
// 0 .. weights.size() - 1, each with its weight's share of their sum (a positive sum; weights
// of 0 are never drawn).
std::size_t drawIndex(std::span<const double> weights, UniformRandom& stream);
// low .. high, evenly.
std::int64_t drawWhole(std::int64_t low, std::int64_t high, UniformRandom& stream);
// A wait with mean 1 / rate (rate > 0), in the rate's unit of time.
double drawWait(double rate, UniformRandom& stream);

}  // namespace pachislot::hall
