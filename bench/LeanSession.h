// A lean loop of the same machine, for the benchmarks to hold the game against: one plain
// function that plays a batch session as pachislot-sim plays it (a fresh purse and machine,
// auto play to a limit of counted games, medals bought by the lot when the credit runs short)
// with the rules kept in local variables, no events, no displays and no records, drawing from
// the same generator. It gives the session's figures, which must be the game's own for the same
// stream: the benchmark compares them every session.
//
// Ownership: plain values in and out; the stream is the caller's and is advanced.
// Threads: any; nothing is shared.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machine/MachineDescription.h"
#include "runtime/Random.h"
#include "sim/GameTally.h"

namespace pachislot::bench {

struct LeanSetup {
  int setting = 1;             // 1..6
  int stopRate = 100;          // 1..100
  std::optional<int> hazushi;  // the hazushi box ticked with these games
};

struct LeanFigures {
  std::int64_t games = 0;  // counted games
  std::int64_t medalsIn = 0;
  std::int64_t medalsOut = 0;
  std::int64_t bigCount = 0;
  std::int64_t regCount = 0;
  std::int64_t lots = 0;
  // Draws per machine state, by the role's place in the chain (0: no role).
  std::array<std::array<std::int64_t, sim::kDrawKinds>, kStateCount> draws{};

  bool operator==(const LeanFigures&) const = default;
};

// The machine's lottery as the lean loop reads it: per state and setting the counts of the roles
// in chain order, and what each role is.
struct LeanMachine {
  struct Role {
    std::int16_t attrib = 0;
    std::int16_t medals = 0;
  };
  int roleCount = 0;
  std::array<Role, sim::kDrawKinds> roles{};
  std::array<std::array<std::array<std::int32_t, sim::kDrawKinds>, kSettingCount>, kStateCount>
      counts{};
  std::array<std::int32_t, kSettingCount> incValues{};
  std::array<std::int32_t, kSettingCount> decValues{};

  // The description's roles (at most kDrawKinds - 1) and multipliers.
  explicit LeanMachine(const MachineDescription& machine);
};

// Plays one session of `limit` counted games.
LeanFigures playLeanSession(const LeanMachine& machine, const LeanSetup& setup, int limit,
                            UniformRandom& stream);

}  // namespace pachislot::bench
