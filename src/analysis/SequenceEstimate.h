// The setting read from the whole day, draw by draw: under each of the six settings the exact
// log-likelihood of every role drawn, with the small-role counter replayed under that setting.
//
// A day shows enough to follow the machine. Outside bonus games every bet lowers the counter by
// the bet times the setting's bet multiplier and every payout raises it by the payout times the
// payout multiplier; a bonus that ends with two or more JAC-ins clears it under every setting;
// the coin press of an ordinary game picks the low state when the counter is above 0 and the
// high state otherwise, and a replay's free game plays on in the state of the game before. The
// draws' kinds, roles, bets and payouts tell when bonuses begin and end as the machine works it
// out (held flags, the JAC sets' games and wins, a Reg inside a Big and a Big inside a Reg, a Big
// ended by its games or by its JAC-ins), so under each setting the state of every ordinary game
// is known, and the chance of its drawn role (or of none) is the model's exact one from the
// 24-bit grid. A Big small-role game adds its role's chance in that state; a JAC game adds
// nothing, since the JAC state draws alike under every setting. Whether stops hit, the
// skill-stop rate and the hazushi box weigh every setting alike and are left out.
//
// A day whose role list kept its bonus draws back (BonusDraws::Concealed: a hidden day shows a
// BIG or REG only once it is lined up) shows "なし" where one was drawn, and a flag can then be
// held unseen. That reading sums, under each setting, over the ways the flags can stand (none,
// Big, Reg, both) together with the stop's percent, whose carry from stop to stop (PercentCarry)
// ties the stops together: a forward sum over these hidden states of the chance of every draw as
// shown (JAC games too) and of every stop's outcome, hit or missed at its threshold as the
// machine judges it (the skill-stop rate, the floor of replays and bonus-ins, the hazushi rule,
// a JAC's certain win) by the style the draw was played with (DrawStyle). Its log-likelihood is
// the whole chance of the log as shown. A log from the reset starts with no flag held and the
// percent at 0; the drawn role is judged first, then a held Reg flag, then a held Big flag.
//
// A day that does not start at the machine's reset (DayStart::MidDay) has an unknown counter,
// and its bonus under way and held flags are unknown too: its draws are checked as far as they
// can be, but weighed only from the draw after the first bonus that is seen from its start and
// ends with a clearing (fromDraw). With the bonus draws concealed no Big flag can be held there
// (a Big began since the last ordinary game, and bonus games draw no BIG), but a Reg flag may:
// that reading takes it as held or not alike, with the percent at its long-run law, the one part
// of it that is not exact.
//
// Cost: six counters and six sums; add() allocates nothing and takes some tens of nanoseconds,
// or with the bonus draws concealed some microseconds (24 vectors over the percents).
// Ownership: a value holding its own copy of the models' chances.
// Threads: an object is used on one thread at a time; distinct objects are independent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/MachineModel.h"
#include "analysis/PercentCarry.h"
#include "machine/MachineDescription.h"
#include "record/GameLog.h"

namespace pachislot::analysis {

enum class DayStart {
  Reset,  // the first draw follows the machine's reset: counter 0, high state, no flag held
  MidDay  // a log from elsewhere: nothing is known of the machine at its first draw
};

// How the day's role list showed its bonus draws.
enum class BonusDraws {
  Shown,     // every draw as drawn: the held flags are known from the log
  Concealed  // a BIG or REG drawn may have been kept from it (DrawStyle::bonusConcealed)
};

// Which part of a draw the machine could not have given, and why.
enum class DrawField { Kind, Role, Bet, Paid };
struct DrawFault {
  DrawField field;
  std::string reason;  // e.g. "is 5, but a bell pays 0 or 8"
};

struct SequenceOutcome;

// Whether the draws tell that something holds: yes, no, or not at all (a mid-day log before what
// would tell it).
enum class Told : std::uint8_t { No, Yes, Unknown };

// The machine as the draws so far leave it, for a player who goes on from here: what the next
// game is and what of a bonus is under way, the flags held and the replay won. The role list
// shows every role drawn, so a flag drawn and missed is seen; a log from mid-day cannot tell a
// flag held before its first draw, nor (until its first bonus) the bonus's course.
struct Standing {
  bool courseKnown = true;             // false: a mid-day log before its first bonus
  DrawKind next = DrawKind::Ordinary;  // the kind of the next game (Ordinary when unknown)
  std::int16_t bigGamesLeft = 0;       // of the Big under way, as the machine counts them
  std::int16_t jacInsLeft = 0;
  std::int16_t jacIn = 0;     // JAC-ins of the bonus under way
  std::int16_t jacGames = 0;  // JAC games left in the set under way
  std::int16_t jacHits = 0;   // JAC wins in it
  Told bigHeld = Told::No;
  Told regHeld = Told::No;
  // Yes: the next game is free; Unknown: a replay paying nothing was drawn last, won or missed.
  Told replayWon = Told::No;
};

class SequenceEstimator {
 public:
  // `models` are one role chain at settings 1..6 (index 0..5) under one set of rules. Refused:
  // models of different chains or rules, JAC odds that differ by setting, a BIG, REG, bonus-in
  // or JAC role paying no medals (its win could not be told from a miss), more than 255 roles,
  // and for a mid-day log a BIG and a REG paying alike (a held flag's payout names it). With the
  // bonus draws concealed also: a BIG and a REG paying alike, BIG or REG roles paying other than
  // the held flag of their kind, and a percent range above PercentCarry::kMostRange. `carry` is
  // the percent's chain (by default the machine's for the rules' range).
  static SequenceOutcome create(const std::array<MachineModel, kSettingCount>& models,
                                DayStart start = DayStart::Reset,
                                BonusDraws draws = BonusDraws::Shown,
                                const std::optional<PercentCarry>& carry = std::nullopt);
  // The same for a machine's six settings, modelled from its description.
  static SequenceOutcome create(const MachineDescription& machine, DayStart start = DayStart::Reset,
                                BonusDraws draws = BonusDraws::Shown);

  // Takes the next draw, played with `style`. A draw the machine could not have given under any
  // setting comes back as a fault naming its field, and leaves the estimator as it was; so does
  // a draw whose bonus draws were concealed, for a reading of them shown.
  std::optional<DrawFault> add(const DrawRecord& draw, const DrawStyle& style = {});

  BonusDraws bonusDraws() const noexcept {
    return m_hidden ? BonusDraws::Concealed : BonusDraws::Shown;
  }

  // Draws taken so far.
  std::int64_t draws() const noexcept { return m_draws; }
  // Of them, the games the main window counts: ordinary games whose stop began no bonus.
  std::int64_t countedGames() const noexcept { return m_countedGames; }
  // The draw (1 for the first) the sequence is weighed from; none while a mid-day log has shown
  // no clearing yet.
  std::optional<std::int64_t> fromDraw() const noexcept { return m_fromDraw; }
  // The log-likelihood of the draws weighed, settings 1..6: -infinity for a setting that cannot
  // give them, 0 for all while nothing is weighed.
  const std::array<double, kSettingCount>& logLikelihood() const noexcept { return m_log; }
  // The counter as replayed under setting index `level` after the last draw; none while unknown.
  std::optional<std::int64_t> counter(int level) const;
  // The machine state (0 low, 1 high, 2 Big small-role game, 3 JAC game) the last draw was
  // played in under setting index `level`; none before the first draw and, for an ordinary game,
  // while the counter is unknown.
  std::optional<int> lastState(int level) const;
  // With the bonus draws concealed: the chance, under setting index `level`, that a Big flag and
  // that a Reg flag is held after the last draw, given the draws weighed; none while nothing is
  // weighed, for a setting that cannot give the draws, or with the bonus draws shown.
  struct HeldFlags {
    double big = 0.0;
    double reg = 0.0;
  };
  std::optional<HeldFlags> heldFlags(int level) const;
  // The same as the chance of each way the flags can stand together, indexed by a Big flag held
  // (bit 0) and a Reg flag held (bit 1): none, Big, Reg, both. It sums to 1.
  std::optional<std::array<double, 4>> flagChances(int level) const;
  // The machine after the last draw, as far as the draws tell it.
  Standing standing() const noexcept;

 private:
  enum class Phase : std::uint8_t {
    Unknown,    // mid-day: no bonus seen from its start, so its course is unknown
    Following,  // the machine's bonus course is known, its counter not
    Weighing    // both known: the draws are weighed
  };
  enum class Flag : std::uint8_t { Clear, Held, Unknown };
  enum class Replay : std::uint8_t {
    None,   // the next game begins with a coin press
    Won,    // a replay was won: the next game is free
    Maybe,  // a replay that pays nothing was drawn: won or missed, the next bet tells
  };

  // A role of the chain as the log sees it.
  struct RoleInfo {
    bool known = false;  // drawn in some state at some setting
    std::int16_t attrib = kAttribSmall;
    std::int16_t medals = 0;
  };

  // The machine as worked out from the draws so far.
  struct Course {
    Phase phase = Phase::Weighing;
    DrawKind mode = DrawKind::Ordinary;  // the kind of the next game (known from Following on)
    bool bonusGame = false;              // the last coin press began a bonus game
    Replay replay = Replay::None;
    Flag big = Flag::Clear;
    Flag reg = Flag::Clear;
    std::int16_t gamesLeft = 0;   // Big small-role games left
    std::int16_t jacInsLeft = 0;  // JAC-ins left in the Big
    std::int16_t jacIn = 0;       // JAC-ins of the bonus under way
    std::int16_t jacGames = 0;    // JAC games left in the set, as the machine counts them
    std::int16_t jacHits = 0;     // JAC wins in the set
    std::array<std::int64_t, kSettingCount> counter{};
    std::array<std::int8_t, kSettingCount> state{};  // 0..3 of the last draw, -1 before any
    // With the bonus draws concealed: the threshold of the last stop's replay that pays nothing,
    // whose win the next bet tells; -1 for none.
    std::int16_t replayThreshold = -1;
  };

  // The concealed reading's sum over the hidden flags and the percent.
  static constexpr std::size_t kFlagStates = 4;  // bit 0 a Big flag held, bit 1 a Reg flag
  static constexpr std::size_t kWidth = kSettingCount * kFlagStates;
  struct Hidden {
    PercentCarry carry;
    // The chance of role r in state s (0..3) at setting index l, at (l * 4 + s) * slots + r.
    std::vector<double> chance;
    std::vector<int> bonusRoles;  // the buttons of the BIG and REG roles
    // Under each setting, the chance of each flag state and last percent given the draws
    // weighed, at percent * kWidth + level * kFlagStates + flags: each setting's sums to 1 (or 0
    // when the setting cannot give the draws), its scale in the log-likelihood.
    std::vector<double> forward;
    std::vector<double> moved;  // scratch for a draw: the percent one stop on
    std::vector<double> next;   // scratch: the sum after the draw
  };

  SequenceEstimator() = default;

  // The draw taken into a copy of the course and the sums (with the bonus draws concealed, the
  // hidden sum after it into m_hidden->next); a fault leaves them half-done.
  std::optional<DrawFault> step(const DrawRecord& draw, const DrawStyle& style, Course& course,
                                std::array<double, kSettingCount>& log);
  // The concealed reading's weighing of a draw, from the coin press's course on.
  std::optional<DrawFault> weighHidden(const DrawRecord& draw, const DrawStyle& style,
                                       Course& course, std::array<double, kSettingCount>& log);
  // The hidden sum where its weighing begins: no Big flag, the Reg flag held with the chance
  // `reg`, the percent at `percent` or (none) at its long-run law.
  void startHidden(double reg, std::optional<int> percent);
  // The threshold a stop of a role of `attrib` hits below, in course's state, by `style`.
  int threshold(std::int16_t attrib, const DrawStyle& style, const Course& course,
                DrawKind kind) const;
  std::optional<DrawFault> coinPress(const DrawRecord& draw, Course& course) const;
  std::optional<DrawFault> stop(const DrawRecord& draw, Course& course) const;
  void progress(Course& course) const;
  double logChance(int level, int state, int role) const noexcept {
    return m_logChance[(static_cast<std::size_t>(level) * 3 + static_cast<std::size_t>(state)) *
                           m_roleSlots +
                       static_cast<std::size_t>(role)];
  }
  bool drawable(int state, int role) const noexcept;

  MachineRules m_rules;
  std::array<std::int32_t, kSettingCount> m_incValue{};
  std::array<std::int32_t, kSettingCount> m_decValue{};
  std::optional<std::int16_t> m_bigMedals;  // the roles a held flag stands for
  std::optional<std::int16_t> m_regMedals;
  std::vector<RoleInfo> m_roles;  // by role-list button, 0 for none
  std::size_t m_roleSlots = 0;    // m_roles.size()
  // log of the chance of role r in state s (0..2) at setting index l, at (l * 3 + s) * slots + r;
  // -infinity where it cannot be drawn.
  std::vector<double> m_logChance;
  std::array<std::vector<bool>, kStateCount> m_drawable;  // at some setting, by role

  std::optional<Hidden> m_hidden;  // with the bonus draws concealed

  Course m_course;
  std::array<double, kSettingCount> m_log{};
  std::int64_t m_draws = 0;
  std::int64_t m_countedGames = 0;
  std::optional<std::int64_t> m_fromDraw;
};

struct SequenceOutcome {
  std::optional<std::string> error;  // what the six models do not allow; no estimator then
  std::optional<SequenceEstimator> estimator;
};

}  // namespace pachislot::analysis
