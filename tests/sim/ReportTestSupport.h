// What the reports' tests share: the text a temporary file holds, and known answers for the
// reports' documents: a table of JSON pointers ("/runs/0/payout_rate") and
// the value each must hold, and the check that the document holds every one of them and no leaf
// the table (or a check of its own) does not answer for, so a new key needs a known answer too.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/ReportText.h"

namespace pachislot::sim::testing {

struct Known {
  std::string pointer;
  Json value;
  double tolerance = 0.0;  // for numbers; 0 asks for the very number
};

// The document's leaves (numbers, strings, booleans, nulls, empty arrays) by pointer.
inline void collectLeaves(const Json& node, const std::string& at,
                          std::map<std::string, Json>& out) {
  if (node.is_object() && !node.empty()) {
    for (const auto& [key, value] : node.items()) collectLeaves(value, at + "/" + key, out);
  } else if (node.is_array() && !node.empty()) {
    for (std::size_t i = 0; i < node.size(); ++i) {
      collectLeaves(node[i], at + "/" + std::to_string(i), out);
    }
  } else {
    out[at] = node;
  }
}

inline std::map<std::string, Json> leavesOf(const Json& document) {
  std::map<std::string, Json> leaves;
  collectLeaves(document, "", leaves);
  return leaves;
}

// Every row of `table` holds in `document`, and every leaf of `document` is a row of `table` or
// answered for by `elsewhere` (which returns true for the pointers it has checked itself).
inline void expectKnownAnswers(const Json& document, const std::vector<Known>& table,
                               const std::function<bool(const std::string&)>& elsewhere = {}) {
  std::map<std::string, Json> leaves = leavesOf(document);
  for (const Known& known : table) {
    SCOPED_TRACE(known.pointer);
    const auto leaf = leaves.find(known.pointer);
    if (leaf == leaves.end()) {
      ADD_FAILURE() << "the document has no " << known.pointer;
      continue;
    }
    if (known.value.is_number() && leaf->second.is_number()) {
      const double seen = leaf->second.get<double>();
      const double wanted = known.value.get<double>();
      if (known.tolerance > 0.0) {
        EXPECT_NEAR(seen, wanted, known.tolerance);
      } else {
        EXPECT_EQ(seen, wanted);
      }
      // A count is written as a whole number, a figure as a real.
      EXPECT_EQ(leaf->second.is_number_float(), known.value.is_number_float()) << leaf->second;
    } else {
      EXPECT_EQ(leaf->second, known.value);
    }
    leaves.erase(leaf);
  }
  for (const auto& [pointer, value] : leaves) {
    if (elsewhere && elsewhere(pointer)) continue;
    ADD_FAILURE() << "no known answer for " << pointer << " = " << value;
  }
}

// All a file holds, from its start (a temporary file the program wrote its output into).
inline std::string contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

}  // namespace pachislot::sim::testing
