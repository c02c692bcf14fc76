// The advice (src/advice) in the hall: its stopping policies at the measured player's seat, its
// value of a seat as a seat policy, and its rule for the visitors who play by it. One stopping
// rule for each kind of day, made on the same kept paths (days of the hall's longest, played at
// each setting by the machine itself): what a move is worth is a fresh machine of that day's
// weights. A policy looks at the seat as the advice's policies look at a day: the games left in
// the day at the hall's pace, the machine's reading by the hall estimate (the week's counters and
// today's, its own games among them), the net medals and the medals held of the sitting, the
// machine's games since its last bonus.
//
// Ownership: a HallAdvice is a value sharing its paths and rules, read only once made; the
// policies it makes keep a pointer to it, which must outlive them.
// Threads: a made HallAdvice is read by any number of threads; each stopping policy it makes is
// one player's (it counts the games to its next look) and stays on one thread.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "advice/StoppingPolicy.h"
#include "analysis/Analysis.h"
#include "analysis/StopRule.h"
#include "hall/HallEstimate.h"
#include "hall/HallPolicy.h"
#include "hall/SeatPolicy.h"
#include "hall/StopPolicy.h"
#include "hall/VisitorAdvisor.h"
#include "machine/MachineDescription.h"
#include "runtime/Outcome.h"

namespace pachislot::hall {

// Counted games a hall day offers from a time on: the day's time over a counted game's share of
// it when played all day (12.75 hours over about 8000 games).
int gamesLeftAt(Tenths at);

// What a move costs in counted games: the walk (kMoveTenths) at the hall's pace.
int moveGames();

// What the advice's policies see at the seat: the sitting's counted games, the games left at the
// hall's pace, the sitting's net medals and medals held, the machine's games since its last bonus
// on its counter, the setting (for the oracle) and, when asked for, the hall estimate of the
// machine.
advice::Look seatLook(const StopContext& context, bool readsPosterior);

// An advice policy at the seat, one for each kind of day: asked on sitting down and then after as
// many counted games as its last decision said, its choice taken as it is.
std::unique_ptr<StopPolicy> adviceAtSeat(std::string name,
                                         std::unique_ptr<advice::StoppingPolicy> normal,
                                         std::unique_ptr<advice::StoppingPolicy> event);

struct HallAdviceSetup {
  PlayStyle style;            // every player's
  double exchangeRate = 7.0;  // medals per 100 yen
  std::uint64_t seed = 1;     // of the kept paths' streams
  int threads = 1;            // that play the kept paths
  int paths = 256;            // kept paths per setting
  int readPaths = 64;
};

class HallAdvice {
 public:
  // Plays the kept paths and solves a rule for each kind of day; a fault names what the advice
  // refused. Blocking: about a second on one core at the default paths.
  static Outcome<std::shared_ptr<const HallAdvice>> make(
      const MachineDescription& machine, const HallPolicy& policy, const HallAdviceSetup& setup,
      const std::array<analysis::SettingFigures, 6>& figures);

  const analysis::StopRule& rule(bool eventDay) const { return eventDay ? *m_event : *m_normal; }
  const std::array<analysis::SettingFigures, 6>& figures() const noexcept { return m_figures; }

  // The advice's stopping policy of that name at the seat (advice::kPolicyNames), or nothing.
  std::unique_ptr<StopPolicy> stopPolicy(std::string_view name) const;
  // The seat of the highest value by the rule, among the free ones; none when no seat is worth
  // more than going home.
  std::unique_ptr<SeatPolicy> seatPolicy() const;
  // The rule for visitors who play by the advice, read from the day's weights and today's
  // counter of the machine, every 100 counted games of their own.
  std::unique_ptr<VisitorAdvisor> visitorAdvisor(const HallPolicy& policy) const;

 private:
  HallAdvice() = default;

  std::array<analysis::SettingFigures, 6> m_figures{};
  std::optional<analysis::StopRule> m_normal;
  std::optional<analysis::StopRule> m_event;
};

}  // namespace pachislot::hall
