/*
 * Turns a list of practice days into table rows and two lines of averages. Showing the window or
 * changing its store leads to reload, which rebuilds m_days from the store's list and the pending
 * results and then has fill write the cells and both lines from it. The table and the averages
 * therefore cover the same days. The text functions are static and work from their arguments
 * alone, so they need neither a window nor a store.
 */
#include "ui/kept/PracticeWindow.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/AdviceWords.h"
#include "runtime/Text.h"
#include "store/PracticeReader.h"
#include "ui/widgets/FigureText.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

// The order must follow the Column enum, since the constructor looks titles up by column number. A
// column added to the enum without a title here leaves a null pointer and so a blank header.
const char* const kHeaders[PracticeWindow::kColumns] = {"開始", "ゲーム数",   "BIG",        "REG",
                                                        "差枚", "設定",       "予想",       "判定",
                                                        "推定", "設定の確率", "推定の判定", "配分"};

// Takes a fraction of one, not a percentage: 0.756 gives "75.6%".
QString percent(double fraction) {
  return QStringLiteral("%1%").arg(100.0 * fraction, 0, 'f', 1);
}

QString verdict(bool hit) {
  return hit ? QStringLiteral("○") : QStringLiteral("×");
}

// The fraction comes from the caller and is not computed from the counts. 3, 8 and 0.375 give "3/8
// (37.5%)"; an empty fraction gives "---" in the brackets, which also covers a whole of 0 without
// dividing here.
QString rate(std::int64_t part, std::int64_t whole, const std::optional<double>& fraction) {
  return QStringLiteral("%1/%2 (%3)")
      .arg(part)
      .arg(whole)
      .arg(fraction ? percent(*fraction) : QStringLiteral("---"));
}

}  // namespace

QString PracticeWindow::cellText(const PracticeDay& day, int column) {
  switch (column) {
    case kStart: {
      // A start that does not parse as an ISO date is shown as it was stored, so the row still
      // tells which day it is.
      const QDateTime start = QDateTime::fromString(fromUtf8(day.startedAt), Qt::ISODate);
      return start.isValid() ? start.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                             : fromUtf8(day.startedAt);
    }
    case kGames:
      return QString::number(day.games);
    case kBigs:
      return QString::number(day.bigs);
    case kRegs:
      return QString::number(day.regs);
    case kNet:
      return signedText(day.netMedals);
    case kSetting:
      return QString::number(day.setting);
    case kGuess:
      return fromUtf8(day.guess.text());
    case kHit:
      return verdict(day.hit());
    case kMostLikely: {
      // The estimate's answer to the player's own question, with its chance.
      if (!day.posterior) return QStringLiteral("---");
      const auto answer = day.estimateAnswer();
      if (!answer) return QStringLiteral("言えない");
      double chance = 0.0;
      // Settings count from 1 and the posterior's elements from 0, hence s - 1. An answer covering
      // settings 5 to 6 adds elements 4 and 5: chances of 0.30 and 0.48 show as 78.0%.
      for (int s = answer->first(); s <= answer->last(); ++s) {
        chance += (*day.posterior)[static_cast<std::size_t>(s - 1)];
      }
      return fromUtf8(answer->text()) + QLatin1Char(' ') + percent(chance);
    }
    case kTrueChance: {
      const auto chance = day.truePosterior();
      return chance ? percent(*chance) : QStringLiteral("---");
    }
    case kEstimateHit: {
      // Three cases are kept apart: no result at all shows "---", a result without an answer shows
      // "答えず", and only a day with an answer gets a mark. Testing the result alone would show an
      // unanswered day as a wrong one.
      const auto right = day.estimateHit();
      if (!right) return QStringLiteral("---");
      return day.estimateAnswer() ? verdict(*right) : QStringLiteral("答えず");
    }
    case kDrawnFrom: {
      if (evenWeights(day.weights)) return QStringLiteral("均等");
      return fromUtf8(weightsText(day.weights));
    }
    default:
      return {};
  }
}

QString PracticeWindow::totalsText(const PracticeTotals& totals) {
  // Each arg call fills the lowest number still left, not the next place in the text. %6 stands in
  // the middle of the sentence but is filled last, so the calls must stay in the order of the
  // numbers.
  return QStringLiteral(
             "通算 %1日　あなたの的中 %2　推定の的中 %3 (答えた日 %6)　推定が本当の設定を名指し "
             "%4　"
             "本当の設定の確率 (平均) %5")
      .arg(totals.days)
      .arg(rate(totals.hits, totals.days, totals.hitRate()))
      .arg(rate(totals.estimateHits, totals.estimated, totals.estimateHitRate()))
      .arg(rate(totals.estimateExact, totals.estimated, totals.estimateExactRate()))
      .arg(totals.meanTruePosterior() ? percent(*totals.meanTruePosterior())
                                      : QStringLiteral("---"))
      .arg(totals.estimateAnswered);
}

// The two halves rest on different day counts, quitScored for the yen and logScored for the log
// scores, so each states its own. An average that is empty shows "---" rather than 0, which would
// read as a real result.
QString PracticeWindow::scoresText(const PracticeTotals& totals) {
  const auto yen = [](const std::optional<double>& value) {
    return value ? fromUtf8(analysis::yenText(*value)) : QStringLiteral("---");
  };
  const auto score = [](const std::optional<double>& value) {
    return value ? QString::number(*value, 'f', 2) : QStringLiteral("---");
  };
  return QStringLiteral(
             "平均の収支 (採点した%1日) あなた %2　判断 %3　打たなかったゲームの期待収支 %4　"
             "予想の対数スコア (平均、%5日) あなた %6　推定の答え %7")
      .arg(totals.quitScored)
      .arg(yen(totals.meanPlayerYen()), yen(totals.meanAdvisorYen()), yen(totals.meanUnplayedYen()))
      .arg(totals.logScored)
      .arg(score(totals.meanLogScore()), score(totals.meanEstimateLogScore()));
}

PracticeWindow::PracticeWindow(PracticeReader* store, QWidget* parent)
    : QWidget(parent, Qt::Window), m_pStore(store) {
  setObjectName(QStringLiteral("Practice"));
  setWindowTitle(QStringLiteral("練習の記録"));
  resize(kWidth, kHeight);

  m_pProblem = new QLabel;
  m_pProblem->setObjectName(QStringLiteral("Problem"));
  m_pProblem->setWordWrap(true);
  m_pProblem->setStyleSheet(QStringLiteral("color: #b00000;"));
  m_pProblem->hide();

  m_pTable = new QTableWidget(0, kColumns);
  m_pTable->setObjectName(QStringLiteral("PracticeDays"));
  m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pTable->verticalHeader()->setVisible(false);
  m_pTable->horizontalHeader()->setHighlightSections(false);
  for (int c = 0; c < kColumns; ++c) {
    m_pTable->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kHeaders[c])));
  }
  m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  m_pTotals = new QLabel;
  m_pTotals->setObjectName(QStringLiteral("Totals"));
  m_pTotals->setWordWrap(true);
  m_pTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_pScores = new QLabel;
  m_pScores->setObjectName(QStringLiteral("Scores"));
  m_pScores->setWordWrap(true);
  m_pScores->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* note = new QLabel(QStringLiteral(
      "推定の的中: あなたと同じ問いに推定が答え (設定を予想した日は確率75%以上の設定、高設定・"
      "低設定を予想した日は確率75%以上の側)、それが本当の設定に合っていた日の割合。どれも75%に"
      "届かない日 (同率の日を含む) は答えず、的中に数えません。"));
  note->setObjectName(QStringLiteral("Note"));
  note->setWordWrap(true);

  // The widgets were made without a parent; adding them to this layout makes them children of the
  // window, which then deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(m_pProblem);
  layout->addWidget(m_pTable, 1);
  layout->addWidget(m_pTotals);
  layout->addWidget(m_pScores);
  layout->addWidget(note);
  // Only fills in the empty list, so that both lines have text from the start. The store is first
  // read by reload.
  fill();
}

void PracticeWindow::setStore(PracticeReader* store) {
  m_pStore = store;
  reload();
}

// Replaces the whole pending list but redraws nothing; the rows change at the next reload.
void PracticeWindow::setPending(std::vector<PracticeDay> pending) {
  m_pending = std::move(pending);
}

// Starts from an empty list each time, so repeated calls do not pile up rows. Pending results are
// expected oldest first and go in front reversed: A, B become B, A, then the store's days.
// Duplicates are not looked for, so a day must leave the pending list once the store returns it,
// or it is shown and counted twice.
void PracticeWindow::reload() {
  m_days.clear();
  QString problem;
  if (m_pStore == nullptr || !m_pStore->isOpen()) {
    problem = QStringLiteral("練習の記録は保存されていません。");
  } else {
    const StoreStatus status = m_pStore->listPractice(m_days);
    if (!status.ok()) {
      problem = QStringLiteral("練習の記録を読めません: ") + fromUtf8(status.detail());
    }
  }
  // The results still waiting are the newest.
  m_days.insert(m_days.begin(), m_pending.rbegin(), m_pending.rend());
  // Added on its own line below a store problem if there is one, so neither message hides the
  // other. It appears with a working store too.
  if (!m_pending.empty()) {
    problem += (problem.isEmpty() ? QString() : QStringLiteral("\n")) +
               QStringLiteral("まだ保存できていない日が %1 日あります。").arg(m_pending.size());
  }
  m_pProblem->setText(problem);
  m_pProblem->setVisible(!problem.isEmpty());
  fill();
}

void PracticeWindow::fill() {
  m_pTable->setRowCount(static_cast<int>(m_days.size()));
  for (int r = 0; r < static_cast<int>(m_days.size()); ++r) {
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(cellText(m_days[static_cast<std::size_t>(r)], c));
      if (c != kStart && c != kGuess && c != kMostLikely && c != kDrawnFrom) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      // The table takes ownership of the item and deletes the one it replaces, so refilling needs
      // no clearing first.
      m_pTable->setItem(r, c, item);
    }
  }
  m_pTotals->setText(totalsText(practiceTotals(m_days)));
  m_pScores->setText(scoresText(practiceTotals(m_days)));
}

void PracticeWindow::showEvent(QShowEvent* event) {
  // Read before the base class handles the event, so pending results set while the window was
  // hidden are in the table when it appears.
  reload();
  QWidget::showEvent(event);
}

void PracticeWindow::closeEvent(QCloseEvent* event) {
  event->accept();  // hides it; the program goes on
}

void PracticeWindow::keyPressEvent(QKeyEvent* event) {
  // Escape with a modifier held is left to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace pachislot
