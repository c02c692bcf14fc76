// The data window's panel "判断": keep playing, move or quit, from the day's reading (the
// advice's figures, advice::AdviceFigures) and one line of advice in the panel's plain words. It
// is advice::DayAdvice's AdviceDisplay; the window feeds DayAdvice and gives it the player's
// choices made here.
//
// The choices under the figures: the games left in the day, typed as a count (残りゲーム数,
// 1..32767) or as hours left times games an hour (残り時間, 700 games an hour unless typed), and
// what a move to a fresh machine of the prior costs in games (移動コスト). A finished edit (Enter,
// Tab, a click elsewhere) or a pick of the other way tells the listener; the boxes refuse what is
// out of their range as they are typed.
//
// On a hidden day whose player chose to keep the estimate back (setKept), the words say only that
// they are kept until the answer and the figures are blank; the window makes no advice meanwhile.
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>
#include <array>
#include <functional>
#include <string_view>

#include "advice/AdviceDisplay.h"
#include "ui/widgets/AdviceChoices.h"

class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace pachislot {

class AdvicePanel final : public QGroupBox, public advice::AdviceDisplay {
 public:
  explicit AdvicePanel(QWidget* parent = nullptr);

  // Told whenever the player changes a choice.
  void setChoicesListener(std::function<void()> listener) { m_onChoices = std::move(listener); }
  // Told when the panel comes into view, so that it may be made at once.
  void setShownListener(std::function<void()> listener) { m_onShown = std::move(listener); }
  AdviceChoices choices() const;
  // Puts kept choices in the boxes (values out of range are brought within it); tells no one.
  void setChoices(const AdviceChoices& choices);

  // Keeps the figures and the words back, or shows them again.
  void setKept(bool kept);
  bool kept() const noexcept { return m_bKept; }

  // AdviceDisplay.
  void showAdvice(const advice::AdviceFigures& figures) override;
  void showAdviceState(advice::AdviceState state, std::string_view error) override;

  // The texts a set of figures shows, in the order of figureLabels(): the expected payout rate,
  // the chance of a setting over 100 %, the rest's net medals and yen, the games to name a
  // setting and to tell the half, the three choices' values.
  static std::array<QString, 7> figureTexts(const advice::AdviceFigures& figures);

  // What it shows, for tests.
  QLabel* words() const { return m_pWords; }
  QLabel* stateLabel() const { return m_pState; }
  const std::array<QLabel*, 7>& figureLabels() const { return m_figures; }
  QRadioButton* countChoice() const { return m_pByCount; }
  QRadioButton* hoursChoice() const { return m_pByHours; }
  QSpinBox* gamesLeftBox() const { return m_pGamesLeft; }
  QDoubleSpinBox* hoursBox() const { return m_pHours; }
  QSpinBox* gamesPerHourBox() const { return m_pGamesPerHour; }
  QSpinBox* moveGamesBox() const { return m_pMoveGames; }
  advice::AdviceState state() const noexcept { return m_state; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  void choicesEdited();

  QLabel* m_pWords = nullptr;
  QLabel* m_pState = nullptr;
  std::array<QLabel*, 7> m_figures{};
  QRadioButton* m_pByCount = nullptr;
  QRadioButton* m_pByHours = nullptr;
  QSpinBox* m_pGamesLeft = nullptr;
  QDoubleSpinBox* m_pHours = nullptr;
  QSpinBox* m_pGamesPerHour = nullptr;
  QLabel* m_pHoursGames = nullptr;  // what the hours come to
  QSpinBox* m_pMoveGames = nullptr;
  std::function<void()> m_onChoices;
  std::function<void()> m_onShown;
  AdviceChoices m_last;  // as last told, so that an edit that changes nothing tells no one
  // What was last given, shown unless kept back.
  std::array<QString, 7> m_texts;
  QString m_wordsText;
  advice::AdviceState m_state = advice::AdviceState::Off;
  QString m_error;
  bool m_bKept = false;
};

}  // namespace pachislot
