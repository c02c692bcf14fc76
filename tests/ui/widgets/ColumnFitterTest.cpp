// The fitter of a table's columns: every column as wide as its widest text, and a table that
// grows measured by its new or changed rows alone, which only widen the columns.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "ui/widgets/ColumnFitter.h"

namespace pachislot {
namespace {

void setRow(QTableWidget& table, int row, const QString& a, const QString& b) {
  table.setItem(row, 0, new QTableWidgetItem(a));
  table.setItem(row, 1, new QTableWidgetItem(b));
}

TEST(ColumnFitterTest, RowsAddedOrChangedWidenTheirColumnsWithoutTheOthersBeingMeasured) {
  QTableWidget table(3, 2);
  table.resize(200, 200);
  for (int r = 0; r < 3; ++r) setRow(table, r, QStringLiteral("1"), QStringLiteral("2"));
  auto* fitter = new ColumnFitter(&table);
  const int narrow = fitter->neededWidth(0);
  const QString wide = QStringLiteral("1234567890 枚");
  ASSERT_GT(fitter->neededWidth(0, 0, 1), 0);

  // A wide row added on top: measured alone, its column widens to it.
  table.insertRow(0);
  setRow(table, 0, wide, QStringLiteral("2"));
  fitter->refitRows(0, 1);
  const int needed = fitter->neededWidth(0);
  EXPECT_GT(needed, narrow);
  EXPECT_EQ(fitter->fittedWidth(0), needed);
  EXPECT_GE(table.columnWidth(0), needed);
  EXPECT_EQ(fitter->neededWidth(0, 1, 3), narrow) << "the rows below were not the wide one";

  // A row not given is not measured: a wide text written into row 3 waits for its own refit.
  setRow(table, 3, QStringLiteral("1"), wide + wide);
  fitter->refitRows(0, 1);
  EXPECT_LT(fitter->fittedWidth(1), fitter->neededWidth(1));
  fitter->refitRows(3, 1);
  EXPECT_EQ(fitter->fittedWidth(1), fitter->neededWidth(1));

  // The wide row made narrow again: refitRows never narrows; a whole refit does.
  const int widened = fitter->fittedWidth(0);
  setRow(table, 0, QStringLiteral("1"), QStringLiteral("2"));
  fitter->refitRows(0, 1);
  EXPECT_EQ(fitter->fittedWidth(0), widened);
  setRow(table, 3, QStringLiteral("1"), QStringLiteral("2"));
  fitter->refit();
  EXPECT_EQ(fitter->fittedWidth(0), narrow);
}

}  // namespace
}  // namespace pachislot
