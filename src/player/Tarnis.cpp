#include "player/Tarnis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "entry/Module1.h"
#include "runtime/Numbers.h"
#include "runtime/Text.h"

namespace pachislot {

namespace {

constexpr std::size_t lampIndex(Lamp lamp) noexcept {
  return static_cast<std::size_t>(lamp);
}

}  // namespace

Tarnis::Tarnis(const MachineDescription& machine) : m_machine(machine) {
  if (machine.rules != kMachineRules) {
    throw std::invalid_argument("the machine plays only the rules it is built with");
  }
  SlotInf1.setOwner(this);
  Text2.setChangeHandler([this] { Text2_Change(); });
  Combo1.setChangeHandler([this] { Combo1_Change(); });
}

void Tarnis::Form_Load() {
  m_lStartMoney = kStartMoney;
  m_lAutoGames = toInt32(valLenient(Text2.textRef()));
  SlotInf1.setGain(m_machine.buildRoleChain());
  SlotInf1.SetIncValue(m_machine.incValues);
  SlotInf1.SetDecValue(m_machine.decValues);
  SlotInf1.Reset();
  m_lMoney = m_lStartMoney;
  m_lPals = 0;
  viewPals();
  m_scoreGraph.Show();
}

// ---- Money and medals ---------------------------------------------------------------------

void Tarnis::showPals() {
  m_pDisplay->showText1(0, integerText(m_lMoney));
  m_pDisplay->showText1(1, integerText(m_lPals));
}

void Tarnis::BuyMedals() {
  m_lMoney = saturate32(std::int64_t{m_lMoney} - kLotPrice);
  m_lPals = saturate32(std::int64_t{m_lPals} + kLotMedals);
  viewPals();
  m_lGold = saturate32(std::int64_t{m_lGold} + kLotPrice);
}

std::int32_t Tarnis::Max(std::int32_t l1, std::int32_t l2) {
  return l2 > l1 ? l2 : l1;
}

std::int32_t Tarnis::Min(std::int32_t l1, std::int32_t l2) {
  return l2 < l1 ? l2 : l1;
}

void Tarnis::SlotInf1_LackCoin() {
  if (m_lPals < kBuyBelow) {
    BuyMedals();
  }
  const std::int16_t n = saturate16(Min(kMaxInsert, m_lPals));
  m_lPals = addSaturated32(m_lPals, -n);
  viewPals();
  SlotInf1.InsertCoins(n);
}

void Tarnis::SlotInf1_OverCoin(std::int16_t Coins) {
  m_lPals = addSaturated32(m_lPals, Coins);
  viewPals();
}

void Tarnis::SlotInf1_inputCoin(std::int16_t Coins) {
  m_lCoinIn = addSaturated32(m_lCoinIn, Coins);
}

void Tarnis::SlotInf1_outputCoin(std::int16_t Coins) {
  m_lCoinOut = addSaturated32(m_lCoinOut, Coins);
}

// ---- Statistics and balance ---------------------------------------------------------------

void Tarnis::CalcSyusi() {
  if (m_pDisplay != nullptr) showAverages();
  // The rate's text is read again only when it has been stored since the last recomputation.
  if (Combo1.revision() != m_uRateRevision) {
    m_uRateRevision = Combo1.revision();
    m_dRate = valLenient(Combo1.textRef());
  }
  m_balanceInputs = {m_lPals, SlotInf1.Credits(), m_lMoney, m_lStartMoney, m_dRate};
  m_bBalanceRead = true;
  if (m_pDisplay != nullptr) showBalance();
}

std::optional<double> Tarnis::balance() const noexcept {
  if (!m_bBalanceRead) return m_balanceGiven;
  const BalanceInputs& in = m_balanceInputs;
  const double rate = in.rate;
  const double medals = static_cast<double>(in.pals) + static_cast<double>(in.credits);
  // A rate that is no positive number (empty while it is being typed, text, 0) values nothing:
  // the balance is unknown until the rate is a positive number again. So is a balance beyond
  // any number, from a positive rate too small for the medals (1e-310).
  if (!std::isfinite(rate) || rate <= 0.0) return std::nullopt;
  const double balance = std::floor(medals / rate) * 100.0 + static_cast<double>(in.money) -
                         static_cast<double>(in.startMoney);
  if (!std::isfinite(balance)) return std::nullopt;
  return balance;
}

void Tarnis::showAverages() {
  m_pDisplay->showText1(5, m_iBigCount > 0 ? doubleText(static_cast<double>(m_lGames) /
                                                        static_cast<double>(m_iBigCount))
                                           : std::string("---"));
  m_pDisplay->showText1(7, m_iRegCount > 0 ? doubleText(static_cast<double>(m_lGames) /
                                                        static_cast<double>(m_iRegCount))
                                           : std::string("---"));
}

void Tarnis::showBalance() {
  const std::optional<double> shown = balance();
  m_pDisplay->showText1(10, shown ? doubleText(*shown) : std::string("---"));
}

void Tarnis::showGames() {
  m_pDisplay->showText1(2, integerText(m_lGames));
  m_pDisplay->showText1(3, integerText(m_lHamari));
}

// The game as the day's data keeps it. The machine's state of the game is known from the coin
// phase: a bonus game (state 2 or 3) taking the ordinary bet was played in state 2, the Big
// small-role state (a JAC game takes the JAC bet).
// A bell is won when the drawn role (the one judged, when one was drawn) is the bell and hit; a
// bonus-in likewise. The game log's draw is what the panel showed: the state's kind, the role
// list's button (none for a bonus it kept back), and the medals the game's coin press bet and its
// stop paid; beside it the style the stop was judged by.
void Tarnis::feedDayData(bool isGain) {
  SettledGame game;
  game.counted = !SlotInf1.isBonus;
  game.medalsBet = m_llCoinInTotal;
  game.medalsPaid = m_llCoinOutTotal;
  game.bigGame = SlotInf1.isBonusGame && SlotInf1.bet() == m_machine.rules.bet;
  const Gain* drawn = SlotInf1.nowGain();
  game.bell = game.bigGame && isGain && drawn != nullptr && drawn->Pattern == m_machine.bellPattern;
  const bool bonusIn = game.bigGame && drawn != nullptr && drawn->Attrib == kAttribBonusIn;
  game.bonusInDrawn = bonusIn;
  game.jacIn = bonusIn && isGain;
  game.autoPlay = SlotInf1.isAuto();
  game.draw.kind = !SlotInf1.isBonusGame ? DrawKind::Ordinary
                   : game.bigGame        ? DrawKind::Big
                                         : DrawKind::Jac;
  game.draw.role = static_cast<std::uint8_t>(SlotInf1.drawShown());
  game.draw.bet = m_iDrawBet;
  game.draw.paid = m_iDrawPaid;
  // The boxes as the stop judgement reads them.
  game.style.stopRate = SlotInf1.stopRate();
  game.style.hazushiGames =
      SlotInf1.Check2() ? std::max<std::int16_t>(SlotInf1.hazushiGames(), 0) : 0;
  game.style.bonusConcealed = SlotInf1.bonusDrawsConcealed();
  m_pDayData->settledGame(game);
}

void Tarnis::SlotInf1_BonusStart(bool isBig) {
  // A bonus begun inside another (a held Reg flag taken in a Big game, a held Big flag taken in
  // a Reg's JAC game) closes the record of the one under way first, with what is known of it
  // now, so that every bonus that begins ends up as exactly one row.
  if (m_pOpenScore != nullptr) {
    const bool outerBig = m_pOpenScore->isBig;
    const std::int16_t games =
        outerBig ? saturate16(SlotInf::kBigGames - SlotInf1.retBonusCount()) : 0;
    const std::int16_t jacs =
        outerBig ? saturate16(SlotInf::kBigJacIns - SlotInf1.retJacGameCount()) : 1;
    closeRecord(games, jacs);
  }

  if (isBig) {
    m_iBigCount = saturate16(std::int32_t{m_iBigCount} + 1);
    if (m_pDisplay != nullptr) {
      m_pDisplay->showText1(4, integerText(m_iBigCount));
    }
  } else {
    m_iRegCount = saturate16(std::int32_t{m_iRegCount} + 1);
    if (m_pDisplay != nullptr) {
      m_pDisplay->showText1(6, integerText(m_iRegCount));
    }
  }

  m_pOpenScore = std::make_unique<Score>();
  m_pScore = m_pOpenScore.get();
  m_pScore->Gold = m_lGold;
  m_pScore->Hamari = saturate16(m_lHamari);
  m_pScore->isBig = isBig;
  m_pScore->Tounyu = saturate32(std::int64_t{m_lCoinIn} - m_lCoinOut);
  m_lGold = 0;
  m_lCoinIn = 0;
  m_lCoinOut = 0;
  if (m_pDayData != nullptr) m_pDayData->bonusStarted(isBig);
}

void Tarnis::SlotInf1_BonusEnd(std::int16_t inGames, std::int16_t inJacs) {
  // With no record under way (an end that no start preceded) the last record is already in the
  // list and must not be written or linked again: only the tallies are cleared, as an end does.
  if (m_pOpenScore == nullptr) {
    clearEndTallies();
  } else {
    closeRecord(inGames, inJacs);
  }
  if (m_pDayData != nullptr) m_pDayData->bonusEnded();
  if (m_pMilestones != nullptr) m_pMilestones->bonusEnded();
}

void Tarnis::closeRecord(std::int16_t inGames, std::int16_t inJacs) {
  Score& score = *m_pOpenScore;
  score.Medals = saturate16(std::int64_t{m_lCoinOut} - m_lCoinIn);
  score.setInGames(inGames);
  score.inJacs = inJacs;
  score.sCounter = SlotInf1.s_CounterBk;
  if (m_pDayData != nullptr) m_pDayData->bonusClosed(score.Medals);
  m_scoreGraph.ScoreGrid1.append(std::move(m_pOpenScore));  // leaves m_pOpenScore null
  if (m_pDisplay != nullptr) {
    if (score.isBig) {
      m_pDisplay->showText1(8, singleText(m_scoreGraph.ScoreGrid1.getBigMedalAverage()));
    } else {
      m_pDisplay->showText1(9, singleText(m_scoreGraph.ScoreGrid1.getRegMedalAverage()));
    }
  }
  clearEndTallies();
}

void Tarnis::clearEndTallies() noexcept {
  m_lCoinOut = 0;
  m_lCoinIn = 0;
  m_lHamari = 0;
}

// ---- Auto play and the window's controls --------------------------------------------------

void Tarnis::SlotInf1_autoStart() {
  setCommand2Caption("停止");
}

void Tarnis::SlotInf1_autoStop() {
  CalcSyusi();
  setCommand2Caption("自動");
  if (m_pDayData != nullptr) m_pDayData->autoStopped();
  if (m_pMilestones != nullptr) m_pMilestones->autoPlayStopped();
}

void Tarnis::setCommand2Caption(const char* caption) {
  m_sCommand2Caption = caption;
  if (m_pDisplay != nullptr) {
    m_pDisplay->showCommand2Caption(m_sCommand2Caption);
  }
}

void Tarnis::Command2_Click() {
  if (SlotInf1.isAuto()) {
    SlotInf1.autoStop();
  } else {
    SlotInf1.autoStart();
  }
}

void Tarnis::Text2_Change() {
  Module1::CheckNumber(Text2, Module1::kKindInteger);
  // By now the box holds nothing or a plain whole number in 0..32767.
  const double limit = valLenient(Text2.textRef());
  if (limit > 0.0) {
    m_lAutoGames = toInt32(limit);
  }
}

void Tarnis::Combo1_Change() {
  CalcSyusi();
}

void Tarnis::Combo1_Click() {
  CalcSyusi();
}

void Tarnis::pickCombo1(int listIndex) {
  if (listIndex < 0 || listIndex >= kCombo1Items) {
    return;
  }
  Combo1.assignText(std::to_string(listIndex + 5));
  Combo1_Click();
}

// ---- Lamps --------------------------------------------------------------------------------

void Tarnis::setLamp(Lamp lamp, std::uint32_t colour) {
  m_aLamp[lampIndex(lamp)] = colour;
  if (m_pDisplay != nullptr) {
    m_pDisplay->showLampColor(lamp, colour);
  }
}

std::uint32_t Tarnis::lampColor(Lamp lamp) const noexcept {
  return m_aLamp[lampIndex(lamp)];
}

void Tarnis::Timer1_Timer() {
  switch (SlotInf1.nowMode) {
    case 0:
    case 1:
      // Back to rest once, at the first tick after a bonus state.
      if (m_bLampLit) {
        setLamp(Lamp::Shape1Left, kDarkYellow);
        setLamp(Lamp::Shape1Right, kDarkYellow);
        setLamp(Lamp::Shape2, kDarkRed);
        m_bLampLit = false;
      }
      break;
    case 2:  // Big small-role game: the middle lamp blinks red
      m_bLampLit = true;
      m_bBlink = !m_bBlink;
      setLamp(Lamp::Shape1Left, kDarkYellow);
      setLamp(Lamp::Shape1Right, kDarkYellow);
      setLamp(Lamp::Shape2, m_bBlink ? kDarkRed : kRed);
      break;
    case 3:  // JAC game: the side lamps and the middle lamp blink in turn
      m_bLampLit = true;
      m_bBlink = !m_bBlink;
      setLamp(Lamp::Shape1Left, m_bBlink ? kYellow : kDarkYellow);
      setLamp(Lamp::Shape1Right, m_bBlink ? kYellow : kDarkYellow);
      setLamp(Lamp::Shape2, m_bBlink ? kDarkRed : kRed);
      break;
    default:  // no such state: the lamps stay as they are
      break;
  }
}

// ---- The accounts as a value --------------------------------------------------------------

TarnisState Tarnis::state() const {
  TarnisState state;
  state.startMoney = m_lStartMoney;
  state.money = m_lMoney;
  state.pals = m_lPals;
  state.gold = m_lGold;
  state.coinIn = m_lCoinIn;
  state.coinOut = m_lCoinOut;
  state.games = m_lGames;
  state.hamari = m_lHamari;
  state.autoGames = m_lAutoGames;
  state.bigCount = m_iBigCount;
  state.regCount = m_iRegCount;
  state.coinInTotal = m_llCoinInTotal;
  state.coinOutTotal = m_llCoinOutTotal;
  state.drawBet = m_iDrawBet;
  state.drawPaid = m_iDrawPaid;
  if (m_pOpenScore != nullptr) state.openScore = KeptBonus::of(*m_pOpenScore);
  state.blink = m_bBlink;
  state.lampLit = m_bLampLit;
  for (std::size_t i = 0; i < state.lamps.size(); ++i) state.lamps[i] = m_aLamp[i];
  state.balance = balance();
  state.limitText = Text2.textRef();
  state.rateText = Combo1.textRef();
  state.shown = m_shown.texts;
  return state;
}

void Tarnis::showAccounts() {
  if (m_pDisplay == nullptr) return;
  showPals();
  if (m_lGames > 0 || m_iBigCount > 0 || m_iRegCount > 0) {
    showGames();
    m_pDisplay->showText1(4, integerText(m_iBigCount));
    m_pDisplay->showText1(6, integerText(m_iRegCount));
    showAverages();
    showBalance();
  }
  for (const Lamp lamp : {Lamp::Shape1Left, Lamp::Shape1Right, Lamp::Shape2}) {
    m_pDisplay->showLampColor(lamp, m_aLamp[lampIndex(lamp)]);
  }
  m_pDisplay->showCommand2Caption(m_sCommand2Caption);
}

void Tarnis::restore(const TarnisState& state, std::span<const KeptBonus> records) {
  ScoreGrid& grid = m_scoreGraph.ScoreGrid1;
  if (grid.recordCount() != 0 || m_pOpenScore != nullptr) {
    throw std::logic_error("a day is put back only before it is played");
  }
  m_lStartMoney = state.startMoney;
  m_lMoney = state.money;
  m_lPals = state.pals;
  m_lGold = state.gold;
  m_lCoinIn = state.coinIn;
  m_lCoinOut = state.coinOut;
  m_lGames = state.games;
  m_lHamari = state.hamari;
  m_lAutoGames = state.autoGames;
  m_iBigCount = state.bigCount;
  m_iRegCount = state.regCount;
  m_llCoinInTotal = state.coinInTotal;
  m_llCoinOutTotal = state.coinOutTotal;
  m_iDrawBet = state.drawBet;
  m_iDrawPaid = state.drawPaid;
  m_bBlink = state.blink;
  m_bLampLit = state.lampLit;
  m_balanceGiven = state.balance;
  m_bBalanceRead = false;
  // The boxes' texts without their change handlers: the limit is the one kept.
  Text2.assignText(state.limitText);
  Combo1.assignText(state.rateText);
  m_uRateRevision = Combo1.revision();
  m_dRate = valLenient(Combo1.textRef());

  m_pScore = nullptr;
  for (const KeptBonus& record : records) {
    auto score = std::make_unique<Score>(record.toScore());
    m_pScore = score.get();
    grid.append(std::move(score));
  }
  if (state.openScore) {
    m_pOpenScore = std::make_unique<Score>(state.openScore->toScore());
    m_pScore = m_pOpenScore.get();
  }

  m_shown.texts = state.shown;
  for (std::size_t i = 0; i < state.lamps.size(); ++i) m_aLamp[i] = state.lamps[i];
  m_sCommand2Caption = "自動";
  if (m_pDisplay != nullptr) {
    for (int i = 0; i < kMainBoxes; ++i) {
      m_pDisplay->showText1(i, state.shown[static_cast<std::size_t>(i)]);
    }
    for (const Lamp lamp : {Lamp::Shape1Left, Lamp::Shape1Right, Lamp::Shape2}) {
      m_pDisplay->showLampColor(lamp, m_aLamp[lampIndex(lamp)]);
    }
    m_pDisplay->showCommand2Caption(m_sCommand2Caption);
  }
}

}  // namespace pachislot
