// The machine played headless a stretch at a time: the same games as one long stretch, the
// balance and the medals of the machine's own accounts, and a purse brought along.
#include "advice/MachinePlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "advice/AdviceTestSupport.h"
#include "machine/StandardMachine.h"

namespace pachislot::advice {
namespace {

// Seeds a new generator on each call, so two plays given streamOf(11) draw the same values without
// sharing any state.
UniformRandom streamOf(std::uint64_t stream) {
  UniformRandom random;
  random.seed(5, stream);
  return random;
}

struct StyleCase {
  int setting;
  PlayStyle style;
};
const StyleCase kStyles[] = {{1, {}}, {4, {}}, {6, {80, 20}}, {3, {50, std::nullopt}}};

TEST(MachinePlayTest, StretchesPlayTheGamesOfOneLongStretch) {
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(c.setting);
    const PlaySetup setup{c.style, "7"};
    MachinePlay whole(standardMachine(), setup, c.setting, streamOf(11));
    whole.play(3000);
    MachinePlay pieces(standardMachine(), setup, c.setting, streamOf(11));
    // The pieces add up to 1 + 99 + 400 + 1 + 1499 + 1000 = 3000 games, with stretches of a single
    // game both at the start and in the middle.
    for (const int games : {1, 99, 400, 1, 1499, 1000}) pieces.play(games);
    ASSERT_EQ(pieces.games(), 3000);
    // With four iterators std::equal compares the lengths too, so a log that is short or long
    // fails instead of being read past its end.
    EXPECT_TRUE(std::equal(whole.log().begin(), whole.log().end(), pieces.log().begin(),
                           pieces.log().end()));
    EXPECT_EQ(whole.purse(), pieces.purse());
    EXPECT_EQ(whole.balance(), pieces.balance());
    EXPECT_EQ(whole.net(), pieces.net());
  }
}

TEST(MachinePlayTest, TheFiguresAreTheMachinesOwnAccounts) {
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(c.setting);
    MachinePlay play(standardMachine(), PlaySetup{c.style, "7"}, c.setting, streamOf(12));
    EXPECT_EQ(play.balance(), 0.0);
    play.play(2500);
    const Tarnis& main = play.day().tarnis();
    const Purse purse = play.purse();
    EXPECT_EQ(purse.money, main.money());
    EXPECT_EQ(purse.held, main.pals());
    EXPECT_EQ(purse.credit, play.day().slot().Credits());
    std::int64_t net = 0;
    for (const DrawRecord& draw : play.log()) net += draw.paid - draw.bet;
    EXPECT_EQ(play.net(), net);
    // Every lot bought is 50 medals more in the tray and the credit, and 1000 yen less.
    const std::int64_t lots = (Tarnis::kStartMoney - purse.money) / Tarnis::kLotPrice;
    // With 3 lots bought and a net of -40, the purse must hold 50 * 3 - 40 = 110 medals.
    EXPECT_EQ(Tarnis::kLotMedals * lots + net, purse.medals());
    // Medals are exchanged in whole sevens for 100 yen each. Those 110 medals give 15 * 100 = 1500
    // yen, and with 3000 yen spent the balance is -1500.
    EXPECT_EQ(play.balance(),
              std::floor(purse.medals() / 7.0) * 100.0 + purse.money - Tarnis::kStartMoney);
    EXPECT_EQ(play.balance(), *main.balance());
  }
}

TEST(MachinePlayTest, APurseBroughtToAFreshMachineKeepsTheBalance) {
  MachinePlay first(standardMachine(), PlaySetup{}, 6, streamOf(13));
  first.play(1500);
  const Purse brought = first.purse();
  MachinePlay next(standardMachine(), PlaySetup{}, 2, streamOf(14), brought);
  EXPECT_EQ(next.purse().money, brought.money);
  // The credit left on the old machine goes into the tray: 120 held and 30 in credit arrive as 150
  // held and none in credit. The total of medals is unchanged, so the balance is too.
  EXPECT_EQ(next.purse().held, brought.held + brought.credit);
  EXPECT_EQ(next.purse().credit, 0);
  EXPECT_EQ(next.balance(), first.balance());
  EXPECT_EQ(next.startBalance(), first.balance());
  EXPECT_EQ(next.games(), 0);
  EXPECT_EQ(next.day().slot().level(), 1);
}

TEST(MachinePlayTest, AStretchPastTheLimitBoxIsRefused) {
  MachinePlay play(standardMachine(), PlaySetup{}, 1, streamOf(15));
  EXPECT_THROW(play.play(0), std::invalid_argument);
  EXPECT_THROW(play.play(32768), std::invalid_argument);
  play.play(32000);
  // 32000 + 768 is 32768, one past the limit. The refused stretch must leave the count as it was,
  // since the 767 games that follow end exactly on 32767.
  EXPECT_THROW(play.play(768), std::invalid_argument);
  play.play(767);
  EXPECT_EQ(play.games(), 32767);
  EXPECT_THROW(MachinePlay(standardMachine(), PlaySetup{}, 7, streamOf(1)), std::invalid_argument);
}

}  // namespace
}  // namespace pachislot::advice
