// Practice at reading the setting: a day played with its setting hidden (drawn at random from a
// hall's weights), ended by the player's guess. A PracticeDay is what such a day came to at the
// guess: its figures, the true setting, the guess and the setting estimate the player had beside
// it. Plain values: the desktop program's database keeps them, its practice window shows them and
// practiceTotals sums them into the player's hit rate and the estimate's.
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

#include "record/KeptDay.h"

namespace pachislot {

// The player's guess at a hidden setting: one setting, or the low (1–3) or high (4–6) half.
class SettingGuess {
 public:
  enum class Kind { Setting, Low, High };

  // Setting 1..6; another raises std::invalid_argument.
  static SettingGuess of(int setting);
  static SettingGuess low() noexcept { return SettingGuess(Kind::Low, 0); }
  static SettingGuess high() noexcept { return SettingGuess(Kind::High, 0); }

  Kind kind() const noexcept { return m_kind; }
  // The setting guessed; 0 for a half.
  int setting() const noexcept { return m_iSetting; }
  // The settings the guess names, first..last.
  int first() const noexcept;
  int last() const noexcept;
  bool covers(int setting) const noexcept { return setting >= first() && setting <= last(); }

  // As it is kept: "1".."6", "low", "high"; fromKey reads nothing else.
  std::string key() const;
  static std::optional<SettingGuess> fromKey(std::string_view key);
  // As the windows show it: "設定4", "低設定 (1–3)", "高設定 (4–6)".
  std::string text() const;

  bool operator==(const SettingGuess&) const = default;

 private:
  SettingGuess(Kind kind, int setting) noexcept : m_kind(kind), m_iSetting(setting) {}

  Kind m_kind = Kind::Setting;
  int m_iSetting = 1;
};

// The estimate's most likely setting 1..6 of a posterior: the lowest of equally likely ones.
int mostLikelySetting(const std::array<double, kKeptSettings>& posterior) noexcept;

// The posterior's own answer to a question of the kind of `question`: its most likely setting, or
// its more likely half (the low one at a tie). A posterior of all zeros answers setting 1 or low.
SettingGuess posteriorAnswer(const std::array<double, kKeptSettings>& posterior,
                             SettingGuess::Kind question) noexcept;

// The estimate names a setting, or a half (1–3, 4–6), only from this share of its posterior on:
// odds of 3 to 1 against all the rest together, where the data window's words begin to name a
// setting (analysis/LeadWords.h takes it from here). Below it, and at any tie, it names nothing.
inline constexpr double kEstimateNamingShare = 0.75;

// What a posterior answers to a question of the kind of `question`: the setting it names for a
// guess of one setting, the half it names for a guess of a half; none when it names none (a flat,
// a tied or a merely leaning posterior).
std::optional<SettingGuess> estimateAnswer(const std::array<double, kKeptSettings>& posterior,
                                           SettingGuess::Kind question) noexcept;

// One hidden day, guessed.
struct PracticeDay {
  std::int64_t id = 0;     // the database's key; 0 while it is not stored
  std::int64_t dayId = 0;  // the kept day it was; 0 when that day is not (or no longer) kept
  std::string startedAt;   // the day's start, local time, ISO 8601 with its UTC offset
  std::string answeredAt;  // the time of the guess, likewise
  std::int64_t games = 0;  // counted games
  std::int64_t bigs = 0;
  std::int64_t regs = 0;
  std::int64_t netMedals = 0;  // medals paid - medals bet
  int setting = 1;             // the true setting, 1..6
  SettingGuess guess = SettingGuess::of(1);
  // What the setting was drawn from: six weights, as the estimate's prior takes them.
  std::array<double, kKeptSettings> weights{1, 1, 1, 1, 1, 1};
  // The estimate at the guess, as the data window showed it, and its most likely setting; none
  // when the window had no estimate then (its table still being made).
  std::optional<std::array<double, kKeptSettings>> posterior;
  std::optional<int> mostLikely;
  // The quit decision against the truth (none where the day's start was not kept, a day put back
  // after the program ended): the yen the player made; the yen the advisor's stopping rule made on
  // the same day (the same start, the same random stream) up to the player's games, and its games;
  // the games the player left unplayed (the panel 判断's games left at the guess) and their exact
  // expected yen at the true setting.
  std::optional<double> playerYen;
  std::optional<double> advisorYen;
  std::optional<std::int64_t> advisorGames;
  std::optional<std::int64_t> unplayedGames;
  std::optional<double> unplayedYen;
  // The guess's log score from the posterior the player chose, and that of the estimate's own
  // answer to the same question (its most likely setting, or half); none without an estimate.
  std::optional<double> logScore;
  std::optional<double> estimateLogScore;

  bool hit() const noexcept { return guess.covers(setting); }
  // The estimate's answer to the player's own question (estimateAnswer); none without an
  // estimate, or when it named nothing.
  std::optional<SettingGuess> estimateAnswer() const noexcept;
  // Whether the estimate answered the player's own question right: it named a setting (or a
  // half) and that held the true setting. An estimate that named nothing is not right. None
  // without an estimate.
  std::optional<bool> estimateHit() const noexcept;
  // The estimate's chance of the true setting; none without an estimate.
  std::optional<double> truePosterior() const noexcept;

  bool operator==(const PracticeDay&) const = default;
};

// The six weights as every window, file and setting writes them, the form `--prior` takes: each
// number in the shortest text that reads back to it, separated by commas ("35,25,20,10,6,4",
// "0.5,1,1,1,1,1"). Read back: six numbers of 0 or more, as written here or as an earlier version
// kept them (the game's own number form, "1E-05"); nothing otherwise.
std::string weightsText(const std::array<double, kKeptSettings>& weights);
std::optional<std::array<double, kKeptSettings>> readWeightsText(std::string_view text);
// Whether every weight is the same: a draw in which each setting is as likely.
bool evenWeights(const std::array<double, kKeptSettings>& weights) noexcept;

// The sums over the days of practice.
struct PracticeTotals {
  std::int64_t days = 0;
  std::int64_t hits = 0;              // the player's guesses that held the true setting
  std::int64_t estimated = 0;         // days with an estimate
  std::int64_t estimateAnswered = 0;  // the estimate named an answer to the player's question
  std::int64_t estimateHits = 0;      // ... and it held the true setting
  std::int64_t estimateExact = 0;     // the estimate named a setting, the true one
  double truePosteriorSum = 0.0;      // its chance of the true setting, over the estimated days
  // The days whose quit decision was scored, and their sums.
  std::int64_t quitScored = 0;
  double playerYenSum = 0.0;
  double advisorYenSum = 0.0;
  double unplayedYenSum = 0.0;
  // The days whose guess was scored, and the sums of the scores.
  std::int64_t logScored = 0;
  double logScoreSum = 0.0;
  double estimateLogScoreSum = 0.0;

  // Fractions of the days (of the estimated days for the estimate's); none without days.
  std::optional<double> hitRate() const noexcept;
  std::optional<double> estimateHitRate() const noexcept;
  std::optional<double> estimateExactRate() const noexcept;
  std::optional<double> meanTruePosterior() const noexcept;
  // Means over the scored days; none without one.
  std::optional<double> meanPlayerYen() const noexcept;
  std::optional<double> meanAdvisorYen() const noexcept;
  std::optional<double> meanUnplayedYen() const noexcept;
  std::optional<double> meanLogScore() const noexcept;
  std::optional<double> meanEstimateLogScore() const noexcept;
};

PracticeTotals practiceTotals(std::span<const PracticeDay> days);

}  // namespace pachislot
