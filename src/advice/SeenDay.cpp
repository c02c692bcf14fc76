/*
 * Builds the player's view of a day from either source: a live day gives its purse directly, while
 * a game log has its purse replayed from bets and payouts.
 */
#include "advice/SeenDay.h"

#include <algorithm>

#include "machine/MachineRules.h"

namespace pachislot::advice {

Purse purseOf(const Day& day) noexcept {
  const Tarnis& main = day.tarnis();
  return {main.money(), main.pals(), day.slot().Credits()};
}

SeenDay seeDay(const Day& day, analysis::SequenceEstimator reading) {
  return SeenDay{std::move(reading), purseOf(day), day.slot().daiMode() == 1};
}

Purse replayPurse(std::span<const DrawRecord> log, const Purse& start) {
  Purse purse = start;
  std::int32_t credit = purse.credit;
  for (const DrawRecord& draw : log) {
    if (draw.bet > 0) {
      // From an empty purse, a bet of 3 buys 50 medals for 1000 yen and inserts 10, leaving 40
      // held and 7 on the credit. Buying must come before inserting, or there would be nothing to
      // insert.
      if (credit < draw.bet) {
        if (purse.held < Tarnis::kBuyBelow) {
          purse.money -= Tarnis::kLotPrice;
          purse.held += Tarnis::kLotMedals;
        }
        const std::int32_t inserted = std::min(Tarnis::kMaxInsert, purse.held);
        purse.held -= inserted;
        credit += inserted;
      }
      credit -= draw.bet;
    }
    credit += draw.paid;
    if (credit > kMachineRules.creditCap) {
      purse.held += credit - kMachineRules.creditCap;
      credit = kMachineRules.creditCap;
    }
  }
  purse.credit = static_cast<std::int16_t>(credit);
  return purse;
}

// Stops at the first unreadable draw, counted from 1 in the message, and then returns no day.
SeenOutcome seeLog(std::span<const DrawRecord> log, const analysis::SequenceEstimator& fresh,
                   const Purse& start) {
  SeenOutcome outcome;
  analysis::SequenceEstimator reading = fresh;
  std::int64_t at = 0;
  for (const DrawRecord& draw : log) {
    ++at;
    if (const auto fault = reading.add(draw)) {
      outcome.error = "draw " + std::to_string(at) + ": " + fault->reason;
      return outcome;
    }
  }
  outcome.day = SeenDay{std::move(reading), replayPurse(log, start), std::nullopt};
  return outcome;
}

}  // namespace pachislot::advice
