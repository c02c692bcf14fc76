// Keeps a table's columns at least as wide as their widest cell or header, the room left over
// shared out evenly, so that no figure is ever elided ("1/…"); the table's least width is what
// its columns need, so a layout never gives it less.
//
// Ownership: a child of the table it fits. Threads: the window thread only.
#pragma once

#include <QObject>

class QTableWidget;

namespace pachislot {

class ColumnFitter final : public QObject {
 public:
  explicit ColumnFitter(QTableWidget* table);

  // Measures the texts again; call it after they change.
  void refit();
  // Measures only `count` rows from `first` (rows added or changed, the rest as they were): the
  // columns widen for them, never narrow, so that a table that grows during play costs what its
  // new rows cost, not what the whole table does.
  void refitRows(int first, int count);
  // The width a column's texts need, with the item view's margins (of rows first..first+count-1;
  // every row when count is negative).
  int neededWidth(int column, int first = 0, int count = -1) const;
  // The width the column was last fitted to, before the room left over is shared out.
  int fittedWidth(int column) const { return m_needed.value(column); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void share();
  void apply();

  QTableWidget* m_pTable;
  QObject* m_pViewport;  // the table's, watched for its resizes
  QList<int> m_needed;   // per column
};

}  // namespace pachislot
