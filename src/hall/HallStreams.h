// The PCG stream numbers of a hall's random draws: one per kind of draw, per hall day and per
// machine, so that a machine's day is drawn the same whichever thread plays it and whatever else
// the run plays, and no two draws of a run share a stream. A day is keyed by its index in the run
// (0, 1, ...); the week a hall plays before its first day (its history) by the hall's own key,
// with a bit of its own.
//
// Layout of the 63 bits: the kind from bit 58, the warm-up bit 57, the day's key in bits 12..56,
// the machine's index in bits 0..11.
//
// Ownership: pure functions. Threads: any.
#pragma once

#include <cstdint>

namespace pachislot::hall {

enum class StreamKind : std::uint64_t {
  Games = 0,     // a machine's games
  Visitors = 1,  // a machine's visitors
  Settings = 2,  // the hall's setting of the day (machine 0)
  Guest = 3,     // the measured player's own draws (machine 0)
  Cut = 4,       // the time of day a run's calibration reads the counters at (machine 0)
};

inline constexpr int kMaxMachines = 1000;
inline constexpr std::uint64_t kMaxDayKey = (std::uint64_t{1} << 45) - 1;

// Day `day` of the run (0 .. kMaxDayKey).
std::uint64_t dayStream(StreamKind kind, std::uint64_t day, int machine = 0);
// Day `day` (0..7) of the week played before the first day of the hall keyed `hallKey`.
std::uint64_t warmupStream(StreamKind kind, std::uint64_t hallKey, int day, int machine = 0);

}  // namespace pachislot::hall
