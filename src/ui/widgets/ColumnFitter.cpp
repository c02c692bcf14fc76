/*
 * Measures what each column's texts need, keeps those widths in m_needed, and derives from them
 * both the table's minimum width and the widths its columns get. A full or partial measurement
 * goes through apply, which ends in share. A resize of the viewport runs share alone, so it reuses
 * the kept widths and measures no cell.
 */
#include "ui/widgets/ColumnFitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <algorithm>
#include <numeric>

namespace pachislot {

ColumnFitter::ColumnFitter(QTableWidget* table)
    : QObject(table), m_pTable(table), m_pViewport(table->viewport()) {
  // Fixed sections keep the widths that share sets; a stretched last section would take the
  // leftover room for itself.
  m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_pTable->horizontalHeader()->setStretchLastSection(false);
  m_pViewport->installEventFilter(this);
  refit();
}

int ColumnFitter::neededWidth(int column, int first, int count) const {
  int needed = m_pTable->horizontalHeader()->sectionSizeHint(column);
  // A negative count takes the rows from first to the end; otherwise the range is cut at the last
  // row.
  const int end = count < 0 ? m_pTable->rowCount() : std::min(m_pTable->rowCount(), first + count);
  QStyleOptionViewItem option;
  option.initFrom(m_pTable);
  option.font = m_pTable->font();
  option.features = QStyleOptionViewItem::HasDisplay;
  for (int row = std::max(first, 0); row < end; ++row) {
    const QModelIndex index = m_pTable->model()->index(row, column);
    needed = std::max(needed, m_pTable->itemDelegate()->sizeHint(option, index).width());
  }
  return needed;
}

void ColumnFitter::refit() {
  m_needed.clear();
  for (int c = 0; c < m_pTable->columnCount(); ++c) m_needed.append(neededWidth(c));
  apply();
}

void ColumnFitter::refitRows(int first, int count) {
  // The kept widths are indexed by column, so a changed number of columns needs a full measurement
  // first.
  if (m_needed.size() != m_pTable->columnCount()) {
    refit();
    return;
  }
  bool wider = false;
  for (int c = 0; c < m_pTable->columnCount(); ++c) {
    const int needed = neededWidth(c, first, count);
    // Widths only grow here, since rows outside the range may still need the old width.
    if (needed > m_needed[c]) {
      m_needed[c] = needed;
      wider = true;
    }
  }
  if (wider) apply();
}

void ColumnFitter::apply() {
  const int total = std::accumulate(m_needed.begin(), m_needed.end(), 0);
  // Room for a vertical scroll bar when the table may show one, so that it never covers a cell.
  const int bar = m_pTable->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                      ? 0
                      : m_pTable->verticalScrollBar()->sizeHint().width();
  m_pTable->setMinimumWidth(total + bar + 2 * m_pTable->frameWidth());
  share();
}

void ColumnFitter::share() {
  if (m_needed.isEmpty()) return;
  const int total = std::accumulate(m_needed.begin(), m_needed.end(), 0);
  // A viewport narrower than the total gives no extra, so columns keep their needed widths.
  const int extra = std::max(0, m_pTable->viewport()->width() - total);
  const int columns = static_cast<int>(m_needed.size());
  for (int c = 0; c < columns; ++c) {
    // The remainder goes one pixel each to the leading columns: 11 spare pixels over 4 columns
    // give 3, 3, 3 and 2.
    const int share = extra / columns + (c < extra % columns ? 1 : 0);
    m_pTable->setColumnWidth(c, m_needed[c] + share);
  }
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event) {
  // The viewport's events go on while the table is being destroyed: only a resize of the
  // viewport, which a whole table alone has, reaches into the table.
  if (event->type() == QEvent::Resize && watched == m_pViewport) share();
  return QObject::eventFilter(watched, event);
}

}  // namespace pachislot
