// A PlayStyleListener that keeps every style the machine told it, in order.
#pragma once

#include <ostream>
#include <vector>

#include "machine/PlayStyle.h"
#include "slot/PlayStyleListener.h"

namespace pachislot {

// How a failed check writes a style.
inline void PrintTo(const PlayStyle& style, std::ostream* out) {
  *out << "{rate " << style.stopRate << ", hazushi ";
  if (style.hazushi) {
    *out << *style.hazushi << "}";
  } else {
    *out << "unticked}";
  }
}

}  // namespace pachislot

namespace pachislot::testing_support {

class FakePlayStyleListener final : public PlayStyleListener {
 public:
  void playStyleChanged(const PlayStyle& style) override { told.push_back(style); }

  std::vector<PlayStyle> told;
};

}  // namespace pachislot::testing_support
