// A day as it is kept between runs of the program: its summary (when and how it was played and
// what it came to), its bonus records as the record grid's rows, and its net-medals series with
// the bonus markers. Plain values: the desktop program's database stores and reads them, the
// history window shows them, and the functions here sum and write them out without either.
//
// Ownership: plain values, copied freely. The functions are pure and keep nothing.
// Threads: any.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/PlayStyle.h"
#include "record/DataDisplay.h"
#include "record/Score.h"

namespace pachislot {

inline constexpr int kKeptSettings = 6;

// How a day was played, as the machine's and the main window's boxes stood at its last commit.
struct KeptPlayStyle {
  int setting = 1;                     // 1..6
  bool hidden = false;                 // the setting was kept from the player
  PlayStyle play;                      // the skill-stop rate and the hazushi games, as played
  std::optional<double> exchangeRate;  // medals per 100 yen; none while it is no positive number

  bool operator==(const KeptPlayStyle&) const = default;
};

// One day's line in the list of days.
struct DaySummary {
  std::int64_t id = 0;                 // the database's key; 0 for a day not stored yet
  std::string startedAt;               // local time, ISO 8601 with its UTC offset
  std::string savedAt;                 // the day's last commit, likewise
  std::optional<std::string> endedAt;  // none while the day may still be resumed
  KeptPlayStyle style;
  std::int64_t games = 0;               // counted games
  std::int64_t bigs = 0;                // Big bonuses begun
  std::int64_t regs = 0;                // Reg bonuses begun
  std::int64_t netMedals = 0;           // medals paid - medals bet over the day
  std::int64_t moneySpent = 0;          // yen: the start money less the money in hand
  std::optional<std::int64_t> balance;  // yen, as the main window last computed it
  std::optional<std::array<double, kKeptSettings>> estimate;  // settings 1..6 at the last commit
  // Which estimate that is: the day read draw by draw, or its counts; none for a day kept before
  // this was (its estimate was the counts').
  enum class EstimateFrom { Counts, Sequence };
  std::optional<EstimateFrom> estimateFrom;
  // A hidden day: the weights of settings 1..6 its setting was drawn from.
  std::optional<std::array<double, kKeptSettings>> drawnFrom;
  // The prior the estimate was made from at the last commit: empty for the uniform one, else the
  // hall weights as weightsText (record/Practice.h) writes them; none for a day kept before the
  // prior was. A resumed day takes it back.
  std::optional<std::string> prior;
  // A hidden day whose setting the player has guessed (its practice result is kept); read from
  // the kept results, never written with the day.
  bool answered = false;
  // What of the kept row could not be read (a value out of its range, a text that is no list of
  // weights), empty for a sound row; read from the file, never written. A damaged row is shown
  // and may be deleted, never resumed.
  std::string damage;

  bool ended() const noexcept { return endedAt.has_value(); }
  bool damaged() const noexcept { return !damage.empty(); }
  // Whether the windows may show the day's setting: always, but for a hidden day that can still
  // be guessed (not guessed yet, not ended).
  bool settingShown() const noexcept { return !style.hidden || answered || ended(); }
  bool operator==(const DaySummary&) const = default;
};

// One bonus record: a row of the record grid as values.
struct KeptBonus {
  std::int32_t gold = 0;      // 投資: yen spent on medals since the previous bonus began
  std::int32_t tounyu = 0;    // 投入: medals bet minus paid since the previous boundary
  std::int16_t hamari = 0;    // ゲーム数: games since the previous bonus ended
  std::int32_t sCounter = 0;  // 子役ｶｳﾝﾀ at the start of the bonus's last game
  bool isBig = false;         // 絵柄: Big or Reg
  std::int16_t games = 0;     // Big内ｹﾞｰﾑ数 as the record keeps it (a Reg's reads as 0)
  std::int16_t jacs = 0;      // JACｹﾞｰﾑ数
  std::int16_t medals = 0;    // 獲得枚数: net medals won in the bonus

  static KeptBonus of(const Score& score) noexcept;
  Score toScore() const;
  bool operator==(const KeptBonus&) const = default;
};

// The day's picture: net medals after counted game (i + 1) * stride, and where each bonus began.
struct KeptSeries {
  std::int64_t stride = 1;
  std::vector<std::int32_t> points;
  std::vector<DayMarker> markers;

  bool operator==(const KeptSeries&) const = default;
};

// The series and the markers as bytes, little-endian whatever the machine: a point is 4 bytes
// (int32); a marker 13: its game (int64), its net medals (int32) and 1 for a Big, 0 for a Reg.
std::string packPoints(std::span<const std::int32_t> points);
std::string packMarkers(std::span<const DayMarker> markers);
// Nothing when the bytes are not a whole number of items or a marker's kind byte is not 0 or 1.
std::optional<std::vector<std::int32_t>> unpackPoints(std::string_view bytes);
std::optional<std::vector<DayMarker>> unpackMarkers(std::string_view bytes);

// The game log as bytes, little-endian: a draw is 6 bytes (its kind, its role, the medals bet
// and paid as int16), a style mark 13 (the draw it starts at as int64, the skill-stop rate and
// the hazushi games as int16, 1 when the bonus draws were kept back, else 0).
std::string packDraws(std::span<const DrawRecord> draws);
std::string packStyles(std::span<const StyleMark> styles);
// Nothing when the bytes are not a whole number of items or an item is out of what a day can
// play: a kind past Jac, a bet outside 0..3, a negative payout, a stop rate outside 0..100,
// negative hazushi games, a concealed byte not 0 or 1, marks not rising from 0 within `draws`.
std::optional<std::vector<DrawRecord>> unpackDraws(std::string_view bytes);
std::optional<std::vector<StyleMark>> unpackStyles(std::string_view bytes, std::size_t draws);

// The sums over a list of days, as the history window shows them under its table.
struct HistoryTotals {
  std::int64_t days = 0;
  std::int64_t games = 0, bigs = 0, regs = 0;
  std::int64_t netMedals = 0;
  std::int64_t moneySpent = 0;
  std::int64_t balance = 0;             // yen, over the days whose balance is known
  std::int64_t daysWithoutBalance = 0;  // days left out of `balance`

  // Counted games per bonus; none before the first.
  std::optional<double> gamesPerBig() const noexcept;
  std::optional<double> gamesPerReg() const noexcept;
};

HistoryTotals historyTotals(std::span<const DaySummary> days);

// The list of days as CSV (UTF-8, a header row, one line per day in the order given, lines
// ending in "\n"): start, end, setting, hidden, skill-stop rate, hazushi, exchange rate, games,
// Bigs, Regs, net medals, money spent, balance and the estimate's six chances. An unknown value
// is an empty field, and so is the setting of a hidden day that can still be guessed.
std::string historyCsv(std::span<const DaySummary> days);

}  // namespace pachislot
