/*
 * Asks how the next day's hidden setting is to be drawn and hands the answers back through its
 * getters; it starts nothing itself. The constructor fills the controls from the values given,
 * then connects them to update(), which redraws the chances and switches the weight boxes and the
 * start button. The boxes keep the hall's weights even while the even draw is chosen, so
 * hallWeights() and weights() can differ. The caller reads the getters once the dialog is
 * accepted.
 */
#include "ui/kept/HiddenDayDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace pachislot {

// The labels, boxes and buttons are made without a parent; adding them to the layout built on this
// dialog gives them one, and with it their deletion.
HiddenDayDialog::HiddenDayDialog(const analysis::Prior& hallWeights, bool fromHall,
                                 bool hidesEstimate, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("HiddenDay"));
  setWindowTitle(QStringLiteral("設定を伏せて打つ"));

  auto* intro = new QLabel(QStringLiteral(
      "新しい日を始めます。お金・メダル・記録は初めからで、設定は下の配分から無作為に決まり、"
      "答え合わせまで伏せられます。パネルの設定・子役カウンタ・状態・ボーナスも伏せます。\n"
      "今打っている日はここで終わり、履歴に残ります。"));
  intro->setObjectName(QStringLiteral("Intro"));
  intro->setWordWrap(true);

  m_pWarning = new QLabel(QStringLiteral(
      "今の日は設定を伏せたまま、答え合わせをしていません。このまま終えると練習の記録には"
      "残りません。"));
  m_pWarning->setObjectName(QStringLiteral("Warning"));
  m_pWarning->setWordWrap(true);
  m_pWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
  m_pWarning->hide();

  m_pEven = new QRadioButton(QStringLiteral("均等 (どの設定も 1/6)"));
  m_pEven->setObjectName(QStringLiteral("Even"));
  m_pHall = new QRadioButton(QStringLiteral("ホールの配分 (重み)"));
  m_pHall->setObjectName(QStringLiteral("Hall"));
  // The group makes the two choices exclusive whatever their parents; it does not own the buttons.
  auto* choice = new QButtonGroup(this);
  choice->addButton(m_pEven);
  choice->addButton(m_pHall);

  auto* grid = new QGridLayout;
  for (int s = 1; s <= kSettingCount; ++s) {
    auto* caption = new QLabel(QStringLiteral("設定%1").arg(s));
    auto* box = new QSpinBox;
    box->setObjectName(QStringLiteral("Weight%1").arg(s));
    box->setRange(0, kMostWeight);
    const double weight = hallWeights[static_cast<std::size_t>(s - 1)];
    // Clamped before rounding, so lround never sees a value outside the box's range: 2.5 becomes
    // 3, -4 becomes 0, 1500 becomes 1000. NaN and the infinities become 0.
    box->setValue(std::isfinite(weight)
                      ? static_cast<int>(std::lround(std::clamp(weight, 0.0, double{kMostWeight})))
                      : 0);
    auto* chance = new QLabel;
    chance->setObjectName(QStringLiteral("Chance%1").arg(s));
    chance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(box);
    grid->addWidget(caption, 0, s - 1, Qt::AlignHCenter);
    grid->addWidget(box, 1, s - 1);
    grid->addWidget(chance, 2, s - 1);
    m_apWeights.at(static_cast<std::size_t>(s - 1)) = box;
    m_apChances.at(static_cast<std::size_t>(s - 1)) = chance;
    // Connected after setValue on purpose: update() reads every box, the sum warning and the start
    // button, and those still to be made are null at this point.
    connect(box, &QSpinBox::valueChanged, this, [this] { update(); });
  }
  m_pSumWarning = new QLabel(QStringLiteral("重みがすべて 0 では設定を決められません。"));
  m_pSumWarning->setObjectName(QStringLiteral("SumWarning"));
  m_pSumWarning->setStyleSheet(QStringLiteral("color: #b00000;"));

  m_pHideEstimate = new QCheckBox(
      QStringLiteral("設定推測と事後確率の図も答え合わせまで伏せる (回数とグラフは出ます)"));
  m_pHideEstimate->setObjectName(QStringLiteral("HideEstimate"));
  m_pHideEstimate->setChecked(hidesEstimate);

  auto* buttons = new QDialogButtonBox;
  m_pStart = buttons->addButton(QStringLiteral("打ち始める"), QDialogButtonBox::AcceptRole);
  m_pStart->setObjectName(QStringLiteral("Start"));
  m_pCancel = buttons->addButton(QStringLiteral("やめる"), QDialogButtonBox::RejectRole);
  m_pCancel->setObjectName(QStringLiteral("Cancel"));
  m_pStart->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(m_pWarning);
  layout->addWidget(m_pEven);
  layout->addWidget(m_pHall);
  layout->addLayout(grid);
  layout->addWidget(m_pSumWarning);
  layout->addWidget(m_pHideEstimate);
  layout->addWidget(buttons);

  (fromHall ? m_pHall : m_pEven)->setChecked(true);
  // One button's signal is enough, as in an exclusive pair each switch toggles both. The first
  // check was made before this connection, so update() is called once by hand below.
  connect(m_pEven, &QRadioButton::toggled, this, [this] { update(); });
  update();
}

void HiddenDayDialog::setUnansweredDay(bool unanswered) {
  m_pWarning->setVisible(unanswered);
}

// Settings count from 1, the array from 0. A setting outside the range, 0 included (it wraps to a
// huge index), makes at() throw std::out_of_range.
QSpinBox* HiddenDayDialog::weightBox(int setting) const {
  return m_apWeights.at(static_cast<std::size_t>(setting - 1));
}

QLabel* HiddenDayDialog::chanceLabel(int setting) const {
  return m_apChances.at(static_cast<std::size_t>(setting - 1));
}

bool HiddenDayDialog::fromHall() const {
  return m_pHall->isChecked();
}

analysis::Prior HiddenDayDialog::hallWeights() const {
  analysis::Prior weights{};
  for (std::size_t s = 0; s < weights.size(); ++s) weights[s] = m_apWeights.at(s)->value();
  return weights;
}

bool HiddenDayDialog::hidesEstimate() const {
  return m_pHideEstimate->isChecked();
}

analysis::Prior HiddenDayDialog::weights() const {
  return fromHall() ? hallWeights() : analysis::kUniformPrior;
}

// The chances beside the boxes follow what the day would be drawn from.
void HiddenDayDialog::update() {
  // This update() hides QWidget::update(), so a plain call within the class comes here and not to
  // a repaint.
  const analysis::Prior drawn = weights();
  double sum = 0.0;
  for (const double weight : drawn) sum += weight;
  for (std::size_t s = 0; s < m_apChances.size(); ++s) {
    // Disabled boxes keep their numbers, so going back to the hall's weights brings them up again
    // unchanged.
    m_apWeights.at(s)->setEnabled(fromHall());
    // Weights need not add up to anything: 1, 1, 2, 0, 0, 0 has the sum 4 and shows 25.0%, 25.0%,
    // 50.0% and 0.0% three times. A sum of 0 must not be divided by.
    m_apChances.at(s)->setText(sum > 0.0
                                   ? QStringLiteral("%1%").arg(100.0 * drawn[s] / sum, 0, 'f', 1)
                                   : QStringLiteral("---"));
  }
  m_pSumWarning->setVisible(sum <= 0.0);
  // A disabled default button also keeps Enter from accepting the dialog.
  m_pStart->setEnabled(sum > 0.0);
}

}  // namespace pachislot
