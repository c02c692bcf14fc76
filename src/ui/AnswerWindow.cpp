/*
 * Shows how a guess at a hidden day's setting came out, beside the estimate's own answer. The
 * constructor builds the labels, the one-row table of probabilities and the close button once,
 * with no result in them. Each showResult then overwrites the texts, fonts and headers in place,
 * so one window can serve result after result.
 */
#include "ui/AnswerWindow.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/Utf8Text.h"

namespace pachislot {

namespace {

// Takes a fraction of 1 and keeps one decimal: 0.1234 gives "12.3%".
QString percent(double fraction) {
  return QStringLiteral("%1%").arg(100.0 * fraction, 0, 'f', 1);
}

// Word wrap makes a label's height depend on its width, which is why showResult measures the
// layout again.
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
  m_pHiddenNote = newLabel("HiddenNote", this);
  m_pHiddenNote->setText(QStringLiteral(
      "この推定は答え合わせまで伏せていたものです。データのウィンドウの設定推測と事後確率の図も"
      "出ています。"));
  m_pHiddenNote->hide();

  m_pPosterior = new QTableWidget(1, kKeptSettings, this);
  m_pPosterior->setObjectName(QStringLiteral("Posterior"));
  m_pPosterior->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pPosterior->setSelectionMode(QAbstractItemView::NoSelection);
  m_pPosterior->setFocusPolicy(Qt::NoFocus);
  m_pPosterior->setVerticalHeaderLabels({QStringLiteral("推定の確率")});
  // Every column gets its item and header here, because showResult uses both without a null check.
  for (int s = 0; s < kKeptSettings; ++s) {
    m_pPosterior->setHorizontalHeaderItem(
        s, new QTableWidgetItem(QStringLiteral("設定%1").arg(s + 1)));
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pPosterior->setItem(0, s, item);
  }
  m_pPosterior->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_pPosterior->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pPosterior->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for exactly the header, one row and the frame above and below; with both scroll bars off,
  // anything taller would be cut.
  m_pPosterior->setFixedHeight(m_pPosterior->horizontalHeader()->sizeHint().height() +
                               m_pPosterior->verticalHeader()->defaultSectionSize() +
                               2 * m_pPosterior->frameWidth());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
  // Close has the reject role in a QDialogButtonBox, so its click arrives as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pVerdict);
  layout->addWidget(m_pTrue);
  layout->addWidget(m_pGuess);
  layout->addWidget(m_pEstimate);
  layout->addWidget(m_pPosterior);
  layout->addWidget(m_pHiddenNote);
  layout->addWidget(m_pFigures);
  layout->addWidget(buttons);
  resize(560, sizeHint().height());
}

void AnswerWindow::showResult(const PracticeDay& day, const QString& figures,
                              bool estimateWasHidden) {
  // Set before the height is measured at the end, since a layout leaves hidden widgets out of its
  // size.
  m_pHiddenNote->setVisible(estimateWasHidden);
  m_pVerdict->setText(day.hit() ? QStringLiteral("当たり") : QStringLiteral("はずれ"));
  m_pTrue->setText(QStringLiteral("本当の設定: 設定%1").arg(day.setting));
  // Both texts go in with one arg call, so a percent sign in the guess cannot be taken for a
  // marker.
  m_pGuess->setText(QStringLiteral("あなたの予想: %1 (%2)")
                        .arg(fromUtf8(day.guess.text()),
                             day.hit() ? QStringLiteral("当たり") : QStringLiteral("はずれ")));
  // The sentence needs both the probabilities and a most likely setting. Settings count from 1 and
  // the array from 0, so setting 4 reads element 3.
  if (day.posterior && day.mostLikely) {
    const auto chance = day.truePosterior().value_or(0.0);
    const auto right = day.estimateHit().value_or(false);
    // Each chained arg fills the lowest marker left, in the text already inserted too. The percent
    // sign that ends a probability is harmless here because no digit follows it.
    m_pEstimate->setText(
        QStringLiteral("推定: 最有力は設定%1 (%2)、本当の設定%3 の確率は %4。推定が同じ問いに答えて"
                       "いれば%5")
            .arg(*day.mostLikely)
            .arg(percent((*day.posterior)[static_cast<std::size_t>(*day.mostLikely - 1)]))
            .arg(day.setting)
            .arg(percent(chance))
            .arg(right ? QStringLiteral("当たり") : QStringLiteral("はずれ")));
  } else {
    m_pEstimate->setText(QStringLiteral("推定: 答えたときはまだ推定がありませんでした"));
  }
  for (int s = 0; s < kKeptSettings; ++s) {
    QTableWidgetItem* item = m_pPosterior->item(0, s);
    item->setText(day.posterior ? percent((*day.posterior)[static_cast<std::size_t>(s)])
                                : QStringLiteral("---"));
    QFont font = item->font();
    // Set for every column, true or false, so the bold of an earlier result is cleared.
    font.setBold(s + 1 == day.setting);
    item->setFont(font);
    // The whole header is written anew, which also removes an old mark: with setting 4, column 3
    // reads "設定4 ◎" and the others carry no mark.
    m_pPosterior->horizontalHeaderItem(s)->setText(
        QStringLiteral("設定%1%2")
            .arg(s + 1)
            .arg(s + 1 == day.setting ? QStringLiteral(" ◎") : QString()));
  }
  m_pFigures->setText(figures);
  // The note shown, the window grows to hold its wrapped lines.
  if (estimateWasHidden && layout()->hasHeightForWidth()) {
    // Measured at the present width, so only the height changes. The window grows when the text
    // needs more and is not shrunk, which keeps a larger size chosen by the user.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height()) resize(width(), needed);
  }
}

}  // namespace pachislot
