// The panel 判断 without the window: what the panel shows of the day's advice, made off the window
// thread by the runner, at most once a second during auto play and at once by hand, one making at
// a time so that play is never held. The window half gives it the day as it stands (a copy of the
// data window's reading and the purse, seeDay) and the player's choices (AdviceAsk), and shows what
// comes back through AdviceDisplay.
//
// The rules it keeps to: a day given while a making is under way waits, and only the latest waits;
// a day given in auto play less than kAutoPaceSeconds after the last making began waits for tick();
// what comes back for an ask no longer asked is dropped and the day is made again for the new one.
// The stopping rule and the exact figures are made on the worker when the style, the prior, the
// move's cost, the rate or a longer rest asks for them, and kept.
//
// Ownership: the display and the runner belong to the caller and must outlive this object; the
// runner must drop a making still under way when this object goes (AdviceRunner). Each making
// holds its own copy of the machine's description and of the day, so one that outlives the window
// touches nothing of it. Threads: every call on the window thread; only the making runs elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "advice/Advice.h"
#include "advice/AdviceDisplay.h"
#include "advice/AdviceRunner.h"
#include "advice/SeenDay.h"
#include "analysis/StopRule.h"
#include "machine/MachineDescription.h"

namespace pachislot::advice {

// What the player asks the advice for.
struct AdviceAsk {
  PlaySetup play;             // the style and the exchange-rate box's text
  double exchangeRate = 7.0;  // that text's number
  analysis::Prior prior = analysis::kUniformPrior;
  int gamesLeft = 3000;  // 1..32767 (the box 残りゲーム数, or hours × games an hour)
  int moveGames = 100;
  int continuations = 2000;
  std::uint64_t seed = 1;

  bool operator==(const AdviceAsk&) const = default;
};

// The stopping rule and the exact figures of one style, prior, move's cost and rate.
struct KeptRule {
  PlayStyle style;
  analysis::Prior prior{};
  int moveGames = 0;
  double exchangeRate = 0.0;
  std::shared_ptr<const analysis::StopRule> rule;
  std::array<analysis::SettingFigures, kSettingCount> figures{};

  // Whether it serves `ask` (its paths as long as the games left, or the longest there are).
  bool serves(const AdviceAsk& ask) const;
};

// What a making made, handed back on the window thread.
struct AdviceMade {
  AdviceOutcome outcome;                 // the figures, or the error
  std::shared_ptr<const KeptRule> kept;  // the rule it used (none when it failed before one)
  int generation = 0;                    // of the ask it was made for
};

// Makes the rule and the exact figures for `ask` (blocking, a second or so; any thread).
std::shared_ptr<const KeptRule> makeKeptRule(const MachineDescription& machine,
                                             const AdviceAsk& ask);

class DayAdvice {
 public:
  static constexpr double kAutoPaceSeconds = 1.0;
  enum class Pace { ByHand, Auto };

  DayAdvice(const MachineDescription& machine, AdviceDisplay& display, AdviceRunner& runner);
  DayAdvice(const DayAdvice&) = delete;
  DayAdvice& operator=(const DayAdvice&) = delete;

  // The player's choices from here on; a change makes the last day given again, as by hand.
  void setAsk(const AdviceAsk& ask);
  // The day as it stands; `now` is seconds on a steady clock.
  void showDay(SeenDay day, Pace pace, double now);
  // The window's clock: a day that waited for its second begins when it is due.
  void tick(double now);

  const AdviceAsk& ask() const noexcept { return m_ask; }
  bool computing() const noexcept { return m_bComputing; }

 private:
  void tryStart();
  void start();
  void made(AdviceMade made);

  std::shared_ptr<const MachineDescription> m_pMachine;
  AdviceDisplay& m_display;
  AdviceRunner& m_runner;
  AdviceAsk m_ask;
  int m_generation = 0;  // counts the asks
  std::shared_ptr<const KeptRule> m_pKept;
  std::optional<SeenDay> m_lastDay;  // the latest day given, made again for a new ask
  std::optional<SeenDay> m_waiting;  // a day not yet begun
  Pace m_waitingPace = Pace::ByHand;
  bool m_bComputing = false;
  bool m_bShownForAsk = false;  // figures of the current ask are on the panel
  double m_now = 0.0;
  std::optional<double> m_lastStart;
};

}  // namespace pachislot::advice
