// A caption of the windows: a label that sizes itself to its text at its designed place, with a
// transparent background. Its designed width follows the caption, but the toolkit's font may draw
// a caption wider than it was designed for, up to the control it names; so a caption is given the
// room it has, from its left to its neighbour's left (the box it names, the next caption, a
// frame), and keeps kClearPixels of it clear. A caption too wide for its room takes a font up to
// kMostShrinkPoints smaller; one too wide even then shows its start and "…", with the whole
// caption as its tooltip.
//
// Ownership: a widget like any other, owned by its parent. Threads: the GUI thread only.
#pragma once

#include <QLabel>

namespace pachislot {

class CaptionLabel final : public QLabel {
 public:
  static constexpr int kClearPixels = 2;
  static constexpr double kMostShrinkPoints = 1.0;
  static constexpr double kShrinkStepPoints = 0.25;

  // room: the pixels from the label's left to its neighbour's left.
  CaptionLabel(const QString& caption, int room, QWidget* parent);

  const QString& caption() const noexcept { return m_caption; }

 private:
  QString m_caption;
};

}  // namespace pachislot
