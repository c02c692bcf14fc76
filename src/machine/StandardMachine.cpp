#include "machine/StandardMachine.h"

#include <array>

namespace pachislot {

namespace {

using Row = std::array<double, kSettingCount>;

constexpr Row kNever{0, 0, 0, 0, 0, 0};

// One role of the machine: its odds denominators by state (rows 0..3), then what it is.
struct RoleRow {
  std::array<Row, kStateCount> odds;
  std::int16_t attrib;
  std::int16_t medals;
  const char* pattern;
  const char* name;  // in the day's game log
};

// The roles in chain order, which is the order of the lottery. The denominators are kept as
// written; each role turns them into counts out of 16384.
const RoleRow kRoles[] = {
    {{{{297.891, 287.439, 273.067, 256, 244.537, 240.941},
       {297.891, 287.439, 273.067, 256, 244.537, 240.941},
       kNever,
       kNever}},
     kAttribBig,
     15,
     "７７７",
     "big"},
    {{{{496.485, 431.158, 399.61, 390.095, 390.095, 334.367},
       {496.485, 431.158, 399.61, 390.095, 390.095, 334.367},
       kNever,
       kNever}},
     kAttribReg,
     10,
     "ＢＡＲ",
     "reg"},
    {{{{240.941, 240.941, 240.941, 240.941, 240.941, 240.941},
       {237.449, 237.449, 237.449, 237.449, 237.449, 237.449},
       {10.24, 10.24, 10.24, 10.24, 10.24, 10.24},
       kNever}},
     kAttribSmall,
     10,
     "プラム",
     "plum"},
    {{{{9.215, 9.215, 9.215, 9.215, 9.215, 9.215},
       {8.507, 8.507, 8.507, 8.507, 8.507, 8.507},
       {2.686, 2.686, 2.521, 2.521, 2.341, 2.193},
       kNever}},
     kAttribSmall,
     8,
     "ベル",
     "bell"},
    {{{{120.471, 120.471, 120.471, 120.471, 120.471, 120.471},
       {14.486, 14.486, 14.486, 14.486, 14.486, 14.486},
       {512, 512, 512, 512, 512, 512},
       kNever}},
     kAttribSmall,
     2,
     "チェリー",
     "cherry"},
    {{{{7.298, 7.298, 7.298, 7.298, 7.298, 7.298},
       {7.298, 7.298, 7.298, 7.298, 7.298, 7.298},
       kNever,
       kNever}},
     kAttribReplay,
     0,
     "リプレイ",
     "replay"},
    {{{kNever, kNever, {3.277, 3.277, 3.277, 3.277, 3.277, 3.277}, kNever}},
     kAttribBonusIn,
     4,
     "リプレイ",
     "bonus_in"},
    {{{kNever, kNever, kNever, {1.111, 1.111, 1.111, 1.111, 1.111, 1.111}}},
     kAttribJac,
     15,
     "リプレイ",
     "jac"},
};

MachineDescription describe() {
  MachineDescription machine;
  for (const RoleRow& row : kRoles) {
    machine.roles.push_back({row.odds, row.attrib, row.medals, row.pattern, row.name});
  }
  machine.incValues = {256, 256, 256, 256, 256, 256};
  machine.decValues = {98, 98, 98, 98, 101, 104};
  machine.rules = kMachineRules;
  machine.bellPattern = "ベル";
  return machine;
}

}  // namespace

const MachineDescription& standardMachine() {
  static const MachineDescription machine = describe();
  return machine;
}

}  // namespace pachislot
