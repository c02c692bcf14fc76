// The record window: shown without waiting, minimised instead of closed by the player, closed for
// any other reason.
#include <gtest/gtest.h>

#include <memory>

#include "record/ScoreGraph.h"

namespace pachislot {
namespace {

// Counts the calls and does nothing else, so a test can tell a request made once from one repeated
// or left out.
class FakeWindow final : public ScoreGraphDisplay {
 public:
  void show() override { ++shows; }
  void minimise() override { ++minimises; }
  int shows = 0;
  int minimises = 0;
};

TEST(ScoreGraphTest, ShowingTheWindowShowsItOnItsDisplay) {
  ScoreGraph w;
  FakeWindow d;
  w.setDisplay(&d);
  EXPECT_FALSE(w.isShown());
  w.Show();
  EXPECT_TRUE(w.isShown());
  EXPECT_EQ(d.shows, 1);
  EXPECT_EQ(w.WindowState(), ScoreGraph::kNormal);
}

TEST(ScoreGraphTest, ThePlayersCloseRequestIsRefusedAndMinimisesTheWindowWithItsRows) {
  ScoreGraph w;
  FakeWindow d;
  w.setDisplay(&d);
  w.Show();
  auto s = std::make_unique<Score>();
  s->isBig = true;
  s->Medals = 400;
  w.ScoreGrid1.append(std::move(s));
  // True means the close is refused. The window stays shown, only minimised, so the rows survive.
  EXPECT_TRUE(w.Form_QueryUnload(ScoreGraph::kUnloadByUser));
  EXPECT_EQ(w.WindowState(), ScoreGraph::kMinimised);
  EXPECT_EQ(d.minimises, 1);
  EXPECT_TRUE(w.isShown());
  // Row 0 is the header, so one record makes two rows and its medals stand in row 1, column 7.
  EXPECT_EQ(w.ScoreGrid1.Rows(), 2);
  EXPECT_EQ(w.ScoreGrid1.TextMatrix(1, 7), "400");
}

TEST(ScoreGraphTest, AnyOtherReasonLetsTheWindowClose) {
  // None of these is the player's own request, so each lets the window close without minimising
  // it. Every reason gets a fresh window, as the one before is no longer shown.
  for (const std::int16_t mode : {1, 2, 3, 4, 5}) {
    ScoreGraph w;
    FakeWindow d;
    w.setDisplay(&d);
    w.Show();
    EXPECT_FALSE(w.Form_QueryUnload(mode)) << "reason " << mode;
    EXPECT_EQ(w.WindowState(), ScoreGraph::kNormal) << "reason " << mode;
    EXPECT_EQ(d.minimises, 0) << "reason " << mode;
    EXPECT_FALSE(w.isShown()) << "reason " << mode;
  }
}

TEST(ScoreGraphTest, WithNoDisplayTheCloseRuleStillHolds) {
  // No display is set, so showing and minimising must change the window's own state without one.
  ScoreGraph w;
  w.Show();
  EXPECT_TRUE(w.Form_QueryUnload(ScoreGraph::kUnloadByUser));
  EXPECT_EQ(w.WindowState(), ScoreGraph::kMinimised);
}

}  // namespace
}  // namespace pachislot
