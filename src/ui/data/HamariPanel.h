// The data window's hamari distribution "ハマリ分布": how many of the day's bonuses began after
// 0-99, 100-199, ... counted games since the bonus before, and 1000 or more, one row a bin: its
// games, a bar as long as its count is against the largest, and the count. It is a
// CounterDisplay: it shows the day's counts' hamari bins. It draws the rows itself, each at the
// height of a line of text, so that no name or count is ever cut short; its least size holds
// them all.
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>

#include "record/CounterDisplay.h"

namespace pachislot {

class HamariPanel final : public QGroupBox, public CounterDisplay {
 public:
  explicit HamariPanel(QWidget* parent = nullptr);

  // CounterDisplay.
  void showCounts(const DayCounts& counts) override;

  // What the rows show: the bins' counts, and the name of bin i ("0〜99 G", ..., "1000 G〜").
  const HamariBins& shownBins() const noexcept { return m_shown; }
  static QString binName(std::size_t bin);
  // Where row i's bar is drawn, for tests.
  QRect barRect(std::size_t bin) const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int rowHeight() const;
  int nameWidth() const;
  int countWidth() const;
  QRect rowsRect() const;

  HamariBins m_shown{};
};

}  // namespace pachislot
