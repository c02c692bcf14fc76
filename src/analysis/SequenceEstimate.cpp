/*
 * Reads a log of draws one at a time and scores the settings by how likely each makes it. add()
 * hands step() copies of the course and the log scores; step() checks the bet, weighs the role in
 * the state each setting's counter gives, judges the stop, then moves bonus play on, and the
 * copies are kept only when no fault came back. The phase goes from Unknown through Following to
 * Weighing and not back, since a counter is known only from a clearing or the day's start. With
 * concealed bonus draws the flags cannot be read off the log, so a joint law over percent, setting
 * and flags is carried from stop to stop instead.
 */
#include "analysis/SequenceEstimate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace pachislot::analysis {
namespace {

// The log of a chance of 0. Adding a finite log leaves it as it is, so a setting once ruled out
// stays out, and comparing with == is exact for an infinity.
constexpr double kNever = -std::numeric_limits<double>::infinity();
constexpr int kWeighedStates = 3;  // low, high and the Big small-role state; JAC games add nothing

// Compares field by field, because one copy of the rules, the first setting's, serves the whole
// estimator. A rule the course depends on must be compared here too, or models that differ in it
// would pass.
bool sameRules(const MachineRules& a, const MachineRules& b) {
  return a.countRange == b.countRange && a.percentRange == b.percentRange &&
         a.creditCap == b.creditCap && a.bet == b.bet && a.jacBet == b.jacBet &&
         a.bigGames == b.bigGames && a.bigJacIns == b.bigJacIns && a.jacSetGames == b.jacSetGames &&
         a.jacSetWins == b.jacSetWins && a.floorPercent == b.floorPercent &&
         a.jacPercent == b.jacPercent && a.resetJacIns == b.resetJacIns;
}

const char* kindName(DrawKind kind) {
  switch (kind) {
    case DrawKind::Ordinary:
      return "an ordinary game";
    case DrawKind::Big:
      return "a Big small-role game";
    case DrawKind::Jac:
      return "a JAC game";
  }
  return "a game";
}

// For bonus games only: whatever is not Big gives 3, so an ordinary game must not be passed. Its
// state, 0 or 1, comes from the setting's counter in coinPress().
int stateOf(DrawKind kind) {
  return kind == DrawKind::Big ? 2 : 3;
}

DrawFault fault(DrawField field, std::string reason) {
  return DrawFault{field, std::move(reason)};
}

}  // namespace

// Checks that the models can be told apart by a log, then lays out the chance tables and the
// starting course. The estimator is put into the outcome at the very end, so an early return
// carries an error and no estimator.
SequenceOutcome SequenceEstimator::create(const std::array<MachineModel, kSettingCount>& models,
                                          DayStart start, BonusDraws draws,
                                          const std::optional<PercentCarry>& carry) {
  SequenceOutcome outcome;
  const MachineModel& first = models[0];
  SequenceEstimator e;
  e.m_rules = first.rules;
  e.m_bigMedals = first.bigMedals;
  e.m_regMedals = first.regMedals;

  // The roles by their buttons, from every state of every setting.
  for (std::size_t level = 0; level < models.size(); ++level) {
    const MachineModel& model = models[level];
    if (!sameRules(model.rules, first.rules) || model.bigMedals != first.bigMedals ||
        model.regMedals != first.regMedals) {
      outcome.error = "the six settings' models are not of one machine";
      return outcome;
    }
    e.m_incValue[level] = model.incValue;
    e.m_decValue[level] = model.decValue;
    for (const auto& roles : model.roles) {
      for (const RoleChance& role : roles) {
        // Position 0 is kept for a draw of no role, so a role's own position starts at 1.
        if (role.position < 1 || role.position > 255) {
          outcome.error = "the log names at most 255 roles";
          return outcome;
        }
        const auto at = static_cast<std::size_t>(role.position);
        // The table is indexed by position and may have gaps: a first role at position 12 makes 13
        // slots, and those not filled later keep known == false, which step() rejects.
        if (e.m_roles.size() <= at) e.m_roles.resize(at + 1);
        RoleInfo& info = e.m_roles[at];
        // One RoleInfo serves every state and setting when a stop is judged, so a position must
        // mean the same role and payout throughout; only its chance may differ.
        if (info.known && (info.attrib != role.attrib || info.medals != role.medals)) {
          outcome.error = "the six settings' models are not of one chain";
          return outcome;
        }
        info = {true, role.attrib, role.medals};
      }
    }
  }
  // Slot 0 must exist even for a machine without roles, since the chance of drawing none is
  // written there below.
  if (e.m_roles.empty()) e.m_roles.resize(1);
  e.m_roleSlots = e.m_roles.size();
  for (const RoleInfo& info : e.m_roles) {
    const bool bonus = info.attrib == kAttribBig || info.attrib == kAttribReg ||
                       info.attrib == kAttribBonusIn || info.attrib == kAttribJac;
    // stop() counts a payout as a hit only when it is above 0. A replay is left out of this check
    // because the next game's bet tells whether it won.
    if (info.known && bonus && info.medals <= 0) {
      outcome.error =
          "a BIG, REG, bonus-in or JAC role pays no medals, so its win cannot be told from a miss";
      return outcome;
    }
  }
  if ((e.m_bigMedals && *e.m_bigMedals <= 0) || (e.m_regMedals && *e.m_regMedals <= 0)) {
    outcome.error = "a held BIG or REG flag pays no medals, so its win cannot be told from a miss";
    return outcome;
  }
  // With both flags Unknown, stop() tries the Reg payout first, so equal payouts would be read as
  // a Reg whichever flag was held.
  if (start == DayStart::MidDay && e.m_bigMedals && e.m_regMedals &&
      *e.m_bigMedals == *e.m_regMedals) {
    outcome.error = "BIG and REG pay alike, so a mid-day log cannot tell which flag was held";
    return outcome;
  }

  const bool concealed = draws == BonusDraws::Concealed;
  if (concealed) {
    if (!e.m_bigMedals || !e.m_regMedals || *e.m_bigMedals == *e.m_regMedals) {
      outcome.error =
          "a concealed bonus draw is named by its payout, but BIG and REG pay alike or are missing";
      return outcome;
    }
    // Behind a concealed draw stop() sees role 0 and goes by the held flags' payouts, while
    // weighHidden() goes by the role's own. The two must agree, or one would accept a payout the
    // other refuses.
    for (const RoleInfo& info : e.m_roles) {
      if (info.known && ((info.attrib == kAttribBig && info.medals != *e.m_bigMedals) ||
                         (info.attrib == kAttribReg && info.medals != *e.m_regMedals))) {
        outcome.error = "BIG or REG roles that pay unlike their held flag cannot be concealed";
        return outcome;
      }
    }
    // A given chain must match the rules' range, because the tables below are sized by it and the
    // stop's thresholds are clamped to it.
    const std::int32_t range = carry ? carry->range() : e.m_rules.percentRange;
    if (range != e.m_rules.percentRange) {
      outcome.error = "the percent's chain is not of the rules' range";
      return outcome;
    }
    if (range < 1 || range > PercentCarry::kMostRange) {
      outcome.error = "a concealed reading follows a percent range of 1 .. 1000";
      return outcome;
    }
    Hidden hidden{carry ? *carry : PercentCarry(range), {}, {}, {}, {}, {}};
    // Plain chances, not logs, since weighHidden() adds up several ways a draw can have gone. The
    // JAC state is included, so the stride is kStateCount here and kWeighedStates in m_logChance.
    hidden.chance.assign(models.size() * kStateCount * e.m_roleSlots, 0.0);
    for (std::size_t r = 0; r < e.m_roles.size(); ++r) {
      const RoleInfo& info = e.m_roles[r];
      if (info.known && (info.attrib == kAttribBig || info.attrib == kAttribReg)) {
        hidden.bonusRoles.push_back(static_cast<int>(r));
      }
    }
    // A cell lies at p * kWidth + level * kFlagStates + flags, where bit 1 of flags is a held Big
    // and bit 2 a held Reg. Level 2 with both flags held is thus cell 2 * 4 + 3 = 11 of its
    // percent's block.
    const std::size_t cells = static_cast<std::size_t>(range) * kWidth;
    hidden.forward.assign(cells, 0.0);
    hidden.moved.assign(cells, 0.0);
    hidden.next.assign(cells, 0.0);
    e.m_hidden = std::move(hidden);
  }

  // The chances, by setting, state and button; none is what the roles leave.
  e.m_logChance.assign(models.size() * kWeighedStates * e.m_roleSlots, kNever);
  for (auto& drawable : e.m_drawable) drawable.assign(e.m_roleSlots, false);
  std::array<std::vector<double>, kSettingCount> jacChances;
  for (std::size_t level = 0; level < models.size(); ++level) {
    for (int state = 0; state < kStateCount; ++state) {
      std::vector<double> chance(e.m_roleSlots, 0.0);
      double none = 1.0;  // exact: every chance is a whole number of 2^-24
      for (const RoleChance& role : models[level].roles[static_cast<std::size_t>(state)]) {
        // Added rather than assigned, so a position listed twice in one state keeps the sum of its
        // chances.
        chance[static_cast<std::size_t>(role.position)] += role.chance;
        none -= role.chance;
      }
      chance[0] = std::max(none, 0.0);
      for (std::size_t r = 0; r < chance.size(); ++r) {
        // True as soon as one setting can draw the role in this state. It is the coarse test
        // step() makes first; the chances by setting decide afterwards.
        if (chance[r] > 0.0) e.m_drawable[static_cast<std::size_t>(state)][r] = true;
        if (state < kWeighedStates) {
          e.m_logChance[(level * kWeighedStates + static_cast<std::size_t>(state)) * e.m_roleSlots +
                        r] = chance[r] > 0.0 ? std::log(chance[r]) : kNever;
        }
        if (e.m_hidden) {
          e.m_hidden
              ->chance[(level * kStateCount + static_cast<std::size_t>(state)) * e.m_roleSlots +
                       r] = chance[r];
        }
      }
      // The last use of this vector: it is moved away here, after the tables above have been
      // filled from it.
      if (state == kStateCount - 1) jacChances[level] = std::move(chance);
    }
  }
  // Equal JAC odds multiply every setting's likelihood by the same factor, which cannot change how
  // they compare. That is what lets step() skip JAC draws when nothing is hidden.
  for (const auto& chances : jacChances) {
    if (chances != jacChances[0]) {
      outcome.error = "the JAC games' odds differ by setting, which the sequence does not weigh";
      return outcome;
    }
  }

  if (start == DayStart::MidDay) {
    e.m_course.phase = Phase::Unknown;
    e.m_course.replay = Replay::Maybe;  // the game before the log may have won a replay
    e.m_course.big = e.m_course.reg = Flag::Unknown;
  } else {
    e.m_fromDraw = 1;
    // The machine's percent is 0 before its first stop.
    if (e.m_hidden) e.startHidden(0.0, 0);
  }
  // What the log shows of the flags says nothing of them: the sum over them does.
  if (e.m_hidden) e.m_course.big = e.m_course.reg = Flag::Unknown;
  // -1 stands for no state known, which lastState() gives back as empty.
  e.m_course.state.fill(-1);
  outcome.estimator = std::move(e);
  return outcome;
}

// Builds the role chain once and takes a model from it for each setting. The first setting that
// fails ends the work with its error.
SequenceOutcome SequenceEstimator::create(const MachineDescription& machine, DayStart start,
                                          BonusDraws draws) {
  const std::unique_ptr<Gain> chain = machine.buildRoleChain();
  std::array<MachineModel, kSettingCount> models;
  for (int level = 0; level < kSettingCount; ++level) {
    ModelOutcome model = buildModel(chain.get(), machine.incValues, machine.decValues, level,
                                    machine.rules, machine.bellPattern);
    if (model.error) {
      SequenceOutcome outcome;
      outcome.error = std::move(model.error);
      return outcome;
    }
    models[static_cast<std::size_t>(level)] = std::move(model.model);
  }
  return create(models, start, draws);
}

// Empty until a clearing has fixed the counter; before that the stored numbers mean nothing.
std::optional<std::int64_t> SequenceEstimator::counter(int level) const {
  if (m_course.phase != Phase::Weighing || level < 0 || level >= kSettingCount) return {};
  return m_course.counter[static_cast<std::size_t>(level)];
}

std::optional<int> SequenceEstimator::lastState(int level) const {
  if (level < 0 || level >= kSettingCount) return {};
  const int state = m_course.state[static_cast<std::size_t>(level)];
  if (state < 0) return {};
  return state;
}

// While the course is unknown, next is given as Ordinary merely to fill the field, so courseKnown
// must be read first. The JAC counts are given as 0 outside a JAC set because the course keeps the
// last set's values.
Standing SequenceEstimator::standing() const noexcept {
  const auto told = [](Flag flag) {
    return flag == Flag::Held ? Told::Yes : flag == Flag::Clear ? Told::No : Told::Unknown;
  };
  Standing s;
  const Course& c = m_course;
  s.courseKnown = c.phase != Phase::Unknown;
  s.next = s.courseKnown ? c.mode : DrawKind::Ordinary;
  if (s.courseKnown && c.mode != DrawKind::Ordinary) {
    s.bigGamesLeft = c.gamesLeft;
    s.jacInsLeft = c.jacInsLeft;
    s.jacIn = c.jacIn;
    s.jacGames = c.mode == DrawKind::Jac ? c.jacGames : 0;
    s.jacHits = c.mode == DrawKind::Jac ? c.jacHits : 0;
  }
  s.bigHeld = told(c.big);
  s.regHeld = told(c.reg);
  s.replayWon = c.replay == Replay::Won    ? Told::Yes
                : c.replay == Replay::None ? Told::No
                                           : Told::Unknown;
  return s;
}

// Indexes without a check: role must already be known to lie below m_roleSlots, which step() tests
// before calling.
bool SequenceEstimator::drawable(int state, int role) const noexcept {
  return m_drawable[static_cast<std::size_t>(state)][static_cast<std::size_t>(role)];
}

// Takes in one draw or refuses it whole. step() changes the copies of course and log, and builds
// the next hidden law beside the current one, so after a fault the caller can go on from the state
// before the draw.
std::optional<DrawFault> SequenceEstimator::add(const DrawRecord& draw, const DrawStyle& style) {
  Course course = m_course;
  std::array<double, kSettingCount> log = m_log;
  const bool wasWeighing = course.phase == Phase::Weighing;
  if (auto bad = step(draw, style, course, log)) return bad;
  // A bonus begun by this draw's stop turns an ordinary game into bonus play.
  if (draw.kind == DrawKind::Ordinary && course.mode == DrawKind::Ordinary) ++m_countedGames;
  m_course = course;
  m_log = log;
  ++m_draws;
  // weighHidden() ran only if the phase was Weighing before the draw. On the draw that brings the
  // clearing, next holds nothing of use and must not be swapped in.
  if (m_hidden && wasWeighing) m_hidden->forward.swap(m_hidden->next);
  if (!wasWeighing && course.phase == Phase::Weighing) {
    // The draw that clears the counter is not itself weighed: if it is the 40th, weighing starts
    // from draw 41.
    m_fromDraw = m_draws + 1;
    // After a clearing no Big flag can be held; whether the Reg flag is, the log before does not
    // tell.
    if (m_hidden) startHidden(0.5, std::nullopt);
  }
  return std::nullopt;
}

// Spreads the starting law alike over the settings: the flags are none (cell 0) or Reg alone (cell
// 2), the percent the one given or, when empty, spread by the chain's own law. With reg 0.5 and a
// percent of chance 0.01, both cells get 0.005.
void SequenceEstimator::startHidden(double reg, std::optional<int> percent) {
  Hidden& h = *m_hidden;
  std::fill(h.forward.begin(), h.forward.end(), 0.0);
  const std::vector<double>& law = h.carry.law();
  for (std::size_t p = 0; p < law.size(); ++p) {
    const double chance = percent ? (static_cast<int>(p) == *percent ? 1.0 : 0.0) : law[p];
    for (std::size_t level = 0; level < kSettingCount; ++level) {
      double* cell = h.forward.data() + p * kWidth + level * kFlagStates;
      cell[0] = (1.0 - reg) * chance;
      cell[2] = reg * chance;
    }
  }
}

// Sums the hidden law over the percents for one setting, in the order none, Big, Reg, both. Empty
// when nothing is hidden or weighed yet, or when the log has ruled the setting out.
std::optional<std::array<double, 4>> SequenceEstimator::flagChances(int level) const {
  if (!m_hidden || m_course.phase != Phase::Weighing || level < 0 || level >= kSettingCount ||
      m_log[static_cast<std::size_t>(level)] == kNever) {
    return std::nullopt;
  }
  std::array<double, 4> chances{};
  double all = 0.0;
  for (std::size_t p = 0; p < static_cast<std::size_t>(m_hidden->carry.range()); ++p) {
    const double* cell =
        m_hidden->forward.data() + p * kWidth + static_cast<std::size_t>(level) * kFlagStates;
    for (std::size_t f = 0; f < kFlagStates; ++f) {
      chances[f] += cell[f];
      all += cell[f];
    }
  }
  if (all <= 0.0) return std::nullopt;
  for (double& chance : chances) chance /= all;
  return chances;
}

// The chance of each flag by itself. Cell 3, both held, counts towards both, so the two may add up
// to more than 1.
std::optional<SequenceEstimator::HeldFlags> SequenceEstimator::heldFlags(int level) const {
  if (!m_hidden || m_course.phase != Phase::Weighing || level < 0 || level >= kSettingCount ||
      m_log[static_cast<std::size_t>(level)] == kNever) {
    return std::nullopt;
  }
  HeldFlags held;
  double all = 0.0;
  for (std::size_t p = 0; p < static_cast<std::size_t>(m_hidden->carry.range()); ++p) {
    const double* cell =
        m_hidden->forward.data() + p * kWidth + static_cast<std::size_t>(level) * kFlagStates;
    held.big += cell[1] + cell[3];
    held.reg += cell[2] + cell[3];
    all += cell[0] + cell[1] + cell[2] + cell[3];
  }
  if (all <= 0.0) return std::nullopt;
  held.big /= all;
  held.reg /= all;
  return held;
}

// Runs one game in the machine's order. coinPress() must come first, as it sets the state the draw
// is weighed in, and weighing must come before stop(), which changes the counts of games and
// JAC-ins that the thresholds use.
std::optional<DrawFault> SequenceEstimator::step(const DrawRecord& draw, const DrawStyle& style,
                                                 Course& course,
                                                 std::array<double, kSettingCount>& log) {
  const bool weighing = course.phase == Phase::Weighing;
  if (style.bonusConcealed && !m_hidden) {
    return fault(DrawField::Role,
                 "was drawn with the bonus draws kept from the role list, which a reading of "
                 "them shown cannot weigh");
  }
  if (course.phase == Phase::Unknown) {
    // With the course unknown, the log's own kind is taken as the mode; there is nothing yet to
    // hold it against.
    course.mode = draw.kind;
  } else if (draw.kind != course.mode) {
    return fault(DrawField::Kind, std::string("is ") + kindName(draw.kind) +
                                      " where the machine plays " + kindName(course.mode));
  }
  if (auto bad = coinPress(draw, course)) return bad;

  // The draw, in the state each setting's counter gave it.
  const int role = draw.role;
  if (static_cast<std::size_t>(role) >= m_roleSlots ||
      (role != 0 && !m_roles[static_cast<std::size_t>(role)].known)) {
    return fault(DrawField::Role, "is no role the machine draws");
  }
  // An ordinary game passes if either state can draw the role, since the counters of different
  // settings may stand on different sides of 0.
  const bool canDraw = draw.kind == DrawKind::Ordinary ? drawable(0, role) || drawable(1, role)
                                                       : drawable(stateOf(draw.kind), role);
  if (!canDraw) {
    return fault(DrawField::Role, std::string("cannot be drawn in ") + kindName(draw.kind));
  }
  if (m_hidden) {
    if (style.bonusConcealed && role != 0) {
      const std::int16_t attrib = m_roles[static_cast<std::size_t>(role)].attrib;
      if (attrib == kAttribBig || attrib == kAttribReg) {
        return fault(DrawField::Role, "is a BIG or REG, which the role list kept back");
      }
    }
    if (weighing) {
      if (auto bad = weighHidden(draw, style, course, log)) return bad;
    }
  } else if (weighing && draw.kind != DrawKind::Jac) {
    bool possible = false;
    for (int level = 0; level < kSettingCount; ++level) {
      double& sum = log[static_cast<std::size_t>(level)];
      // The product of the draws' chances, kept as a sum of logs. A chance of 0 adds kNever and
      // rules the setting out for good; the draw is refused only when no setting is left.
      sum += logChance(level, course.state[static_cast<std::size_t>(level)], role);
      possible = possible || sum != kNever;
    }
    if (!possible) {
      return fault(DrawField::Role,
                   "cannot be drawn in the state the counter gives under any setting that can "
                   "give the draws before it");
    }
  }
  if (role != 0) {
    const std::int16_t attrib = m_roles[static_cast<std::size_t>(role)].attrib;
    // Set before stop(), which clears the flag again on a hit. After a miss it stays Held, so a
    // later stop with nothing drawn may pay it.
    if (attrib == kAttribBig) course.big = Flag::Held;
    if (attrib == kAttribReg) course.reg = Flag::Held;
  }
  if (auto bad = stop(draw, course)) return bad;
  // Put back to Unknown so that the next stop() takes either flag's payout; weighHidden() judges
  // which of them was possible.
  if (m_hidden) course.big = course.reg = Flag::Unknown;
  progress(course);
  return std::nullopt;
}

// The stop hits when its percent lies below the value given here. With floorPercent 80 and
// stopRate 50, a replay hits below 80 but a role of the default case, BIG and REG among them,
// below 50.
int SequenceEstimator::threshold(std::int16_t attrib, const DrawStyle& style, const Course& course,
                                 DrawKind kind) const {
  const int rate = style.stopRate;
  const int floor = std::max<int>(m_rules.floorPercent, rate);
  switch (attrib) {
    case kAttribReplay:
      return floor;
    case kAttribBonusIn: {
      // Hazushi: the bonus-in that would give the last JAC-in passes until the set game; the
      // stop counts its own Big game among those played.
      const int played = m_rules.bigGames - (course.gamesLeft - (kind == DrawKind::Big ? 1 : 0));
      // Called before stop() has counted the game. With bigGames 30 and gamesLeft 10 in a Big
      // game, played is 30 - 9 = 21, so hazushiGames 25 gives threshold 0 when one JAC-in is left:
      // no percent hits.
      return style.hazushiGames > played && course.jacInsLeft == 1 ? 0 : floor;
    }
    case kAttribJac:
      return m_rules.jacPercent;
    default:
      return rate;
  }
}

// One forward step of the hidden law. It drops the percents the bet contradicts, carries the rest
// to this stop's percent, sums over the ways the draw, flags and payout fit together, and adds the
// log of what remains to each setting's score. The result is left in h.next for add() to swap in.
std::optional<DrawFault> SequenceEstimator::weighHidden(const DrawRecord& draw,
                                                        const DrawStyle& style, Course& course,
                                                        std::array<double, kSettingCount>& log) {
  Hidden& h = *m_hidden;
  const auto range = static_cast<std::size_t>(h.carry.range());
  // A threshold at or above the range hits at every percent, one at or below 0 at none; clamping
  // keeps the loops inside the table.
  const auto clampToRange = [range](int t) {
    return static_cast<std::size_t>(std::clamp<int>(t, 0, static_cast<int>(range)));
  };

  // The last stop's replay of no medals: this game's bet says whether it hit.
  if (course.replayThreshold >= 0) {
    const std::size_t cut = clampToRange(course.replayThreshold);
    const bool won = draw.bet == 0;
    // Works on a copy so that forward survives a refused draw. With a cut of 80, a bet of 0 keeps
    // percents 0 to 79 and a paid bet those from 80 up. What is dropped is not scaled back, so the
    // loss lowers the setting's sum below and counts as evidence.
    h.next = h.forward;
    for (std::size_t p = 0; p < range; ++p) {
      if ((p < cut) != won)
        std::fill_n(h.next.begin() + static_cast<std::ptrdiff_t>(p * kWidth), kWidth, 0.0);
    }
    // Used up here, so the same replay is not judged again at the game after.
    course.replayThreshold = -1;
    bool left = false;
    for (const double x : h.next) left = left || x > 0.0;
    if (!left) {
      return fault(DrawField::Bet, won ? "is 0, a free game, but the replay before it could not "
                                         "hit after the stops before it"
                                       : "is " + std::to_string(draw.bet) +
                                             ", but the replay before it could not miss");
    }
    h.carry.carry(h.next, h.moved, kWidth);
  } else {
    h.carry.carry(h.forward, h.moved, kWidth);
  }
  // The sums below add into next, which may still hold the copy made above or an older law.
  // Clearing it also leaves the cells of ruled-out settings at 0.
  std::fill(h.next.begin(), h.next.end(), 0.0);

  // The ways the draw can have gone: the role shown, or behind a "なし" of a concealed draw also
  // each BIG and REG.
  struct Way {
    int role;
    int flag;  // the flag it sets: 1 Big, 2 Reg, 0 none
  };
  std::array<Way, 8> ways{};
  std::size_t wayCount = 0;
  const auto flagOf = [this](int role) {
    if (role == 0) return 0;
    const std::int16_t attrib = m_roles[static_cast<std::size_t>(role)].attrib;
    return attrib == kAttribBig ? 1 : attrib == kAttribReg ? 2 : 0;
  };
  ways[wayCount++] = {draw.role, flagOf(draw.role)};
  if (draw.role == 0 && style.bonusConcealed) {
    for (const int role : h.bonusRoles) {
      if (wayCount < ways.size()) ways[wayCount++] = {role, flagOf(role)};
    }
  }
  const int bigCut = threshold(kAttribBig, style, course, draw.kind);
  const int regCut = threshold(kAttribReg, style, course, draw.kind);

  bool drawable = false;
  bool any = false;
  for (std::size_t level = 0; level < kSettingCount; ++level) {
    if (log[level] == kNever) continue;
    const auto state = static_cast<std::size_t>(course.state[level]);
    const double* chances = h.chance.data() + (level * kStateCount + state) * m_roleSlots;
    for (std::size_t w = 0; w < wayCount; ++w) {
      const Way way = ways[w];
      const double chance = chances[way.role];
      if (chance <= 0.0) continue;
      // Kept apart from any to name the right field in the fault: drawable says some setting left
      // can draw the role, any that the payout fits as well.
      drawable = true;
      for (std::size_t flags = 0; flags < kFlagStates; ++flags) {
        // Drawing a flag already held changes nothing. A Reg drawn over a held Big gives 1 | 2 =
        // 3, both held.
        const std::size_t drawn = flags | static_cast<std::size_t>(way.flag);
        // The role judged: the one drawn, else a held Reg flag, else a held Big flag.
        std::int16_t medals = 0;
        std::size_t cleared = 0;  // the flag a hit takes
        int cut = static_cast<int>(range);
        bool judged = true;
        if (way.role != 0) {
          const RoleInfo& info = m_roles[static_cast<std::size_t>(way.role)];
          medals = info.medals;
          cut = threshold(info.attrib, style, course, draw.kind);
          // 0 for a role that is no bonus, so its hit leaves the held flags alone.
          cleared = static_cast<std::size_t>(way.flag);
        } else if ((drawn & 2) != 0) {
          medals = *m_regMedals;
          cut = regCut;
          cleared = 2;
        } else if ((drawn & 1) != 0) {
          medals = *m_bigMedals;
          cut = bigCut;
          cleared = 1;
        } else {
          judged = false;
        }
        // Which percents give the payout shown, and the flags after it.
        std::size_t from = 0;
        std::size_t to = range;
        std::size_t after = drawn;
        if (!judged || medals == 0) {
          // Nothing judged, or a role whose win pays nothing: its replay's win is told by the
          // next bet, and nothing else follows from it.
          if (draw.paid != 0) continue;
        } else if (draw.paid == medals) {
          // A hit takes the percents below the cut and drops the flag; a miss takes the rest and
          // keeps it. With range 100, cut 70 and a Reg drawn over a held Big, a paid Reg puts
          // percents 0 to 69 into flags 1, while a payout of 0 puts 70 to 99 into flags 3.
          to = clampToRange(cut);
          after = drawn & ~cleared;
        } else if (draw.paid == 0) {
          from = clampToRange(cut);
        } else {
          continue;
        }
        const std::size_t in = level * kFlagStates + flags;
        const std::size_t out = level * kFlagStates + after;
        for (std::size_t p = from; p < to; ++p) {
          // Several ways and flag sets can end in the same cell, so their chances are added.
          h.next[p * kWidth + out] += chance * h.moved[p * kWidth + in];
        }
      }
    }
    double sum = 0.0;
    for (std::size_t p = 0; p < range; ++p) {
      const double* cell = h.next.data() + p * kWidth + level * kFlagStates;
      sum += cell[0] + cell[1] + cell[2] + cell[3];
    }
    // The sum is the chance of this draw, bet and payout given those before. Its log goes to the
    // score (0.02 adds about -3.91), and the cells are divided by it so that a long log does not
    // shrink them to 0.
    if (sum > 0.0) {
      for (std::size_t p = 0; p < range; ++p) {
        double* cell = h.next.data() + p * kWidth + level * kFlagStates;
        for (std::size_t f = 0; f < kFlagStates; ++f) cell[f] /= sum;
      }
      log[level] += std::log(sum);
      any = true;
    } else {
      log[level] = kNever;
    }
  }
  if (!drawable) {
    return fault(DrawField::Role,
                 "cannot be drawn in the state the counter gives under any setting that can "
                 "give the draws before it");
  }
  if (!any) {
    return fault(DrawField::Paid,
                 "is " + std::to_string(draw.paid) +
                     ", which no way of the flags held and the stop's percent gives under any "
                     "setting that can give the draws before it");
  }
  if (draw.role != 0 && m_roles[draw.role].attrib == kAttribReplay &&
      m_roles[draw.role].medals == 0) {
    // Remembered until the next game's bet shows whether this replay won. The cap keeps the value
    // within 16 bits and is taken before stop() changes the counts.
    course.replayThreshold = static_cast<std::int16_t>(
        std::min<int>(threshold(kAttribReplay, style, course, draw.kind), 32767));
  }
  return std::nullopt;
}

// Holds the bet against the replay before it and the mode, then fixes each setting's state and
// takes the bet from its counter. It also sets bonusGame, which stop() reads to decide whether the
// payout counts.
std::optional<DrawFault> SequenceEstimator::coinPress(const DrawRecord& draw,
                                                      Course& course) const {
  const bool weighing = course.phase == Phase::Weighing;
  if (draw.bet == 0) {
    if (course.replay == Replay::None) {
      return fault(DrawField::Bet, "is 0, a free game, but no replay was won in the game before");
    }
    if (draw.kind != DrawKind::Ordinary) {
      return fault(DrawField::Bet, "is 0, a free game, but only an ordinary game follows a replay");
    }
    // No coin press: the state, the counter and the bonus-game mark stay as they were.
    course.replay = Replay::None;
    return std::nullopt;
  }
  if (course.replay == Replay::Won) {
    return fault(DrawField::Bet,
                 "is " + std::to_string(draw.bet) +
                     ", but the replay won in the game before makes this game free");
  }
  const std::int16_t bet = draw.kind == DrawKind::Jac ? m_rules.jacBet : m_rules.bet;
  if (draw.bet != bet) {
    return fault(DrawField::Bet, "is " + std::to_string(draw.bet) + ", but the machine bets " +
                                     std::to_string(bet) + " in " + kindName(draw.kind));
  }
  course.replay = Replay::None;
  course.bonusGame = draw.kind != DrawKind::Ordinary;
  for (std::size_t level = 0; level < kSettingCount; ++level) {
    if (course.bonusGame) {
      course.state[level] = static_cast<std::int8_t>(stateOf(draw.kind));
    } else if (weighing) {
      // The state is taken from the counter as it stands at the coin press, before the bet.
      std::int64_t& counter = course.counter[level];
      // A counter of exactly 0 already gives state 1, the high one; 1 gives state 0. Taking the
      // bet first would move that border: with bet 3 and a dec of 100, a counter of 200 would
      // stand at -100 and give the wrong state.
      course.state[level] = counter > 0 ? 0 : 1;
      counter -= std::int64_t{bet} * m_decValue[level];
    } else {
      course.state[level] = -1;
    }
  }
  return std::nullopt;
}

// Finds which role the stop judged, refuses a payout it cannot give, and on a hit opens or
// advances bonus play. The counter gains the payout here, after the draw has been weighed in the
// state from before it.
std::optional<DrawFault> SequenceEstimator::stop(const DrawRecord& draw, Course& course) const {
  const bool weighing = course.phase == Phase::Weighing;
  // Counted before the switch below, where a Big win sets the number of games afresh.
  if (draw.kind == DrawKind::Big) --course.gamesLeft;

  // The role judged: the drawn one, else a held Reg flag, else a held Big flag.
  std::int16_t judged = -1;  // no role
  std::int16_t medals = 0;
  if (draw.role != 0) {
    const RoleInfo& info = m_roles[draw.role];
    judged = info.attrib;
    medals = info.medals;
    if (draw.paid != 0 && draw.paid != medals) {
      return fault(DrawField::Paid,
                   "is " + std::to_string(draw.paid) + ", but the role drawn pays " +
                       (medals == 0 ? std::string("nothing") : "0 or " + std::to_string(medals)));
    }
    // Percents lie below the range, so a threshold at or above it leaves no percent that misses.
    if (judged == kAttribJac && draw.paid == 0 && m_rules.jacPercent >= m_rules.percentRange) {
      return fault(DrawField::Paid, "is 0, but a JAC always pays");
    }
  } else if (draw.paid != 0) {
    // A flag that is Unknown may pay as well as a held one. A payout of 0 skips this branch and
    // leaves the flags as they were, since a held flag may simply have missed.
    const bool regMay = course.reg != Flag::Clear && m_regMedals;
    // A Reg flag known to be held is judged first, which rules out a Big payout at this stop.
    const bool bigMay = course.big != Flag::Clear && m_bigMedals && course.reg != Flag::Held;
    if (regMay && draw.paid == *m_regMedals) {
      judged = kAttribReg;
      medals = *m_regMedals;
    } else if (bigMay && draw.paid == *m_bigMedals) {
      judged = kAttribBig;
      medals = *m_bigMedals;
      course.reg = Flag::Clear;  // a held Reg flag would have been judged first
    } else {
      std::string pays = "0";
      if (regMay) pays += " or " + std::to_string(*m_regMedals) + " (a held Reg flag)";
      if (bigMay && !(regMay && *m_bigMedals == *m_regMedals)) {
        pays += " or " + std::to_string(*m_bigMedals) + " (a held Big flag)";
      }
      return fault(DrawField::Paid, "is " + std::to_string(draw.paid) +
                                        ", but with nothing drawn the stop pays " + pays);
    }
  }

  // Without medals > 0, a role that pays nothing would count as hit whenever the payout is 0.
  const bool hit = judged >= 0 && draw.paid == medals && medals > 0;
  if (judged == kAttribReplay) {
    if (medals == 0) {
      // Left open: coinPress() accepts both a free game and a paid one after Maybe.
      course.replay = Replay::Maybe;
    } else if (hit) {
      course.replay = Replay::Won;
    }
  }
  if (hit) {
    switch (judged) {
      case kAttribReg:
        if (course.phase == Phase::Unknown && draw.kind == DrawKind::Ordinary) {
          // Outside a bonus the Big's counts stand at 0: the Reg's course is known from here.
          course.phase = Phase::Following;
          course.gamesLeft = 0;
          course.jacInsLeft = 0;
        }
        course.jacHits = 0;
        course.jacGames = m_rules.jacSetGames;
        // A Reg counts as one JAC-in towards resetJacIns. A Big starts at 0 and gains one with
        // each bonus-in, so with resetJacIns 2 a Reg alone does not clear the counter, but a Big
        // with two bonus-ins does.
        course.jacIn = 1;
        course.mode = DrawKind::Jac;
        course.reg = Flag::Clear;
        break;
      case kAttribBig:
        if (course.phase == Phase::Unknown) course.phase = Phase::Following;
        course.gamesLeft = m_rules.bigGames;
        course.jacInsLeft = m_rules.bigJacIns;
        course.jacIn = 0;
        course.mode = DrawKind::Big;
        course.big = Flag::Clear;
        break;
      case kAttribBonusIn:
        ++course.jacIn;
        course.jacHits = 0;
        course.jacGames = m_rules.jacSetGames;
        course.mode = DrawKind::Jac;
        // The guard matters while the course is unknown, when the number left may stand at 0
        // though a bonus-in is won.
        if (course.jacInsLeft > 0) --course.jacInsLeft;
        break;
      case kAttribJac:
        ++course.jacHits;
        break;
      default:
        break;
    }
  }
  // Payouts of bonus games leave the counter alone. A bonus won in an ordinary game still adds its
  // medals: 8 paid at an inc of 100 adds 800.
  if (weighing && !course.bonusGame && draw.paid != 0) {
    for (std::size_t level = 0; level < kSettingCount; ++level) {
      course.counter[level] += std::int64_t{draw.paid} * m_incValue[level];
    }
  }
  return std::nullopt;
}

// Runs after stop(), on the mode it left, and decides whether the bonus goes on, returns to the
// Big or ends. While the course is unknown the counts mean nothing, so it does nothing.
void SequenceEstimator::progress(Course& course) const {
  if (course.phase == Phase::Unknown) return;
  bool ends = false;
  if (course.mode == DrawKind::Big) {
    ends = course.gamesLeft == 0;
  } else if (course.mode == DrawKind::Jac) {
    // The stop that opens a set comes through here too and already takes one off, so a jacSetGames
    // of n leaves n - 1 games after it.
    --course.jacGames;
    // The set ends at whichever comes first, its wins or its games. A bonus-in won on the Big's
    // last game still gets its set, and the bonus ends after that because gamesLeft is 0.
    if (course.jacHits == m_rules.jacSetWins || course.jacGames == 0) {
      // Back to the Big while it has JAC-ins and small-role games left.
      if (course.jacInsLeft > 0 && course.gamesLeft > 0) {
        course.mode = DrawKind::Big;
      } else {
        ends = true;
      }
    }
  }
  if (!ends) return;
  course.mode = DrawKind::Ordinary;
  course.gamesLeft = 0;
  course.jacInsLeft = 0;
  // A bonus with enough JAC-ins sets the counter to 0 whatever it held, for all settings alike.
  // From Following this makes it known for the first time; with fewer JAC-ins the counters and the
  // phase stay as they are.
  if (course.jacIn >= m_rules.resetJacIns) {
    course.phase = Phase::Weighing;
    course.counter.fill(0);
  }
}

}  // namespace pachislot::analysis
