/*
 * Checks the generator with fixed bits from a scripted source and, without one, by comparing
 * generators with each other. rnd follows the sign of its argument: positive draws the next value,
 * zero repeats the last, negative reseeds. The expected streams are not written down; two
 * generators brought to the same seed and stream must simply agree, and those with different ones
 * must differ.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Random.h"

namespace pachislot {
namespace {

// Hands out the given bits in order and starts again after the last one. The list must not be
// empty, since the position is taken modulo its size.
class ScriptedSource final : public RandomSource {
 public:
  explicit ScriptedSource(std::vector<std::uint32_t> bits) : m_bits(std::move(bits)) {}
  std::uint32_t next24() override { return m_bits[m_next++ % m_bits.size()]; }

 private:
  std::vector<std::uint32_t> m_bits;
  std::size_t m_next = 0;
};

std::vector<float> draw(UniformRandom& random, int n) {
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(random.rnd(1.0f));
  return values;
}

TEST(RandomTest, ValuesAreBuiltFrom24BitsAndNeverReachOne) {
  UniformRandom random;
  ScriptedSource source({0xFFFFFFu, 0u, 0x800000u, 1u});
  random.setSource(&source);
  const float top = random.next();
  EXPECT_LT(top, 1.0f);
  EXPECT_EQ(top, 16777215.0f / 16777216.0f);
  EXPECT_EQ(random.next(), 0.0f);
  EXPECT_EQ(random.next(), 0.5f);
  EXPECT_EQ(random.next(), 1.0f / 16777216.0f);
  // Ends the use of the script, so the loop below tests the generator's own values.
  random.setSource(nullptr);

  for (int i = 0; i < 100000; ++i) {
    const float v = random.next();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // A multiple of 2^-24: scaling back gives a whole number.
    const float scaled = v * 16777216.0f;
    // The scaled value is below 2^24, so the cast to a whole number and back is exact; a
    // difference could only come from a fraction left in it.
    ASSERT_EQ(scaled, static_cast<float>(static_cast<std::uint32_t>(scaled)));
  }
}

TEST(RandomTest, ZeroRepeatsTheLastValueAndAPositiveArgumentDrawsTheNext) {
  UniformRandom random;
  ScriptedSource source({10u, 20u, 30u});
  random.setSource(&source);
  const float first = random.rnd(1.0f);
  EXPECT_EQ(first, UniformRandom::fromBits(10u));
  EXPECT_EQ(random.rnd(0.0f), first);
  EXPECT_EQ(random.rnd(0.0f), first);
  EXPECT_EQ(random.last(), first);
  EXPECT_EQ(random.rnd(5.0f), UniformRandom::fromBits(20u));
}

TEST(RandomTest, ANegativeArgumentReseedsReproducibly) {
  UniformRandom a;
  UniformRandom b;
  draw(b, 17);  // b is elsewhere in its stream before the reseed
  const float fa = a.rnd(-0.5f);
  const float fb = b.rnd(-0.5f);
  EXPECT_EQ(fa, fb);
  EXPECT_EQ(draw(a, 50), draw(b, 50));

  UniformRandom c;
  c.rnd(-0.25f);
  UniformRandom d;
  d.rnd(-0.5f);
  EXPECT_NE(draw(c, 50), draw(d, 50));
}

TEST(RandomTest, ReseedingFromTheTimeOfDayGivesOneStreamPerSecondAndDiscardsTheFirstValue) {
  const double tenOClock = 36000.0 / 86400.0;
  // 36000.75 seconds belong to the same second as 36000, so the fraction must be dropped for both
  // to get one seed.
  const double withinTheSecond = (36000.0 + 0.75) / 86400.0;
  UniformRandom a;
  UniformRandom b;
  a.reseedFromTimeOfDay(tenOClock);
  b.reseedFromTimeOfDay(withinTheSecond);
  EXPECT_EQ(draw(a, 20), draw(b, 20));

  // The same seed through rnd: its first value is the one that the reseed discards.
  UniformRandom c;
  // The seed is the negated fraction of the day as a single. This call returns the first value of
  // the new stream and leaves it out of the draws below, just as the reseed throws it away.
  c.rnd(-static_cast<float>(36000.0 / 86400.0));
  UniformRandom d;
  d.reseedFromTimeOfDay(tenOClock);
  EXPECT_EQ(draw(c, 20), draw(d, 20));

  UniformRandom e;
  e.reseedFromTimeOfDay((36001.0) / 86400.0);
  UniformRandom f;
  f.reseedFromTimeOfDay(tenOClock);
  EXPECT_NE(draw(e, 20), draw(f, 20));

  // Midnight gives the seed -0, which still reseeds: two generators agree afterwards.
  UniformRandom g;
  UniformRandom h;
  // g is moved on by three values, so the two agree below only if the reseed at midnight really
  // took effect.
  draw(g, 3);
  g.reseedFromTimeOfDay(0.0);
  h.reseedFromTimeOfDay(0.0);
  EXPECT_EQ(draw(g, 20), draw(h, 20));
}

TEST(RandomTest, DifferentStreamsOfTheSameSeedDiffer) {
  UniformRandom a;
  UniformRandom b;
  UniformRandom c;
  a.seed(42, 0);
  b.seed(42, 1);
  c.seed(42, 1);
  const std::vector<float> va = draw(a, 50);
  const std::vector<float> vb = draw(b, 50);
  EXPECT_NE(va, vb);
  EXPECT_EQ(vb, draw(c, 50));
  // A reseed keeps the stream, so two machines on different streams stay apart.
  a.rnd(-1.0f);
  b.rnd(-1.0f);
  EXPECT_NE(draw(a, 50), draw(b, 50));
}

TEST(RandomTest, TheTimeOfDayIsAFractionOfADay) {
  const double now = timeOfDayNow();
  EXPECT_GE(now, 0.0);
  EXPECT_LT(now, 1.0);
}

}  // namespace
}  // namespace pachislot
