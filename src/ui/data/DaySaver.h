// Saves the day as CSV files: asks for a name (a save dialog unless a chooser is set) and writes
// beside it, for a name <base> or <base>.csv, every file of files(): <base>-bonuses.csv (the
// record grid), -series.csv (the day's net-medals series), -summary.csv (the row the setting
// estimate reads: counts, play style, setting and prior) and -log.csv (the game log, each role by
// its name in the machine's description, each draw by its number in the day: a day put back from
// its kept state logs from the draw after it, and its file is read with estimate --log
// --mid-day). Each file is UTF-8 with a byte-order mark and a header row.
//
// Before writing, it asks whether to replace the files of the set that are already there, naming
// them, and asks nothing when none is. The set is written whole or not at all (FileSetWriter):
// a failure leaves every old file as it was, and a message box names every file that failed with
// the reason. Nothing of the day is touched either way.
//
// Ownership: the day's data and the record grid belong to the caller and must outlive the saver,
// as must a file layer or a summary source given to it; the dialogs open over `parent`.
// Threads: the window thread only; save() blocks while a dialog or a question is open.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "record/DayCsv.h"
#include "record/DayData.h"
#include "record/ScoreGrid.h"
#include "runtime/FileLayer.h"
#include "runtime/FileSetWriter.h"
#include "runtime/PosixFileLayer.h"

class QWidget;

namespace pachislot {

class DaySaver {
 public:
  // Where to save: a name chosen by the player, empty when the choice was cancelled.
  using PathChooser = std::function<QString()>;
  // What the summary row holds at the moment of the save.
  using SummarySource = std::function<SummaryRow()>;

  DaySaver(const DayData& day, const ScoreGrid& grid, QWidget* parent);

  // True once every file was written; false when the player cancelled or a write failed (said).
  bool save();
  void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }
  void setSummarySource(SummarySource source) { m_summary = std::move(source); }
  // The folder the save dialog opens in; empty (the default): the current folder.
  void setStartFolder(const QString& folder) { m_startFolder = folder; }
  // The file operations to save through (a test's failing layer); null: the disk's.
  void setFileLayer(FileLayer* layer) { m_pLayer = layer != nullptr ? layer : &m_disk; }

  // The files a chosen name gives, each with its whole text as the day stands now.
  std::vector<FileToWrite> files(const QString& chosen) const;
  // Leaves the records' small-role counter cells empty (a day whose setting is hidden).
  void setCounterHidden(bool hidden) noexcept { m_bCounterHidden = hidden; }
  bool counterHidden() const noexcept { return m_bCounterHidden; }

  static QString bonusesPath(const QString& chosen);
  static QString seriesPath(const QString& chosen);
  static QString summaryPath(const QString& chosen);
  // The save dialog's title and its proposed name.
  static QString dialogTitle();
  static QString proposedName() { return QStringLiteral("pachislot-day.csv"); }
  static QString logPath(const QString& chosen);

  // The game log's role names by their button (MachineDescription::logNames); a button with no
  // name is written as its number.
  void setRoleNames(std::vector<std::string> names) { m_roleNames = std::move(names); }

  // Writes one file whole, or leaves the old one as it was and names the failure in a message
  // box over `parent`; true when it was written.
  static bool writeFile(QWidget* parent, const QString& path, const std::string& text);

 private:
  QString choosePath();
  bool confirmReplacing(const std::vector<std::string>& existing);
  static void showFaults(QWidget* parent, const FileSetOutcome& outcome);

  const DayData& m_day;
  const ScoreGrid& m_grid;
  QWidget* m_pParent;
  PathChooser m_chooser;
  SummarySource m_summary;
  QString m_startFolder;
  PosixFileLayer m_disk;
  FileLayer* m_pLayer = &m_disk;
  bool m_bCounterHidden = false;
  std::vector<std::string> m_roleNames;
};

}  // namespace pachislot
