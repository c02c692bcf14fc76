// A day of the hall's calendar, as the days since 1970-01-01 (the proleptic Gregorian calendar),
// with what the hall's event days are told by: the day of the month, its last digit and the
// weekday.
//
// Ownership: plain values and pure functions. Threads: any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pachislot::hall {

struct HallDate {
  std::int64_t days = 0;  // since 1970-01-01

  int dayOfMonth() const;                          // 1..31
  int digit() const { return dayOfMonth() % 10; }  // the day's digit: 7 for the 7th, 17th, 27th
  int weekday() const;                             // 0 Sunday .. 6 Saturday
  std::string text() const;                        // "2025-01-07"
  HallDate plus(std::int64_t n) const { return {days + n}; }

  bool operator==(const HallDate&) const = default;
  auto operator<=>(const HallDate&) const = default;
};

// "YYYY-MM-DD" of a real date from 1900 to 9999; nothing for any other text.
std::optional<HallDate> parseHallDate(std::string_view text);

// The weekday's name as the policy file writes it ("sun" .. "sat"), and back (nothing for
// another text).
const char* weekdayName(int weekday);
std::optional<int> weekdayOf(std::string_view name);

}  // namespace pachislot::hall
