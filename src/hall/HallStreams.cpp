/*
 * Packs a draw's kind, the warm-up bit, a day key and a machine index into one stream number. Both
 * public functions go through compose, whose range checks keep the key and the index out of the
 * neighbouring fields.
 */
#include "hall/HallStreams.h"

#include <stdexcept>

namespace pachislot::hall {
namespace {

constexpr int kKindShift = 58;
constexpr int kWarmupBit = 57;
constexpr int kDayShift = 12;

std::uint64_t compose(StreamKind kind, bool warmup, std::uint64_t key, int machine) {
  if (key > kMaxDayKey) throw std::out_of_range("a hall day's key is beyond its stream bits");
  if (machine < 0 || machine >= 4096)
    throw std::out_of_range("a hall machine's index is beyond its stream bits");
  return static_cast<std::uint64_t>(kind) << kKindShift |
         (warmup ? std::uint64_t{1} << kWarmupBit : 0) | key << kDayShift |
         static_cast<std::uint64_t>(machine);
}

}  // namespace

std::uint64_t dayStream(StreamKind kind, std::uint64_t day, int machine) {
  return compose(kind, false, day, machine);
}

std::uint64_t warmupStream(StreamKind kind, std::uint64_t hallKey, int day, int machine) {
  if (day < 0 || day > 7) throw std::out_of_range("a warm-up day is one of 0..7");
  // Checked before the shift below, because the day takes the key's three low bits: hall key 5 on
  // day 2 becomes 5 * 8 + 2 = 42.
  if (hallKey > (kMaxDayKey >> 3))
    throw std::out_of_range("a hall's key is beyond its stream bits");
  return compose(kind, true, hallKey << 3 | static_cast<std::uint64_t>(day), machine);
}

}  // namespace pachislot::hall
