// The data window's analysis table "解析値": the play style it is for and how far its making has
// come in one line, and under it per setting the Big, Reg and combined odds, the payout rate and
// the bell odds of a Big small-role game (what the estimate's bells are weighed against). The
// columns are never narrower than their figures (ColumnFitter).
// It is DayAnalysis's AnalysisDisplay.
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>

#include "analysis/AnalysisDisplay.h"

class QLabel;
class QTableWidget;

namespace pachislot {

class ColumnFitter;

class AnalysisPanel final : public QGroupBox, public analysis::AnalysisDisplay {
 public:
  explicit AnalysisPanel(QWidget* parent = nullptr);

  // AnalysisDisplay.
  void showTableStyle(const PlayStyle& style, analysis::TableState state,
                      std::string_view error) override;
  void showTable(std::span<const analysis::SettingRow> rows) override;

  QLabel* label() const { return m_pText; }
  QTableWidget* table() const { return m_pTable; }

 private:
  QLabel* m_pText = nullptr;
  QTableWidget* m_pTable = nullptr;
  ColumnFitter* m_pFitter = nullptr;
};

}  // namespace pachislot
