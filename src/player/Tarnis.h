// The main window's logic: the owner of the machine SlotInf1 and keeper of the player's accounts
// (purse, held medals, tallies), the game statistics and balance, the bonus records and the lamps.
// It plays the machine that its description gives: start-up builds the role chain and the
// counter's multipliers from it. A Day (player/Day.h) holds one with the day's data; the front
// ends host that Day.
//
// Ownership: Tarnis owns the machine and the record window (with its grid and every record
// appended to it) for its whole life. The bonus record of the bonus under way is owned here
// until it is appended. The description is the caller's and must outlive Tarnis. Displays and
// the day's data are attached from outside and not owned; with none attached nothing is
// formatted or kept.
// Threads: one; every call on the thread that plays the game.
//
// Bounds: the purse, the held medals and the tallies (32-bit), the Big and Reg counts (16-bit)
// and a record's Hamari and Medals (16-bit) saturate at the bounds of their fields. A bonus begun
// while another's record is open closes that record first, so each bonus is one row.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "entry/EntryBox.h"
#include "machine/MachineDescription.h"
#include "player/DayMilestones.h"
#include "player/DayState.h"
#include "player/MainWindowDisplay.h"
#include "record/DayData.h"
#include "record/ScoreGraph.h"
#include "runtime/Numbers.h"
#include "slot/SlotInf.h"

namespace pachislot {

// Lamp colours, &H00BBGGRR&.
inline constexpr std::uint32_t kDarkYellow = 0x00008080u;
inline constexpr std::uint32_t kYellow = 0x0000FFFFu;
inline constexpr std::uint32_t kDarkRed = 0x00000080u;
inline constexpr std::uint32_t kRed = 0x000000FFu;

class Tarnis final : private SlotInfEvents {
 public:
  static constexpr std::int32_t kStartMoney = 100000;  // yen in the purse at start-up
  static constexpr std::int32_t kLotPrice = 1000;      // yen per lot of medals
  static constexpr std::int32_t kLotMedals = 50;       // medals per lot
  static constexpr std::int32_t kBuyBelow = 3;         // a lot is bought when fewer are held
  static constexpr std::int32_t kMaxInsert = 10;       // medals put on the credit per shortage

  // The machine plays by the rules compiled into it (kMachineRules): a description with other
  // rules raises std::invalid_argument.
  explicit Tarnis(const MachineDescription& machine);
  Tarnis(const Tarnis&) = delete;
  Tarnis& operator=(const Tarnis&) = delete;

  SlotInf SlotInf1;

  // What is shown goes through a keeper of the boxes' texts (state() gives them back).
  void setDisplay(MainWindowDisplay* display) noexcept {
    m_shown.target = display;
    m_pDisplay = display != nullptr ? &m_shown : nullptr;
  }
  // Told when a bonus has ended and when auto play has stopped, after the handlers' own work;
  // null by default. Not owned.
  void setMilestones(DayMilestones* milestones) noexcept { m_pMilestones = milestones; }
  // Shows the accounts, the lamps and the auto-play button's caption as they stand, to a display
  // attached after the start-up (a hall's sitting, started before its window): what Form_Load
  // shows, and the games and bonuses once there are any.
  void showAccounts();
  // The day's data (the data window's, a simulator day's), fed from the machine's events from
  // now on; null by default, when each event pays one test.
  void setDayData(DayData* day) noexcept { m_pDayData = day; }
  ScoreGraph& scoreGraph() noexcept { return m_scoreGraph; }
  const ScoreGraph& scoreGraph() const noexcept { return m_scoreGraph; }

  // The start-up sequence; the windows call it once before the main window is first shown.
  void Form_Load();

  // Methods of the window.
  // Inline, so that a headless window (the batch run buys and inserts medals all the time) pays
  // one test; the texts are built out of line.
  void viewPals() {
    if (m_pDisplay != nullptr) showPals();
  }
  void BuyMedals();
  static std::int32_t Max(std::int32_t l1, std::int32_t l2);
  static std::int32_t Min(std::int32_t l1, std::int32_t l2);
  void CalcSyusi();

  // The accounts and what the window shows of them, as a value, and put back to one with the
  // records that had ended (the bonus records of the day, in order). restore is for a day just
  // started, before its first game (std::logic_error once a record is in the grid); it shows every
  // box as it was shown, the lamps and the records, and leaves the auto-play button at "自動".
  TarnisState state() const;
  void restore(const TarnisState& state, std::span<const KeptBonus> records);

  // Handlers of the window's controls.
  void Command2_Click();
  void Text2_Change();
  void Combo1_Change();
  void Combo1_Click();
  void Timer1_Timer();  // the lamp tick, every 160 ms

  // Handlers of the machine's events.
  void SlotInf1_AbsorbGame(bool isGain);
  void SlotInf1_OverCoin(std::int16_t Coins);
  void SlotInf1_inputCoin(std::int16_t Coins);
  void SlotInf1_outputCoin(std::int16_t Coins);
  void SlotInf1_autoStart();
  void SlotInf1_autoStop();
  void SlotInf1_LackCoin();
  void SlotInf1_BonusStart(bool isBig);
  void SlotInf1_BonusEnd(std::int16_t inGames, std::int16_t inJacs);

  // Editable controls: the auto-play limit (designed "6000") and the exchange rate (designed
  // "7", an editable combo box whose list is "5".."10").
  EntryBox Text2{ControlKind::TextBox, "6000"};
  EntryBox Combo1{ControlKind::ComboBox, "7"};
  // Picking an item of the exchange-rate list: its text, then Combo1_Click.
  void pickCombo1(int listIndex);
  static constexpr int kCombo1Items = 6;  // "5".."10"

  // The window's fields, read-only, for the windows and tests.
  const MachineDescription& machine() const noexcept { return m_machine; }
  std::int32_t startMoney() const noexcept { return m_lStartMoney; }
  std::int32_t money() const noexcept { return m_lMoney; }
  std::int32_t pals() const noexcept { return m_lPals; }
  std::int32_t gold() const noexcept { return m_lGold; }
  std::int32_t coinIn() const noexcept { return m_lCoinIn; }
  std::int32_t coinOut() const noexcept { return m_lCoinOut; }
  std::int32_t games() const noexcept { return m_lGames; }
  std::int32_t hamari() const noexcept { return m_lHamari; }
  std::int32_t autoGames() const noexcept { return m_lAutoGames; }
  std::int16_t bigCount() const noexcept { return m_iBigCount; }
  std::int16_t regCount() const noexcept { return m_iRegCount; }
  const Score* score() const noexcept { return m_pScore; }
  // The record of the bonus under way, or null between bonuses.
  const Score* openScore() const noexcept { return m_pOpenScore.get(); }
  // The balance in yen as last computed by CalcSyusi; empty before the first computation, while
  // the exchange rate is not a positive number and while the balance is no finite number.
  std::optional<double> balance() const noexcept;
  const std::string& command2Caption() const noexcept { return m_sCommand2Caption; }
  std::uint32_t lampColor(Lamp lamp) const noexcept;
  // Medals bet and paid over every game since start-up, as the machine reported them; never
  // cleared (the batch simulator's ledger).
  std::int64_t medalsBetTotal() const noexcept { return m_llCoinInTotal; }
  std::int64_t medalsPaidTotal() const noexcept { return m_llCoinOutTotal; }

 private:
  friend class TarnisTestAccess;  // lets the tests put fields next to their bounds
  friend class SlotInf;           // raises the events below on this type (SlotInf::autoGame)

  // Out of line and cold, so that the handlers that run every game stay small enough to inline
  // into the machine's cycle; a headless window never calls them.
  [[gnu::noinline, gnu::cold]] void showPals();
  [[gnu::noinline, gnu::cold]] void showGames();
  [[gnu::noinline, gnu::cold]] void showAverages();
  [[gnu::noinline, gnu::cold]] void showBalance();
  [[gnu::noinline]] void feedDayData(bool isGain);
  void closeRecord(std::int16_t inGames, std::int16_t inJacs);
  void clearEndTallies() noexcept;
  void setCommand2Caption(const char* caption);
  void setLamp(Lamp lamp, std::uint32_t colour);

  // SlotInfEvents: forwarded to the SlotInf1_ handlers. Only the machine raises them; final, so
  // that the machine's cycle raised on this type (SlotInf::autoGame) calls them directly.
  void AbsorbGame(bool isGain) final {
    SlotInf1_AbsorbGame(isGain);
    m_iDrawBet = 0;
    m_iDrawPaid = 0;
  }
  void OverCoin(std::int16_t Coins) final { SlotInf1_OverCoin(Coins); }
  void inputCoin(std::int16_t Coins) final {
    m_llCoinInTotal += Coins;
    m_iDrawBet = Coins;
    SlotInf1_inputCoin(Coins);
  }
  void outputCoin(std::int16_t Coins) final {
    m_llCoinOutTotal += Coins;
    m_iDrawPaid = Coins;
    SlotInf1_outputCoin(Coins);
  }
  void autoStart() final { SlotInf1_autoStart(); }
  void autoStop() final { SlotInf1_autoStop(); }
  void LackCoin() final { SlotInf1_LackCoin(); }
  void BonusStart(bool isBig) final { SlotInf1_BonusStart(isBig); }
  void BonusEnd(std::int16_t inGames, std::int16_t inJacs) final {
    SlotInf1_BonusEnd(inGames, inJacs);
  }

  std::int32_t m_lStartMoney = 0;
  std::int32_t m_lMoney = 0;
  std::int32_t m_lPals = 0;
  std::int32_t m_lGold = 0;
  std::int32_t m_lCoinIn = 0;
  std::int32_t m_lCoinOut = 0;
  std::int32_t m_lGames = 0;
  std::int32_t m_lHamari = 0;
  std::int32_t m_lAutoGames = 0;
  std::int16_t m_iBigCount = 0;
  std::int16_t m_iRegCount = 0;
  std::int64_t m_llCoinInTotal = 0;
  std::int64_t m_llCoinOutTotal = 0;
  std::int16_t m_iDrawBet = 0;   // the bet and payout of the game in progress, for the game log
  std::int16_t m_iDrawPaid = 0;  // (a free game bets nothing, a miss pays nothing)
  Score* m_pScore = nullptr;     // the current or last bonus's record
  std::unique_ptr<Score> m_pOpenScore;  // the record of the bonus under way, until appended
  bool m_bBlink = false;
  bool m_bLampLit = false;
  // The balance is worked out when it is asked for, from what CalcSyusi last read (the medals
  // held, the credit, the purse, the money at start-up and the rate): the same number as at that
  // moment, and a window that shows nothing pays a few stores for it every ten games. A balance
  // put back by restore is kept as given until the next CalcSyusi.
  struct BalanceInputs {
    std::int32_t pals = 0;
    std::int16_t credits = 0;
    std::int32_t money = 0;
    std::int32_t startMoney = 0;
    double rate = 0.0;
  };
  BalanceInputs m_balanceInputs;
  bool m_bBalanceRead = false;  // CalcSyusi has read m_balanceInputs since the last restore
  std::optional<double> m_balanceGiven;
  std::uint64_t m_uRateRevision = 0;  // the exchange-rate box's revision last read (0: none)
  double m_dRate = 0.0;               // and its number

  // Shows through to the window's display and keeps each box's text as shown.
  class ShownBoxes final : public MainWindowDisplay {
   public:
    void showText1(int index, std::string_view text) override {
      if (index >= 0 && index < kMainBoxes) texts[static_cast<std::size_t>(index)] = text;
      target->showText1(index, text);
    }
    void showCommand2Caption(std::string_view caption) override {
      target->showCommand2Caption(caption);
    }
    void showLampColor(Lamp lamp, std::uint32_t colour) override {
      target->showLampColor(lamp, colour);
    }
    MainWindowDisplay* target = nullptr;
    std::array<std::string, kMainBoxes> texts{};
  };

  const MachineDescription& m_machine;
  ScoreGraph m_scoreGraph;
  ShownBoxes m_shown;
  MainWindowDisplay* m_pDisplay = nullptr;  // &m_shown while a display is attached
  DayMilestones* m_pMilestones = nullptr;
  DayData* m_pDayData = nullptr;
  std::string m_sCommand2Caption = "自動";
  std::uint32_t m_aLamp[3] = {kDarkYellow, kDarkYellow, kDarkRed};
};

// In the header, so that the machine's cycle raised on this type (SlotInf::autoGame) carries the
// count of every game in line; what it shows and recomputes is out of line.
inline void Tarnis::SlotInf1_AbsorbGame(bool isGain) {
  if (m_pDayData != nullptr) feedDayData(isGain);
  if (!SlotInf1.isBonus) {
    m_lHamari = addSaturated32(m_lHamari, 1);
    m_lGames = addSaturated32(m_lGames, 1);
    if (m_pDisplay != nullptr) showGames();
    if (m_lGames >= m_lAutoGames) {
      SlotInf1.autoStop();
    }
  }
  if (!SlotInf1.isAuto() || m_lGames % 10 == 0) {
    CalcSyusi();
  }
  if (m_pMilestones != nullptr) m_pMilestones->gameEnded();
}

}  // namespace pachislot
