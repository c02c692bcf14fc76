// The game log's words, which the day's writer and the simulator's reader both take: every kind
// of game has a word of its own that reads back as that kind, and the log written names its
// columns in the table's order.
#include "record/GameLogColumns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "record/DayCsv.h"

namespace pachislot {
namespace {

TEST(GameLogColumnsTest, EveryKindOfGameHasAWordOfItsOwnThatReadsBackAsThatKind) {
  const DrawKind kinds[] = {DrawKind::Ordinary, DrawKind::Big, DrawKind::Jac};
  std::set<std::string_view> words;
  for (const DrawKind kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string_view word = drawKindWord(kind);
    EXPECT_FALSE(word.empty());
    words.insert(word);
    EXPECT_EQ(drawKindOf(word), kind);
  }
  EXPECT_EQ(words.size(), std::size(kinds));
  for (const char* other : {"", "Ordinary", "bonus", "big ", "jacs"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(drawKindOf(other));
  }
}

TEST(GameLogColumnsTest, TheLogWrittenNamesTheTablesColumnsAndWordsInItsOrder) {
  const std::vector<std::string> roles{"none", "bell"};
  const DrawRecord log[] = {{DrawKind::Big, 1, 1, 8}, {DrawKind::Jac, 0, 1, 0}};
  const StyleMark marks[] = {{0, {80, 20, true}}};
  const std::string shown = gameLogCsv(log, roles);
  const std::string concealed = gameLogCsv(log, roles, 1, marks);
  std::string header;
  for (std::size_t c = 0; c < kLogColumnCount; ++c) {
    if (c == kPlainLogColumns) {
      EXPECT_EQ(shown.substr(0, shown.find('\n')), header);
    }
    header += (c > 0 ? "," : "") + std::string(kLogColumnNames[c]);
  }
  EXPECT_EQ(concealed.substr(0, concealed.find('\n')), header);
  EXPECT_EQ(logColumnName(LogColumn::Concealed), "concealed");
  const std::string big = "1," + std::string(drawKindWord(DrawKind::Big)) + ",bell,1,8,80,20," +
                          std::string(kConcealedWord) + "\n";
  EXPECT_NE(concealed.find(big), std::string::npos) << concealed;
}

}  // namespace
}  // namespace pachislot
