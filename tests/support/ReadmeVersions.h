// The table "Versions the program writes" of README.md, read as the reader of the README reads
// it: each row's version by the constant it names, so that a test can hold the two together.
//
// Ownership: plain values. Threads: any.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pachislot::testing_support {

// The cells of a table row "| a | b | c |", trimmed.
inline std::vector<std::string> tableCells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] != '|') {
      cell += line[i];
      continue;
    }
    const std::size_t first = cell.find_first_not_of(' ');
    const std::size_t last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    cell.clear();
  }
  return cells;
}

// The rows of the table under the heading "## Versions the program writes": the text of the
// version cell by the constant the row names (the first name in backticks of its third cell).
// Empty when the file, the heading or the table is missing.
inline std::multimap<std::string, std::string> readmeVersions(const std::string& path) {
  std::ifstream in(path);
  std::multimap<std::string, std::string> versions;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Versions the program writes";
    if (!inSection || line.rfind("| ", 0) != 0) continue;
    const std::vector<std::string> cells = tableCells(line);
    if (cells.size() != 3) continue;
    const std::size_t open = cells[2].find('`');
    const std::size_t close = cells[2].find('`', open + 1);
    if (open == std::string::npos || close == std::string::npos) continue;
    versions.emplace(cells[2].substr(open + 1, close - open - 1), cells[1]);
  }
  return versions;
}

}  // namespace pachislot::testing_support
