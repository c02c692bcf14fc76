// The practice window "練習の記録": every hidden day the player guessed, newest first, one table
// row a day (its start, games, Bigs, Regs, net medals, the true setting, the guess and whether it
// held, the estimate's most likely setting with its chance, its chance of the true setting and
// whether it answered the player's question right, and what the setting was drawn from), and under
// the table the player's hit rate and the estimate's over all the days (practiceTotals).
//
// The window reads the store when it is shown and when told (reload), and adds the results that
// still wait to be written (setPending); it never writes. A store that is missing leaves only
// those, with the reason above the table. Closing the window, or Escape, only hides it.
//
// Ownership: the store belongs to whoever opened it (the day's keeper) and must outlive this
// window, or be taken away first (setStore(nullptr)). Threads: the window thread.
#pragma once

#include <QWidget>
#include <vector>

#include "record/Practice.h"

class QLabel;
class QTableWidget;

namespace pachislot {

class PracticeReader;

class PracticeWindow final : public QWidget {
 public:
  enum Column {
    kStart,
    kGames,
    kBigs,
    kRegs,
    kNet,
    kSetting,
    kGuess,
    kHit,
    kMostLikely,
    kTrueChance,
    kEstimateHit,
    kDrawnFrom,
    kColumns
  };
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 420;

  explicit PracticeWindow(PracticeReader* store, QWidget* parent = nullptr);

  void setStore(PracticeReader* store);
  // Results not in the store yet, shown after a reload with those that are.
  void setPending(std::vector<PracticeDay> pending);
  void reload();

  // What the window shows, for tests.
  const std::vector<PracticeDay>& days() const noexcept { return m_days; }
  QTableWidget* table() const { return m_pTable; }
  QLabel* totals() const { return m_pTotals; }
  QLabel* scores() const { return m_pScores; }
  QLabel* problem() const { return m_pProblem; }

  // The words of a table cell and of the totals line.
  static QString cellText(const PracticeDay& day, int column);
  static QString totalsText(const PracticeTotals& totals);
  // The player's running averages beside the advisor's: the yen of the days whose quit decision
  // was scored, and the guesses' log scores beside the estimate's own answers'.
  static QString scoresText(const PracticeTotals& totals);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes it, as it closes the program's dialogs.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill();

  PracticeReader* m_pStore = nullptr;
  std::vector<PracticeDay> m_pending;
  std::vector<PracticeDay> m_days;
  QLabel* m_pProblem = nullptr;
  QTableWidget* m_pTable = nullptr;
  QLabel* m_pTotals = nullptr;
  QLabel* m_pScores = nullptr;
};

}  // namespace pachislot
