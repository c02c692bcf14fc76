/*
 * Values going on, moving and stopping in yen by looking one step ahead over stored paths.
 * StopRule::make checks its inputs, fills a table of yen per setting, then uses that table to
 * solve a fresh machine's values from short days to long. Afterwards choose cleans up the
 * posterior and hands it to weigh, which compares playing to the end (endValue) with the plans
 * that stop to look again (planValue). Both read the two tables through yenAt and freshAt, which
 * interpolate over looks and medals held. The tables are not changed once make returns.
 */
#include "analysis/StopRule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pachislot::analysis {
namespace {

// Stands for the log of a zero weight. Adding a finite log-likelihood leaves it at minus infinity,
// so a setting ruled out by the prior stays ruled out.
constexpr double kNever = -std::numeric_limits<double>::infinity();
constexpr double kLotYen = 1000.0;
constexpr double kLotMedals = 50.0;

// The medals held the yen tables are solved at; between two the yen is taken on the straight line,
// above the last as at the last (with that many held a day seldom buys).
constexpr std::array<double, 9> kHeldGrid{0, 50, 100, 200, 400, 800, 1600, 3200, 6400};
constexpr std::size_t kHeld = kHeldGrid.size();

// The grid's cell of `held` and the weight of its upper end.
std::pair<std::size_t, double> heldCell(double held) {
  // Written as a negated test so that NaN lands in the first cell along with zero and negative
  // values.
  if (!(held > 0.0)) return {0, 0.0};
  // The last cell with full weight, not the last grid point, because callers also read the entry
  // at index + 1. It also guarantees that the search below stops.
  if (held >= kHeldGrid.back()) return {kHeld - 2, 1.0};
  std::size_t i = 0;
  while (kHeldGrid[i + 1] <= held) ++i;
  // For 300 medals the search stops at index 3 (200 to 400) and the weight is (300 - 200) / 200 =
  // 0.5.
  return {i, (held - kHeldGrid[i]) / (kHeldGrid[i + 1] - kHeldGrid[i])};
}

}  // namespace

const char* choiceName(Choice choice) noexcept {
  switch (choice) {
    case Choice::Continue:
      return "続行";
    case Choice::Move:
      return "移動";
    case Choice::Quit:
      return "ヤメ";
  }
  return "ヤメ";
}

std::optional<std::string> checkPaths(const ReadingPaths& paths) {
  if (paths.lookGames < 1) return "lookGames must be 1 or more";
  if (paths.looks < 1) return "looks must be 1 or more";
  if (paths.paths < 1) return "paths must be 1 or more";
  if (paths.readPaths < 1 || paths.readPaths > paths.paths) {
    return "readPaths must be 1 to paths";
  }
  // The counts are known to be positive by now, so the casts cannot wrap, and the products are
  // formed in size_t rather than int.
  const auto cells = static_cast<std::size_t>(kSettingCount) *
                     static_cast<std::size_t>(paths.paths) * static_cast<std::size_t>(paths.looks);
  const auto readCells = static_cast<std::size_t>(kSettingCount) *
                         static_cast<std::size_t>(paths.readPaths) *
                         static_cast<std::size_t>(paths.looks);
  if (paths.net.size() != cells) return "net must hold 6 x paths x looks values";
  if (paths.lowest.size() != cells) return "lowest must hold 6 x paths x looks values";
  if (paths.logLikelihood.size() != readCells) {
    return "logLikelihood must hold 6 x readPaths x looks values";
  }
  for (std::size_t i = 0; i < cells; ++i) {
    // A path starts at net 0, so its low point can be neither above 0 nor above where it ends.
    // pathYen relies on this to keep the medals held afterwards from going negative.
    if (paths.lowest[i] > 0 || paths.lowest[i] > paths.net[i]) {
      return "lowest must be 0 or below and no more than net";
    }
  }
  for (const auto& log : paths.logLikelihood) {
    // Minus infinity is allowed: it marks a setting that the path's readings exclude. NaN or plus
    // infinity would spoil the subtraction of the largest log in planValue.
    for (const double l : log) {
      if (std::isnan(l) || l == std::numeric_limits<double>::infinity()) {
        return "logLikelihood must hold no NaN or +infinity";
      }
    }
  }
  return std::nullopt;
}

StopRuleOutcome StopRule::make(std::shared_ptr<const ReadingPaths> paths, const StopSetup& setup) {
  StopRuleOutcome outcome;
  if (!paths) {
    outcome.error = "paths: none given";
    return outcome;
  }
  if (auto fault = checkPaths(*paths)) {
    outcome.error = "paths: " + *fault;
    return outcome;
  }
  if (auto fault = checkPrior(setup.fresh)) {
    outcome.error = "fresh: the prior " + *fault;
    return outcome;
  }
  if (setup.moveGames < 0 || setup.moveGames > 32767) {
    outcome.error = "moveGames must be 0 to 32767";
    return outcome;
  }
  if (!std::isfinite(setup.exchangeRate) || setup.exchangeRate <= 0.0) {
    outcome.error = "exchangeRate must be a number above 0";
    return outcome;
  }

  // The order from here on matters: the prior, the yen factors and m_moveLooks come first, then
  // m_yen, then m_freshValue, since each stage reads the ones before it.
  StopRule rule;
  rule.m_pPaths = std::move(paths);
  rule.m_setup = setup;
  const ReadingPaths& p = *rule.m_pPaths;
  double sum = 0.0;
  for (const double w : setup.fresh) sum += w;
  for (std::size_t s = 0; s < rule.m_fresh.size(); ++s) {
    rule.m_fresh[s] = setup.fresh[s] / sum;
    rule.m_logFresh[s] = rule.m_fresh[s] > 0.0 ? std::log(rule.m_fresh[s]) : kNever;
  }
  rule.m_medalYen = 100.0 / setup.exchangeRate;
  // What a bought lot costs beyond what its medals fetch when changed back. At a rate of 7 a medal
  // is worth about 14.29 yen, so the premium is 1000 - 714.29 = 285.71 yen; at a rate of 5 it is
  // 0.
  rule.m_lotPremium = kLotYen - kLotMedals * rule.m_medalYen;
  rule.m_moveLooks = static_cast<double>(setup.moveGames) / p.lookGames;

  // Each setting's yen after t looks, from every held value of the grid.
  const auto looks = static_cast<std::size_t>(p.looks);
  rule.m_yen.assign(static_cast<std::size_t>(kSettingCount) * (looks + 1) * kHeld, 0.0);
  for (std::size_t s = 0; s < static_cast<std::size_t>(kSettingCount); ++s) {
    // Row 0 keeps its zeros, as no games make no yen. The averages use all the paths, not just
    // those that carry a reading.
    for (std::size_t t = 1; t <= looks; ++t) {
      for (std::size_t h = 0; h < kHeld; ++h) {
        double total = 0.0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(p.paths); ++k) {
          const std::size_t at = (s * static_cast<std::size_t>(p.paths) + k) * looks + t - 1;
          double after = 0.0;
          total += rule.pathYen(p.net[at], p.lowest[at], kHeldGrid[h], after);
        }
        rule.m_yen[(s * (looks + 1) + t) * kHeld + h] = total / p.paths;
      }
    }
  }

  // A fresh machine's values, from short days to long: each plan's later moves take the values of
  // days shorter than the one being solved.
  rule.m_freshValue.assign((looks + 1) * kHeld, 0.0);
  for (std::size_t t = 1; t <= looks; ++t) {
    for (std::size_t h = 0; h < kHeld; ++h) {
      // All plans are weighed, so play does not depend on the move value. That value may read the
      // row still being filled when a move costs less than one look, which is why only play is
      // stored.
      const ChoiceValues values =
          rule.weigh(rule.m_fresh, static_cast<double>(t), kHeldGrid[h], true);
      rule.m_freshValue[t * kHeld + h] = std::max(0.0, values.play);
    }
  }
  outcome.rule = std::move(rule);
  return outcome;
}

// Example at a rate of 7, from 30 medals with lowest -120 and net 40: the shortfall is 90, so 2
// lots are bought and 30 + 40 + 100 = 170 medals remain. The yen are 571.43 - 2 * 285.71, about 0:
// the 2000 yen spent equal the 140 medals gained.
double StopRule::pathYen(std::int32_t net, std::int32_t lowest, double held,
                         double& heldAfter) const {
  const double shortfall = -(held + lowest);
  const double lots = shortfall > 0.0 ? std::ceil(shortfall / kLotMedals) : 0.0;
  heldAfter = held + net + kLotMedals * lots;
  return m_medalYen * net - m_lotPremium * lots;
}

// Interpolates between two rows of looks and two held columns. A look of 2.5 gives the midpoint of
// rows 2 and 3.
double StopRule::yenAt(int setting, double look, double held) const {
  const auto looks = static_cast<std::size_t>(m_pPaths->looks);
  if (!(look > 0.0)) return 0.0;
  look = std::min(look, static_cast<double>(looks));
  const auto t = static_cast<std::size_t>(look);
  const double upper = look - static_cast<double>(t);
  const auto [h, right] = heldCell(held);
  const std::size_t base = static_cast<std::size_t>(setting) * (looks + 1);
  const auto at = [&](std::size_t row) {
    const double* cells = &m_yen[(base + row) * kHeld];
    return cells[h] + right * (cells[h + 1] - cells[h]);
  };
  const double lower = at(t);
  // Row t + 1 is read only for a fractional look. At the full length that row would belong to the
  // next setting, or lie past the end of the table for the last one.
  return upper > 0.0 ? lower + upper * (at(t + 1) - lower) : lower;
}

double StopRule::freshAt(double look, double held) const {
  const auto looks = static_cast<std::size_t>(m_pPaths->looks);
  // planValue passes a negative look when the games left do not cover the move; such a move is
  // worth 0.
  if (!(look > 0.0)) return 0.0;
  look = std::min(look, static_cast<double>(looks));
  const auto t = static_cast<std::size_t>(look);
  const double upper = look - static_cast<double>(t);
  const auto [h, right] = heldCell(held);
  const auto at = [&](std::size_t row) {
    const double* cells = &m_freshValue[row * kHeld];
    return cells[h] + right * (cells[h + 1] - cells[h]);
  };
  const double lower = at(t);
  return upper > 0.0 ? lower + upper * (at(t + 1) - lower) : lower;
}

double StopRule::endValue(const Posterior& posterior, double look, double held) const {
  double value = 0.0;
  for (int s = 0; s < kSettingCount; ++s) {
    const double p = posterior[static_cast<std::size_t>(s)];
    if (p > 0.0) value += p * yenAt(s, look, held);
  }
  return value;
}

// The caller keeps planLooks below look, so some of the day remains after the plan. Each possible
// true setting supplies its own paths, and its mean is weighted by the posterior chance of that
// setting.
double StopRule::planValue(const Posterior& posterior, int planLooks, double look,
                           double held) const {
  const ReadingPaths& p = *m_pPaths;
  const auto looks = static_cast<std::size_t>(p.looks);
  const auto n = static_cast<std::size_t>(planLooks);
  Posterior logPosterior{};
  for (std::size_t s = 0; s < logPosterior.size(); ++s) {
    logPosterior[s] = posterior[s] > 0.0 ? std::log(posterior[s]) : kNever;
  }
  const double rest = look - planLooks;
  double value = 0.0;
  for (std::size_t sigma = 0; sigma < posterior.size(); ++sigma) {
    if (!(posterior[sigma] > 0.0)) continue;
    double sum = 0.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(p.readPaths); ++k) {
      // Two different strides: the medals are stored for all paths, the readings only for the
      // first readPaths of each setting. Path k is the same day in both.
      const std::size_t at = (sigma * static_cast<std::size_t>(p.paths) + k) * looks + n - 1;
      const auto& log =
          p.logLikelihood[(sigma * static_cast<std::size_t>(p.readPaths) + k) * looks + n - 1];
      double after = 0.0;
      const double first = pathYen(p.net[at], p.lowest[at], held, after);
      // The posterior after the plan's games, had the day run as this path.
      Posterior next{};
      // The largest log is subtracted before exp so that long plans do not underflow to all zeros.
      // Logs of -2000 and -2001 become 1 and 0.37, which normalise to about 0.73 and 0.27.
      double top = kNever;
      for (std::size_t s = 0; s < next.size(); ++s) {
        next[s] = logPosterior[s] + log[s];
        top = std::max(top, next[s]);
      }
      double total = 0.0;
      for (double& w : next) {
        w = w == kNever ? 0.0 : std::exp(w - top);
        total += w;
      }
      for (double& w : next) w /= total;
      // After the plan the best of stopping, moving and playing to the end is taken, using the
      // posterior and purse this path leads to. No second look is planned here.
      const double later =
          std::max({0.0, freshAt(rest - m_moveLooks, after), endValue(next, rest, after)});
      sum += first + later;
    }
    value += posterior[sigma] * sum / p.readPaths;
  }
  return value;
}

ChoiceValues StopRule::weigh(const Posterior& posterior, double look, double held,
                             bool weighAll) const {
  ChoiceValues values;
  values.move = look - m_moveLooks > 0.0 ? freshAt(look - m_moveLooks, held) : 0.0;
  values.play = endValue(posterior, look, held);
  values.planGames = -1;  // to the end
  const double other = std::max(0.0, values.move);
  // Once playing to the end beats both alternatives the choice is already to continue, and a
  // further plan could only raise play, so the costly search can be skipped.
  if (weighAll || !(values.play > other)) {
    // Plan lengths double and stay short of the end: 10 looks left give plans of 1, 2, 4 and 8,
    // while one look or less gives none.
    for (int n = 1; n < look; n *= 2) {
      const double v = planValue(posterior, n, look, held);
      if (v > values.play) {
        values.play = v;
        values.planGames = n * m_pPaths->lookGames;
      }
    }
  }
  // Ties go against playing on: play and move both at 300 give Move, and both at 0 give Quit.
  if (values.play > other) {
    values.choice = Choice::Continue;
  } else if (values.move > 0.0) {
    values.choice = Choice::Move;
  } else {
    values.choice = Choice::Quit;
  }
  return values;
}

ChoiceValues StopRule::choose(const Posterior& posterior, int gamesLeft, int held,
                              bool weighAll) const {
  Posterior normal = posterior;
  double sum = 0.0;
  for (const double p : normal) sum += p > 0.0 ? p : 0.0;
  // Negative and NaN weights count as 0 in the sum. If nothing positive remains, or the sum is
  // infinite, the prior stands in.
  if (!(sum > 0.0) || !std::isfinite(sum)) {
    normal = m_fresh;
  } else {
    for (double& p : normal) p = p > 0.0 ? p / sum : 0.0;
  }
  const int left = std::clamp(gamesLeft, 0, longestGames());
  ChoiceValues values =
      weigh(normal, static_cast<double>(left) / m_pPaths->lookGames, std::max(held, 0), weighAll);
  // weigh marks playing to the end with -1 because it works in looks; here that becomes the
  // clamped number of games.
  if (values.planGames < 0) values.planGames = left;
  return values;
}

double StopRule::freshValue(int gamesLeft, int held) const {
  const int left = std::clamp(gamesLeft, 0, longestGames());
  return freshAt(static_cast<double>(left) / m_pPaths->lookGames, std::max(held, 0));
}

double StopRule::settingValue(int setting, int games, int held) const {
  // Settings count from 1 for callers but from 0 in the table; one out of range yields 0 instead
  // of a bad index.
  if (setting < 1 || setting > kSettingCount) return 0.0;
  const int left = std::clamp(games, 0, longestGames());
  return yenAt(setting - 1, static_cast<double>(left) / m_pPaths->lookGames, std::max(held, 0));
}

// Values only the plan of playing to the end, without weighing a later look or move, so it can be
// negative and can fall below the play value from choose.
double StopRule::playToEnd(const Posterior& posterior, int gamesLeft, int held) const {
  const int left = std::clamp(gamesLeft, 0, longestGames());
  Posterior normal = posterior;
  double sum = 0.0;
  for (const double p : normal) sum += p > 0.0 ? p : 0.0;
  if (!(sum > 0.0)) return endValue(m_fresh, left / static_cast<double>(m_pPaths->lookGames), held);
  for (double& p : normal) p = p > 0.0 ? p / sum : 0.0;
  return endValue(normal, static_cast<double>(left) / m_pPaths->lookGames, std::max(held, 0));
}

}  // namespace pachislot::analysis
