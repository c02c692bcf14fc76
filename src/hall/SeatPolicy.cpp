/*
 * Chooses a machine for the player by one of several rules, each a small class reached only
 * through seatPolicy. Apart from the random seat, the classes here differ just in the score they
 * give a machine: freeMachines lists the candidates and best takes the highest. What a rule reads
 * beyond the hall comes in the SeatContext, and a rule whose source is not set there throws
 * logic_error. The advisor's policy is made by HallAdvice instead.
 */
#include "hall/SeatPolicy.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

#include "hall/HallAdvice.h"
#include "hall/HallDraws.h"

namespace pachislot::hall {
namespace {

// Lists machines by index from 0 upwards; best relies on this order to settle ties.
std::vector<int> freeMachines(const HallView& hall, const SeatContext& context) {
  std::vector<int> out;
  for (int m = 0; m < hall.machines(); ++m) {
    if (!hall.free(m)) continue;
    if (std::find(context.left.begin(), context.left.end(), m) != context.left.end()) continue;
    out.push_back(m);
  }
  return out;
}

// The free machine of the highest score; ties to the first (the lowest number).
std::optional<int> best(const std::vector<int>& machines, const std::function<double(int)>& score) {
  // Stays empty when there are no machines. Only a strictly higher score replaces the choice:
  // scores 2, 5, 5 for machines 0, 3, 7 give machine 3. Testing chosen as well lets the first
  // machine in whatever its score.
  std::optional<int> chosen;
  double top = -std::numeric_limits<double>::infinity();
  for (int m : machines) {
    const double s = score(m);
    if (!chosen || s > top) {
      chosen = m;
      top = s;
    }
  }
  return chosen;
}

const HallEstimator& estimatorOf(const SeatContext& context) {
  if (context.estimator == nullptr) throw std::logic_error("this seat policy reads the estimate");
  return *context.estimator;
}

class RandomSeat final : public SeatPolicy {
 public:
  std::string name() const override { return "random"; }
  std::optional<int> choose(const HallView& hall, const SeatContext& context) override {
    if (context.stream == nullptr) throw std::logic_error("the random seat draws from a stream");
    const std::vector<int> open = freeMachines(hall, context);
    // One value of the stream whether or not a machine is free.
    const std::vector<double> even(std::max<std::size_t>(open.size(), 1), 1.0);
    // With no free machine the list holds a single weight and the pick is thrown away, so the
    // player's later draws do not depend on whether the hall was full.
    const std::size_t pick = drawIndex(even, *context.stream);
    if (open.empty()) return std::nullopt;
    return open[pick];
  }
};

class MostGamesSeat final : public SeatPolicy {
 public:
  std::string name() const override { return "most-games"; }
  std::optional<int> choose(const HallView& hall, const SeatContext& context) override {
    return best(freeMachines(hall, context), [&](int m) {
      double week = 0.0;
      // Two machines at 3000 games today, with weeks of 20000 and 35000, score 3000.002 and
      // 3000.0035, so the second wins; one more game today would outweigh either week.
      for (const PastDay& d : hall.past(m)) week += static_cast<double>(d.counter.games);
      // Today's games first; the week's only among machines equal today (below one game).
      return static_cast<double>(hall.counter(m).games) + week / 1e7;
    });
  }
};

class BestCountsSeat final : public SeatPolicy {
 public:
  std::string name() const override { return "best-counts"; }
  std::optional<int> choose(const HallView& hall, const SeatContext& context) override {
    const HallEstimator& estimator = estimatorOf(context);
    // Ranks by the payout expected over the whole estimate, not by the likeliest setting.
    return best(freeMachines(hall, context),
                [&](int m) { return estimator.expectedPayout(estimator.estimate(hall, m)); });
  }
};

class SueokiSeat final : public SeatPolicy {
 public:
  std::string name() const override { return "sueoki"; }
  std::optional<int> choose(const HallView& hall, const SeatContext& context) override {
    const HallEstimator& estimator = estimatorOf(context);
    const std::vector<int> open = freeMachines(hall, context);
    // Machines whose last past day ended with net below zero, which means its players lost. A
    // machine without a past day is not among them.
    std::vector<int> losers;
    for (int m : open) {
      const auto past = hall.past(m);
      if (!past.empty() && past.back().counter.net < 0) losers.push_back(m);
    }
    // With no losers all the open machines compete, and one without a past day scores 0, behind
    // any positive payout. Only yesterday's counts are weighed, not today's or the week's.
    return best(losers.empty() ? open : losers, [&](int m) {
      const auto past = hall.past(m);
      if (past.empty()) return 0.0;
      const DaySummary& y = past.back().counter;
      return estimator.expectedPayout(estimator.weigh(y.games, y.bigs, y.regs));
    });
  }
};

class OracleSeat final : public SeatPolicy {
 public:
  std::string name() const override { return "oracle"; }
  std::optional<int> choose(const HallView& hall, const SeatContext& context) override {
    // The settings are indexed by machine as the hall view counts them, from 0, so the list must
    // have an entry for every machine.
    if (context.settings == nullptr) throw std::logic_error("the oracle reads the settings");
    return best(freeMachines(hall, context), [&](int m) {
      return static_cast<double>((*context.settings)[static_cast<std::size_t>(m)]);
    });
  }
};

}  // namespace

const std::vector<std::string>& seatPolicyNames() {
  // A name added here also needs its branch in seatPolicy, which returns null for a name it does
  // not know.
  static const std::vector<std::string> names{"random", "most-games", "best-counts",
                                              "sueoki", "advisor",    "oracle"};
  return names;
}

bool seatPolicyNeedsAdvice(std::string_view name) {
  return name == "advisor";
}

// The caller has to test for null: it also comes back for advisor when no advice is given.
std::unique_ptr<SeatPolicy> seatPolicy(std::string_view name, const HallAdvice* advice) {
  if (name == "advisor") return advice != nullptr ? advice->seatPolicy() : nullptr;
  if (name == "random") return std::make_unique<RandomSeat>();
  if (name == "most-games") return std::make_unique<MostGamesSeat>();
  if (name == "best-counts") return std::make_unique<BestCountsSeat>();
  if (name == "sueoki") return std::make_unique<SueokiSeat>();
  if (name == "oracle") return std::make_unique<OracleSeat>();
  return nullptr;
}

}  // namespace pachislot::hall
