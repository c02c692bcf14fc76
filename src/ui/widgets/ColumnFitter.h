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
  // The width a column's texts need, with the item view's margins.
  int neededWidth(int column) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void share();

  QTableWidget* m_pTable;
  QObject* m_pViewport;  // the table's, watched for its resizes
  QList<int> m_needed;   // per column
};

}  // namespace pachislot
