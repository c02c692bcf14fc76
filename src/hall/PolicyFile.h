// The hall's policy as a small JSON text the player can read and edit (README, "The hall's
// policy file"): schema "pachislot-hall-policy", version 1. Reading checks every field's type
// and range and refuses a file that is not whole: an unknown or repeated field, a missing one, a
// value out of its range, each named with its line.
//
// Ownership: plain values and pure functions. Threads: any.
#pragma once

#include <string>
#include <string_view>

#include "hall/HallPolicy.h"
#include "runtime/Outcome.h"

namespace pachislot::hall {

inline constexpr const char* kPolicySchema = "pachislot-hall-policy";
inline constexpr int kPolicyVersion = 1;

// The text of a policy file; `machines` is the island the policy will set, which the first
// number and the 並び must fit. A fault names the field ("raise.steps[1]") and its line.
Outcome<HallPolicy> readPolicy(std::string_view text, int machines = 20);

// The policy as a file's text, every field written: readPolicy gives the same policy back.
std::string policyText(const HallPolicy& policy);

}  // namespace pachislot::hall
