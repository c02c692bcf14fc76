// How the player plays: the skill-stop rate and the hazushi box, as typed into the machine's
// panel.
//
// Ownership: a plain value.
#pragma once

#include <optional>

namespace pachislot::analysis {

struct PlayStyle {
  int stopRate = 100;          // skill-stop rate in percent, 1..100
  std::optional<int> hazushi;  // the hazushi box ticked with this many games (1..32767)

  bool operator==(const PlayStyle&) const = default;
};

}  // namespace pachislot::analysis
