#include "advice/ContinuationStart.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace pachislot::advice {

ContinuationStart::ContinuationStart(const MachineDescription& machine, const PlaySetup& setup) {
  const MachinePlay fresh(machine, setup, 1, UniformRandom{});
  m_fresh = fresh.day().state();
  m_fresh.data = DayDataState{};
  m_fresh.records.clear();
  m_replayPercent = std::max<int>(machine.rules.floorPercent, setup.style.stopRate);
}

DayState ContinuationStart::stateFor(const SeenDay& day, int setting, UniformRandom& random) const {
  if (setting < 1 || setting > kSettingCount) throw std::invalid_argument("a setting is 1 to 6");
  DayState state = m_fresh;
  SlotState& m = state.slot;
  const int level = setting - 1;
  const analysis::Standing seen = day.reading.standing();
  m.level = static_cast<std::int16_t>(level);
  m.combo1 = level;

  const std::int64_t counter = std::clamp<std::int64_t>(day.reading.counter(level).value_or(0),
                                                        std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
  m.counter = static_cast<std::int32_t>(counter);
  m.s_CounterBk = m.counter;

  switch (seen.next) {
    case DrawKind::Ordinary: {
      m.isBonus = false;
      m.isBonusGame = false;
      // A coin press takes the state from the counter; a replay's free game plays on in the state
      // of the game before, as the reading has it under this setting.
      const std::optional<int> last = day.reading.lastState(level);
      m.nowMode = static_cast<std::int16_t>(last && *last <= 1 ? *last : 1);
      m.bet = kMachineRules.bet;
      break;
    }
    case DrawKind::Big:
      m.isBonus = true;
      m.isBonusGame = true;
      m.nowMode = 2;
      m.bet = kMachineRules.bet;
      break;
    case DrawKind::Jac:
      m.isBonus = true;
      m.isBonusGame = true;
      m.nowMode = 3;
      m.bet = kMachineRules.jacBet;
      m.jacGames = seen.jacGames;
      m.jacHits = seen.jacHits;
      break;
  }
  if (seen.next != DrawKind::Ordinary) {
    m.retBonusCount = seen.bigGamesLeft;
    m.retJacGameCount = seen.jacInsLeft;
    m.jacIn = seen.jacIn;
  }
  m.bigFlg = seen.bigHeld == analysis::Told::Yes;
  m.regFlg = seen.regHeld == analysis::Told::Yes;
  // A day whose role list kept its bonus draws back tells no flag; the reading weighs the ways
  // they can stand under this setting, and the continuation holds one drawn at those chances.
  if (seen.bigHeld == analysis::Told::Unknown || seen.regHeld == analysis::Told::Unknown) {
    if (const auto chances = day.reading.flagChances(level)) {
      const double u = UniformRandom::fromBits(random.nextBits());
      double below = 0.0;
      std::size_t way = chances->size() - 1;
      for (std::size_t f = 0; f < chances->size(); ++f) {
        below += (*chances)[f];
        if (u < below) {
          way = f;
          break;
        }
      }
      if (seen.bigHeld == analysis::Told::Unknown) m.bigFlg = (way & 1u) != 0;
      if (seen.regHeld == analysis::Told::Unknown) m.regFlg = (way & 2u) != 0;
    }
  }
  m.check1 = {m.regFlg, m.bigFlg};
  bool free = seen.replayWon == analysis::Told::Yes;
  if (day.nextFree) {
    free = *day.nextFree;
  } else if (seen.replayWon == analysis::Told::Unknown) {
    free = random.nextBits() < static_cast<std::uint32_t>(m_replayPercent) * (1u << 24) / 100u;
  }
  m.replay = false;
  m.daiMode = free ? 1 : 0;
  m.credits = day.purse.credit;

  TarnisState& a = state.accounts;
  a.money = day.purse.money;
  a.pals = day.purse.held;
  return state;
}

}  // namespace pachislot::advice
