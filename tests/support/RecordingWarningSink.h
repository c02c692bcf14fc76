// A WarningSink that keeps every warning the numeric entry check would show, in order, for the
// suites of the entry check and of the main window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "entry/EntryControl.h"

namespace pachislot::testing_support {

class RecordingWarningSink final : public WarningSink {
 public:
  struct Warning {
    std::string message;
    std::string title;
  };

  void warn(std::string_view message, std::string_view title) override {
    warnings.push_back({std::string(message), std::string(title)});
  }

  std::vector<Warning> warnings;
};

}  // namespace pachislot::testing_support
