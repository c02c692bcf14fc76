/*
 * Judges a day already seen. advise checks the request, gets a posterior over the settings from
 * posteriorFrom, lets the stopping rule choose when one is given, then plays the games left many
 * times over. A continuation draws its setting from that posterior and its numbers from its own
 * stream, starts from the day's state, and yields medals, yen and the games until the reading
 * names a setting or tells the half. spreadOf and neededOf boil those lists down to means and
 * quantiles. Bad input comes back as an error text before anything is played, while a draw the
 * reading cannot take is thrown.
 */
#include "advice/Advice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "advice/ContinuationStart.h"
#include "analysis/AdviceWords.h"
#include "analysis/SettingDraw.h"

namespace pachislot::advice {
namespace {

// The log weight of an impossible setting: adding finite terms leaves it unchanged, and any finite
// weight beats it in a maximum.
constexpr double kNever = -std::numeric_limits<double>::infinity();

// The ⌈q K⌉-th smallest of K sorted values.
template <class T>
std::size_t rankOf(const std::vector<T>& sorted, double q) {
  // Gives a zero-based index, so 5 values yield index 0 for q = 0.1, 2 for 0.5 and 4 for 0.9. The
  // 1e-9 keeps a product that rounding left just above a whole number from moving up a rank. The
  // list must not be empty.
  const auto k = static_cast<double>(sorted.size());
  const auto rank = static_cast<std::size_t>(std::ceil(q * k - 1e-9));
  return std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
}

// Takes its values by copy because it sorts them; the caller's yenOutcomes must stay in the order
// played. At least one value is needed.
Spread spreadOf(std::vector<double> values) {
  Spread spread;
  const auto k = static_cast<double>(values.size());
  double sum = 0.0;
  for (const double v : values) sum += v;
  spread.mean = sum / k;
  double squares = 0.0;
  for (const double v : values) squares += (v - spread.mean) * (v - spread.mean);
  // Divides by K - 1, so a single value gets 0 instead of 0 / 0.
  spread.sd = values.size() > 1 ? std::sqrt(squares / (k - 1.0)) : 0.0;
  spread.standardError = spread.sd / std::sqrt(k);
  std::sort(values.begin(), values.end());
  spread.p10 = values[rankOf(values, 0.1)];
  spread.p50 = values[rankOf(values, 0.5)];
  spread.p90 = values[rankOf(values, 0.9)];
  return spread;
}

// Games of -1 become the largest long long, which no int can equal, so they sort last and a
// quantile that falls on one is none. For 5, -1, 3, -1 the share is 0.5, p10 is 3, the median 5
// and p90 none.
GamesNeeded neededOf(const std::vector<int>& games) {
  GamesNeeded needed;
  std::vector<long long> sorted;
  sorted.reserve(games.size());
  long long reached = 0;
  for (const int g : games) {
    if (g >= 0) ++reached;
    sorted.push_back(g >= 0 ? g : std::numeric_limits<long long>::max());
  }
  std::sort(sorted.begin(), sorted.end());
  needed.reachedShare = static_cast<double>(reached) / static_cast<double>(games.size());
  const auto at = [&sorted](double q) -> std::optional<int> {
    const long long v = sorted[rankOf(sorted, q)];
    if (v == std::numeric_limits<long long>::max()) return std::nullopt;
    return static_cast<int>(v);
  };
  needed.p10 = at(0.1);
  needed.median = at(0.5);
  needed.p90 = at(0.9);
  return needed;
}

}  // namespace

// Works in logs and subtracts the largest before exp, so the best setting becomes 1 and a long
// day's tiny likelihoods do not all underflow to 0. Log weights of -1000 and -1001 become 1 and
// 0.368, then 0.731 and 0.269.
std::array<double, kSettingCount> posteriorFrom(const analysis::Prior& prior,
                                                const std::array<double, kSettingCount>& evidence,
                                                const std::array<double, kSettingCount>& reading) {
  std::array<double, kSettingCount> log{};
  double top = kNever;
  for (std::size_t s = 0; s < log.size(); ++s) {
    log[s] = prior[s] > 0.0 ? std::log(prior[s]) + evidence[s] + reading[s] : kNever;
    // A single NaN would spread through the sum to all six chances, so it counts as impossible.
    if (std::isnan(log[s])) log[s] = kNever;
    top = std::max(top, log[s]);
  }
  std::array<double, kSettingCount> posterior{};
  // With no setting left the sum would be 0; returning here avoids dividing by it, and advise
  // recognises the zeros by their mass.
  if (top == kNever) return posterior;
  double sum = 0.0;
  for (std::size_t s = 0; s < log.size(); ++s) {
    posterior[s] = log[s] == kNever ? 0.0 : std::exp(log[s] - top);
    sum += posterior[s];
  }
  for (double& p : posterior) p /= sum;
  return posterior;
}

AdviceOutcome advise(const MachineDescription& machine, const SeenDay& day,
                     const AdviceRequest& request,
                     const std::array<analysis::SettingFigures, kSettingCount>& figures,
                     const analysis::StopRule* rule) {
  AdviceOutcome outcome;
  if (request.gamesLeft < 1 || request.gamesLeft > 32767) {
    outcome.error = "gamesLeft must be 1 to 32767";
    return outcome;
  }
  if (request.continuations < 1 || request.continuations > kMaxContinuations) {
    outcome.error = "continuations must be 1 to " + std::to_string(kMaxContinuations);
    return outcome;
  }
  if (request.move) {
    if (request.move->games < 0 || request.move->games > 32767) {
      outcome.error = "move.games must be 0 to 32767";
      return outcome;
    }
    for (const double p : request.move->posterior) {
      // Written as a negation so that NaN, which fails every comparison, is refused too.
      if (!(p >= 0.0) || !std::isfinite(p)) {
        outcome.error = "move.posterior must be six chances of 0 or more";
        return outcome;
      }
    }
  }
  if (auto fault = analysis::checkPrior(request.prior)) {
    outcome.error = "prior: " + *fault;
    return outcome;
  }
  for (const double e : request.evidence) {
    // Minus infinity passes: it rules a setting out.
    if (std::isnan(e) || e == std::numeric_limits<double>::infinity()) {
      outcome.error = "evidence must hold no NaN or +infinity";
      return outcome;
    }
  }
  AdviceFigures& f = outcome.figures;
  f.posterior = posteriorFrom(request.prior, request.evidence, day.reading.logLikelihood());
  double mass = 0.0;
  for (const double p : f.posterior) mass += p;
  if (!(mass > 0.0)) {
    outcome.error = "the day is impossible under every setting the prior allows";
    return outcome;
  }
  f.now = analysis::posteriorFigures(f.posterior, figures);
  f.gamesLeft = request.gamesLeft;
  f.continuations = request.continuations;
  f.gamesSeen = day.reading.countedGames();
  if (rule != nullptr) {
    f.choice = rule->choose(f.posterior, request.gamesLeft, day.purse.medals(), true);
    if (request.move) {
      const MoveOffer& offer = *request.move;
      const int left = request.gamesLeft - offer.games;
      // A move that uses up the games left is worth 0, and the rule is not asked about it.
      f.choice.move =
          left > 0
              ? std::max(0.0, rule->choose(offer.posterior, left, day.purse.medals(), true).play)
              : 0.0;
      // Stopping wins a tie, going on a tie with moving.
      f.choice.choice = analysis::Choice::Quit;
      // Play 120 and move 120 give Continue, play -5 and move 40 give Move, and play -5 and move 0
      // give Quit.
      if (f.choice.play > 0.0 && f.choice.play >= f.choice.move) {
        f.choice.choice = analysis::Choice::Continue;
      } else if (f.choice.move > 0.0 && f.choice.move > f.choice.play) {
        f.choice.choice = analysis::Choice::Move;
      }
    }
    // Comes after the move offer has been weighed, so the words match the final choice.
    f.words = analysis::adviceWords(f.choice, f.posterior, request.gamesLeft, f.gamesSeen);
  }

  // The log of the prior with the evidence: what the reading's log-likelihoods add to.
  std::array<double, kSettingCount> offset{};
  // Leaves the day's own log-likelihoods out: each continuation reads on from a copy of the day's
  // reading, which already holds them, and they would count twice.
  for (std::size_t s = 0; s < offset.size(); ++s) {
    offset[s] = request.prior[s] > 0.0 ? std::log(request.prior[s]) + request.evidence[s] : kNever;
  }
  const ContinuationStart start(machine, request.setup);
  const bool namedNow = analysis::namesSetting(f.posterior);
  const bool halfNow = analysis::tellsHalf(f.posterior);
  const auto k = static_cast<std::size_t>(request.continuations);
  std::vector<double> net(k);
  f.yenOutcomes.resize(k);
  // 0 stands for a reading that already holds now, -1 for one not reached; the loop overwrites a
  // -1 at the first game where it holds.
  f.nameGames.assign(k, namedNow ? 0 : -1);
  f.halfGames.assign(k, halfNow ? 0 : -1);
  // The style the continuations' stops are judged by, which a reading of a day that kept its
  // bonus draws back weighs (one of them shown weighs every style alike).
  DrawStyle played;
  played.stopRate = static_cast<std::int16_t>(request.setup.style.stopRate);
  played.hazushiGames = static_cast<std::int16_t>(request.setup.style.hazushi.value_or(0));
  // A reading over hidden flags reads a draw in some microseconds: only the first continuations
  // are read on for the games needed.
  const std::size_t read = day.reading.bonusDraws() == analysis::BonusDraws::Concealed
                               ? std::min<std::size_t>(k, kConcealedReadings)
                               : k;
  f.nameGames.resize(read);
  f.halfGames.resize(read);
  for (std::size_t c = 0; c < k; ++c) {
    UniformRandom stream;
    // The stream number depends on c alone, so raising the number of continuations leaves the
    // earlier ones' results as they were.
    stream.seed(request.seed, request.streamBase + c);
    const int setting = analysis::drawSetting(f.posterior, stream);
    const DayState state = start.stateFor(day, setting, stream);
    MachinePlay play(machine, state, stream);
    play.play(request.gamesLeft);
    f.yenOutcomes[c] = play.balance() - play.startBalance();
    net[c] = static_cast<double>(play.net());
    // Yen and medals are kept for all continuations; only the costly reading on is skipped, where
    // both answers are known or c is past the limit.
    if ((namedNow && halfNow) || c >= read) continue;

    // The day's reading, read on through the continuation's draws and tested at every counted
    // game on its log weights.
    analysis::SequenceEstimator reading = day.reading;
    const std::int64_t from = reading.countedGames();
    std::int64_t counted = from;
    bool named = namedNow;
    bool half = halfNow;
    for (const DrawRecord& draw : play.log()) {
      if (const auto fault = reading.add(draw, played)) {
        throw std::runtime_error("a continuation's draw cannot be read: " + fault->reason);
      }
      // A draw that adds no counted game still enters the reading, but its effect is first tested
      // at the next counted game.
      if (reading.countedGames() == counted) continue;
      counted = reading.countedGames();
      std::array<double, kSettingCount> weights{};
      for (std::size_t s = 0; s < weights.size(); ++s) {
        weights[s] = offset[s] + reading.logLikelihood()[s];
      }
      // Counts from the present: a day with 1200 counted games whose setting is first named at
      // 1450 gives 250. Losing the name later does not change it.
      const int games = static_cast<int>(counted - from);
      if (!named && analysis::namesSettingByLog(weights)) {
        named = true;
        f.nameGames[c] = games;
      }
      if (!half && analysis::tellsHalfByLog(weights)) {
        half = true;
        f.halfGames[c] = games;
      }
      if (named && half) break;
    }
  }
  f.netMedals = spreadOf(net);
  f.yen = spreadOf(f.yenOutcomes);
  // Shares and quantiles here are over the continuations read on, which can be fewer than those
  // behind the yen.
  f.toName = neededOf(f.nameGames);
  f.toHalf = neededOf(f.halfGames);
  return outcome;
}

}  // namespace pachislot::advice
