#include "ui/data/EstimatePanel.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QResizeEvent>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "analysis/LeadWords.h"
#include "analysis/PriorText.h"
#include "ui/data/SettingColours.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/PlayHold.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

const QString kCountsPrefix = QStringLiteral("回数だけから: ");
enum PriorEntry { kUniform, kHall };

}  // namespace

EstimatePanel::EstimatePanel(QWidget* parent) : QGroupBox(QStringLiteral("設定推測"), parent) {
  setObjectName(QStringLiteral("EstimatePanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);

  // The words change with every drawing: a label whose size followed its text's every change
  // would lay the whole window out again each time, so the labels keep the room of the lines
  // their wrapped words take, two at least, and change it only when that count changes (the
  // whole text is in the tooltip too).
  m_words = QStringLiteral("履歴の推定なし");
  m_pText = new QLabel(m_words);
  m_pText->setObjectName(QStringLiteral("EstimateText"));
  m_pText->setWordWrap(true);
  m_pText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  m_pText->setFixedHeight(2 * m_pText->fontMetrics().lineSpacing() + 2);
  layout->addWidget(m_pText);

  // Stacked sets, each with a value at its own setting only: one bar a setting, in its colour.
  auto* series = new QStackedBarSeries;
  for (int s = 1; s <= kSettingCount; ++s) {
    auto* set = new QBarSet(QStringLiteral("設定%1").arg(s));
    set->setColor(settingColour(s));
    set->setBorderColor(settingColour(s).darker(130));
    for (int i = 1; i <= kSettingCount; ++i) set->append(0.0);
    series->append(set);
    m_bars[static_cast<std::size_t>(s - 1)] = set;
  }
  series->setBarWidth(0.6);
  auto* chart = new QChart;
  chart->addSeries(series);
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  auto* settings = new QBarCategoryAxis;
  // The settings by number; no axis title takes the bars' room.
  for (int i = 1; i <= kSettingCount; ++i) settings->append(QString::number(i));
  auto* share = new QValueAxis;
  share->setRange(0.0, 1.0);
  share->setTickCount(3);
  share->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(settings, Qt::AlignBottom);
  chart->addAxis(share, Qt::AlignLeft);
  series->attachAxis(settings);
  series->attachAxis(share);
  auto* view = new QChartView(chart);
  view->setObjectName(QStringLiteral("EstimateGraph"));
  view->setMinimumHeight(110);
  layout->addWidget(view, 1);

  m_countsText = kCountsPrefix + QStringLiteral("推定なし");
  m_pCounts = new QLabel(m_countsText);
  m_pCounts->setObjectName(QStringLiteral("CountsEstimateText"));
  QFont thin = m_pCounts->font();
  thin.setPointSizeF(thin.pointSizeF() * 0.85);
  m_pCounts->setFont(thin);
  m_pCounts->setWordWrap(true);
  m_pCounts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  m_pCounts->setFixedHeight(2 * m_pCounts->fontMetrics().lineSpacing() + 2);
  layout->addWidget(m_pCounts);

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
  m_pWeights->setEnabled(false);
  priorRow->addWidget(m_pWeights, 1);
  layout->addLayout(priorRow);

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
    QMessageBox box(QMessageBox::Warning, QStringLiteral("事前分布"),
                    QStringLiteral("ホール配分には設定1〜6の重みを6つ、0以上の数でコンマで"
                                   "区切って入れてください (例 1,1,1,1,2,2)。合計は0より"
                                   "大きくなければなりません。\n入力: %1")
                        .arg(m_pWeights->text()),
                    QMessageBox::Ok, this);
    PlayHold::exec(box);  // no game behind it, as behind the entry warning
    m_bWarning = false;
    m_pWeights->setText(QString::fromStdString(analysis::priorText(m_weights)));
    return;
  }
  m_weights = *reading.prior;
  m_pWeights->setText(QString::fromStdString(analysis::priorText(m_weights)));
  if (m_pPriorList->currentIndex() == kHall) choose();
}

void EstimatePanel::showPrior(const std::optional<analysis::Prior>& hallWeights) {
  if (hallWeights) m_weights = *hallWeights;
  m_pPriorList->setCurrentIndex(hallWeights ? kHall : kUniform);
  m_pWeights->setEnabled(hallWeights.has_value());
  m_pWeights->setText(QString::fromStdString(analysis::priorText(m_weights)));
}

QBarSet* EstimatePanel::bar(int setting) const {
  return m_bars.at(static_cast<std::size_t>(setting - 1));
}

void EstimatePanel::showSequence(const std::array<double, kSettingCount>& posterior,
                                 std::string_view words) {
  m_sequence = posterior;
  m_words = fromUtf8(words);
  refresh();
}

void EstimatePanel::fitLines(QLabel* label) {
  // Only as it is shown: the window measures its arrangements hidden, with the labels at two lines
  // and squeezed to any width.
  if (!label->isVisible() || label->width() <= 0) return;
  constexpr int kLeastLines = 2;
  constexpr int kMostLines = 4;  // the bars keep their room; the tooltip has the whole text
  const int spacing = label->fontMetrics().lineSpacing();
  // The words' own height at the label's width (its heightForWidth never goes below the height it
  // was given, so it could not tell fewer lines).
  const int words = label->fontMetrics()
                        .boundingRect(QRect(0, 0, label->contentsRect().width(), 1 << 20),
                                      Qt::TextWordWrap | Qt::AlignLeft, label->text())
                        .height() +
                    label->contentsMargins().top() + label->contentsMargins().bottom();
  const int needed = std::clamp(words, kLeastLines * spacing + 2, kMostLines * spacing + 2);
  if (needed != label->height()) label->setFixedHeight(needed);
  // Words that fit sit in the middle of their room, as ever; more than fit begin at its top.
  label->setAlignment(Qt::AlignLeft | (words > needed ? Qt::AlignTop : Qt::AlignVCenter));
}

void EstimatePanel::showEvent(QShowEvent* event) {
  QGroupBox::showEvent(event);
  fitLines(m_pText);
  fitLines(m_pCounts);
}

void EstimatePanel::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  // The labels have their new width already: their words may wrap into another count of lines.
  fitLines(m_pText);
  fitLines(m_pCounts);
}

void EstimatePanel::showPosterior(const std::array<double, kSettingCount>& posterior) {
  m_counts = posterior;
  // All zeros: no estimate to show, and the state that follows says why.
  bool any = false;
  for (const double p : posterior) any = any || p > 0.0;
  if (any) setCounts(kCountsPrefix + fromUtf8(analysis::leadWords(posterior)), true);
}

void EstimatePanel::showEstimateState(analysis::EstimateState state, std::string_view error) {
  using analysis::EstimateState;
  switch (state) {
    case EstimateState::Off:
      setCounts(kCountsPrefix + QStringLiteral("推定なし"), false);
      return;
    case EstimateState::NoTable:
      setCounts(kCountsPrefix + QStringLiteral("推定なし (解析値なし)"), false);
      return;
    case EstimateState::Computing:
      setCounts(kCountsPrefix + QStringLiteral("計算中…"), false);
      return;
    case EstimateState::Failed:
      setCounts(kCountsPrefix + QStringLiteral("推定できません: ") + fromUtf8(error), false);
      return;
  }
}

// The row's tooltip is the whole of an estimate's words; a state's words leave the last one.
void EstimatePanel::setCounts(const QString& text, bool withTip) {
  m_countsText = text;
  if (withTip) m_countsTip = text;
  refresh();
}

QString EstimatePanel::keptWords() {
  return QStringLiteral("答え合わせまで伏せています");
}

void EstimatePanel::setConcealment(const Concealment& concealment) {
  m_bBarsKept = concealment.keeps(Kept::EstimateBars);
  m_bWordsKept = concealment.keeps(Kept::EstimateWords);
  m_bCountsKept = concealment.keeps(Kept::EstimateCounts);
  refresh();
}

void EstimatePanel::refresh() {
  for (int s = 0; s < kSettingCount; ++s) {
    QBarSet* bar = m_bars[static_cast<std::size_t>(s)];
    const double value = m_bBarsKept ? 0.0 : m_sequence[static_cast<std::size_t>(s)];
    if (bar->at(s) != value) bar->replace(s, value);
  }
  const QString words = m_bWordsKept ? keptWords() : m_words;
  m_pText->setText(words);
  m_pText->setToolTip(words);
  m_pCounts->setText(m_bCountsKept ? kCountsPrefix + keptWords() : m_countsText);
  m_pCounts->setToolTip(m_bCountsKept ? kCountsPrefix + keptWords() : m_countsTip);
  fitLines(m_pText);
  fitLines(m_pCounts);
}

}  // namespace pachislot
