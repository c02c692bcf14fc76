/*
 * Mirrors a record grid into a Qt table as the grid reports its row count, column count and cell
 * texts. Grid row 0 goes to the horizontal header and grid row r to table row r - 1, so the
 * setters and cellText must keep the same shift. While the counter is concealed, the table alone
 * holds blanks; the grid keeps the real texts, from which setCounterConcealed refills the column.
 */
#include "ui/play/RecordWindow.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTableWidgetItem>

#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/MinimiseOnClose.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

// Room around a cell's text: the item view's margins and the grid line.
constexpr int kCellPadding = 10;

}  // namespace

RecordWindow::RecordWindow(ScoreGraph& graph, QWidget* parent) : QWidget(parent), m_graph(graph) {
  setObjectName(QStringLiteral("ScoreGraph"));
  setWindowTitle(QStringLiteral("記録"));
  resize(Twips::size(kClientWidthTwips, kClientHeightTwips));

  m_pGrid = new QTableWidget(this);
  m_pGrid->setObjectName(QStringLiteral("ScoreGrid1"));
  m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pGrid->verticalHeader()->hide();
  m_pGrid->horizontalHeader()->setHighlightSections(false);
  m_pGrid->setGeometry(rect());

  // The table must exist before this line: once attached, the grid can call setRows, setCols and
  // setCell, which use m_pGrid unchecked.
  m_graph.ScoreGrid1.setDisplay(this);
  m_graph.setDisplay(this);
}

RecordWindow::~RecordWindow() {
  // The graph outlives this window, so both pointers to it are cleared before it goes.
  m_graph.setDisplay(nullptr);
  m_graph.ScoreGrid1.setDisplay(nullptr);
}

void RecordWindow::show() {
  QWidget::show();
}

void RecordWindow::minimise() {
  showMinimized();
}

void RecordWindow::setRows(int rows) {
  // The count includes the header: 5 grid rows give 4 table rows, and 1 or 0 give none.
  m_pGrid->setRowCount(rows > 1 ? rows - 1 : 0);
}

void RecordWindow::setCols(int cols) {
  m_pGrid->setColumnCount(cols > 0 ? cols : 0);
}

void RecordWindow::setCell(int row, int col, std::string_view text) {
  if (col < 0 || col >= m_pGrid->columnCount() || row < 0) {
    return;
  }
  // Row 0 is exempt, so the counter column keeps its heading while concealed.
  const QString shown =
      row > 0 && col == ScoreGrid::kCounterCol && m_bCounterConcealed ? QString() : fromUtf8(text);
  if (row == 0) {
    QTableWidgetItem* header = m_pGrid->horizontalHeaderItem(col);
    if (header == nullptr) {
      m_pGrid->setHorizontalHeaderItem(col, new QTableWidgetItem(shown));
    } else {
      header->setText(shown);
    }
    m_pGrid->resizeColumnToContents(col);
    return;
  }
  if (row - 1 >= m_pGrid->rowCount()) {
    return;
  }
  QTableWidgetItem* cell = m_pGrid->item(row - 1, col);
  if (cell == nullptr) {
    m_pGrid->setItem(row - 1, col, new QTableWidgetItem(shown));
  } else {
    cell->setText(shown);
  }
  // A figure wider than its column widens it; columns never shrink under the player's eyes.
  const int wanted = m_pGrid->fontMetrics().horizontalAdvance(shown) + kCellPadding;
  // A text 50 pixels wide wants 60: a column of 40 grows to 60, one of 80 stays.
  if (wanted > m_pGrid->columnWidth(col)) {
    m_pGrid->setColumnWidth(col, wanted);
  }
}

void RecordWindow::setCounterConcealed(bool concealed) {
  if (concealed == m_bCounterConcealed) return;
  // Set before the loop, because setCell reads the flag to choose between blank and text.
  m_bCounterConcealed = concealed;
  const ScoreGrid& grid = m_graph.ScoreGrid1;
  for (int row = 1; row <= grid.recordCount() && row < grid.Rows(); ++row) {
    setCell(row, ScoreGrid::kCounterCol, grid.TextMatrix(row, ScoreGrid::kCounterCol));
  }
}

QString RecordWindow::cellText(int row, int col) const {
  const QTableWidgetItem* item =
      row == 0 ? m_pGrid->horizontalHeaderItem(col) : m_pGrid->item(row - 1, col);
  return item != nullptr ? item->text() : QString();
}

// Form_Resize: the grid keeps filling the client area.
void RecordWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_pGrid->setGeometry(rect());
}

// Form_QueryUnload: a close that the user asked for is refused and minimises the window.
void RecordWindow::closeEvent(QCloseEvent* event) {
  bool cancel = false;
  // Qt marks an event spontaneous when it comes from the window system; a close() call in the
  // program is not.
  const std::int16_t reason = event->spontaneous() ? ScoreGraph::kUnloadByUser : kUnloadByCode;
  ErrorBoundary::guardHandler([&] { cancel = m_graph.Form_QueryUnload(reason); });
  minimiseOnClose(*this, *event, cancel);
}

}  // namespace pachislot
