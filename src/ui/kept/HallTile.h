// One machine of the hall's island on screen: its number, 空き / 遊技中 (or the player's own
// seat), today's games, Big, Reg, 合算, the games since the last bonus, a small slump line, the
// hall's estimate (or a dash when the player keeps it hidden) and, once the hall has closed, the
// setting. It shows what it is given (hall::Tile) and nothing else; a click or a key on it is
// told to its owner.
//
// Ownership: a child widget of the hall window; it copies the slump it draws. Threads: the
// window thread.
#pragma once

#include <QFrame>
#include <functional>
#include <vector>

#include "hall/HallFloor.h"

class QLabel;

namespace pachislot {

class HallTile final : public QFrame {
 public:
  explicit HallTile(int machine, QWidget* parent = nullptr);

  // What the tile shows; `showsEstimate` false puts a dash for the estimate.
  void show(const hall::Tile& tile, bool showsEstimate);
  void setSelected(bool selected);
  bool selected() const noexcept { return m_bSelected; }
  int machine() const noexcept { return m_iMachine; }

  // Told of a click (the tile takes the focus) and of a double click (sit).
  void setClickHandler(std::function<void(int machine)> handler) { m_onClick = std::move(handler); }
  void setActivateHandler(std::function<void(int machine)> handler) {
    m_onActivate = std::move(handler);
  }

  // The labels, for the tests: the number, the state, the games, Big, Reg, 合算, since the last
  // bonus, the estimate and the setting.
  QLabel* numberLabel() const { return m_pNumber; }
  QLabel* stateLabel() const { return m_pState; }
  QLabel* gamesLabel() const { return m_pGames; }
  QLabel* bigLabel() const { return m_pBig; }
  QLabel* regLabel() const { return m_pReg; }
  QLabel* totalLabel() const { return m_pTotal; }
  QLabel* sinceLabel() const { return m_pSince; }
  QLabel* estimateLabel() const { return m_pEstimate; }
  QLabel* settingLabel() const { return m_pSetting; }
  // The slump line's points, every `stride`-th game's net, as drawn.
  const std::vector<int>& slumpPoints() const noexcept { return m_slump; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QRect slumpRect() const;

  int m_iMachine;
  bool m_bSelected = false;
  QLabel* m_pNumber;
  QLabel* m_pState;
  QLabel* m_pGames;
  QLabel* m_pBig;
  QLabel* m_pReg;
  QLabel* m_pTotal;
  QLabel* m_pSince;
  QLabel* m_pEstimate;
  QLabel* m_pSetting;
  std::vector<int> m_slump;
  std::function<void(int)> m_onClick;
  std::function<void(int)> m_onActivate;
};

}  // namespace pachislot
