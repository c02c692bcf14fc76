/*
 * Offers eight exclusive radio buttons and turns the checked one into a SettingGuess. guess() is
 * the one place that reads them: the answer button is enabled from it, and the caller can read the
 * pick from it after the dialog is accepted.
 */
#include "ui/kept/GuessDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/widgets/Utf8Text.h"

namespace pachislot {

GuessDialog::GuessDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Guess"));
  setWindowTitle(QStringLiteral("答え合わせ"));

  auto* intro = new QLabel(QStringLiteral(
      "この日の設定を予想してください。答えると本当の設定が出て、伏せて打った日はそこまでの"
      "数字で練習の記録に残ります。パネルの設定・子役カウンタ・状態・ボーナスはまた見える"
      "ようになり、そのまま打ち続けることもできます。"));
  intro->setObjectName(QStringLiteral("Intro"));
  intro->setWordWrap(true);

  // One exclusive group spans both rows, so a pick among the halves clears a single setting, and
  // its one signal covers all the buttons.
  auto* group = new QButtonGroup(this);
  auto* settings = new QHBoxLayout;
  for (int s = 1; s <= kKeptSettings; ++s) {
    auto* button = new QRadioButton(QStringLiteral("設定%1").arg(s));
    button->setObjectName(QStringLiteral("Setting%1").arg(s));
    group->addButton(button);
    settings->addWidget(button);
    // Setting s is held at index s - 1, as settingButton() reads it: 設定6 is at index 5.
    m_apSettings.at(static_cast<std::size_t>(s - 1)) = button;
  }
  m_pLow = new QRadioButton(fromUtf8(SettingGuess::low().text()));
  m_pLow->setObjectName(QStringLiteral("Low"));
  m_pHigh = new QRadioButton(fromUtf8(SettingGuess::high().text()));
  m_pHigh->setObjectName(QStringLiteral("High"));
  group->addButton(m_pLow);
  group->addButton(m_pHigh);
  auto* halves = new QHBoxLayout;
  halves->addWidget(m_pLow);
  halves->addWidget(m_pHigh);
  halves->addStretch(1);

  auto* buttons = new QDialogButtonBox;
  m_pAnswer = buttons->addButton(QStringLiteral("答え合わせ"), QDialogButtonBox::AcceptRole);
  m_pAnswer->setObjectName(QStringLiteral("Answer"));
  m_pCancel = buttons->addButton(QStringLiteral("やめる"), QDialogButtonBox::RejectRole);
  m_pCancel->setObjectName(QStringLiteral("Cancel"));
  m_pAnswer->setEnabled(false);
  m_pAnswer->setDefault(true);  // Enter answers once a guess is picked
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A change of pick toggles two buttons and so runs this twice; asking guess() afresh each time
  // leaves the right state whichever comes last.
  connect(group, &QButtonGroup::buttonToggled, this,
          [this] { m_pAnswer->setEnabled(guess().has_value()); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(settings);
  layout->addLayout(halves);
  layout->addWidget(buttons);
}

// At most one button is checked, so the order of the tests does not change the answer.
std::optional<SettingGuess> GuessDialog::guess() const {
  for (int s = 1; s <= kKeptSettings; ++s) {
    if (settingButton(s)->isChecked()) return SettingGuess::of(s);
  }
  if (m_pLow->isChecked()) return SettingGuess::low();
  if (m_pHigh->isChecked()) return SettingGuess::high();
  return std::nullopt;
}

// `setting` counts from 1; 0 or a number past kKeptSettings makes at() throw std::out_of_range.
QRadioButton* GuessDialog::settingButton(int setting) const {
  return m_apSettings.at(static_cast<std::size_t>(setting - 1));
}

}  // namespace pachislot
