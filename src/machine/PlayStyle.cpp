/*
 * Words a play style's range faults from the range constants themselves, so that a changed limit
 * changes the message too.
 */
#include "machine/PlayStyle.h"

namespace pachislot {

namespace {

std::string expectedOf(const StyleRange& range) {
  return "a whole number from " + std::to_string(range.least) + " to " + std::to_string(range.most);
}

}  // namespace

std::optional<StyleFault> checkPlayStyle(const PlayStyle& style) {
  if (!kStopRates.holds(style.stopRate)) {
    return StyleFault{StyleField::StopRate, expectedOf(kStopRates)};
  }
  // An empty hazushi passes; a ticked box with 0 games fails with "a whole number from 1 to
  // 32767".
  if (style.hazushi && !kHazushiGames.holds(*style.hazushi)) {
    return StyleFault{StyleField::Hazushi, expectedOf(kHazushiGames)};
  }
  return std::nullopt;
}

const char* styleFieldName(StyleField field) noexcept {
  switch (field) {
    case StyleField::StopRate:
      return "the skill-stop rate";
    case StyleField::Hazushi:
      return "the hazushi games";
  }
  // Reached only by a value that is no enumerator.
  return "the style";
}

}  // namespace pachislot
