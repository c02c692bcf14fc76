/*
 * Holds the built-in stopping policies and makes them by name. The caller passes a look at the day
 * and gets back a choice and the number of games until the next look. The policies change nothing
 * after construction, so each decision rests on the look alone plus the figures or the rule they
 * refer to. Those two are held by reference and must outlive the policy.
 */
#include "advice/StoppingPolicy.h"

#include <algorithm>
#include <stdexcept>

#include "analysis/PosteriorFigures.h"

namespace pachislot::advice {
namespace {

using analysis::Choice;

constexpr std::int64_t kBehindMedals = 1000;
constexpr int kHamariGames = 800;
constexpr int kMostLostPerGame = 3;  // a counted game bets 3 medals

class Named : public StoppingPolicy {
 public:
  explicit Named(std::string name) : m_name(std::move(name)) {}
  const std::string& name() const noexcept override { return m_name; }
  bool readsPosterior() const noexcept override { return false; }

 private:
  std::string m_name;
};

class PlayOn final : public Named {
 public:
  using Named::Named;
  Decision decide(const Look& look) const override {
    return {Choice::Continue, std::max(look.gamesLeft, 1)};
  }
};

class ExpectedPayout final : public Named {
 public:
  ExpectedPayout(std::string name, const PolicyContext& context)
      : Named(std::move(name)), m_figures(*context.figures), m_look(context.lookGames) {}
  bool readsPosterior() const noexcept override { return true; }
  Decision decide(const Look& look) const override {
    const double payout = analysis::posteriorFigures(look.posterior, m_figures).expectedPayout;
    // The payout is a ratio of medals out to medals in, so below 1.0 the machine is expected to
    // lose. Exactly 1.0 plays on.
    if (payout < 1.0) return {Choice::Quit, 1};
    return {Choice::Continue, m_look};
  }

 private:
  const std::array<analysis::SettingFigures, kSettingCount>& m_figures;
  int m_look;
};

class Behind final : public Named {
 public:
  using Named::Named;
  Decision decide(const Look& look) const override {
    const std::int64_t room = look.net + kBehindMedals;  // medals still to lose before the stop
    if (room <= 0) return {Choice::Quit, 1};
    // Rounds up to the earliest game at which the stop could be reached if every game lost its 3
    // medals. At a net of -400 the room is 600, so the next look comes after 200 games; a room of
    // 601 gives 201.
    const std::int64_t games = (room + kMostLostPerGame - 1) / kMostLostPerGame;
    return {Choice::Continue, static_cast<int>(std::min<std::int64_t>(games, 32767))};
  }
};

class Hamari final : public Named {
 public:
  using Named::Named;
  Decision decide(const Look& look) const override {
    if (look.hamari >= kHamariGames) return {Choice::Quit, 1};
    // The limit cannot be reached sooner than this: at 500 the next look is 300 games away.
    return {Choice::Continue, kHamariGames - look.hamari};
  }
};

class Advisor final : public Named {
 public:
  Advisor(std::string name, const PolicyContext& context)
      : Named(std::move(name)), m_rule(*context.rule), m_look(context.lookGames) {}
  bool readsPosterior() const noexcept override { return true; }
  Decision decide(const Look& look) const override {
    const analysis::ChoiceValues values = m_rule.choose(look.posterior, look.gamesLeft, look.held);
    // The rule's choice is passed on as it is, so this policy can also answer Move.
    return {values.choice, m_look};
  }

 private:
  const analysis::StopRule& m_rule;
  int m_look;
};

class Oracle final : public Named {
 public:
  Oracle(std::string name, const PolicyContext& context)
      : Named(std::move(name)), m_rule(*context.rule) {}
  Decision decide(const Look& look) const override {
    // Decides only before the first game, from the true setting; a value of exactly 0 quits. Once
    // it has started, it plays the day out.
    if (look.gamesPlayed == 0 &&
        !(m_rule.settingValue(look.setting, look.gamesLeft, look.held) > 0.0)) {
      return {Choice::Quit, 1};
    }
    return {Choice::Continue, std::max(look.gamesLeft, 1)};
  }

 private:
  const analysis::StopRule& m_rule;
};

}  // namespace

// An unknown name gives nullptr, which the caller must check, while a known name whose figures or
// rule are absent from the context throws.
std::unique_ptr<StoppingPolicy> makePolicy(std::string_view name, const PolicyContext& context) {
  const std::string text(name);
  if (name == "play-on") return std::make_unique<PlayOn>(text);
  if (name == "behind-1000") return std::make_unique<Behind>(text);
  if (name == "hamari-800") return std::make_unique<Hamari>(text);
  if (name == "ev") {
    if (context.figures == nullptr)
      throw std::invalid_argument("ev needs the six settings' figures");
    return std::make_unique<ExpectedPayout>(text, context);
  }
  if (name == "advisor" || name == "oracle") {
    if (context.rule == nullptr) throw std::invalid_argument(text + " needs the stopping rule");
    if (name == "advisor") return std::make_unique<Advisor>(text, context);
    return std::make_unique<Oracle>(text, context);
  }
  return nullptr;
}

}  // namespace pachislot::advice
