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
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/LeadWords.h"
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

QDateTime when(const std::string& iso) {
  return QDateTime::fromString(fromUtf8(iso), Qt::ISODate);
}

QString endText(const DaySummary& day, bool current) {
  if (!day.endedAt) return current ? QStringLiteral("打ち中") : QStringLiteral("未終了");
  const QDateTime start = when(day.startedAt);
  const QDateTime end = when(*day.endedAt);
  if (!end.isValid()) return fromUtf8(*day.endedAt);
  return end.toString(start.isValid() && start.date() == end.date()
                          ? QStringLiteral("HH:mm")
                          : QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The likeliest setting and its chance; settings that share the highest chance lead none of
// them: "同率".
QString estimateText(const DaySummary& day) {
  if (!day.estimate) return {};
  const analysis::Lead lead = analysis::leadOf(*day.estimate);
  if (lead.top == 0) return {};
  const long chance = std::lround(lead.share * 100.0);
  if (lead.tied > 1) return QStringLiteral("同率 %1%").arg(chance);
  return QStringLiteral("設定%1 %2%").arg(lead.top).arg(chance);
}

QString rowText(const DaySummary& day, int column, bool current) {
  const KeptPlayStyle& style = day.style;
  switch (column) {
    case HistoryWindow::kStart:
      return HistoryWindow::startText(day);
    case HistoryWindow::kEnd:
      return endText(day, current);
    case HistoryWindow::kSetting:
      // A hidden day that can still be guessed keeps its setting from the player.
      if (!day.settingShown()) return QStringLiteral("?");
      return QString::number(style.setting) + (style.hidden ? QStringLiteral(" (伏)") : QString());
    case HistoryWindow::kStopRate:
      return QStringLiteral("%1%").arg(style.play.stopRate);
    case HistoryWindow::kHazushi:
      return style.play.hazushi ? QString::number(*style.play.hazushi) : QStringLiteral("-");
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
      return oddsOf(day.bigs, day.games);
    case HistoryWindow::kRegOdds:
      return oddsOf(day.regs, day.games);
    case HistoryWindow::kNet:
      return signedText(day.netMedals);
    case HistoryWindow::kSpent:
      return QString::number(day.moneySpent);
    case HistoryWindow::kBalance:
      return day.balance ? signedText(*day.balance) : QStringLiteral("---");
    case HistoryWindow::kEstimate:
      return estimateText(day);
    default:
      return {};
  }
}

const char* const kHeaders[HistoryWindow::kColumns] = {
    "開始", "終了",    "設定",    "目押し", "ハズシ", "交換", "ゲーム数", "BIG",
    "REG",  "BIG確率", "REG確率", "差枚",   "投資",   "収支", "推定"};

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

HistoryWindow::HistoryWindow(DayReader* store, QWidget* parent)
    : QWidget(parent, Qt::Window), m_pStore(store) {
  setObjectName(QStringLiteral("History"));
  setWindowTitle(QStringLiteral("履歴"));
  // Its designed size, or less on a screen without room for it (a frame's room kept).
  QSize size(kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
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

  showDay(0);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::newSlumpPanel() {
  auto* panel = new SlumpPanel;
  panel->setObjectName(QStringLiteral("DayGraph"));
  panel->setMinimumSize(320, 220);
  if (m_pSlump == nullptr) {
    m_pDaySplit->insertWidget(0, panel);
  } else {
    delete m_pDaySplit->replaceWidget(0, panel);
  }
  m_pSlump = panel;
}

void HistoryWindow::setStore(DayReader* store) {
  m_pStore = store;
  reload();
}

void HistoryWindow::setCurrentDay(std::int64_t dayId) {
  m_currentDay = dayId;
  fillTable();
}

void HistoryWindow::setProblem(const QString& text) {
  m_sProblem = text;
  m_pProblem->setText(text);
  m_pProblem->setVisible(!text.isEmpty());
}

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
  // The estimate of a hidden day that keeps it back, in the table and in its CSV alike.
  if (m_bEstimateKept) {
    for (DaySummary& day : m_days) {
      if (!day.settingShown()) day.estimate.reset();
    }
  }
  m_pProblem->setText(problem);
  m_pProblem->setVisible(!problem.isEmpty());
  fillTable();
}

void HistoryWindow::setEstimateKept(bool kept) {
  if (kept == m_bEstimateKept) return;
  m_bEstimateKept = kept;
  reload();
}

void HistoryWindow::fillTable() {
  const std::int64_t picked = selectedDay();
  {
    const QSignalBlocker quiet(m_pTable);
    m_pTable->clearSelection();
    m_pTable->setRowCount(static_cast<int>(m_days.size()));
    for (int r = 0; r < static_cast<int>(m_days.size()); ++r) {
      const DaySummary& day = m_days[static_cast<std::size_t>(r)];
      for (int c = 0; c < kColumns; ++c) {
        auto* item = new QTableWidgetItem(rowText(day, c, day.id == m_currentDay));
        if (c >= kGames && c != kEstimate)
          item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setData(Qt::UserRole, static_cast<qlonglong>(day.id));
        m_pTable->setItem(r, c, item);
      }
    }
  }
  m_pTotals->setText(totalsText(historyTotals(m_days)));
  int row = -1;
  for (int r = 0; r < static_cast<int>(m_days.size()); ++r) {
    if (m_days[static_cast<std::size_t>(r)].id == picked) row = r;
  }
  if (row >= 0) {
    m_pTable->selectRow(row);  // shows the day again, as it may have grown
  } else {
    selectionChanged();
  }
}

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

void HistoryWindow::showDay(std::int64_t dayId) {
  std::vector<KeptBonus> bonuses;
  KeptSeries series;
  const DaySummary* day = nullptr;
  for (const DaySummary& d : m_days) {
    if (d.id == dayId) day = &d;
  }
  if (day != nullptr && m_pStore != nullptr && m_pStore->isOpen()) {
    const StoreStatus read = m_pStore->readBonuses(dayId, bonuses);
    const StoreStatus readSeries =
        read.ok() ? m_pStore->readSeries(dayId, series) : StoreStatus::done();
    if (!read.ok() || !readSeries.ok()) {
      m_pDayTitle->setText(QStringLiteral("この日を読めません: ") +
                           fromUtf8((read.ok() ? readSeries : read).detail()));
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

  // The records, in the record window's own texts; as there, without the small-role counter
  // while the day's setting is hidden.
  ScoreGrid grid;
  for (const KeptBonus& bonus : bonuses) grid.append(std::make_unique<Score>(bonus.toScore()));
  const bool counterShown = day == nullptr || day->settingShown();
  m_pRecords->setRowCount(grid.recordCount());
  for (int r = 1; r <= grid.recordCount(); ++r) {
    for (int c = 0; c < grid.Cols(); ++c) {
      const bool shown = counterShown || c != ScoreGrid::kCounterCol;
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
  if (day != nullptr) {
    view.counts.games = day->games;
    view.counts.medalsPaid = day->netMedals;
  }
  m_pSlump->showDay(view);
  m_pSlump->draw();
}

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
  reload();
}

void HistoryWindow::exportCsv() {
  QString chosen;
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
  DaySaver::writeFile(this, chosen, historyCsv(m_days));
}

void HistoryWindow::showEvent(QShowEvent* event) {
  reload();
  QWidget::showEvent(event);
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
  event->accept();  // hides it; the program goes on
}

void HistoryWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace pachislot
