// The CSV reader's rule for blanks: blanks around a field are no part of it, quoted or not, and
// what stands between the quotes is the field's text as written, blanks at either end alike.
#include "sim/CsvReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pachislot::sim {
namespace {

std::vector<std::string> firstRecord(const std::string& text) {
  std::istringstream in(text);
  CsvReader reader(in);
  const auto record = reader.next();
  EXPECT_TRUE(record.has_value()) << text;
  EXPECT_FALSE(reader.fault()) << text;
  return record.value_or(std::vector<std::string>{});
}

TEST(CsvReaderTest, AQuotedFieldKeepsItsBlanksAtBothEndsWhereBlanksAroundAFieldAreDropped) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> fields;
  } cases[] = {
      {"blanks around plain fields", " 20 ,\t15\t, a b \n", {"20", "15", "a b"}},
      {"a leading blank inside quotes", "\" 20\",15\n", {" 20", "15"}},
      {"a trailing blank inside quotes", "\"20 \",15\n", {"20 ", "15"}},
      {"blanks at both ends inside quotes", "\"\t20 \",15\n", {"\t20 ", "15"}},
      {"blanks around a quoted field", "  \"20\"  , 15\r\n", {"20", "15"}},
      {"blanks inside and around quotes", " \" 20 \" ,15\n", {" 20 ", "15"}},
      {"a quoted field of blanks only", "\"  \",15\n", {"  ", "15"}},
      {"the last field quoted with a trailing blank", "15,\"20 \"\n", {"15", "20 "}},
      {"the last field quoted at the end of the file", "15,\"20 \"", {"15", "20 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(firstRecord(c.text), c.fields);
  }
}

}  // namespace
}  // namespace pachislot::sim
