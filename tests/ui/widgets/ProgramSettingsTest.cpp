// The remembered places of the windows: kept in the data folder's file when one is named and in a
// test home otherwise, put back only where the whole frame fits one of the screens of now.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "ui/widgets/ProgramSettings.h"

namespace pachislot {
namespace {

// The primary screen without the parts the desktop reserves, such as a panel. Its top left need
// not be (0, 0), so the tests below place their windows relative to it.
QRect screenArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(ProgramSettingsTest, ADataFolderKeepsItsOwnFileAndTheUsersLiesInTheHomeOfTheTests) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const ProgramSettings inFolder(dir.path());
  EXPECT_EQ(inFolder.fileName(), QDir(dir.path()).filePath(QStringLiteral("pachislot.conf")));
  const ProgramSettings users;
  // The home is read from the environment at run time, so the test follows whatever HOME its
  // runner set. The slash added to it keeps a sibling folder whose name merely begins the same
  // from passing.
  EXPECT_TRUE(users.fileName().startsWith(qEnvironmentVariable("HOME") + QLatin1Char('/')))
      << users.fileName().toStdString();
  EXPECT_TRUE(users.fileName().endsWith(QStringLiteral("pachislot/pachislot.conf")))
      << users.fileName().toStdString();
}

// One window's place goes through saveWindow and sync, then a second window takes it up through
// restoreWindow. The first window and its settings end with the inner scope, so only what was kept
// for the folder links the two halves.
TEST(ProgramSettingsTest, AWindowComesBackWhereItWasWithItsSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QRect area = screenArea();
  {
    QWidget window;
    window.resize(300, 200);
    window.move(area.topLeft() + QPoint(50, 40));
    window.show();
    // The place is saved only once the window is really on the screen, since its frame is not
    // settled before the window system has shown it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ProgramSettings settings(dir.path());
    settings.saveWindow(QStringLiteral("main"), window);
    ASSERT_TRUE(settings.sync());
  }
  ProgramSettings settings(dir.path());
  QWidget window;
  // A size unlike the saved one, so that the check for 300 by 200 can pass only if restoreWindow
  // set it.
  window.resize(10, 10);
  ASSERT_TRUE(settings.restoreWindow(QStringLiteral("main"), window));
  EXPECT_EQ(window.size(), QSize(300, 200));
  EXPECT_EQ(window.pos(), area.topLeft() + QPoint(50, 40));
  EXPECT_FALSE(settings.restoreWindow(QStringLiteral("record"), window)) << "never saved";
}

// Each row must make restoreWindow return false and leave the window alone. The values are written
// under the raw keys because saveWindow could not produce most of them.
TEST(ProgramSettingsTest, APlaceThatFitsNoScreenNowOrCannotBeReadIsForgotten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QRect area = screenArea();
  // QRect::right() is the last column inside, left + width - 1. The frame "partly off it"
  // therefore has 101 of its 300 columns on this screen and 199 past its edge. In "larger than it"
  // the size alone would fit and only the frame is a pixel too wide; in the row after it the frame
  // fits, but the window would be wider than its own frame.
  const struct {
    const char* what;
    QVariant frame;
    QVariant size;
  } cases[] = {
      {"beyond the screen", QRect(area.right() + 10, area.top(), 300, 200), QSize(300, 200)},
      {"partly off it", QRect(area.right() - 100, area.top(), 300, 200), QSize(300, 200)},
      {"larger than it", QRect(area.left(), area.top(), area.width() + 1, 200),
       QSize(area.width(), 200)},
      {"a size larger than its frame", QRect(area.left(), area.top(), 300, 200), QSize(301, 200)},
      {"not a place", QStringLiteral("left of the lamp"), QSize(300, 200)},
      {"no size", QRect(area.left(), area.top(), 300, 200), QVariant()},
  };
  for (const auto& c : cases) {
    ProgramSettings settings(dir.path());
    settings.settings().setValue(QStringLiteral("windows/main/frame"), c.frame);
    settings.settings().setValue(QStringLiteral("windows/main/size"), c.size);
    QWidget window;
    // An odd size and place, so that a refused restore that had already moved or resized the
    // window would show.
    window.resize(123, 45);
    window.move(7, 8);
    EXPECT_FALSE(settings.restoreWindow(QStringLiteral("main"), window)) << c.what;
    EXPECT_EQ(window.size(), QSize(123, 45)) << c.what;
    EXPECT_EQ(window.pos(), QPoint(7, 8)) << c.what;
  }
}

// First a pace is kept and read back, then each unreadable text overwrites it in the same folder,
// so an answer of Fast in the loop would be the old value. "Fast" is among the refused texts: the
// name of the enumerator is not the form in which the pace is kept.
TEST(ProgramSettingsTest, APaceThatCannotBeReadIsForgotten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    ProgramSettings settings(dir.path());
    settings.setAutoSpeed(AutoSpeed::Fast);
    ASSERT_TRUE(settings.sync());
  }
  EXPECT_EQ(ProgramSettings(dir.path()).autoSpeed(), AutoSpeed::Fast);
  for (const char* unreadable : {"", "Fast", "slow", "2"}) {
    ProgramSettings settings(dir.path());
    settings.settings().setValue(QStringLiteral("play/autoSpeed"), QString::fromUtf8(unreadable));
    EXPECT_EQ(settings.autoSpeed(), std::nullopt) << unreadable;
    // With no pace asked for and none readable, the start falls back to Designed.
    EXPECT_EQ(settings.startingSpeed(std::nullopt), AutoSpeed::Designed) << unreadable;
  }
}

// The screens lie side by side: the first has columns 0 to 1279, the second begins at 1280. A
// frame at 1200, 200 wide, ends at column 1399; the two screens cover it together, yet it does not
// fit, as neither holds it whole. Edges count as inside: a frame equal to a screen fits, and one
// column more does not.
TEST(ProgramSettingsTest, AFrameFitsWhenItLiesWholeOnOneScreen) {
  const QList<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
  const struct {
    QRect frame;
    bool fits;
  } cases[] = {
      {QRect(0, 0, 1280, 1024), true},     {QRect(1300, 100, 500, 500), true},
      {QRect(1200, 0, 200, 200), false},   {QRect(-1, 0, 100, 100), false},
      {QRect(0, 1000, 100, 100), false},   {QRect(1280, 0, 1920, 1080), true},
      {QRect(1280, 0, 1921, 1080), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgramSettings::fits(c.frame, screens), c.fits)
        << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x" << c.frame.height();
  }
  // With no screen at all, nothing fits.
  EXPECT_FALSE(ProgramSettings::fits(QRect(0, 0, 10, 10), {}));
}

// The hall's weights of a hidden day and the choice of them come back; weights that are not six
// numbers with a positive sum give the defaults.
TEST(ProgramSettingsTest, TheHallsWeightsComeBackAndUnreadableOnesGiveTheDefaults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    ProgramSettings settings(dir.path());
    EXPECT_EQ(settings.hallWeights(), ProgramSettings::kDefaultHallWeights);
    EXPECT_FALSE(settings.drawsFromHall());
    // Single weights may be zero or fractional as long as the sum, here 43.5, is positive.
    settings.setHallWeights({0, 0, 1, 2.5, 0, 40});
    settings.setDrawsFromHall(true);
    ASSERT_TRUE(settings.sync());
  }
  {
    ProgramSettings settings(dir.path());
    // The outer parentheses keep the macro from taking the commas between the braces as separators
    // of its own arguments.
    EXPECT_EQ(settings.hallWeights(), (analysis::Prior{0, 0, 1, 2.5, 0, 40}));
    EXPECT_TRUE(settings.drawsFromHall());
  }
  // The last text has a positive sum, 4, and is still refused for its one negative weight.
  for (const char* bad : {"0,0,0,0,0,0", "1,2,3", "a,b,c,d,e,f", "1,1,1,-1,1,1"}) {
    ProgramSettings settings(dir.path());
    settings.settings().setValue(QStringLiteral("practice/hallWeights"), QString::fromUtf8(bad));
    EXPECT_EQ(settings.hallWeights(), ProgramSettings::kDefaultHallWeights) << bad;
  }
}

// The panel 判断's games left and move's cost come back as given; each value that is not there,
// not a number or out of its box's range is the default, the others as kept.
TEST(ProgramSettingsTest, TheAdvicesChoicesComeBackAndEachUnreadableValueIsTheDefault) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Chosen by hours, so games() ignores the 1234 and multiplies hours by games per hour. A moving
  // cost of 0 is a valid choice and must come back as 0, not as the default.
  const AdviceChoices given{true, 1234, 2.5, 650, 0};
  {
    ProgramSettings settings(dir.path());
    EXPECT_EQ(settings.adviceChoices(), AdviceChoices{});
    settings.setAdviceChoices(given);
    ASSERT_TRUE(settings.sync());
  }
  {
    ProgramSettings settings(dir.path());
    EXPECT_EQ(settings.adviceChoices(), given);
    EXPECT_EQ(settings.adviceChoices().games(), 1625);  // 2.5 × 650
  }
  struct Bad {
    const char* key;
    const char* value;
  } bads[] = {
      {"advice/gamesLeft", "0"},  {"advice/gamesLeft", "32768"}, {"advice/gamesLeft", "many"},
      {"advice/hoursLeft", "0"},  {"advice/hoursLeft", "100"},   {"advice/gamesPerHour", "0"},
      {"advice/moveGames", "-1"}, {"advice/moveGames", "x"},     {"advice/gamesLeftBy", "minutes"}};
  for (const Bad& bad : bads) {
    SCOPED_TRACE(std::string(bad.key) + "=" + bad.value);
    ProgramSettings settings(dir.path());
    // All choices are written properly first and then a single key is spoiled, so the comparison
    // also shows that the others survive.
    settings.setAdviceChoices(given);
    settings.settings().setValue(QString::fromUtf8(bad.key), QString::fromUtf8(bad.value));
    const AdviceChoices read = settings.adviceChoices();
    AdviceChoices expected = given;
    const AdviceChoices defaults;
    // As a std::string, so that == below compares the characters and not two pointers.
    const std::string key = bad.key;
    if (key == "advice/gamesLeft") expected.gamesLeft = defaults.gamesLeft;
    if (key == "advice/hoursLeft") expected.hours = defaults.hours;
    if (key == "advice/gamesPerHour") expected.gamesPerHour = defaults.gamesPerHour;
    if (key == "advice/moveGames") expected.moveGames = defaults.moveGames;
    if (key == "advice/gamesLeftBy") expected.byHours = defaults.byHours;
    EXPECT_EQ(read, expected);
  }
}

// The estimate's prior last chosen comes back in the form `--prior` takes; the weights as an
// earlier version kept them (the game's own number form) still read; one that is no prior is
// the uniform one. The hall's weights are written in that same form.
TEST(ProgramSettingsTest, ThePriorComesBackAndOneThatIsNoPriorIsTheUniformOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    ProgramSettings settings(dir.path());
    EXPECT_EQ(settings.priorText(), QString()) << "uniform until one is chosen";
    settings.setPriorText(QStringLiteral("1,1,1,1,2,2"));
    settings.setHallWeights({0.5, 0, 1, 2.5, 0, 40});
    ASSERT_TRUE(settings.sync());
  }
  {
    ProgramSettings settings(dir.path());
    EXPECT_EQ(settings.priorText(), QStringLiteral("1,1,1,1,2,2"));
    // Read as the raw text: one string with commas and no spaces, not a list of six values.
    EXPECT_EQ(settings.settings().value(QStringLiteral("practice/hallWeights")).toString(),
              QStringLiteral("0.5,0,1,2.5,0,40"));
  }
  // Spaces after the commas are accepted and dropped on reading; the texts that are no prior read
  // as empty, the same answer as when none was ever chosen.
  const struct {
    const char* kept;
    const char* read;
  } cases[] = {
      {"1, 1, 1, 1, 2, 2", "1,1,1,1,2,2"},
      {"0,0,0,0,0,0", ""},
      {"1,2,3", ""},
      {"a,b,c,d,e,f", ""},
      {"1,1,1,-1,1,1", ""},
  };
  for (const auto& c : cases) {
    ProgramSettings settings(dir.path());
    settings.settings().setValue(QStringLiteral("estimate/prior"), QString::fromUtf8(c.kept));
    EXPECT_EQ(settings.priorText(), QString::fromUtf8(c.read)) << c.kept;
  }
  ProgramSettings settings(dir.path());
  // The number form with a capital E and a padded exponent must still be read as a weight, or the
  // whole set would turn into the defaults.
  settings.settings().setValue(QStringLiteral("practice/hallWeights"),
                               QStringLiteral("1E-05,1,1,1,1,1"));
  EXPECT_EQ(settings.hallWeights(), (analysis::Prior{1e-5, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace pachislot
