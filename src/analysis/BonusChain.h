// A bonus as a finite Markov chain, from the first game after the stop that won it to the stop
// that ends it: the Big with its small-role games, JAC-ins and JAC sets, the Reg with its JAC
// set, a held flag taken inside the bonus (a Reg begun inside a Big, a Big inside a Reg), the
// hazushi rule, and the end that clears the small-role counter after two or more JAC-ins. Every
// state of the machine that matters to the rest of the bonus is kept (games and JAC-ins left,
// JAC-ins so far, the JAC set's games and wins, the held flag, which record is open), and the
// chance of every way the bonus can go is followed until none is left, so the figures are exact
// up to the rounding of the sums. Every stop takes a held flag, a Big game or a JAC game, or ends
// a JAC set, so the states can be played in an order where all the ways into a state come before
// it: each state is played once, with the chance gathered from every stop that leads to it.
//
// Ownership: holds references to the model and the stop odds, which must outlive it.
// Blocking and pure: the same input gives the same figures, bit for bit.
#pragma once

#include <array>

#include "analysis/MachineModel.h"
#include "analysis/PlayTally.h"
#include "analysis/StopOdds.h"
#include "machine/PlayStyle.h"

namespace pachislot::analysis {

// Held bonus flags, as a set: bit 0 the Big flag, bit 1 the Reg flag.
inline constexpr int kBigFlag = 1;
inline constexpr int kRegFlag = 2;
inline constexpr int kFlagSets = 4;

enum class BonusKind { Big, Reg };

struct BonusResult {
  // Expected figures from the first bonus game to the end: the games' bets and payouts, draws,
  // Big small-role games, bells, JAC-ins, the bonuses begun inside it and the records' medals.
  // The stop that won the bonus belongs to the game before.
  PlayTally tally;
  // The chance that the bonus ends leaving the small-role counter as it was, and clearing it,
  // by the flags held afterwards.
  std::array<double, kFlagSets> keepsCounter{};
  std::array<double, kFlagSets> clearsCounter{};
};

class BonusChain {
 public:
  BonusChain(const MachineModel& model, const PlayStyle& style, const StopOdds& odds);

  // The bonus of `kind` begun with the flags `held` still held (a Reg flag for a Big, a Big flag
  // for a Reg; the won bonus's own flag is cleared by the win).
  BonusResult solve(BonusKind kind, int held) const;

 private:
  const MachineModel& m_model;
  const PlayStyle& m_style;
  const StopOdds& m_odds;
};

}  // namespace pachislot::analysis
