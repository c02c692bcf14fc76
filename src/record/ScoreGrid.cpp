#include "record/ScoreGrid.h"

#include <utility>

#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace pachislot {

namespace {

// Column headers, as the grid shows them (three with half-width katakana).
constexpr std::array<const char*, ScoreGrid::kCols> kHeaders{
    "投資", "投入", "ゲーム数", "子役ｶｳﾝﾀ", "絵柄", "Big内ｹﾞｰﾑ数", "JACｹﾞｰﾑ数", "獲得枚数"};

// The grid control's stored default: two rows, the fixed header row and one empty row.
constexpr int kDesignedRows = 2;

}  // namespace

ScoreGrid::ScoreGrid() {
  UserControl_Initialize();
}

void ScoreGrid::UserControl_Initialize() {
  m_cells.assign(kDesignedRows, {});
  for (int c = 0; c < kCols; ++c) {
    writeCell(0, c, kHeaders[static_cast<std::size_t>(c)]);
  }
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
      m_pDisplay->setCell(r, c, m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
  }
}

void ScoreGrid::writeCell(int row, int col, std::string text) {
  std::string& cell = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  cell = std::move(text);
  if (m_pDisplay != nullptr) {
    m_pDisplay->setCell(row, col, cell);
  }
}

void ScoreGrid::append(std::unique_ptr<Score> inScore) {
  if (inScore == nullptr) {
    return;
  }
  Score* const score = inScore.get();
  m_records.push_back(std::move(inScore));
  if (m_pFirst == nullptr) {
    m_pFirst = score;
  } else {
    m_pFirst->append(score);
  }

  // The first record uses the empty row the grid already has; each later one adds a row.
  const int wanted = m_iRows + 2;
  if (Rows() < wanted) {
    m_cells.resize(static_cast<std::size_t>(wanted));
    if (m_pDisplay != nullptr) {
      m_pDisplay->setRows(wanted);
    }
  }
  const int row = m_iRows + 1;
  if (score->Gold > 0) {
    writeCell(row, 0, integerText(score->Gold));
  }
  writeCell(row, 1, integerText(score->Tounyu));
  writeCell(row, 2, integerText(score->Hamari));
  writeCell(row, 3, integerText(score->sCounter));
  writeCell(row, 4, score->isBig ? "Big" : "Reg");
  if (score->inGames() != 0) {
    writeCell(row, 5, integerText(score->inGames()));
  }
  writeCell(row, 6, integerText(score->inJacs));
  writeCell(row, 7, integerText(score->Medals));
  ++m_iRows;
}

float ScoreGrid::medalAverage(bool wantBig) const {
  // Wider accumulators than a 16-bit count and a 32-bit sum: the same result wherever those
  // would hold, and no overflow however long the list grows.
  std::int64_t sum = 0;
  std::int64_t count = 0;
  for (const Score* s = m_pFirst; s != nullptr; s = s->getNext()) {
    if (s->isBig == wantBig) {
      sum += s->Medals;
      ++count;
    }
  }
  if (count <= 0) {
    return 0.0f;
  }
  return static_cast<float>(static_cast<double>(sum) / static_cast<double>(count));
}

float ScoreGrid::getBigMedalAverage() const {
  return medalAverage(true);
}

float ScoreGrid::getRegMedalAverage() const {
  return medalAverage(false);
}

const std::string& ScoreGrid::TextMatrix(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= kCols) {
    raiseSubscriptOutOfRange();
  }
  return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

}  // namespace pachislot
