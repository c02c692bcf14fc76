/*
 * Serves kept days to a Qt view as text cells and keeps the rows in order as days come, change and
 * go. cellText and sortKey read the same columns of a DaySummary, one for the eye and one for the
 * sort. m_days always stands in the order that before() defines, which is what lets placeOf find a
 * place by binary search. m_totals is counted anew by setDays and then adjusted by add() with each
 * row put or removed. Rows shift with every insert, removal and sort, so a day is known by its id
 * and not by its row.
 */
#include "ui/kept/HistoryModel.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/LeadWords.h"
#include "runtime/Text.h"
#include "ui/widgets/FigureText.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

// Indexed by HistoryModel::Column, so a column added or moved there must be added or moved here at
// the same place.
const char* const kHeaders[HistoryModel::kColumns] = {
    "開始", "終了",    "設定",    "目押し", "ハズシ", "交換", "ゲーム数", "BIG",
    "REG",  "BIG確率", "REG確率", "差枚",   "投資",   "収支", "推定"};

// Text that is not ISO 8601 gives an invalid QDateTime; callers test isValid() and show the stored
// text instead.
QDateTime when(const std::string& iso) {
  return QDateTime::fromString(fromUtf8(iso), Qt::ISODate);
}

// The date is left out when the day ended on the date it began: begun on 2026-11-01 at 09:00, an
// end at 22:30 the same day reads "22:30", an end past midnight "2026-11-02 00:10". If the start
// cannot be read, the end is given in full.
QString endText(const DaySummary& day, bool current) {
  if (!day.endedAt) {
    // Tested before the damage, so the day being played reads 打ち中 even when part of its record is
    // damaged.
    if (current) return QStringLiteral("打ち中");
    return day.damaged() ? QStringLiteral("未終了 (破損)") : QStringLiteral("未終了");
  }
  const QDateTime start = when(day.startedAt);
  const QDateTime end = when(*day.endedAt);
  QString text = !end.isValid() ? fromUtf8(*day.endedAt)
                                : end.toString(start.isValid() && start.date() == end.date()
                                                   ? QStringLiteral("HH:mm")
                                                   : QStringLiteral("yyyy-MM-dd HH:mm"));
  if (day.damaged()) text += QStringLiteral(" (破損)");
  return text;
}

// The likeliest setting and its chance; settings that share the highest chance lead none of
// them: "同率".
QString estimateText(const DaySummary& day) {
  if (!day.estimate) return {};
  const analysis::Lead lead = analysis::leadOf(*day.estimate);
  if (lead.top == 0) return {};
  // Rounded to whole percent for display only; the sort uses the unrounded share, so two rows that
  // both read 43% can still have a fixed order.
  const long chance = std::lround(lead.share * 100.0);
  // Which estimate: the day read draw by draw, or its counts (a day kept before this was said).
  const QString from = !day.estimateFrom ? QStringLiteral(" (回数・旧)")
                       : *day.estimateFrom == DaySummary::EstimateFrom::Sequence
                           ? QStringLiteral(" (抽選)")
                           : QStringLiteral(" (回数)");
  if (lead.tied > 1) return QStringLiteral("同率 %1%").arg(chance) + from;
  // A lead of setting 6 with a share of 0.426, read draw by draw, gives "設定6 43% (抽選)".
  return QStringLiteral("設定%1 %2%").arg(lead.top).arg(chance) + from;
}

// Games per bonus, none (sorted last) before the first.
double oddsKey(std::int64_t events, std::int64_t games) {
  // 3000 games with 12 BIG give 250, so ascending order starts with the most frequent bonus. The
  // infinity also avoids a division by zero, and in descending order it puts those days first.
  return events > 0 ? static_cast<double>(games) / static_cast<double>(events)
                    : std::numeric_limits<double>::infinity();
}

// What a column sorts by: a number, or for the times their text (ISO 8601 sorts as it reads).
struct SortKey {
  // The defaulted comparison goes by member order: the number decides, and the text counts only
  // between equal numbers. Columns that sort by number leave the text empty.
  double number = 0.0;
  std::string text;
  auto operator<=>(const SortKey&) const = default;
};

SortKey sortKey(const DaySummary& day, int column) {
  // Missing values sort below every real number. Minus infinity still compares in order, where a
  // NaN would break the strict ordering that the sort and the binary search need.
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  switch (column) {
    case HistoryModel::kStart:
      return {0.0, day.startedAt};
    // The number splits ended from unended days, and the end time orders the days within the first
    // group.
    case HistoryModel::kEnd:
      // The days not ended after every ended one.
      return {day.endedAt ? 0.0 : 1.0, day.endedAt.value_or(std::string())};
    // A setting that may not be shown sorts as 0, whatever it really is, so the row's place in the
    // sort does not give it away.
    case HistoryModel::kSetting:
      return {day.settingShown() ? static_cast<double>(day.style.setting) : 0.0, {}};
    case HistoryModel::kStopRate:
      return {static_cast<double>(day.style.play.stopRate), {}};
    case HistoryModel::kHazushi:
      return {day.style.play.hazushi ? static_cast<double>(*day.style.play.hazushi) : kNone, {}};
    case HistoryModel::kExchange:
      return {day.style.exchangeRate.value_or(kNone), {}};
    case HistoryModel::kGames:
      return {static_cast<double>(day.games), {}};
    case HistoryModel::kBigs:
      return {static_cast<double>(day.bigs), {}};
    case HistoryModel::kRegs:
      return {static_cast<double>(day.regs), {}};
    case HistoryModel::kBigOdds:
      return {oddsKey(day.bigs, day.games), {}};
    case HistoryModel::kRegOdds:
      return {oddsKey(day.regs, day.games), {}};
    case HistoryModel::kNet:
      return {static_cast<double>(day.netMedals), {}};
    case HistoryModel::kSpent:
      return {static_cast<double>(day.moneySpent), {}};
    case HistoryModel::kBalance:
      return {day.balance ? static_cast<double>(*day.balance) : kNone, {}};
    case HistoryModel::kEstimate: {
      // By the likeliest setting, then by its chance.
      if (!day.estimate) return {kNone, {}};
      // A share is at most 1, so doubling the setting keeps it ahead of the share: setting 4 at
      // 0.6 gives 8.6 and even at 1.0 only 9.0, while setting 5 at 0.3 gives 10.3. Tied estimates
      // use the share alone and so fall below setting 1, which starts at 2.
      const analysis::Lead lead = analysis::leadOf(*day.estimate);
      return {lead.tied > 1 ? lead.share : lead.top * 2.0 + lead.share, {}};
    }
    default:
      return {};
  }
}

}  // namespace

HistoryModel::HistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

QString HistoryModel::startText(const DaySummary& day) {
  const QDateTime start = when(day.startedAt);
  return start.isValid() ? start.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                         : fromUtf8(day.startedAt);
}

// A column outside the table gives an empty string, as the array must not be read there.
QString HistoryModel::headerText(int column) {
  return column >= 0 && column < kColumns ? QString::fromUtf8(kHeaders[column]) : QString();
}

// Static and free of the model's state, so the text depends on the arguments alone; current
// matters to the end column only.
QString HistoryModel::cellText(const DaySummary& day, int column, bool current) {
  const KeptPlayStyle& style = day.style;
  switch (column) {
    case kStart:
      return startText(day);
    case kEnd:
      return endText(day, current);
    case kSetting:
      // A hidden day that can still be guessed keeps its setting from the player.
      if (!day.settingShown()) return QStringLiteral("?");
      // The mark stays once the setting may be shown, so a day played blind reads "4 (伏)" and an
      // open one "4".
      return QString::number(style.setting) + (style.hidden ? QStringLiteral(" (伏)") : QString());
    case kStopRate:
      return QStringLiteral("%1%").arg(style.play.stopRate);
    case kHazushi:
      return style.play.hazushi ? QString::number(*style.play.hazushi) : QStringLiteral("-");
    case kExchange:
      return style.exchangeRate ? fromUtf8(doubleText(*style.exchangeRate)) + QStringLiteral("枚")
                                : QStringLiteral("-");
    case kGames:
      return QString::number(day.games);
    case kBigs:
      return QString::number(day.bigs);
    case kRegs:
      return QString::number(day.regs);
    case kBigOdds:
      return oddsOf(day.bigs, day.games);
    case kRegOdds:
      return oddsOf(day.regs, day.games);
    case kNet:
      return signedText(day.netMedals);
    case kSpent:
      return QString::number(day.moneySpent);
    case kBalance:
      return day.balance ? signedText(*day.balance) : QStringLiteral("---");
    case kEstimate:
      return estimateText(day);
    default:
      return {};
  }
}

// Taking a row out must use the very values it was added with, so putDay subtracts the old row
// before it overwrites it. A day going from 200 to 350 net medals is -200 and +350, a change of
// 150. A day without a balance is counted apart and not taken as a balance of 0.
void HistoryModel::add(const DaySummary& day, int sign) {
  m_totals.days += sign;
  m_totals.games += sign * day.games;
  m_totals.bigs += sign * day.bigs;
  m_totals.regs += sign * day.regs;
  m_totals.netMedals += sign * day.netMedals;
  m_totals.moneySpent += sign * day.moneySpent;
  if (day.balance) {
    m_totals.balance += sign * *day.balance;
  } else {
    m_totals.daysWithoutBalance += sign;
  }
}

void HistoryModel::setDays(std::vector<DaySummary> days) {
  beginResetModel();
  m_days = std::move(days);
  // The estimate is removed from the row itself, before the sort, so neither the cell, nor the
  // sort by estimate, nor a reader of days() can show it. It comes back only when the row is given
  // again.
  if (m_bEstimateKept) {
    for (DaySummary& day : m_days) {
      if (!day.settingShown()) day.estimate.reset();
    }
  }
  m_totals = historyTotals(m_days);
  // Without a sort column the order given stands, and it must be by falling id, since before() and
  // placeOf go by that.
  if (m_sortColumn) {
    std::stable_sort(m_days.begin(), m_days.end(),
                     [this](const DaySummary& a, const DaySummary& b) { return before(a, b); });
  }
  endResetModel();
}

// A strict order: a day is never before itself. As ids differ from day to day, no two rows are
// equal, which gives each day exactly one place.
bool HistoryModel::before(const DaySummary& a, const DaySummary& b) const {
  if (!m_sortColumn) return a.id > b.id;  // the store's order: newest first
  const SortKey ka = sortKey(a, *m_sortColumn);
  const SortKey kb = sortKey(b, *m_sortColumn);
  // Descending swaps the operands and does not negate the result; a negated less-than would be
  // true for equal keys too and is no valid order for the sort.
  if (ka != kb) return m_order == Qt::AscendingOrder ? ka < kb : kb < ka;
  return a.id > b.id;  // equal keys: newest first, whatever the order
}

// Needs the rows already in order and the day itself not among them. In the store's order, with
// ids 9, 7 and 4, day 8 gets place 1; a day that goes after all the others gets the row count,
// which is a valid place to insert.
int HistoryModel::placeOf(const DaySummary& day) const {
  const auto at = std::lower_bound(
      m_days.begin(), m_days.end(), day,
      [this](const DaySummary& row, const DaySummary& d) { return before(row, d); });
  return static_cast<int>(at - m_days.begin());
}

// Looks through the rows one by one, as a sort by column leaves the ids in no order that could be
// searched.
int HistoryModel::rowOf(std::int64_t dayId) const {
  for (std::size_t r = 0; r < m_days.size(); ++r) {
    if (m_days[r].id == dayId) return static_cast<int>(r);
  }
  return -1;
}

int HistoryModel::putDay(DaySummary day) {
  // The same rule as in setDays; without it a commit would bring back the estimate that the reload
  // had removed.
  if (m_bEstimateKept && !day.settingShown()) day.estimate.reset();
  const int row = rowOf(day.id);
  if (row < 0) {
    // The totals and the place are taken from the day before it is moved into the vector below.
    add(day, +1);
    const int place = placeOf(day);
    beginInsertRows({}, place, place);
    m_days.insert(m_days.begin() + place, std::move(day));
    endInsertRows();
    return place;
  }
  add(m_days[static_cast<std::size_t>(row)], -1);
  add(day, +1);
  m_days[static_cast<std::size_t>(row)] = std::move(day);
  // Where the sort puts the changed row: among the others, without it.
  const DaySummary& changed = m_days[static_cast<std::size_t>(row)];
  // The other rows are in order, so comparing with the two neighbours is enough to tell whether
  // the changed row may stay. In the store's order it always may, as its id has not changed.
  const bool fitsAbove = row == 0 || !before(changed, m_days[static_cast<std::size_t>(row - 1)]);
  const bool fitsBelow = row + 1 == static_cast<int>(m_days.size()) ||
                         !before(m_days[static_cast<std::size_t>(row + 1)], changed);
  if (fitsAbove && fitsBelow) {
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
    return row;
  }
  // The row is taken out before placeOf runs: a row out of order among the others would mislead
  // the binary search. The place found is then the final one, counted without the old row.
  DaySummary moving = std::move(m_days[static_cast<std::size_t>(row)]);
  beginRemoveRows({}, row, row);
  m_days.erase(m_days.begin() + row);
  endRemoveRows();
  const int place = placeOf(moving);
  beginInsertRows({}, place, place);
  m_days.insert(m_days.begin() + place, std::move(moving));
  endInsertRows();
  return place;
}

bool HistoryModel::removeDay(std::int64_t dayId) {
  const int row = rowOf(dayId);
  if (row < 0) return false;
  // Subtracted while the row still exists; after the erase its values are gone.
  add(m_days[static_cast<std::size_t>(row)], -1);
  beginRemoveRows({}, row, row);
  m_days.erase(m_days.begin() + row);
  endRemoveRows();
  return true;
}

void HistoryModel::setCurrentDay(std::int64_t dayId) {
  if (dayId == m_currentDay) return;
  // Both the day that was current and the one that now is have an end cell to repaint. An id
  // without a row, such as 0 for none, gives -1 and is passed over.
  const int before = rowOf(m_currentDay);
  m_currentDay = dayId;
  for (const int row : {before, rowOf(dayId)}) {
    if (row >= 0) emit dataChanged(index(row, kEnd), index(row, kEnd));
  }
}

void HistoryModel::setEstimateKept(bool kept) {
  m_bEstimateKept = kept;  // the rows given from now on
}

// A table's cells have no children, so a valid parent has no rows; columnCount follows the same
// rule.
int HistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_days.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(m_days.size())) return {};
  const DaySummary& day = m_days[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return cellText(day, index.column(), day.id == m_currentDay);
    case Qt::TextAlignmentRole:
      // Leans on the order of the enum: from kGames on the columns hold figures and are set to the
      // right, except the estimate, which is words.
      if (index.column() >= kGames && index.column() != kEstimate) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      }
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ToolTipRole:
      if (day.damaged()) {
        return QStringLiteral("この日の記録の一部を読めません: ") + fromUtf8(day.damage);
      }
      return {};
    case Qt::ForegroundRole:
      if (day.damaged()) return QBrush(QColor(0xb0, 0x00, 0x00));
      return {};
    case kDayIdRole:
      // The window reads the picked day back through this role, so it needs no row numbers of its
      // own.
      return static_cast<qlonglong>(day.id);
    default:
      return {};
  }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // The header asks for this when a new column is clicked; sortBy in the window counts on
  // ascending there.
  if (role == Qt::InitialSortOrderRole) return QVariant::fromValue(Qt::AscendingOrder);
  if (role != Qt::DisplayRole) return {};
  return headerText(section);
}

void HistoryModel::sort(int column, Qt::SortOrder order) {
  // Announced before the persistent indexes are collected, as a view may make more of them in
  // answer to this signal.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  // Rows lose their meaning once the sort runs, so each index is noted by its day's id first and
  // looked up again afterwards.
  std::vector<std::int64_t> ids;
  ids.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) {
    ids.push_back(m_days[static_cast<std::size_t>(index.row())].id);
  }
  // A column outside the table, such as -1, drops the sort and goes back to newest first.
  if (column >= 0 && column < kColumns) {
    m_sortColumn = column;
    m_order = order;
  } else {
    m_sortColumn.reset();
  }
  // The local list named before hides the member function, so the call needs this->.
  std::stable_sort(m_days.begin(), m_days.end(),
                   [this](const DaySummary& a, const DaySummary& b) { return this->before(a, b); });
  QModelIndexList after;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int row = rowOf(ids[i]);
    after.push_back(index(row, before[static_cast<int>(i)].column()));
  }
  // Moves the view's selection along with its day; without it the selection would stay on the row
  // number and point at another day.
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace pachislot
