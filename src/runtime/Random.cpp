/*
 * Turns the sign of an argument, or the time of day, into a choice between restarting the PCG
 * engine and reading on from it. Until seed or a reseed is called, a new generator runs from seed
 * 0, so its values repeat from run to run.
 */
#include "runtime/Random.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>

namespace pachislot {

UniformRandom::UniformRandom() {
  m_engine.seed(0u, m_uStream);
}

float UniformRandom::rnd(float arg) {
  if (arg < 0.0f) {
    reseed(arg);
    return next();
  }
  if (arg == 0.0f) return last();
  return next();
}

void UniformRandom::seed(std::uint64_t seed, std::uint64_t stream) {
  m_uStream = stream;
  m_engine.seed(seed, stream);
}

void UniformRandom::reseedFromTimeOfDay(double fractionOfDay) {
  const double second = std::floor(fractionOfDay * 86400.0);
  // Calls reseed directly because rnd would take midnight's -0 for 0 and only repeat the last
  // value; noon gives -0.5.
  reseed(static_cast<float>(-(second / 86400.0)));
  (void)next();
}

void UniformRandom::reseed(float arg) {
  // The float's bits fix the new state, so the same argument always gives the same stream.
  m_engine.seed(std::uint64_t{std::bit_cast<std::uint32_t>(arg)}, m_uStream);
}

double timeOfDayNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  const double fraction =
      duration<double>(now - system_clock::from_time_t(whole)).count();  // may be < 0 on rounding
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                   (fraction > 0.0 && fraction < 1.0 ? fraction : 0.0);
  // Second 60 at 23:59 would make 86400 and so a fraction of 1, outside [0, 1).
  if (seconds >= 86400.0) seconds = 86399.0;  // a leap second
  return seconds / 86400.0;
}

}  // namespace pachislot
