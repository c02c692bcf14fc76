// The hall's clock: opening at 10:00, closing at 22:45, in tenths of a second since opening, and
// what a game takes. A counted game takes 4.1 s, the machine's shortest cycle. A game begun in a
// bonus takes 10.5 s: the aim at each reel, the fanfare and the medals counted out. The machine
// plays 0.150 such games per counted game at setting 1 and 0.190 at setting 6 (37.4 a Big, 9.9 a
// Reg), so a machine played from opening to closing without a break has about 8000 counted
// games at setting 1 and 7500 at setting 6 (tests/hall/MachineDayTest.cpp).
//
// Ownership: constants and pure functions. Threads: any.
#pragma once

#include <cstdint>
#include <string>

namespace pachislot::hall {

using Tenths = std::int32_t;  // tenths of a second since opening

inline constexpr Tenths kOpening = 0;
inline constexpr Tenths kClosing = (12 * 3600 + 45 * 60) * 10;  // 22:45
inline constexpr Tenths kGameTenths = 41;
inline constexpr Tenths kBonusGameTenths = 105;
inline constexpr int kOpeningHour = 10;

// "10:00" .. "22:45" (the minute begun).
std::string clockText(Tenths at);
// Tenths since opening of "HH:MM" between opening and closing; -1 for another text.
Tenths clockOf(const std::string& text);

}  // namespace pachislot::hall
