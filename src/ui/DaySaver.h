// Saves the day as three CSV files: asks for a path (a file dialog unless a chooser is set) and
// writes <path without .csv>-bonuses.csv (the record grid), -series.csv (the day's net-medals
// series) and -log.csv (the game log, UTF-8 with a byte-order mark, each role by its name in the
// machine's description, each draw by its number in the day: a day put back from its kept state
// logs from the draw after it, and its file is read with estimate --log --mid-day). A write error
// is shown in a message box; nothing of the day is touched either way.
//
// Ownership: the day's data and the record grid belong to the caller and must outlive the saver;
// the dialogs open over `parent`. Threads: the window thread only; save() blocks while a dialog
// is open.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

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
  // Leaves the records' small-role counter cells empty (a day whose setting is hidden).
  void setCounterHidden(bool hidden) noexcept { m_bCounterHidden = hidden; }
  bool counterHidden() const noexcept { return m_bCounterHidden; }

  // The two files a chosen path gives.
  static QString bonusesPath(const QString& chosen);
  static QString seriesPath(const QString& chosen);
  static QString logPath(const QString& chosen);

  // The game log's role names by their button (MachineDescription::logNames); a button with no
  // name is written as its number.
  void setRoleNames(std::vector<std::string> names) { m_roleNames = std::move(names); }

  // Writes one file whole, or leaves the old one as it was and says so in a message box over
  // `parent`; true when it was written.
  static bool writeFile(QWidget* parent, const QString& path, const std::string& text);

 private:
  const DayData& m_day;
  const ScoreGrid& m_grid;
  QWidget* m_pParent;
  PathChooser m_chooser;
  bool m_bCounterHidden = false;
  std::vector<std::string> m_roleNames;
};

}  // namespace pachislot
