/*
 * Builds a fixed grid with one row per setting in the constructor and afterwards only rewrites its
 * texts. The style line and the table are fed by separate calls: showTableStyle touches the label
 * alone and showTable the cells alone, so a table already shown stays while the line changes. The
 * constructor gives each cell its item, which is why showTable can write through item() without a
 * null check.
 */
#include "ui/data/AnalysisPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "machine/Gain.h"
#include "ui/widgets/ColumnFitter.h"
#include "ui/widgets/FigureText.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

constexpr int kColumns = 6;  // the setting, Big, Reg, combined, payout, the Big games' bells

}  // namespace

AnalysisPanel::AnalysisPanel(QWidget* parent) : QGroupBox(QStringLiteral("解析値"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);
  m_pText = new QLabel;
  m_pText->setObjectName(QStringLiteral("AnalysisText"));
  layout->addWidget(m_pText);

  m_pTable = new QTableWidget(kSettingCount, kColumns);
  m_pTable->setObjectName(QStringLiteral("AnalysisTable"));
  m_pTable->setHorizontalHeaderLabels({QStringLiteral("設定"), QStringLiteral("BIG"),
                                       QStringLiteral("REG"), QStringLiteral("合算"),
                                       QStringLiteral("機械割"), QStringLiteral("BIG中ベル")});
  m_pTable->verticalHeader()->hide();
  m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
  m_pTable->setFocusPolicy(Qt::NoFocus);
  const int rowHeight = m_pTable->fontMetrics().height() + 4;
  m_pTable->verticalHeader()->setDefaultSectionSize(rowHeight);
  m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < kSettingCount; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString());
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_pTable->setItem(r, c, item);
    }
  }
  // Header, rows and the frame's two edges make up the whole height. Both scroll bars are off, so
  // a lower table would cut off its last settings, and the sum holds only while the row height
  // stays Fixed.
  const int height = m_pTable->horizontalHeader()->sizeHint().height() + kSettingCount * rowHeight +
                     2 * m_pTable->frameWidth();
  m_pTable->setFixedHeight(height);
  layout->addWidget(m_pTable);
  layout->addStretch(1);  // on a tab taller than the table: the style line stays above it
  // Room for the widest figures a table holds, before any is there.
  for (int c = 1; c < kColumns; ++c) {
    // Row 0 is borrowed for samples, and column 4 is the payout rate. The fitter must be made
    // while they stand there; the loop after it blanks them again.
    m_pTable->item(0, c)->setText(c == 4 ? QStringLiteral("100.00 %") : QStringLiteral("1/8888.8"));
  }
  m_pFitter = new ColumnFitter(m_pTable);
  for (int c = 1; c < kColumns; ++c) m_pTable->item(0, c)->setText(QString());
}

void AnalysisPanel::showTableStyle(const PlayStyle& style, analysis::TableState state,
                                   std::string_view error) {
  using analysis::TableState;
  // A style without a hazushi value gets its own words instead of a number. The error text is read
  // in the Failed state only.
  QString text = QStringLiteral("目押し率 %1 %　").arg(style.stopRate);
  text += style.hazushi ? QStringLiteral("ハズシ %1 G").arg(*style.hazushi)
                        : QStringLiteral("ハズシなし");
  switch (state) {
    case TableState::None:
      text += QStringLiteral("　解析なし");
      break;
    case TableState::Computing:
      text += QStringLiteral("　計算中…");
      break;
    case TableState::Shown:
      break;
    case TableState::Failed:
      text += QStringLiteral("　解析できません: ") + fromUtf8(error);
      break;
  }
  m_pText->setText(text);
}

// All figures are blanked first, so a setting missing from the rows shows nothing old, and an
// empty span clears the table.
void AnalysisPanel::showTable(std::span<const analysis::SettingRow> rows) {
  for (int r = 0; r < kSettingCount; ++r) {
    for (int c = 1; c < kColumns; ++c) m_pTable->item(r, c)->setText(QString());
  }
  for (const analysis::SettingRow& row : rows) {
    // Settings count from 1 and rows from 0: setting 6 fills row 5, while a setting of 0 gives -1
    // and is skipped.
    const int r = row.setting - 1;
    if (r < 0 || r >= kSettingCount) continue;
    m_pTable->item(r, 1)->setText(oddsText(row.bigsPerGame));
    m_pTable->item(r, 2)->setText(oddsText(row.regsPerGame));
    // The chances are added before they are turned into odds: 1/240 and 1/400 together make 1/150.
    m_pTable->item(r, 3)->setText(oddsText(row.bigsPerGame + row.regsPerGame));
    m_pTable->item(r, 4)->setText(QStringLiteral("%1 %").arg(100.0 * row.payoutRate, 0, 'f', 2));
    m_pTable->item(r, 5)->setText(oddsText(row.bigGameBellRate, 2));
  }
  // Comes last, once the new texts are in the cells to be measured.
  m_pFitter->refit();
}

}  // namespace pachislot
