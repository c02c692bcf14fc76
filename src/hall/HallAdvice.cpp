/*
 * Connects the advice's rules to the hall: HallAdvice::make() plays the paths once and solves two
 * stop rules from them, and the adapters here consult the advice for the guest's stopping, the
 * guest's choice of seat and the visitors. Each adapter picks its rule or policy by the kind of
 * day, and gamesLeftAt() turns the hall's clock into the game counts they work in. The seat and
 * visitor adapters hold a reference to the HallAdvice, and the contexts for the stopping policies
 * point into it.
 */
#include "hall/HallAdvice.h"

#include <algorithm>
#include <limits>

#include "advice/ReadingPaths.h"
#include "advice/StoppingPolicy.h"
#include "hall/GuestDay.h"

namespace pachislot::hall {
namespace {

constexpr int kLookGames = 100;      // counted games between the looks of ev and the advisor
constexpr int kDayGames = 8000;      // a hall day played all day, about
// Whole looks: 8200 / 100 = 82, a little beyond the 8000 games that gamesLeftAt() gives at
// opening.
constexpr int kLongestGames = 8200;  // the kept paths' games: the longest day's, in looks

// One of the advice's policies at the seat, for each kind of day, looking when it says.
class AdviceStop final : public StopPolicy {
 public:
  AdviceStop(std::string name, std::unique_ptr<advice::StoppingPolicy> normal,
             std::unique_ptr<advice::StoppingPolicy> event)
      : m_name(std::move(name)), m_normal(std::move(normal)), m_event(std::move(event)) {}

  std::string name() const override { return m_name; }

  StopChoice decide(const StopContext& c) override {
    // A new sitting looks at once, whatever wait the last one left over.
    if (c.justSat) m_wait = 0;
    // Counts calls, which playGuestDay makes on sitting down and then after counted games outside
    // a bonus. With a nextLook of 100 the following 99 calls return Continue and bring m_wait down
    // to 1, and the 100th looks again.
    if (m_wait > 1) {
      --m_wait;
      return StopChoice::Continue;
    }
    const advice::StoppingPolicy& policy = c.hall->eventDay() ? *m_event : *m_normal;
    const advice::Look look = seatLook(c, policy.readsPosterior());
    const advice::Decision decision = policy.decide(look);
    m_wait = std::max(decision.nextLook, 1);
    switch (decision.choice) {
      case analysis::Choice::Continue:
        return StopChoice::Continue;
      case analysis::Choice::Move:
        return StopChoice::Move;
      case analysis::Choice::Quit:
        return StopChoice::Quit;
    }
    return StopChoice::Quit;
  }

 private:
  std::string m_name;
  std::unique_ptr<advice::StoppingPolicy> m_normal;
  std::unique_ptr<advice::StoppingPolicy> m_event;
  int m_wait = 0;  // counted games to the next look
};

// The free seat the rule values most: the best plan at it from the hall estimate of the machine,
// with the games left and no medals held.
class AdviceSeat final : public SeatPolicy {
 public:
  explicit AdviceSeat(const HallAdvice& advice) : m_advice(advice) {}
  std::string name() const override { return "advisor"; }
  std::optional<int> choose(const HallView& hall, const SeatContext& context) override {
    if (context.estimator == nullptr)
      throw std::logic_error("the advisor's seat reads the estimate");
    const analysis::StopRule& rule = m_advice.rule(hall.eventDay());
    const int left = gamesLeftAt(hall.clock());
    std::optional<int> chosen;
    double top = 0.0;  // going home is worth 0: a seat must be worth more
    for (int m = 0; m < hall.machines(); ++m) {
      if (!hall.free(m)) continue;
      if (std::find(context.left.begin(), context.left.end(), m) != context.left.end()) continue;
      const double value = rule.choose(context.estimator->estimate(hall, m), left, 0, true).play;
      // Strictly more, so a tie keeps the lower index; with no value above 0 nothing is chosen,
      // which playGuestDay takes as going home.
      if (value > top) {
        top = value;
        chosen = m;
      }
    }
    return chosen;
  }

 private:
  const HallAdvice& m_advice;
};

// Visitors who play by the advice: the day's weights and today's counter, looked at every
// kLookGames counted games of their own; a move is a visitor getting up too.
class AdviceVisitors final : public VisitorAdvisor {
 public:
  AdviceVisitors(const HallAdvice& advice, HallPolicy policy)
      : m_advice(advice), m_estimator(std::move(policy), advice.figures(), 1) {}
  bool quits(const Session& session, const CounterView& counter, Tenths at,
             bool eventDay) const override {
    // The remainder is 0 at 0 games too, so a visitor asked about before the first game is judged
    // as well.
    if (session.games() % kLookGames != 0) return false;
    const analysis::Prior& weights =
        eventDay ? m_estimator.policy().eventWeights : m_estimator.policy().normalWeights;
    const SettingChances counts = m_estimator.countsAlone(counter);
    SettingChances posterior{};
    double sum = 0.0;
    for (std::size_t s = 0; s < posterior.size(); ++s)
      sum += (posterior[s] = weights[s] * counts[s]);
    // Scales the products to a sum of 1: 0.02 and 0.06 with the rest 0 become 0.25 and 0.75. When
    // all are 0 the divisor is 1, which keeps the zeros and avoids dividing by zero.
    for (double& p : posterior) p /= sum > 0.0 ? sum : 1.0;
    // Capped before the narrowing, so a larger 64-bit count still fits an int.
    const int held = static_cast<int>(std::min<std::int64_t>(session.medalsHeld(), 1 << 30));
    return m_advice.rule(eventDay).choose(posterior, gamesLeftAt(at), held).choice !=
           analysis::Choice::Continue;
  }

 private:
  const HallAdvice& m_advice;
  HallEstimator m_estimator;
};

}  // namespace

advice::Look seatLook(const StopContext& c, bool readsPosterior) {
  PlayerHall& hall = *c.hall;
  const Session& session = hall.session();
  advice::Look look;
  look.gamesPlayed = static_cast<int>(session.games());
  look.gamesLeft = gamesLeftAt(hall.clock());
  look.net = session.net();
  // Taken from the machine's counter, not the session, so games played before this sitting count
  // too.
  look.hamari = static_cast<std::int32_t>(hall.counter(c.machine).sinceBonus);
  look.held = static_cast<std::int32_t>(
      std::min<std::int64_t>(session.medalsHeld(), std::numeric_limits<std::int32_t>::max()));
  look.setting = c.setting.value_or(0);
  // A policy that does not read the posterior works without an estimator and is spared the
  // estimate.
  if (readsPosterior) {
    if (c.estimator == nullptr) throw std::logic_error("the advice reads the hall estimate");
    look.posterior = c.estimator->estimate(hall, c.machine);
  }
  return look;
}

std::unique_ptr<StopPolicy> adviceAtSeat(std::string name,
                                         std::unique_ptr<advice::StoppingPolicy> normal,
                                         std::unique_ptr<advice::StoppingPolicy> event) {
  return std::make_unique<AdviceStop>(std::move(name), std::move(normal), std::move(event));
}

int gamesLeftAt(Tenths at) {
  const Tenths left = std::max<Tenths>(0, kClosing - at);
  // Multiplied in 64 bits: at 12:00 the 387000 tenths left times 8000 is 3096000000, too large for
  // 32 signed bits. Divided by 459000 it gives 6745, the fraction dropped.
  return static_cast<int>(std::int64_t{left} * kDayGames / kClosing);
}

int moveGames() {
  // 1200 * 8000 / 459000 is 20.9, so a move costs 20 games.
  return gamesLeftAt(kClosing - kMoveTenths);
}

Outcome<std::shared_ptr<const HallAdvice>> HallAdvice::make(
    const MachineDescription& machine, const HallPolicy& policy, const HallAdviceSetup& setup,
    const std::array<analysis::SettingFigures, 6>& figures) {
  advice::PathsSetup paths;
  paths.style = setup.style;
  paths.games = kLongestGames;
  paths.lookGames = kLookGames;
  paths.paths = setup.paths;
  paths.readPaths = setup.readPaths;
  paths.seed = setup.seed;
  paths.threads = setup.threads;
  const advice::PathsOutcome played = advice::playPaths(machine, paths);
  if (played.error) return Fault{"advice", *played.error, 0};
  // Plain new, since std::make_shared cannot reach the private constructor.
  std::shared_ptr<HallAdvice> made(new HallAdvice());
  made->m_figures = figures;
  // Both rules come from the same paths and differ in their weights; a fault in either returns
  // before a half-made advice gets out.
  for (const bool event : {false, true}) {
    analysis::StopSetup stop;
    stop.fresh = event ? policy.eventWeights : policy.normalWeights;
    stop.moveGames = moveGames();
    stop.exchangeRate = setup.exchangeRate;
    analysis::StopRuleOutcome rule = analysis::StopRule::make(played.paths, stop);
    if (rule.error) return Fault{"advice", *rule.error, 0};
    (event ? made->m_event : made->m_normal) = std::move(*rule.rule);
  }
  return std::shared_ptr<const HallAdvice>(std::move(made));
}

std::unique_ptr<StopPolicy> HallAdvice::stopPolicy(std::string_view name) const {
  const auto known = std::find(advice::kPolicyNames.begin(), advice::kPolicyNames.end(), name);
  if (known == advice::kPolicyNames.end()) return nullptr;
  // make() fills both rules before it hands out an advice, so the optionals hold a value here.
  const advice::PolicyContext normal{&m_figures, &*m_normal, kLookGames};
  const advice::PolicyContext event{&m_figures, &*m_event, kLookGames};
  return adviceAtSeat(std::string(name), advice::makePolicy(name, normal),
                      advice::makePolicy(name, event));
}

std::unique_ptr<SeatPolicy> HallAdvice::seatPolicy() const {
  return std::make_unique<AdviceSeat>(*this);
}

std::unique_ptr<VisitorAdvisor> HallAdvice::visitorAdvisor(const HallPolicy& policy) const {
  return std::make_unique<AdviceVisitors>(*this, policy);
}

}  // namespace pachislot::hall
