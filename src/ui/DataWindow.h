// The data window "データ" on screen: the slump graph (net medals over counted games, a zero line,
// a red marker where each Big began and a blue one where each Reg began), the data counter, the
// setting estimate (six bars) and the analysis table of the current skill-stop rate and hazushi,
// and a button that saves the day as two CSV files. It is the day's DataDisplay: each push copies
// the new points into the graph and grows its axes.
//
// The two computations are given from outside. The analysis (a table of rows for a skill-stop
// rate and hazushi, which may take seconds) runs on a worker thread of Qt's pool whenever the
// rate, the hazushi box or its games change, and only the latest request is kept; its rows come
// back on the window thread. The estimate (a posterior over the six settings from the day's
// counts and the table's rows) runs on the window thread at every push. With either unset, its
// panel says so instead of showing figures.
//
// A close by the user minimises the window with everything kept; a close from the program is let
// through.
//
// Ownership: the day's data, the machine and the record grid belong to the main window and must
// outlive this window; it attaches itself as the day's display and detaches itself when it goes.
// A computation still running then finishes on its worker with its result thrown away.
// Threads: everything but the analysis function runs on the window thread.
#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "record/DataDisplay.h"
#include "record/DayData.h"
#include "record/ScoreGrid.h"
#include "slot/SlotInf.h"

class QBarSet;
class QChart;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QTableWidget;
class QValueAxis;

namespace pachislot {

class DataWindow final : public QWidget, public DataDisplay {
 public:
  static constexpr int kSettings = 6;
  // The designed size in pixels at 96 dpi; start-up may give it the room under the other two.
  static constexpr int kWidth = 1270;
  static constexpr int kHeight = 420;
  // Pushes closer together than this are drawn together, at the end of the interval: auto play
  // pushes every 10 counted games, some 30 times a second, and each drawing of a long line
  // takes time from the 1 ms auto-play timer. By hand games are further apart.
  static constexpr int kRedrawMs = 250;
  // The graph draws at most this many points of the line: a longer day is drawn as the lowest
  // and the highest point of each run of games, in their order, about four to a pixel of the
  // plot, so that no peak or trough is lost and the graph's memory does not grow with the day.
  static constexpr qsizetype kDrawnPoints = 4096;
  // The points a line of `points` is drawn with (all of them when there are few enough).
  static QList<QPointF> drawnPoints(const QList<QPointF>& points);

  // The analysis table for a skill-stop rate (1..100) and hazushi games (none: the box unticked).
  // May block for seconds; runs off the window thread; may throw (the message is shown).
  using AnalysisFunction =
      std::function<std::vector<SettingRow>(int stopRate, std::optional<int> hazushi)>;
  // The posterior of settings 1..6 from the day's counts and the table's rows. Runs on the
  // window thread at every push; may throw (the message is shown).
  using EstimateFunction = std::function<std::array<double, kSettings>(
      const DayCounts& counts, const std::vector<SettingRow>& rows)>;
  // Where to save: a path chosen by the player, empty when the choice was cancelled.
  using PathChooser = std::function<QString()>;

  DataWindow(DayData& day, const SlotInf& slot, const ScoreGrid& grid, QWidget* parent = nullptr);
  ~DataWindow() override;
  DataWindow(const DataWindow&) = delete;
  DataWindow& operator=(const DataWindow&) = delete;

  // DataDisplay.
  void showDay(const DayView& view) override;
  // 0 draws every push at once (tests); a pending drawing is done now.
  void setRedrawInterval(int milliseconds);

  // The computations; setting the analysis starts it for the current rate and hazushi.
  void setAnalysis(AnalysisFunction analysis);
  void setEstimator(EstimateFunction estimator);
  // Rereads the skill-stop rate and hazushi from the machine and starts the analysis when they
  // differ from those of the table shown or asked for.
  void playStyleChanged();

  // What the panels show, as plain values.
  void showAnalysis(const std::vector<SettingRow>& rows);
  void showPosterior(const std::array<double, kSettings>& posterior);

  // The save button: asks for a path (a file dialog unless a chooser is set) and writes
  // <path without .csv>-bonuses.csv and -series.csv. A write error is shown in a message box;
  // nothing of the day is touched either way.
  void save();
  void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }
  // The two files a chosen path gives.
  static QString bonusesPath(const QString& chosen);
  static QString seriesPath(const QString& chosen);

  // The widgets, for tests.
  QLineSeries* slumpSeries() const { return m_pSlump; }
  QScatterSeries* bigMarkers() const { return m_pBigMarkers; }
  QScatterSeries* regMarkers() const { return m_pRegMarkers; }
  QLineSeries* zeroLine() const { return m_pZero; }
  QValueAxis* gamesAxis() const { return m_pAxisX; }
  QValueAxis* medalsAxis() const { return m_pAxisY; }
  QLabel* currentLabel() const { return m_pCurrent; }
  // The value label of a counter: "games", "big", "reg", "combined", "net", "payout",
  // "longest", "bells"; null for another name.
  QLabel* counter(const QString& name) const;
  QBarSet* estimateBars() const { return m_pEstimateBars; }
  QLabel* estimateLabel() const { return m_pEstimateText; }
  QLabel* analysisLabel() const { return m_pAnalysisText; }
  QTableWidget* analysisTable() const { return m_pTable; }
  QPushButton* saveButton() const { return m_pSave; }
  // True from the start of a table's making until its rows (or its error) are shown.
  bool analysisRunning() const { return m_bComputing; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Style {
    int stopRate = 0;
    std::optional<int> hazushi;
    bool operator==(const Style&) const = default;
  };
  struct Outcome {
    int generation = 0;  // of the analysis function that made it
    Style style;
    std::vector<SettingRow> rows;
    std::string error;  // what the analysis threw; rows unset then
  };

  QWidget* buildGraph();
  QWidget* buildCounters();
  QWidget* buildEstimate();
  QWidget* buildAnalysis();
  Style currentStyle() const;
  void startAnalysis();
  void analysisFinished();
  void showStyle(const Style& style, const QString& state);
  void estimate();
  void redraw();
  void growAxes(std::int64_t games);
  bool writeFile(const QString& path, const std::string& text);

  DayData& m_day;
  const SlotInf& m_slot;
  const ScoreGrid& m_grid;
  AnalysisFunction m_analysis;
  EstimateFunction m_estimator;
  PathChooser m_chooser;

  DayCounts m_counts;
  std::vector<SettingRow> m_rows;  // the table shown; empty before the first
  std::optional<Style> m_asked;    // the style the table shows or is being made for
  bool m_bComputing = false;
  int m_generation = 0;  // counts the analysis functions given
  QFutureWatcher<Outcome> m_watcher;
  QList<QPointF> m_points;  // the slump line, from the origin, as the next redraw shows it
  QList<QPointF> m_bigPoints;
  QList<QPointF> m_regPoints;
  bool m_bPointsChanged = false;
  bool m_bMarkersChanged = false;
  int m_iRedrawMs = kRedrawMs;
  QElapsedTimer m_sinceRedraw;
  QTimer m_redrawTimer;
  std::int32_t m_minNet = 0;
  std::int32_t m_maxNet = 0;
  std::int64_t m_shownGamesMax = -1;

  QChart* m_pChart = nullptr;
  QLineSeries* m_pSlump = nullptr;
  QLineSeries* m_pZero = nullptr;
  QScatterSeries* m_pBigMarkers = nullptr;
  QScatterSeries* m_pRegMarkers = nullptr;
  QValueAxis* m_pAxisX = nullptr;
  QValueAxis* m_pAxisY = nullptr;
  QLabel* m_pCurrent = nullptr;
  std::vector<std::pair<QString, QLabel*>> m_counters;
  QBarSet* m_pEstimateBars = nullptr;
  QLabel* m_pEstimateText = nullptr;
  QLabel* m_pAnalysisText = nullptr;
  QTableWidget* m_pTable = nullptr;
  QPushButton* m_pSave = nullptr;
};

}  // namespace pachislot
