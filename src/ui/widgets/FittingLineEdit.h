// A text box that shows its whole text in the size it was designed with. A text too wide for the
// box at the window's font is drawn in the widest font that shows all of it among the narrower
// (down to kLeastStretch percent of the font's width) and smaller ones (down to kMostShrinkPoints
// below the window's font). Such a font still reads at 96 dpi. A text too wide
// even then (the long fraction of a real, a number the player is still typing) shows its start
// and "…" while the box is not being edited; a box being edited scrolls its text as any does.
//
// The tooltip holds the whole text whenever the box does not show it at the window's font (and
// always for a read-only box, whose figures the player reads); a box the player edits that shows
// its text as designed has none.
//
// Ownership: a widget like any other, owned by its parent. Threads: the GUI thread only.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QString>
#include <vector>

namespace pachislot {

class FittingLineEdit : public QLineEdit {
 public:
  static constexpr double kMostShrinkPoints = 1.0;
  static constexpr double kShrinkStepPoints = 0.5;
  static constexpr int kLeastStretch = 75;  // percent of the font's own width
  static constexpr int kStretchStep = 5;    // percent

  explicit FittingLineEdit(const QString& text = QString(), QWidget* parent = nullptr);

  // The text as the box draws it when it is not being edited: the whole text, or its start and
  // "…" when even the smallest font is too wide for it.
  QString shownText() const { return m_bCut ? m_sCut : text(); }
  bool cutShort() const noexcept { return m_bCut; }
  // The pixels that a text may take without the box scrolling it.
  int textRoom() const;
  // The font the box has before fitting: its parent's, the window's.
  QFont designedFont() const;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void fit();
  // The fonts to try: the designed one, then the narrower and smaller ones, widest first.
  const std::vector<QFont>& candidates(const QFont& designed);
  QRect textContents() const;  // where the box draws its text, its margins included

  bool m_bCut = false;  // no font fits the text
  QString m_sCut;       // then its start and "…"
  bool m_bFitting = false;
  std::vector<QFont> m_candidates;  // for the designed font at their front
};

}  // namespace pachislot
