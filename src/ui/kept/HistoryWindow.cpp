/*
 * Shows the kept days in a table with their totals, and below it the records and the slump graph
 * of the picked day. reload() reads the whole list from the store into the model, while
 * dayCommitted() reads one day and changes its row only. A change of selection leads through
 * selectionChanged() to showDay(), which reads that day's bonuses and series from the store each
 * time. Between these steps a day is passed by its id, with 0 for none, because rows move. A
 * hidden window ignores commits and reads everything when it is shown.
 */
#include "ui/kept/HistoryWindow.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "record/ScoreGrid.h"
#include "runtime/Text.h"
#include "store/DayReader.h"
#include "ui/data/DaySaver.h"
#include "ui/data/SlumpPanel.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/FigureText.h"
#include "ui/widgets/PlayHold.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

// One line for all the days. Days without a balance add nothing to the balance shown, so their
// number is given beside it when there are any.
QString totalsText(const HistoryTotals& totals) {
  QString text =
      QStringLiteral("通算 %1日　通算収支 %2円").arg(totals.days).arg(signedText(totals.balance));
  if (totals.daysWithoutBalance > 0) {
    text += QStringLiteral(" (収支なしの日 %1)").arg(totals.daysWithoutBalance);
  }
  text += QStringLiteral("　差枚 %1枚　ゲーム数 %2　BIG %3 (%4)　REG %5 (%6)")
              .arg(signedText(totals.netMedals))
              .arg(totals.games)
              .arg(totals.bigs)
              .arg(oddsOf(totals.bigs, totals.games))
              .arg(totals.regs)
              .arg(oddsOf(totals.regs, totals.games));
  return text;
}

// Takes the base class of QTableView and QTableWidget so that both tables here behave alike. Whole
// rows and one at a time are what selectedDay() relies on when it reads the first selected row.
void setUpTable(QAbstractItemView* table, const char* name) {
  table->setObjectName(QString::fromUtf8(name));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
}

// The table comes back without a parent; the splitter it is added to takes it over.
QTableWidget* newTable(const char* name, int columns) {
  auto* table = new QTableWidget(0, columns);
  setUpTable(table, name);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setHighlightSections(false);
  return table;
}

}  // namespace

QString HistoryWindow::startText(const DaySummary& day) {
  return HistoryModel::startText(day);
}

// Qt::Window makes this a window of its own even when it has a parent. The list stays empty here:
// showEvent or setStore reads it.
HistoryWindow::HistoryWindow(DayReader* store, QWidget* parent)
    : QWidget(parent, Qt::Window), m_pStore(store) {
  setObjectName(QStringLiteral("History"));
  setWindowTitle(QStringLiteral("履歴"));
  // Its designed size, or less on a screen without room for it (a frame's room kept).
  QSize size(kWidth, kHeight);
  // On a screen with 1366 x 728 available, the window gets at most 1358 x 688. Without a screen
  // the designed size stands.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableGeometry().size() - QSize(8, 40));
  }
  resize(size);

  m_pProblem = new QLabel;
  m_pProblem->setObjectName(QStringLiteral("Problem"));
  m_pProblem->setWordWrap(true);
  m_pProblem->setStyleSheet(QStringLiteral("color: #b00000;"));
  m_pProblem->hide();

  m_pTable = new QTableView;
  setUpTable(m_pTable, "Days");
  // Must come before the connection to selectionModel() below, as setting a model gives the view a
  // new selection model.
  m_pTable->setModel(&m_model);
  // Every row one line high and every column as wide as it was fitted: the view never measures
  // the rows (which would cost as much as the rows kept).
  m_pTable->setWordWrap(false);
  m_pTable->verticalHeader()->setVisible(false);
  m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 6);
  QHeaderView* header = m_pTable->horizontalHeader();
  header->setHighlightSections(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(false);  // the store's order until a column is picked
  // Qt does not support exceptions leaving a slot, so the handlers connected here go through
  // guardHandler; a new one should do the same.
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int column) { ErrorBoundary::guardHandler([this, column] { sortBy(column); }); });
  connect(m_pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ErrorBoundary::guardHandler([this] { selectionChanged(); }); });
  // The model has no rows yet, so this fits the columns to their headers alone.
  fitColumns();

  m_pTotals = new QLabel;
  m_pTotals->setObjectName(QStringLiteral("Totals"));
  m_pTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The totals are one long line: on a narrow window they wrap rather than push the buttons out.
  m_pTotals->setWordWrap(true);

  m_pDelete = new QPushButton(QStringLiteral("削除…"));
  m_pDelete->setObjectName(QStringLiteral("DeleteButton"));
  m_pDelete->setAutoDefault(false);
  m_pDelete->setEnabled(false);
  connect(m_pDelete, &QPushButton::clicked, this,
          [this] { ErrorBoundary::guardHandler([this] { deleteSelected(); }); });
  m_pExport = new QPushButton(QStringLiteral("CSV書き出し…"));
  m_pExport->setObjectName(QStringLiteral("ExportButton"));
  m_pExport->setAutoDefault(false);
  connect(m_pExport, &QPushButton::clicked, this,
          [this] { ErrorBoundary::guardHandler([this] { exportCsv(); }); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_pTotals, 1);
  buttons->addWidget(m_pDelete);
  buttons->addWidget(m_pExport);

  // An empty grid is made only for its column count and for row 0, which holds the headings, so
  // this table names its columns as the grid does.
  ScoreGrid headerGrid;
  m_pRecords = newTable("Records", headerGrid.Cols());
  for (int c = 0; c < headerGrid.Cols(); ++c) {
    m_pRecords->setHorizontalHeaderItem(
        c, new QTableWidgetItem(fromUtf8(headerGrid.TextMatrix(0, c))));
  }
  m_pRecords->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  m_pDayTitle = new QLabel;
  m_pDayTitle->setObjectName(QStringLiteral("DayTitle"));
  auto* dayBox = new QWidget;
  auto* dayLayout = new QVBoxLayout(dayBox);
  dayLayout->setContentsMargins(0, 0, 0, 0);
  dayLayout->addWidget(m_pDayTitle);
  m_pDaySplit = new QSplitter(Qt::Horizontal);
  // Needs m_pDaySplit and comes before the records are added: the graph belongs at index 0, where
  // newSlumpPanel() later replaces it. The stretch factors go by index, so they wait for both
  // widgets.
  newSlumpPanel();
  m_pDaySplit->addWidget(m_pRecords);
  m_pDaySplit->setStretchFactor(0, 3);
  m_pDaySplit->setStretchFactor(1, 2);
  dayLayout->addWidget(m_pDaySplit, 1);

  auto* top = new QWidget;
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(m_pProblem);
  topLayout->addWidget(m_pTable, 1);
  topLayout->addLayout(buttons);

  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(top);
  split->addWidget(dayBox);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(split);

  // Without a day this sets the prompt, an empty record table and an empty graph.
  showDay(0);
}

HistoryWindow::~HistoryWindow() = default;

// The first call inserts the panel and later ones replace it in the same place, so the splitter
// never holds two graphs.
void HistoryWindow::newSlumpPanel() {
  auto* panel = new SlumpPanel;
  panel->setObjectName(QStringLiteral("DayGraph"));
  panel->setMinimumSize(320, 220);
  if (m_pSlump == nullptr) {
    m_pDaySplit->insertWidget(0, panel);
  } else {
    // replaceWidget takes the old panel out of the splitter and hands it back without a parent, so
    // it has to be deleted here.
    delete m_pDaySplit->replaceWidget(0, panel);
  }
  m_pSlump = panel;
}

// A null store is allowed: reload() then empties the list and says that no days are kept.
void HistoryWindow::setStore(DayReader* store) {
  m_pStore = store;
  reload();
}

// Picks the day again although the selection has not changed, because the delete button depends on
// which day is current.
void HistoryWindow::setCurrentDay(std::int64_t dayId) {
  m_currentDay = dayId;
  m_model.setCurrentDay(dayId);
  selectionChanged();
}

// Asks the model as the view does, so the text matches the table, 打ち中 included. A cell outside the
// table gives an empty string.
QString HistoryWindow::cellText(int row, int column) const {
  return m_model.data(m_model.index(row, column)).toString();
}

// The text is kept as well as shown, since reload() starts from it each time and would otherwise
// wipe it.
void HistoryWindow::setProblem(const QString& text) {
  m_sProblem = text;
  m_pProblem->setText(text);
  m_pProblem->setVisible(!text.isEmpty());
}

void HistoryWindow::reload() {
  std::vector<DaySummary> days;
  QString problem = m_sProblem;
  // A problem already set says more than the general message, so that one is used only when there
  // is none.
  if (m_pStore == nullptr || !m_pStore->isOpen()) {
    if (problem.isEmpty()) problem = QStringLiteral("日の記録は保存されていません。");
  } else {
    const StoreStatus status = m_pStore->listDays(days);
    if (!status.ok()) {
      problem = QStringLiteral("履歴を読めません: ") + fromUtf8(status.detail());
      // Days read before the failure are dropped, so a partial list is not taken for the whole
      // history.
      days.clear();
    }
  }
  // A read error goes to the label and not into m_sProblem, so it disappears with the next reload
  // that succeeds.
  m_pProblem->setText(problem);
  m_pProblem->setVisible(!problem.isEmpty());
  showDays(std::move(days));
}

void HistoryWindow::dayCommitted(std::int64_t dayId) {
  if (!isVisible()) return;  // read whole when it is shown
  if (m_pStore == nullptr || !m_pStore->isOpen()) {
    reload();
    return;
  }
  std::optional<DaySummary> day;
  const StoreStatus status = m_pStore->readDay(dayId, day);
  if (!status.ok()) {
    reload();  // says why
    return;
  }
  // The read went well but found no day, so the day is no longer in the store and its row goes
  // too.
  if (!day) {
    if (m_model.removeDay(dayId)) m_pTotals->setText(totalsText(m_model.totals()));
    return;
  }
  // putDay returns the row after any move by the sort, and that is the row to measure.
  const int row = m_model.putDay(std::move(*day));
  fitColumns(row);
  m_pTotals->setText(totalsText(m_model.totals()));
  // The picked day shows again, as it may have grown.
  if (selectedDay() == dayId) showDay(dayId);
}

void HistoryWindow::setEstimateKept(bool kept) {
  if (kept == m_bEstimateKept) return;
  m_bEstimateKept = kept;
  m_model.setEstimateKept(kept);
  // The model drops estimates only as rows are given to it, so a change either way needs the days
  // read again.
  reload();
}

void HistoryWindow::showDays(std::vector<DaySummary> days) {
  // Noted before the model is reset, as the reset clears the selection.
  const std::int64_t picked = selectedDay();
  {
    // Keeps selectionChanged() from running in the middle of the reset, when no day is picked and
    // the panes would be cleared for nothing. The block ends before pickDay(), whose selection has
    // to be heard.
    const QSignalBlocker quiet(m_pTable->selectionModel());
    m_model.setDays(std::move(days));
  }
  fitColumns();
  m_pTotals->setText(totalsText(m_model.totals()));
  pickDay(picked);
}

void HistoryWindow::pickDay(std::int64_t dayId) {
  const int row = dayId != 0 ? m_model.rowOf(dayId) : -1;
  if (row >= 0) {
    m_pTable->selectRow(row);
    m_pTable->scrollTo(m_model.index(row, 0));
    selectionChanged();  // shows the day again, as it may have grown
  } else {
    // With nothing selected, clearSelection() sends no signal, so the call by hand is what empties
    // the panes and disables the delete button.
    m_pTable->clearSelection();
    selectionChanged();
  }
}

// Called with a row after a commit and without one after a reload. Measuring a sample keeps the
// cost the same however many days are kept, at the price that a wider text outside the sample may
// be cut short.
void HistoryWindow::fitColumns(std::optional<int> row) {
  const QFontMetrics metrics = m_pTable->fontMetrics();
  const QFontMetrics headerMetrics = m_pTable->horizontalHeader()->fontMetrics();
  const int rows = m_model.rowCount();
  // The rows to measure: the one given, or the first half of the sample and the rest spread
  // evenly over the list.
  std::vector<int> sample;
  if (row) {
    sample.push_back(*row);
  } else {
    // With a sample of 100 and 1000 rows, rows 0 to 49 are measured, then 50 of the other 950 in
    // steps of 19: 50, 69, and so on to 981. With few rows nothing is left over, spread is 0 and
    // the division is never reached.
    const int first = std::min(rows, kFitSample / 2);
    for (int r = 0; r < first; ++r) sample.push_back(r);
    const int rest = rows - first;
    const int spread = std::min(rest, kFitSample - first);
    for (int i = 0; i < spread; ++i) {
      // Multiplied in 64 bits and divided last, which avoids overflow and spreads the rounding
      // over the whole list.
      sample.push_back(first + static_cast<int>((static_cast<std::int64_t>(i) * rest) / spread));
    }
  }
  constexpr int kPadding = 16;     // the cell's margins and grid line
  constexpr int kHeaderRoom = 24;  // the header's margins and the sort indicator
  QHeaderView* header = m_pTable->horizontalHeader();
  for (int c = 0; c < HistoryModel::kColumns; ++c) {
    // With one row the present width is the least, so a commit can widen a column but not narrow
    // it. A full fit starts from the heading and may do both.
    int width = row ? header->sectionSize(c)
                    : headerMetrics.horizontalAdvance(HistoryModel::headerText(c)) + kHeaderRoom;
    for (const int r : sample) {
      width = std::max(width, metrics.horizontalAdvance(cellText(r, c)) + kPadding);
    }
    if (width != header->sectionSize(c)) header->resizeSection(c, width);
  }
}

void HistoryWindow::sortBy(int column) {
  // The header turns its indicator itself once it is shown (the other way on the same column,
  // ascending on a new one); the first pick shows it.
  QHeaderView* header = m_pTable->horizontalHeader();
  if (!m_model.sortColumn()) {
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, Qt::AscendingOrder);
  }
  // Column and order are read back from the header, so the arrow and the rows agree.
  m_model.sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
  // The selection follows its day through the sort; only the scroll position has to be brought
  // after it.
  const std::int64_t picked = selectedDay();
  if (picked != 0) m_pTable->scrollTo(m_model.index(m_model.rowOf(picked), 0));
}

// Gives 0 when nothing is selected, which the callers take as no day.
std::int64_t HistoryWindow::selectedDay() const {
  const QModelIndexList rows = m_pTable->selectionModel()->selectedRows();
  return rows.isEmpty() ? 0 : rows.front().data(HistoryModel::kDayIdRole).toLongLong();
}

// Runs on the view's signal and is also called directly when the day's data or the current day has
// changed under the same selection.
void HistoryWindow::selectionChanged() {
  const std::int64_t dayId = selectedDay();
  m_pDelete->setEnabled(dayId != 0 && dayId != m_currentDay);
  // Set on each call, so the hint goes away when another day is picked.
  m_pDelete->setToolTip(
      dayId != 0 && dayId == m_currentDay ? QStringLiteral("打ち中の日は消せません") : QString());
  showDay(dayId);
}

void HistoryWindow::showDay(std::int64_t dayId) {
  std::vector<KeptBonus> bonuses;
  KeptSeries series;
  const int row = dayId != 0 ? m_model.rowOf(dayId) : -1;
  // Points into the model's own rows, so it holds only as long as no row is added, moved or
  // removed; nothing in this method does that.
  const DaySummary* day = row >= 0 ? &m_model.days()[static_cast<std::size_t>(row)] : nullptr;
  if (day != nullptr && m_pStore != nullptr && m_pStore->isOpen()) {
    const StoreStatus read = m_pStore->readBonuses(dayId, bonuses);
    const StoreStatus readSeries =
        read.ok() ? m_pStore->readSeries(dayId, series) : StoreStatus::done();
    if (!read.ok() || !readSeries.ok()) {
      m_pDayTitle->setText(QStringLiteral("この日を読めません: ") +
                           fromUtf8((read.ok() ? readSeries : read).detail()));
      // Cleared after the title is set: dayId is not 0 here, so neither branch below overwrites
      // the error, and the records and the graph come out empty.
      day = nullptr;
      bonuses.clear();
      series = KeptSeries{};
    }
  }
  if (day != nullptr) {
    m_pDayTitle->setText(
        QStringLiteral("%1 からの日　%2ゲーム　差枚 %3枚")
            .arg(startText(*day))
            .arg(day->games)
            .arg(signedText(day->netMedals)) +
        (day->damaged() ? QStringLiteral("　(一部を読めません: %1)").arg(fromUtf8(day->damage))
                        : QString()));
  } else if (dayId == 0) {
    m_pDayTitle->setText(QStringLiteral("日を選ぶとスランプグラフと記録が出ます"));
  }

  // The records, in the record window's own texts; as there, without the small-role counter
  // while the day's setting is hidden.
  ScoreGrid grid;
  for (const KeptBonus& bonus : bonuses) grid.append(std::make_unique<Score>(bonus.toScore()));
  // Goes by the same test as the setting's cell, since small-role counts would help to guess a
  // setting that is still hidden.
  const bool counterShown = day == nullptr || day->settingShown();
  m_pRecords->setRowCount(grid.recordCount());
  // Row 0 of the grid holds the headings, so record r goes to table row r - 1.
  for (int r = 1; r <= grid.recordCount(); ++r) {
    for (int c = 0; c < grid.Cols(); ++c) {
      const bool shown = counterShown || c != ScoreGrid::kCounterCol;
      // The table owns its items and deletes the one replaced. A hidden counter gets an empty
      // item, so no text of the day shown before stays behind.
      m_pRecords->setItem(
          r - 1, c, new QTableWidgetItem(shown ? fromUtf8(grid.TextMatrix(r, c)) : QString()));
    }
  }

  // The slump graph, as the data window drew the day, on a panel of its own: its axes fit this
  // day, not the longest one picked before.
  newSlumpPanel();
  DayView view;
  view.series = series.points;
  view.stride = series.stride;
  view.markers = series.markers;
  // Without a day the view keeps its default counts and an empty series, and an empty graph is
  // drawn.
  if (day != nullptr) {
    view.counts.games = day->games;
    view.counts.medalsPaid = day->netMedals;
  }
  m_pSlump->showDay(view);
  m_pSlump->draw();
}

void HistoryWindow::deleteSelected() {
  const std::int64_t dayId = selectedDay();
  // The same conditions as for the button, tested again because the method does not rely on the
  // button's state.
  if (dayId == 0 || dayId == m_currentDay || m_pStore == nullptr) return;
  const int row = m_model.rowOf(dayId);
  if (row < 0) return;
  // Used for the question only. Rows may change while the box is open, so from there on the day is
  // known by dayId alone.
  const DaySummary* day = &m_model.days()[static_cast<std::size_t>(row)];
  QMessageBox ask(QMessageBox::Question, QStringLiteral("日を消す"),
                  QStringLiteral("%1 からの日 (%2ゲーム、BIG %3回、REG %4回) を消しますか？\n"
                                 "記録とスランプグラフも消え、元に戻せません。")
                      .arg(startText(*day))
                      .arg(day->games)
                      .arg(day->bigs)
                      .arg(day->regs),
                  QMessageBox::NoButton, this);
  QPushButton* yes = ask.addButton(QStringLiteral("消す"), QMessageBox::DestructiveRole);
  QPushButton* no = ask.addButton(QStringLiteral("やめる"), QMessageBox::RejectRole);
  // Both Enter and Escape lead to やめる, so a day is deleted only by choosing 消す.
  ask.setDefaultButton(no);
  ask.setEscapeButton(no);
  PlayHold::exec(ask);
  if (ask.clickedButton() != yes) return;
  const StoreStatus status = m_pStore->deleteDay(dayId);
  if (!status.ok()) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("消せません"),
                    QStringLiteral("日を消せませんでした。\n%1").arg(fromUtf8(status.detail())),
                    QMessageBox::Ok, this);
    PlayHold::exec(box);
  }
  // Reads the list again after a failure as well, so the table shows what the store really holds.
  reload();
}

void HistoryWindow::exportCsv() {
  QString chosen;
  // A chooser, when set, takes the place of the file dialog and gives the path itself; an empty
  // path from either one means no export.
  if (m_chooser) {
    chosen = m_chooser();
  } else {
    QFileDialog dialog(this, QStringLiteral("CSV書き出し (日の一覧)"), QString(),
                       QStringLiteral("CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QStringLiteral("pachislot-history.csv"));
    if (PlayHold::exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      chosen = dialog.selectedFiles().front();
    }
  }
  if (chosen.isEmpty()) return;
  // Writes the model's rows as they stand: in the order the table is sorted by, and without the
  // estimates the model has dropped.
  DaySaver::writeFile(this, chosen, historyCsv(m_model.days()));
}

void HistoryWindow::showEvent(QShowEvent* event) {
  // Makes up for the commits that dayCommitted() passed over while the window was hidden.
  reload();
  QWidget::showEvent(event);
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
  event->accept();  // hides it; the program goes on
}

void HistoryWindow::keyPressEvent(QKeyEvent* event) {
  // Plain Escape only; with a modifier held the key goes on to QWidget like any other.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace pachislot
