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
  // A bonus won with `medals` paid in the step so far, the winning payout included.
  auto bonus = [&](const BonusResult& result, int medals, double mass) {
    tally.addScaled(result.tally, mass);
    for (int f = 0; f < kFlagSets; ++f) {
      const double kept = result.keepsCounter[static_cast<std::size_t>(f)] * mass;
      if (kept != 0.0) keep(f, medals, kept);
      kernel.clears[static_cast<std::size_t>(f)] +=
          result.clearsCounter[static_cast<std::size_t>(f)] * mass;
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
      if ((flags & kRegFlag) != 0 && model.regMedals) {
        const double won = blank * rateHit;
        tally.countedGames += blank - won;
        keep(flags, medals, blank - won);
        const int after = flags & ~kRegFlag;
        const int paid = medals + *model.regMedals;
        tally.medalsPaid += won * *model.regMedals;
        tally.regStarts += won;
        tally.regRecordMedals += won * *model.regMedals;
        if (won != 0.0) bonus(bonuses[1][static_cast<std::size_t>(after & kBigFlag)], paid, won);
      } else if ((flags & kBigFlag) != 0 && model.bigMedals) {
        const double won = blank * rateHit;
        tally.countedGames += blank - won;
        keep(flags, medals, blank - won);
        const int after = flags & ~kBigFlag;
        const int paid = medals + *model.bigMedals;
        tally.medalsPaid += won * *model.bigMedals;
        tally.bigStarts += won;
        tally.bigRecordMedals += won * *model.bigMedals;
        if (won != 0.0) bonus(bonuses[0][static_cast<std::size_t>(after & kRegFlag)], paid, won);
      } else {
        tally.countedGames += blank;
        keep(flags, medals, blank);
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
        const int paid = medals + role.medals;
        tally.medalsPaid += won * role.medals;
        switch (role.attrib) {
          case kAttribReplay:
            tally.countedGames += won;
            free[{drawn, paid}] += won;
            break;
          case kAttribBig: {
            const int after = drawn & ~kBigFlag;
            tally.bigStarts += won;
            tally.bigRecordMedals += won * role.medals;
            bonus(bonuses[0][static_cast<std::size_t>(after & kRegFlag)], paid, won);
            break;
          }
          case kAttribReg: {
            const int after = drawn & ~kRegFlag;
            tally.regStarts += won;
            tally.regRecordMedals += won * role.medals;
            bonus(bonuses[1][static_cast<std::size_t>(after & kBigFlag)], paid, won);
            break;
          }
          default:
            tally.countedGames += won;
            keep(drawn, paid, won);
            break;
        }
      }
    }
    games.swap(free);
  }
  return kernel;
}

}  // namespace pachislot::analysis
