// The README gives the versions of the files the simulator writes and reads: the hall's policy
// file and a part of a run, as the code's constants have them.
#include "support/ReadmeVersions.h"

#include <gtest/gtest.h>

#include <string>

#include "hall/PolicyFile.h"
#include "sim/PartFile.h"

namespace pachislot::sim {
namespace {

TEST(ReadmeVersionsTest, TheReadmeGivesThePolicyFileAndPartVersionsTheSimulatorWrites) {
  const auto versions = testing_support::readmeVersions(PACHISLOT_README);
  ASSERT_FALSE(versions.empty()) << PACHISLOT_README << " has no table of versions";
  struct Case {
    const char* constant;
    int version;
  };
  const Case cases[] = {{"hall::kPolicyVersion", hall::kPolicyVersion},
                        {"sim::kPartVersion", kPartVersion}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constant);
    ASSERT_EQ(versions.count(c.constant), 1u);
    EXPECT_EQ(versions.find(c.constant)->second, std::to_string(c.version));
  }
}

TEST(ReadmeVersionsTest, ATableRowIsReadCellByCellAndOtherSectionsAreNotRead) {
  EXPECT_EQ(testing_support::tableCells("| a b |  4 | `x::k` (`f.h`) |"),
            (std::vector<std::string>{"a b", "4", "`x::k` (`f.h`)"}));
  EXPECT_TRUE(testing_support::readmeVersions("/nonexistent/README.md").empty());
}

}  // namespace
}  // namespace pachislot::sim
