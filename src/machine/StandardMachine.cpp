#include "machine/MachineTable.h"

#include <string>
#include <utility>

namespace pachislot {

namespace {

using Row = std::array<double, kSettingCount>;

constexpr Row kNever{0, 0, 0, 0, 0, 0};

// One role of the machine: its odds denominators by state (rows 0..3), then what it is.
struct RoleDefinition {
  std::array<Row, kStateCount> odds;
  std::int16_t attrib;
  std::int16_t medals;
  const char* pattern;
};

// The roles in chain order, which is the order of the lottery. The denominators are kept as
// written; each role turns them into counts out of 16384.
const RoleDefinition kRoles[] = {
    {{{{297.891, 287.439, 273.067, 256, 244.537, 240.941},
       {297.891, 287.439, 273.067, 256, 244.537, 240.941},
       kNever,
       kNever}},
     kAttribBig,
     15,
     "７７７"},
    {{{{496.485, 431.158, 399.61, 390.095, 390.095, 334.367},
       {496.485, 431.158, 399.61, 390.095, 390.095, 334.367},
       kNever,
       kNever}},
     kAttribReg,
     10,
     "ＢＡＲ"},
    {{{{240.941, 240.941, 240.941, 240.941, 240.941, 240.941},
       {237.449, 237.449, 237.449, 237.449, 237.449, 237.449},
       {10.24, 10.24, 10.24, 10.24, 10.24, 10.24},
       kNever}},
     kAttribSmall,
     10,
     "プラム"},
    {{{{9.215, 9.215, 9.215, 9.215, 9.215, 9.215},
       {8.507, 8.507, 8.507, 8.507, 8.507, 8.507},
       {2.686, 2.686, 2.521, 2.521, 2.341, 2.193},
       kNever}},
     kAttribSmall,
     8,
     "ベル"},
    {{{{120.471, 120.471, 120.471, 120.471, 120.471, 120.471},
       {14.486, 14.486, 14.486, 14.486, 14.486, 14.486},
       {512, 512, 512, 512, 512, 512},
       kNever}},
     kAttribSmall,
     2,
     "チェリー"},
    {{{{7.298, 7.298, 7.298, 7.298, 7.298, 7.298},
       {7.298, 7.298, 7.298, 7.298, 7.298, 7.298},
       kNever,
       kNever}},
     kAttribReplay,
     0,
     "リプレイ"},
    {{{kNever, kNever, {3.277, 3.277, 3.277, 3.277, 3.277, 3.277}, kNever}},
     kAttribBonusIn,
     4,
     "リプレイ"},
    {{{kNever, kNever, kNever, {1.111, 1.111, 1.111, 1.111, 1.111, 1.111}}},
     kAttribJac,
     15,
     "リプレイ"},
};

std::unique_ptr<Gain> buildRole(const RoleDefinition& definition) {
  auto role = std::make_unique<Gain>();
  ProbTable odds;
  for (const Row& row : definition.odds) odds.emplace_back(row.begin(), row.end());
  role->setProbs(odds);
  role->Attrib = definition.attrib;
  role->Medals = definition.medals;
  role->Pattern = definition.pattern;
  return role;
}

}  // namespace

std::unique_ptr<Gain> buildRoleChain() {
  std::unique_ptr<Gain> head;
  for (const RoleDefinition& definition : kRoles) {
    std::unique_ptr<Gain> role = buildRole(definition);
    if (!head) {
      head = std::move(role);
    } else {
      head->Add(std::move(role));
    }
  }
  return head;
}

}  // namespace pachislot
