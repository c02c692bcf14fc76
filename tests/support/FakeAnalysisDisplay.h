// An AnalysisDisplay that keeps what the table's panel would show: the style and state of the
// last call, and the rows of the last table given.
#pragma once

#include <string>
#include <vector>

#include "analysis/AnalysisDisplay.h"

namespace pachislot::testing_support {

class FakeAnalysisDisplay final : public analysis::AnalysisDisplay {
 public:
  void showTableStyle(const PlayStyle& shownStyle, analysis::TableState shownState,
                      std::string_view shownError) override {
    style = shownStyle;
    state = shownState;
    error = std::string(shownError);
  }
  void showTable(std::span<const analysis::SettingRow> shownRows) override {
    rows.assign(shownRows.begin(), shownRows.end());
  }

  PlayStyle style;
  analysis::TableState state = analysis::TableState::None;
  std::string error;
  std::vector<analysis::SettingRow> rows;
};

}  // namespace pachislot::testing_support
