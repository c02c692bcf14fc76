// A hall run (`pachislot-sim hall`): D hall days of the policy's hall, each played once by its
// visitors and then again by the measured player under every pair of a seat and a stopping
// policy (hall/GuestWorld.h: the same day, the same streams, differing only where the player
// sits), with the hall estimate's calibration read at a time of each day drawn from the day's
// stream.
//
// Blocks: the days are cut into blocks of kHallBlockDays (the last one shorter), each a hall of
// its own (hall/Hall.h) that plays its week of history on streams keyed by the block, then its
// days on the streams of their index in the run. The blocks depend only on the days asked for,
// so a seed gives the same figures with any number of threads and in any split into parts
// (--shard): the block tallies are folded in block order wherever they were played.
//
// Ownership: the run keeps its options and the figures; the description must outlive it.
// Threads: play() runs workers of its own (std::jthread) that take blocks through an atomic
// index and share the description, the policies' names and the estimator, read only; each block
// makes its own hall and policies. A failure in a worker stops the run and is raised by play().
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "hall/HallAdvice.h"
#include "hall/HallEstimate.h"
#include "hall/HallPolicy.h"
#include "machine/MachineDescription.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

inline constexpr std::int64_t kHallBlockDays = 100;

// The figures of one pair of policies. Sums over the days, in block order.
struct HallPairTally {
  std::int64_t days = 0;
  double yen = 0;  // sum of the days' yen
  double yenSquares = 0;
  double lagProducts = 0;     // sum of a day's yen times the day before's, within a block
  std::int64_t lagPairs = 0;  // such pairs of days
  double lagFirst = 0;        // their sums of the earlier and the later day's yen
  double lagSecond = 0;
  std::int64_t games = 0;
  std::int64_t highDays = 0;    // days whose machine played longest was at 4 to 6
  std::int64_t playedDays = 0;  // days the player sat down at all
  std::int64_t quitDays = 0;    // days the player went home before closing
  std::int64_t sittings = 0;
  double diff = 0;  // sum of the day's yen less the reference pair's (random, play-on)
  double diffSquares = 0;
  double lastYen = 0;  // the block's day before, not a figure (not kept across blocks)

  void add(const HallPairTally& other);
};

// The hall estimate read at the day's drawn time, against the settings revealed at closing.
struct HallCalibrationTally {
  static constexpr int kBins = 10;
  std::int64_t cases = 0;            // machine-days
  double logLoss = 0;                // sums of -ln of the true setting's chance
  double priorLogLoss = 0;           // the day's weights with 末尾 and 並び
  double todayLogLoss = 0;           // today's counter alone, every setting alike beforehand
  double withoutHistoryLogLoss = 0;  // the day's weights and today's counter, no week before
  double openingLogLoss = 0;         // the estimate at opening (the week alone)
  double closingLogLoss = 0;         // the estimate from the whole day's counter
  std::array<std::int64_t, kBins> binCases{};
  std::array<double, kBins> binChance{};
  std::array<std::int64_t, kBins> binTrue{};

  void add(const HallCalibrationTally& other);
};

struct HallBlockTally {
  std::int64_t days = 0;
  std::int64_t eventDays = 0;
  std::array<std::array<std::int64_t, 6>, 2> settingsDrawn{};  // normal, event
  std::int64_t machineDays = 0;
  std::int64_t games = 0;            // counted games of the visitors' days
  std::int64_t sittings = 0;         // visitors' sittings
  std::vector<HallPairTally> pairs;  // in the order of HallRun::pairs()
  HallCalibrationTally calibration;

  void add(const HallBlockTally& other);
};

struct HallPair {
  std::string seat;
  std::string stop;
};

class HallRun {
 public:
  // `figures` are the exact analysis's six settings at the options' style. The policy must pass
  // its checks for the island (std::invalid_argument). When a pair or the visitors play by the
  // advice, its rules are made here, once (a second or so).
  HallRun(const MachineDescription& machine, const HallOptions& options, hall::HallPolicy policy,
          const std::array<analysis::SettingFigures, 6>& figures);

  std::int64_t blocks() const noexcept;
  // The blocks of part `part` (1..of) of `of`: [first, last).
  std::pair<std::int64_t, std::int64_t> blocksOfPart(std::int64_t part, std::int64_t of) const;
  const std::vector<HallPair>& pairs() const noexcept { return m_pairs; }
  // The pair the others are set against (random with play-on), or -1 when it is not run.
  int referencePair() const noexcept { return m_reference; }

  // Plays blocks [first, last) and gives each one's tally, in block order. `daysDone` grows by
  // each day played.
  std::vector<HallBlockTally> play(std::int64_t first, std::int64_t last,
                                   std::atomic<std::int64_t>* daysDone = nullptr) const;
  // Plays every block and folds the tallies in block order as they come, in flat memory.
  HallBlockTally playAll(std::atomic<std::int64_t>* daysDone = nullptr) const;

 private:
  HallBlockTally playBlock(std::int64_t block, std::atomic<std::int64_t>* daysDone) const;
  template <class Take>
  void runWorkers(std::int64_t first, std::int64_t last, std::atomic<std::int64_t>* daysDone,
                  Take take) const;

  const MachineDescription& m_machine;
  HallOptions m_options;
  hall::HallPolicy m_policy;
  hall::HallEstimator m_estimator;
  std::shared_ptr<const hall::HallAdvice> m_advice;  // when a pair or the visitors need it
  std::unique_ptr<hall::VisitorAdvisor> m_visitorAdvisor;
  std::vector<HallPair> m_pairs;
  int m_reference = -1;
};

}  // namespace pachislot::sim
