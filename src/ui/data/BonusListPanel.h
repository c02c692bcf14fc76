// The data window's bonus history "ボーナス履歴", as a hall's counter lists it: one row per bonus,
// the latest on top, with its number in the day, the counted game it began at, its kind, its
// hamari (counted games since the bonus before) and the medals it won ("消化中" until it ends).
// It is a DataDisplay: each push rewrites only the rows of the bonuses that are new or changed.
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>

#include "record/DataDisplay.h"

class QTableWidget;

namespace pachislot {

class ColumnFitter;

class BonusListPanel final : public QGroupBox, public DataDisplay {
 public:
  explicit BonusListPanel(QWidget* parent = nullptr);

  // DataDisplay.
  void showDay(const DayView& view) override;

  QTableWidget* table() const { return m_pTable; }

 private:
  void fillRow(int row, std::int64_t number, const DayBonus& bonus);

  QTableWidget* m_pTable = nullptr;
  ColumnFitter* m_pFitter = nullptr;
  std::size_t m_shown = 0;  // bonuses in the table
};

}  // namespace pachislot
