#include "advice/MachinePlay.h"

#include <algorithm>
#include <stdexcept>

#include "slot/SlotInfCycle.h"

namespace pachislot::advice {
namespace {

// The auto-play limit box takes no more.
constexpr std::int32_t kLimitMost = 32767;
// A bound on the presses of one stretch, far above what any needs (three a game and bonus games
// on top), so a machine that never stops auto play fails instead of hanging.
constexpr std::int64_t kPressesPerGameBound = 1000;

// The stretch's auto play, as the machine's ticks press it; out of line, so that the game cycle
// raised on the main window's own type is inlined here as in a batch session.
[[gnu::noinline]] void autoPlay(Tarnis& main, std::int64_t pressBound) {
  SlotInf& slot = main.SlotInf1;
  std::int64_t presses = 0;
  while (slot.isAuto()) {
    presses += std::max(slot.autoGame(main, [](const SlotInf&) {}), 1);
    if (presses > pressBound) throw std::runtime_error("auto play did not stop at its limit");
  }
}

}  // namespace

MachinePlay::MachinePlay(const MachineDescription& machine, const PlaySetup& setup, int setting,
                         const UniformRandom& stream, const Purse& purse)
    : m_pDay(std::make_unique<Day>(machine, Day::Data::Kept)) {
  if (setting < 1 || setting > kSettingCount) {
    throw std::invalid_argument("a setting is 1 to 6");
  }
  Day& day = *m_pDay;
  day.start();
  SlotInf& slot = day.slot();
  slot.selectCombo1(setting - 1);
  slot.Text1(2).setText(std::to_string(setup.style.stopRate));
  if (setup.style.hazushi) {
    slot.setCheck2(true);
    slot.Text1(6).setText(std::to_string(*setup.style.hazushi));
  }
  day.tarnis().Combo1.setText(setup.exchangeRate);
  if (purse != Purse{}) {
    DayState state = day.state();
    state.accounts.money = purse.money;
    state.accounts.pals = purse.held + purse.credit;
    state.slot.credits = 0;
    day.restore(state);
  }
  // Start-up seeded the machine from the clock; it plays the caller's stream instead.
  slot.random() = stream;
  finishMaking();
}

MachinePlay::MachinePlay(const MachineDescription& machine, const DayState& state,
                         const UniformRandom& stream)
    : m_pDay(std::make_unique<Day>(machine, Day::Data::Kept)) {
  m_pDay->start();
  // Without the day's log: the machine's own log starts with its first draw, and a continuation
  // copies no day's worth of draws.
  m_pDay->restore(DayState{state.slot, state.accounts,
                           DayDataState{state.data.counts, state.data.run,
                                        state.data.lastCountedNet, state.data.series, std::nullopt},
                           state.records});
  m_pDay->slot().random() = stream;
  finishMaking();
}

MachinePlay::~MachinePlay() = default;
MachinePlay::MachinePlay(MachinePlay&&) noexcept = default;
MachinePlay& MachinePlay::operator=(MachinePlay&&) noexcept = default;

void MachinePlay::finishMaking() {
  Tarnis& main = m_pDay->tarnis();
  main.CalcSyusi();
  m_startGames = main.games();
  m_startBet = main.medalsBetTotal();
  m_startPaid = main.medalsPaidTotal();
  m_startBalance = balance();
}

void MachinePlay::play(int games) {
  if (games < 1) throw std::invalid_argument("a stretch plays 1 game or more");
  Tarnis& main = m_pDay->tarnis();
  const std::int64_t limit = std::int64_t{main.games()} + games;
  if (limit > kLimitMost) {
    throw std::invalid_argument("a machine plays at most 32767 counted games a day");
  }
  main.Text2.setText(std::to_string(limit));
  main.Command2_Click();
  autoPlay(main, kPressesPerGameBound * (games + 100));
}

std::int32_t MachinePlay::games() const noexcept {
  return m_pDay->tarnis().games() - m_startGames;
}

std::int64_t MachinePlay::net() const noexcept {
  const Tarnis& main = m_pDay->tarnis();
  return (main.medalsPaidTotal() - m_startPaid) - (main.medalsBetTotal() - m_startBet);
}

std::int32_t MachinePlay::hamari() const noexcept {
  return m_pDay->tarnis().hamari();
}

Purse MachinePlay::purse() const noexcept {
  const Tarnis& main = m_pDay->tarnis();
  return {main.money(), main.pals(), m_pDay->slot().Credits()};
}

double MachinePlay::balance() const {
  const std::optional<double> balance = m_pDay->tarnis().balance();
  if (!balance) throw std::runtime_error("the exchange rate gives the medals no value");
  return *balance;
}

std::span<const DrawRecord> MachinePlay::log() const noexcept {
  return m_pDay->data()->log();
}

}  // namespace pachislot::advice
