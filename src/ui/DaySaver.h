// Saves the day as two CSV files: asks for a path (a file dialog unless a chooser is set) and
// writes <path without .csv>-bonuses.csv (the record grid) and -series.csv (the day's net-medals
// series). A write error is shown in a message box; nothing of the day is touched either way.
//
// Ownership: the day's data and the record grid belong to the caller and must outlive the saver;
// the dialogs open over `parent`. Threads: the window thread only; save() blocks while a dialog
// is open.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "record/DayData.h"
#include "record/ScoreGrid.h"

class QWidget;

namespace pachislot {

class DaySaver {
 public:
  // Where to save: a path chosen by the player, empty when the choice was cancelled.
  using PathChooser = std::function<QString()>;

  DaySaver(const DayData& day, const ScoreGrid& grid, QWidget* parent);

  void save();
  void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }

  // The two files a chosen path gives.
  static QString bonusesPath(const QString& chosen);
  static QString seriesPath(const QString& chosen);

 private:
  bool writeFile(const QString& path, const std::string& text);

  const DayData& m_day;
  const ScoreGrid& m_grid;
  QWidget* m_pParent;
  PathChooser m_chooser;
};

}  // namespace pachislot
