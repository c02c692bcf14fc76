/*
 * Builds, for one setting, the roles that can be drawn in each state and their exact chances.
 * buildModel checks the rules and multipliers first, then walks the role chain once, handing each
 * role the next counts of every state's range; drawableIn vets the role and countChance turns its
 * counts into a chance. The first thing that cannot be modelled ends the build with a message.
 */
#include "analysis/MachineModel.h"

#include <cstdlib>
#include <limits>

#include "runtime/Numbers.h"
#include "runtime/RuntimeError.h"

namespace pachislot::analysis {
namespace {

constexpr std::int64_t kGrid = std::int64_t{1} << 24;  // generator values per draw

bool drawableIn(int state, std::int16_t attrib) {
  switch (state) {
    case 0:
    case 1:
      return attrib == kAttribSmall || attrib == kAttribReplay || attrib == kAttribBig ||
             attrib == kAttribReg;
    case 2:
      return attrib == kAttribSmall || attrib == kAttribBonusIn;
    default:
      return attrib == kAttribSmall || attrib == kAttribJac;
  }
}

bool fits16(std::int64_t value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

double countChance(std::int32_t first, std::int32_t last, const MachineRules& rules) {
  // Each count c is reached by g - 1 values of k strictly inside its half-open step of width
  // g = 2^24 / range, plus the two values that fall exactly on a half on either side of it when
  // c is even (a half goes to the even neighbour).
  const std::int64_t g = kGrid / rules.countRange;
  const std::int64_t n = last - first;
  // An even count weighs g + 1 and an odd one g - 1, so neighbours cancel and only a run of odd
  // length leaves a remainder, signed by its first count. With g = 1024, counts 3 to 5 give 1023 +
  // 1025 + 1023 = 3071, which is 1024 * 3 - 1.
  std::int64_t parity = 0;  // even counts less odd counts among first .. last - 1
  if (n % 2 != 0) parity = first % 2 == 0 ? 1 : -1;
  return static_cast<double>(g * n + parity) / static_cast<double>(kGrid);
}

ModelOutcome buildModel(const Gain* head, std::span<const double> incValues,
                        std::span<const double> decValues, int level, const MachineRules& rules,
                        std::string_view bellPattern) {
  // An error can return with the model partly filled, so the error must be looked at before the
  // model is used.
  ModelOutcome outcome;
  MachineModel& model = outcome.model;
  model.rules = rules;
  const std::int32_t range = rules.countRange;
  // A power of two shares no bit with the number below it: 16384 & 16383 is 0, but 12288 & 12287
  // is 8192. The test for a positive range comes first and keeps zero out of the division.
  if (range <= 0 || (range & (range - 1)) != 0 || kGrid / range < 2) {
    outcome.error = "the draw's range must be a power of two up to 2^23";
    return outcome;
  }
  for (const int length : {int{rules.bigGames}, int{rules.bigJacIns}, int{rules.jacSetGames},
                           int{rules.jacSetWins}, int{rules.resetJacIns}}) {
    if (length < 1 || length > 255) {
      outcome.error = "the bonus lengths must lie in 1..255";
      return outcome;
    }
  }
  if (level < 0 || level >= kSettingCount) {
    outcome.error = "the setting index must lie in 0..5";
    return outcome;
  }
  if (incValues.size() < kSettingCount || decValues.size() < kSettingCount) {
    outcome.error = "the counter's multiplier tables need six values each";
    return outcome;
  }
  try {
    model.incValue = toInt16(incValues[static_cast<std::size_t>(level)]);
    model.decValue = toInt16(decValues[static_cast<std::size_t>(level)]);
  } catch (const RuntimeError&) {
    outcome.error = "a counter multiplier does not fit 16 bits";
    return outcome;
  }
  if (model.incValue <= 0 || model.decValue < 0) {
    outcome.error =
        "the counter's payout multiplier must be positive and its bet multiplier "
        "not negative";
    return outcome;
  }
  // Widened before multiplying, so the true product is tested: at a bet of 3, a multiplier of
  // 10922 gives 32766 and passes, while 10923 gives 32769 and is refused.
  if (!fits16(std::int64_t{model.decValue} * rules.bet)) {
    outcome.error = "a bet times its multiplier does not fit 16 bits";
    return outcome;
  }

  std::array<std::int32_t, kStateCount> taken{};  // counts given to the roles so far, per state
  int position = 0;
  for (const Gain* role = head; role != nullptr; role = role->m_pNext.get()) {
    ++position;
    if (role->Medals < 0) {
      outcome.error = "a role pays a negative number of medals";
      return outcome;
    }
    if (!fits16(std::int64_t{role->Medals} * model.incValue)) {
      outcome.error = "a payout times its multiplier does not fit 16 bits";
      return outcome;
    }
    // Set before the counts are read, so a role with no counts at this setting still registers its
    // medals.
    if (role->Attrib == kAttribBig) model.bigMedals = role->Medals;
    if (role->Attrib == kAttribReg) model.regMedals = role->Medals;
    for (int state = 0; state < kStateCount; ++state) {
      const std::int32_t count = role->count(state, level);
      if (count < 0) {
        outcome.error = "a role has a negative count";
        return outcome;
      }
      if (count == 0) continue;
      auto& first = taken[static_cast<std::size_t>(state)];
      // Counts past the range are cut off: with 16000 of 16384 taken, a role of 500 gets 384, and
      // later roles get none and are not listed for that state.
      const std::int32_t last = std::min(first + count, range);
      if (last > first) {
        if (!drawableIn(state, role->Attrib)) {
          const bool named = role->Attrib >= kAttribSmall && role->Attrib <= kAttribJac;
          outcome.error = (named ? "a " + role->getAttribString() + " role"
                                 : "a role of attribute " + std::to_string(role->Attrib)) +
                          " can be drawn in state " + std::to_string(state) +
                          ", which the analysis does not model";
          return outcome;
        }
        model.roles[static_cast<std::size_t>(state)].push_back(
            {role->Attrib, role->Medals, role->Pattern == bellPattern,
             countChance(first, last, rules), position});
      }
      first = last;
    }
  }
  // Counts left over are not stored; stepKernel takes 1 less the sum of the chances as the chance
  // of drawing nothing.
  return outcome;
}

}  // namespace pachislot::analysis
