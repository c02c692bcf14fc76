#include "ui/data/BonusListPanel.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/widgets/ColumnFitter.h"

namespace pachislot {

namespace {

enum Column { kNumber, kGame, kKind, kHamari, kMedals, kColumns };

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

}  // namespace

BonusListPanel::BonusListPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("ボーナス履歴"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  m_pTable = new QTableWidget(0, kColumns);
  m_pTable->setObjectName(QStringLiteral("BonusList"));
  m_pTable->setHorizontalHeaderLabels({QStringLiteral("回"), QStringLiteral("ゲーム"),
                                       QStringLiteral("種別"), QStringLiteral("ハマリ"),
                                       QStringLiteral("獲得枚数")});
  m_pTable->verticalHeader()->hide();
  m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 4);
  m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
  m_pTable->setFocusPolicy(Qt::NoFocus);
  m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for every column's widest figure: the day's number, a 5-digit game, a 4-digit hamari.
  m_pTable->setRowCount(1);
  fillRow(0, 9999, DayBonus{99999, 9999, -9999, true, true});
  m_pFitter = new ColumnFitter(m_pTable);
  m_pTable->setRowCount(0);
  m_pTable->setMinimumHeight(m_pTable->horizontalHeader()->sizeHint().height() +
                             4 * m_pTable->verticalHeader()->defaultSectionSize());
  layout->addWidget(m_pTable);
}

void BonusListPanel::fillRow(int row, std::int64_t number, const DayBonus& bonus) {
  m_pTable->setItem(row, kNumber, cell(QString::number(number)));
  m_pTable->setItem(row, kGame, cell(QString::number(bonus.game)));
  QTableWidgetItem* kind =
      cell(bonus.isBig ? QStringLiteral("BIG") : QStringLiteral("REG"), Qt::AlignHCenter);
  kind->setForeground(bonus.isBig ? QColor(220, 0, 0) : QColor(0, 70, 230));
  m_pTable->setItem(row, kKind, kind);
  m_pTable->setItem(row, kHamari, cell(QStringLiteral("%1 G").arg(bonus.hamari)));
  m_pTable->setItem(row, kMedals,
                    bonus.ended ? cell(QStringLiteral("%1 枚").arg(bonus.medals))
                                : cell(QStringLiteral("消化中")));
}

void BonusListPanel::showDay(const DayView& view) {
  bool anew = false;
  if (view.bonusesUnchanged == 0 && m_shown > 0) {
    m_pTable->setRowCount(0);  // shown anew: the list dropped its oldest bonuses
    m_shown = 0;
    anew = true;
  }
  const std::size_t unchanged = std::min(view.bonusesUnchanged, m_shown);
  if (unchanged == view.bonuses.size()) return;
  // The day's number of bonus i: the counts are exact whatever the list has dropped.
  const std::int64_t first =
      view.counts.bigs + view.counts.regs - static_cast<std::int64_t>(view.bonuses.size()) + 1;
  const auto shown = static_cast<int>(m_shown);
  // The latest on top: bonus i of those in the table is row shown - 1 - i.
  for (int i = static_cast<int>(unchanged); i < shown; ++i) {
    fillRow(shown - 1 - i, first + i, view.bonuses[static_cast<std::size_t>(i)]);
  }
  for (int i = shown; i < static_cast<int>(view.bonuses.size()); ++i) {
    m_pTable->insertRow(0);
    fillRow(0, first + i, view.bonuses[static_cast<std::size_t>(i)]);
  }
  m_shown = view.bonuses.size();
  // The rows new or changed are the top ones: only they are measured.
  if (anew) {
    m_pFitter->refit();
  } else {
    m_pFitter->refitRows(0, static_cast<int>(view.bonuses.size() - unchanged));
  }
}

}  // namespace pachislot
