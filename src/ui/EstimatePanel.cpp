#include "ui/EstimatePanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QVBoxLayout>
#include <QValueAxis>

#include "ui/Utf8Text.h"

namespace pachislot {

EstimatePanel::EstimatePanel(QWidget* parent) : QGroupBox(QStringLiteral("設定推測"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);

  m_pText = new QLabel;
  m_pText->setObjectName(QStringLiteral("EstimateText"));
  layout->addWidget(m_pText);

  m_pBars = new QBarSet(QStringLiteral("事後確率"));
  m_pBars->setColor(QColor(60, 130, 60));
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
  share->setTickCount(3);
  share->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(settings, Qt::AlignBottom);
  chart->addAxis(share, Qt::AlignLeft);
  series->attachAxis(settings);
  series->attachAxis(share);
  auto* view = new QChartView(chart);
  view->setObjectName(QStringLiteral("EstimateGraph"));
  view->setMinimumHeight(120);
  layout->addWidget(view, 1);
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
  bool tied = false;  // before the day tells anything every setting is as likely
  for (int i = 0; i < kSettingCount; ++i) {
    tied = tied || (i != best && top - posterior[static_cast<std::size_t>(i)] < 1e-9);
  }
  if (tied) {
    m_pText->setText(QStringLiteral("最有力の設定なし (最大 %1 %)").arg(100.0 * top, 0, 'f', 1));
  } else if (top > 0.0) {
    m_pText->setText(
        QStringLiteral("設定%1が最有力 (%2 %)").arg(best + 1).arg(100.0 * top, 0, 'f', 1));
  }
}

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
