// A small made-up machine for the sequence estimate's suites, whose chances are worked out by
// hand, and the rows of a log in it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "analysis/MachineModel.h"
#include "analysis/SequenceEstimate.h"
#include "machine/Gain.h"
#include "record/GameLog.h"

namespace pachislot::analysis::tiny_machine {

using Row = DrawRecord;
using Sums = std::array<double, kSettingCount>;
inline constexpr double kNever = -std::numeric_limits<double>::infinity();

// A small made-up machine whose draw has 16 counts, so every chance below is worked out by hand:
// a role of n counts starting at an even count has the chance n / 16; a single count has
// (2^20 + 1) / 2^24 when it is even and (2^20 - 1) / 2^24 when it is odd.
//
//   button  role           medals  low (0)   high (1)   Big game (2)              JAC (3)
//   1       BIG            15      [0]       [0]
//   2       REG            10      [1]       [1]
//   3       bell           8       [2,3]     [2..5]     [0..3], settings 5-6 [0..7]
//   4       replay         0 or 2  [4..7]    [6..9]
//   5       bonus-in       4                            the next 4 counts
//   6       JAC            15                                                      [0..11]
//   none                           8 / 16    6 / 16     8 / 16, settings 5-6 4/16  4 / 16
//
// The counter moves by 1 a medal paid at every setting and by 1 a medal bet at settings 1-4, 2 at
// setting 5 and 3 at setting 6. A Big plays 3 small-role games and 2 JAC-ins; a JAC set has two
// JAC games (a Reg's too); two JAC-ins clear the counter.
inline constexpr std::uint8_t kBig = 1;
inline constexpr std::uint8_t kReg = 2;
inline constexpr std::uint8_t kBell = 3;
inline constexpr std::uint8_t kReplay = 4;
inline constexpr std::uint8_t kBonusIn = 5;
inline constexpr std::uint8_t kJac = 6;
inline constexpr std::uint8_t kNone = 0;

inline constexpr double kEven = (1048576.0 + 1.0) / 16777216.0;  // one even count
inline constexpr double kOdd = (1048576.0 - 1.0) / 16777216.0;   // one odd count
inline constexpr double q(int counts) {
  return counts / 16.0;
}

using Counts = std::array<std::array<int, kSettingCount>, kStateCount>;  // [state][setting]

struct TinyRole {
  std::int16_t attrib;
  std::int16_t medals;
  const char* pattern;
  Counts counts;
};

inline constexpr std::array<int, kSettingCount> all(int c) {
  return {c, c, c, c, c, c};
}

inline MachineRules tinyRules() {
  MachineRules rules;
  rules.countRange = 16;
  rules.bigGames = 3;
  rules.bigJacIns = 2;
  rules.jacSetGames = 3;  // the stop that starts a set takes it to 2: two JAC games
  rules.resetJacIns = 2;
  return rules;
}

inline std::vector<TinyRole> tinyRoles(std::int16_t replayMedals = 0) {
  return {
      {kAttribBig, 15, "big", {all(1), all(1), all(0), all(0)}},
      {kAttribReg, 10, "reg", {all(1), all(1), all(0), all(0)}},
      {kAttribSmall, 8, "ベル", {all(2), all(4), {4, 4, 4, 4, 8, 8}, all(0)}},
      {kAttribReplay, replayMedals, "replay", {all(4), all(4), all(0), all(0)}},
      {kAttribBonusIn, 4, "bonus-in", {all(0), all(0), all(4), all(0)}},
      {kAttribJac, 15, "jac", {all(0), all(0), all(0), all(12)}},
  };
}

inline std::unique_ptr<Gain> chainOf(const std::vector<TinyRole>& roles) {
  std::unique_ptr<Gain> head;
  for (const TinyRole& wanted : roles) {
    auto role = std::make_unique<Gain>();
    ProbTable odds;
    for (const auto& bySetting : wanted.counts) {
      std::vector<Value> row;
      for (const int count : bySetting) row.emplace_back(count == 0 ? 0.0 : 16384.0 / count);
      odds.push_back(row);
    }
    role->setProbs(odds);
    role->Attrib = wanted.attrib;
    role->Medals = wanted.medals;
    role->Pattern = wanted.pattern;
    if (head) {
      head->Add(std::move(role));
    } else {
      head = std::move(role);
    }
  }
  return head;
}

inline constexpr std::array<double, kSettingCount> kTinyInc{1, 1, 1, 1, 1, 1};
inline constexpr std::array<double, kSettingCount> kTinyDec{1, 1, 1, 1, 2, 3};

inline std::array<MachineModel, kSettingCount> modelsOf(const Gain* head,
                                                        std::span<const double> inc = kTinyInc,
                                                        std::span<const double> dec = kTinyDec,
                                                        const MachineRules& rules = tinyRules()) {
  std::array<MachineModel, kSettingCount> models;
  for (int level = 0; level < kSettingCount; ++level) {
    ModelOutcome outcome = buildModel(head, inc, dec, level, rules, "ベル");
    if (outcome.error) throw std::logic_error(*outcome.error);
    models[static_cast<std::size_t>(level)] = outcome.model;
  }
  return models;
}

inline std::array<MachineModel, kSettingCount> tinyModels(std::int16_t replayMedals = 0) {
  return modelsOf(chainOf(tinyRoles(replayMedals)).get());
}

inline SequenceEstimator estimatorOf(const std::array<MachineModel, kSettingCount>& models,
                                     DayStart start = DayStart::Reset,
                                     BonusDraws draws = BonusDraws::Shown,
                                     const std::optional<PercentCarry>& carry = std::nullopt) {
  SequenceOutcome outcome = SequenceEstimator::create(models, start, draws, carry);
  if (outcome.error) throw std::logic_error(*outcome.error);
  return std::move(*outcome.estimator);
}

inline Row ordinary(std::uint8_t role, std::int16_t paid = 0, std::int16_t bet = 3) {
  return {DrawKind::Ordinary, role, bet, paid};
}
inline Row big(std::uint8_t role, std::int16_t paid = 0) {
  return {DrawKind::Big, role, 3, paid};
}
inline Row jac(std::uint8_t role, std::int16_t paid = 0) {
  return {DrawKind::Jac, role, 1, paid};
}

}  // namespace pachislot::analysis::tiny_machine
