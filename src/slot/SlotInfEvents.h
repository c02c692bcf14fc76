// The nine events through which the machine tells its owner what happened. Each runs to its end
// inside the operation that raises it; the owner may call back into the machine from a handler
// (LackCoin -> InsertCoins, AbsorbGame -> autoStop). Every handler does nothing by default.
#pragma once

#include <cstdint>

namespace pachislot {

class SlotInfEvents {
 public:
  virtual ~SlotInfEvents() = default;

  // The game is settled; isGain is true when a role was won.
  virtual void AbsorbGame(bool /*isGain*/) {}
  // The credit would pass 50; Coins is the excess, which the machine does not keep.
  virtual void OverCoin(std::int16_t /*Coins*/) {}
  // Medals bet.
  virtual void inputCoin(std::int16_t /*Coins*/) {}
  // Medals paid: the whole payout, also the part that OverCoin reported.
  virtual void outputCoin(std::int16_t /*Coins*/) {}
  virtual void autoStart() {}
  virtual void autoStop() {}
  // The credit is smaller than the bet; the owner may insert medals now.
  virtual void LackCoin() {}
  // A Big (true) or Reg (false) has begun.
  virtual void BonusStart(bool /*isBig*/) {}
  // The bonus has ended: Big small-role games played (30 - retBonusCount) and JAC-ins.
  virtual void BonusEnd(std::int16_t /*inGames*/, std::int16_t /*inJacs*/) {}
};

}  // namespace pachislot
