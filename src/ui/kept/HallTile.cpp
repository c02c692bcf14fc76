/*
 * Shows one machine as a column of labels with a small line chart painted into a gap between them.
 * show() fills the labels and thins the day's nets into m_slump; paintEvent() scales those points
 * into slumpRect(), which is placed by the label above the gap. The tile does not select itself: a
 * press goes to the owner's handler with the machine's index, and the owner answers with
 * setSelected().
 */
#include "ui/kept/HallTile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/FigureText.h"

namespace pachislot {

namespace {

// The slump line keeps at most this many points: one every so many games.
constexpr std::size_t kSlumpPoints = 120;
// The constructor leaves a gap of this height plus 2 pixels and slumpRect() draws in it; both must
// use this value, or the line runs over the labels.
constexpr int kSlumpHeight = 24;

// Without text interaction a press on the label passes on to the tile, whose mousePressEvent()
// takes it.
QLabel* addLine(QVBoxLayout* layout, const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setContentsMargins(0, 0, 0, 0);
  label->setMargin(0);
  layout->addWidget(label);
  return label;
}

}  // namespace

// `machine` is the index handed back to the handlers; the number on the label comes from the tile
// data in show().
HallTile::HallTile(int machine, QWidget* parent) : QFrame(parent), m_iMachine(machine) {
  setObjectName(QStringLiteral("Tile(%1)").arg(machine));
  setFrameShape(QFrame::Box);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(0);
  // The number and the state on one line, so that two rows of tiles fit 1024 × 768.
  auto* head = new QHBoxLayout();
  head->setSpacing(2);
  layout->addLayout(head);
  auto* headBox = new QVBoxLayout();
  headBox->setSpacing(0);
  m_pNumber = addLine(headBox, "Number", this);
  head->addLayout(headBox);
  auto* stateBox = new QVBoxLayout();
  stateBox->setSpacing(0);
  m_pState = addLine(stateBox, "State", this);
  m_pState->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  head->addLayout(stateBox);
  QFont bold = m_pNumber->font();
  bold.setBold(true);
  m_pNumber->setFont(bold);
  m_pGames = addLine(layout, "Games", this);
  m_pBig = addLine(layout, "Big", this);
  m_pReg = addLine(layout, "Reg", this);
  m_pTotal = addLine(layout, "Total", this);
  m_pSince = addLine(layout, "Since", this);
  layout->addSpacing(kSlumpHeight + 2);
  // The estimate, and beside it the setting once the hall has closed.
  auto* foot = new QHBoxLayout();
  foot->setSpacing(2);
  layout->addLayout(foot);
  auto* estimateBox = new QVBoxLayout();
  m_pEstimate = addLine(estimateBox, "Estimate", this);
  foot->addLayout(estimateBox);
  auto* settingBox = new QVBoxLayout();
  m_pSetting = addLine(settingBox, "Setting", this);
  m_pSetting->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  foot->addLayout(settingBox);
  m_pSetting->setFont(bold);
  m_pSetting->hide();
}

QSize HallTile::sizeHint() const {
  return {92, QFrame::sizeHint().height()};
}

// This name hides QWidget::show() for a HallTile; the layout's parent brings the tile on screen.
void HallTile::show(const hall::Tile& tile, bool showsEstimate) {
  const hall::CounterView& c = tile.counter;
  m_pNumber->setText(QString::number(tile.number));
  // The first match wins: a known setting means the hall has closed, whoever sits there, and the
  // player's own seat is told before free or taken.
  m_pState->setText(tile.setting  ? QStringLiteral("閉店")
                    : tile.seated ? QStringLiteral("あなた")
                    : tile.free   ? QStringLiteral("空き")
                                  : QStringLiteral("遊技中"));
  m_pGames->setText(QStringLiteral("%1G").arg(c.games));
  m_pBig->setText(QStringLiteral("BIG %1").arg(c.bigs));
  m_pReg->setText(QStringLiteral("REG %1").arg(c.regs));
  m_pTotal->setText(QStringLiteral("合算 %1").arg(oddsOf(c.bigs + c.regs, c.games)));
  m_pSince->setText(QStringLiteral("スタート %1").arg(c.sinceBonus));
  if (showsEstimate) {
    // Indexes 3 to 5 are settings 4 to 6: chances of 0.20, 0.15 and 0.10 read "4-6 45%".
    const double high = tile.estimate[3] + tile.estimate[4] + tile.estimate[5];
    m_pEstimate->setText(QStringLiteral("4-6 %1%").arg(high * 100.0, 0, 'f', 0));
  } else {
    m_pEstimate->setText(QStringLiteral("推定 ―"));
  }
  if (tile.setting) {
    m_pSetting->setText(QStringLiteral("設定%1").arg(*tile.setting));
    m_pSetting->show();
  } else {
    m_pSetting->clear();
    m_pSetting->hide();
  }
  // Every so many games' net, so that the line keeps its shape at any length.
  m_slump.clear();
  const std::size_t games = c.slump.size();
  // Rounded up so that the points stay within kSlumpPoints: 120 games give a stride of 1, 121 a
  // stride of 2, 1000 a stride of 9.
  const std::size_t stride = std::max<std::size_t>(1, (games + kSlumpPoints - 1) / kSlumpPoints);
  for (std::size_t g = stride - 1; g < games; g += stride) m_slump.push_back(c.slump[g]);
  // The games left over after the last whole stride add one point, so the line ends at the present
  // net: 1000 games give 111 points and this one.
  if (games > 0 && (games % stride) != 0) m_slump.push_back(c.slump.back());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, tile.seated ? QColor(255, 244, 200)
                                     : tile.free ? QColor(236, 246, 236)
                                                 : QColor(236, 236, 236));
  setPalette(colours);
  update();
}

void HallTile::setSelected(bool selected) {
  m_bSelected = selected;
  setLineWidth(selected ? 3 : 1);
  update();
}

QRect HallTile::slumpRect() const {
  const int top = m_pSince->geometry().bottom() + 1;
  return {4, top, width() - 8, kSlumpHeight};
}

void HallTile::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect box = slumpRect();
  painter.fillRect(box, QColor(250, 250, 250));
  // The zero line, then the net over the day; a scale of at least ±1000 medals.
  int reach = 1000;
  for (const int net : m_slump) reach = std::max(reach, std::abs(net));
  const double mid = box.top() + box.height() / 2.0;
  painter.setPen(QColor(180, 180, 180));
  painter.drawLine(QPointF(box.left(), mid), QPointF(box.right(), mid));
  if (m_slump.size() < 2) return;
  painter.setPen(QPen(QColor(200, 40, 40), 1));
  // The step is that of a full line, not of the points at hand, so 60 points cover half the width.
  const double dx = static_cast<double>(box.width() - 1) / static_cast<double>(kSlumpPoints);
  QPointF last(box.left(), mid);
  for (std::size_t i = 0; i < m_slump.size(); ++i) {
    // The line starts at zero on the left edge, hence i + 1. Half the box less a pixel stands for
    // `reach`: with a height of 24 and a reach of 1000, a net of +500 is drawn 5.5 pixels above
    // the middle.
    const QPointF point(box.left() + dx * static_cast<double>(i + 1),
                        mid - m_slump[i] * (box.height() / 2.0 - 1) / reach);
    painter.drawLine(last, point);
    last = point;
  }
}

void HallTile::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (m_onClick) m_onClick(m_iMachine);
  event->accept();
}

// Qt sends the press of the first click before this, so the click handler has already run.
void HallTile::mouseDoubleClickEvent(QMouseEvent* event) {
  if (m_onActivate) m_onActivate(m_iMachine);
  event->accept();
}

}  // namespace pachislot
