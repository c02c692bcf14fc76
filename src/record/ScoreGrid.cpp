#include "record/ScoreGrid.h"

#include <array>
#include <utility>

#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace pachislot {

namespace {

// Column headers, as the grid shows them (three with half-width katakana).
constexpr std::array<const char*, ScoreGrid::kCols> kHeaders{
    "投資", "投入", "ゲーム数", "子役ｶｳﾝﾀ", "絵柄", "Big内ｹﾞｰﾑ数", "JACｹﾞｰﾑ数", "獲得枚数"};

}  // namespace

ScoreGrid::ScoreGrid() {
  UserControl_Initialize();
}

void ScoreGrid::UserControl_Initialize() {
  // The header row's texts are the columns' own; the empty row has none.
  m_iRows = 0;
}

void ScoreGrid::setDisplay(GridDisplay* display) {
  m_pDisplay = display;
  if (m_pDisplay == nullptr) {
    return;
  }
  m_pDisplay->setRows(Rows());
  m_pDisplay->setCols(kCols);
  for (int r = 0; r < Rows(); ++r) {
    for (int c = 0; c < kCols; ++c) {
      m_pDisplay->setCell(r, c, cellText(r, c));
    }
  }
}

std::string ScoreGrid::cellText(int row, int col) const {
  if (row == 0) {
    return kHeaders[static_cast<std::size_t>(col)];
  }
  if (row > m_iRows) {
    return {};  // the designed empty row, before the first record
  }
  const Score& score = *m_records[static_cast<std::size_t>(row - 1)];
  switch (col) {
    case 0:
      return score.Gold > 0 ? integerText(score.Gold) : std::string();
    case 1:
      return integerText(score.Tounyu);
    case 2:
      return integerText(score.Hamari);
    case 3:
      return integerText(score.sCounter);
    case 4:
      return score.isBig ? "Big" : "Reg";
    case 5:
      return score.inGames() != 0 ? integerText(score.inGames()) : std::string();
    case 6:
      return integerText(score.inJacs);
    default:
      return integerText(score.Medals);
  }
}

void ScoreGrid::showRow(int row) {
  const Score& score = *m_records[static_cast<std::size_t>(row - 1)];
  for (int c = 0; c < kCols; ++c) {
    // A cell with nothing to show is not written: it keeps the empty text of a new row.
    if ((c == 0 && score.Gold <= 0) || (c == 5 && score.inGames() == 0)) continue;
    m_pDisplay->setCell(row, c, cellText(row, c));
  }
}

void ScoreGrid::append(std::unique_ptr<Score> inScore) {
  if (inScore == nullptr) {
    return;
  }
  Score* const score = inScore.get();
  m_records.push_back(std::move(inScore));
  if (m_pLast == nullptr) {
    m_pFirst = score;
  } else {
    m_pLast->append(score);  // handed to the last record, which links it behind itself
  }
  m_pLast = score;
  if (score->isBig) {
    m_llBigMedals += score->Medals;
    ++m_llBigRecords;
  } else {
    m_llRegMedals += score->Medals;
    ++m_llRegRecords;
  }

  // The first record uses the empty row the grid already has; each later one adds a row.
  const int rowsBefore = Rows();
  ++m_iRows;
  if (m_pDisplay != nullptr) {
    if (Rows() > rowsBefore) {
      m_pDisplay->setRows(Rows());
    }
    showRow(m_iRows);
  }
}

float ScoreGrid::medalAverage(std::int64_t sum, std::int64_t count) {
  // Wider accumulators than a 16-bit count and a 32-bit sum: the same result wherever those
  // would hold, and no overflow however long the list grows.
  if (count <= 0) {
    return 0.0f;
  }
  return static_cast<float>(static_cast<double>(sum) / static_cast<double>(count));
}

float ScoreGrid::getBigMedalAverage() const {
  return medalAverage(m_llBigMedals, m_llBigRecords);
}

float ScoreGrid::getRegMedalAverage() const {
  return medalAverage(m_llRegMedals, m_llRegRecords);
}

std::string ScoreGrid::TextMatrix(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= kCols) {
    raiseSubscriptOutOfRange();
  }
  return cellText(row, col);
}

}  // namespace pachislot
