// The hall weights of the setting estimate's prior as text, the way the player types them into
// the data window and `pachislot-sim estimate --prior` takes them: six numbers, the weights of
// settings 1 to 6, separated by commas (blanks around each allowed). "1,1,1,1,2,2" says a hall
// sets 5 and 6 twice as often as each of the others.
//
// Pure functions. Threads: any.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/SettingEstimate.h"

namespace pachislot::analysis {

struct PriorReading {
  std::optional<Prior> prior;  // the weights, when the text is six weights that pass checkPrior
  std::string error;           // why not, otherwise
};

PriorReading readPrior(std::string_view text);

// The weights written back in that form, each number in the shortest text that reads back to
// it ("1,1,1,1,2,2", "0.5,1,1,1,1,1").
std::string priorText(const Prior& prior);

}  // namespace pachislot::analysis
