/*
 * Turns the player's text into a prior: a preset's key or name is tried first, and text that
 * matches none is read as six typed weights.
 */
#include "analysis/PriorPresets.h"

#include <string>

namespace pachislot::analysis {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

const PriorPreset* findPriorPreset(std::string_view text) {
  const std::string_view word = trimmed(text);
  for (const PriorPreset& preset : kPriorPresets) {
    if (word == preset.key || word == preset.name) return &preset;
  }
  return nullptr;
}

PriorReading readPriorChoice(std::string_view text) {
  if (const PriorPreset* preset = findPriorPreset(text)) {
    PriorReading reading;
    // Preset weights go out without passing checkPrior, so a preset added to the table must
    // already be valid.
    reading.prior = preset->weights;
    return reading;
  }
  PriorReading reading = readPrior(text);
  // A comma marks text meant as weights, so "1,2" keeps readPrior's own error.
  if (!reading.prior && text.find(',') == std::string_view::npos) {
    std::string names;
    for (const PriorPreset& preset : kPriorPresets) {
      names += names.empty() ? "" : ", ";
      names += std::string(preset.key) + " (" + preset.name + ")";
    }
    reading.error = "is neither six weights nor a preset: " + names;
  }
  return reading;
}

}  // namespace pachislot::analysis
