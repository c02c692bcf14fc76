/*
 * Shows the advisor's words and figures above the inputs for the games left and the cost of a
 * move. Advice, its state and the kept flag arrive through separate setters, which store what they
 * are given and end in refresh, the one place that writes the words, figures and state labels.
 * Input runs the other way: an edited box or a clicked radio button leads to choicesEdited, which
 * passes the values through setChoices and calls m_onChoices when they differ from m_last, the
 * choices last read from the boxes.
 */
#include "ui/data/AdvicePanel.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/AdviceWords.h"
#include "ui/data/EstimatePanel.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

constexpr int kMostGames = AdviceChoices::kMostGames;

// "+1,234枚": whole medals with their sign and thousands marks.
QString medalsText(double medals) {
  // Rounding comes before the sign is chosen, so -0.4 becomes 0 and is shown without a sign.
  const long long whole = std::llround(medals);
  QString digits = QString::number(std::llabs(whole));
  // Inserts from the right, so the places still to come do not shift: 1234567 gets a comma at 4,
  // then at 1, giving 1,234,567. A number of three digits starts at 0 and gets none.
  for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  const QString sign = whole > 0 ? QStringLiteral("+") : whole < 0 ? QStringLiteral("−") : "";
  return sign + digits + QStringLiteral("枚");
}

QString yen(double value) {
  return fromUtf8(analysis::yenText(value));
}

QString percentText(double share, int decimals) {
  return QString::number(100.0 * share, 'f', decimals) + QStringLiteral(" %");
}

// Games to a reading: "—" for none within the games left.
QString gamesText(const std::optional<int>& games) {
  return games ? QString::number(*games) + QStringLiteral("G") : QStringLiteral("—");
}

QString neededText(const advice::GamesNeeded& needed) {
  return QStringLiteral("中央値 %1 (80%: %2〜%3)")
      .arg(gamesText(needed.median), gamesText(needed.p10), gamesText(needed.p90));
}

}  // namespace

AdvicePanel::AdvicePanel(QWidget* parent) : QGroupBox(QStringLiteral("判断"), parent) {
  setObjectName(QStringLiteral("AdvicePanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);

  m_pWords = new QLabel;
  m_pWords->setObjectName(QStringLiteral("AdviceText"));
  m_pWords->setWordWrap(true);
  // The ignored width keeps a long sentence from widening the window: it wraps to the width the
  // panel has. The minimum height below holds room for two lines.
  m_pWords->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_pWords->setMinimumHeight(2 * m_pWords->fontMetrics().lineSpacing() + 2);
  m_pWords->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(m_pWords);

  // The figures, two to the first row: the rates of going on.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(1);
  // The captions, the object names, m_figures and the array from figureTexts share one order; a
  // figure added or moved must change in all four, along with the 7 in the loop.
  static const char* const kCaptions[] = {
      "期待機械割",       "100%超の設定",     "残りの差枚",        "残りの収支",
      "設定が分かるまで", "高低が分かるまで", "続行 / 移動 / ヤメ"};
  static const char* const kNames[] = {"ExpectedPayout", "HighPayoutChance", "RestMedals",
                                       "RestYen",        "GamesToName",      "GamesToHalf",
                                       "ChoiceValues"};
  for (int i = 0; i < 7; ++i) {
    // Figures 0 and 1 share row 0, in columns 0-1 and 2-3. Figure 2 goes to row 1 and figure 6 to
    // row 5, their values stretching across columns 1 to 3.
    const int row = i < 2 ? 0 : i - 1;
    const int column = i == 1 ? 2 : 0;
    grid->addWidget(new QLabel(QString::fromUtf8(kCaptions[i])), row, column);
    auto* value = new QLabel;
    value->setObjectName(QString::fromUtf8(kNames[i]));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);  // a long range wraps rather than widening the window
    m_figures[static_cast<std::size_t>(i)] = value;
    grid->addWidget(value, row, column + 1, 1, i == 0 || i == 1 ? 1 : 3);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);
  layout->addStretch(1);

  // The games left: a count, or hours times games an hour; beside the count, the move's cost and
  // the state of the making.
  auto* ways = new QButtonGroup(this);
  auto* countRow = new QHBoxLayout;
  m_pByCount = new QRadioButton(QStringLiteral("残りゲーム数"));
  m_pByCount->setObjectName(QStringLiteral("GamesLeftChoice"));
  m_pByCount->setChecked(true);
  ways->addButton(m_pByCount);
  countRow->addWidget(m_pByCount);
  m_pGamesLeft = new QSpinBox;
  m_pGamesLeft->setObjectName(QStringLiteral("GamesLeft"));
  // The range is set before the value because a spin box starts with 0 to 99 and would cut a
  // larger value down to 99.
  m_pGamesLeft->setRange(1, kMostGames);
  m_pGamesLeft->setValue(m_last.gamesLeft);
  m_pGamesLeft->setSuffix(QStringLiteral(" G"));
  countRow->addWidget(m_pGamesLeft);
  countRow->addWidget(new QLabel(QStringLiteral("移動コスト")));
  m_pMoveGames = new QSpinBox;
  m_pMoveGames->setObjectName(QStringLiteral("MoveGames"));
  m_pMoveGames->setRange(0, kMostGames);
  m_pMoveGames->setValue(m_last.moveGames);
  m_pMoveGames->setSuffix(QStringLiteral(" G"));
  m_pMoveGames->setToolTip(QStringLiteral("台を移るのにかかるゲーム数"));
  countRow->addWidget(m_pMoveGames);
  m_pState = new QLabel;
  m_pState->setObjectName(QStringLiteral("AdviceState"));
  m_pState->setWordWrap(true);
  countRow->addWidget(m_pState, 1);
  layout->addLayout(countRow);

  auto* hoursRow = new QHBoxLayout;
  m_pByHours = new QRadioButton(QStringLiteral("残り時間"));
  m_pByHours->setObjectName(QStringLiteral("HoursChoice"));
  ways->addButton(m_pByHours);
  hoursRow->addWidget(m_pByHours);
  m_pHours = new QDoubleSpinBox;
  m_pHours->setObjectName(QStringLiteral("HoursLeft"));
  m_pHours->setRange(0.1, 99.0);
  m_pHours->setDecimals(1);
  m_pHours->setSingleStep(0.5);
  m_pHours->setValue(m_last.hours);
  m_pHours->setSuffix(QStringLiteral(" 時間"));
  hoursRow->addWidget(m_pHours);
  hoursRow->addWidget(new QLabel(QStringLiteral("×")));
  m_pGamesPerHour = new QSpinBox;
  m_pGamesPerHour->setObjectName(QStringLiteral("GamesPerHour"));
  m_pGamesPerHour->setRange(1, 9999);
  m_pGamesPerHour->setValue(m_last.gamesPerHour);
  m_pGamesPerHour->setSuffix(QStringLiteral(" G/時"));
  hoursRow->addWidget(m_pGamesPerHour);
  m_pHoursGames = new QLabel;
  m_pHoursGames->setObjectName(QStringLiteral("HoursGames"));
  hoursRow->addWidget(m_pHoursGames);
  hoursRow->addStretch(1);
  layout->addLayout(hoursRow);

  for (QSpinBox* box : {m_pGamesLeft, m_pGamesPerHour, m_pMoveGames}) {
    // While a number is being typed, value() stays at the last finished one, so choices() does not
    // pick up half an entry.
    box->setKeyboardTracking(false);
    connect(box, &QSpinBox::editingFinished, this,
            [this] { ErrorBoundary::guardHandler([this] { choicesEdited(); }); });
  }
  m_pHours->setKeyboardTracking(false);
  connect(m_pHours, &QDoubleSpinBox::editingFinished, this,
          [this] { ErrorBoundary::guardHandler([this] { choicesEdited(); }); });
  // buttonClicked comes from the user's click and not from setChecked, and setValue does not emit
  // editingFinished, so setChoices can write the inputs without setting off these handlers.
  connect(ways, &QButtonGroup::buttonClicked, this,
          [this] { ErrorBoundary::guardHandler([this] { choicesEdited(); }); });
  setChoices(m_last);
  refresh();
}

// Reads both ways of giving the games, the disabled one included, so switching between them loses
// neither.
AdviceChoices AdvicePanel::choices() const {
  AdviceChoices choices;
  choices.byHours = m_pByHours->isChecked();
  choices.gamesLeft = m_pGamesLeft->value();
  choices.hours = m_pHours->value();
  choices.gamesPerHour = m_pGamesPerHour->value();
  choices.moveGames = m_pMoveGames->value();
  return choices;
}

// Does not call m_onChoices, so a caller that sets the choices is not told of its own change.
void AdvicePanel::setChoices(const AdviceChoices& choices) {
  (choices.byHours ? m_pByHours : m_pByCount)->setChecked(true);
  m_pGamesLeft->setValue(choices.gamesLeft);
  m_pHours->setValue(choices.hours);
  m_pGamesPerHour->setValue(choices.gamesPerHour);
  m_pMoveGames->setValue(choices.moveGames);
  // Read back rather than copied, since the boxes cut values to their ranges and decimals: a
  // moveGames of -5 becomes 0. With the raw value kept here, the next loss of focus would look
  // like an edit.
  m_last = this->choices();
  m_pGamesLeft->setEnabled(!m_last.byHours);
  m_pHours->setEnabled(m_last.byHours);
  m_pGamesPerHour->setEnabled(m_last.byHours);
  m_pHoursGames->setText(QStringLiteral("= %1G").arg(
      AdviceChoices{true, 0, m_last.hours, m_last.gamesPerHour, 0}.games()));
}

void AdvicePanel::choicesEdited() {
  const AdviceChoices now = choices();
  // Compared before setChoices overwrites m_last. editingFinished also comes when a box merely
  // loses the focus, and that must not reach m_onChoices.
  const bool changed = now != m_last;
  setChoices(now);  // the boxes' enabling and the hours' games follow
  if (changed && m_onChoices) m_onChoices();
}

// Only the display changes: the stored texts and state stay and can be updated meanwhile, so
// setKept(false) shows the latest ones at once.
void AdvicePanel::setKept(bool kept) {
  m_bKept = kept;
  refresh();
}

void AdvicePanel::showAdvice(const advice::AdviceFigures& figures) {
  m_texts = figureTexts(figures);
  m_wordsText = fromUtf8(figures.words);
  refresh();
}

void AdvicePanel::showAdviceState(advice::AdviceState state, std::string_view error) {
  m_state = state;
  m_error = fromUtf8(error);
  refresh();
}

std::array<QString, 7> AdvicePanel::figureTexts(const advice::AdviceFigures& f) {
  return {percentText(f.now.expectedPayout, 2),
          percentText(f.now.highPayoutChance, 1),
          QStringLiteral("%1 (80%: %2〜%3)")
              .arg(medalsText(f.netMedals.mean), medalsText(f.netMedals.p10),
                   medalsText(f.netMedals.p90)),
          QStringLiteral("%1 (80%: %2〜%3)").arg(yen(f.yen.mean), yen(f.yen.p10), yen(f.yen.p90)),
          neededText(f.toName),
          neededText(f.toHalf),
          QStringLiteral("%1 / %2 / %3")
              .arg(yen(f.choice.play), yen(f.choice.move), yen(f.choice.quit))};
}

void AdvicePanel::refresh() {
  using advice::AdviceState;
  if (m_bKept) {
    m_pWords->setText(EstimatePanel::keptWords());
    for (QLabel* label : m_figures) label->clear();
    m_pState->clear();
    return;
  }
  // The last figures stay in view until showAdvice replaces them, also while new ones are computed
  // or after a failure.
  m_pWords->setText(m_wordsText);
  for (std::size_t i = 0; i < m_figures.size(); ++i) m_figures[i]->setText(m_texts[i]);
  switch (m_state) {
    case AdviceState::Off:
      // Off says that there is no advice only when no words are stored; words from an earlier
      // showAdvice stand without a note.
      m_pState->setText(m_wordsText.isEmpty() ? QStringLiteral("判断なし") : QString());
      break;
    case AdviceState::Computing:
      m_pState->setText(QStringLiteral("計算中…"));
      break;
    case AdviceState::Shown:
      m_pState->clear();
      break;
    case AdviceState::Failed:
      m_pState->setText(QStringLiteral("判断できません: ") + m_error);
      break;
  }
  m_pState->setToolTip(m_pState->text());
}

// m_onShown runs each time the panel is shown, not just the first, so its handler must bear
// repeated calls.
void AdvicePanel::showEvent(QShowEvent* event) {
  QGroupBox::showEvent(event);
  if (m_onShown) m_onShown();
}

}  // namespace pachislot
