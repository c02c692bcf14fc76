/*
 * Lists the closed hall days kept in the store, a table row for each, and sums them up in one line
 * below. reload() does the whole work: it reads the days into m_days, fills the rows in the order
 * the store gave and adds up the totals on the way. The constructor calls it once; a day kept
 * later shows only after another call.
 */
#include "ui/kept/HallRecordWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "store/DayStore.h"
#include "ui/widgets/FigureText.h"

namespace pachislot {

namespace {

// Rounds to a whole yen, halves away from zero: -12.5 becomes -13.
QString yenText(double yen) {
  return signedText(std::llround(yen)) + QStringLiteral("円");
}

}  // namespace

HallRecordWindow::HallRecordWindow(DayStore* store, QWidget* parent)
    : QWidget(parent), m_pStore(store) {
  setObjectName(QStringLiteral("HallRecord"));
  setWindowTitle(QStringLiteral("ホールの記録"));
  auto* layout = new QVBoxLayout(this);
  m_pTable = new QTableWidget(0, 10, this);
  m_pTable->setObjectName(QStringLiteral("HallDays"));
  m_pTable->setHorizontalHeaderLabels(
      {QStringLiteral("日付"), QStringLiteral("収支"), QStringLiteral("ゲーム数"),
       QStringLiteral("高設定"), QStringLiteral("座った台"), QStringLiteral("アドバイスなら"),
       QStringLiteral("その高設定"), QStringLiteral("最高設定で打てば"),
       QStringLiteral("推定が名指し"), QStringLiteral("的中")});
  m_pTable->verticalHeader()->setVisible(false);
  m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(m_pTable);
  m_pTotals = new QLabel(this);
  m_pTotals->setObjectName(QStringLiteral("HallTotals"));
  layout->addWidget(m_pTotals);
  resize(640, 360);
  reload();
}

void HallRecordWindow::reload() {
  m_days.clear();
  // Without a store the status is a failure, so that it is told by the same line as a read that
  // failed.
  const StoreStatus status = m_pStore != nullptr
                                 ? m_pStore->listHallDays(m_days)
                                 : StoreStatus(StoreFault::Failed, "the database is not open");
  m_pTable->setRowCount(static_cast<int>(m_days.size()));
  double yen = 0;
  int named = 0;
  int hits = 0;
  std::int64_t games = 0;
  std::int64_t high = 0;
  int advised = 0;
  double advisorYen = 0;
  std::int64_t advisorGames = 0;
  std::int64_t advisorHigh = 0;
  for (std::size_t i = 0; i < m_days.size(); ++i) {
    const KeptHallDay& d = m_days[i];
    const QStringList cells = {
        QString::fromStdString(d.date),
        yenText(d.yen),
        QString::number(d.games),
        QString::number(d.highGames),
        QString::number(d.sittings),
        d.advisorYen ? yenText(*d.advisorYen) : QStringLiteral("---"),
        d.advisorHighGames ? QString::number(*d.advisorHighGames) : QStringLiteral("---"),
        yenText(d.oracleYen),
        QString::number(d.named),
        QString::number(d.hits)};
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      // The table owns its items and deletes the one it replaces, so reloading does not pile them
      // up.
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_pTable->setItem(static_cast<int>(i), c, item);
    }
    yen += d.yen;
    named += d.named;
    hits += d.hits;
    games += d.games;
    high += d.highGames;
    // A day counts for the advice only with all three figures, so that its yen and its share of
    // high settings are taken over the same days.
    if (d.advisorYen && d.advisorGames && d.advisorHighGames) {
      ++advised;
      advisorYen += *d.advisorYen;
      advisorGames += *d.advisorGames;
      advisorHigh += *d.advisorHighGames;
    }
  }
  // The failure is tested before the empty list: a read that failed can leave no days either, and
  // must not be told as "none yet".
  if (!status.ok()) {
    m_pTotals->setText(QStringLiteral("記録を読めません: ") +
                       QString::fromStdString(status.detail()));
  } else if (m_days.empty()) {
    m_pTotals->setText(QStringLiteral("閉店まで打ったホールの日はまだありません"));
  } else {
    const auto days = static_cast<double>(m_days.size());
    // A percentage with one decimal, 250 of 1000 giving 25.0%; with no games at all a dash stands
    // in for a division by zero.
    const auto share = [](std::int64_t part, std::int64_t whole) {
      return whole > 0
                 ? QStringLiteral("%1%").arg(
                       100.0 * static_cast<double>(part) / static_cast<double>(whole), 0, 'f', 1)
                 : QStringLiteral("---");
    };
    // The yen is averaged over days, but the share is pooled over games, so a long day weighs more
    // in it than a short one.
    QString text = QStringLiteral("%1日　1日あたりの収支 %2　高設定で打った割合 %3")
                       .arg(m_days.size())
                       .arg(yenText(yen / days))
                       .arg(share(high, games));
    // Divided by the advised days alone: with 10 days kept and 4 advised, the advice's sum is
    // divided by 4.
    if (advised > 0) {
      text += QStringLiteral("　(アドバイスなら %1日で1日あたり %2, 高設定 %3)")
                  .arg(advised)
                  .arg(yenText(advisorYen / advised))
                  .arg(share(advisorHigh, advisorGames));
    }
    text += QStringLiteral("　推定の的中 %1/%2").arg(hits).arg(named);
    m_pTotals->setText(text);
  }
}

// A plain QWidget does not close on Escape as a QDialog does.
void HallRecordWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace pachislot
