/*
 * Saves the day as a set of four CSV files named after one name the player picks. save() gets the
 * name, builds every text in memory, asks before replacing files that exist, hands the set to a
 * FileSetWriter and reports its faults. An empty name or a refusal ends it before the writer
 * writes. Paths are QString towards the player and encoded bytes towards the writer, so they are
 * converted at that border.
 */
#include "ui/data/DaySaver.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cerrno>
#include <cstring>

#include "ui/widgets/PlayHold.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

// Drops one ending in any letter case, so "day", "day.csv" and "day.CSV" all lead to
// "day-log.csv"; "day.csv.csv" keeps its first ".csv".
QString withoutCsv(const QString& chosen) {
  QString base = chosen;
  if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
  return base;
}

// Uses Qt's file name encoding; fromDisk is its counterpart and turns the writer's paths back into
// text for the messages.
std::string onDisk(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString fromDisk(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// The byte order mark lets spreadsheet programs recognise the text as UTF-8.
std::string withBom(std::string text) {
  return std::string(kUtf8Bom) + std::move(text);
}

// The reason a file operation failed, in the player's words where it is a common one.
QString reasonOf(int error) {
  switch (error) {
    case ENOSPC:
      return QStringLiteral("ディスクに空きがありません");
    case EDQUOT:
      return QStringLiteral("ディスクの割り当てを超えています");
    case EACCES:
    case EPERM:
      return QStringLiteral("書き込む権限がありません");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("フォルダがありません");
    case EROFS:
      return QStringLiteral("読み取り専用の場所です");
    case EISDIR:
      return QStringLiteral("同じ名前のフォルダがあります");
    case ENAMETOOLONG:
      return QStringLiteral("名前が長すぎます");
    case EFBIG:
      return QStringLiteral("ファイルが大きすぎます");
    case EEXIST:
      return QStringLiteral("一時ファイルの名前が空いていません");
    default:
      return QStringLiteral("%1 (エラー %2)").arg(fromUtf8(std::strerror(error))).arg(error);
  }
}

// One line of the failure message: the file, what could not be done, and why.
QString faultLine(const FileFault& fault) {
  const QString file = fromDisk(fault.path);
  const QString helper = fromDisk(fault.helper);
  const QString why = reasonOf(fault.error);
  // Each arg() call fills its places in one pass, so a "%2" inside a file name is not taken for a
  // placeholder. Restore names the helper because it holds the original contents; Remove names it
  // because it is the file left behind.
  switch (fault.step) {
    case FileStep::Write:
      return QStringLiteral("%1: 書き込めません (%2)").arg(file, why);
    case FileStep::Keep:
      return QStringLiteral("%1: 元のファイルを控えられません (%2)").arg(file, why);
    case FileStep::Replace:
      return QStringLiteral("%1: 置き換えられません (%2)").arg(file, why);
    case FileStep::Restore:
      return QStringLiteral("%1: 元のファイルを戻せません。元の内容は %2 にあります (%3)")
          .arg(file, helper, why);
    case FileStep::Remove:
      return QStringLiteral("%1: 消せません (%2)").arg(helper, why);
  }
  return file;
}

}  // namespace

DaySaver::DaySaver(const DayData& day, const ScoreGrid& grid, QWidget* parent)
    : m_day(day), m_grid(grid), m_pParent(parent) {}

QString DaySaver::bonusesPath(const QString& chosen) {
  return withoutCsv(chosen) + QStringLiteral("-bonuses.csv");
}

QString DaySaver::seriesPath(const QString& chosen) {
  return withoutCsv(chosen) + QStringLiteral("-series.csv");
}

QString DaySaver::summaryPath(const QString& chosen) {
  return withoutCsv(chosen) + QStringLiteral("-summary.csv");
}

QString DaySaver::logPath(const QString& chosen) {
  return withoutCsv(chosen) + QStringLiteral("-log.csv");
}

QString DaySaver::dialogTitle() {
  return QStringLiteral("CSV保存 (名前-bonuses.csv ほかのファイルに)");
}

// Reads the day at the moment of the call. Without a summary function the row carries the day's
// counts alone, its other fields staying at their defaults.
std::vector<FileToWrite> DaySaver::files(const QString& chosen) const {
  SummaryRow summary;
  if (m_summary) {
    summary = m_summary();
  } else {
    summary.counts = m_day.counts();
  }
  // A day whose setting is hidden does not tell it in its files.
  if (m_bCounterHidden) summary.setting.reset();
  // The hidden flag acts twice: the setting is cleared above, and here the counter cells are left
  // empty.
  return {
      {onDisk(bonusesPath(chosen)),
       withBom(recordsCsv(m_grid, m_bCounterHidden ? CounterCells::Empty : CounterCells::Written))},
      {onDisk(seriesPath(chosen)), withBom(seriesCsv(m_day))},
      {onDisk(summaryPath(chosen)), withBom(summaryCsv(summary))},
      {onDisk(logPath(chosen)),
       withBom(gameLogCsv(m_day.log(), m_roleNames, m_day.logFirstDraw(), m_day.styles()))},
  };
}

QString DaySaver::choosePath() {
  // A chooser set from outside replaces the dialog entirely; it too cancels the save by giving an
  // empty path.
  if (m_chooser) return m_chooser();
  QFileDialog dialog(m_pParent, dialogTitle(), m_startFolder, QStringLiteral("CSV (*.csv)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The name typed is never written itself: the question is asked about the files that are.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.selectFile(proposedName());
  if (PlayHold::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

bool DaySaver::save() {
  const QString chosen = choosePath();
  if (chosen.isEmpty()) return false;
  // One set serves both the question and the writing, so the files asked about are the ones
  // replaced.
  const std::vector<FileToWrite> set = files(chosen);
  FileSetWriter writer(*m_pLayer);
  if (!confirmReplacing(writer.existing(set))) return false;
  const FileSetOutcome outcome = writer.write(set);
  if (!outcome.faults.empty()) showFaults(m_pParent, outcome);
  // Faults alone don't mean failure: a set can be written and still leave a helper file that
  // couldn't be removed.
  return outcome.written;
}

// Writes a single file through a disk layer of its own, without asking about an existing file and
// without adding a byte order mark; both are left to the caller.
bool DaySaver::writeFile(QWidget* parent, const QString& path, const std::string& text) {
  PosixFileLayer disk;
  FileSetWriter writer(disk);
  const FileSetOutcome outcome = writer.write(std::vector<FileToWrite>{{onDisk(path), text}});
  if (!outcome.faults.empty()) showFaults(parent, outcome);
  return outcome.written;
}

bool DaySaver::confirmReplacing(const std::vector<std::string>& existing) {
  if (existing.empty()) return true;
  QString text = QStringLiteral("次のファイルはすでにあります。置き換えますか?\n");
  for (const std::string& path : existing) text += QStringLiteral("\n") + fromDisk(path);
  QMessageBox ask(QMessageBox::Question, QStringLiteral("CSV保存"), text,
                  QMessageBox::Yes | QMessageBox::No, m_pParent);
  // Enter alone must not replace files, and any answer but Yes counts as a refusal.
  ask.setDefaultButton(QMessageBox::No);
  return PlayHold::exec(ask) == QMessageBox::Yes;
}

void DaySaver::showFaults(QWidget* parent, const FileSetOutcome& outcome) {
  bool notPutBack = false;
  // One Restore fault among several is enough to change the heading, since the claim that the
  // originals are untouched would then be false. For example, a Write and a Restore fault give the
  // second heading below with two lines under it.
  for (const FileFault& fault : outcome.faults) notPutBack |= fault.step == FileStep::Restore;
  QString text;
  if (outcome.written) {
    text = QStringLiteral("保存しましたが、後片付けができませんでした。\n");
  } else if (notPutBack) {
    text = QStringLiteral("保存できませんでした。戻せなかった元のファイルは下の場所にあります。\n");
  } else {
    text = QStringLiteral("保存できませんでした。元のファイルはそのままです。\n");
  }
  for (const FileFault& fault : outcome.faults) text += QStringLiteral("\n") + faultLine(fault);
  QMessageBox box(
      QMessageBox::Warning,
      outcome.written ? QStringLiteral("保存しました") : QStringLiteral("保存できません"), text,
      QMessageBox::Ok, parent);
  PlayHold::exec(box);
}

}  // namespace pachislot
