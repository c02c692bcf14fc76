#include "ui/widgets/CaptionLabel.h"

#include <QFont>
#include <QFontMetrics>

namespace pachislot {

CaptionLabel::CaptionLabel(const QString& caption, int room, QWidget* parent)
    : QLabel(caption, parent), m_caption(caption) {
  const int width = room - kClearPixels;
  adjustSize();
  if (this->width() <= width) {
    return;
  }
  QFont smaller = font();
  const double designed = smaller.pointSizeF();  // -1 for a font given in pixels: not shrunk
  for (double points = designed - kShrinkStepPoints;
       designed > 0 && points >= designed - kMostShrinkPoints; points -= kShrinkStepPoints) {
    smaller.setPointSizeF(points);
    setFont(smaller);
    adjustSize();
    if (this->width() <= width) {
      return;
    }
  }
  // Still too wide at the smallest font: as much of the caption as fits, and all of it on hover.
  const int margin = this->width() - fontMetrics().horizontalAdvance(m_caption);
  setText(fontMetrics().elidedText(m_caption, Qt::ElideRight, width - margin));
  setToolTip(m_caption);
  adjustSize();
}

}  // namespace pachislot
