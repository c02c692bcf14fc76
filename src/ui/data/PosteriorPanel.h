// The data window's picture of the day being read: each setting's posterior from the uniform
// prior against counted games, one line a setting in the colours of the estimate's bars, on the
// games axis of the slump graph above it. Kept back (a hidden day whose player keeps the estimate
// back), it draws no line and its caption says so; the games axis still follows the graph's.
//
// Memory: the lines hold at most about kDrawnPoints points and the latest game, six times.
// Threads: the window thread only.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "analysis/DaySequence.h"

class QLabel;
class QLineSeries;
class QValueAxis;

namespace pachislot {

class PosteriorPanel final : public QWidget {
 public:
  // A line is drawn with about this many of the sequence's points (all of them when there are
  // few enough): the lines change slowly, and each drawing of many points takes time from the
  // 1 ms auto-play timer.
  static constexpr std::size_t kDrawnPoints = 256;

  explicit PosteriorPanel(QWidget* parent = nullptr);

  // Draws the sequence's posteriors on a games axis from 0 to `gamesMax` with ticks `gamesStep`
  // apart (the slump graph's); lines already drawn for as many draws are left as they are. The
  // sequence's games start at the day's game `firstGame` (a log kept only from mid-day), and are
  // drawn where the slump graph has them.
  void draw(const analysis::DaySequence& sequence, double gamesMax, double gamesStep,
            const analysis::Prior& prior = analysis::kUniformPrior, std::int64_t firstGame = 0);
  // Empties the lines: there is no sequence to draw.
  void clear();
  // Keeps the picture back, or lets the next drawing draw it again.
  void setKept(bool kept);
  bool kept() const noexcept { return m_bKept; }
  static QString keptCaption();

  QLineSeries* line(int setting) const;  // 1..6
  QLabel* caption() const { return m_pCaption; }
  // The caption: what is drawn, from which prior (the weights are in the estimate's panel).
  static QString captionText(const analysis::Prior& prior);
  QValueAxis* gamesAxis() const { return m_pAxisX; }
  QValueAxis* shareAxis() const { return m_pAxisY; }

 private:
  std::array<QLineSeries*, kSettingCount> m_lines{};
  QLabel* m_pCaption = nullptr;
  QValueAxis* m_pAxisX = nullptr;
  QValueAxis* m_pAxisY = nullptr;
  std::int64_t m_drawnDraws = -1;  // the sequence's draws when the lines were last drawn
  std::int64_t m_drawnFirstGame = 0;
  analysis::Prior m_drawnPrior{};                            // and the prior they were drawn from
  analysis::Prior m_captionPrior = analysis::kUniformPrior;  // the prior the caption names
  bool m_bKept = false;
};

}  // namespace pachislot
