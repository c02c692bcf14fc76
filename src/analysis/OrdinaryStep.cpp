#include "analysis/OrdinaryStep.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace pachislot::analysis {
namespace {

// A bound on the games of one step, for a machine whose replays never stop.
constexpr int kGameBound = 100000;

}  // namespace

StepKernel stepKernel(const MachineModel& model, const PlayStyle& style, const StopOdds& odds,
                      const std::array<std::array<BonusResult, kFlagSets>, 2>& bonuses, int state,
                      int held, double tolerance) {
  const MachineRules& rules = model.rules;
  const double rateHit = odds.hitChance(style.stopRate);
  const double floorHit = odds.hitChance(std::max<int>(rules.floorPercent, style.stopRate));
  const std::vector<RoleChance>& roles = model.roles[static_cast<std::size_t>(state)];
  double none = 1.0;
  for (const RoleChance& role : roles) none -= role.chance;
  none = std::max(none, 0.0);

  StepKernel kernel;
  PlayTally& tally = kernel.tally;
  auto keep = [&kernel](int flags, int medals, double mass) {
    std::vector<double>& row = kernel.keeps[static_cast<std::size_t>(flags)];
    if (row.size() <= static_cast<std::size_t>(medals))
      row.resize(static_cast<std::size_t>(medals) + 1);
    row[static_cast<std::size_t>(medals)] += mass;
  };
  // A BIG (attrib) or REG won with the chance `won`, `flags` held once its own is cleared and
  // `medals` paid in the step before it: its payout is the step's and opens its record, and its
  // bonus runs to the end, which ends the step.
  auto winBonus = [&](std::int16_t attrib, std::int16_t payout, int flags, int medals, double won) {
    const bool big = attrib == kAttribBig;
    tally.medalsPaid += won * payout;
    (big ? tally.bigStarts : tally.regStarts) += won;
    (big ? tally.bigRecordMedals : tally.regRecordMedals) += won * payout;
    const BonusResult& result = big ? bonuses[0][static_cast<std::size_t>(flags & kRegFlag)]
                                    : bonuses[1][static_cast<std::size_t>(flags & kBigFlag)];
    tally.addScaled(result.tally, won);
    for (int f = 0; f < kFlagSets; ++f) {
      const double kept = result.keepsCounter[static_cast<std::size_t>(f)] * won;
      if (kept != 0.0) keep(f, medals + payout, kept);
      kernel.clears[static_cast<std::size_t>(f)] +=
          result.clearsCounter[static_cast<std::size_t>(f)] * won;
    }
  };

  // The games still to play in the step, by the flags held and the medals paid so far.
  std::map<std::pair<int, int>, double> games{{{held, 0}, 1.0}};
  std::map<std::pair<int, int>, double> free;
  for (int game = 0; !games.empty(); ++game) {
    if (game >= kGameBound) throw std::logic_error("replays that never end");
    if (game > 0) {
      double waiting = 0.0;
      for (const auto& entry : games) waiting += entry.second;
      if (waiting < tolerance) {
        kernel.lost += waiting;
        break;
      }
    }
    free.clear();
    for (const auto& [start, mass] : games) {
      const auto [flags, medals] = start;
      tally.draws[static_cast<std::size_t>(state)] += mass;
      if (game == 0) tally.medalsBet += mass * rules.bet;  // free games take no bet

      // Nothing drawn: a held Reg flag is judged, else a held Big flag, else nothing.
      const double blank = mass * none;
      const bool regHeld = (flags & kRegFlag) != 0 && model.regMedals;
      const bool bigHeld = !regHeld && (flags & kBigFlag) != 0 && model.bigMedals;
      const double taken = regHeld || bigHeld ? blank * rateHit : 0.0;
      tally.countedGames += blank - taken;
      keep(flags, medals, blank - taken);  // a missed flag stays held
      if (taken != 0.0) {
        if (regHeld) {
          winBonus(kAttribReg, *model.regMedals, flags & ~kRegFlag, medals, taken);
        } else {
          winBonus(kAttribBig, *model.bigMedals, flags & ~kBigFlag, medals, taken);
        }
      }

      for (const RoleChance& role : roles) {
        const double reach = mass * role.chance;
        int drawn = flags;  // a drawn BIG or REG sets its flag before the stop
        if (role.attrib == kAttribBig) drawn |= kBigFlag;
        if (role.attrib == kAttribReg) drawn |= kRegFlag;
        const double hit = role.attrib == kAttribReplay ? floorHit : rateHit;
        const double won = reach * hit;
        tally.countedGames += reach - won;
        keep(drawn, medals, reach - won);  // a missed BIG or REG keeps its flag
        if (won == 0.0) continue;
        switch (role.attrib) {
          case kAttribBig:
            winBonus(kAttribBig, role.medals, drawn & ~kBigFlag, medals, won);
            break;
          case kAttribReg:
            winBonus(kAttribReg, role.medals, drawn & ~kRegFlag, medals, won);
            break;
          case kAttribReplay:
            tally.countedGames += won;
            tally.medalsPaid += won * role.medals;
            free[{drawn, medals + role.medals}] += won;
            break;
          default:
            tally.countedGames += won;
            tally.medalsPaid += won * role.medals;
            keep(drawn, medals + role.medals, won);
            break;
        }
      }
    }
    games.swap(free);
  }
  return kernel;
}

}  // namespace pachislot::analysis
