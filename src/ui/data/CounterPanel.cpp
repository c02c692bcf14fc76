/*
 * Lays out a caption and a figure label for each entry of kRows and keeps the figure labels in an
 * array indexed by counter. Each showCounts rewrites all the figures from the counts it is given
 * and keeps none of them, so calls need no order and a day that starts over needs no clearing.
 */
#include "ui/data/CounterPanel.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/widgets/FigureText.h"

namespace pachislot {

namespace {

// Each counter's caption, and the object name its figure's label carries.
struct CounterRow {
  DayCounter counter;
  const char* name;
  const char* caption;
};

// The order here is the order on screen. The size comes from kDayCounters: an entry too many does
// not compile, but one too few leaves a zeroed row, whose label would replace that of the counter
// with value 0.
constexpr std::array<CounterRow, kDayCounters.size()> kRows{{
    {DayCounter::Games, "games", "総ゲーム数"},
    {DayCounter::Current, "current", "現在"},
    {DayCounter::Big, "big", "BIG"},
    {DayCounter::Reg, "reg", "REG"},
    {DayCounter::Combined, "combined", "合算"},
    {DayCounter::Net, "net", "差枚"},
    {DayCounter::Highest, "highest", "最高差枚"},
    {DayCounter::Lowest, "lowest", "最低差枚"},
    {DayCounter::Payout, "payout", "機械割"},
    {DayCounter::Longest, "longest", "最大ハマリ"},
    {DayCounter::Bells, "bells", "BIG中ベル"},
}};

// The enumerator's value is the index, so the values must stay below the number of counters; at()
// throws on one beyond it.
std::size_t indexOf(DayCounter counter) {
  return static_cast<std::size_t>(counter);
}

}  // namespace

CounterPanel::CounterPanel(QWidget* parent) : QGroupBox(QStringLiteral("データカウンタ"), parent) {
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(5);
  int row = 0;
  for (const CounterRow& r : kRows) {
    grid->addWidget(new QLabel(QString::fromUtf8(r.caption)), row, 0);
    auto* value = new QLabel(QStringLiteral("---"));
    value->setObjectName(QString::fromUtf8(r.name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, 1);
    // Stored by counter and not by row, so the entries of kRows can be reordered freely.
    m_apValues.at(indexOf(r.counter)) = value;
    ++row;
  }
  grid->setColumnStretch(1, 1);
}

QLabel* CounterPanel::value(DayCounter counter) const {
  return m_apValues.at(indexOf(counter));
}

void CounterPanel::setFigure(DayCounter counter, const QString& text) {
  value(counter)->setText(text);
}

void CounterPanel::showCounts(const DayCounts& c) {
  setFigure(DayCounter::Games, QString::number(c.games));
  setFigure(DayCounter::Current, QStringLiteral("%1 G").arg(c.currentRun));
  setFigure(DayCounter::Big, QStringLiteral("%1 回 (%2)").arg(c.bigs).arg(oddsOf(c.bigs, c.games)));
  setFigure(DayCounter::Reg, QStringLiteral("%1 回 (%2)").arg(c.regs).arg(oddsOf(c.regs, c.games)));
  // Both kinds are counted over the same games: 10 Bigs and 6 Regs in 2400 games are 16 in 2400,
  // or 1 in 150.
  setFigure(DayCounter::Combined, oddsOf(c.bigs + c.regs, c.games));
  setFigure(DayCounter::Net, signedText(c.netMedals()) + QStringLiteral(" 枚"));
  setFigure(DayCounter::Highest, signedText(c.highestNet) + QStringLiteral(" 枚"));
  setFigure(DayCounter::Lowest, signedText(c.lowestNet) + QStringLiteral(" 枚"));
  // Before the first bet there is nothing to divide by, so the dashes stay. With 9785 medals paid
  // for 10000 bet it reads "97.85 % (9785/10000)".
  setFigure(DayCounter::Payout, c.medalsBet > 0
                                    ? QStringLiteral("%1 % (%2/%3)")
                                          .arg(100.0 * static_cast<double>(c.medalsPaid) /
                                                   static_cast<double>(c.medalsBet),
                                               0, 'f', 2)
                                          .arg(c.medalsPaid)
                                          .arg(c.medalsBet)
                                    : QStringLiteral("---"));
  setFigure(DayCounter::Longest, QStringLiteral("%1 G").arg(c.longestRun));
  // Weighed against the Big games, not the day's games, with the two raw counts in brackets behind
  // the odds.
  setFigure(DayCounter::Bells, QStringLiteral("%1 (%2/%3)")
                                   .arg(oddsOf(c.bigBells, c.bigGames, 2))
                                   .arg(c.bigBells)
                                   .arg(c.bigGames));
}

}  // namespace pachislot
