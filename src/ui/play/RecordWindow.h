// The record window "記録" on screen: one table of bonus records filling the client area, the
// header row as the grid's fixed row 0 and one table row per record row 1, 2, .... It is the
// record window's ScoreGraphDisplay and the record grid's GridDisplay.
//
// A close by the user (the close box, the window menu, the close shortcut) goes to
// ScoreGraph::Form_QueryUnload(0), which refuses it and minimises the window with every row kept;
// a close from the program is let through.
//
// Ownership: the ScoreGraph (and its grid) belong to the main window's Tarnis and must outlive
// this window; the window attaches itself as their display and detaches itself when it goes.
#pragma once

#include <QWidget>
#include <string_view>

#include "record/GridDisplay.h"
#include "record/ScoreGraph.h"

class QTableWidget;

namespace pachislot {

class RecordWindow final : public QWidget, public ScoreGraphDisplay, public GridDisplay {
 public:
  // The designed client area in twips.
  static constexpr int kClientWidthTwips = 7695;
  static constexpr int kClientHeightTwips = 7725;
  // The least client area start-up gives it beside a small screen's data window: the header and
  // a few rows.
  static constexpr QSize kLeastSize{320, 150};
  // Form_QueryUnload's reason for a close from the program's code.
  static constexpr std::int16_t kUnloadByCode = 1;

  explicit RecordWindow(ScoreGraph& graph, QWidget* parent = nullptr);
  ~RecordWindow() override;
  RecordWindow(const RecordWindow&) = delete;
  RecordWindow& operator=(const RecordWindow&) = delete;

  // ScoreGraphDisplay.
  void show() override;
  void minimise() override;

  // GridDisplay: grid row 0 is the header row, grid row r the table's row r - 1.
  void setRows(int rows) override;
  void setCols(int cols) override;
  void setCell(int row, int col, std::string_view text) override;

  // Leaves the records' small-role counter cells empty while the day's setting is hidden (the
  // counter would tell it); false shows them again as the grid holds them.
  void setCounterConcealed(bool concealed);
  bool counterConcealed() const noexcept { return m_bCounterConcealed; }

  QTableWidget* grid() const { return m_pGrid; }
  // The text of a grid cell as shown, row 0 the header.
  QString cellText(int row, int col) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  ScoreGraph& m_graph;
  QTableWidget* m_pGrid = nullptr;
  bool m_bCounterConcealed = false;
};

}  // namespace pachislot
