// The data window's data counter "データカウンタ": one row per DayCounter, its caption on the
// left and its figure on the right ("---" where there is none yet). It is the day's
// CounterDisplay.
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>
#include <array>

#include "record/CounterDisplay.h"

class QLabel;

namespace pachislot {

class CounterPanel final : public QGroupBox, public CounterDisplay {
 public:
  explicit CounterPanel(QWidget* parent = nullptr);

  // CounterDisplay.
  void showCounts(const DayCounts& counts) override;

  // The label that shows a counter's figure.
  QLabel* value(DayCounter counter) const;

 private:
  void setFigure(DayCounter counter, const QString& text);

  std::array<QLabel*, kDayCounters.size()> m_apValues{};  // indexed by DayCounter
};

}  // namespace pachislot
