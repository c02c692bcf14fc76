// A PlayStyleListener that keeps every style the machine told it, in order.
#pragma once

#include <ostream>
#include <vector>

#include "slot/PlayStyleListener.h"

namespace pachislot {

// How a failed check writes a style.
inline void PrintTo(const SlotPlayStyle& style, std::ostream* out) {
  *out << "{rate " << style.stopRate << ", hazushi " << style.hazushiGames
       << (style.hazushiTicked ? " ticked}" : " unticked}");
}

}  // namespace pachislot

namespace pachislot::testing_support {

class FakePlayStyleListener final : public PlayStyleListener {
 public:
  void playStyleChanged(const SlotPlayStyle& style) override { told.push_back(style); }

  std::vector<SlotPlayStyle> told;
};

}  // namespace pachislot::testing_support
