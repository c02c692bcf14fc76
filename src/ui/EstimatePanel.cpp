/*
 * Shows a posterior as bars with one sentence above them, and lets the player pick the prior
 * below. A choice goes out through m_chooser, and the list, the box and its enabled state are
 * brought in line when showPrior() is called with the prior in use. m_weights holds the last
 * accepted hall weights, and the box is reset from it after a refusal. showPosterior() and
 * showEstimateState() write to the same label, so the later call decides its words.
 */
#include "ui/EstimatePanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QValueAxis>

#include "analysis/PriorText.h"
#include "ui/ErrorBoundary.h"
#include "ui/Utf8Text.h"

namespace pachislot {

namespace {

// The values are indices into the prior list, so their order must match the addItem() calls in the
// constructor.
enum PriorEntry { kUniform, kHall };

}  // namespace

EstimatePanel::EstimatePanel(QWidget* parent) : QGroupBox(QStringLiteral("設定推測"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);

  m_pText = new QLabel;
  m_pText->setObjectName(QStringLiteral("EstimateText"));
  layout->addWidget(m_pText);

  m_pBars = new QBarSet(QStringLiteral("事後確率"));
  m_pBars->setColor(QColor(60, 130, 60));
  // The bars must exist from the start, because showPosterior() replaces values by index and does
  // not append.
  for (int i = 0; i < kSettingCount; ++i) m_pBars->append(0.0);
  auto* series = new QBarSeries;
  series->append(m_pBars);
  series->setBarWidth(0.6);
  auto* chart = new QChart;
  chart->addSeries(series);
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  auto* settings = new QBarCategoryAxis;
  for (int i = 1; i <= kSettingCount; ++i) settings->append(QString::number(i));
  settings->setTitleText(QStringLiteral("設定"));
  auto* share = new QValueAxis;
  share->setRange(0.0, 1.0);
  // Three ticks over 0 to 1 label 0.0, 0.5 and 1.0; the middle one lies at kNamedShare.
  share->setTickCount(3);
  share->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(settings, Qt::AlignBottom);
  chart->addAxis(share, Qt::AlignLeft);
  series->attachAxis(settings);
  series->attachAxis(share);
  auto* view = new QChartView(chart);
  view->setObjectName(QStringLiteral("EstimateGraph"));
  // Less, and the chart shortens its axes' labels to "...".
  view->setMinimumHeight(160);
  layout->addWidget(view, 1);

  auto* priorRow = new QHBoxLayout;
  priorRow->addWidget(new QLabel(QStringLiteral("事前分布")));
  m_pPriorList = new QComboBox;
  m_pPriorList->setObjectName(QStringLiteral("PriorList"));
  m_pPriorList->addItem(QStringLiteral("一様"));
  m_pPriorList->addItem(QStringLiteral("ホール配分"));
  priorRow->addWidget(m_pPriorList);
  m_pWeights = new QLineEdit(QString::fromStdString(analysis::priorText(m_weights)));
  m_pWeights->setObjectName(QStringLiteral("PriorWeights"));
  m_pWeights->setToolTip(QStringLiteral("設定1〜6の重み、コンマ区切り (例 1,1,1,1,2,2)"));
  m_pWeights->setMinimumWidth(
      m_pWeights->fontMetrics().horizontalAdvance(QStringLiteral("10,10,10,10,10,10")) + 12);
  // Disabled at first because the list starts on its uniform entry; showPrior() enables it once
  // hall weights are in use.
  m_pWeights->setEnabled(false);
  priorRow->addWidget(m_pWeights, 1);
  layout->addLayout(priorRow);

  // activated is emitted for the player's choice but not for setCurrentIndex(), so showPrior() can
  // set the list without calling the chooser again.
  connect(m_pPriorList, &QComboBox::activated, this,
          [this] { ErrorBoundary::guardHandler([this] { choose(); }); });
  connect(m_pWeights, &QLineEdit::editingFinished, this,
          [this] { ErrorBoundary::guardHandler([this] { weightsFinished(); }); });
}

void EstimatePanel::choose() {
  if (!m_chooser) return;
  if (m_pPriorList->currentIndex() == kUniform) {
    m_chooser(std::nullopt);
  } else {
    m_chooser(m_weights);
  }
}

void EstimatePanel::weightsFinished() {
  if (m_bWarning) return;  // the warning's own focus change
  const analysis::PriorReading reading = analysis::readPrior(m_pWeights->text().toStdString());
  if (!reading.prior) {
    m_bWarning = true;
    QMessageBox::warning(this, QStringLiteral("事前分布"),
                         QStringLiteral("ホール配分には設定1〜6の重みを6つ、0以上の数でコンマで"
                                        "区切って入れてください (例 1,1,1,1,2,2)。合計は0より"
                                        "大きくなければなりません。\n入力: %1")
                             .arg(m_pWeights->text()));
    m_bWarning = false;
    m_pWeights->setText(QString::fromStdString(analysis::priorText(m_weights)));
    return;
  }
  m_weights = *reading.prior;
  // Accepted text is rewritten in priorText()'s form. The chooser hears of it only while the hall
  // entry is picked; otherwise the weights are just kept.
  m_pWeights->setText(QString::fromStdString(analysis::priorText(m_weights)));
  if (m_pPriorList->currentIndex() == kHall) choose();
}

// With no hall weights m_weights stays as it is, so the disabled box still shows the last accepted
// ones.
void EstimatePanel::showPrior(const std::optional<analysis::Prior>& hallWeights) {
  if (hallWeights) m_weights = *hallWeights;
  m_pPriorList->setCurrentIndex(hallWeights ? kHall : kUniform);
  m_pWeights->setEnabled(hallWeights.has_value());
  m_pWeights->setText(QString::fromStdString(analysis::priorText(m_weights)));
}

void EstimatePanel::showPosterior(const std::array<double, kSettingCount>& posterior) {
  int best = 0;
  for (int i = 0; i < kSettingCount; ++i) {
    m_pBars->replace(i, posterior[static_cast<std::size_t>(i)]);
    if (posterior[static_cast<std::size_t>(i)] > posterior[static_cast<std::size_t>(best)]) {
      best = i;
    }
  }
  const double top = posterior[static_cast<std::size_t>(best)];
  // Chances within 1e-9 of the top count as equal, since rounding can make them differ slightly.
  // Six chances of 1/6 are a tie and read as "最大 16.7 %".
  bool tied = false;  // before the day tells anything every setting is as likely
  for (int i = 0; i < kSettingCount; ++i) {
    tied = tied || (i != best && top - posterior[static_cast<std::size_t>(i)] < 1e-9);
  }
  // Written as a negation so that a NaN in top returns here too.
  if (!(top > 0.0)) return;  // none shown: the state's words stay
  const QString percent = QString::number(100.0 * top, 'f', 1);
  // A lone 0.62 at index 5 names setting 6 with 62.0 %, and a lone 0.41 is given only as the
  // largest. Two settings at 0.5 each reach kNamedShare but are tied, so neither is named.
  if (!tied && top >= kNamedShare) {
    m_pText->setText(QStringLiteral("設定%1が最有力 (%2 %)").arg(best + 1).arg(percent));
  } else if (tied) {
    m_pText->setText(QStringLiteral("最有力の設定なし (最大 %1 %)").arg(percent));
  } else {
    m_pText->setText(
        QStringLiteral("最有力の設定なし (最大は設定%1の %2 %)").arg(best + 1).arg(percent));
  }
}

// Changes the words only; the bars keep the values last given to showPosterior().
void EstimatePanel::showEstimateState(analysis::EstimateState state, std::string_view error) {
  using analysis::EstimateState;
  switch (state) {
    case EstimateState::Off:
      m_pText->setText(QStringLiteral("推定なし"));
      return;
    case EstimateState::NoTable:
      m_pText->setText(QStringLiteral("推定なし (解析値なし)"));
      return;
    case EstimateState::Computing:
      m_pText->setText(QStringLiteral("計算中…"));
      return;
    case EstimateState::Failed:
      m_pText->setText(QStringLiteral("推定できません: ") + fromUtf8(error));
      return;
  }
}

}  // namespace pachislot
