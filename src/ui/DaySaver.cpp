/*
 * Turns one chosen path into three sibling files and writes them in a fixed order: bonuses,
 * series, log. The first failed write ends the run, so files written before it stay on disk and
 * later ones are not tried. The day and the grid are held by reference and read at the time of
 * save().
 */
#include "ui/DaySaver.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>

#include "record/DayCsv.h"

namespace pachislot {

namespace {

// Strips one trailing ".csv" in either case: "day.CSV" leads to "day-log.csv", while "day.txt"
// keeps its ending and leads to "day.txt-log.csv".
QString withoutCsv(const QString& chosen) {
  QString base = chosen;
  if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
  return base;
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

QString DaySaver::logPath(const QString& chosen) {
  return withoutCsv(chosen) + QStringLiteral("-log.csv");
}

void DaySaver::save() {
  const QString chosen =
      m_chooser
          ? m_chooser()
          : QFileDialog::getSaveFileName(
                m_pParent, QStringLiteral("CSV保存 (ボーナス履歴・差枚・抽選履歴の3ファイル)"),
                QStringLiteral("pachislot-day.csv"), QStringLiteral("CSV (*.csv)"));
  if (chosen.isEmpty()) return;
  // Each file is written whole or not at all; a failure leaves the day as it is.
  if (!writeFile(
          m_pParent, bonusesPath(chosen),
          recordsCsv(m_grid, m_bCounterHidden ? CounterCells::Empty : CounterCells::Written)))
    return;
  if (!writeFile(m_pParent, seriesPath(chosen), seriesCsv(m_day))) return;
  writeFile(m_pParent, logPath(chosen),
            std::string(kUtf8Bom) + gameLogCsv(m_day.log(), m_roleNames, m_day.logFirstDraw()));
}

bool DaySaver::writeFile(QWidget* parent, const QString& path, const std::string& text) {
  // QSaveFile replaces the target only in commit(), which the && chain does not reach after a
  // failed open or a short write.
  QSaveFile file(path);
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) ==
                           static_cast<qint64>(text.size()) &&
                       file.commit();
  if (!written) {
    QMessageBox::warning(
        parent, QStringLiteral("保存できません"),
        QStringLiteral("ファイルに書き込めませんでした。\n%1\n%2").arg(path, file.errorString()));
  }
  return written;
}

}  // namespace pachislot
