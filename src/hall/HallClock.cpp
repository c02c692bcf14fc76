/*
 * Converts between tenths since opening and HH:MM text.
 */
#include "hall/HallClock.h"

#include <cstdio>

namespace pachislot::hall {

std::string clockText(Tenths at) {
  // Rounds down: 72599 tenths is minute 120, shown as 12:00.
  const int minutes = at / 600;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", kOpeningHour + minutes / 60, minutes % 60);
  return buffer;
}

Tenths clockOf(const std::string& text) {
  if (text.size() != 5 || text[2] != ':') return -1;
  for (std::size_t i : {0u, 1u, 3u, 4u}) {
    if (text[i] < '0' || text[i] > '9') return -1;
  }
  const int hour = (text[0] - '0') * 10 + (text[1] - '0');
  const int minute = (text[3] - '0') * 10 + (text[4] - '0');
  if (minute > 59) return -1;
  const Tenths at = ((hour - kOpeningHour) * 60 + minute) * 600;
  // 09:59 gives -600 and is refused; 22:45 gives 459000, closing itself, and passes.
  return at < kOpening || at > kClosing ? -1 : at;
}

}  // namespace pachislot::hall
