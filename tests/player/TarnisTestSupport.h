// Shared pieces of the main window's tests: a display that records what each box shows, a
// warning sink, a main window that plays scripted games (support/ScriptedRandomSource.h), and
// access to fields that the tests put next to their bounds.
#pragma once

#include <array>
#include <cstdint>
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
#include "support/RecordingWarningSink.h"
#include "support/ScriptedRandomSource.h"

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

// A started-up main window whose machine plays scripted games by hand.
// Draws the script leaves open repeat the last count and stops the last percent.
class ScriptedTable {
 public:
  explicit ScriptedTable(Tarnis& t) : m_t(t), m_random(t.SlotInf1) {
    m_random.fallback = 0u;
    m_t.SlotInf1.random().setSource(&m_random);
  }
  ~ScriptedTable() { m_t.SlotInf1.random().setSource(nullptr); }
  ScriptedTable(const ScriptedTable&) = delete;
  ScriptedTable& operator=(const ScriptedTable&) = delete;

  // One game from whatever phase is live: the coin (unless a replay made the draw live), the
  // draw on `count`, the stop at `percent`.
  void play(int count, int percent = 0) {
    SlotInf& s = m_t.SlotInf1;
    if (s.daiMode() == 0) {
      s.Command1_Click(0);
    }
    m_random.count(count);
    s.Command1_Click(1);
    m_random.percent(percent);
    s.Command1_Click(2);
  }
  void playTimes(int n, int count, int percent = 0) {
    for (int i = 0; i < n; ++i) {
      play(count, percent);
    }
  }

  ScriptedRandomSource& random() { return m_random; }

 private:
  Tarnis& m_t;
  ScriptedRandomSource m_random;
};

}  // namespace testing_support
}  // namespace pachislot
