// The exact analysis of the machine: its long-run payout rate, bonus odds and state shares per
// setting, for a skill-stop rate and the hazushi box, solved from the machine's description
// (its roles, multipliers and rules) without playing a game.
//
// What is modelled exactly:
// - the draw: the carried count with its rounding, which makes the counts of successive games
//   independent, an even count 1025 / 2^24 likely and an odd one 1023 / 2^24 (MachineModel.h);
// - the small-role counter's exact value, its bet and payout multipliers, the low and high
//   states its sign picks at every coin phase, replays' free games in the same state, and its
//   clearing after a bonus with two or more JAC-ins (CounterWalk.h);
// - held Big and Reg flags and the order they are taken in, the Big with its 30 small-role
//   games, 3 JAC-ins and JAC sets, the Reg, a bonus begun inside another, the hazushi rule and
//   the end of a Big whose games ran out inside a JAC set (BonusChain.h);
// - what the main window counts: counted games, Bigs and Regs begun, and the records' medals as
//   the record grid's averages converge to them.
// What is taken as given:
// - the generator's values are independent and uniform over its 24-bit grid;
// - at every stop the percent follows its long-run law (StopOdds.h). The real percent carries
//   from the previous stop, which moves a hit's chance by at most percentDependence (a few
//   2^-24); at a skill-stop rate of 100 every threshold is 0 or 100 and nothing depends on it;
// - the long run: figures per game over endless play, not over a day that starts at 0.
//
// Numerical error: the counter walk is followed until less than 1e-13 of it has not cleared,
// dropping cells below 1e-22; cells deep below 0 go on as a pool without the counter once their
// chance of rising above 0 again before a clearing, weighed by their own chance, is below 1e-18
// a column (ReturnBound.h). payoutErrorBound estimates what the dropped chance, and twice the
// chance that a pooled way would have risen again, could move.
//
// Blocking, pure and thread-safe: the same input gives the same figures, bit for bit. All six
// settings of the machine take well under half a second at every skill-stop rate.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "analysis/MachineModel.h"
#include "analysis/StopOdds.h"
#include "machine/MachineDescription.h"
#include "machine/PlayStyle.h"

namespace pachislot::analysis {

struct SettingFigures {
  int setting = 0;             // 1..6
  double payoutRate = 0;       // medals paid / medals bet
  double bigsPerGame = 0;      // Bigs begun per counted game
  double regsPerGame = 0;      // Regs begun per counted game
  double bigMedalsAvg = 0;     // net medals per Big record
  double regMedalsAvg = 0;     // net medals per Reg record
  double lowShare = 0;         // share of low- and high-state games played in the low state;
                               // NaN when both states draw alike (the counter decides nothing
                               // then and its course is not followed)
  double medalsPerGame = 0;    // net medals (paid - bet) per counted game
  double bigGamesPerBig = 0;   // Big small-role games per Big begun
  double jacInsPerBig = 0;     // bonus-ins won per Big begun
  double bigGameBellRate = 0;  // chance that a Big small-role game wins a bell
  // The bell's chance in the Big small-role games whose draw is not the bonus-in's, for the
  // estimate from counts. A JAC-in game cannot be a bell, so the bells are a binomial draw over
  // the games less the JAC-ins, each with the chance of a bell among the games that are not:
  // exact without hazushi, where every Big game can win a bonus-in alike. With hazushi the games
  // of a Big's last JAC-in before the hazushi game cannot, and their bells have the plain
  // chance; which games those were is not in the counts, and this is the long run's share of
  // bells among the games that are no JAC-in.
  double bellGivenNoJacIn = 0;
  // The same among the games that draw no bonus-in, won or missed: exact at every play style,
  // since the bonus-in draws are seen whatever the stop makes of them.
  double bellGivenNoBonusIn = 0;
  double bigGameBonusInChance = 0;  // chance that a Big small-role game draws the bonus-in

  double payoutErrorBound = 0;   // estimated bound on the payout rate's numerical error
  double percentDependence = 0;  // bound on a hit chance's dependence on the carried percent
  double lostChance = 0;         // chance of the walk dropped or left over, per clearing, with
                                 // twice the chance that a pooled way would have risen again
  std::int64_t walkSteps = 0;    // steps of the longest counter walk
  std::int64_t walkWidth = 0;    // widest range of the counter's q followed

  // Counted games per bonus (the 1/x of the odds); 0 when the bonus never begins.
  double bigRate() const { return bigsPerGame > 0 ? 1.0 / bigsPerGame : 0.0; }
  double regRate() const { return regsPerGame > 0 ? 1.0 / regsPerGame : 0.0; }
  double bonusRate() const {
    return bigsPerGame + regsPerGame > 0 ? 1.0 / (bigsPerGame + regsPerGame) : 0.0;
  }
};

struct SolveOutcome {
  std::optional<std::string> error;  // names what is wrong; the figures are unset then
  SettingFigures figures;
};

struct SolveLimits {
  double walkTolerance = 1e-13;
  double cellFloor = 1e-22;
  double foldFloor = 1e-18;  // pools deep columns of the counter walk whose chance of rising
                             // again is below this (CounterWalk.h); 0 follows every cell
  double replayTolerance = 1e-18;
};

// The figures of one machine model (one setting) for the play style.
SolveOutcome solve(const MachineModel& model, const PlayStyle& style, const StopOdds& odds,
                   const SolveLimits& limits = {});

inline constexpr std::array<int, kSettingCount> kAllSettings{1, 2, 3, 4, 5, 6};

struct AnalysisOutcome {
  std::optional<std::string> error;  // names the bad field; the figures are unset then
  std::array<SettingFigures, kSettingCount> figures{};
};

// The described machine's settings (1..6, all six unless given), modelled from its roles,
// multiplier tables, rules and bell; the figures of a setting not asked for stay unset (setting
// 0). A stop rate outside 1..100, hazushi games outside 1..32767, a setting outside 1..6 or a
// machine the analysis cannot model come back as an error.
AnalysisOutcome analyse(const MachineDescription& machine, const PlayStyle& style,
                        const SolveLimits& limits = {},
                        std::span<const int> settings = kAllSettings);

}  // namespace pachislot::analysis
