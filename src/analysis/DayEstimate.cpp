#include "analysis/DayEstimate.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "analysis/SettingEstimate.h"

namespace pachislot::analysis {

namespace {

// The tables solved so far in this process, by machine and play style: the analysis is pure, so
// a style asked for again (the hazushi box ticked and unticked, a second window) is answered at
// once. A machine is known by its value, so a copy of a description finds the tables of the
// original. A few dozen tables at most are kept.
struct KeptTable {
  MachineDescription machine;
  int stopRate = 0;
  std::optional<int> hazushi;
  std::vector<SettingRow> rows;
};
constexpr std::size_t kKeptTables = 64;
std::mutex tablesMutex;
std::vector<KeptTable> tables;

}  // namespace

std::vector<SettingRow> settingRows(const MachineDescription& machine, int stopRate,
                                    std::optional<int> hazushi) {
  PlayStyle style;
  style.stopRate = playedStopRate(stopRate);
  style.hazushi = hazushi;
  {
    const std::lock_guard lock(tablesMutex);
    for (const KeptTable& kept : tables) {
      if (kept.stopRate == style.stopRate && kept.hazushi == style.hazushi &&
          kept.machine == machine) {
        return kept.rows;
      }
    }
  }
  const AnalysisOutcome outcome = analyse(machine, style);
  if (outcome.error) throw std::runtime_error(*outcome.error);
  std::vector<SettingRow> rows;
  for (const SettingFigures& f : outcome.figures) {
    rows.push_back({f.setting, f.bigsPerGame, f.regsPerGame, f.payoutRate, f.bigGameBellRate,
                    f.bellGivenNoJacIn, f.bellGivenNoBonusIn});
  }
  const std::lock_guard lock(tablesMutex);
  if (tables.size() >= kKeptTables) tables.clear();
  tables.push_back({machine, style.stopRate, style.hazushi, rows});
  return rows;
}

std::array<double, kSettingCount> dayPosterior(const DayCounts& day,
                                               const std::vector<SettingRow>& rows,
                                               const Prior& prior) {
  if (const auto fault = checkPrior(prior)) {
    throw std::runtime_error("the prior " + *fault);
  }
  if (rows.size() != static_cast<std::size_t>(kSettingCount)) {
    throw std::runtime_error("the analysis table does not hold the six settings");
  }
  std::array<SettingFigures, kSettingCount> figures{};
  for (const SettingRow& row : rows) {
    if (row.setting < 1 || row.setting > kSettingCount) {
      throw std::runtime_error("the analysis table holds a setting outside 1..6");
    }
    SettingFigures& f = figures[static_cast<std::size_t>(row.setting - 1)];
    f.setting = row.setting;
    f.bigsPerGame = row.bigsPerGame;
    f.regsPerGame = row.regsPerGame;
    f.payoutRate = row.payoutRate;
    f.bigGameBellRate = row.bigGameBellRate;
    f.bellGivenNoJacIn = row.bellGivenNoJacIn;
    f.bellGivenNoBonusIn = row.bellGivenNoBonusIn;
  }
  Observation observation;
  observation.games = day.games;
  observation.bigs = day.bigs;
  observation.regs = day.regs;
  observation.bigGames = day.bigGames;
  observation.bigBells = day.bigBells;
  if (day.bonusInsCounted) {
    observation.jacIns = day.jacIns;
    observation.bonusInDraws = day.bonusInDraws;
  }
  if (const auto fault = checkObservation(observation)) {
    throw std::runtime_error("the day's counts are impossible: " + fault->reason);
  }
  const EstimateOutcome outcome = estimateSetting(observation, figures, prior);
  if (outcome.error) throw std::runtime_error(*outcome.error);
  return outcome.estimate.posterior;
}

}  // namespace pachislot::analysis
