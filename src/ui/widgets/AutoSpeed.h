// The pace of auto play in the windows, the player's choice beside 自動: the designed pace (the
// panel's 1 ms timer pressing one phase per tick, the default), 高速 (games played in a run within
// each frame, the windows shown as they stand at the frame, about 60 frames a second) and 最速
// (games played in long runs, the windows shown again only now and then and when auto play
// stops). It is an option of the program, not of the machine: every pace plays the same game
// from the same random stream. One small value, named for the command line and for whatever
// keeps the player's options.
//
// Ownership: plain values; nothing is kept. Pure and thread-safe.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pachislot {

enum class AutoSpeed { Designed, Fast, Fastest };

inline constexpr std::array<AutoSpeed, 3> kAutoSpeeds{AutoSpeed::Designed, AutoSpeed::Fast,
                                                      AutoSpeed::Fastest};

// "designed", "fast", "fastest": the command line's words and the kept option's text.
std::string_view autoSpeedName(AutoSpeed speed) noexcept;
// The speed a name stands for; empty for any other text.
std::optional<AutoSpeed> autoSpeedNamed(std::string_view name) noexcept;
// What the speed box shows: "標準", "高速", "最速".
std::string_view autoSpeedCaption(AutoSpeed speed) noexcept;

}  // namespace pachislot
