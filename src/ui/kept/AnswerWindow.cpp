/*
 * Builds the widgets of the answer dialog once and refills them for each day it is given. The
 * constructor lays out the labels, the one-row table of chances and the close button; showResult()
 * then writes the texts from a PracticeDay and ends in fitHeight(), which measures the wrapped
 * words and raises the least height to fit them. quitText() and scoreText() depend on the day
 * alone and fall back to a plain sentence when a value they need is absent. resizeEvent() repeats
 * the fit, because another width wraps the words differently.
 */
#include "ui/kept/AnswerWindow.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/AdviceWords.h"
#include "analysis/LeadWords.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

// One decimal is kept: 0.1234 gives "12.3%" and 1.0 gives "100.0%", the widest figure the table's
// columns are measured for.
QString percent(double fraction) {
  return QStringLiteral("%1%").arg(100.0 * fraction, 0, 'f', 1);
}

// The word wrap set here makes a label's height depend on its width, which is why the window needs
// fitHeight().
QLabel* newLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

AnswerWindow::AnswerWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Answer"));
  setWindowTitle(QStringLiteral("答え合わせ"));
  setModal(false);

  m_pVerdict = newLabel("Verdict", this);
  QFont large = m_pVerdict->font();
  large.setPointSize(large.pointSize() * 2);
  large.setBold(true);
  m_pVerdict->setFont(large);
  m_pTrue = newLabel("TrueSetting", this);
  QFont bold = m_pTrue->font();
  bold.setBold(true);
  m_pTrue->setFont(bold);
  m_pGuess = newLabel("GuessText", this);
  m_pEstimate = newLabel("Estimate", this);
  m_pFigures = newLabel("Figures", this);
  m_pQuit = newLabel("QuitDecision", this);
  m_pScore = newLabel("GuessScore", this);
  m_pHiddenNote = newLabel("HiddenNote", this);
  m_pHiddenNote->setText(QStringLiteral(
      "この推定は答え合わせまで伏せていたものです。データのウィンドウの設定推測と事後確率の図も"
      "出ています。"));
  // The note's words never change; showResult() only switches it on or off for the day shown.
  m_pHiddenNote->hide();

  m_pPosterior = new QTableWidget(1, kKeptSettings, this);
  m_pPosterior->setObjectName(QStringLiteral("Posterior"));
  m_pPosterior->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pPosterior->setSelectionMode(QAbstractItemView::NoSelection);
  m_pPosterior->setFocusPolicy(Qt::NoFocus);
  m_pPosterior->setVerticalHeaderLabels({QStringLiteral("推定の確率")});
  // Column s stands for setting s + 1. The cell and header items are made here once, so
  // showResult() can fetch them by column without checking for null.
  for (int s = 0; s < kKeptSettings; ++s) {
    m_pPosterior->setHorizontalHeaderItem(
        s, new QTableWidgetItem(QStringLiteral("設定%1").arg(s + 1)));
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pPosterior->setItem(0, s, item);
  }
  // The columns share the table's width evenly. With both scroll bars off, a figure that did not
  // fit could not be reached, hence the fixed height and the least width below.
  m_pPosterior->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_pPosterior->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pPosterior->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The header, one row and the frame at top and bottom: just the room the single row takes.
  m_pPosterior->setFixedHeight(m_pPosterior->horizontalHeader()->sizeHint().height() +
                               m_pPosterior->verticalHeader()->defaultSectionSize() +
                               2 * m_pPosterior->frameWidth());
  // Never narrower than its widest figures: a column too narrow would cut "100.0%" short.
  const QFontMetrics metrics = m_pPosterior->fontMetrics();
  QFont boldFont = m_pPosterior->font();
  boldFont.setBold(true);
  // The wider of the marked header and the bold figure, as showResult() sets the true setting's
  // figure in bold. A text of 50 pixels with a header margin of 4 gives 50 + 2 * 4 + 8 = 66.
  const int column =
      std::max({metrics.horizontalAdvance(QStringLiteral("設定6 ◎")),
                QFontMetrics(boldFont).horizontalAdvance(QStringLiteral("100.0%"))}) +
      2 * m_pPosterior->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
  m_pPosterior->setMinimumWidth(m_pPosterior->verticalHeader()->sizeHint().width() +
                                kKeptSettings * column + 2 * m_pPosterior->frameWidth());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pVerdict);
  layout->addWidget(m_pTrue);
  layout->addWidget(m_pGuess);
  layout->addWidget(m_pEstimate);
  layout->addWidget(m_pPosterior);
  layout->addWidget(m_pHiddenNote);
  layout->addWidget(m_pFigures);
  layout->addWidget(m_pQuit);
  layout->addWidget(m_pScore);
  layout->addWidget(buttons);
  resize(560, sizeHint().height());
}

// Each label and cell is written anew on every call, so nothing of a day shown before stays
// behind.
void AnswerWindow::showResult(const PracticeDay& day, const QString& figures,
                              bool estimateWasHidden) {
  m_pHiddenNote->setVisible(estimateWasHidden);
  m_pVerdict->setText(day.hit() ? QStringLiteral("当たり") : QStringLiteral("はずれ"));
  m_pTrue->setText(QStringLiteral("本当の設定: 設定%1").arg(day.setting));
  m_pGuess->setText(QStringLiteral("あなたの予想: %1 (%2)")
                        .arg(fromUtf8(day.guess.text()),
                             day.hit() ? QStringLiteral("当たり") : QStringLiteral("はずれ")));
  if (day.posterior) {
    // The words the estimate's bars had, and its answer to the player's own question: only what
    // it named at its threshold, so that a flat or tied estimate is no hit.
    const auto answer = day.estimateAnswer();
    // The words for an estimate that names nothing; they are replaced below when there is an
    // answer.
    QString answered = QStringLiteral("答えなし (%1%に届く答えがありません)")
                           .arg(qRound(100.0 * kEstimateNamingShare));
    if (answer) {
      double chance = 0.0;
      // The answer's settings count from 1 and the posterior's places from 0: an answer of 4 to 6
      // adds places 3, 4 and 5, so 0.2 + 0.25 + 0.15 is shown as 60.0%.
      for (int s = answer->first(); s <= answer->last(); ++s) {
        chance += (*day.posterior)[static_cast<std::size_t>(s - 1)];
      }
      answered = QStringLiteral("%1 (%2) で%3")
                     .arg(fromUtf8(answer->text()), percent(chance),
                          day.estimateHit().value_or(false) ? QStringLiteral("当たり")
                                                            : QStringLiteral("はずれ"));
    }
    // Each chained arg() fills the lowest numbered place still open, so these calls must keep the
    // order of the places.
    m_pEstimate->setText(QStringLiteral("推定: %1。本当の設定%2 の確率は %3。同じ問いへの推定の"
                                        "答え: %4")
                             .arg(fromUtf8(analysis::leadWords(*day.posterior)))
                             .arg(day.setting)
                             .arg(percent(day.truePosterior().value_or(0.0)))
                             .arg(answered));
  } else {
    m_pEstimate->setText(QStringLiteral("推定: 答えたときはまだ推定がありませんでした"));
  }
  for (int s = 0; s < kKeptSettings; ++s) {
    QTableWidgetItem* item = m_pPosterior->item(0, s);
    item->setText(day.posterior ? percent((*day.posterior)[static_cast<std::size_t>(s)])
                                : QStringLiteral("---"));
    QFont font = item->font();
    // Set for the other columns too, so that the bold of an earlier day's true setting is taken
    // off again.
    font.setBold(s + 1 == day.setting);
    item->setFont(font);
    m_pPosterior->horizontalHeaderItem(s)->setText(
        QStringLiteral("設定%1%2")
            .arg(s + 1)
            .arg(s + 1 == day.setting ? QStringLiteral(" ◎") : QString()));
  }
  m_pFigures->setText(figures);
  m_pQuit->setText(quitText(day));
  m_pScore->setText(scoreText(day));
  // Last, since the height needed depends on all the texts above.
  fitHeight();
}

// Four values must be present for the decision to be scored; one missing is enough for the
// fallback sentence.
QString AnswerWindow::quitText(const PracticeDay& day) {
  if (!day.playerYen || !day.advisorYen || !day.unplayedYen || !day.unplayedGames) {
    return QStringLiteral("ヤメの判断: この日は採点できません (始めからの記録がありません)");
  }
  const auto yen = [](double value) { return fromUtf8(analysis::yenText(value)); };
  // The word for quitting follows the advisor's games only when they are fewer than the player's:
  // 3000 against 5000 has it, 5000 against 5000 does not.
  return QStringLiteral(
             "ヤメの判断: あなたの収支 %1 (%2G)。判断の収支 %3 (同じ台、同じ乱数で%4G%5)。"
             "打たなかった%6Gの設定%7での期待収支 %8")
      .arg(yen(*day.playerYen))
      .arg(day.games)
      .arg(yen(*day.advisorYen))
      .arg(day.advisorGames.value_or(0))
      .arg(day.advisorGames.value_or(0) < day.games ? QStringLiteral("でヤメ") : QString())
      .arg(*day.unplayedGames)
      .arg(day.setting)
      .arg(yen(*day.unplayedYen));
}

// Needs both scores, as the sentence compares them. Two decimals are shown: -0.693 reads "-0.69".
QString AnswerWindow::scoreText(const PracticeDay& day) {
  if (!day.logScore || !day.estimateLogScore) {
    return QStringLiteral("予想の対数スコア: 推定がないので付きません");
  }
  return QStringLiteral("予想の対数スコア: %1 (推定の答えなら %2。0が最高)")
      .arg(*day.logScore, 0, 'f', 2)
      .arg(*day.estimateLogScore, 0, 'f', 2);
}

void AnswerWindow::fitHeight() {
  // A window's least size comes from its layout's least size, which knows nothing of how many
  // lines wrapped words take at a width: the height for this width is given here.
  const int needed = layout()->totalHeightForWidth(width());
  // Without a height that depends on the width the layout gives no positive number, and the window
  // is left as it is.
  if (needed <= 0) return;
  // The least height falls again when a wider window needs fewer lines, but the window itself is
  // only ever grown: if 420 is needed, a height of 380 becomes 420 and one of 500 stays.
  setMinimumHeight(needed);
  // This brings another resizeEvent() at the same width, which finds the height sufficient and
  // stops there.
  if (height() < needed) resize(width(), needed);
}

void AnswerWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fitHeight();
}

}  // namespace pachislot
