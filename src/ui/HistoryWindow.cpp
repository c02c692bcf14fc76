/*
 * Lists the days kept in the store with their totals, and shows the selected day's slump graph and
 * bonus records below. reload() fills m_days from the store, fillTable() rebuilds the rows from
 * m_days, and the table's selection then drives showDay(), which reads that day's bonuses and
 * series. Each cell carries its day's id, with 0 standing for no day, so a selection can be found
 * again after a rebuild. Deleting goes to the store and then through reload(), while the CSV
 * export writes m_days as last loaded.
 */
#include "ui/HistoryWindow.h"

#include <QAbstractItemView>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "record/ScoreGrid.h"
#include "runtime/Text.h"
#include "ui/DataWindow.h"
#include "ui/DayStore.h"
#include "ui/ErrorBoundary.h"

namespace pachislot {

namespace {

const QColor kBigColour(220, 0, 0);
const QColor kRegColour(0, 70, 230);
constexpr qreal kMarkerSize = 7.0;

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text that is not an ISO date gives an invalid QDateTime, so callers must check isValid() before
// formatting; they fall back to the stored text.
QDateTime when(const std::string& iso) {
  return QDateTime::fromString(fromUtf8(iso), Qt::ISODate);
}

// An end on the start's own date is shown as the time alone, such as "22:30"; one at 00:10 the
// next morning gets its full date. An unreadable start also brings the full date, as there is
// nothing to compare with.
QString endText(const DaySummary& day, bool current) {
  if (!day.endedAt) return current ? QStringLiteral("打ち中") : QStringLiteral("未終了");
  const QDateTime start = when(day.startedAt);
  const QDateTime end = when(*day.endedAt);
  if (!end.isValid()) return fromUtf8(*day.endedAt);
  return end.toString(start.isValid() && start.date() == end.date()
                          ? QStringLiteral("HH:mm")
                          : QStringLiteral("yyyy-MM-dd HH:mm"));
}

// max_element returns the first of equal maxima, so a tie goes to the lower setting. A largest
// share of 0.416 at index 3 reads "設定4 42%".
QString estimateText(const DaySummary& day) {
  if (!day.estimate) return {};
  const auto& p = *day.estimate;
  const auto best = std::max_element(p.begin(), p.end());
  return QStringLiteral("設定%1 %2%")
      .arg(static_cast<int>(best - p.begin()) + 1)
      .arg(std::lround(*best * 100.0));
}

QString rowText(const DaySummary& day, int column, bool current) {
  const KeptPlayStyle& style = day.style;
  switch (column) {
    case HistoryWindow::kStart:
      return HistoryWindow::startText(day);
    case HistoryWindow::kEnd:
      return endText(day, current);
    case HistoryWindow::kSetting:
      return QString::number(style.setting) + (style.hidden ? QStringLiteral(" (伏)") : QString());
    case HistoryWindow::kStopRate:
      return QStringLiteral("%1%").arg(style.stopRate);
    case HistoryWindow::kHazushi:
      return style.hazushi ? QString::number(*style.hazushi) : QStringLiteral("-");
    case HistoryWindow::kExchange:
      return style.exchangeRate ? fromUtf8(doubleText(*style.exchangeRate)) + QStringLiteral("枚")
                                : QStringLiteral("-");
    case HistoryWindow::kGames:
      return QString::number(day.games);
    case HistoryWindow::kBigs:
      return QString::number(day.bigs);
    case HistoryWindow::kRegs:
      return QString::number(day.regs);
    case HistoryWindow::kBigOdds:
      return fromUtf8(oddsText(day.games, day.bigs));
    case HistoryWindow::kRegOdds:
      return fromUtf8(oddsText(day.games, day.regs));
    case HistoryWindow::kNet:
      return HistoryWindow::signedText(day.netMedals);
    case HistoryWindow::kSpent:
      return QString::number(day.moneySpent);
    case HistoryWindow::kBalance:
      return day.balance ? HistoryWindow::signedText(*day.balance) : QStringLiteral("---");
    case HistoryWindow::kEstimate:
      return estimateText(day);
    default:
      return {};
  }
}

// Looked up by column number in the constructor, so each text must stand at the position of its
// column's value in rowText().
const char* const kHeaders[HistoryWindow::kColumns] = {
    "開始", "終了",    "設定",    "目押し", "ハズシ", "交換", "ゲーム数", "BIG",
    "REG",  "BIG確率", "REG確率", "差枚",   "投資",   "収支", "推定"};

QString totalsText(const HistoryTotals& totals) {
  QString text = QStringLiteral("通算 %1日　通算収支 %2円")
                     .arg(totals.days)
                     .arg(HistoryWindow::signedText(totals.balance));
  if (totals.daysWithoutBalance > 0) {
    text += QStringLiteral(" (収支なしの日 %1)").arg(totals.daysWithoutBalance);
  }
  // Each arg() call fills the lowest-numbered marker left, so the calls must stay in the order %1
  // to %6.
  text += QStringLiteral("　差枚 %1枚　ゲーム数 %2　BIG %3 (%4)　REG %5 (%6)")
              .arg(HistoryWindow::signedText(totals.netMedals))
              .arg(totals.games)
              .arg(totals.bigs)
              .arg(fromUtf8(oddsText(totals.games, totals.bigs)))
              .arg(totals.regs)
              .arg(fromUtf8(oddsText(totals.games, totals.regs)));
  return text;
}

// Selecting single whole rows is what lets selectedDay() take the first selected item, whichever
// column it is in. The table has no parent until the caller puts it into a layout or splitter.
QTableWidget* newTable(const char* name, int columns) {
  auto* table = new QTableWidget(0, columns);
  table->setObjectName(QString::fromUtf8(name));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setHighlightSections(false);
  return table;
}

}  // namespace

QString HistoryWindow::startText(const DaySummary& day) {
  const QDateTime start = when(day.startedAt);
  return start.isValid() ? start.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                         : fromUtf8(day.startedAt);
}

// Zero gets no sign: 120 gives "+120", 0 gives "0" and -50 gives "-50".
QString HistoryWindow::signedText(std::int64_t value) {
  return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value);
}

// Builds the widgets without reading the store; the days are loaded by showEvent() or setStore().
// A null store is allowed. Qt::Window makes this a window of its own even when it has a parent.
HistoryWindow::HistoryWindow(DayStore* store, QWidget* parent)
    : QWidget(parent, Qt::Window), m_pStore(store) {
  setObjectName(QStringLiteral("History"));
  setWindowTitle(QStringLiteral("履歴"));
  // Its designed size, or less on a screen without room for it (a frame's room kept).
  QSize size(kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // boundedTo() takes the smaller value in each direction: an available area of 1000 by 700
    // limits the window to 992 by 660.
    size = size.boundedTo(screen->availableGeometry().size() - QSize(8, 40));
  }
  resize(size);

  m_pProblem = new QLabel;
  m_pProblem->setObjectName(QStringLiteral("Problem"));
  m_pProblem->setWordWrap(true);
  m_pProblem->setStyleSheet(QStringLiteral("color: #b00000;"));
  m_pProblem->hide();

  m_pTable = newTable("Days", kColumns);
  for (int c = 0; c < kColumns; ++c) {
    m_pTable->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kHeaders[c])));
  }
  m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(m_pTable, &QTableWidget::itemSelectionChanged, this,
          [this] { ErrorBoundary::guardHandler([this] { selectionChanged(); }); });

  m_pTotals = new QLabel;
  m_pTotals->setObjectName(QStringLiteral("Totals"));
  m_pTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);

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

  // An empty grid, made only for the header texts in its row 0, so the headings come from the same
  // class as the cell texts in showDay().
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
  auto* daySplit = new QSplitter(Qt::Horizontal);
  daySplit->addWidget(buildGraph());
  daySplit->addWidget(m_pRecords);
  daySplit->setStretchFactor(0, 3);
  daySplit->setStretchFactor(1, 2);
  dayLayout->addWidget(daySplit, 1);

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

  // Puts the lower half into its empty state. It must come after the title, the records table and
  // the graph are made, as it writes to all three.
  showDay(0);
}

HistoryWindow::~HistoryWindow() = default;

QWidget* HistoryWindow::buildGraph() {
  m_pChart = new QChart;
  m_pChart->setMargins(QMargins(4, 4, 4, 4));
  m_pChart->setBackgroundRoundness(0);
  m_pZero = new QLineSeries;
  m_pZero->setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
  m_pSlump = new QLineSeries;
  m_pSlump->setName(QStringLiteral("差枚"));
  m_pSlump->setPen(QPen(QColor(20, 20, 20), 1.5));
  m_pBigMarkers = new QScatterSeries;
  m_pBigMarkers->setName(QStringLiteral("BIG"));
  m_pBigMarkers->setColor(kBigColour);
  m_pBigMarkers->setBorderColor(kBigColour.darker(150));
  m_pBigMarkers->setMarkerSize(kMarkerSize);
  m_pRegMarkers = new QScatterSeries;
  m_pRegMarkers->setName(QStringLiteral("REG"));
  m_pRegMarkers->setColor(kRegColour);
  m_pRegMarkers->setBorderColor(kRegColour.darker(150));
  m_pRegMarkers->setMarkerSize(kMarkerSize);
  // Series added later are drawn over earlier ones, so the markers lie on the slump line and the
  // slump line on the zero line.
  for (QAbstractSeries* series :
       std::initializer_list<QAbstractSeries*>{m_pZero, m_pSlump, m_pBigMarkers, m_pRegMarkers}) {
    m_pChart->addSeries(series);
  }
  m_pAxisX = new QValueAxis;
  m_pAxisX->setTitleText(QStringLiteral("ゲーム数"));
  m_pAxisX->setLabelFormat(QStringLiteral("%d"));
  m_pAxisY = new QValueAxis;
  m_pAxisY->setTitleText(QStringLiteral("差枚"));
  m_pAxisY->setLabelFormat(QStringLiteral("%d"));
  m_pChart->addAxis(m_pAxisX, Qt::AlignBottom);
  m_pChart->addAxis(m_pAxisY, Qt::AlignLeft);
  // attachAxis() works only once the series and the axis both belong to the same chart, so this
  // follows addSeries() and addAxis().
  for (QAbstractSeries* series : m_pChart->series()) {
    series->attachAxis(m_pAxisX);
    series->attachAxis(m_pAxisY);
  }
  // Hides the two lines' legend entries, which leaves BIG and REG. The legend has markers for a
  // series only after it was added to the chart.
  for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{m_pZero, m_pSlump}) {
    for (QLegendMarker* marker : m_pChart->legend()->markers(series)) marker->setVisible(false);
  }
  m_pChart->legend()->setAlignment(Qt::AlignTop);
  // The view takes ownership of the chart, and the chart already owns its series and axes, so the
  // member pointers to them are good only as long as the view lives.
  auto* view = new QChartView(m_pChart);
  view->setObjectName(QStringLiteral("DayGraph"));
  view->setMinimumSize(320, 220);
  return view;
}

// A null store is accepted: reload() then empties the list and shows a message.
void HistoryWindow::setStore(DayStore* store) {
  m_pStore = store;
  reload();
}

// The id decides which row reads "打ち中" and which day cannot be deleted, so the rows are rebuilt.
// The list is not read from the store again here.
void HistoryWindow::setCurrentDay(std::int64_t dayId) {
  m_currentDay = dayId;
  fillTable();
}

// The text is kept in m_sProblem because reload() sets the label anew and has to show it again. An
// empty text hides the label.
void HistoryWindow::setProblem(const QString& text) {
  m_sProblem = text;
  m_pProblem->setText(text);
  m_pProblem->setVisible(!text.isEmpty());
}

// A text from setProblem() takes precedence over the message for a closed store, but a failed
// listDays() replaces it on the label. m_sProblem itself is not changed, so a read error is gone
// after the next reload that succeeds.
void HistoryWindow::reload() {
  m_days.clear();
  QString problem = m_sProblem;
  if (m_pStore == nullptr || !m_pStore->isOpen()) {
    if (problem.isEmpty()) problem = QStringLiteral("日の記録は保存されていません。");
  } else {
    const StoreStatus status = m_pStore->listDays(m_days);
    if (!status.ok()) {
      problem = QStringLiteral("履歴を読めません: ") + fromUtf8(status.detail());
    }
  }
  m_pProblem->setText(problem);
  m_pProblem->setVisible(!problem.isEmpty());
  fillTable();
}

void HistoryWindow::fillTable() {
  const std::int64_t picked = selectedDay();
  {
    // Blocked so that selectionChanged() does not run on half-built rows. Clearing the selection
    // here makes the selectRow() below a real change, which emits the signal even when the same
    // row is picked again.
    const QSignalBlocker quiet(m_pTable);
    m_pTable->clearSelection();
    m_pTable->setRowCount(static_cast<int>(m_days.size()));
    for (int r = 0; r < static_cast<int>(m_days.size()); ++r) {
      const DaySummary& day = m_days[static_cast<std::size_t>(r)];
      for (int c = 0; c < kColumns; ++c) {
        auto* item = new QTableWidgetItem(rowText(day, c, day.id == m_currentDay));
        // Relies on the column order: from kGames on the cells hold numbers, apart from the
        // estimate's words.
        if (c >= kGames && c != kEstimate)
          item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Set on each cell, because selectedDay() reads the id from whichever selected item comes
        // first.
        item->setData(Qt::UserRole, static_cast<qlonglong>(day.id));
        m_pTable->setItem(r, c, item);
      }
    }
  }
  m_pTotals->setText(totalsText(historyTotals(m_days)));
  int row = -1;
  // Looks for the day by id, not by its old row, since days may have been added or removed above
  // it.
  for (int r = 0; r < static_cast<int>(m_days.size()); ++r) {
    if (m_days[static_cast<std::size_t>(r)].id == picked) row = r;
  }
  if (row >= 0) {
    m_pTable->selectRow(row);  // shows the day again, as it may have grown
  } else {
    // With no row to select no signal comes, so the delete button and the lower half are updated
    // directly.
    selectionChanged();
  }
}

// Returns 0 when nothing is selected, which relies on the store's day ids being nonzero.
std::int64_t HistoryWindow::selectedDay() const {
  const QList<QTableWidgetItem*> items = m_pTable->selectedItems();
  return items.isEmpty() ? 0 : items.front()->data(Qt::UserRole).toLongLong();
}

void HistoryWindow::selectionChanged() {
  const std::int64_t dayId = selectedDay();
  m_pDelete->setEnabled(dayId != 0 && dayId != m_currentDay);
  m_pDelete->setToolTip(
      dayId != 0 && dayId == m_currentDay ? QStringLiteral("打ち中の日は消せません") : QString());
  showDay(dayId);
}

// A day that cannot be found or read passes through the same steps with no data, which empties the
// records and leaves a flat graph. Whatever the last selection showed is thus replaced in each
// case.
void HistoryWindow::showDay(std::int64_t dayId) {
  std::vector<KeptBonus> bonuses;
  KeptSeries series;
  const DaySummary* day = nullptr;
  for (const DaySummary& d : m_days) {
    if (d.id == dayId) day = &d;
  }
  if (day != nullptr && m_pStore != nullptr && m_pStore->isOpen()) {
    const StoreStatus read = m_pStore->readBonuses(dayId, bonuses);
    // The series is read only if the bonuses were. done() keeps this status ok otherwise, so the
    // message below takes its detail from the read that failed.
    const StoreStatus readSeries =
        read.ok() ? m_pStore->readSeries(dayId, series) : StoreStatus::done();
    if (!read.ok() || !readSeries.ok()) {
      m_pDayTitle->setText(QStringLiteral("この日を読めません: ") +
                           fromUtf8((read.ok() ? readSeries : read).detail()));
      // Drops a half-read day so that records are not shown without their graph. dayId is still
      // nonzero, so neither title branch below overwrites the error text.
      day = nullptr;
      bonuses.clear();
      series = KeptSeries{};
    }
  }
  if (day != nullptr) {
    m_pDayTitle->setText(QStringLiteral("%1 からの日　%2ゲーム　差枚 %3枚")
                             .arg(startText(*day))
                             .arg(day->games)
                             .arg(signedText(day->netMedals)));
  } else if (dayId == 0) {
    m_pDayTitle->setText(QStringLiteral("日を選ぶとスランプグラフと記録が出ます"));
  }

  // The records, in the record window's own texts.
  ScoreGrid grid;
  for (const KeptBonus& bonus : bonuses) grid.append(std::make_unique<Score>(bonus.toScore()));
  m_pRecords->setRowCount(grid.recordCount());
  // Row 0 of the grid is its header, so record r goes to table row r - 1.
  for (int r = 1; r <= grid.recordCount(); ++r) {
    for (int c = 0; c < grid.Cols(); ++c) {
      m_pRecords->setItem(r - 1, c, new QTableWidgetItem(fromUtf8(grid.TextMatrix(r, c))));
    }
  }

  // The slump graph: the series from game 0, the markers where each bonus began.
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(series.points.size()) + 1);
  points.append(QPointF(0, 0));
  // Starting both at 0 keeps the zero line within the range, even for a day that was always ahead
  // or always behind.
  double low = 0.0;
  double high = 0.0;
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const double net = series.points[i];
    // Point i belongs to game (i + 1) * stride: with a stride of 10 the first three lie at games
    // 10, 20 and 30, after the origin added above.
    points.append(QPointF(static_cast<double>(i + 1) * static_cast<double>(series.stride), net));
    low = std::min(low, net);
    high = std::max(high, net);
  }
  m_pSlump->replace(DataWindow::drawnPoints(points));
  QList<QPointF> bigs;
  QList<QPointF> regs;
  for (const DayMarker& marker : series.markers) {
    (marker.isBig ? bigs : regs)
        .append(QPointF(static_cast<double>(marker.game), marker.netMedals));
  }
  m_pBigMarkers->replace(bigs);
  m_pRegMarkers->replace(regs);
  // The origin is in points even for an empty series, so back() is valid; a short day still gets
  // an axis of 100 games.
  const double games = std::max(100.0, points.back().x());
  // Leaves 5 % of the spread, but at least 20 medals, above and below. A low of -300 and a high of
  // 900 give a room of 60 and an axis from -360 to 960; with no data the axis is -100 to 100.
  const double room = std::max(20.0, 0.05 * (high - low));
  m_pAxisX->setRange(0.0, games);
  m_pAxisY->setRange(std::min(-100.0, low - room), std::max(100.0, high + room));
  m_pZero->replace({QPointF(0, 0), QPointF(games, 0)});
}

// Repeats the conditions of the delete button, so the day being played is refused however this is
// called.
void HistoryWindow::deleteSelected() {
  const std::int64_t dayId = selectedDay();
  if (dayId == 0 || dayId == m_currentDay || m_pStore == nullptr) return;
  const auto day = std::find_if(m_days.begin(), m_days.end(),
                                [dayId](const DaySummary& d) { return d.id == dayId; });
  if (day == m_days.end()) return;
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
  // Enter and Escape both answer "やめる", so the day is deleted only when "消す" itself is chosen.
  ask.setDefaultButton(no);
  ask.setEscapeButton(no);
  // Events run while the box is open and may refill m_days, so the iterator day must not be used
  // after this; dayId is a copy.
  ask.exec();
  if (ask.clickedButton() != yes) return;
  const StoreStatus status = m_pStore->deleteDay(dayId);
  if (!status.ok()) {
    QMessageBox::warning(
        this, QStringLiteral("消せません"),
        QStringLiteral("日を消せませんでした。\n%1").arg(fromUtf8(status.detail())));
  }
  // Runs after a failure too, so that the table shows what the store holds.
  reload();
}

// Writes the whole list, whatever is selected, under the chosen name as it stands. An empty name
// means the choice was cancelled.
void HistoryWindow::exportCsv() {
  const QString chosen =
      m_chooser ? m_chooser()
                : QFileDialog::getSaveFileName(this, QStringLiteral("CSV書き出し (日の一覧)"),
                                               QStringLiteral("pachislot-history.csv"),
                                               QStringLiteral("CSV (*.csv)"));
  if (chosen.isEmpty()) return;
  writeFile(chosen, historyCsv(m_days));
}

// The && chain stops at the first failure, so commit() is not reached and an existing file keeps
// its content. The same QSaveFile then gives the reason for the message.
bool HistoryWindow::writeFile(const QString& path, const std::string& text) {
  QSaveFile file(path);
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) ==
                           static_cast<qint64>(text.size()) &&
                       file.commit();
  if (!written) {
    QMessageBox::warning(
        this, QStringLiteral("書き出せません"),
        QStringLiteral("ファイルに書き込めませんでした。\n%1\n%2").arg(path, file.errorString()));
  }
  return written;
}

// Reloading on each show brings in days that were stored while the window was closed.
void HistoryWindow::showEvent(QShowEvent* event) {
  reload();
  QWidget::showEvent(event);
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
  event->accept();  // hides it; the program goes on
}

}  // namespace pachislot
