// The hall's record "ホールの記録": every hall day played to closing, newest first, one row a day
// (the hall's date, the player's yen, counted games, sittings, the oracle's yen on the same day,
// and how the estimate did on the machines played: named, and named right), and under the table
// the player's yen a day and the estimate's hit rate over all of them. It reads the kept hall days
// as they are when shown.
//
// Ownership: a top-level window; the store must outlive it. Threads: the window thread.
#pragma once

#include <QWidget>
#include <vector>

#include "store/HallTable.h"

class QLabel;
class QTableWidget;

namespace pachislot {

class DayStore;

class HallRecordWindow final : public QWidget {
 public:
  explicit HallRecordWindow(DayStore* store, QWidget* parent = nullptr);

  // Reads the days again and shows them.
  void reload();
  QTableWidget* table() const { return m_pTable; }
  QLabel* totals() const { return m_pTotals; }
  const std::vector<KeptHallDay>& days() const noexcept { return m_days; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DayStore* m_pStore;
  std::vector<KeptHallDay> m_days;
  QTableWidget* m_pTable;
  QLabel* m_pTotals;
};

}  // namespace pachislot
