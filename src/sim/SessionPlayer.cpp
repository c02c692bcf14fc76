#include "sim/SessionPlayer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "player/Day.h"
#include "slot/SlotInfCycle.h"

namespace pachislot::sim {
namespace {

// A bound on the presses of one session, far above what any limit needs (three presses a game
// and bonus games on top), so a machine that never stops auto play fails instead of hanging.
constexpr std::int64_t kPressesPerGameBound = 1000;

// Plays the session's auto play game by game, as the machine's ticks would press it, tallying
// every draw. Kept out of line: in a function of its own the game cycle, raised on the main
// window's own type, is inlined here with the handlers of its events and keeps the machine in
// registers, whatever the setup and the figures around it need.
[[gnu::noinline]] void autoPlay(Tarnis& main, std::int64_t pressBound, GameTally& tally) {
  SlotInf& slot = main.SlotInf1;
  std::int64_t presses = 0;
  const auto countDraw = [&tally](const SlotInf& machine) {
    const Gain* drawn = machine.nowGain();
    const auto kind = static_cast<std::size_t>(drawn != nullptr ? drawn->m_pOption : kDrawNone);
    const auto state = static_cast<std::size_t>(machine.nowMode);
    if (state >= tally.draws.size()) {
      throw std::runtime_error("the machine drew in a state outside 0..3");
    }
    ++tally.draws[state][kind];
  };
  while (slot.isAuto()) {
    // A machine with no live button presses nothing: count it as a press all the same.
    presses += std::max(slot.autoGame(main, countDraw), 1);
    if (presses > pressBound) {
      throw std::runtime_error("auto play did not stop at its limit");
    }
  }
}
}  // namespace

SessionPlayer::SessionPlayer(const MachineDescription& machine, SessionSetup setup)
    : m_machine(machine), m_setup(std::move(setup)) {}

SessionEnd SessionPlayer::play(int limit, UniformRandom& stream, GameTally& tally) const {
  const auto day =
      std::make_unique<Day>(m_machine, m_setup.keepDay ? Day::Data::Kept : Day::Data::NotKept);
  Tarnis& main = day->tarnis();
  SlotInf& slot = day->slot();

  day->start();
  slot.selectCombo1(m_setup.setting - 1);
  slot.Text1(2).setText(std::to_string(m_setup.stopRate));
  if (m_setup.hazushi) {
    slot.setCheck2(true);
    slot.Text1(6).setText(std::to_string(*m_setup.hazushi));
  }
  main.Combo1.setText(m_setup.exchangeRate);
  main.Text2.setText(std::to_string(limit));
  // Start-up seeded the machine from the clock; the batch run plays its own stream instead.
  slot.random() = stream;

  // The tally counts a draw in the column of the role button it selects: the role list numbers
  // its buttons Option1(1..n) in chain order, 0 for no role. The walk below makes sure of that
  // before play.
  {
    int place = 0;
    for (const Gain* role = slot.gainTop(); role != nullptr; role = role->m_pNext.get()) {
      ++place;
      if (place >= kDrawKinds || role->m_pOption != place) {
        throw std::runtime_error("the machine's role list is not the one the tally expects");
      }
    }
    if (place != static_cast<int>(m_machine.roles.size())) {
      throw std::runtime_error("the machine's role list is not the one the tally expects");
    }
  }

  main.Command2_Click();
  autoPlay(main, kPressesPerGameBound * (static_cast<std::int64_t>(limit) + 100), tally);
  stream = slot.random();

  SessionEnd end;
  end.games = main.games();
  end.medalsIn = main.medalsBetTotal();
  end.medalsOut = main.medalsPaidTotal();
  end.lots = (static_cast<std::int64_t>(main.startMoney()) - main.money()) / Tarnis::kLotPrice;
  end.held = main.pals();
  end.credit = slot.Credits();
  end.bigCount = main.bigCount();
  end.regCount = main.regCount();
  end.balance = main.balance();
  if (const DayData* data = day->data()) {
    end.day = data->counts();
    if (m_setup.sequence != nullptr) {
      // The machine's own log always reads: a draw it cannot is a fault of the program.
      analysis::SequenceEstimator reading = *m_setup.sequence;
      std::int64_t draw = 0;
      for (const DrawRecord& record : data->log()) {
        ++draw;
        if (const auto fault = reading.add(record)) {
          throw std::runtime_error("the day's game log cannot be read at draw " +
                                   std::to_string(draw) + ": " + fault->reason);
        }
      }
      end.sequenceLog = reading.logLikelihood();
    }
  }
  end.ledgerBalances =
      Tarnis::kLotMedals * end.lots + end.medalsOut - end.medalsIn == end.held + end.credit;

  // The records hold the medals put in before each bonus and won in it; with what the open
  // tallies hold since the last boundary they add up to the medals bet less the medals paid.
  std::int64_t recordedNet = static_cast<std::int64_t>(main.coinIn()) - main.coinOut();
  for (const Score* record = main.scoreGraph().ScoreGrid1.first(); record != nullptr;
       record = record->getNext()) {
    recordedNet += static_cast<std::int64_t>(record->Tounyu) - record->Medals;
    if (record->isBig) {
      ++tally.bigRecords;
      tally.bigMedals += record->Medals;
    } else {
      ++tally.regRecords;
      tally.regMedals += record->Medals;
    }
  }
  end.recordsAgree = recordedNet == end.medalsIn - end.medalsOut;

  ++tally.sessions;
  tally.games += end.games;
  tally.medalsIn += end.medalsIn;
  tally.medalsOut += end.medalsOut;
  tally.bigCount += end.bigCount;
  tally.regCount += end.regCount;
  tally.lots += end.lots;
  tally.ledgerBreaks += end.ledgerBalances ? 0 : 1;
  tally.recordBreaks += end.recordsAgree ? 0 : 1;
  return end;
}

}  // namespace pachislot::sim
