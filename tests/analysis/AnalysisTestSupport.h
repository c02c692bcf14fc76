// Helpers of the analysis tests: small machines built role by role with the counts they take in
// each state (the same at every setting), and the model of one.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>

#include "analysis/MachineModel.h"
#include "machine/Gain.h"
#include "machine/StandardMachine.h"

namespace pachislot::analysis::testing {

struct MadeUpRole {
  std::int16_t attrib = kAttribSmall;
  std::int16_t medals = 0;
  std::array<int, kStateCount> counts{};  // out of 16384, states 0..3
  const char* pattern = "role";
};

// The chain of the roles in the order given. Each count c goes in as the denominator 16384 / c,
// which the role turns back into c.
inline std::unique_ptr<Gain> chainOf(std::initializer_list<MadeUpRole> roles) {
  std::unique_ptr<Gain> head;
  for (const MadeUpRole& wanted : roles) {
    auto role = std::make_unique<Gain>();
    ProbTable odds;
    for (const int count : wanted.counts) {
      const double denominator = count == 0 ? 0.0 : 16384.0 / count;
      odds.emplace_back(kSettingCount, Value(denominator));
    }
    role->setProbs(odds);
    role->Attrib = wanted.attrib;
    role->Medals = wanted.medals;
    role->Pattern = wanted.pattern;
    if (!head) {
      head = std::move(role);
    } else {
      head->Add(std::move(role));
    }
  }
  return head;
}

// The machine's description with the roles given in place of its own (its multipliers, rules and
// bell kept), for analyse.
inline MachineDescription machineOf(std::initializer_list<MadeUpRole> roles) {
  MachineDescription machine = standardMachine();
  machine.roles.clear();
  for (const MadeUpRole& wanted : roles) {
    RoleDescription role;
    for (std::size_t state = 0; state < kStateCount; ++state) {
      const int count = wanted.counts[state];
      role.odds[state].fill(count == 0 ? 0.0 : 16384.0 / count);
    }
    role.attrib = wanted.attrib;
    role.medals = wanted.medals;
    role.pattern = wanted.pattern;
    machine.roles.push_back(role);
  }
  return machine;
}

// The model of a chain at a setting index, with the machine's own multiplier tables.
inline MachineModel modelOf(const Gain* head, int level = 0) {
  const MachineDescription& machine = standardMachine();
  ModelOutcome outcome = buildModel(head, machine.incValues, machine.decValues, level,
                                    machine.rules, machine.bellPattern);
  if (outcome.error) throw std::logic_error(*outcome.error);
  return outcome.model;
}

}  // namespace pachislot::analysis::testing
