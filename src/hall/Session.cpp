#include "hall/Session.h"

#include <stdexcept>

#include "slot/SlotInfCycle.h"

namespace pachislot::hall {
namespace {

// The auto-play limit typed at every sitting: the box's largest, far above a day's games.
constexpr const char* kLimitText = "32767";

// One game's presses as the ticks would press them; out of line, so that the machine's cycle is
// inlined here on the main window's own type.
[[gnu::noinline]] int pressGame(Tarnis& main) {
  return main.SlotInf1.autoGame(main, [](const SlotInf&) {});
}

}  // namespace

Session::Session(const MachineDescription& machine, const SessionStart& start,
                 UniformRandom& stream)
    : m_day(std::make_unique<Day>(machine, start.data)), m_pDay(m_day.get()), m_stream(stream) {
  Tarnis& main = m_pDay->tarnis();
  SlotInf& slot = m_pDay->slot();
  m_pDay->start();
  if (start.machine) {
    slot.restore(*start.machine);
  } else {
    slot.selectCombo1(start.setting - 1);
    slot.Text1(2).setText(std::to_string(start.style.stopRate));
    if (start.style.hazushi) {
      slot.setCheck2(true);
      slot.Text1(6).setText(std::to_string(*start.style.hazushi));
    }
  }
  main.Combo1.setText(start.exchangeRate);
  main.Text2.setText(kLimitText);
  // Start-up seeded the machine from the clock; the hall's machine plays its own stream.
  slot.random() = m_stream;
  main.Command2_Click();
}

GameStep Session::playGame() {
  Tarnis& main = m_pDay->tarnis();
  SlotInf& slot = m_pDay->slot();
  GameStep step;
  step.inBonus = slot.isBonus;
  const std::int32_t games = main.games();
  const std::int16_t bigs = main.bigCount();
  const std::int16_t regs = main.regCount();
  if (!slot.isAuto() || pressGame(main) == 0) {
    throw std::logic_error("a hall machine's auto play stopped by itself");
  }
  step.counted = main.games() != games;
  step.bonusBegun = main.bigCount() != bigs ? 1 : main.regCount() != regs ? 2 : 0;
  step.bonusEnded = step.inBonus && !slot.isBonus;
  return step;
}

double Session::balance() {
  m_pDay->tarnis().CalcSyusi();
  return m_pDay->tarnis().balance().value_or(0.0);
}

std::unique_ptr<Day> Session::lend() {
  if (m_day == nullptr) throw std::logic_error("the sitting's day is lent already");
  return std::move(m_day);
}

void Session::giveBack(std::unique_ptr<Day> day) {
  if (m_day != nullptr || day.get() != m_pDay) {
    throw std::logic_error("a sitting takes back only the day it lent");
  }
  m_day = std::move(day);
}

SlotState Session::leave() {
  if (m_day == nullptr) throw std::logic_error("a sitting ends only with its day given back");
  SlotInf& slot = m_pDay->slot();
  if (slot.isAuto()) slot.autoStop();
  m_stream = slot.random();
  SlotState state = slot.state();
  state.credits = 0;  // the player takes the credit with them
  return state;
}

}  // namespace pachislot::hall
