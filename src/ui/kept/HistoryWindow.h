// The history window "履歴": the kept days, newest first, one table row a day (its start and end,
// play style, games, Bigs, Regs and their odds, net medals, money spent, balance and the
// estimate's likeliest setting; a day whose setting is hidden shows "?" for it, and no small-role
// counter in its records, until it is guessed or ended, then its setting marked "(伏)"), their
// totals under the table (通算収支 in yen and medals, games, Bigs, Regs and their odds), and for
// the day picked its slump graph (the data window's SlumpPanel, made anew for each day) and its
// bonus records as the record window shows them. 削除… takes the picked day out of the database
// after asking; CSV書き出し… writes the table as CSV (historyCsv), whole or not at all. The day
// being played is marked and cannot be deleted.
//
// The table is a view over a HistoryModel: the window reads the whole list when it is shown and
// when told (reload), and after a commit only the day committed (dayCommitted), so that a commit
// costs the same with ten days kept or ten thousand. The columns are fitted once a reload to the
// header and a sample of the rows, and widened when a row committed needs more. Clicking a
// column's header sorts by it (again: the other way); until then the days stand newest first. A
// row the store marks damaged is shown so, in red with the reason as its tip; it may be deleted.
// It never writes but to delete. A store that is missing or failed leaves the table empty with the
// reason above it. Closing the window, or Escape, only hides it.
//
// Ownership: the store belongs to whoever opened it (the day's keeper) and must outlive this
// window, or be taken away first (setStore(nullptr)). Threads: the window thread.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "record/KeptDay.h"
#include "ui/kept/HistoryModel.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;

namespace pachislot {

class DayReader;
class SlumpPanel;

class HistoryWindow final : public QWidget {
 public:
  // Columns of the table of days.
  using Column = HistoryModel::Column;
  using enum HistoryModel::Column;
  // The rows a reload measures the columns by, spread over the list.
  static constexpr int kFitSample = 64;
  static constexpr int kWidth = 1100;
  static constexpr int kHeight = 640;

  // Where to export: a path chosen by the player, empty when the choice was cancelled.
  using PathChooser = std::function<QString()>;

  // A day's start as the table shows it ("2026-11-01 09:00").
  static QString startText(const DaySummary& day);

  explicit HistoryWindow(DayReader* store, QWidget* parent = nullptr);
  ~HistoryWindow() override;
  HistoryWindow(const HistoryWindow&) = delete;
  HistoryWindow& operator=(const HistoryWindow&) = delete;

  void setStore(DayReader* store);
  // The day being played (marked 打ち中, not to be deleted); 0 for none.
  void setCurrentDay(std::int64_t dayId);
  // Why there are no days to show (the store's fault at start-up); empty when the store is fine.
  void setProblem(const QString& text);
  // Reads the days again; the day picked stays picked while it is there.
  void reload();
  // The day was just kept: its row alone is read again (or added), the totals follow. A window not
  // shown leaves it to the next reload.
  void dayCommitted(std::int64_t dayId);
  // Leaves out the estimate of a day whose setting can still be guessed, in the table and its CSV
  // (a hidden day that keeps its estimate back, HiddenDayList); reads the days again.
  void setEstimateKept(bool kept);

  // The buttons' work: deleting asks first (a modal question) and does nothing on "やめる".
  void deleteSelected();
  void exportCsv();
  void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }

  // What the window shows, for tests.
  const std::vector<DaySummary>& days() const noexcept { return m_model.days(); }
  QTableView* table() const { return m_pTable; }
  const HistoryModel& model() const noexcept { return m_model; }
  int rowCount() const { return m_model.rowCount(); }
  // The text of a cell of the table of days, as it shows.
  QString cellText(int row, int column) const;
  QTableWidget* records() const { return m_pRecords; }
  QLabel* totals() const { return m_pTotals; }
  QLabel* problem() const { return m_pProblem; }
  // The line over the picked day's graph and records.
  QLabel* dayTitle() const { return m_pDayTitle; }
  // The picked day's slump graph, the data window's own panel (made anew for each day).
  SlumpPanel& slumpPanel() const { return *m_pSlump; }
  QPushButton* deleteButton() const { return m_pDelete; }
  QPushButton* exportButton() const { return m_pExport; }
  // The day of the picked row; 0 when none is picked.
  std::int64_t selectedDay() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes it, as it closes the program's dialogs.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void newSlumpPanel();
  // The rows anew, the day picked kept picked.
  void showDays(std::vector<DaySummary> days);
  // The columns' widths from the header and a sample of the rows (or from `row` alone, widening).
  void fitColumns(std::optional<int> row = std::nullopt);
  void sortBy(int column);
  void pickDay(std::int64_t dayId);
  void showDay(std::int64_t dayId);
  void selectionChanged();

  DayReader* m_pStore = nullptr;
  std::int64_t m_currentDay = 0;
  bool m_bEstimateKept = false;
  HistoryModel m_model;
  PathChooser m_chooser;

  QLabel* m_pProblem = nullptr;
  QTableView* m_pTable = nullptr;
  QLabel* m_pTotals = nullptr;
  QTableWidget* m_pRecords = nullptr;
  QLabel* m_pDayTitle = nullptr;
  QSplitter* m_pDaySplit = nullptr;
  SlumpPanel* m_pSlump = nullptr;
  QPushButton* m_pDelete = nullptr;
  QPushButton* m_pExport = nullptr;
  QString m_sProblem;
};

}  // namespace pachislot
