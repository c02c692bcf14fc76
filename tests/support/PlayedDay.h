// Days played on the standard machine for the suites and benchmarks that read game logs: one
// played by the machine itself and written down draw by draw as the player sees it, with what
// the machine knew of each draw (the state it played it in, its small-role counter after the
// stop, the games the main window had counted, whether a bonus end cleared the counter); and one
// auto-played by a whole Day as the desktop plays it, whose day's data keeps the log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "record/GameLog.h"
#include "slot/SlotInf.h"

namespace pachislot::testing_support {

struct PlayedDraw {
  DrawRecord row;
  int state = 0;             // nowMode at the draw
  std::int32_t counter = 0;  // s_Counter after the stop
  std::int64_t counted = 0;  // games the main window has counted, this one included
  bool cleared = false;      // a bonus end after this stop cleared the counter
  bool bigHeld = false;      // a Big flag held after the stop
  bool regHeld = false;      // a Reg flag held after the stop
};

struct DayStyle {
  int setting = 1;
  const char* stopRate = "100";
  bool hazushi = false;  // ticks the hazushi box (20 games)
};

// A draw as a day whose role list keeps its bonus draws back shows it: a BIG or REG drawn shows
// "なし" (the game cycle's own concealment is tested with the machine; this is the log's).
inline DrawRecord concealedRow(const DrawRecord& row) {
  const MachineDescription& machine = standardMachine();
  DrawRecord shown = row;
  if (row.role > 0 && row.role <= machine.roles.size()) {
    const std::int16_t attrib = machine.roles[row.role - 1].attrib;
    if (attrib == kAttribBig || attrib == kAttribReg) shown.role = 0;
  }
  return shown;
}

// `draws` draws of the machine's own stream `seed`, medals bought whenever the credit runs short.
inline std::vector<PlayedDraw> playDay(const DayStyle& style, int draws, std::uint64_t seed) {
  struct Owner final : SlotInfEvents {
    explicit Owner(SlotInf& s) : slot(s) {}
    void AbsorbGame(bool) override {
      if (!slot.isBonus) ++counted;  // as the main window counts its games
    }
    void OverCoin(std::int16_t) override {}
    void inputCoin(std::int16_t coins) override { bet = coins; }
    void outputCoin(std::int16_t coins) override { paid = coins; }
    void autoStart() override {}
    void autoStop() override {}
    void LackCoin() override { slot.InsertCoins(50); }
    void BonusStart(bool) override {}
    void BonusEnd(std::int16_t, std::int16_t jacs) override {
      cleared = jacs >= kMachineRules.resetJacIns;
    }
    SlotInf& slot;
    std::int16_t bet = 0;
    std::int16_t paid = 0;
    std::int64_t counted = 0;
    bool cleared = false;
  };
  SlotInf slot;
  Owner owner(slot);
  slot.setOwner(&owner);
  const MachineDescription& machine = standardMachine();
  slot.setGain(machine.buildRoleChain());
  slot.SetIncValue(machine.incValues);
  slot.SetDecValue(machine.decValues);
  slot.Reset();
  slot.random().seed(seed, static_cast<std::uint64_t>(style.setting));
  slot.selectCombo1(style.setting - 1);
  slot.Text1(2).setText(style.stopRate);
  slot.setCheck2(style.hazushi);
  std::vector<PlayedDraw> day;
  day.reserve(static_cast<std::size_t>(draws));
  for (int i = 0; i < draws; ++i) {
    owner.bet = owner.paid = 0;
    owner.cleared = false;
    if (slot.daiMode() == 0) slot.Command1_Click(0);
    const int state = slot.nowMode;
    const DrawKind kind = state == 2   ? DrawKind::Big
                          : state == 3 ? DrawKind::Jac
                                       : DrawKind::Ordinary;
    slot.Command1_Click(1);
    const Gain* drawn = slot.nowGain();
    const auto role = static_cast<std::uint8_t>(drawn == nullptr ? 0 : drawn->m_pOption);
    slot.Command1_Click(2);
    day.push_back({{kind, role, owner.bet, owner.paid},
                   state,
                   slot.s_Counter(),
                   owner.counted,
                   owner.cleared,
                   slot.BigFlg(),
                   slot.RegFlg()});
  }
  return day;
}

// A day's game log with the style marks beside it.
struct PlayedLog {
  std::vector<DrawRecord> log;
  std::vector<StyleMark> styles;
};

// The game log of a Day auto-played to `games` counted games on its machine's stream `seed`, its
// role list keeping the bonus draws back or not.
inline PlayedLog autoPlayedDay(const DayStyle& style, int games, std::uint64_t seed,
                               bool bonusConcealed) {
  Day day(standardMachine());
  day.start();
  Tarnis& t = day.tarnis();
  t.SlotInf1.setBonusDrawsConcealed(bonusConcealed);
  t.SlotInf1.random().seed(seed, static_cast<std::uint64_t>(style.setting));
  t.SlotInf1.selectCombo1(style.setting - 1);
  t.SlotInf1.Text1(2).setText(style.stopRate);
  t.SlotInf1.setCheck2(style.hazushi);
  t.Text2.setText(std::to_string(games));
  t.Command2_Click();
  while (t.SlotInf1.isAuto()) t.SlotInf1.Timer1_Timer();
  const std::span<const DrawRecord> log = day.data()->log();
  const std::span<const StyleMark> styles = day.data()->styles();
  return {{log.begin(), log.end()}, {styles.begin(), styles.end()}};
}

// The game log of a Day auto-played to `games` counted games on its machine's stream `seed`.
inline std::vector<DrawRecord> autoPlayedLog(const DayStyle& style, int games, std::uint64_t seed) {
  Day day(standardMachine());
  day.start();
  Tarnis& t = day.tarnis();
  t.SlotInf1.random().seed(seed, static_cast<std::uint64_t>(style.setting));
  t.SlotInf1.selectCombo1(style.setting - 1);
  t.SlotInf1.Text1(2).setText(style.stopRate);
  t.SlotInf1.setCheck2(style.hazushi);
  t.Text2.setText(std::to_string(games));
  t.Command2_Click();
  while (t.SlotInf1.isAuto()) t.SlotInf1.Timer1_Timer();
  const std::span<const DrawRecord> log = day.data()->log();
  return {log.begin(), log.end()};
}

}  // namespace pachislot::testing_support
