/*
 * Formats signed counts and odds as display text, with "---" where no odds can be given.
 */
#include "ui/widgets/FigureText.h"

#include <cmath>

namespace pachislot {

QString signedText(std::int64_t value) {
  return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

QString oddsText(double perGame, int decimals) {
  // The negated comparison also catches NaN, which a plain perGame <= 0.0 would let through.
  if (!(perGame > 0.0) || !std::isfinite(perGame)) return QStringLiteral("---");
  return QStringLiteral("1/%1").arg(1.0 / perGame, 0, 'f', decimals);
}

QString oddsOf(std::int64_t events, std::int64_t games, int decimals) {
  if (events <= 0 || games <= 0) return QStringLiteral("---");
  // With one decimal, 11 events in 3000 games read "1/272.7".
  return QStringLiteral("1/%1").arg(static_cast<double>(games) / static_cast<double>(events), 0,
                                    'f', decimals);
}

}  // namespace pachislot
