// The tests' own folders (tests/support/TempFolder.h): each under the tests' temporary folder, of
// its own, and gone with all it holds when the test that made it ends, failed or not.
#include "support/TempFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pachislot::testing_support {
namespace {

namespace fs = std::filesystem;

std::string g_failedTestsFolder;

// A test body that fills its folder and then fails.
void fillAFolderAndFail() {
  const TempFolder folder;
  g_failedTestsFolder = folder.path();
  std::ofstream(folder.file("day-log.csv")) << "draw,kind,role,bet,paid\n";
  fs::create_directory(folder.file("inner"));
  std::ofstream(folder.file("inner/more.csv")) << "more\n";
  ASSERT_TRUE(false) << "the test failed";
}

TEST(TempFolderTest, AFolderGoesWithAllItHoldsAlsoWhenItsTestFails) {
  EXPECT_FATAL_FAILURE(fillAFolderAndFail(), "the test failed");
  ASSERT_FALSE(g_failedTestsFolder.empty());
  EXPECT_FALSE(fs::exists(g_failedTestsFolder)) << g_failedTestsFolder;
}

TEST(TempFolderTest, EachFolderIsOfItsOwnUnderTheTestsTemporaryFolder) {
  std::string first;
  {
    const TempFolder one;
    const TempFolder two;
    first = one.path();
    EXPECT_NE(one.path(), two.path());
    EXPECT_EQ(one.path().rfind(::testing::TempDir(), 0), 0u) << one.path();
    EXPECT_TRUE(fs::is_directory(one.path()));
    EXPECT_TRUE(one.names().empty());
    std::ofstream(one.file("b.csv")) << "b";
    std::ofstream(one.file("a.csv")) << "a";
    EXPECT_EQ(one.names(), (std::vector<std::string>{"a.csv", "b.csv"}));
  }
  EXPECT_FALSE(fs::exists(first)) << first;
}

}  // namespace
}  // namespace pachislot::testing_support
