// The data window's newer panels and words, as the player meets them: the bonus history and the
// hamari distribution beside the counter, the games since the last bonus and the day's highest
// and lowest net; a setting named only when its lead means something; the prior stated and chosen
// by clicking and typing, and the one the estimate uses; the table's bell column; and a window
// that, at every size it allows, shows every figure whole, its panels side by side or on tabs.
#include <QBarSet>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "DataWindowTestSupport.h"
#include "ui/data/AnalysisPanel.h"
#include "ui/data/BonusListPanel.h"
#include "ui/data/CounterPanel.h"
#include "ui/data/EstimatePanel.h"
#include "ui/data/HamariPanel.h"
#include "ui/data/PosteriorPanel.h"
#include "ui/data/SlumpPanel.h"

namespace pachislot::uitest {
namespace {

QStringList rowTexts(const QTableWidget* table, int row) {
  QStringList texts;
  for (int c = 0; c < table->columnCount(); ++c) {
    texts << (table->item(row, c) != nullptr ? table->item(row, c)->text() : QString());
  }
  return texts;
}

// ---- The bonus history and the hamari distribution -------------------------------------------

TEST_F(StandaloneDataWindowTest, TheHistoryListsEveryBonusLatestFirstWithItsGameHamariAndMedals) {
  for (int g = 1; g <= 130; ++g) day.settledGame(counted(3 * g, 0));
  day.bonusStarted(true);
  const QTableWidget* table = window->bonusListPanel().table();
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(rowTexts(table, 0), (QStringList{"1", "130", "BIG", "130 G", "消化中"}));
  day.bonusClosed(250);  // a Reg taken inside the Big closes the Big's record first
  day.bonusStarted(false);
  day.bonusClosed(104);
  day.bonusEnded();
  for (int g = 131; g <= 1350; ++g) day.settledGame(counted(3 * g, 354));
  day.bonusStarted(true);
  day.bonusClosed(360);
  day.bonusEnded();
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(rowTexts(table, 0), (QStringList{"3", "1350", "BIG", "1220 G", "360 枚"}));
  EXPECT_EQ(rowTexts(table, 1), (QStringList{"2", "130", "REG", "0 G", "104 枚"}));
  EXPECT_EQ(rowTexts(table, 2), (QStringList{"1", "130", "BIG", "130 G", "250 枚"}));
  EXPECT_EQ(table->item(0, 2)->foreground().color(), QColor(220, 0, 0));
  EXPECT_EQ(table->item(1, 2)->foreground().color(), QColor(0, 70, 230));

  // The distribution counts the same hamari.
  HamariBins bins{};
  bins[0] = 1;
  bins[1] = 1;
  bins[10] = 1;
  EXPECT_EQ(window->hamariPanel().shownBins(), bins);
  EXPECT_EQ(window->hamariPanel().shownBins(), day.counts().hamariBins);
  EXPECT_EQ(HamariPanel::binName(0), QStringLiteral("0〜99 G"));
  EXPECT_EQ(HamariPanel::binName(10), QStringLiteral("1000 G〜"));
}

TEST_F(StandaloneDataWindowTest, TheDistributionsBarsAreAsLongAsTheirCountsAgainstTheLargest) {
  const int runs[] = {50, 150, 40, 70, 120, 30};  // bins 0, 1, 0, 0, 1, 0
  std::int64_t g = 0;
  for (const int run : runs) {
    for (int i = 0; i < run; ++i, ++g) day.settledGame(counted(3 * (g + 1), 0));
    day.bonusStarted(false);
    day.bonusClosed(100);
    day.bonusEnded();
  }
  window->hamariPanel().resize(400, 400);
  const HamariPanel& panel = window->hamariPanel();
  ASSERT_EQ(panel.shownBins()[0], 4);
  ASSERT_EQ(panel.shownBins()[1], 2);
  EXPECT_GT(panel.barRect(0).width(), 0);
  EXPECT_NEAR(panel.barRect(1).width() * 2.0, panel.barRect(0).width(), 1.0);
  EXPECT_EQ(panel.barRect(5).width(), 0);
  // Each row at its own height, below the one before.
  EXPECT_GE(panel.barRect(1).top(), panel.barRect(0).bottom());
}

// In the program: the history is the record grid's, the counter's 現在 the main window's ハマリ数.
TEST_F(DataWindowTest, AfterAutoPlayTheHistoryIsTheRecordGridsAndTheCurrentRunTheMainWindows) {
  typeWhole(window->text2(), QStringLiteral("500"));
  slot().random().seed(11);
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !slot().isAuto(); }, 60000));
  data().setRedrawInterval(0);
  const QTableWidget* table = data().bonusListPanel().table();
  const ScoreGrid& grid = tarnis().scoreGraph().ScoreGrid1;
  ASSERT_GE(grid.recordCount(), 2);
  ASSERT_EQ(table->rowCount(), grid.recordCount());
  int row = table->rowCount() - 1;  // the first record is the last row
  for (const Score* s = grid.first(); s != nullptr; s = s->getNext(), --row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(table->item(row, 2)->text(),
              s->isBig ? QStringLiteral("BIG") : QStringLiteral("REG"));
    EXPECT_EQ(table->item(row, 3)->text(), QStringLiteral("%1 G").arg(s->Hamari));
    EXPECT_EQ(table->item(row, 4)->text(), QStringLiteral("%1 枚").arg(s->Medals));
  }
  EXPECT_EQ(data().counterPanel().value(DayCounter::Current)->text(),
            window->text1(3)->text() + QStringLiteral(" G"));
}

// ---- The prior, chosen as the player does ------------------------------------------------------

class PriorTest : public StandaloneDataWindowTest {
 protected:
  void SetUp() override {
    StandaloneDataWindowTest::SetUp();
    window->setEstimator([this](const DayCounts& counts,
                                const std::vector<analysis::SettingRow>& rows,
                                const analysis::Prior& prior) {
      usedPriors.push_back(prior);
      return fakePosterior(counts, rows, prior);
    });
    window->setAnalysis(&fakeRows);
    window->setMachine(standardMachine());
    ASSERT_TRUE(waitForAnalysis());
    // A game that drew nothing, as the sequence reads it.
    SettledGame game = counted(3, 0);
    game.draw = {DrawKind::Ordinary, 0, 3, 0};
    day.settledGame(game);
  }
  EstimatePanel& panel() { return window->estimatePanel(); }
  // Picks an entry of the prior's list with the keyboard, as the player does.
  void pick(int entry) {
    QComboBox* list = panel().priorList();
    list->setFocus();
    while (list->currentIndex() < entry) QTest::keyClick(list, Qt::Key_Down, Qt::NoModifier, 10);
    while (list->currentIndex() > entry) QTest::keyClick(list, Qt::Key_Up, Qt::NoModifier, 10);
  }

  std::vector<analysis::Prior> usedPriors;
};

TEST_F(PriorTest, ThePanelStatesTheUniformPriorFromTheStart) {
  EXPECT_EQ(panel().priorList()->currentText(), QStringLiteral("一様"));
  EXPECT_FALSE(panel().weightsBox()->isEnabled());
  ASSERT_FALSE(usedPriors.empty());
  EXPECT_EQ(usedPriors.back(), analysis::kUniformPrior);
  EXPECT_EQ(window->priorText(), QString());
}

TEST_F(PriorTest, HallWeightsTypedKeyByKeyAreThePriorTheEstimateUses) {
  pick(1);
  EXPECT_EQ(panel().priorList()->currentText(), QStringLiteral("ホール配分"));
  ASSERT_TRUE(panel().weightsBox()->isEnabled());
  typeKeys(panel().weightsBox(), QStringLiteral("1, 1, 1, 1, 2, 2"), 5);
  QTest::keyClick(panel().weightsBox(), Qt::Key_Return, Qt::NoModifier, 5);
  const analysis::Prior hall{1, 1, 1, 1, 2, 2};
  ASSERT_FALSE(usedPriors.empty());
  EXPECT_EQ(usedPriors.back(), hall);
  // What the panel shows is what the estimate used, and what the window keeps.
  EXPECT_EQ(panel().weightsBox()->text(), QStringLiteral("1,1,1,1,2,2"));
  EXPECT_EQ(window->priorText(), QStringLiteral("1,1,1,1,2,2"));
  const std::array<double, 6> shown = panel().countsPosterior();
  const std::array<double, 6> expected =
      fakePosterior(day.counts(), fakeRows(100, std::nullopt), hall);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(shown[i], expected[i]);
  // The day read draw by draw starts from it too: its bars, its words and its picture.
  ASSERT_TRUE(window->sequence().has_value());
  const std::array<double, 6> sequence = window->sequence()->posterior(hall);
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    EXPECT_DOUBLE_EQ(panel().bar(s)->at(s - 1), sequence[static_cast<std::size_t>(s - 1)]);
    const QList<QPointF> line = window->posteriorPanel().line(s)->points();
    ASSERT_FALSE(line.isEmpty());
    EXPECT_DOUBLE_EQ(line.back().y(), sequence[static_cast<std::size_t>(s - 1)]);
  }
  EXPECT_TRUE(panel().label()->text().startsWith(QStringLiteral("ホール配分 1,1,1,1,2,2から: ")))
      << panel().label()->text().toStdString();

  // Back to uniform by the list; the weights stay in the box for the next time.
  pick(0);
  EXPECT_EQ(usedPriors.back(), analysis::kUniformPrior);
  EXPECT_TRUE(panel().label()->text().startsWith(QStringLiteral("一様な事前分布から: ")));
  EXPECT_DOUBLE_EQ(panel().bar(6)->at(5), window->sequence()->posterior()[5]);
  EXPECT_FALSE(panel().weightsBox()->isEnabled());
  EXPECT_EQ(window->priorText(), QString());
  pick(1);
  EXPECT_EQ(usedPriors.back(), hall);
}

TEST_F(PriorTest, WeightsThatAreNoPriorAreRefusedWithAWarningAndTheOldOnesStay) {
  pick(1);
  typeKeys(panel().weightsBox(), QStringLiteral("4,2,2,1,1,1"), 5);
  QTest::keyClick(panel().weightsBox(), Qt::Key_Tab, Qt::NoModifier, 5);
  const analysis::Prior kept{4, 2, 2, 1, 1, 1};
  ASSERT_EQ(usedPriors.back(), kept);
  for (const char* bad : {"1,1,1,1,1", "0,0,0,0,0,0", "1,1,1,1,1,-2", "1,1,1,1,1,x"}) {
    SCOPED_TRACE(bad);
    const std::size_t used = usedPriors.size();
    ModalAnswers answers;
    typeKeys(panel().weightsBox(), QString::fromUtf8(bad), 5);
    QTest::keyClick(panel().weightsBox(), Qt::Key_Return, Qt::NoModifier, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.seen().empty(); }, 3000));
    EXPECT_EQ(answers.seen()[0].title, QStringLiteral("事前分布"));
    EXPECT_TRUE(answers.seen()[0].text.contains(QString::fromUtf8(bad)));
    EXPECT_EQ(panel().weightsBox()->text(), QStringLiteral("4,2,2,1,1,1"));
    EXPECT_EQ(usedPriors.size(), used);  // no estimate with what was refused
    EXPECT_EQ(window->priorText(), QStringLiteral("4,2,2,1,1,1"));
  }
}

TEST_F(PriorTest, AKeptPriorIsPutBackAndABadOneRefused) {
  EXPECT_TRUE(window->setPriorText(QStringLiteral("1,1,1,1,2,2")));
  EXPECT_EQ(panel().priorList()->currentText(), QStringLiteral("ホール配分"));
  EXPECT_EQ(panel().weightsBox()->text(), QStringLiteral("1,1,1,1,2,2"));
  EXPECT_EQ(usedPriors.back(), (analysis::Prior{1, 1, 1, 1, 2, 2}));
  EXPECT_FALSE(window->setPriorText(QStringLiteral("1,2")));
  EXPECT_EQ(window->priorText(), QStringLiteral("1,1,1,1,2,2"));
  EXPECT_TRUE(window->setPriorText(QString()));
  EXPECT_EQ(panel().priorList()->currentText(), QStringLiteral("一様"));
  EXPECT_EQ(usedPriors.back(), analysis::kUniformPrior);
}

// ---- Every figure whole at every size the window allows -----------------------------------

// The room a view item leaves its text inside a cell, as the style draws it.
int textMargin(const QWidget* widget) {
  return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// Every cell and header of a table fits its column, so none is drawn with "…", and every column
// is in view.
void expectWholeCells(const QTableWidget* table) {
  int columns = 0;
  for (int c = 0; c < table->columnCount(); ++c) columns += table->columnWidth(c);
  EXPECT_LE(columns, table->viewport()->width()) << table->objectName().toStdString();
  const QFontMetrics metrics(table->font());
  for (int c = 0; c < table->columnCount(); ++c) {
    const int room = table->columnWidth(c) - 2 * textMargin(table);
    const QString header = table->horizontalHeaderItem(c)->text();
    EXPECT_LE(QFontMetrics(table->horizontalHeader()->font()).horizontalAdvance(header),
              table->columnWidth(c))
        << header.toStdString();
    for (int r = 0; r < table->rowCount(); ++r) {
      const QTableWidgetItem* item = table->item(r, c);
      if (item == nullptr) continue;
      EXPECT_LE(metrics.horizontalAdvance(item->text()), room)
          << table->objectName().toStdString() << " row " << r << " column " << c << ": "
          << item->text().toStdString();
    }
  }
}

// Every label shown is at least as wide and as high as its text needs.
void expectWholeLabels(const QWidget* window) {
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
    EXPECT_GE(label->height(), label->minimumSizeHint().height()) << label->text().toStdString();
  }
}

// Each table on its own, at the least size it asks for, with its widest figures.
TEST(TablePanelsTest, AtItsLeastSizeEveryTableShowsEveryFigureWhole) {
  AnalysisPanel analysisPanel;
  std::vector<analysis::SettingRow> rows;
  for (int s = 1; s <= 6; ++s) rows.push_back({s, 1.0 / 8888.8, 1.0 / 9999.9, 1.4567, 0.0123});
  analysisPanel.showTable(rows);
  BonusListPanel listPanel;
  DayBonus wide{99999, 9999, -9999, true, true};
  std::vector<DayBonus> bonuses(12, wide);
  DayView view;
  view.bonuses = bonuses;
  view.counts.bigs = 9999;
  listPanel.showDay(view);
  for (QWidget* panel : std::initializer_list<QWidget*>{&analysisPanel, &listPanel}) {
    panel->show();
    panel->resize(panel->minimumSizeHint());
    QTest::qWait(20);
    ASSERT_EQ(panel->size(), panel->minimumSizeHint());
    for (const QTableWidget* table : panel->findChildren<QTableWidget*>()) expectWholeCells(table);
  }
}

TEST_F(StandaloneDataWindowTest, AtEverySizeTheWindowAllowsEveryFigureShowsWhole) {
  window->setAnalysis([](int, std::optional<int>) {
    std::vector<analysis::SettingRow> rows;
    for (int s = 1; s <= 6; ++s) rows.push_back({s, 1.0 / 8888.8, 1.0 / 9999.9, 1.4567, 0.37});
    return rows;
  });
  ASSERT_TRUE(waitForAnalysis());
  for (int g = 1; g <= 20; ++g) day.settledGame(counted(3 * g, 0));
  for (int b = 0; b < 30; ++b) {
    day.bonusStarted(b % 3 == 0);
    day.bonusClosed(-9999);
    day.bonusEnded();
  }
  // Every size that holds one arrangement or the other: the least is no larger than the wide
  // arrangement's least in either direction.
  const QSize least = window->minimumSize();
  const QSize wide = window->wideLeast();
  ASSERT_LE(least.width(), wide.width());
  ASSERT_LE(least.height(), wide.height());
  struct Case {
    const char* what;
    QSize size;
    bool wide;
  } cases[] = {
      {"the least", least, false},
      {"the least, much wider", QSize(wide.width() - 1, least.height()), false},
      {"the wide least but one pixel lower", wide - QSize(0, 1), false},
      {"the wide least", wide, true},
      {"under two windows on 1280 x 1024", QSize(1276, 422), true},
      {"the designed size", QSize(DataWindow::kWidth, DataWindow::kHeight), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->resize(c.size);
    QTest::qWait(30);
    ASSERT_EQ(window->size(), c.size.expandedTo(least));
    ASSERT_EQ(window->isWide(), c.wide);
    QTabWidget* tabs = window->tabs();
    for (int t = 0; t < tabs->count(); ++t) {
      SCOPED_TRACE(tabs->tabText(t).toStdString());
      tabs->setCurrentIndex(t);
      QTest::qWait(10);
      expectWholeLabels(window.get());
      for (const QTableWidget* table : window->findChildren<QTableWidget*>()) {
        if (table->isVisible()) expectWholeCells(table);
      }
      if (window->hamariPanel().isVisible()) {
        EXPECT_GE(window->hamariPanel().height(), window->hamariPanel().minimumSizeHint().height());
      }
    }
  }
}

// The estimate's words, however many lines they wrap into at the panel's width (a day put back
// says where its reading begins: a third line), are shown whole, side by side and on a tab, not
// cut at top and bottom; two lines' room at least, four at most (the bars keep theirs).
TEST_F(StandaloneDataWindowTest, TheEstimatesWordsShowWholeHoweverTheyWrap) {
  const std::array<double, 6> flat{1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6};
  const std::string resumed =
      "一様な事前分布から: まだどの設定とも言えない (どの設定も同じ16.7 %)"
      "　続きから再開した日は、子役カウンタが最初にクリアされた次の抽選から読みます";
  const std::string shortWords = "一様な事前分布から: まだどの設定とも言えない";
  EstimatePanel& panel = window->estimatePanel();
  QLabel* label = panel.label();
  const int spacing = label->fontMetrics().lineSpacing();
  // The height the label's words take at its width, as it draws them.
  const auto wordsHeight = [label] {
    return label->fontMetrics()
        .boundingRect(label->contentsRect(), Qt::TextWordWrap | Qt::AlignLeft, label->text())
        .height();
  };
  const struct {
    const char* what;
    QSize size;
    bool threeLines;  // the resumed day's words take three lines or more there
  } cases[] = {
      {"side by side on 1600 x 1200", QSize(1596, 560), true},
      {"side by side under two windows on 1280 x 1024", QSize(1276, 422), true},
      {"on a tab of its own", window->minimumSize(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window->resize(c.size);
    if (!window->isWide()) window->tabs()->setCurrentWidget(&panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible() && label->width() > 0; }));
    for (const std::string& words : {resumed, shortWords}) {
      SCOPED_TRACE(words);
      panel.showSequence(flat, words);
      const auto wanted = [&] {
        return std::clamp(wordsHeight(), 2 * spacing + 2, 4 * spacing + 2);
      };
      EXPECT_TRUE(QTest::qWaitFor([&] { return label->height() == wanted(); }))
          << label->height() << " px for " << wanted() << " px of words at " << label->width();
      EXPECT_GE(label->height(), std::min(wordsHeight(), 4 * spacing + 2));
      if (words == resumed && c.threeLines) {
        EXPECT_GT(wordsHeight(), 2 * spacing + 2) << "three lines or more";
      }
    }
    // Words longer still begin at the top of their room: only their end is cut.
    std::string longest;
    for (int i = 0; i < 12; ++i) longest += resumed;
    panel.showSequence(flat, longest);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->height() == 4 * spacing + 2; }));
    EXPECT_TRUE(label->alignment() & Qt::AlignTop);
    panel.showSequence(flat, shortWords);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->height() == 2 * spacing + 2; }))
        << label->height() << " px, words of " << wordsHeight() << " at " << label->width() << " ("
        << label->text().toStdString() << ")";
    EXPECT_TRUE(label->alignment() & Qt::AlignVCenter);
  }
}

}  // namespace
}  // namespace pachislot::uitest
