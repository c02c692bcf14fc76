/*
 * Plays whole sessions of the slot machine in one loop over local variables. The constructor first
 * flattens the linked role chain into arrays indexed by chain place. Each pass of the loop then
 * pays the bet, draws a role, judges the stop and settles the bonus state, with mode carrying the
 * result into the next pass. Every pass takes two numbers from the stream, first for the draw and
 * then for the stop, even when no role is up; another order or number would part the figures from
 * the game's.
 */
#include "LeanSession.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace pachislot::bench {

namespace {

constexpr std::int16_t kAttribReplayRole = 1;
constexpr std::int16_t kAttribRegRole = 2;
constexpr std::int16_t kAttribBigRole = 3;
constexpr std::int16_t kAttribBonusInRole = 4;
constexpr std::int16_t kAttribJacRole = 5;
constexpr std::int64_t kLotMedals = 50;  // medals a lot buys
constexpr std::int64_t kBuyBelow = 3;    // a lot is bought when fewer medals are held
constexpr std::int64_t kMaxInsert = 10;  // medals put on the credit per shortage

}  // namespace

LeanMachine::LeanMachine(const MachineDescription& machine) {
  const std::unique_ptr<Gain> chain = machine.buildRoleChain();
  for (const Gain* role = chain.get(); role != nullptr; role = role->m_pNext.get()) {
    // Place 0 stands for no role, so the check runs before the increment and keeps the last write
    // inside the arrays.
    if (roleCount + 1 >= sim::kDrawKinds) throw std::invalid_argument("too many roles");
    ++roleCount;
    roles[static_cast<std::size_t>(roleCount)] = {role->Attrib, role->Medals};
    for (int mode = 0; mode < kStateCount; ++mode) {
      for (int level = 0; level < kSettingCount; ++level) {
        counts[static_cast<std::size_t>(mode)][static_cast<std::size_t>(level)]
              [static_cast<std::size_t>(roleCount)] = role->count(mode, level);
      }
    }
  }
  for (std::size_t i = 0; i < incValues.size(); ++i) {
    // Whole multipliers keep the counter an integer; in the default rounding mode ties go to even,
    // so 2.5 becomes 2.
    incValues[i] = static_cast<std::int32_t>(std::nearbyint(machine.incValues[i]));
    decValues[i] = static_cast<std::int32_t>(std::nearbyint(machine.decValues[i]));
  }
}

// Out of line, so that its instructions can be counted on their own.
[[gnu::noinline]] LeanFigures playLeanSession(const LeanMachine& machine, const LeanSetup& setup,
                                              int limit, UniformRandom& stream) {
  const MachineRules rules = kMachineRules;
  const auto level = static_cast<std::size_t>(setup.setting - 1);
  const int inc = machine.incValues[level];
  const int dec = machine.decValues[level];
  const bool hazushi = setup.hazushi.has_value();
  const int hazushiGames = setup.hazushi.value_or(0);

  LeanFigures figures;
  std::int64_t pals = 0;
  int credits = 0;
  std::int32_t counter = 0;
  int mode = 1;
  bool bonusGame = false;
  bool bonus = false;
  bool bigFlag = false;
  bool regFlag = false;
  bool replay = false;
  int lastCount = 0;
  int lastPercent = 0;
  int bigGamesLeft = 0;
  int jacInsLeft = 0;
  int jacIn = 0;
  int jacGames = 0;
  int jacHits = 0;
  int bet = rules.bet;
  int bigRole = 0;
  int regRole = 0;
  for (int i = 1; i <= machine.roleCount; ++i) {
    if (machine.roles[static_cast<std::size_t>(i)].attrib == kAttribBigRole) bigRole = i;
    if (machine.roles[static_cast<std::size_t>(i)].attrib == kAttribRegRole) regRole = i;
  }

  // Puts medals on the credit, the excess above the cap back in the tray.
  auto credit = [&](int medals) {
    credits += medals;
    if (credits > rules.creditCap) {
      pals += credits - rules.creditCap;
      credits = rules.creditCap;
    }
  };
  auto endBonus = [&] {
    mode = 1;
    bigGamesLeft = 0;
    jacInsLeft = 0;
    bonus = false;
    // A Reg enters with jacIn at 1 and a Big counts up from 0, so a bonus with too few sets leaves
    // the counter as it was.
    if (jacIn >= rules.resetJacIns) counter = 0;
  };

  // Bonus games do not raise the count, so a bonus won just before the limit is still played out.
  while (figures.games < limit) {
    // Coin, unless a replay made the game free.
    if (!replay) {
      if (mode <= 1) {
        // Chosen only when a bet is paid: a free game keeps the mode, bet and bonusGame of the
        // game before.
        mode = counter > 0 ? 0 : 1;
        bonusGame = false;
      } else {
        bonusGame = true;
      }
      bet = mode == 3 ? rules.jacBet : rules.bet;
      if (credits < bet) {
        // With 2 medals in the tray a lot makes 52 and 10 go in, leaving 42; with 5 nothing is
        // bought and all 5 go in.
        if (pals < kBuyBelow) {
          pals += kLotMedals;
          ++figures.lots;
        }
        const auto inserted = static_cast<int>(std::min(kMaxInsert, pals));
        pals -= inserted;
        credit(inserted);
      }
      credits -= bet;
      if (!bonusGame) counter -= dec * bet;
      figures.medalsIn += bet;
    }
    replay = false;

    // Draw: the carried count and the role it falls on.
    const double x = static_cast<double>(stream.next()) * rules.countRange + lastCount;
    // The sum can round up to the range or beyond, and the remainder brings it back below. With a
    // range of 100, 0.5 * 100 + 70 = 120 carries 20.
    lastCount = static_cast<int>(std::nearbyint(x)) % rules.countRange;
    const auto& counts = machine.counts[static_cast<std::size_t>(mode)][level];
    int drawn = 0;
    for (int i = 1, bound = 0; i <= machine.roleCount; ++i) {
      // Running sums turn counts into intervals: with counts 100 and 50, a value of 120 passes the
      // first bound and falls below 150, so role 2 is drawn. A value past the last bound draws
      // none.
      bound += counts[static_cast<std::size_t>(i)];
      if (lastCount < bound) {
        drawn = i;
        break;
      }
    }
    ++figures.draws[static_cast<std::size_t>(mode)][static_cast<std::size_t>(drawn)];
    const std::int16_t drawnAttrib = machine.roles[static_cast<std::size_t>(drawn)].attrib;
    // The flag outlives a missed stop and is cleared only when the bonus is won.
    if (drawn != 0 && drawnAttrib == kAttribBigRole) bigFlag = true;
    if (drawn != 0 && drawnAttrib == kAttribRegRole) regFlag = true;

    // Stop: the drawn role, else a held Reg, else a held Big, judged against the carried percent.
    int role = drawn;
    if (role == 0 && regFlag) role = regRole;
    if (role == 0 && bigFlag) role = bigRole;
    // Taken off before the stop is judged, so bigGames - bigGamesLeft below is the number of the
    // current Big game, from 1.
    if (mode == 2) --bigGamesLeft;
    const double y = static_cast<double>(stream.next()) * rules.percentRange + lastPercent;
    lastPercent = static_cast<int>(std::nearbyint(y)) % rules.percentRange;
    if (role != 0) {
      const LeanMachine::Role& r = machine.roles[static_cast<std::size_t>(role)];
      int threshold = setup.stopRate;
      if (r.attrib == kAttribReplayRole) {
        threshold = std::max<int>(rules.floorPercent, setup.stopRate);
      } else if (r.attrib == kAttribBonusInRole) {
        // With hazushi at 20 and one set left, Big games 1 to 19 get threshold 0, which no percent
        // is below, so the role is missed; from game 20 the usual threshold applies.
        threshold = hazushi && hazushiGames > rules.bigGames - bigGamesLeft && jacInsLeft == 1
                        ? 0
                        : std::max<int>(rules.floorPercent, setup.stopRate);
      } else if (r.attrib == kAttribJacRole) {
        threshold = rules.jacPercent;
      }
      if (lastPercent < threshold) {
        switch (r.attrib) {
          case kAttribReplayRole:
            replay = true;
            break;
          case kAttribRegRole:
            jacHits = 0;
            jacGames = rules.jacSetGames;
            jacIn = 1;
            mode = 3;
            regFlag = false;
            ++figures.regCount;
            bonus = true;
            break;
          case kAttribBigRole:
            bigGamesLeft = rules.bigGames;
            jacInsLeft = rules.bigJacIns;
            jacIn = 0;
            mode = 2;
            bigFlag = false;
            ++figures.bigCount;
            bonus = true;
            break;
          case kAttribBonusInRole:
            ++jacIn;
            jacHits = 0;
            jacGames = rules.jacSetGames;
            mode = 3;
            if (jacInsLeft > 0) --jacInsLeft;
            break;
          case kAttribJacRole:
            ++jacHits;
            break;
          default:
            break;
        }
        credit(r.medals);
        // bonusGame was set at the bet, so the payout of the game that wins a bonus from normal
        // play still feeds the counter.
        if (!bonusGame) counter += inc * r.medals;
        figures.medalsOut += r.medals;
      }
    }
    // Unlike bonusGame, bonus is already set in the winning game and still set in the last one, so
    // neither is counted.
    if (!bonus) ++figures.games;
    if (mode == 2) {
      if (bigGamesLeft == 0) endBonus();
    } else if (mode == 3) {
      // The game that starts a set also reaches this line, so it uses up one of the set's games.
      --jacGames;
      if (jacHits == rules.jacSetWins || jacGames == 0) {
        if (jacInsLeft > 0 && bigGamesLeft > 0) {
          mode = 2;
        } else {
          endBonus();
        }
      }
    }
  }
  return figures;
}

}  // namespace pachislot::bench
