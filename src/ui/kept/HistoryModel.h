// The table of "履歴" as a model: one row a kept day, newest first until the player sorts by a
// column, each cell's text as the history window shows it, the totals of all rows kept up as rows
// come and go. A reload hands it the whole list once; a commit hands it the one day that changed,
// which is put in its place (or at the top, or where the sort puts it) without touching the other
// rows, so the cost of a commit does not grow with the days kept.
//
// Row kinds: every row is a kept day (a DaySummary). Another kind (a hall day) makes the row a
// small struct of its kind and its value, with its texts in cellText and its sort keys in
// sortKey (the columns it has no value for show "-"), its rows given by setDays and putDay as
// the days' are; the view, the totals, the sort and the window's picking of a row by its id do
// not change.
//
// Ownership: a value the window owns. Threads: the window thread.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

#include "record/KeptDay.h"

namespace pachislot {

class HistoryModel final : public QAbstractTableModel {
 public:
  enum Column {
    kStart,
    kEnd,
    kSetting,
    kStopRate,
    kHazushi,
    kExchange,
    kGames,
    kBigs,
    kRegs,
    kBigOdds,
    kRegOdds,
    kNet,
    kSpent,
    kBalance,
    kEstimate,
    kColumns
  };
  // The row's key of the day (Qt::UserRole).
  static constexpr int kDayIdRole = Qt::UserRole;

  explicit HistoryModel(QObject* parent = nullptr);

  // A day's start as the table shows it ("2026-11-01 09:00").
  static QString startText(const DaySummary& day);
  static QString headerText(int column);
  // The cell's text; `current` marks the day being played.
  static QString cellText(const DaySummary& day, int column, bool current);

  // Every row anew, in the order given (the store's: newest first); the sort chosen stays.
  void setDays(std::vector<DaySummary> days);
  // The day as it was just kept: its row changed in place (moved where the sort puts it), or a new
  // row when it was not there. Returns its row.
  int putDay(DaySummary day);
  // Takes the day's row out; false when it was not there.
  bool removeDay(std::int64_t dayId);
  // The day being played (its end reads 打ち中); 0 for none.
  void setCurrentDay(std::int64_t dayId);
  // Leaves out the estimate of a day whose setting can still be guessed.
  void setEstimateKept(bool kept);

  const std::vector<DaySummary>& days() const noexcept { return m_days; }
  // The row of the day; -1 when it is not there.
  int rowOf(std::int64_t dayId) const;
  const HistoryTotals& totals() const noexcept { return m_totals; }
  // The column sorted by and its order; none in the store's order.
  std::optional<int> sortColumn() const noexcept { return m_sortColumn; }

  // QAbstractTableModel.
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  // Whether `a` goes before `b` in the sort in force (the store's order when none).
  bool before(const DaySummary& a, const DaySummary& b) const;
  // Where the day goes among the rows in the sort in force.
  int placeOf(const DaySummary& day) const;
  void add(const DaySummary& day, int sign);

  std::vector<DaySummary> m_days;
  HistoryTotals m_totals;
  std::int64_t m_currentDay = 0;
  bool m_bEstimateKept = false;
  std::optional<int> m_sortColumn;
  Qt::SortOrder m_order = Qt::AscendingOrder;
};

}  // namespace pachislot
