#include "ui/widgets/FittingLineEdit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pachislot {

namespace {

// QLineEdit keeps this many pixels clear on either side of its text, inside its contents.
constexpr int kLineEditMargin = 2;

}  // namespace

FittingLineEdit::FittingLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  connect(this, &QLineEdit::textChanged, this, [this] { fit(); });
  fit();
}

QFont FittingLineEdit::designedFont() const {
  return parentWidget() != nullptr ? parentWidget()->font() : QApplication::font(this);
}

QRect FittingLineEdit::textContents() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
      .marginsRemoved(textMargins());
}

int FittingLineEdit::textRoom() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const int cursor = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
  // The box scrolls a text that does not fit between its margins with a pixel to spare; the
  // cursor's width more keeps the cursor after the last character off the edge.
  return textContents().width() - 2 * kLineEditMargin - 1 - cursor;
}

const std::vector<QFont>& FittingLineEdit::candidates(const QFont& designed) {
  if (!m_candidates.empty() && m_candidates.front() == designed) {
    return m_candidates;
  }
  // Every narrower and smaller font allowed, widest first by the width of the ten digits; of
  // fonts that draw as wide (two point sizes that round to one pixel size) the larger is kept. A
  // font given in pixels (no point size) is only made narrower.
  const auto digitsWidth = [](const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(QStringLiteral("0123456789"));
  };
  std::vector<std::pair<qreal, QFont>> fonts;
  const double points = designed.pointSizeF();
  const double least = points > 0 ? points - kMostShrinkPoints : points;
  for (double size = points; size >= least - 1e-9; size -= kShrinkStepPoints) {
    for (int stretch = 100; stretch >= kLeastStretch; stretch -= kStretchStep) {
      QFont candidate = designed;
      if (points > 0) {
        candidate.setPointSizeF(size);
      }
      candidate.setStretch(stretch);
      fonts.emplace_back(digitsWidth(candidate), candidate);
    }
    if (points <= 0) {
      break;
    }
  }
  std::stable_sort(fonts.begin(), fonts.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  const qreal designedWidth = digitsWidth(designed);
  m_candidates.assign(1, designed);
  qreal last = designedWidth;
  for (const auto& [width, font] : fonts) {
    if (width < last) {
      m_candidates.push_back(font);
      last = width;
    }
  }
  return m_candidates;
}

void FittingLineEdit::fit() {
  if (m_bFitting) {
    return;
  }
  m_bFitting = true;
  const QFont designed = designedFont();
  const std::vector<QFont>& fonts = candidates(designed);
  const QString whole = text();
  const int room = textRoom();
  const auto fits = [&](std::size_t i) {
    return std::ceil(QFontMetricsF(fonts.at(i)).horizontalAdvance(whole)) <= room;
  };
  // The widest font that fits: the fonts get narrower along the list, so halving finds it. The
  // narrowest tells at once of a text that none fits.
  std::size_t chosen = 0;
  bool fitted = fits(0);
  if (!fitted && fonts.size() > 1) {
    std::size_t low = 1;
    std::size_t high = fonts.size() - 1;
    fitted = fits(high);
    while (fitted && low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (fits(middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    chosen = high;
  }
  // The designed font is the parent's: at it the box follows the parent again.
  if (chosen == 0) {
    if (testAttribute(Qt::WA_SetFont)) {
      setFont(QFont());
    }
  } else if (!testAttribute(Qt::WA_SetFont) || font() != fonts.at(chosen)) {
    setFont(fonts.at(chosen));
  }
  m_bCut = !fitted;
  m_sCut =
      fitted ? QString() : QFontMetrics(fonts.at(chosen)).elidedText(whole, Qt::ElideRight, room);
  setToolTip(isReadOnly() || chosen != 0 ? whole : QString());
  m_bFitting = false;
  update();
}

void FittingLineEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange:  // the window's font, not the one fit() chose
    case QEvent::StyleChange:
    case QEvent::ReadOnlyChange:
      fit();
      break;
    default:
      break;
  }
}

void FittingLineEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  fit();
}

void FittingLineEdit::paintEvent(QPaintEvent* event) {
  if (!m_bCut || (hasFocus() && !isReadOnly())) {
    QLineEdit::paintEvent(event);
    return;
  }
  // The start of the text and "…", placed as the box places a text: a line as high as the whole
  // text's, centred in the contents, its first character after the margin.
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect contents = textContents();
  painter.setClipRect(contents);
  const QFontMetrics metrics = fontMetrics();
  const int lineHeight = std::max(metrics.boundingRect(text()).height(), metrics.height());
  const int top = contents.y() + (contents.height() - lineHeight + 1) / 2;
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QPoint(contents.x() + kLineEditMargin, top + metrics.ascent()), m_sCut);
}

}  // namespace pachislot
