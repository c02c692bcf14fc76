// A rectangle shape of the main window: filled with its back colour and drawn with a one-pixel
// border, as the bonus lamps are. Colours come as &H00BBGGRR& values.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

namespace pachislot {

class LampShape final : public QWidget {
 public:
  LampShape(std::uint32_t backColour, std::uint32_t borderColour, QWidget* parent);

  // A colour value &H00BBGGRR& as red, green and blue.
  static QColor fromBgr(std::uint32_t colour);

  void setBackColor(std::uint32_t colour);
  QColor backColor() const { return m_backColour; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_backColour;
  QColor m_borderColour;
};

}  // namespace pachislot
