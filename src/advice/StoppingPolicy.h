// A stopping policy: at every look at the machine it chooses to go on (and when to look again),
// to move to a fresh machine or to stop for the day. The policy runs measure the built-in ones
// against each other on the same days; the hall reuses them beside its seat policies.
//
// Built in, by name:
// - "play-on": plays the day's games to the end.
// - "ev": stops once the posterior's expected payout rate falls below 1 (100 %), looking every
//   lookGames counted games and before the first.
// - "behind-1000": stops once the machine's net medals are 1000 or more down, looked at the first
//   counted game where they can be (a counted game loses at most its bet of 3 medals).
// - "hamari-800": stops at the first run of 800 counted games without a bonus on the machine.
// - "advisor": the stopping rule's choice (analysis/StopRule.h) every lookGames counted games.
// - "oracle": knows the machine's setting and plays the whole day where the rule's model expects
//   the day at that setting to pay more yen than it costs, else does not play at all.
//
// Ownership: a policy keeps pointers to what it was made with (the figures and the rule), which
// must outlive it. Threads: decide() is const and keeps nothing; one policy serves any number of
// threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/StopRule.h"

namespace pachislot::advice {

// What a policy sees at a look.
struct Look {
  int gamesPlayed = 0;  // counted games on this machine
  int gamesLeft = 0;    // counted games the day has left, before any move's cost
  std::array<double, kSettingCount> posterior{};  // the machine's reading; for readsPosterior
  std::int64_t net = 0;                           // medals paid less medals bet on this machine
  std::int32_t hamari = 0;                        // counted games since its last bonus ended
  std::int32_t held = 0;                          // medals held, the credit included
  int setting = 0;                                // the machine's true setting: the oracle's alone
};

struct Decision {
  analysis::Choice choice = analysis::Choice::Quit;
  int nextLook = 1;  // with Continue: counted games before the next look (1 or more)
};

class StoppingPolicy {
 public:
  virtual ~StoppingPolicy() = default;
  virtual const std::string& name() const noexcept = 0;
  // Whether decide() reads the posterior (the others are spared reading the draws).
  virtual bool readsPosterior() const noexcept = 0;
  virtual Decision decide(const Look& look) const = 0;
};

// The built-in names, in the order the reports list them.
inline constexpr std::array<std::string_view, 6> kPolicyNames{
    "play-on", "ev", "behind-1000", "hamari-800", "advisor", "oracle"};

struct PolicyContext {
  const std::array<analysis::SettingFigures, kSettingCount>* figures = nullptr;  // for ev
  const analysis::StopRule* rule = nullptr;  // for advisor and oracle
  int lookGames = 100;
};

// The built-in policy of that name, or null for a name that is none.
std::unique_ptr<StoppingPolicy> makePolicy(std::string_view name, const PolicyContext& context);

}  // namespace pachislot::advice
