// A folder of the test's own under the tests' temporary folder (TEST_TMPDIR or TMPDIR, else
// /tmp), made when the object is and removed with all it holds when the object goes: at the end
// of the test, failed or not, so that a run of the suite leaves nothing behind. Its name is unique
// (mkdtemp), so suites run at the same time never meet in it. Throws when it cannot be made.
//
// Ownership: owns the folder. Threads: one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace pachislot::testing_support {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "pachislot-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder from " + pattern);
    }
    m_path = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    if (error) ADD_FAILURE() << "could not remove " << m_path << ": " << error.message();
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  // The path of `name` in the folder.
  std::string file(const std::string& name) const { return m_path + "/" + name; }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::string m_path;
};

}  // namespace pachislot::testing_support
