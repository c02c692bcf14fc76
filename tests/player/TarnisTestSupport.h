// Shared pieces of the main window's tests: a display that records what each box shows, a
// warning sink, a scripted random source that draws chosen counts and percents, and access to
// fields that the tests put next to their bounds.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry/EntryControl.h"
#include "machine/StandardMachine.h"
#include "player/MainWindowDisplay.h"
#include "player/Tarnis.h"
#include "runtime/Random.h"

namespace pachislot {

class TarnisTestAccess {
 public:
  static std::int32_t& money(Tarnis& t) { return t.m_lMoney; }
  static std::int32_t& pals(Tarnis& t) { return t.m_lPals; }
  static std::int32_t& gold(Tarnis& t) { return t.m_lGold; }
  static std::int32_t& coinIn(Tarnis& t) { return t.m_lCoinIn; }
  static std::int32_t& coinOut(Tarnis& t) { return t.m_lCoinOut; }
  static std::int32_t& games(Tarnis& t) { return t.m_lGames; }
  static std::int32_t& hamari(Tarnis& t) { return t.m_lHamari; }
  static std::int16_t& bigCount(Tarnis& t) { return t.m_iBigCount; }
  static std::int16_t& regCount(Tarnis& t) { return t.m_iRegCount; }
  static bool blink(const Tarnis& t) { return t.m_bBlink; }
};

namespace testing_support {

// Remembers the last text of every box and how often each was written.
class FakeMainDisplay final : public MainWindowDisplay {
 public:
  static constexpr int kBoxes = 11;

  void showText1(int index, std::string_view text) override {
    auto& box = m_boxes.at(static_cast<std::size_t>(index));
    box.text = std::string(text);
    ++box.writes;
  }
  void showCommand2Caption(std::string_view caption) override { caption_ = std::string(caption); }
  void showLampColor(Lamp lamp, std::uint32_t colour) override {
    lampCalls.emplace_back(lamp, colour);
  }

  // The text shown in Text1(index), or empty when it was never written.
  std::optional<std::string> text(int index) const {
    return m_boxes.at(static_cast<std::size_t>(index)).text;
  }
  int writes(int index) const { return m_boxes.at(static_cast<std::size_t>(index)).writes; }
  const std::optional<std::string>& caption() const { return caption_; }

  std::vector<std::pair<Lamp, std::uint32_t>> lampCalls;

 private:
  struct Box {
    std::optional<std::string> text;
    int writes = 0;
  };
  std::array<Box, kBoxes> m_boxes{};
  std::optional<std::string> caption_;
};

class RecordingWarnings final : public WarningSink {
 public:
  void warn(std::string_view message, std::string_view title) override {
    warnings.emplace_back(std::string(message), std::string(title));
  }
  std::vector<std::pair<std::string, std::string>> warnings;
};

// Gives queued 24-bit values, then a fallback value forever.
class ScriptedRandom final : public RandomSource {
 public:
  std::uint32_t next24() override {
    if (m_queue.empty()) {
      return fallback;
    }
    const std::uint32_t v = m_queue.front();
    m_queue.pop_front();
    return v;
  }
  void push(std::uint32_t bits) { m_queue.push_back(bits); }
  bool empty() const { return m_queue.empty(); }

  // 0: an unscripted draw repeats the last count and an unscripted stop the last percent.
  std::uint32_t fallback = 0u;

 private:
  std::deque<std::uint32_t> m_queue;
};

// Counts that draw a role at setting 1 (the low and high states share the bonus and replay
// ranges; the Big small-role game and the JAC game have their own).
inline constexpr std::int16_t kCountBig = 10;        // ７７７, states 0 and 1
inline constexpr std::int16_t kCountReg = 60;        // ＢＡＲ, states 0 and 1
inline constexpr std::int16_t kCountReplay = 4000;   // replay, states 0 and 1
inline constexpr std::int16_t kCountBell2 = 2000;    // ベル (8), state 2
inline constexpr std::int16_t kCountBonusIn = 8000;  // bonus-in (4), state 2
inline constexpr std::int16_t kCountJac = 100;       // JAC (15), state 3
inline constexpr std::int16_t kCountNone = 16000;    // no role in any state

// The bits that make the next draw land on `count` after the carry `last`: r * 16384 is then
// exactly the whole offset.
inline std::uint32_t bitsForCount(std::int16_t count, std::int16_t last) {
  const std::int32_t offset = ((count - last) % 16384 + 16384) % 16384;
  return static_cast<std::uint32_t>(offset) * 1024u;
}

// The bits that make the next judgement percent `percent` after the carry `last`: r * 100 lies
// just above the whole offset, which it rounds to.
inline std::uint32_t bitsForPercent(std::int16_t percent, std::int16_t last) {
  const std::int32_t offset = ((percent - last) % 100 + 100) % 100;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(offset) * 16777216u + 99u) / 100u);
}

// A started-up main window whose machine plays scripted games by hand.
class ScriptedTable {
 public:
  explicit ScriptedTable(Tarnis& t) : m_t(t) { m_t.SlotInf1.random().setSource(&m_random); }
  ~ScriptedTable() { m_t.SlotInf1.random().setSource(nullptr); }
  ScriptedTable(const ScriptedTable&) = delete;
  ScriptedTable& operator=(const ScriptedTable&) = delete;

  // One game from whatever phase is live: the coin (unless a replay made the draw live), the
  // draw on `count`, the stop at `percent`.
  void play(std::int16_t count, std::int16_t percent = 0) {
    SlotInf& s = m_t.SlotInf1;
    if (s.daiMode() == 0) {
      s.Command1_Click(0);
    }
    m_random.push(bitsForCount(count, s.lastCount()));
    s.Command1_Click(1);
    m_random.push(bitsForPercent(percent, s.lastPercent()));
    s.Command1_Click(2);
  }
  void playTimes(int n, std::int16_t count, std::int16_t percent = 0) {
    for (int i = 0; i < n; ++i) {
      play(count, percent);
    }
  }

  ScriptedRandom& random() { return m_random; }

 private:
  Tarnis& m_t;
  ScriptedRandom m_random;
};

}  // namespace testing_support
}  // namespace pachislot
