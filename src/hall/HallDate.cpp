/*
 * Turns a day count into calendar parts and text, and checked text back into a day count, with
 * std::chrono doing the calendar work. The count runs from the epoch of sys_days, 1970-01-01, so
 * 1970-01-02 is day 1.
 */
#include "hall/HallDate.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace pachislot::hall {
namespace {

// Indexed by the weekday's c_encoding(), where Sunday is 0, so the order here must stay as it is.
constexpr std::array<const char*, 7> kWeekdays{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

std::chrono::year_month_day civil(std::int64_t days) {
  return std::chrono::year_month_day{
      std::chrono::sys_days{std::chrono::days{static_cast<int>(days)}}};
}

}  // namespace

int HallDate::dayOfMonth() const {
  return static_cast<int>(static_cast<unsigned>(civil(days).day()));
}

int HallDate::weekday() const {
  const std::chrono::weekday w{std::chrono::sys_days{std::chrono::days{static_cast<int>(days)}}};
  return static_cast<int>(w.c_encoding());
}

std::string HallDate::text() const {
  const auto ymd = civil(days);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buffer;
}

std::optional<HallDate> parseHallDate(std::string_view text) {
  // The length is tested first, since the indexing here and below relies on it.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (std::size_t i = 0; i < lengths[p]; ++i) {
      const char c = text[starts[p] + i];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  if (parts[0] < 1900) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{parts[0]},
                                        std::chrono::month{static_cast<unsigned>(parts[1])},
                                        std::chrono::day{static_cast<unsigned>(parts[2])}};
  // year_month_day can hold impossible dates such as 2025-02-30; they have to be refused before
  // the conversion, which would turn that one into 2025-03-02.
  if (!ymd.ok()) return std::nullopt;
  return HallDate{std::chrono::sys_days{ymd}.time_since_epoch().count()};
}

const char* weekdayName(int weekday) {
  // at() throws std::out_of_range outside 0 to 6; a negative number becomes a huge index and
  // throws too.
  return kWeekdays.at(static_cast<std::size_t>(weekday));
}

std::optional<int> weekdayOf(std::string_view name) {
  for (std::size_t w = 0; w < kWeekdays.size(); ++w) {
    // An exact, lower-case match: "Mon" is not found.
    if (name == kWeekdays[w]) return static_cast<int>(w);
  }
  return std::nullopt;
}

}  // namespace pachislot::hall
