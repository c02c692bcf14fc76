/*
 * Turns role data into a chain of Gain objects owned through its head, and into log names that sit
 * one place after their roles.
 */
#include "machine/MachineDescription.h"

#include <utility>

namespace pachislot {

namespace {

std::unique_ptr<Gain> buildRole(const RoleDescription& description) {
  auto role = std::make_unique<Gain>();
  ProbTable odds;
  for (const auto& row : description.odds) odds.emplace_back(row.begin(), row.end());
  // If this raises, the unique_ptrs free this role and the chain built so far.
  role->setProbs(odds);
  role->Attrib = description.attrib;
  role->Medals = description.medals;
  role->Pattern = description.pattern;
  return role;
}

}  // namespace

std::unique_ptr<Gain> MachineDescription::buildRoleChain() const {
  std::unique_ptr<Gain> head;
  for (const RoleDescription& description : roles) {
    std::unique_ptr<Gain> role = buildRole(description);
    if (!head) {
      head = std::move(role);
    } else {
      head->Add(std::move(role));
    }
  }
  return head;
}

std::vector<std::string> MachineDescription::logNames() const {
  std::vector<std::string> names{"none"};
  for (const RoleDescription& role : roles) {
    // The list already holds "none", so its size is the role's place from 1: an unnamed first role
    // becomes "role1".
    names.push_back(role.name.empty() ? "role" + std::to_string(names.size()) : role.name);
  }
  return names;
}

}  // namespace pachislot
