// Helpers of the advice tests: the standard machine's figures at a style, solved once a style, a
// fresh sequence estimator, and a Day played press by press to any draw (mid-bonus and with a
// free game pending included), on a stream of its own.
#pragma once

#include <map>
#include <mutex>
#include <utility>

#include "advice/MachinePlay.h"
#include "analysis/Analysis.h"
#include "analysis/SequenceEstimate.h"
#include "machine/StandardMachine.h"
#include "player/Day.h"

namespace pachislot::advice::testing {

inline const std::array<analysis::SettingFigures, kSettingCount>& figuresAt(
    const PlayStyle& style) {
  static std::mutex mutex;
  static std::map<std::pair<int, int>, analysis::AnalysisOutcome> solved;
  const std::lock_guard lock(mutex);
  const std::pair<int, int> key{style.stopRate, style.hazushi.value_or(0)};
  auto found = solved.find(key);
  if (found == solved.end()) {
    found = solved.emplace(key, analysis::analyse(standardMachine(), style)).first;
  }
  return found->second.figures;
}

inline analysis::SequenceEstimator freshReading(
    analysis::DayStart start = analysis::DayStart::Reset) {
  return *analysis::SequenceEstimator::create(standardMachine(), start).estimator;
}

// A Day at `setting` with the style typed in, played by its three buttons, the way a player
// presses them (medals bought whenever the credit runs short).
class PressedDay {
 public:
  PressedDay(int setting, const PlayStyle& style, std::uint64_t stream) : m_day(standardMachine()) {
    m_day.start();
    SlotInf& slot = m_day.slot();
    slot.selectCombo1(setting - 1);
    slot.Text1(2).setText(std::to_string(style.stopRate));
    if (style.hazushi) {
      slot.setCheck2(true);
      slot.Text1(6).setText(std::to_string(*style.hazushi));
    }
    slot.random().seed(77, stream);
  }

  // Presses the live buttons up to the end of the next draw's stop.
  void playDraw() {
    SlotInf& slot = m_day.slot();
    if (slot.daiMode() == 0) slot.Command1_Click(0);
    slot.Command1_Click(1);
    slot.Command1_Click(2);
  }
  void playDraws(int draws) {
    for (int i = 0; i < draws; ++i) playDraw();
  }

  Day& day() noexcept { return m_day; }

 private:
  Day m_day;
};

}  // namespace pachislot::advice::testing
