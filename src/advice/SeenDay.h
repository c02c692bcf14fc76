// The day as the player saw it when the advice is asked: its draws read by the sequence estimate
// (which also follows the machine's bonus course, held flags and replays, and replays the
// small-role counter under each setting) and the purse (money, medals held, credit: the main
// window and the panel show them on a hidden day too). Nothing else of the machine is read: not
// its setting, its counter, its state or its flag boxes, which a hidden day hides.
//
// A day being played gives its reading from the data window's sequence and its purse from the
// accounts (purseOf); a game log gives both (seeLog), the purse replayed from the log's bets and
// payouts by the main window's rules of buying and inserting medals.
//
// Ownership: plain values. Threads: any; the functions keep nothing.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "advice/MachinePlay.h"
#include "analysis/SequenceEstimate.h"
#include "player/Day.h"
#include "record/GameLog.h"

namespace pachislot::advice {

struct SeenDay {
  analysis::SequenceEstimator reading;  // every draw of the day so far, read
  Purse purse;
  // Whether the next game is a replay's free game, when the panel shows it (its draw button is
  // live); none where only the draws tell it.
  std::optional<bool> nextFree;
};

// The purse of a day being played, as its main window and panel show it.
Purse purseOf(const Day& day) noexcept;
// A day being played, seen: `reading` is its data window's reading of its draws.
SeenDay seeDay(const Day& day, analysis::SequenceEstimator reading);

// The purse after `log`, from a purse of `start` at its first draw (at the machine's reset: the
// money at start-up, nothing held, no credit), by the main window's rules: a coin press the
// credit does not cover first buys a lot of 50 medals for 1000 yen when fewer than 3 are held and
// puts up to 10 held medals on the credit; a payout above the credit's cap of 50 goes to the tray.
Purse replayPurse(std::span<const DrawRecord> log, const Purse& start = {});

struct SeenOutcome {
  std::optional<std::string> error;  // the draw that cannot be read, and why
  std::optional<SeenDay> day;
};

// Reads `log` with a copy of `fresh` (made for a log from the machine's reset or from mid-day),
// and the purse with it from `start`.
SeenOutcome seeLog(std::span<const DrawRecord> log, const analysis::SequenceEstimator& fresh,
                   const Purse& start = {});

}  // namespace pachislot::advice
