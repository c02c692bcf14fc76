// Test doubles for the slot machine: a display that records what each control shows, an owner
// that records the events in order, and a fixture with the standard machine, reset and ready to
// play from a scripted random source (support/ScriptedRandomSource.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "machine/StandardMachine.h"
#include "slot/SlotInf.h"
#include "support/ScriptedRandomSource.h"

namespace pachislot::testing_support {

// Records the panel as shown: texts by control name ("Text1(3)"), every text a control was
// given in order, check boxes and buttons by name, the role buttons added and the selections.
class FakeDisplay final : public SlotPanelDisplay {
 public:
  struct AddedOption {
    int index;
    std::string caption;
    float top;
    float left;
  };

  void showText1(int index, std::string_view text) override {
    record("Text1(" + std::to_string(index) + ")", text);
  }
  void showText2(int index, std::string_view text) override {
    record("Text2(" + std::to_string(index) + ")", text);
  }
  void showCheck1(int index, bool ticked) override {
    ticks["Check1(" + std::to_string(index) + ")"] = ticked;
  }
  void showCheck3(int index, bool ticked) override {
    ticks["Check3(" + std::to_string(index) + ")"] = ticked;
  }
  void enableCommand1(int index, bool enabled) override {
    ticks["Command1(" + std::to_string(index) + ")"] = enabled;
  }
  void addOption1(int index, std::string_view caption, float top, float left) override {
    added.push_back({index, std::string(caption), top, left});
  }
  void selectOption1(int index) override { option1.push_back(index); }
  void selectOption2(int index) override { option2.push_back(index); }
  void selectCombo1(int listIndex) override { combo1.push_back(listIndex); }

  // The text a control shows now; "<never shown>" when nothing was shown in it.
  std::string shows(const std::string& control) const {
    const auto it = texts.find(control);
    return it == texts.end() ? "<never shown>" : it->second;
  }
  bool ticked(const std::string& control) const {
    const auto it = ticks.find(control);
    return it != ticks.end() && it->second;
  }
  std::vector<std::string> historyOf(const std::string& control) const {
    const auto it = history.find(control);
    return it == history.end() ? std::vector<std::string>{} : it->second;
  }

  std::map<std::string, std::string> texts;
  std::map<std::string, std::vector<std::string>> history;
  std::map<std::string, bool> ticks;
  std::vector<AddedOption> added;
  std::vector<int> option1;
  std::vector<int> option2;
  std::vector<int> combo1;

 private:
  void record(const std::string& control, std::string_view text) {
    texts[control] = std::string(text);
    history[control].emplace_back(text);
  }
};

// Records every event as a short line ("outputCoin(15)", "BonusEnd(30,3)"); hooks let a test act
// inside an event as the owner would.
class FakeOwner final : public SlotInfEvents {
 public:
  void AbsorbGame(bool isGain) override {
    log("AbsorbGame(" + std::to_string(isGain ? 1 : 0) + ")");
    if (onAbsorbGame) onAbsorbGame(isGain);
  }
  void OverCoin(std::int16_t Coins) override { log("OverCoin(" + std::to_string(Coins) + ")"); }
  void inputCoin(std::int16_t Coins) override { log("inputCoin(" + std::to_string(Coins) + ")"); }
  void outputCoin(std::int16_t Coins) override { log("outputCoin(" + std::to_string(Coins) + ")"); }
  void autoStart() override { log("autoStart"); }
  void autoStop() override { log("autoStop"); }
  void LackCoin() override {
    log("LackCoin");
    if (onLackCoin) onLackCoin();
  }
  void BonusStart(bool isBig) override {
    log(std::string("BonusStart(") + (isBig ? "1" : "0") + ")");
    if (onBonusStart) onBonusStart(isBig);
  }
  void BonusEnd(std::int16_t inGames, std::int16_t inJacs) override {
    log("BonusEnd(" + std::to_string(inGames) + "," + std::to_string(inJacs) + ")");
    if (onBonusEnd) onBonusEnd(inGames, inJacs);
  }

  std::vector<std::string> events;
  std::function<void(bool)> onAbsorbGame;
  std::function<void()> onLackCoin;
  std::function<void(bool)> onBonusStart;
  std::function<void(std::int16_t, std::int16_t)> onBonusEnd;

 private:
  void log(std::string line) { events.push_back(std::move(line)); }
};

inline double fixedClock() {
  return 0.5;
}

// The machine as the main window starts it: the role table registered, the multipliers given,
// reset; then the scripted source installed, 20 medals on credit and the event log cleared.
// The owner inserts 20 medals whenever the credit runs short, and game() takes the credit back
// to 20 before each coin press, so that no OverCoin or LackCoin comes between a test's events.
class SlotRig {
 public:
  SlotRig() {
    slot.setOwner(&owner);
    slot.setDisplay(&display);
    slot.setTimeOfDay(&fixedClock);
    slot.setGain(standardMachine().buildRoleChain());
    slot.SetIncValue(standardMachine().incValues);
    slot.SetDecValue(standardMachine().decValues);
    slot.Reset();
    slot.random().setSource(&script);
    owner.onLackCoin = [this] { slot.InsertCoins(kStartCredit); };
    slot.InsertCoins(kStartCredit);
    owner.events.clear();
  }
  SlotRig(const SlotRig&) = delete;
  SlotRig& operator=(const SlotRig&) = delete;

  // One game: the coin press when the coin button is live, then the draw of `count` and the
  // stop at `percent`.
  void game(int count, int percent = 0) {
    if (slot.daiMode() == 0) {
      if (slot.Credits() > kStartCredit) slot.setCredits(kStartCredit);
      slot.Command1_Click(0);
    }
    ASSERT_EQ(slot.daiMode(), 1);
    script.count(count);
    slot.Command1_Click(1);
    script.percent(percent);
    slot.Command1_Click(2);
    ASSERT_TRUE(script.empty());
  }

  void games(int n, int count, int percent = 0) {
    for (int i = 0; i < n; ++i) game(count, percent);
  }

  // Wins the BIG: the machine stands before its first Big small-role game afterwards.
  void winBig() {
    game(kCountBig);
    ASSERT_EQ(slot.nowMode, 2);
  }

  // Wins a bonus-in and the eight JAC games of its set.
  void playFullJacSet() {
    game(kCountBonusIn);
    ASSERT_EQ(slot.nowMode, 3);
    games(8, kCountJac);
  }

  void setStopRate(const char* text) { slot.Text1(2).setText(text); }

  static constexpr std::int16_t kStartCredit = 20;
  SlotInf slot;
  FakeOwner owner;
  FakeDisplay display;
  ScriptedRandomSource script{slot};
};

class SlotFixture : public ::testing::Test, public SlotRig {};

}  // namespace pachislot::testing_support
