// The README gives the versions the store writes: the database's schema and the kept state's
// text, as the code's constants have them.
#include "support/ReadmeVersions.h"

#include <gtest/gtest.h>

#include <string>

#include "player/DayState.h"
#include "store/Schema.h"

namespace pachislot {
namespace {

TEST(ReadmeVersionsTest, TheReadmeGivesTheSchemaAndTheStateTextVersionsTheStoreWrites) {
  const auto versions = testing_support::readmeVersions(PACHISLOT_README);
  ASSERT_FALSE(versions.empty()) << PACHISLOT_README << " has no table of versions";
  struct Case {
    const char* constant;
    int version;
  };
  const Case cases[] = {{"schema::kVersion", schema::kVersion},
                        {"kDayStateTextVersion", kDayStateTextVersion}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constant);
    ASSERT_EQ(versions.count(c.constant), 1u);
    EXPECT_EQ(versions.find(c.constant)->second, std::to_string(c.version));
  }
}

}  // namespace
}  // namespace pachislot
