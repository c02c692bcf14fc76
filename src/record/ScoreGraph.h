// The record window "記録": one record grid filling its client area. A close asked for by the
// user minimises it; any other reason lets it close. The desktop program shows it through
// ScoreGraphDisplay; headless it only keeps its state.
#pragma once

#include <cstdint>

#include "record/ScoreGrid.h"

namespace pachislot {

class ScoreGraphDisplay {
 public:
  virtual ~ScoreGraphDisplay() = default;
  virtual void show() = 0;      // modeless: returns at once
  virtual void minimise() = 0;  // WindowState 1
};

class ScoreGraph {
 public:
  static constexpr std::int16_t kUnloadByUser = 0;  // close box, system menu, close shortcut
  static constexpr std::int16_t kNormal = 0;        // WindowState values
  static constexpr std::int16_t kMinimised = 1;

  ScoreGrid ScoreGrid1;
  Score* myScore = nullptr;  // kept for the window's public interface; unused

  void setDisplay(ScoreGraphDisplay* display) noexcept { m_pDisplay = display; }

  // Shows the window without waiting for it.
  void Show();
  bool isShown() const noexcept { return m_bShown; }
  std::int16_t WindowState() const noexcept { return m_iWindowState; }

  // A request to close the window for the given reason; returns Cancel (true refuses it and
  // minimises the window instead). Any other reason lets the window close (isShown false).
  bool Form_QueryUnload(std::int16_t UnloadMode);

 private:
  ScoreGraphDisplay* m_pDisplay = nullptr;
  bool m_bShown = false;
  std::int16_t m_iWindowState = kNormal;
};

}  // namespace pachislot
