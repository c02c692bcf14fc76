// The uniform random generator of one machine. Each machine owns its own, so machines on
// different threads never share a stream.
#pragma once

#include <cstdint>

#include <pcg_random.hpp>

namespace pachislot {

// A source of 24 random bits (0 .. 2^24 - 1). Tests install a scripted one; by default the
// generator draws from its own PCG stream.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual std::uint32_t next24() = 0;
};

// Single reals uniform in [0, 1), each built from 24 random bits (k / 2^24), so a value can never
// round up to 1.0 as a scaled 32-bit value can.
class UniformRandom {
 public:
  UniformRandom();

  // The next value.
  float next();
  // The 24 bits of the next value: the value is fromBits of them. The game's draws take these
  // and do their arithmetic in whole numbers (runtime/Carry.h).
  std::uint32_t nextBits();
  // Whether a scripted source is installed. A caller that has seen none may draw with
  // nextEngineBits until it calls out to code that could install one.
  bool scripted() const noexcept { return m_pSource != nullptr; }
  // The next 24 bits from the generator's own stream: nextBits while no source is installed.
  std::uint32_t nextEngineBits();

  // The run time's generator call: a negative argument reseeds the stream from the argument and
  // returns the first value of the new stream; 0 returns the last value again; a positive
  // argument returns the next value.
  float rnd(float arg);

  // Seeds the stream directly (a batch run gives each thread its own stream). The stream is
  // kept by later reseeds, so machines given different streams stay apart.
  void seed(std::uint64_t seed, std::uint64_t stream = 0);

  // Reseeds from the time of day, given as a fraction of a day: the seed is the negated time,
  // to the second, and the value drawn in reseeding is discarded. The same second gives the
  // same stream; midnight (a seed of -0) reseeds too.
  void reseedFromTimeOfDay(double fractionOfDay);

  // Installs a scripted source (tests), or null to go back to the generator's own stream.
  // The source is not owned.
  void setSource(RandomSource* source) noexcept { m_pSource = source; }

  float last() const noexcept { return fromBits(m_uLastBits); }

  static constexpr float fromBits(std::uint32_t bits24) noexcept {
    return static_cast<float>(bits24 & 0xFFFFFFu) * (1.0f / 16777216.0f);
  }

 private:
  // Restarts the engine from the bits of a reseeding argument, in the current stream.
  void reseed(float arg);

  pcg32 m_engine;
  std::uint64_t m_uStream = 0;
  RandomSource* m_pSource = nullptr;
  std::uint32_t m_uLastBits = 0;  // of the last value
};

// Always inline: the game draws twice a game, and a call would cost as much as the draw.
[[gnu::always_inline]] inline std::uint32_t UniformRandom::nextBits() {
  m_uLastBits = m_pSource != nullptr ? (m_pSource->next24() & 0xFFFFFFu) : (m_engine() >> 8);
  return m_uLastBits;
}

[[gnu::always_inline]] inline std::uint32_t UniformRandom::nextEngineBits() {
  m_uLastBits = m_engine() >> 8;
  return m_uLastBits;
}

[[gnu::always_inline]] inline float UniformRandom::next() {
  return fromBits(nextBits());
}

// The time of day now, as a fraction of a day in [0, 1), from the local clock.
double timeOfDayNow();

}  // namespace pachislot
