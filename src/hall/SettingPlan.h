// How the hall sets its machines each day, drawn and as chances. Each machine in turn: with the
// 据え置き chance it keeps yesterday's setting; else, when its players lost more than the 上げ
// rule's medals yesterday, with the rule's chance it is raised by a step drawn from the rule's
// weights (never past 6); else its setting is drawn afresh from the day's weights (normal or
// event). On an event day 末尾 then sets every machine whose number ends in the day's digit to at
// least its setting, and 並び sets a block of adjacent machines, placed evenly at random, to its
// setting. A hall's first day has no yesterday: every setting is drawn afresh.
//
// The chances (settingChances) are the draw's, exactly: the hall estimate weighs the days by them.
//
// Ownership: plain values and pure functions but for the stream. Threads: any, each caller with
// a stream of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "hall/HallDate.h"
#include "hall/HallPolicy.h"
#include "runtime/Random.h"

namespace pachislot::hall {

// Which rule gave a machine its setting: the chain's step, then what an event day laid over it.
enum class SettingRule { Fresh, Kept, Raised, Tail, Row };

struct DrawnSettings {
  std::vector<int> settings;       // per machine, 1..6
  std::vector<SettingRule> rules;  // the last rule that set each one
  std::vector<SettingRule> chain;  // the chain's step for each (Fresh, Kept or Raised)
  std::vector<int> chained;        // the chain's setting, before an event day's rules
  int rowStart = -1;               // the first machine of the 並び block, -1 when none
};

// What a machine's yesterday tells the draw.
struct Yesterday {
  int setting = 1;
  std::int64_t net = 0;  // medals, the counter at closing (players' side)
};

// Whether yesterday's net is a loss the 上げ rule answers.
bool lostEnough(const RaiseRule& rule, std::int64_t net);

// The day's settings of `numbers.size()` machines (numbered as given), from yesterday's (none on
// a hall's first day; otherwise one per machine). Every machine takes four values of the stream
// and the 並び block one, whatever is drawn.
DrawnSettings drawSettings(const HallPolicy& policy, HallDate date, const std::vector<int>& numbers,
                           const std::vector<Yesterday>* yesterday, UniformRandom& stream);

using SettingChances = std::array<double, 6>;

// The chances of today's setting of machine `index` (of `machines`, numbered `number`), given the
// chances of its setting yesterday and whether its players lost enough for 上げ; with no
// yesterday (a hall's first day) the day's weights alone, with the event day's rules over them.
SettingChances settingChances(const HallPolicy& policy, HallDate date, int index, int machines,
                              int number, const std::optional<SettingChances>& yesterday,
                              bool lost);

}  // namespace pachislot::hall
