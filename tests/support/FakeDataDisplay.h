// A DataDisplay that rebuilds what a window would show from the pushes it gets: it appends only
// the points, markers and bonuses past the unchanged ones, as the data window does, and counts
// the pushes.
#pragma once

#include <cstdint>
#include <vector>

#include "record/DataDisplay.h"

namespace pachislot::testing_support {

class FakeDataDisplay final : public DataDisplay {
 public:
  void showDay(const DayView& view) override {
    ++pushes;
    if (view.seriesUnchanged == 0 && !series.empty()) ++fullRedraws;
    series.resize(view.seriesUnchanged);
    series.insert(series.end(),
                  view.series.begin() + static_cast<std::ptrdiff_t>(view.seriesUnchanged),
                  view.series.end());
    markers.resize(view.markersUnchanged);
    markers.insert(markers.end(),
                   view.markers.begin() + static_cast<std::ptrdiff_t>(view.markersUnchanged),
                   view.markers.end());
    bonuses.resize(view.bonusesUnchanged);
    bonuses.insert(bonuses.end(),
                   view.bonuses.begin() + static_cast<std::ptrdiff_t>(view.bonusesUnchanged),
                   view.bonuses.end());
    stride = view.stride;
    counts = view.counts;
    log.assign(view.log.begin(), view.log.end());
    styles.assign(view.styles.begin(), view.styles.end());
    logFirstDraw = view.logFirstDraw;
    logFromReset = view.logFromReset;
  }

  int pushes = 0;
  int fullRedraws = 0;  // pushes that replaced the points already shown
  std::vector<std::int32_t> series;
  std::vector<DayMarker> markers;
  std::vector<DayBonus> bonuses;
  std::int64_t stride = 0;
  DayCounts counts;
  std::vector<DrawRecord> log;
  std::vector<StyleMark> styles;
  std::int64_t logFirstDraw = 0;
  bool logFromReset = false;
};

}  // namespace pachislot::testing_support
