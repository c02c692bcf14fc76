// What the record grid shows: its size and the text of its cells. Row 0 is the fixed header row.
#pragma once

#include <string_view>

namespace pachislot {

class GridDisplay {
 public:
  virtual ~GridDisplay() = default;
  virtual void setRows(int rows) = 0;
  virtual void setCols(int cols) = 0;
  virtual void setCell(int row, int col, std::string_view text) = 0;
};

}  // namespace pachislot
