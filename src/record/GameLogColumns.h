// The words of a day's game log file: its columns in the order written, the kind of game each
// draw was played in, and the concealed column's two values. The day's CSV writer (gameLogCsv)
// and the simulator's log reader both take them from here, so a file written is a file read. The
// role column holds the machine's own names (MachineDescription::logNames).
//
// Ownership: constant tables; the functions are pure. Threads: any.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "record/GameLog.h"

namespace pachislot {

enum class LogColumn : std::size_t { Draw, Kind, Role, Bet, Paid, StopRate, Hazushi, Concealed };

inline constexpr std::size_t kLogColumnCount = 8;
// Every log has the columns up to paid; a log of a day that kept bonus draws back has the rest.
inline constexpr std::size_t kPlainLogColumns = 5;
inline constexpr std::array<std::string_view, kLogColumnCount> kLogColumnNames{
    "draw", "kind", "role", "bet", "paid", "stop_rate", "hazushi", "concealed"};

constexpr std::string_view logColumnName(LogColumn column) noexcept {
  return kLogColumnNames[static_cast<std::size_t>(column)];
}

// DrawKind's words, in DrawKind's order.
inline constexpr std::array<std::string_view, 3> kDrawKindWords{"ordinary", "big", "jac"};

constexpr std::string_view drawKindWord(DrawKind kind) noexcept {
  return kDrawKindWords[static_cast<std::size_t>(kind)];
}

// The kind a word names; none for another word.
constexpr std::optional<DrawKind> drawKindOf(std::string_view word) noexcept {
  for (std::size_t i = 0; i < kDrawKindWords.size(); ++i) {
    if (kDrawKindWords[i] == word) return static_cast<DrawKind>(i);
  }
  return std::nullopt;
}

// The concealed column: the bonus draws kept back from the role list, or shown.
inline constexpr std::string_view kConcealedWord = "1";
inline constexpr std::string_view kShownWord = "0";

}  // namespace pachislot
