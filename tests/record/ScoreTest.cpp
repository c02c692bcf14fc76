/*
 * Checks the record and the list it forms with others through plain successor pointers. A record
 * starts at zero with no successor, append walks to the end of the list before it links, and
 * setNext replaces the link directly. The lists here are built from local objects or a vector, so
 * linking does not take ownership.
 */
#include <vector>

#include <gtest/gtest.h>

#include "record/Score.h"

namespace pachislot {
namespace {

std::vector<const Score*> walk(const Score& first) {
  std::vector<const Score*> records;
  for (const Score* s = &first; s != nullptr; s = s->getNext()) records.push_back(s);
  return records;
}

TEST(ScoreTest, ANewRecordIsEmpty) {
  const Score s;
  EXPECT_EQ(s.Hamari, 0);
  EXPECT_EQ(s.Tounyu, 0);
  EXPECT_EQ(s.Gold, 0);
  EXPECT_TRUE(s.Pattern.empty());
  EXPECT_FALSE(s.isBig);
  EXPECT_EQ(s.Medals, 0);
  EXPECT_EQ(s.sCounter, 0);
  EXPECT_EQ(s.inJacs, 0);
  EXPECT_EQ(s.inGames(), 0);
  EXPECT_EQ(s.getNext(), nullptr);
}

TEST(ScoreTest, ARegRecordReportsNoGamesWhateverItHolds) {
  Score s;
  // The games are stored even while the record is a Reg; only the reading depends on isBig, so 25
  // appears once the flag is set.
  s.setInGames(25);
  EXPECT_EQ(s.inGames(), 0);
  s.isBig = true;
  EXPECT_EQ(s.inGames(), 25);
  s.isBig = false;
  s.setInGames(-3);
  s.isBig = true;
  EXPECT_EQ(s.inGames(), -3);
}

TEST(ScoreTest, AppendPutsEachRecordBehindTheLastOne) {
  Score first;
  Score second;
  Score third;
  Score fourth;
  first.append(&second);
  EXPECT_EQ(first.getNext(), &second);
  EXPECT_EQ(second.getNext(), nullptr);
  first.append(&third);
  EXPECT_EQ(first.getNext(), &second);
  EXPECT_EQ(second.getNext(), &third);
  second.append(&fourth);  // from the middle of the list: still at its end
  EXPECT_EQ(walk(first), (std::vector<const Score*>{&first, &second, &third, &fourth}));
  EXPECT_EQ(fourth.getNext(), nullptr);
}

TEST(ScoreTest, AppendLinksTheVeryRecordAndALongListStaysInOrder) {
  // The vector gets its full size at once, because growing it later would move the records and
  // break the links between them.
  std::vector<Score> records(2000);
  for (std::size_t i = 1; i < records.size(); ++i) records[0].append(&records[i]);
  std::size_t n = 0;
  for (const Score* s = &records[0]; s != nullptr; s = s->getNext(), ++n) {
    ASSERT_EQ(s, &records[n]);
  }
  EXPECT_EQ(n, records.size());
}

TEST(ScoreTest, SetNextReplacesTheSuccessor) {
  Score first;
  Score second;
  Score other;
  first.setNext(&second);
  first.setNext(&other);
  EXPECT_EQ(first.getNext(), &other);
  first.setNext(nullptr);
  EXPECT_EQ(first.getNext(), nullptr);
}

TEST(ScoreTest, NegativeFiguresAreKept) {
  Score s;
  s.Medals = -45;
  s.Tounyu = -120;
  // The smallest 32-bit value is written as a subtraction because the literal 2147483648 does not
  // fit in an int.
  s.sCounter = -2147483647 - 1;
  EXPECT_EQ(s.Medals, -45);
  EXPECT_EQ(s.Tounyu, -120);
  EXPECT_EQ(s.sCounter, -2147483647 - 1);
}

}  // namespace
}  // namespace pachislot
