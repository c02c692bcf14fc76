// The answer of a hidden day, "答え合わせ": whether the guess held, the true setting beside the
// player's guess and the estimate (its chance of each setting, the true one marked, and its most
// likely setting), and what the day came to; the quit decision against the truth (the player's
// yen, the advisor's on the same day up to the player's games, the unplayed games' expected yen
// at the true setting) and the guess's log score beside the estimate's own answer's; and when the
// day kept its estimate back, a word that this is it and that the data window shows it again. It
// opens when the player has guessed and stays until it is closed; play goes on meanwhile. However
// its words wrap, the window is tall enough for all of them.
//
// Threads: the window thread.
#pragma once

#include <QDialog>

#include "record/Practice.h"

class QLabel;
class QTableWidget;

namespace pachislot {

class AnswerWindow final : public QDialog {
 public:
  explicit AnswerWindow(QWidget* parent = nullptr);

  // Shows a day's result; `figures` is what the day came to, in words; `estimateWasHidden` that
  // the day kept its estimate back until now.
  void showResult(const PracticeDay& day, const QString& figures, bool estimateWasHidden = false);

  // What it shows, for tests.
  QLabel* verdict() const { return m_pVerdict; }
  QLabel* trueSetting() const { return m_pTrue; }
  QLabel* guess() const { return m_pGuess; }
  QLabel* estimate() const { return m_pEstimate; }
  QLabel* figures() const { return m_pFigures; }
  QLabel* hiddenNote() const { return m_pHiddenNote; }
  QLabel* quitDecision() const { return m_pQuit; }
  QLabel* guessScore() const { return m_pScore; }
  // The lines a day's scores show.
  static QString quitText(const PracticeDay& day);
  static QString scoreText(const PracticeDay& day);
  QTableWidget* posterior() const { return m_pPosterior; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The least height for the width the window has: its words wrap into more lines as it narrows,
  // and no line may go under the table below it.
  void fitHeight();

  QLabel* m_pVerdict = nullptr;
  QLabel* m_pTrue = nullptr;
  QLabel* m_pGuess = nullptr;
  QLabel* m_pEstimate = nullptr;
  QLabel* m_pFigures = nullptr;
  QLabel* m_pHiddenNote = nullptr;
  QLabel* m_pQuit = nullptr;
  QLabel* m_pScore = nullptr;
  QTableWidget* m_pPosterior = nullptr;
};

}  // namespace pachislot
