// The choice at a machine with games left in the day: go on (続行), move to a fresh machine of the
// hall's prior at a cost in games (移動), or stop (ヤメ), from the posterior over the six settings,
// the games left and the medals held.
//
// Method: a one-step look-ahead over plans, each valued under a kept model of the rest of the day.
// A plan plays n more games here (n = 1, 2, 4, 8, ... looks) and then takes the best of stopping,
// moving and playing to the end by the posterior it will have then; playing to the end is a plan
// too. The model is a set of paths of days played at each setting by the machine itself
// (ReadingPaths): for each, the sequence estimate's six log-likelihoods, the net medals and the
// lowest net medals after every look. Going on n games from posterior π at true setting σ moves
// the posterior to π' ∝ π · exp(ℓ_σk(n)) for path k, and the purse by that path's medals: medals
// are worth 100 / rate yen when they are changed at the end, and a lot of 50 bought when the
// medals held run out costs 1000 yen, so n games from h medals held make
// (100 / rate) · net − (1000 − 50 · 100 / rate) · lots yen, lots = ⌈max(0, −(h + lowest)) / 50⌉.
// A plan's value is Σ_σ π(σ) · mean_k of its yen under path k of σ; moving is worth the value of a
// fresh machine (π = the prior) with the games left less the move's, solved once by the same
// look-ahead from short days to long (freshValue). The choice is the largest of the three values;
// stopping is worth 0, and wins a tie.
//
// Why it is sound, and what the model leaves out: README's "How the choice is made, and why it is
// sound".
//
// Cost: making solves the fresh values once (looks × held grid × plans × paths); a choice weighs
// at most log2(looks) + 1 plans of 6 × readPaths posteriors each, and only when playing to the end
// does not already beat stopping and moving. Ownership: a value sharing its paths, read only.
// Threads: a made rule is read by any number of threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/SettingEstimate.h"

namespace pachislot::analysis {

enum class Choice { Continue, Move, Quit };

// 続行, 移動, ヤメ.
const char* choiceName(Choice choice) noexcept;

// How days at each setting run, as kept paths.
struct ReadingPaths {
  int lookGames = 0;  // counted games from one look to the next
  int looks = 0;      // look t = 1..looks comes after t · lookGames counted games
  int paths = 0;      // paths per setting
  int readPaths = 0;  // of them, the first that carry their reading (1..paths)
  // Path k of setting index s at look t: (s · paths + k) · looks + t − 1.
  std::vector<std::int32_t> net;     // net medals (paid − bet) since the path's start
  std::vector<std::int32_t> lowest;  // the lowest net medals reached since its start, ≤ 0
  // Paths k < readPaths: (s · readPaths + k) · looks + t − 1; the sequence estimate's six
  // log-likelihoods since the path's start.
  std::vector<std::array<double, kSettingCount>> logLikelihood;
};

// What is wrong with the paths' shape, or nothing.
std::optional<std::string> checkPaths(const ReadingPaths& paths);

struct StopSetup {
  Prior fresh = kUniformPrior;  // the hall's prior: what a machine moved to stands at
  int moveGames = 100;          // games a move costs (0..32767): the games left shrink by them
  double exchangeRate = 7.0;    // medals per 100 yen, above 0
};

struct ChoiceValues {
  Choice choice = Choice::Quit;
  double play = 0.0;  // yen expected from going on here by the best plan weighed
  double move = 0.0;  // from moving (0 when the games left do not cover the move)
  double quit = 0.0;  // always 0: what is held now is kept
  int planGames = 0;  // games the best plan plays before looking again; the games left: to the end
};

struct StopRuleOutcome;

class StopRule {
 public:
  // Checks the paths and the setup and solves the fresh machine's values.
  static StopRuleOutcome make(std::shared_ptr<const ReadingPaths> paths, const StopSetup& setup);

  // The choice with `gamesLeft` counted games left (more than the paths hold are taken as what
  // they hold) and `held` medals held (credit included). With `weighAll` every plan is weighed;
  // without, a posterior that gains more by playing to the end than by stopping or moving is
  // played on at once, and `play` is then that plan's value. A posterior that does not sum to 1
  // is normalised; one of all zeros is the prior.
  ChoiceValues choose(const std::array<double, kSettingCount>& posterior, int gamesLeft, int held,
                      bool weighAll = false) const;

  // A fresh machine's value with the games left and the medals held (the best of stopping and
  // going on: a fresh machine is not left at once for another).
  double freshValue(int gamesLeft, int held) const;
  // The yen the model expects of `games` games at `setting` (1..6) from `held` medals.
  double settingValue(int setting, int games, int held) const;
  // The yen expected of playing the games left to the end at the posterior.
  double playToEnd(const std::array<double, kSettingCount>& posterior, int gamesLeft,
                   int held) const;

  int longestGames() const noexcept { return m_pPaths->lookGames * m_pPaths->looks; }
  const StopSetup& setup() const noexcept { return m_setup; }

 private:
  StopRule() = default;

  using Posterior = std::array<double, kSettingCount>;
  double yenAt(int setting, double look, double held) const;  // look in looks, fractional
  double freshAt(double look, double held) const;
  double endValue(const Posterior& posterior, double look, double held) const;
  double planValue(const Posterior& posterior, int planLooks, double look, double held) const;
  ChoiceValues weigh(const Posterior& posterior, double look, double held, bool weighAll) const;
  double pathYen(std::int32_t net, std::int32_t lowest, double held, double& heldAfter) const;

  std::shared_ptr<const ReadingPaths> m_pPaths;
  StopSetup m_setup;
  Posterior m_logFresh{};     // log of the normalised prior (−infinity for a weight of 0)
  Posterior m_fresh{};        // the normalised prior
  double m_medalYen = 0.0;    // 100 / rate
  double m_lotPremium = 0.0;  // 1000 − 50 · 100 / rate
  double m_moveLooks = 0.0;   // moveGames / lookGames
  // Expected yen of t looks at setting s from held grid value h: (s · (looks + 1) + t) · H + h.
  std::vector<double> m_yen;
  // A fresh machine's value with t looks left from held grid value h: t · H + h.
  std::vector<double> m_freshValue;
};

struct StopRuleOutcome {
  std::optional<std::string> error;  // names the bad field; no rule then
  std::optional<StopRule> rule;
};

}  // namespace pachislot::analysis
