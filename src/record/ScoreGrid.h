// The record grid: owns the list of bonus records, shows one text row per record under a fixed
// header row, and computes the average medals per Big and per Reg.
//
// Ownership: append takes each record over; records live as long as the grid. The display is
// attached from outside and not owned.
//
// A record is read-only once appended, so its row's texts are made from it when they are shown
// or asked for (TextMatrix): a grid with no display keeps its records and no texts. The list is
// appended to behind its last record, and the averages come from sums kept as records arrive, so
// an append costs the same however long the list has grown.
//
// The rows shown and the counts behind the averages are kept wider than 16 bits, so a list of any
// length the memory allows never overflows them; within the 16-bit range the results are the same.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "record/GridDisplay.h"
#include "record/Score.h"

namespace pachislot {

class ScoreGrid {
 public:
  static constexpr int kCols = 8;
  // The column of the small-role counter at the start of a bonus's last game (子役ｶｳﾝﾀ).
  static constexpr int kCounterCol = 3;

  // Runs UserControl_Initialize: 8 columns, the header row, one empty row.
  ScoreGrid();
  ScoreGrid(const ScoreGrid&) = delete;
  ScoreGrid& operator=(const ScoreGrid&) = delete;

  // Attaching a display shows the whole grid as it stands.
  void setDisplay(GridDisplay* display);

  // Links the record behind the last one and writes its row; a null record is ignored.
  void append(std::unique_ptr<Score> inScore);
  // Each a single real: the mean of the Medals of the records of that kind, 0 with none.
  float getBigMedalAverage() const;
  float getRegMedalAverage() const;

  int Rows() const noexcept { return m_iRows + 1 > kDesignedRows ? m_iRows + 1 : kDesignedRows; }
  int Cols() const noexcept { return kCols; }
  int FixedRows() const noexcept { return 1; }
  int FixedCols() const noexcept { return 0; }
  // The text of a cell; an empty text for a cell never written. A cell outside the grid raises
  // the subscript error (9).
  std::string TextMatrix(int row, int col) const;
  const Score* first() const noexcept { return m_pFirst; }
  std::int32_t recordCount() const noexcept { return m_iRows; }

 private:
  // The grid control's stored default: two rows, the fixed header row and one empty row.
  static constexpr int kDesignedRows = 2;

  void UserControl_Initialize();
  // The text of a cell inside the grid.
  std::string cellText(int row, int col) const;
  // Writes the cells of a record's row to the display, the empty ones left as they stand.
  void showRow(int row);
  static float medalAverage(std::int64_t sum, std::int64_t count);

  Score* m_pFirst = nullptr;
  Score* m_pLast = nullptr;
  std::int32_t m_iRows = 0;  // records shown so far
  std::vector<std::unique_ptr<Score>> m_records;
  // The Medals of the records of each kind, summed, and how many there are.
  std::int64_t m_llBigMedals = 0;
  std::int64_t m_llBigRecords = 0;
  std::int64_t m_llRegMedals = 0;
  std::int64_t m_llRegRecords = 0;
  GridDisplay* m_pDisplay = nullptr;
};

}  // namespace pachislot
