// How the data window's panels write their figures: a signed count, and odds as "1/x".
//
// Pure functions. Threads: any.
#pragma once

#include <QString>
#include <cstdint>

namespace pachislot {

// "+5" above zero, "0", "-5".
QString signedText(std::int64_t value);
// "1/x" with `decimals` decimals for one event in x games; "---" when there is no such chance.
QString oddsText(double perGame, int decimals = 1);
// "1/x" for `events` in `games`; "---" before the first event or game.
QString oddsOf(std::int64_t events, std::int64_t games, int decimals = 1);

}  // namespace pachislot
