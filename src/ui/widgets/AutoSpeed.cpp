/*
 * Maps each pace to a fixed word and a caption, and finds a pace from its word by comparing
 * against autoSpeedName, so the two directions cannot disagree.
 */
#include "ui/widgets/AutoSpeed.h"

namespace pachislot {

std::string_view autoSpeedName(AutoSpeed speed) noexcept {
  switch (speed) {
    case AutoSpeed::Fast:
      return "fast";
    case AutoSpeed::Fastest:
      return "fastest";
    // Leaving the switch gives a value outside the enumerators the designed word too.
    case AutoSpeed::Designed:
      break;
  }
  return "designed";
}

std::optional<AutoSpeed> autoSpeedNamed(std::string_view name) noexcept {
  for (const AutoSpeed speed : kAutoSpeeds) {
    if (autoSpeedName(speed) == name) return speed;
  }
  return std::nullopt;
}

std::string_view autoSpeedCaption(AutoSpeed speed) noexcept {
  switch (speed) {
    case AutoSpeed::Fast:
      return "高速";
    case AutoSpeed::Fastest:
      return "最速";
    case AutoSpeed::Designed:
      break;
  }
  return "標準";
}

}  // namespace pachislot
